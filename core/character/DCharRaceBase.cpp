/*
 * Holds a race-like record's skills, feats, available feats, languages, attacks, offense groups,
 * speeds and allowed companions in reference-counting containers. The copy constructor clones
 * every held record, so a copy shares none of them. Serialize reads and writes the containers in
 * one fixed order, switches them to counting on load and repairs documents up to version 2.
 * Attacks are keyed by ids handed out through mNextAttackId. There are two ways to iterate: one
 * moves each container's own cursor, and the other is a const form that takes a caller's SetCursor
 * so walks can overlap.
 */
#include "core/character/DCharRaceBase.h"

#include "core/database/DDatabase.h"
#include "System/FCArchive.h"
#include "core/records/Feat.h"

#include <vector>

FC_IMPLEMENT_DYNAMIC(DCharRaceBase, "FCObject", nullptr)

namespace {

// The available feats came with object version 4, the allowed companions with 23; documents
// up to version 2 kept natural attacks and weapon feats by number.
constexpr int kAvailableFeatsVersion = 4;
constexpr int kAllowedCompanionsVersion = 23;
constexpr int kLastNumberedAttacksVersion = 2;

// The mode a copy's container takes: the other's, except that clones nobody else holds are
// never left in a container that owns nothing (only a damaged document names that mode).
int CopyMode(int mode) { return mode == kFCNotOwning ? kFCCounting : mode; }

// Fills a set with clones of another's records.
template <class T> void CloneSet(FCPointerSet<T>& to, const FCPointerSet<T>& from)
{
    // Emptied first, so the copy holds only clones of the other's records, whatever it held
    // before.
    to.RemoveAll();
    to.SetOwnershipMode(CopyMode(from.GetOwnershipMode()));
    typename FCPointerSet<T>::Cursor cursor;
    from.InitializeIterator(cursor);
    T* object = nullptr;
    while (from.NextObject(object, cursor)) {
        if (object == nullptr)
            continue;
        // Each record is cloned, never shared. A clone whose Add fails is released as well, so it
        // is not left without an owner.
        T* copy = static_cast<T*>(object->Clone());
        // In the counting mode the set takes its own reference; the clone's goes back.
        if (to.Add(copy) != kFCSuccess || to.GetOwnershipMode() == kFCCounting)
            copy->Release();
    }
}

template <class K, class T> void CloneMap(FCPointerMap<K, T>& to, const FCPointerMap<K, T>& from)
{
    to.RemoveAll();
    to.SetOwnershipMode(CopyMode(from.GetOwnershipMode()));
    // The map walks with its one cursor, which copying may move.
    auto& source = const_cast<FCPointerMap<K, T>&>(from);
    source.InitializeIterator();
    K key{};
    T* object = nullptr;
    while (source.NextObject(key, object)) {
        if (object == nullptr)
            continue;
        T* copy = static_cast<T*>(object->Clone());
        // Unlike CloneSet, the result of Add is not checked, and only the counting mode gives the
        // clone's reference back.
        to.Add(copy, key);
        if (to.GetOwnershipMode() == kFCCounting)
            copy->Release();
    }
}

template <class T> void CloneArray(FCPointerArray<T>& to, const FCPointerArray<T>& from)
{
    to.RemoveAll();
    to.SetOwnershipMode(CopyMode(from.GetOwnershipMode()));
    for (int i = 0; i < from.GetSize(); ++i) {
        const T* object = from.GetAt(i);
        if (object == nullptr)
            continue;
        T* copy = static_cast<T*>(object->Clone());
        to.Add(copy);
        if (to.GetOwnershipMode() == kFCCounting)
            copy->Release();
    }
}

} // namespace

DCharRaceBase::DCharRaceBase() = default;

