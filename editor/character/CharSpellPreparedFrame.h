#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharSpellPreparedFrameBase.h"

#include <QUuid>

class DChosenSpell;
class DSpellCaster;
class SpellItem;

// The page of spells prepared of one caster (the active class or a racial caster): spells are
// prepared in normal, domain or specialist-school slots, raised by metamagic feats, and
// removed one preparation at a time, all through the rules engine.
class VALTOR_EDITOR_EXPORT CharSpellPreparedFrame : public CharSpellPreparedFrameBase
{
    Q_OBJECT

public:
    CharSpellPreparedFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharSpellPreparedFrame() override;

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    void ActiveClassChanged() override;
    int GetHelpId() override;
    void ClearHelpText() override;

    int GetSelectionMode() const { return mSelectionMode; }
    int GetDomainView() const { return mDomainView; }
    QUuid GetHelpSpell() const { return mHelpSpell; }

public slots:
    void FromItemSelected(QTreeWidgetItem* item) override;
    void ToItemSelected(QTreeWidgetItem* item) override;
    void FromItemHelp(QTreeWidgetItem* item) override;
    void ToItemHelp(QTreeWidgetItem* item) override;
    void ComboBox1Changed(int index) override;
    void ComboBox2Changed(int index) override;
    void ComboBox3Changed(int index) override;
    void UseRaceSpellCasterToggled(bool on) override;
    void RaceSpellCasterChanged(int index) override;
    void PerformActionPrepare(int id) override;

private:
    void SetupRaceCasters();
    DSpellCaster* GetCaster() const;
    QUuid GetCasterClassGuid() const;
    bool IsSpellInView(const DChosenSpell* spell) const;
    void RebuildPage();
    void SetupForCaster();
    void FillSelectionCombo(QComboBox* combo);
    void FillSchoolCombo(QComboBox* combo);
    void FillDomainCombo(QComboBox* combo);
    void FillLevelCombo(QComboBox* combo);
    void FillFromList();
    void AddClassSpells(const QUuid& classGuid);
    void AddKnownSpells();
    void AddDomainSpells();
    SpellItem* AddSpellRow(QTreeWidget* list, const QUuid& spell, int level, const QUuid& school, const QString& name);
    void UpdateFromStates();
    void FillPerDayList();
    void FillToList();
    void UpdateCounts();
    void UpdateButtons();
    bool CanAddExtra(QTreeWidgetItem* item) const;
    void UpdateExtraButton();
    // False when nothing was prepared: no free slot, or the metamagic choice was cancelled.
    bool AddPrepared(unsigned flags);
    void RemovePrepared();
    void UpdatePreparedCount(DChosenSpell* spell);
    void SetHelpSpell(const QUuid& spell);

    bool mKnows = false;
    bool mPrepares = false;
    bool mHasDomains = false;
    int mLevelFilter = -1;
    int mDomainView = 0;
    int mSelectionMode = 0;
    QUuid mSchoolFilter;
    QUuid mDomainFilter;
    QUuid mHelpSpell;
};
