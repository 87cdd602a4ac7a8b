#pragma once

#include "core/core_export.h"
#include "core/character/DCharacterTypes.h"
#include "System/FCContainers.h"
#include "System/FCString.h"
#include "core/records/DSpellCaster.h"

#include <QUuid>

// One class a character has: its summed level, the spell casting of its DSpellCaster part
// and the per-class bookkeeping of skill points, bonus feats, bonus features and ex-class
// state.
class VALTOR_CORE_EXPORT DCharacterClass : public DSpellCaster
{
    FC_DECLARE_DYNAMIC(DCharacterClass)

public:
    DCharacterClass() = default;
    DCharacterClass(const QUuid& classGuid, float level) : DSpellCaster(classGuid, level) {}
    // Both copies leave the spent bonus features, the spent class skills and the dynamic
    // feature groups at their defaults: the rules engine carries a class over with them
    // when it rebuilds the class list.
    DCharacterClass(const DCharacterClass& other);
    explicit DCharacterClass(const DCharacterClass* other);
    // Copies every field.
    DCharacterClass& operator=(const DCharacterClass& other);
    ~DCharacterClass() override;

    // A copy of every field, so a copied character keeps its choices.
    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    bool hasAtoned() const { return mHasAtoned; }
    void SetHasAtoned(bool atoned) { mHasAtoned = atoned; }
    float GetPreviousLevel() const { return mPreviousLevel; }
    int GetHitPointRoll() const { return mHitPointRoll; }
    int GetBaseSkillPoints() const { return mBaseSkillPoints; }
    void SetBaseSkillPoints(int points) { mBaseSkillPoints = points; }
    int GetSpentSkillPoints() const { return mSpentSkillPoints; }
    void SetSpentSkillPoints(int points) { mSpentSkillPoints = points; }
    void AdjustSpentSkillPoints(int delta) { mSpentSkillPoints = DSaturate(qint64(mSpentSkillPoints) + delta); }
    int GetRemainingSkillPoints() const { return DSaturate(qint64(mBaseSkillPoints) - mSpentSkillPoints); }
    int GetBonusFeatPoints() const { return mBonusFeatPoints; }
    void SetBonusFeatPoints(int points) { mBonusFeatPoints = points; }
    int GetSpentBonusFeatPoints() const { return mSpentBonusFeatPoints; }
    void SetSpentBonusFeatPoints(int points) { mSpentBonusFeatPoints = points; }
    int GetEpicBonusFeatPoints() const { return mEpicBonusFeatPoints; }
    void SetEpicBonusFeatPoints(int points) { mEpicBonusFeatPoints = points; }
    int GetSpentEpicBonusFeatPoints() const { return mSpentEpicBonusFeatPoints; }
    void SetSpentEpicBonusFeatPoints(int points) { mSpentEpicBonusFeatPoints = points; }
    bool GetIsExClass() const { return mIsExClass; }
    void SetIsExClass(bool exClass) { mIsExClass = exClass; }
    int GetBonusFeatures() const { return mBonusFeatures; }
    void SetBonusFeatures(int count) { mBonusFeatures = count; }
    int GetSpentBonusFeatures() const { return mSpentBonusFeatures; }
    void SetSpentBonusFeatures(int count) { mSpentBonusFeatures = count; }
    void AdjustSpentBonusFeatures(int delta) { mSpentBonusFeatures += delta; }
    int GetSpentClassSkills() const { return mSpentClassSkills; }
    void SetSpentClassSkills(int count) { mSpentClassSkills = count; }
    void AdjustSpentClassSkills(int delta) { mSpentClassSkills += delta; }
    void AddClassFlag(unsigned flags) { mClassFlags |= flags; }
    void RemoveClassFlag(unsigned flags) { mClassFlags &= ~flags; }
    bool HasClassFlag(unsigned flags) const { return (mClassFlags & flags) != 0; }

    int GetDynamicClassFeatureGroupCount() const { return mDynamicFeatureGroups.GetSize(); }
    QUuid GetDynamicClassFeatureGroup(int index) const { return mDynamicFeatureGroups.GetAt(index); }
    void AddDynamicClassFeatureGroup(const QUuid& group) { mDynamicFeatureGroups.Add(group); }
    void RemoveDynamicClassFeatureGroup(const QUuid& group) { mDynamicFeatureGroups.Remove(group); }

    // Remembers the level before a level-up.
    void PrepareForLevelUp() { mPreviousLevel = GetLevel(); }

    // "Ex-" and the class's full name (the GUID's SQL text for an unknown class); with the
    // level, " (level" and "+bonus spell levels" when there are any, then ")".
    FCString GetClassDescription(bool withLevel) const;

private:
    void CopyCounts(const DCharacterClass& other);

    bool mHasAtoned = false;
    float mPreviousLevel = 0.0f;
    int mHitPointRoll = 0;
    int mBaseSkillPoints = 0;
    int mSpentSkillPoints = 0;
    int mBonusFeatPoints = 0;
    int mSpentBonusFeatPoints = 0;
    int mEpicBonusFeatPoints = 0;
    int mSpentEpicBonusFeatPoints = 0;
    bool mIsExClass = false;
    int mBonusFeatures = 0;
    int mSpentBonusFeatures = 0;
    int mSpentClassSkills = 0;
    unsigned mClassFlags = 0;
    FCArray<QUuid> mDynamicFeatureGroups;
};