// Plain fields are copied directly and every container is filled with clones. The allowed
// companions are copied element by element.
DCharRaceBase::DCharRaceBase(const DCharRaceBase& other)
    : FCObject(other),
      mNextAttackId(other.mNextAttackId),
      mPortraitName(other.mPortraitName),
      mSoundName(other.mSoundName),
      mModified(other.mModified)
{
    CloneSet(mSkillSet, other.mSkillSet);
    CloneSet(mFeatSet, other.mFeatSet);
    CloneSet(mAvailableFeatSet, other.mAvailableFeatSet);
    CloneMap(mLanguageMap, other.mLanguageMap);
    CloneMap(mAttackMap, other.mAttackMap);
    CloneArray(mOffenseGroups, other.mOffenseGroups);
    CloneArray(mSpeeds, other.mSpeeds);
    for (int i = 0; i < other.mAllowedCompanions.GetSize(); ++i)
        mAllowedCompanions.Add(other.mAllowedCompanions.GetAt(i));
}

DCharRaceBase::~DCharRaceBase() = default;

int DCharRaceBase::GetAbilityStat(int) const { return 0; }

int DCharRaceBase::GetVariable(int) const { return 0; }

void DCharRaceBase::Serialize(FCArchive& archive)
{
    // The version is only consulted when loading; storing always writes every section.
    const int version = archive.GetObjectVersion();
    const bool storing = archive.IsStoring();
    if (!storing) {
        // A block read replaces what the record held.
        RemoveAllSkills();
        RemoveAllFeats();
        RemoveAllAvailableFeats();
        RemoveAllLanguages();
        mAttackMap.RemoveAll();
        RemoveAllOffenseGroups();
        RemoveAllSpeeds();
        RemoveAllAllowedCompanions();
    }
    mSkillSet.Serialize(archive);
    mFeatSet.Serialize(archive);
    // When loading, a version 3 document has no available-feat section and a version 22 document
    // has no companions, so those containers stay empty after the clearing above.
    if (storing || version >= kAvailableFeatsVersion)
        mAvailableFeatSet.Serialize(archive);
    mLanguageMap.Serialize(archive);
    if (storing) {
        // The name fields are converted to QString for writing, while reading assigns into them
        // directly.
        archive << mNextAttackId << QString(mPortraitName) << QString(mSoundName);
    } else {
        archive >> mNextAttackId >> mPortraitName >> mSoundName;
    }
    mAttackMap.Serialize(archive);
    mOffenseGroups.Serialize(archive);
    mSpeeds.Serialize(archive);
    if (storing || version >= kAllowedCompanionsVersion)
        mAllowedCompanions.Serialize(archive);

    if (!storing) {
        // The containers count references whatever mode a file named, as in a new record: in
        // a mode owning nothing a record added later and released by its maker would be left
        // dangling, and one deleting would destroy a record others still hold.
        mSkillSet.SetOwnershipMode(kFCCounting);
        mFeatSet.SetOwnershipMode(kFCCounting);
        mAvailableFeatSet.SetOwnershipMode(kFCCounting);
        mLanguageMap.SetOwnershipMode(kFCCounting);
        mAttackMap.SetOwnershipMode(kFCCounting);
        mOffenseGroups.SetOwnershipMode(kFCCounting);
        mSpeeds.SetOwnershipMode(kFCCounting);
    }

    // The repair runs only after a read that succeeded of a version 0 to 2 document, so a damaged
    // archive is not patched.
    if (!storing && archive.IsOk() && version <= kLastNumberedAttacksVersion)
        RepairOldData();
}

