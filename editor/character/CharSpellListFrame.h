#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

#include <QUuid>

class DChosenSpell;
class DSpellCaster;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SpellItem;

// What the spells known and spells prepared pages share: the caster (the active class or a
// racial caster of the kind the page serves), the filter boxes and what they chose, the spells
// per day, the spells offered beside the page's own list, its Add and Remove buttons, and the
// spell whose help shows. The forms make the widgets; the pages fill them.
class VALTOR_EDITOR_EXPORT CharSpellListFrame : public CharFrame
{
    Q_OBJECT

public:
    // casterKind: the racial casters the page offers (DSpellCaster::kCasterKnows, ...);
    // helpTopic: the page's own help topic, shown while no spell is chosen.
    CharSpellListFrame(QWidget* parent, const char* name, Qt::WindowFlags flags, unsigned casterKind, int helpTopic);
    ~CharSpellListFrame() override;

    void SetCharacter(DCharacter* character) override;
    void ActiveClassChanged() override;
    int GetHelpId() override;
    void ClearHelpText() override;

    // What the filter boxes mean: 0 normal caster, 1 with domains (a cleric), 2 psionic caster.
    int GetSelectionMode() const { return mSelectionMode; }
    int GetDomainView() const { return mDomainView; }
    QUuid GetHelpSpell() const { return mHelpSpell; }

    // The forms' widgets.
    static QTreeWidget* NewList(QWidget* parent, const char* name);
    static QComboBox* NewCombo(QWidget* parent, const char* name);
    static QPushButton* NewButton(QWidget* parent, const char* name);

    QComboBox* mRaceSpellCaster = nullptr;
    QCheckBox* mUseRaceSpellCasters = nullptr;
    QComboBox* mComboBox1 = nullptr;
    QComboBox* mComboBox2 = nullptr;
    QComboBox* mComboBox3 = nullptr;
    QLabel* mPerDayLabel = nullptr;
    QTreeWidget* mPerDay = nullptr;
    QTreeWidget* mFromList = nullptr;
    QTreeWidget* mToList = nullptr;
    // The frame that holds the buttons; mActionButtons gives their ids.
    QFrame* mActionButtonGroup = nullptr;
    QButtonGroup* mActionButtons = nullptr;
    QPushButton* mAddButton = nullptr;
    QPushButton* mRemoveButton = nullptr;

public slots:
    virtual void FromItemSelected(QTreeWidgetItem* item);
    virtual void ToItemSelected(QTreeWidgetItem* item);
    virtual void FromItemHelp(QTreeWidgetItem* item);
    virtual void ToItemHelp(QTreeWidgetItem* item);
    virtual void ComboBox1Changed(int) {}
    virtual void ComboBox2Changed(int) {}
    virtual void ComboBox3Changed(int) {}
    virtual void UseRaceSpellCasterToggled(bool);
    virtual void RaceSpellCasterChanged(int);

protected:
    static constexpr int kHighestSpellLevel = 9;

    // Connects the lists, the filter and caster boxes to the slots, and a double-click on an
    // offered row to Add; the page calls it once the form has made them.
    void ConnectSpellLists();

    // The page filled for the caster chosen now; its counts refreshed; its buttons enabled
    // for the rows chosen.
    virtual void SetupForCaster() = 0;
    virtual void UpdateCounts() = 0;
    virtual void UpdateButtons() = 0;
    void RebuildPage();

    void SetupRaceCasters();
    DSpellCaster* GetCaster() const;
    QUuid GetCasterClassGuid() const;
    // A racial caster's spells show while the racial casters are chosen, the class's otherwise.
    bool IsSpellInView(const DChosenSpell* spell) const;
    void SetHelpSpell(const QUuid& spell);

    // The first selected row of a list, or null.
    static QTreeWidgetItem* SelectedRow(QTreeWidget* list);
    // Makes the entry at the index current, or the first when the index is -1.
    static void SelectOrFirst(QComboBox* combo, int index);
    // "All" and each spell level, the level chosen before kept when the box still offers it.
    void FillLevelCombo(QComboBox* combo);
    // A row of an offered spell: its name, level ("--" for none) and the type column's text.
    static SpellItem* NewSpellRow(QTreeWidget* list, const QUuid& spell, int level, const QString& name, const QString& type);
    // The same with the school's name as its type.
    static SpellItem* NewSchoolSpellRow(QTreeWidget* list, const QUuid& spell, int level, const QUuid& school,
                                        const QString& name);
    // A row of the spells per day: level, total and what is left.
    void AddPerDayRow(const QString& level, const QString& total, const QString& left);
    // The caster's spells per day at each level it casts, lowest first.
    void AddPerDayLevels(DSpellCaster* caster);

    bool mKnows = false;
    int mSelectionMode = 0;
    int mDomainView = 0;
    QUuid mSchoolFilter;
    QUuid mDomainFilter;
    int mLevelFilter = -1;
    QUuid mHelpSpell;

private:
    unsigned mCasterKind;
    int mHelpTopic;
};
