#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DMagicSpecialAbility.h"

class DTargetData;

// A mundane weapon, armour or shield made magic: the mundane record it is built on, its
// enhancement bonuses, special abilities, special material and target. It answers the item
// questions from its base record as the material changes it. The magic type tells the kind
// of base: 12 weapon, 13 armour, 14 shield (15 picks the material rows of ammunition).
class VALTOR_CORE_EXPORT DCustomMagicItemInfo : public DMagicItemInfo
{
    FC_DECLARE_DYNAMIC(DCustomMagicItemInfo)

public:
    using AbilityArray = FCPointerArray<DMagicSpecialAbility>;

    // Item flags.
    static constexpr unsigned kFlagMasterwork = 1;
    // One of the named specific magic items: no bonus or material in its name or price.
    static constexpr unsigned kFlagSpecific = 64;

    DCustomMagicItemInfo();
    // Deep but for a base record the rules database holds, which is shared.
    DCustomMagicItemInfo(const DCustomMagicItemInfo& other);
    DCustomMagicItemInfo& operator=(const DCustomMagicItemInfo&) = delete;
    ~DCustomMagicItemInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    DItemType GetItemType() const override { return kItemCustomMagic; }
    DItemInfo* GetBaseItemInfo() override { return mBaseInfo.get(); }
    bool HasSpecialAbility(int abilityType) const override;
    float GetWeight() const override;
    bool CanBeResized() const override;
    DSizeType GetSizeType() const override;
    void SetSizeType(DSizeType size) override;
    int GetArmorCheckPenalty(bool masterwork) const override;
    int GetArcaneSpellFailure() const override;
    int GetWeightType() const override;
    int GetMaxDex() const override;
    int GetMagicBonus() const override;
    DExoticMaterialInfo* GetBaseMaterialInfo() const override { return mMaterial.get(); }
    // Bonuses, "Cursed ", the magic prefixes, material, base name, ", Masterwork" and target.
    FCString GetDescription(bool withPrefix) const override;
    int GetEgo() const override;

    DItemInfo* GetItemInfo() const { return mBaseInfo.get(); }
    // Releases the old base record and retains the new one (null allowed).
    void SetItemInfo(DItemInfo* info);

    unsigned GetItemFlags() const { return mItemFlags; }
    void AddItemFlag(unsigned flags) { mItemFlags |= flags; }
    void RemoveItemFlag(unsigned flags) { mItemFlags &= ~flags; }
    bool HasItemFlag(unsigned flags) const { return (mItemFlags & flags) != 0; }

    DTargetData* GetTargetData() const { return mTargetData.get(); }
    void SetTargetData(DTargetData* target);

    // End 0, or end 1 for the second head of a double weapon; other ends do nothing and give 0.
    void SetEnhanceBonus(int end, int value);
    // The stored bonus, or the material's magic enhancement when that is at least as high.
    int GetEnhanceBonus(int end) const;
    // The bonus equivalents of the abilities plus the stored bonus of end 0.
    int GetTotalBonus() const;
    int GetHighestEnchantment() const;
    // The flat prices of the abilities, in gold pieces.
    int GetNonEnchantmentCost() const;
    // The bonus equivalents of the abilities.
    int GetSpecialBonus() const;

    AbilityArray& GetSpecialAbilityArray() { return mAbilities; }
    const AbilityArray& GetSpecialAbilityArray() const { return mAbilities; }
    // A new ability without target, held by the array alone.
    DMagicSpecialAbility* AddSpecialAbility(int type, int category, int rank, int bonus);
    // The first ability of that type; nothing when there is none.
    void RemoveSpecialAbility(int type);
    void RemoveAllSpecialAbilities();
    DMagicSpecialAbility* GetSpecialAbility(int type) const;
    DMagicSpecialAbility* GetSpecialAbilityWithCategory(int category) const;

    int GetSubItemCount() const { return mAbilities.GetSize(); }
    FCString GetSubItemDescription(int index) const;
    // The ability's name in the base kind's table and its target; empty without a base record.
    FCString GetSpecialAbilityDescription(const DMagicSpecialAbility* ability) const;

    // The special material row that fits the base record and the magic type; none when no
    // row fits. Set the magic type and the base record first.
    void SetBaseMaterial(const QUuid& material);
    QUuid GetBaseMaterialGuid() const;

private:
    void SetMaterial(DExoticMaterialInfo* material);
    int MaterialEnhancement() const;

    FCRef<DItemInfo> mBaseInfo;
    unsigned mItemFlags = 0;
    FCRef<DTargetData> mTargetData;
    int mEnhanceBonus[2] = {0, 0};
    AbilityArray mAbilities{kFCCounting};
    FCRef<DExoticMaterialInfo> mMaterial;
};
