#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// One skill of "[info Skill]": its key ability and how it may be used.
class VALTOR_CORE_EXPORT DSkillInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DSkillInfo)

public:
    // Bits of the skill info flags.
    enum : quint32 {
        kSkillIsMulti = 1,
        kSkillUseUntrained = 2,
        kSkillACPenalty = 4,
        kSkillNonProfACPenalty = 8,
        kSkillExclusive = 16
    };

    DSkillInfo() = default;
    DSkillInfo(const DSkillInfo&) = default;
    DSkillInfo& operator=(const DSkillInfo&) = default;
    ~DSkillInfo() override;

    using DInfo::SetData;
    // Reads a row of "SELECT *" on the skill table.
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mId; }
    QUuid GetPrimaryKeyGuid() const override { return mSkillGuid; }

    QUuid GetSkillGuid() const { return mSkillGuid; }
    void SetSkillGuid(const QUuid& guid) { mSkillGuid = guid; }
    const FCString& GetSkillName() const { return mName; }
    // The short name, or the name when there is none.
    const FCString& GetSkillShortName() const { return mShortName.isEmpty() ? mName : mShortName; }
    int GetAbilityModId() const { return mAbilityModId; }
    int GetPenaltyPounds() const { return mPenaltyPounds; }
    QUuid GetSetType() const { return mSetType; }
    void SetSetType(const QUuid& set) { mSetType = set; }

    // True when any bit of mask is set.
    bool HasSkillInfoFlag(quint32 mask) const { return (mFlags & mask) != 0; }
    bool GetIsMultiType() const { return HasSkillInfoFlag(kSkillIsMulti); }
    bool GetUseUntrained() const { return HasSkillInfoFlag(kSkillUseUntrained); }
    bool GetDoesACPenaltyApply() const { return HasSkillInfoFlag(kSkillACPenalty); }
    bool GetDoesNonProfACPenaltyApply() const { return HasSkillInfoFlag(kSkillNonProfACPenalty); }
    bool GetIsExclusive() const { return HasSkillInfoFlag(kSkillExclusive); }

private:
    int mId = -1;
    QUuid mSkillGuid;
    FCString mName;
    FCString mShortName;
    int mAbilityModId = -1;
    quint32 mFlags = 0;
    int mPenaltyPounds = 0;
    QUuid mSetType;
};
