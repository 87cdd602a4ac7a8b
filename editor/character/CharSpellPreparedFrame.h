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

    void HandleChanges() override;


public slots:
    void ComboBox1Changed(int index) override;
    void ComboBox2Changed(int index) override;
    void ComboBox3Changed(int index) override;
    void PerformActionPrepare(int id) override;

private:
    void SetupForCaster() override;
    void FillSelectionCombo(QComboBox* combo);
    void FillSchoolCombo(QComboBox* combo);
    void FillDomainCombo(QComboBox* combo);
    void FillFromList();
    void AddClassSpells(const QUuid& classGuid);
    void AddKnownSpells();
    void AddDomainSpells();
    void UpdateFromStates();
    void FillPerDayList();
    void FillToList();
    void UpdateCounts() override;
    void UpdateButtons() override;
    bool CanAddExtra(QTreeWidgetItem* item) const;
    void UpdateExtraButton();
    // False when nothing was prepared: no free slot, or the metamagic choice was cancelled.
    bool AddPrepared(unsigned flags);
    void RemovePrepared();
    void UpdatePreparedCount(DChosenSpell* spell);

    bool mPrepares = false;
    bool mHasDomains = false;
};