// Fills in the item GUID of each attack that has none, from the race-attack table by its attack
// type. Then it re-aims feats that target a weapon and still name an attack by number. Any change
// sets mModified.
void DCharRaceBase::RepairOldData()
{
    mAttackMap.InitializeIterator();
    int id = 0;
    DAttackInfo* attack = nullptr;
    while (mAttackMap.NextObject(id, attack)) {
        if (attack == nullptr || !attack->GetItemGuid().isNull())
            continue;
        attack->SetItemGuid(DDatabase::GetGuid(kTableTypesRaceAttack, attack->GetAttackTypeId()));
        mModified = true;
    }

    // A feat's target is part of its place in the set: take such feats out, aim them at the
    // attack's GUID and put them back.
    std::vector<DChosenFeat*> retarget;
    // Feats to change are collected first and changed only after the walk ends, so the set is not
    // altered under its cursor.
    FCPointerSet<DChosenFeat>::Cursor cursor;
    mFeatSet.InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    while (mFeatSet.NextObject(feat, cursor)) {
        if (feat == nullptr || !feat->GetTargetSubGuid().isNull())
            continue;
        const DFeatInfo* info = Feat::getInfo(feat->GetFeatGuid());
        if (info == nullptr || info->GetFeatTargetType() != DFeatInfo::kTargetWeapon)
            continue;
        if (mAttackMap.Find(feat->GetTargetLong()) != nullptr)
            retarget.push_back(feat);
    }
    for (DChosenFeat* changed : retarget) {
        // The held reference keeps the feat alive while it is out of the set, whose counting mode
        // could otherwise free it on Remove.
        const FCRef<DChosenFeat> held = FCRetain(changed);
        mFeatSet.Remove(changed);
        // Find cannot return null here: the first loop checked this key, and the map has not
        // changed since.
        changed->SetTargetGuid(mAttackMap.Find(changed->GetTargetLong())->GetItemGuid());
        mFeatSet.Add(changed);
        mModified = true;
    }
}

// Resets the map's own cursor, so GetNextAttack then starts from the first attack.
FCPointerMap<int, DAttackInfo>& DCharRaceBase::GetAttackMap()
{
    mAttackMap.InitializeIterator();
    return mAttackMap;
}

// Advances the same shared cursor that GetAttackMap reset. It returns false after the last attack,
// and a null out only skips one.
bool DCharRaceBase::GetNextAttack(FCObject** out)
{
    DAttackInfo* attack = nullptr;
    if (!mAttackMap.NextObject(attack))
        return false;
    if (out != nullptr)
        *out = attack;
    return true;
}

bool DCharRaceBase::HasSkill(const QUuid& skill, const QUuid& subSkill) const
{
    // Builds a temporary key from the pair, so the lookup goes through the set's own ordering
    // rather than a walk.
    DChosenSkill key(skill, subSkill);
    return mSkillSet.Find(&key) != nullptr;
}

bool DCharRaceBase::HasAnySkill(const QUuid& skill)
{
    FCPointerSet<DChosenSkill>::Cursor cursor;
    mSkillSet.InitializeIterator(cursor);
    DChosenSkill* chosen = nullptr;
    while (mSkillSet.NextObject(chosen, cursor))
        if (chosen != nullptr && chosen->GetSkillId() == skill)
            return true;
    return false;
}

DChosenSkill* DCharRaceBase::GetSkillPointer(const QUuid& skill, const QUuid& subSkill)
{
    // With a null skill GUID, the first chosen skill whose sub-skill matches supplies the skill.
    // If none matches, the lookup runs with the null GUID.
    QUuid skillGuid = skill;
    if (skillGuid.isNull()) {
        FCPointerSet<DChosenSkill>::Cursor cursor;
        mSkillSet.InitializeIterator(cursor);
        DChosenSkill* chosen = nullptr;
        while (mSkillSet.NextObject(chosen, cursor)) {
            if (chosen != nullptr && chosen->GetSubSkillId() == subSkill) {
                skillGuid = chosen->GetSkillId();
                break;
            }
        }
    }
    DChosenSkill key(skillGuid, subSkill);
    return mSkillSet.Find(&key);
}

// -1 gives the null GUID, which GetFeat treats as matching any target. Any other number goes into
// data1 with the rest zero: 7 gives data1 = 7, and -2 gives data1 = 4294967294.
QUuid DCharRaceBase::MakeTargetGuid(int target)
{
    QUuid guid;
    if (target != -1)
        guid.data1 = uint(target);
    return guid;
}

