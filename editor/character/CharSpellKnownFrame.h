#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharSpellKnownFrameBase.h"

#include <QUuid>

class DChosenSpell;
class DSpellCaster;
class SpellItem;

// The page of spells known (powers discovered for psionic classes) of one caster: the active
// class or a racial caster. Spells are learned and forgotten through the rules engine; casters
// that buy their spells say how each is paid for.
class VALTOR_EDITOR_EXPORT CharSpellKnownFrame : public CharSpellKnownFrameBase
{
    Q_OBJECT

public:
    // Item data of a wizard's cantrip rows in the known list: they cannot be removed.
    static constexpr int kCantripData = 100;

    CharSpellKnownFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharSpellKnownFrame() override;

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    void ActiveClassChanged() override;
    int GetHelpId() override;
    void ClearHelpText() override;

    // What the filter boxes mean: 0 normal caster, 1 cleric, 2 psionic caster.
    int GetSelectionMode() const { return mSelectionMode; }
    int GetDomainView() const { return mDomainView; }
    int GetBuyType() const { return mBuyType; }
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
    void BuySpellTypeChanged(int index) override;
    void PerformActionKnow(int id) override;

private:
    void RebuildPage();
    void UpdateCounts();
    void SetupRaceCasters();
    DSpellCaster* GetCaster() const;
    QUuid GetCasterClassGuid() const;
    bool IsPsionicCaster() const;
    bool IsSpellInView(const DChosenSpell* spell) const;
    void SetupForCaster();
    void FillSelectionCombo(QComboBox* combo);
    void FillPsionicSelectionCombo(QComboBox* combo);
    void FillSchoolCombo(QComboBox* combo);
    void FillDomainCombo(QComboBox* combo);
    void FillLevelCombo(QComboBox* combo);
    void FillDisciplineCombo();
    int FindDisciplineIndex(const QUuid& guid, int part);
    QUuid ReadDisciplineSelection(int part, int index);
    void FillBuyWithCombo(bool combatModeView);
    void UpdateFromStates();
    void FillPerDayList();
    void FillCanKnowList();
    void UpdateTotalFunds();
    void FillToList();
    void UpdateButtons();
    void AddKnown();
    void RemoveKnown();
    void SetHelpSpell(const QUuid& spell);
    void ClearCasterView();

    // The list queries.
    void FillFromList();
    void AddClassSpells(const QUuid& classGuid);
    void AddDomainSpells();
    void AddPowers(const QUuid& classGuid);
    SpellItem* AddSpellRow(QTreeWidget* list, const QUuid& spell, int level, const QUuid& school, const QString& name);
    void AddCantrips(const QUuid& classGuid, int level);

    bool mKnows = false;
    bool mShowsSpells = false;
    bool mBuysSpells = false;
    int mBuyType = 0;
    int mSelectionMode = 0;
    int mDomainView = 0;
    QUuid mSchoolFilter;
    QUuid mDomainFilter;
    int mLevelFilter = -1;
    QUuid mHelpSpell;
};
