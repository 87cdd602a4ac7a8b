#pragma once

#include "editor/editor_export.h"
#include "editor/common/MagicItemL2Base.h"
#include "editor/common/MagicItemLayout.h"
#include "core/records/DWondrousInfo.h"

class DMagicItemInfo;
class DSpellBase;

// The magic item dialog's page for potions, rings, rods, staffs, wands and wondrous items. It
// builds or takes the working item's record, writes every choice into it (the spell of a
// potion or wand with its levels, a listed potion, ring, rod or staff, a wondrous item with
// its targets, the charges) and prices it after each change once it is set up.
class VALTOR_EDITOR_EXPORT MagicItemL2 : public MagicItemL2Base, public MagicItemLayout
{
    Q_OBJECT

public:
    MagicItemL2(QWidget* parent, const char* name, Qt::WindowFlags flags, int style);
    ~MagicItemL2() override;

    void SetGenerator(MagicItemGenerator* generator) override;

    int GetItemType() const { return mItemType; }
    DMagicItemInfo* GetItemInfo() const { return mItemInfo; }
    DPickTargetType GetPickTargetType() const { return mPickTargetType; }
    bool IsSetUp() const { return mIsSetUp; }

    // The highest spell level offered for potions (settings row 3) and wands (row 4).
    static int ReadHighestSpellLevel(int settingsRow, int fallback);

    void UpdateSpellLevelSpin(bool levelChanged);
    void UpdateCasterLevelSpin();
    void UpdateCost();

public slots:
    void ItemSelected(QTreeWidgetItem* item) override;
    void Combo1Changed(int index) override;
    void Combo2Changed(int index) override;
    void SpinBox1Changed(int value) override;
    void SpinBox2Changed(int value) override;
    void SpinBox3Changed(int value) override;
    void PickTarget() override;

protected:
    void SetupSpellItem(int settingsRow, int fallback, bool withNonStandard);
    void SelectSpellLevelEntry();
    void FillCasterCombo();
    void ShowCasterLevel();
    void HideAllControls();
    void SetupRing();
    void SetupRod();
    void SetupStaff();
    void SetupFromTable(int table);
    void FillFromTable(int table);
    void FillQualityCombo();
    void FillWondrousList();
    void FillPotionList();
    void FillWandList();
    void FillSpellList(const QUuid& classGuid, int level);
    void SetupListColumns();
    void UpdatePickTargetButton();
    // Makes the row of that GUID current and selected, else the first row, and takes it as
    // the choice (ItemSelected).
    void SelectRow(const QUuid& guid);
    DSpellBase* SpellPart() const;
    // Moves a potion of the spell to the class, level and lowest caster level that make it
    // cheapest; false when it is there already or no class casts it at a potion's level.
    bool TakeCheapestCaster(const QUuid& spellGuid);
    bool IsPotion() const;
    bool IsWand() const;

private:
    int mItemType = 0;
    DMagicItemInfo* mItemInfo = nullptr;
    DPickTargetType mPickTargetType = kPickTargetNone;
    bool mIsSetUp = false;
    // The user chose the caster of a potion (or opened one made before): no cheaper one is
    // taken in its place.
    bool mCasterChosen = false;
    // True while the page chooses a row itself or moves to the cheapest caster: only the user's
    // pick seeks the cheapest.
    bool mTakingCheapest = false;
    int mStyle = 15;
};