// Null target, sub-target or class arguments are not filtered on. The first feat in the set's
// order that passes every filter is returned.
DChosenFeat* DCharRaceBase::GetFeat(const QUuid& feat, const QUuid& target, const QUuid& subTarget, const QUuid& classGuid)
{
    FCPointerSet<DChosenFeat>::Cursor cursor;
    mFeatSet.InitializeIterator(cursor);
    DChosenFeat* chosen = nullptr;
    while (mFeatSet.NextObject(chosen, cursor)) {
        if (chosen == nullptr || chosen->GetFeatGuid() != feat)
            continue;
        if (!target.isNull() && chosen->GetTargetGuid() != target)
            continue;
        if (!subTarget.isNull() && chosen->GetTargetSubGuid() != subTarget)
            continue;
        if (!classGuid.isNull() && chosen->GetClassGuid() != classGuid)
            continue;
        return chosen;
    }
    return nullptr;
}

DChosenFeat* DCharRaceBase::GetFeat(const QUuid& feat, const QUuid& target, int subTarget)
{
    return GetFeat(feat, target, MakeTargetGuid(subTarget), QUuid());
}

DChosenFeat* DCharRaceBase::GetFeat(const QUuid& feat, int target, int subTarget)
{
    return GetFeat(feat, MakeTargetGuid(target), MakeTargetGuid(subTarget), QUuid());
}

// Every GUID must match exactly here, including null ones, and the result sums each feat's count
// rather than the number of entries.
int DCharRaceBase::GetFeatCount(const QUuid& feat, const QUuid& target, const QUuid& subTarget)
{
    int count = 0;
    FCPointerSet<DChosenFeat>::Cursor cursor;
    mFeatSet.InitializeIterator(cursor);
    DChosenFeat* chosen = nullptr;
    while (mFeatSet.NextObject(chosen, cursor))
        if (chosen != nullptr && chosen->GetFeatGuid() == feat && chosen->GetTargetGuid() == target &&
            chosen->GetTargetSubGuid() == subTarget)
            count += chosen->GetCount();
    return count;
}

// Counts entries, not their counts, and skips feats whose record cannot be found.
int DCharRaceBase::GetFeatTypeCount(DFeatType type)
{
    int count = 0;
    FCPointerSet<DChosenFeat>::Cursor cursor;
    mFeatSet.InitializeIterator(cursor);
    DChosenFeat* chosen = nullptr;
    while (mFeatSet.NextObject(chosen, cursor)) {
        if (chosen == nullptr)
            continue;
        const DFeatInfo* info = Feat::getInfo(chosen->GetFeatGuid());
        if (info != nullptr && info->GetFeatType() == type)
            ++count;
    }
    return count;
}

bool DCharRaceBase::HasAvailableFeat(const QUuid& feat)
{
    FCPointerSet<DChosenFeat>::Cursor cursor;
    mAvailableFeatSet.InitializeIterator(cursor);
    DChosenFeat* chosen = nullptr;
    while (mAvailableFeatSet.NextObject(chosen, cursor))
        if (chosen != nullptr && chosen->GetFeatGuid() == feat)
            return true;
    return false;
}

void DCharRaceBase::AddLanguage(DChosenLanguage* language)
{
    if (language != nullptr)
        mLanguageMap.Add(language, language->GetLanguageGuid());
}

// A negative id takes mNextAttackId, and the attack's own item id is set to the key it is stored
// under. For example, with next 3 and id 4 taken, an add with -1 stores at 3, and FindNextAttackId
// then steps to 4 (taken) and stops at 5.
void DCharRaceBase::AddAttack(DAttackInfo* attack, int id)
{
    if (attack == nullptr)
        return;
    if (id < 0)
        id = mNextAttackId;
    attack->SetItemId(id);
    mAttackMap.Add(attack, id);
    FindNextAttackId();
}

void DCharRaceBase::FindNextAttackId()
{
    // Always advances at least once, so even an explicit id such as 10 with next 0 moves next to
    // 1.
    do
        ++mNextAttackId;
    while (mAttackMap.Find(mNextAttackId) != nullptr);
}

