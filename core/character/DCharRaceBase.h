#pragma once

#include "core/core_export.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DMissingRecords.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DOffenseGroup.h"

#include <QUuid>

// What a character and its race share: chosen skills and feats, the feats a race offers,
// languages, natural attacks, offense groups, speeds, portrait and sound, and the companion
// kinds the creature may serve as. Written and read as one block inside their documents.
class VALTOR_CORE_EXPORT DCharRaceBase : public FCObject
{
    FC_DECLARE_DYNAMIC(DCharRaceBase)

public:
    // Collections reachable by id through the iterators.
    enum : int { kIterateSkills = 0, kIterateFeats = 11, kIterateLanguages = 12, kIterateAvailableFeats = 18 };

    // A caller-held position in one of the three sets.
    struct SetCursor
    {
        FCPointerSet<DChosenSkill>::Cursor skill;
        FCPointerSet<DChosenFeat>::Cursor feat;
    };

    DCharRaceBase();
    // Every container gets clones of the other's records.
    DCharRaceBase(const DCharRaceBase& other);
    DCharRaceBase& operator=(const DCharRaceBase&) = delete;
    ~DCharRaceBase() override;

    void Serialize(FCArchive& archive) override;

    virtual void SetPortraitName(const FCString& name) { mPortraitName = name; }
    virtual void SetSoundName(const FCString& name) { mSoundName = name; }
    // For subclasses that bring old data up to date.
    virtual void Convert() {}

    // What the texts of chosen records read of their owner. A character overrides both; the
    // base, like a race, has no ability scores (0) and no variables (0).
    virtual int GetAbilityStat(int ability) const;
    virtual int GetVariable(int id) const;

    FCPointerSet<DChosenSkill>& GetSkillSet() { return mSkillSet; }
    FCPointerSet<DChosenFeat>& GetFeatSet() { return mFeatSet; }
    FCPointerSet<DChosenFeat>& GetAvailableFeatSet() { return mAvailableFeatSet; }
    FCPointerMap<QUuid, DChosenLanguage>& GetLanguageMap() { return mLanguageMap; }
    // Also puts the map's cursor at its start for GetNextAttack.
    FCPointerMap<int, DAttackInfo>& GetAttackMap();
    bool GetNextAttack(FCObject** out);
    FCPointerArray<DOffenseGroup>& GetOffenseGroupArray() { return mOffenseGroups; }
    FCPointerArray<DChosenSpeed>& GetSpeedArray() { return mSpeeds; }
    const FCString& GetPortraitName() const { return mPortraitName; }
    const FCString& GetSoundName() const { return mSoundName; }
    // Set when loading repaired old data.
    bool WasModified() const { return mModified; }
    // The records the document named that the rules database no longer holds, found when it was
    // read, with what went with them.
    DMissingRecords& GetMissingRecords() { return mMissingRecords; }
    const DMissingRecords& GetMissingRecords() const { return mMissingRecords; }
    FCArray<int>& GetAllowedCompanionArray() { return mAllowedCompanions; }
    int GetAllowedCompanionCount() const { return mAllowedCompanions.GetSize(); }

    // Skills.
    bool HasSkill(const QUuid& skill, const QUuid& subSkill) const;
    bool HasAnySkill(const QUuid& skill);
    // With a null skill, first the skill of that sub-skill, whatever its skill.
    DChosenSkill* GetSkillPointer(const QUuid& skill, const QUuid& subSkill);
    void AddSkill(DChosenSkill* skill) { mSkillSet.Add(skill); }
    void RemoveSkill(DChosenSkill* skill) { mSkillSet.Remove(skill); }
    void RemoveAllSkills() { mSkillSet.RemoveAll(); }

    // Feats. A null target, sub-target or class matches any; an int target of -1 or 0 too.
    DChosenFeat* GetFeat(const QUuid& feat, const QUuid& target, const QUuid& subTarget, const QUuid& classGuid);
    DChosenFeat* GetFeat(const QUuid& feat, const QUuid& target, int subTarget);
    DChosenFeat* GetFeat(const QUuid& feat, int target, int subTarget);
    bool HasFeat(const QUuid& feat, const QUuid& target, const QUuid& subTarget, const QUuid& classGuid)
    {
        return GetFeat(feat, target, subTarget, classGuid) != nullptr;
    }
    bool HasFeat(const QUuid& feat, const QUuid& target, int subTarget) { return GetFeat(feat, target, subTarget) != nullptr; }
    bool HasFeat(const QUuid& feat, int target, int subTarget) { return GetFeat(feat, target, subTarget) != nullptr; }
    // Sum of the counts of the feats with exactly these GUIDs (null is a value here).
    int GetFeatCount(const QUuid& feat, const QUuid& target, const QUuid& subTarget);
    int GetFeatTypeCount(DFeatType type);
    DChosenFeat* GetFeatPointer(DChosenFeat& feat) { return mFeatSet.Find(&feat); }
    void AddFeat(DChosenFeat* feat) { mFeatSet.Add(feat); }
    void RemoveFeat(DChosenFeat* feat) { mFeatSet.Remove(feat); }
    void RemoveAllFeats() { mFeatSet.RemoveAll(); }
    bool HasAvailableFeat(const QUuid& feat);
    void AddAvailableFeat(DChosenFeat* feat) { mAvailableFeatSet.Add(feat); }
    void RemoveAvailableFeat(DChosenFeat* feat) { mAvailableFeatSet.Remove(feat); }
    void RemoveAllAvailableFeats() { mAvailableFeatSet.RemoveAll(); }

