#pragma once

#include "editor/editor_export.h"
#include "editor/common/MagicItemL1Base.h"
#include "editor/common/MagicItemLayout.h"

class DCustomMagicItemInfo;
class DMagicSpecialAbility;
class DTargetData;
class UIListViewItem;
struct DPickTargetValues;

// The magic item dialog's page for weapons, armour, shields and goods of a special material:
// base item, material, masterwork, enhancement and special abilities. It builds the working
// item's record (a custom magic item), prices it and has the dialog refresh its list after
// every change. Masterwork and special-material items that are not magic use it with the
// bonus and ability widgets hidden.
class VALTOR_EDITOR_EXPORT MagicItemL1 : public MagicItemL1Base, public MagicItemLayout
{
    Q_OBJECT

public:
    // The single-choice picker of a designated foe (pick types 0 and 1): runs it and gives a
    // copy of the chosen target (one reference for the caller), or null when cancelled.
    using FoePicker = DTargetData* (*)(QWidget* parent, int style, DPickTargetValues& values);

    MagicItemL1(QWidget* parent, const char* name, Qt::WindowFlags flags, int style);
    ~MagicItemL1() override;

    void SetGenerator(MagicItemGenerator* generator) override;

    // Replaces the foe picker (tests); null restores the program's own.
    static void SetFoePicker(FoePicker picker);

    int GetKind() const { return mKind; }
    DCustomMagicItemInfo* GetInfo() const { return mInfo; }
    int GetMinBonus() const { return mMinBonus; }
    int GetMaxBonus() const { return mMaxBonus; }
    int GetBonusCap() const { return mBonusCap; }

public slots:
    void BonusChanged(int value) override;
    void EnforceToggled() override;
    void FromItemSelected(QTreeWidgetItem* item) override;
    void ItemSelected(QTreeWidgetItem* item) override;
    void PerformAction(int id) override;
    void PickTarget() override;
    void ToItemSelected(QTreeWidgetItem* item) override;
    void BaseMaterialItemSelected(int index);
    void masterworkToggle(bool on);

protected:
    void SetupBonus(int kind, bool specific);
    void SetupBaseMaterials();
    void FillItemList();
    void FillAbilityList();
    void FillChosenAbilities();
    void AddChosenAbilityRow(DMagicSpecialAbility* ability);
    bool UpdateBonusLimits();
    void UpdatePageState();
    void UpdateEffectiveBonus();
    void UpdateItemRowStates();
    void UpdateAbilityStates();
    void UpdateButtons();
    void UpdatePickTarget();
    void UpdateCost();
    bool IsCategoryChosen(int category) const;
    void AddSelectedAbility();
    void RemoveSelectedAbility();
    void ClearAbilities();
    void PickAbilityTarget(DMagicSpecialAbility* ability, UIListViewItem* row);
    // The foe picker in use: the one a test set, else the single-choice picker.
    static DTargetData* RunFoePicker(QWidget* parent, int style, DPickTargetValues& values);

private:
    int mKind = -1;
    DCustomMagicItemInfo* mInfo = nullptr;
    bool mSpecific = false;
    int mStyle = 15;
    int mMaxAllowedBonus = 0;
    int mBonusCap = 0;
    int mMinBonus = 0;
    int mMaxBonus = 0;
};
