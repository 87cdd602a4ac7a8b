#pragma once

#include "core/core_export.h"
#include "core/records/DOffenseInfo.h"

// How a weapon is wielded: an id of "[types Weapon Wield]" (0 light, 1 one-handed, 2 two-handed).
using DWeaponWieldType = int;

// Damage dice of a weapon's two heads (the second only for double weapons).
struct VALTOR_CORE_EXPORT DWeaponDamageValues
{
    int dieCount[2] = {0, 0};
    int dieId[2] = {0, 0};
};

// The lowest roll that threatens a critical hit and the multiplier of each head.
struct VALTOR_CORE_EXPORT DWeaponCritValues
{
    int critMin = 0;
    int multiplier[2] = {0, 0};
};

// A manufactured weapon, one row of "[info Weapons]".
class VALTOR_CORE_EXPORT DWeaponInfo : public DOffenseInfo
{
    FC_DECLARE_DYNAMIC(DWeaponInfo)

public:
    // How it is wielded: the ids of "[types Weapon Wield]".
    static constexpr DWeaponWieldType kWieldLight = 0;
    static constexpr DWeaponWieldType kWieldOneHanded = 1;
    static constexpr DWeaponWieldType kWieldTwoHanded = 2;

    // Weapon flags.
    enum : unsigned {
        kFlagCanBeResized = 1,
        kFlagSubdualDamage = 2,
        kFlagTwoHandedMultiplier = 4,
        kFlagMonkUnarmed = 8,
        kFlagGrenadeLike = 16,
        kFlagMagic = 32,
        kFlagCantBuy = 64,
        kFlagCanBeThrown = 128,
        // A character's own unarmed strike whose damage the rules set for a monk.
        kFlagMonkDamageSet = 32768
    };

    DWeaponInfo() = default;
    DWeaponInfo(const DWeaponInfo&) = default;
    DWeaponInfo& operator=(const DWeaponInfo&) = default;
    ~DWeaponInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DOffenseInfo::SetData;
    // Reads one row of "[info Weapons]".
    void SetData(odbc::ResultSet* row) override;

    DItemType GetItemType() const override { return kItemWeapon; }
    bool CanBeResized() const override { return HasWeaponFlag(kFlagCanBeResized); }
    DSizeType GetSizeType() const override { return mSize; }
    void SetSizeType(DSizeType size) override { mSize = size; }
    // Masterwork is paid once per piece the row stands for, and per end of a double weapon.
    int AdjustMasterWorkCost(int cost) const override;
    int GetMagicBonus() const override { return mMagicBonus; }
    void SetMagicBonus(int bonus) { mMagicBonus = bonus; }

    DWeaponDamageValues GetDamageValues() const { return mDamage; }
    void SetDamageValues(const DWeaponDamageValues& values) { mDamage = values; }
    // Heads are 0 and 1; any other head has no dice.
    int GetDamageDieCount(int head) const;
    int GetDamageDieId(int head) const;
    DWeaponCritValues GetCriticalValues() const { return mCrit; }
    int GetCriticalMin() const { return mCrit.critMin; }
    int GetCriticalMultiplier(int head) const;

    int GetSkillType() const { return mSkillType; }
    int GetRangeIncrement() const { return mRangeIncrement; }
    void SetRangeIncrement(int increment) { mRangeIncrement = increment; }
    int GetDamageType() const { return mDamageType; }
    void SetDamageType(int type) { mDamageType = type; }
    int GetUseType() const { return mUseType; }
    // How the weapon is used: the ids of "[types Weapon Use]".
    static constexpr int kUseMelee = 0;
    static constexpr int kUseOneHanded = 1;
    static constexpr int kUseTwoHanded = 2;
    static constexpr int kUseDouble = 3;
    static constexpr int kUseThrown = 4;
    static constexpr int kUseRanged = 5;
    // The use of an exotic one-handed weapon (the bastard sword, the dwarven waraxe): one hand
    // wields it with its exotic proficiency, two hands as a martial weapon.
    static constexpr int kUseExoticOneHanded = 6;
    bool IsExoticOneHanded() const { return mUseType == kUseExoticOneHanded; }
    int GetApplyStrModType() const { return mApplyStrModType; }
    int GetMaxStrBonus() const { return mMaxStrBonus; }
    int GetFamilyId() const { return mFamilyId; }
    DWeaponWieldType GetWieldType() const { return mWieldType; }
    DSizeType GetWielderSize() const { return mWielderSize; }
    void SetWielderSize(DSizeType size) { mWielderSize = size; }
    // The weapon this one counts as; null when none or itself.
    QUuid GetActsAsWeaponId() const;

    void AddWeaponFlag(unsigned flags) { mWeaponFlags |= flags; }
    void RemoveWeaponFlag(unsigned flags) { mWeaponFlags &= ~flags; }
    bool HasWeaponFlag(unsigned flags) const { return (mWeaponFlags & flags) != 0; }
    bool GetIsSubdualDamage() const { return HasWeaponFlag(kFlagSubdualDamage); }
    bool GetApply2HandedMultiplier() const { return HasWeaponFlag(kFlagTwoHandedMultiplier); }
    bool GetIsMonkUnarmed() const { return HasWeaponFlag(kFlagMonkUnarmed); }
    bool GetIsGrenadeLike() const { return HasWeaponFlag(kFlagGrenadeLike); }
    bool GetIsMagic() const { return HasWeaponFlag(kFlagMagic); }
    bool GetCanBeThrown() const { return HasWeaponFlag(kFlagCanBeThrown); }

private:
    int mSkillType = 0;
    DSizeType mSize = kSizeMedium;
    DWeaponDamageValues mDamage;
    DWeaponCritValues mCrit;
    int mRangeIncrement = 0;
    int mDamageType = 0;
    int mUseType = 0;
    int mApplyStrModType = 0;
    int mMaxStrBonus = 0;
    int mMagicBonus = 0;
    QUuid mActsAs;
    int mFamilyId = 0;
    unsigned mWeaponFlags = kFlagCanBeResized;
    DWeaponWieldType mWieldType = 1;
    DSizeType mWielderSize = kSizeMedium;
};
