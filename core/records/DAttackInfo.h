#pragma once

#include "core/core_export.h"
#include "core/records/DOffenseInfo.h"

// A natural attack of a race or creature (a bite, a claw). The item GUID is the attack
// kind's row of "[types Race Attack]".
class VALTOR_CORE_EXPORT DAttackInfo : public DOffenseInfo
{
    FC_DECLARE_DYNAMIC(DAttackInfo)

public:
    // A true dragon's tail slap: one and a half times the Strength bonus to damage, whatever
    // attack it is among the creature's.
    static constexpr unsigned kInfoFlagStrengthAndAHalf = 2;
    // A true dragon's bite: it reaches as far as a tall creature of the dragon's size.
    static constexpr unsigned kInfoFlagTallReach = 4;
    // A magic natural weapon (a unicorn's horn, +3): the attack user mod is its enhancement
    // bonus, on its attack and damage rolls.
    static constexpr unsigned kInfoFlagMagicWeapon = 8;

    DAttackInfo() = default;
    DAttackInfo(const DAttackInfo&) = default;
    DAttackInfo& operator=(const DAttackInfo&) = default;
    ~DAttackInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    DItemType GetItemType() const override { return kItemAttack; }

    int GetItemId() const { return mItemId; }
    void SetItemId(int id) { mItemId = id; }
    int GetAttackTypeId() const { return mAttackTypeId; }
    void SetAttackTypeId(int id) { mAttackTypeId = id; }
    bool GetAttackRangeIsTouch() const { return mRangeIsTouch; }
    void SetAttackRangeIsTouch(bool touch) { mRangeIsTouch = touch; }
    int GetAttackTotalBonus() const { return mAttackTotalBonus; }
    void SetAttackTotalBonus(int bonus) { mAttackTotalBonus = bonus; }
    int GetAttackUserMod() const { return mAttackUserMod; }
    void SetAttackUserMod(int mod) { mAttackUserMod = mod; }
    // The enhancement bonus of a magic natural weapon, 0 for any other attack.
    int GetEnhancementBonus() const { return HasInfoFlag(kInfoFlagMagicWeapon) ? mAttackUserMod : 0; }
    int GetDamageDieCount() const { return mDamageDieCount; }
    void SetDamageDieCount(int count) { mDamageDieCount = count; }
    int GetDamageDieId() const { return mDamageDieId; }
    void SetDamageDieId(int id) { mDamageDieId = id; }
    int GetDamageBonus() const { return mDamageBonus; }
    void SetDamageBonus(int bonus) { mDamageBonus = bonus; }

    // The count and a blank when there is more than one, then the attack kind's name.
    FCString GetAttackDescription() const;
    // The range kind's name, " (touch)" after it for a touch attack.
    FCString GetAttackRangeDescription() const;
    // Whether the attack kind adds the Strength modifier to damage.
    bool GetAttackStrengthDamage() const;

private:
    int mItemId = -1;
    int mAttackTypeId = 0;
    bool mRangeIsTouch = false;
    int mAttackTotalBonus = 0;
    int mAttackUserMod = 0;
    int mDamageDieCount = 0;
    int mDamageDieId = 0;
    int mDamageBonus = 0;
};