    // The GUID that stands for an int target: null for -1, else the value in the first field.
    static QUuid MakeTargetGuid(int target);

    // Languages, keyed by their own GUID.
    DChosenLanguage* GetLanguagePointer(const QUuid& language) const { return mLanguageMap.Find(language); }
    void AddLanguage(DChosenLanguage* language);
    void RemoveLanguage(const QUuid& language) { mLanguageMap.Remove(language); }
    void RemoveAllLanguages() { mLanguageMap.RemoveAll(); }

    // Natural attacks by attack id; a negative id takes the next free one.
    DAttackInfo* GetAttack(int id) const { return mAttackMap.Find(id); }
    void AddAttack(DAttackInfo* attack, int id);
    void RemoveAttack(int id);
    void RemoveAllAttacks();

    // Offense groups.
    DOffenseGroup* GetOffenseGroup(int index) const { return mOffenseGroups.GetAt(index); }
    // Without a group at the index the item goes into a new group at the end.
    DOffenseGroup* AddOffenseToGroup(int offenseType, int offenseId, unsigned offenseFlags, int groupIndex);
    bool IsWeaponInAnyGroup(int weaponId) const;
    void RemoveWeaponFromAllGroups(int weaponId);
    void RemoveOffenseFromGroup(DOffenseItem* item, int groupIndex, bool dropEmptyGroup);
    bool RemoveGroupIfEmpty(int groupIndex);
    void RemoveAttackFromGroup(int attackId, int groupIndex);
    void MoveOffenseInGroup(DOffenseItem* item, int groupIndex, int offset);
    void RemoveAllOffenseGroups() { mOffenseGroups.RemoveAll(); }

    // Speeds.
    DChosenSpeed* GetSpeedPointer(int speedId) const;
    // The land speed (id 1), else the first speed.
    DChosenSpeed* GetBaseSpeedPointer() const;
    void AddSpeed(DChosenSpeed* speed) { mSpeeds.Add(speed); }
    void RemoveSpeed(int speedId);
    void RemoveAllSpeeds() { mSpeeds.RemoveAll(); }

    // Companion kinds ("[types Companion]" ids).
    void AddAllowedCompanion(int type) { mAllowedCompanions.Add(type); }
    bool RemoveAllowedCompanion(int type) { return mAllowedCompanions.Remove(type); }
    void RemoveAllAllowedCompanions() { mAllowedCompanions.RemoveAll(); }
    bool CanBeCompanion(int type) const { return mAllowedCompanions.Find(type) >= 0; }

    // Iteration by collection id with the built-in cursors (skills and languages can be
    // restarted here; a null *object restarts any of the four).
    void InitializeIterator(int id);
    bool NextObject(int id, FCObject** object);
    // The same with a caller's cursor, for the three sets.
    void InitializeIterator(int id, SetCursor& cursor) const;
    bool NextObject(int id, FCObject** object, SetCursor& cursor) const;

protected:
    void FindNextAttackId();

private:
    // Brings natural attacks and weapon feats of documents before object version 3 to GUIDs.
    void RepairOldData();

    FCPointerSet<DChosenSkill> mSkillSet{kFCCounting};
    FCPointerSet<DChosenFeat> mFeatSet{kFCCounting};
    FCPointerSet<DChosenFeat> mAvailableFeatSet{kFCCounting};
    FCPointerMap<QUuid, DChosenLanguage> mLanguageMap{kFCCounting};
    int mNextAttackId = 0;
    FCPointerMap<int, DAttackInfo> mAttackMap{kFCCounting};
    FCPointerArray<DOffenseGroup> mOffenseGroups{kFCCounting};
    FCPointerArray<DChosenSpeed> mSpeeds{kFCCounting};
    FCString mPortraitName;
    FCString mSoundName;
    bool mModified = false;
    FCArray<int> mAllowedCompanions;
    // Of this reading only: a copy starts without.
    DMissingRecords mMissingRecords;
};
