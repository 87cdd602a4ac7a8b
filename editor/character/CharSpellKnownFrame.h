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

    void HandleChanges() override;

    int GetBuyType() const { return mBuyType; }

public slots:
    void ComboBox1Changed(int index) override;
    void ComboBox2Changed(int index) override;
    void ComboBox3Changed(int index) override;
    void BuySpellTypeChanged(int index) override;
    void PerformActionKnow(int id) override;

private:
    void UpdateCounts() override;
    bool IsPsionicCaster() const;
    void SetupForCaster() override;
    void FillSelectionCombo(QComboBox* combo);
    void FillPsionicSelectionCombo(QComboBox* combo);
    void FillSchoolCombo(QComboBox* combo);
    void FillDomainCombo(QComboBox* combo);
    void FillDisciplineCombo();
    int FindDisciplineIndex(const QUuid& guid, int part);
    QUuid ReadDisciplineSelection(int part, int index);
    void FillBuyWithCombo(bool combatModeView);
    void UpdateFromStates();
    void FillPerDayList();
    void FillCanKnowList();
    void UpdateTotalFunds();
    void FillToList();
    void UpdateButtons() override;
    void AddKnown();
    void RemoveKnown();
    void ClearCasterView();

    // The list queries.
    void FillFromList();
    void AddClassSpells(const QUuid& classGuid);
    void AddDomainSpells();
    void AddPowers(const QUuid& classGuid);
    void AddCantrips(const QUuid& classGuid, int level);

    bool mShowsSpells = false;
    bool mBuysSpells = false;
    int mBuyType = 0;
};