void DCharRaceBase::RemoveAttack(int id)
{
    if (mAttackMap.Remove(id) != kFCSuccess)
        return;
    // Lowering next to a freed id lets the next add reuse it: with ids 0 to 4 and next 5, removing
    // 2 sets next to 2.
    if (id < mNextAttackId)
        mNextAttackId = id;
}

void DCharRaceBase::RemoveAllAttacks()
{
    mAttackMap.RemoveAll();
    mNextAttackId = 0;
}

DOffenseGroup* DCharRaceBase::AddOffenseToGroup(int offenseType, int offenseId, unsigned offenseFlags, int groupIndex)
{
    // An index where GetAt gives no group makes a new group, appended at the end rather than at
    // groupIndex.
    DOffenseGroup* group = mOffenseGroups.GetAt(groupIndex);
    if (group == nullptr) {
        group = new DOffenseGroup();
        mOffenseGroups.Add(group);
        // The array holds the group now.
        if (mOffenseGroups.GetOwnershipMode() == kFCCounting)
            group->Release();
    }
    group->AddOffenseItem(DOffenseItem(offenseType, offenseId, offenseFlags));
    return group;
}

bool DCharRaceBase::IsWeaponInAnyGroup(int weaponId) const
{
    for (int i = 0; i < mOffenseGroups.GetSize(); ++i) {
        const DOffenseGroup* group = mOffenseGroups.GetAt(i);
        if (group != nullptr && group->HasOffenseItem(weaponId, DOffenseItem::kOffenseWeapon))
            return true;
    }
    return false;
}

void DCharRaceBase::RemoveWeaponFromAllGroups(int weaponId)
{
    // Removal is keyed by a weapon item with flags 0; the while loop repeats it until the group no
    // longer reports the weapon.
    const DOffenseItem weapon(DOffenseItem::kOffenseWeapon, weaponId, 0);
    for (int i = 0; i < mOffenseGroups.GetSize(); ++i) {
        DOffenseGroup* group = mOffenseGroups.GetAt(i);
        if (group == nullptr)
            continue;
        while (group->HasOffenseItem(weaponId, DOffenseItem::kOffenseWeapon))
            group->RemoveOffenseItem(weapon);
    }
    // Walks backwards so RemoveAt does not shift indexes not yet visited. Every empty group is
    // dropped, including ones that were already empty before this call.
    for (int i = mOffenseGroups.GetSize() - 1; i >= 0; --i) {
        const DOffenseGroup* group = mOffenseGroups.GetAt(i);
        if (group == nullptr || group->GetOffenseItemCount() == 0)
            mOffenseGroups.RemoveAt(i);
    }
}

void DCharRaceBase::RemoveOffenseFromGroup(DOffenseItem* item, int groupIndex, bool dropEmptyGroup)
{
    // A missing group or a null item leaves everything unchanged.
    DOffenseGroup* group = mOffenseGroups.GetAt(groupIndex);
    if (group == nullptr || item == nullptr)
        return;
    group->RemoveOffenseItem(*item);
    if (dropEmptyGroup)
        RemoveGroupIfEmpty(groupIndex);
}

bool DCharRaceBase::RemoveGroupIfEmpty(int groupIndex)
{
    const DOffenseGroup* group = mOffenseGroups.GetAt(groupIndex);
    if (group == nullptr || group->GetOffenseItemCount() != 0)
        return false;
    mOffenseGroups.RemoveAt(groupIndex);
    return true;
}

void DCharRaceBase::RemoveAttackFromGroup(int attackId, int groupIndex)
{
    DOffenseItem attack(DOffenseItem::kOffenseAttack, attackId, 0);
    RemoveOffenseFromGroup(&attack, groupIndex, true);
}

void DCharRaceBase::MoveOffenseInGroup(DOffenseItem* item, int groupIndex, int offset)
{
    DOffenseGroup* group = mOffenseGroups.GetAt(groupIndex);
    if (group != nullptr && item != nullptr)
        group->MoveOffenseItem(*item, offset);
}

