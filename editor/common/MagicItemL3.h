#pragma once

#include "editor/editor_export.h"
#include "editor/common/MagicItemL3Base.h"
#include "editor/common/MagicItemLayout.h"

class DScrollInfo;
class DSpell;

// The magic item dialog's page for scrolls: spells are picked by spell level and class and
// written on the scroll with the caster level chosen; every change prices the scroll again.
class VALTOR_EDITOR_EXPORT MagicItemL3 : public MagicItemL3Base, public MagicItemLayout
{
    Q_OBJECT

public:
    MagicItemL3(QWidget* parent, const char* name, Qt::WindowFlags flags, int style);
    ~MagicItemL3() override;

    void SetGenerator(MagicItemGenerator* generator) override;

    int GetItemType() const { return mItemType; }
    DScrollInfo* GetItemInfo() const { return mItemInfo; }

public slots:
    void SpellLevelChanged(int value);
    void ClassChanged(int index);
    void FromItemSelected(QTreeWidgetItem* item);
    void ToItemSelected(QTreeWidgetItem* item);
    void PerformAction(int id);

protected:
    void FillClassCombo();
    void FillSpellList();
    void UpdateCasterLevelSpin();
    void UpdateActionButtons();
    void AddSpell();
    void RemoveSpell();
    void ClearSpells();
    void AddSpellRow(DSpell* spell);
    void FillToList();
    void UpdateCost();

private:
    int mItemType = 0;
    DScrollInfo* mItemInfo = nullptr;
    int mStyle = 15;
};
