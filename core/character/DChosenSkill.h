#pragma once

#include "core/core_export.h"
#include "core/character/DGuidOrder.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QUuid>
#include <QtGlobal>

// How a class may use a skill: 0 not at all, 1 as a class skill, 2 cross-class.
using DSkillUsabilityType = int;

// The ranks of one skill bought in one class.
class VALTOR_CORE_EXPORT DSkillRankInfo
{
public:
    DSkillRankInfo() = default;
    DSkillRankInfo(const QUuid& classGuid, float ranks, float lockedRanks, DSkillUsabilityType usability)
        : mClassGuid(classGuid), mRanks(ranks), mLockedRanks(lockedRanks), mUsability(usability)
    {
    }

    // One entry per class: the class alone tells entries apart.
    bool operator==(const DSkillRankInfo& other) const { return mClassGuid == other.mClassGuid; }

    QUuid mClassGuid;
    // Bought since the last level-up.
    float mRanks = 0;
    // Fixed at earlier level-ups.
    float mLockedRanks = 0;
    DSkillUsabilityType mUsability = 0;
};

// One skill (and sub-skill) of a character or race: ranks per class, the modifiers the rules
// engine and the user set, flags and an optional override of the key ability.
class VALTOR_CORE_EXPORT DChosenSkill : public FCObject
{
    FC_DECLARE_DYNAMIC(DChosenSkill)

public:
    // Kept listed even without ranks.
    static constexpr quint32 kFlagKeepListed = 8;
    // The key ability is overridden by the value in bits 17 to 19 (7: none).
    static constexpr quint32 kFlagAbilityOverride = 0x10000;
    static constexpr int kAbilityShift = 17;
    static constexpr quint32 kAbilityMask = 7u << kAbilityShift;

    DChosenSkill() = default;
    DChosenSkill(const QUuid& skill, const QUuid& subSkill) : mSkillGuid(skill), mSubSkillGuid(subSkill) {}
    DChosenSkill(const DChosenSkill& other) = default;
    DChosenSkill& operator=(const DChosenSkill& other) = default;
    ~DChosenSkill() override;

    FCObject* Clone() const override;
    // By skill GUID text, then sub-skill GUID text.
    bool operator<(const FCObject& other) const override;
    void Serialize(FCArchive& archive) override;
    // Same skill and sub-skill.
    bool operator==(const FCObject& other) const;

    QUuid GetSkillId() const { return mSkillGuid; }
    void SetSkillId(const QUuid& skill) { mSkillGuid = skill; }
    QUuid GetSubSkillId() const { return mSubSkillGuid; }
    void SetSubSkillId(const QUuid& subSkill) { mSubSkillGuid = subSkill; }
    FCArray<DSkillRankInfo>& GetRankInfoArray() { return mRankInfos; }
    const FCArray<DSkillRankInfo>& GetRankInfoArray() const { return mRankInfos; }

    int GetAbilityMod() const { return mAbilityMod; }
    void SetAbilityMod(int value) { mAbilityMod = value; }
    int GetRaceMod() const { return mRaceMod; }
    void SetRaceMod(int value) { mRaceMod = value; }
    void AdjustRaceMod(int delta) { mRaceMod += delta; }
    int GetFeatMod() const { return mFeatMod; }
    void SetFeatMod(int value) { mFeatMod = value; }
    int GetFamiliarMod() const { return mFamiliarMod; }
    void SetFamiliarMod(int value) { mFamiliarMod = value; }
    int GetMagicMod() const { return mMagicMod; }
    void SetMagicMod(int value) { mMagicMod = value; }
    int GetSkillMod() const { return mSkillMod; }
    void SetSkillMod(int value) { mSkillMod = value; }
    int GetMiscMod() const { return mMiscMod; }
    void SetMiscMod(int value) { mMiscMod = value; }
    int GetUserMod() const { return mUserMod; }
    void SetUserMod(int value) { mUserMod = value; }

    quint32 GetSkillFlags() const { return mSkillFlags; }
    void AddSkillFlag(quint32 flags) { mSkillFlags |= flags; }
    void RemoveSkillFlag(quint32 flags) { mSkillFlags &= ~flags; }
    bool HasSkillFlag(quint32 flags) const { return (mSkillFlags & flags) != 0; }

    // The entry of a class (the last one when there are several), or null.
    DSkillRankInfo* GetSkillRankInfo(const QUuid& classGuid);
    float GetRanks(const QUuid& classGuid);
    float GetLockedRanks(const QUuid& classGuid);
    // Sets the class's usability and ranks, adding an entry when it has none.
    void SetRanks(const QUuid& classGuid, DSkillUsabilityType usability, float ranks);
    // True when an entry changed class.
    bool ReplaceClass(const QUuid& oldClass, const QUuid& newClass);
    void RemoveRankInfo(const DSkillRankInfo& info) { mRankInfos.Remove(info); }
    void RemoveAllRanks() { mRankInfos.RemoveAll(); }

    float GetTotalRanks() const;
    float GetTotalMods() const;
    float GetTotalBonus() const { return GetTotalMods() + GetTotalRanks(); }
    // Points spent on the ranks bought since the last level-up: a class-skill rank costs
    // one, any other two.
    int GetTotalSkillPointValue() const;
    bool IsEmptySkill() const { return GetTotalRanks() == 0; }
    bool DoesSkillHaveValues() const;
    // Locks the ranks bought and keeps the skill listed.
    void HandleLevelUp();

    // The key ability: the override when there is one, else the skill record's; -1 none.
    int GetAbilityModId() const;
    // -1 (no key ability) to 5 overrides the key ability; anything else is ignored.
    void SetModifiedAbility(int ability);

    FCString GetSkillDescription() const;
    FCString GetSkillDescriptionEmptySubSkill() const;
    FCString GetSkillDescriptionSimple() const;
    FCString GetSubSkillDescriptionSimple() const;

private:
    QUuid mSkillGuid;
    QUuid mSubSkillGuid;
    FCArray<DSkillRankInfo> mRankInfos;
    int mAbilityMod = 0;
    int mRaceMod = 0;
    int mFeatMod = 0;
    int mFamiliarMod = 0;
    int mMagicMod = 0;
    int mSkillMod = 0;
    int mMiscMod = 0;
    int mUserMod = 0;
    quint32 mSkillFlags = 0;
};

// For sorting lists of skills by their display names.
VALTOR_CORE_EXPORT bool CompareChosenSkillByName(const FCPointer<DChosenSkill>& a, const FCPointer<DChosenSkill>& b);

// An extra class skill of a character: the class, the skill and the sub-skill.
class VALTOR_CORE_EXPORT DClassSkillType
{
public:
    DClassSkillType() = default;
    DClassSkillType(const QUuid& classGuid, const QUuid& skill, const QUuid& subSkill)
        : mClassGuid(classGuid), mSkillGuid(skill), mSubSkillGuid(subSkill)
    {
    }

    // By class GUID text, then skill, then sub-skill.
    bool operator<(const DClassSkillType& other) const;
    bool operator==(const DClassSkillType& other) const = default;

    QUuid mClassGuid;
    QUuid mSkillGuid;
    QUuid mSubSkillGuid;
};

// Three GUIDs; documents before object version 12 hold no sub-skill.
VALTOR_CORE_EXPORT FCArchive& operator<<(FCArchive& archive, const DClassSkillType& value);
VALTOR_CORE_EXPORT FCArchive& operator>>(FCArchive& archive, DClassSkillType& value);
template <> inline constexpr qint64 kFCArchiveMinBytes<DClassSkillType> = 32;
