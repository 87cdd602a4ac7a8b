#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"
#include "core/records/DRulesTypes.h"

#include <QUuid>

namespace odbc {
class ResultSet;
}

// The stacking kind of a bonus: an id of "[lookup Magic Bonus Type]"; 0 is none.
using DMagicBonusType = int;
// What a bonus modifies: an id of "[lookup Magic Modify Type]"; 0 a skill, 2, 6 and 16 an ability.
using DMagicModifyType = int;

// One numeric bonus granted to a character by an item, an ability, the race or a rule.
// The rules engine decides from the bonus type which bonuses stack.
class VALTOR_CORE_EXPORT DMagicBonus : public FCObject
{
    FC_DECLARE_DYNAMIC(DMagicBonus)

public:
    DMagicBonus() = default;
    // Target id -1 (none), no class, source item type 13, applied.
    DMagicBonus(DMagicBonusType bonusType, int bonus, DMagicModifyType modifyType);
    DMagicBonus(const DMagicBonus&) = default;
    DMagicBonus& operator=(const DMagicBonus&) = default;
    ~DMagicBonus() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    // Fills the bonus from one bonus row (BonusType, Bonus, ModifyType, the target, ClassId).
    void SetData(odbc::ResultSet* row);

    // Compares type, value, what is modified and all of the target; not the class, the
    // source or whether the bonus is applied.
    bool operator==(const DMagicBonus& other) const;

    DMagicBonusType GetBonusType() const { return mBonusType; }
    void SetBonusType(DMagicBonusType type) { mBonusType = type; }
    int GetBonus() const { return mBonus; }
    void SetBonus(int bonus) { mBonus = bonus; }
    DMagicModifyType GetModifyType() const { return mModifyType; }
    void SetModifyType(DMagicModifyType type) { mModifyType = type; }
    // The target's first 32-bit field: an id where the target is no record.
    int GetTargetData() const { return int(mTarget.data1); }
    void SetTargetData(int id) { mTarget.data1 = uint(id); }
    const QUuid& GetTargetGuid() const { return mTarget; }
    void SetTargetGuid(const QUuid& guid) { mTarget = guid; }
    const QUuid& GetClassGuid() const { return mClassGuid; }
    void SetClassGuid(const QUuid& guid) { mClassGuid = guid; }
    // Besides item kinds, 17 marks a racial bonus and a negated id a character variable's.
    DItemType GetSourceItemType() const { return mSourceItemType; }
    void SetSourceItemType(DItemType type) { mSourceItemType = type; }
    bool GetIsApplied() const { return mApplied; }
    void SetIsApplied(bool applied) { mApplied = applied; }

private:
    DMagicBonusType mBonusType = 0;
    int mBonus = 0;
    DMagicModifyType mModifyType = 0;
    QUuid mTarget;
    QUuid mClassGuid;
    DItemType mSourceItemType = kItemGeneric;
    bool mApplied = true;
};