DChosenSpeed* DCharRaceBase::GetSpeedPointer(int speedId) const
{
    for (int i = 0; i < mSpeeds.GetSize(); ++i) {
        DChosenSpeed* speed = mSpeeds.GetAt(i);
        if (speed != nullptr && speed->GetSpeedId() == speedId)
            return speed;
    }
    return nullptr;
}

DChosenSpeed* DCharRaceBase::GetBaseSpeedPointer() const
{
    // Without a land speed, the first speed is used, whatever GetAt gives for an empty array.
    if (DChosenSpeed* land = GetSpeedPointer(DChosenSpeed::kLandSpeed))
        return land;
    return mSpeeds.GetAt(0);
}

void DCharRaceBase::RemoveSpeed(int speedId)
{
    if (DChosenSpeed* speed = GetSpeedPointer(speedId))
        mSpeeds.Remove(speed);
}

void DCharRaceBase::InitializeIterator(int id)
{
    // Only skills and languages are reset here; feats restart through NextObject with a null
    // object, and other ids do nothing.
    if (id == kIterateSkills)
        mSkillSet.InitializeIterator();
    else if (id == kIterateLanguages)
        mLanguageMap.InitializeIterator();
}

bool DCharRaceBase::NextObject(int id, FCObject** object)
{
    if (object == nullptr)
        return false;
    // Passing *object as null restarts the walk, and passing back the previous result continues
    // it. Each container has one shared cursor, so two walks of the same container interfere.
    const bool restart = *object == nullptr;
    switch (id) {
    case kIterateSkills: {
        if (restart)
            mSkillSet.InitializeIterator();
        DChosenSkill* skill = nullptr;
        if (!mSkillSet.NextObject(skill))
            return false;
        *object = skill;
        return true;
    }
    case kIterateFeats:
    case kIterateAvailableFeats: {
        // Both feat ids share this code, each on its own set's cursor.
        FCPointerSet<DChosenFeat>& set = id == kIterateFeats ? mFeatSet : mAvailableFeatSet;
        if (restart)
            set.InitializeIterator();
        DChosenFeat* feat = nullptr;
        if (!set.NextObject(feat))
            return false;
        *object = feat;
        return true;
    }
    case kIterateLanguages: {
        if (restart)
            mLanguageMap.InitializeIterator();
        DChosenLanguage* language = nullptr;
        if (!mLanguageMap.NextObject(language))
            return false;
        *object = language;
        return true;
    }
    default: return false;
    }
}

void DCharRaceBase::InitializeIterator(int id, SetCursor& cursor) const
{
    // Languages are not supported by the cursor form, so those ids leave the cursor untouched.
    if (id == kIterateSkills)
        mSkillSet.InitializeIterator(cursor.skill);
    else if (id == kIterateFeats)
        mFeatSet.InitializeIterator(cursor.feat);
    else if (id == kIterateAvailableFeats)
        mAvailableFeatSet.InitializeIterator(cursor.feat);
}

bool DCharRaceBase::NextObject(int id, FCObject** object, SetCursor& cursor) const
{
    if (object == nullptr)
        return false;
    // This const form keeps its position in the caller's cursor, so nested or simultaneous walks
    // of one set do not disturb each other.
    const bool restart = *object == nullptr;
    if (id == kIterateSkills) {
        if (restart)
            mSkillSet.InitializeIterator(cursor.skill);
        DChosenSkill* skill = nullptr;
        if (!mSkillSet.NextObject(skill, cursor.skill))
            return false;
        *object = skill;
        return true;
    }
    if (id == kIterateFeats || id == kIterateAvailableFeats) {
        // Feats and available feats both use cursor.feat, so one SetCursor walks only one of them
        // at a time.
        const FCPointerSet<DChosenFeat>& set = id == kIterateFeats ? mFeatSet : mAvailableFeatSet;
        if (restart)
            set.InitializeIterator(cursor.feat);
        DChosenFeat* feat = nullptr;
        if (!set.NextObject(feat, cursor.feat))
            return false;
        *object = feat;
        return true;
    }
    return false;
}
