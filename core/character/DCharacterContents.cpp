/*
 * Holds a character's contents in member containers: items in a map keyed by item id, with
 * equipment slots that point into that map, plus magic bonuses, class features split across
 * arrays, domains, known and prepared spells, racial spell casters, companions and extra class
 * skills. Item ids come from mNextItemId. AddChosenItem assigns it, FindNextItemId moves it past
 * ids already held, and RemoveItem lowers it so a freed id is reused. Several getters reset a
 * container's shared iterator before returning it or walking it, so a caller's own walk must not
 * be interleaved with them. Two lookups query the rules database over ODBC, and the domain count
 * keeps its per-class results in a static cache.
 */
#include "core/character/DCharacter.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenDomain.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "core/documents/DFileObject.h"
#include "System/FCGuid.h"
#include "System/FCReport.h"
#include "core/odbc/Odbc.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DSchoolInfo.h"
#include "core/records/DSpellCaster.h"

#include <algorithm>
#include <climits>
#include <memory>

// ---- Items and equipment ----

FCPointerMap<int, DChosenItem>& DCharacter::GetItemMap()
{
    // Resets the map's shared iterator so the caller can walk it with GetNextItem. Every other
    // method here that walks mItemMap resets the same iterator, so such calls must not run during
    // that walk.
    mItemMap.InitializeIterator();
    return mItemMap;
}

// Advances the iterator that GetItemMap reset, and returns false once every item has been visited.
bool DCharacter::GetNextItem(DChosenItem** item) { return mItemMap.NextObject(*item); }

DChosenItem* DCharacter::GetItem(int id) const { return mItemMap.Find(id); }

// Makes one pass over the items whose base type and base item guid both match. Masterwork ones go
// to the second output and the rest to the first. When several of one kind match, the last one the
// iteration reaches is kept. Returns true when either output is set.
bool DCharacter::GetItemWithTypeAndInfoId(DItemType type, const QUuid& itemGuid, DChosenItem** plain, DChosenItem** masterwork)
{
    *plain = nullptr;
    *masterwork = nullptr;
    mItemMap.InitializeIterator();
    DChosenItem* item = nullptr;
    while (mItemMap.NextObject(item)) {
        if (item == nullptr || item->GetBaseItemType() != type)
            continue;
        const DItemInfo* base = item->GetBaseItemInfo();
        if (base == nullptr || base->GetItemGuid() != itemGuid)
            continue;
        if (item->HasItemFlag(DItem::kFlagMasterwork))
            *masterwork = item;
        else
            *plain = item;
    }
    return *plain != nullptr || *masterwork != nullptr;
}

DChosenItem* DCharacter::AddItemWithInfo(DItemInfo* info)
{
    // The id -1 is replaced by AddChosenItem. The reference keeps the new item alive while it is
    // added, and the pointer returned is the one stored in the map.
    const FCRef<DChosenItem> item(new DChosenItem(-1, info));
    AddChosenItem(item.get());
    return FCHeldElsewhere(item);
}

DChosenItem* DCharacter::AddCopyOfItem(DItem* item)
{
    if (item == nullptr)
        return nullptr;
    // Builds a new chosen item from the given item. The argument itself is not put into the map.
    const FCRef<DChosenItem> chosen(new DChosenItem(*item));
    AddChosenItem(chosen.get());
    return FCHeldElsewhere(chosen);
}

void DCharacter::AddChosenItem(DChosenItem* item)
{
    if (item == nullptr)
        return;
    // A damaged document may leave the next id negative or on an item already held.
    if (mNextItemId < 0)
        mNextItemId = 0;
    // A stored next id that is already taken is moved to the next free id before it is assigned.
    if (mItemMap.Find(mNextItemId) != nullptr)
        FindNextItemId();
    item->SetItemId(mNextItemId);
    // Cleared on every item entering the character, whether it is new or a copy.
    item->RemoveItemFlag(DItem::kFlagResized);
    mItemMap.Add(item, mNextItemId);
    // Moves past the id just used, so the next add usually needs no search.
    FindNextItemId();
}

void DCharacter::FindNextItemId()
{
    // Counts in 64 bits so that stepping past INT_MAX cannot overflow. Example: ids 0, 1 and 2 are
    // held and mNextItemId is 0, so the scan tries 1, then 2, and settles on 3. When every id up
    // to INT_MAX is held, the loop below restarts at 0 and takes the lowest free id.
    qint64 next = qint64(mNextItemId) + 1;
    while (next <= INT_MAX && mItemMap.Find(int(next)) != nullptr)
        ++next;
    // Past the largest id the smallest free one follows.
    if (next > INT_MAX)
        for (next = 0; mItemMap.Find(int(next)) != nullptr; ++next) {
        }
    mNextItemId = int(next);
}

void DCharacter::RemoveItem(int id)
{
    DChosenItem* item = mItemMap.Find(id);
    if (item == nullptr)
        return;
    // A slot never keeps an item the character no longer holds.
    for (DChosenItem*& slot : mEquipment)
        if (slot == item)
            slot = nullptr;
    mItemMap.Remove(id);
    // Lowering the next id lets the next add fill the hole. Example: ids 0 to 4 are held and next
    // is 5. Removing 2 sets next to 2. Adding one item then takes id 2, and FindNextItemId skips 3
    // and 4 to reach 5.
    mNextItemId = qMin(mNextItemId, id);
}

void DCharacter::RemoveAllItems()
{
    for (DChosenItem*& slot : mEquipment)
        slot = nullptr;
    mItemMap.RemoveAll();
    // With the map empty, ids start again at 0.
    mNextItemId = 0;
}

void DCharacter::EquipItem(DChosenItem* item)
{
    if (item == nullptr)
        return;
    // Armor always takes the armor slot and overwrites any pointer already there without changing
    // the old item's location. A shield takes the first shield slot when it is empty and the
    // second otherwise, again overwriting. Every other type is only marked worn and takes no slot.
    switch (item->GetBaseItemType()) {
    case kItemArmor:
        item->SetItemLocation(kLocationArmorSlot);
        mEquipment[kEquipArmor] = item;
        break;
    case kItemShield:
        if (mEquipment[kEquipShield] != nullptr) {
            item->SetItemLocation(kLocationSecondShieldSlot);
            mEquipment[kEquipSecondShield] = item;
        } else {
            item->SetItemLocation(kLocationShieldSlot);
            mEquipment[kEquipShield] = item;
        }
        break;
    default: item->SetItemLocation(kLocationWorn); break;
    }
}

void DCharacter::UnEquipItem(DChosenItem* item)
{
    // A carried item is already unequipped. A worn item holds no slot, so only its location
    // changes.
    if (item == nullptr || item->GetItemLocation() == kLocationCarried)
        return;
    switch (item->GetItemLocation()) {
    case kLocationArmorSlot: mEquipment[kEquipArmor] = nullptr; break;
    case kLocationShieldSlot: mEquipment[kEquipShield] = nullptr; break;
    case kLocationSecondShieldSlot: mEquipment[kEquipSecondShield] = nullptr; break;
    default: break;
    }
    item->SetItemLocation(kLocationCarried);
}

// Counts filled slots, not armor-type items in the map.
int DCharacter::GetArmorCount() const { return mEquipment[kEquipArmor] != nullptr ? 1 : 0; }

int DCharacter::GetShieldCount() const
{
    return (mEquipment[kEquipShield] != nullptr ? 1 : 0) + (mEquipment[kEquipSecondShield] != nullptr ? 1 : 0);
}

// Counts every item that is not carried, whether worn or in a slot, whose base type matches.
// Resets the map's shared iterator.
int DCharacter::GetEquippedItemTypeCount(DItemType type)
{
    int count = 0;
    mItemMap.InitializeIterator();
    DChosenItem* item = nullptr;
    while (mItemMap.NextObject(item))
        if (item != nullptr && item->GetItemLocation() != kLocationCarried && item->GetBaseItemType() == type)
            ++count;
    return count;
}

int DCharacter::GetEquippedWondrousItemCount(DMagicSubType type)
{
    int count = 0;
    mItemMap.InitializeIterator();
    DChosenItem* item = nullptr;
    while (mItemMap.NextObject(item)) {
        if (item == nullptr || item->GetItemLocation() == kLocationCarried || item->GetBaseItemType() != kItemWondrous)
            continue;
        // Only wondrous items whose info is a magic-item record are counted. An item with any
        // other info record is skipped.
        const auto* record = dynamic_cast<const DMagicItemInfo*>(item->GetItemInfo());
        if (record != nullptr && record->GetMagicSubType() == type)
            ++count;
    }
    return count;
}

// ---- Magic bonuses ----

void DCharacter::AddMagicBonus(DMagicBonus* bonus)
{
    // A null bonus is ignored.
    if (bonus != nullptr)
        mMagicBonuses.Add(bonus);
}

void DCharacter::RemoveMagicBonus(DMagicBonus* bonus) { mMagicBonuses.Remove(bonus); }

// A stored bonus matches when its source item type, bonus type, modify type, amount, target data
// and target guid all equal the probe's. An unapplied match is returned at once. Otherwise the
// first applied match is returned, or null when nothing matches.
DMagicBonus* DCharacter::FindMagicBonus(DMagicBonus* bonus) const
{
    if (bonus == nullptr)
        return nullptr;
    DMagicBonus* firstMatch = nullptr;
    for (int i = 0; i < mMagicBonuses.GetSize(); ++i) {
        DMagicBonus* stored = mMagicBonuses.GetAt(i);
        if (stored == nullptr || stored->GetSourceItemType() != bonus->GetSourceItemType() ||
            stored->GetBonusType() != bonus->GetBonusType() || stored->GetModifyType() != bonus->GetModifyType() ||
            stored->GetBonus() != bonus->GetBonus() || stored->GetTargetData() != bonus->GetTargetData() ||
            stored->GetTargetGuid() != bonus->GetTargetGuid())
            continue;
        if (!stored->GetIsApplied())
            return stored;
        if (firstMatch == nullptr)
            firstMatch = stored;
    }
    return firstMatch;
}

// ---- Class features ----

namespace {

// The valid indices of mFeatures; kFeaturesAll lies outside this range.
bool ValidArray(int array) { return array >= 0 && array < kFeatureArrayCount; }

// The arrays a search walks: one, or all three for kFeaturesAll.
template <class Visit> DChosenFeature* SearchFeatures(const FCPointerArray<DChosenFeature>* arrays, int array, Visit visit)
{
    // For kFeaturesAll the range covers every array. Any other index outside the valid range
    // returns null before the loop. A visitor returns true to stop and yield that feature;
    // counting visitors always return false, so every feature is visited.
    const int first = array == kFeaturesAll ? 0 : array;
    const int last = array == kFeaturesAll ? kFeatureArrayCount - 1 : array;
    if (array != kFeaturesAll && !ValidArray(array))
        return nullptr;
    for (int a = first; a <= last; ++a) {
        const FCPointerArray<DChosenFeature>& features = arrays[a];
        for (int i = 0; i < features.GetSize(); ++i) {
            DChosenFeature* feature = features.GetAt(i);
            if (feature != nullptr && visit(feature))
                return feature;
        }
    }
    return nullptr;
}

bool ClassMatches(const DChosenFeature* feature, const QUuid& classGuid)
{
    // A null class guid matches features of any class.
    return classGuid.isNull() || feature->GetClassGuid() == classGuid;
}

} // namespace

// Returns the feature's index in its array, or -1 for a null feature or a bad array index.
int DCharacter::AddFeature(DChosenFeature* feature, int array)
{
    if (feature == nullptr || !ValidArray(array))
        return -1;
    mFeatures[array].Add(feature);
    return mFeatures[array].GetSize() - 1;
}

void DCharacter::RemoveFeature(DChosenFeature* feature, int array)
{
    if (ValidArray(array))
        mFeatures[array].Remove(feature);
}

void DCharacter::RemoveAllFeatures(int array)
{
    if (ValidArray(array))
        mFeatures[array].RemoveAll();
}

DChosenFeature* DCharacter::GetFeatureInGroup(int group, int array) const
{
    return SearchFeatures(mFeatures, array, [group](const DChosenFeature* f) { return f->GetFeatureGroup() == group; });
}

DChosenFeature* DCharacter::GetFeatureInGroupOfClass(int group, int array, const QUuid& classGuid) const
{
    return SearchFeatures(mFeatures, array, [&](const DChosenFeature* f) {
        // Unlike the other class-aware lookups, this one does not use ClassMatches, so a null
        // classGuid matches only features whose class guid is also null.
        return f->GetFeatureGroup() == group && f->GetClassGuid() == classGuid;
    });
}

// Finds the first array that holds this exact feature pointer, then sums over that array alone the
// data of every feature in the same group. Example: data 2, -1 and 3 given by two classes sum to
// 2+0+3 = 5, and *classes is set to 2. The 64-bit sum goes through DSaturate. When no array holds
// the feature, the result is 0 and *classes is 0.
int DCharacter::SumFeatureGroup(const DChosenFeature* feature, int* classes) const
{
    if (classes != nullptr)
        *classes = 0;
    for (const FCPointerArray<DChosenFeature>& features : mFeatures) {
        bool holds = false;
        for (int i = 0; i < features.GetSize() && !holds; ++i)
            holds = features.GetAt(i) == feature;
        if (!holds)
            continue;
        qint64 sum = 0;
        QList<QUuid> givers;
        for (int i = 0; i < features.GetSize(); ++i) {
            const DChosenFeature* other = features.GetAt(i);
            if (other == nullptr || other->GetFeatureGroup() != feature->GetFeatureGroup())
                continue;
            // Negative data counts as zero.
            sum += std::max(other->GetFeatureData(), 0);
            // Each distinct class guid is counted once.
            if (!givers.contains(other->GetClassGuid()))
                givers.append(other->GetClassGuid());
        }
        if (classes != nullptr)
            *classes = int(givers.size());
        return DSaturate(sum);
    }
    return 0;
}

int DCharacter::CountFeaturesInGroup(int group, int array) const
{
    int count = 0;
    SearchFeatures(mFeatures, array, [&](const DChosenFeature* f) {
        count += f->GetFeatureGroup() == group ? 1 : 0;
        // Returning false keeps the search going to the end, so every feature is counted.
        return false;
    });
    return count;
}

int DCharacter::CountFeaturesOfType(DFeatureType type, int array, const QUuid& classGuid) const
{
    int count = 0;
    SearchFeatures(mFeatures, array, [&](const DChosenFeature* f) {
        count += f->GetFeatureType() == type && ClassMatches(f, classGuid) ? 1 : 0;
        return false;
    });
    return count;
}

bool DCharacter::HasFeature(DFeatureType type, int data, int array) const
{
    // Matches only an exact type together with exact integer data.
    return SearchFeatures(mFeatures, array, [&](const DChosenFeature* f) {
               return f->GetFeatureType() == type && f->GetFeatureData() == data;
           }) != nullptr;
}

DChosenFeature* DCharacter::GetFeatureWithOwner(const QUuid& owner, int array, const QUuid& classGuid) const
{
    return SearchFeatures(mFeatures, array, [&](const DChosenFeature* f) {
        // A match needs both the IsDynamic flag and an actual dynamic-feature object, because the
        // owner guid can only be read from the cast.
        const auto* dynamicFeature = dynamic_cast<const DChosenDynamicFeature*>(f);
        return f->IsDynamic() && dynamicFeature != nullptr && dynamicFeature->GetOwnerGuid() == owner &&
               ClassMatches(f, classGuid);
    });
}

DChosenFeature* DCharacter::GetDynamicFeatureWithData(const QUuid& data, int array, const QUuid& classGuid) const
{
    return SearchFeatures(mFeatures, array, [&](const DChosenFeature* f) {
        return f->IsDynamic() && f->GetFeatureDataGuid() == data && ClassMatches(f, classGuid);
    });
}

DChosenFeature* DCharacter::GetFeatureWithId(const QUuid& feature, int array, const QUuid& classGuid) const
{
    return SearchFeatures(mFeatures, array,
                          [&](const DChosenFeature* f) { return f->GetFeatureGuid() == feature && ClassMatches(f, classGuid); });
}

bool DCharacter::HasFeatureWithId(const QUuid& feature, int array, const QUuid& classGuid) const
{
    return GetFeatureWithId(feature, array, classGuid) != nullptr;
}

DChosenFeature* DCharacter::GetFeatureWithType(DFeatureType type, const QUuid& data, int array) const
{
    return SearchFeatures(mFeatures, array, [&](const DChosenFeature* f) {
        // A null data guid matches any feature of that type.
        return f->GetFeatureType() == type && (data.isNull() || f->GetFeatureDataGuid() == data);
    });
}

bool DCharacter::HasFeatureWithType(DFeatureType type, const QUuid& data, int array) const
{
    return GetFeatureWithType(type, data, array) != nullptr;
}

int DCharacter::GetRaceBonusFeatures()
{
    // Asks first by the race's own guid, and only when that finds nothing by its race family.
    // raceHasBonus only ever sets -1 or 1, so the result is 1 or -1.
    int answer = -1;
    raceHasBonus(true, &answer);
    if (answer < 0)
        raceHasBonus(false, &answer);
    return answer > 0 ? 1 : answer;
}

void DCharacter::raceHasBonus(bool byRace, int* answer)
{
    *answer = -1;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr || mRace == nullptr)
        return;
    const int table = kTableInfoRacialWeaponProficiency;
    // The race-guid query substitutes its string arguments in one arg call. The family query
    // chains its calls because the family id is an integer.
    const QString sql = byRace ? QStringLiteral("SELECT * FROM %1 WHERE (RaceGuid=%2)%3")
                                     .arg(DDatabase::GetTableName(table), toODBCString(mRace->GetRaceClassGuid()),
                                          DDatabase::MakeSourceFilter(table, false, FCString()))
                               : QStringLiteral("SELECT * FROM %1 WHERE (RaceFamilyID=%2)%3")
                                     .arg(DDatabase::GetTableName(table))
                                     .arg(mRace->GetRaceFamilyId())
                                     .arg(DDatabase::MakeSourceFilter(table, false, FCString()));
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        while (rows->next()) {
            // The first row that names a weapon ends the search.
            if (!rows->getGUID(QStringLiteral("WeaponGuid")).isNull()) {
                *answer = 1;
                return;
            }
        }
    } catch (const std::exception&) {
        // Nobody is told: the race simply offers no choice.
    }
}

// ---- Feats ----

DChosenFeat* DCharacter::GetFeat(const QUuid& feat, const QUuid& classGuid, const QUuid& target, const QUuid& subTarget)
{
    // The race base's feats are searched first. The race base takes the class guid as its last
    // argument.
    if (DChosenFeat* chosen = DCharRaceBase::GetFeat(feat, target, subTarget, classGuid))
        return chosen;
    // A template's feat is tried only for an untargeted request.
    if (!target.isNull() || !subTarget.isNull())
        return nullptr;
    return TemplateFeat(feat, classGuid);
}

DChosenFeat* DCharacter::GetFeat(const QUuid& feat, const QUuid& classGuid, int target)
{
    // MakeTargetGuid turns the integer target into a guid, so every overload ends in the same
    // search.
    return GetFeat(feat, classGuid, MakeTargetGuid(target), QUuid());
}

DChosenFeat* DCharacter::GetFeat(const QUuid& feat, int classId, int target)
{
    // The class id is also turned into a guid through MakeTargetGuid.
    return GetFeat(feat, MakeTargetGuid(classId), MakeTargetGuid(target), QUuid());
}

bool DCharacter::HasFeat(const QUuid& feat, const QUuid& classGuid, const QUuid& target)
{
    return GetFeat(feat, classGuid, target, QUuid()) != nullptr;
}

// ---- Domains and schools ----

void DCharacter::AddDomain(const QUuid& domain, unsigned flags)
{
    // A domain that WorshipsDomain already reports is not added a second time.
    if (WorshipsDomain(domain))
        return;
    // The temporary reference keeps the new domain alive until the array holds it.
    mDomains.Add(FCRef<DChosenDomain>(new DChosenDomain(domain, flags)).get());
}

void DCharacter::RemoveDomain(const QUuid& domain)
{
    if (DChosenDomain* chosen = GetChosenDomain(domain))
        mDomains.Remove(chosen);
}

DChosenDomain* DCharacter::GetChosenDomain(const QUuid& domain) const
{
    for (int i = 0; i < mDomains.GetSize(); ++i) {
        DChosenDomain* chosen = mDomains.GetAt(i);
        if (chosen != nullptr && chosen->GetDomainGuid() == domain)
            return chosen;
    }
    return nullptr;
}

QUuid DCharacter::GetDomain(int index) const
{
    const DChosenDomain* chosen = mDomains.GetAt(index);
    // A null entry yields a null guid.
    return chosen != nullptr ? chosen->GetDomainGuid() : QUuid();
}

int DCharacter::GetAvailableDomainCount(const QUuid& classGuid) const
{
    // Sums, over each class (or only the class named by classGuid when it is not null), the Data
    // of every domain feature that class gains at or below its truncated level. A value below 1
    // counts as 1. Example: rows of 0 and 2 give 1 + 2 = 3. Totals are kept in a static cache
    // shared by all characters, keyed by class guid and level.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return 0;
    const int featuresTable = kTableInfoClassFeatures;
    // Asked whenever spells per day are worked out: a stat block's rows ask the same classes.
    static LookupKept<QPair<QUuid, int>, QList<qint64>> kept;
    int total = 0;
    for (int i = 0; i < mClassList.GetSize(); ++i) {
        const DCharacterClass* characterClass = mClassList.GetAt(i);
        if (characterClass == nullptr || (!classGuid.isNull() && characterClass->GetClassGuid() != classGuid))
            continue;
        const int level = DTruncate(characterClass->GetLevel());
        // A failed query adds what it read before it failed, and is not kept.
        QList<qint64> partial;
        const std::optional<QList<qint64>> values =
            kept.get(qMakePair(characterClass->GetClassGuid(), level), [&]() -> std::optional<QList<qint64>> {
                // The class and level are bound: the statement is kept prepared.
                const QString sql = QStringLiteral("SELECT [Data] FROM %1,%2 WHERE ([ClassId]=?) AND ([FeatureId]=[Guid]) AND "
                                                   "([Type]=%3) AND ([Level]<=?)%4")
                                        .arg(DDatabase::GetTableName(featuresTable), DDatabase::GetTableName(kTableInfoFeatures))
                                        .arg(DFeatureInfo::kFeatureDomains)
                                        .arg(DDatabase::MakeSourceFilter(featuresTable, false, FCString()));
                QList<qint64> read;
                try {
                    odbc::KeptStatement statement(connection, sql);
                    // Fills the two question marks in order: the class guid as text, then the
                    // level.
                    statement->setString(1, toGuidText(characterClass->GetClassGuid()));
                    statement->setInt(2, level);
                    odbc::ResultSet* rows = statement->executeQuery();
                    while (rows->next())
                        read.append(rows->getLong(1));
                } catch (const std::exception&) {
                    // The warning names the query that failed.
                    FCReport::Warning(nullptr, QStringLiteral("Query failed"), sql);
                    partial = read;
                    return std::nullopt;
                }
                return read;
            });
        // Each addition runs in 64 bits and goes through DSaturate before it is stored back into
        // the int total.
        for (const qint64 data : values ? *values : partial)
            total = DSaturate(qint64(total) + (data < 1 ? 1 : data));
    }
    return total;
}

int DCharacter::GetMaxSchoolProhibitedCategory() const
{
    // The highest category among the prohibited schools found in the database. A school that is
    // not found is skipped, and the result is 0 when none is found.
    int highest = 0;
    for (int i = 0; i < mProhibitedSchools.GetSize(); ++i) {
        DSchoolInfo school;
        if (DDatabase::GetInfo(kTableInfoSpellSchools, mProhibitedSchools.GetAt(i), &school))
            highest = qMax(highest, school.GetCategory());
    }
    return highest;
}

// ---- Spells ----

FCPointerSet<DChosenSpell>& DCharacter::GetKnownSpellSet()
{
    // Resets the shared iterator, as GetItemMap does.
    mKnownSpells.InitializeIterator();
    return mKnownSpells;
}

FCPointerSet<DChosenSpell>& DCharacter::GetPreparedSpellSet()
{
    mPreparedSpells.InitializeIterator();
    return mPreparedSpells;
}

bool DCharacter::HasKnownSpell(const QUuid& spell, const QUuid& casterClass, unsigned spellFlags)
{
    // The probe carries the spell, caster class and flags, so the flags take part in the set's
    // match.
    DChosenSpell key(spell, casterClass);
    key.AddSpellFlag(spellFlags);
    return mKnownSpells.Find(&key) != nullptr;
}

DChosenSpell* DCharacter::GetPreparedSpellPointer(const QUuid& spell, const QUuid& casterClass, unsigned spellFlags,
                                                  int spellLevel, int preparedLevel, const FCArray<QUuid>& metamagicFeats)
{
    // This probe also carries spell level, prepared level and metamagic feats, so only a prepared
    // spell equal in all of them is found.
    DChosenSpell key(spell, casterClass);
    key.AddSpellFlag(spellFlags);
    key.SetSpellLevel(spellLevel);
    key.SetPreparedLevel(preparedLevel);
    key.AddMetamagicFeats(metamagicFeats);
    return mPreparedSpells.Find(&key);
}

void DCharacter::GetPreparedSpellPointers(const QUuid& spell, const QUuid& casterClass, FCPointerArray<DChosenSpell>& out)
{
    // The output is emptied and put in kFCCounting mode before it is filled.
    out.RemoveAll();
    out.SetOwnershipMode(kFCCounting);
    // A private cursor is used, so the iterator that GetPreparedSpellSet reset is left
    // undisturbed.
    FCPointerSet<DChosenSpell>::Cursor cursor;
    mPreparedSpells.InitializeIterator(cursor);
    DChosenSpell* prepared = nullptr;
    while (mPreparedSpells.NextObject(prepared, cursor))
        if (prepared != nullptr && prepared->GetSpellGuid() == spell && prepared->GetCasterClassGuid() == casterClass)
            out.Add(prepared);
}

DSpellCaster* DCharacter::GetRaceSpellCaster(const QUuid& classGuid) const
{
    // Returns the first caster for the class, or null.
    for (int i = 0; i < mRaceSpellCasters.GetSize(); ++i) {
        DSpellCaster* caster = mRaceSpellCasters.GetAt(i);
        if (caster != nullptr && caster->GetClassGuid() == classGuid)
            return caster;
    }
    return nullptr;
}

void DCharacter::AddRaceSpellCaster(DSpellCaster* caster)
{
    if (caster != nullptr)
        mRaceSpellCasters.Add(caster);
}

// ---- Companions ----

DChosenAnimal* DCharacter::GetAnimalOfType(DAnimalType type) const
{
    // Searches from the end, so the most recently added companion of a type wins when several
    // share it.
    for (int i = mAnimals.GetSize() - 1; i >= 0; --i) {
        DChosenAnimal* animal = mAnimals.GetAt(i);
        if (animal != nullptr && animal->GetAnimalType() == type)
            return animal;
    }
    return nullptr;
}

DChosenAnimal* DCharacter::SetAnimal(DFileObject* document, DAnimalType type, const QUuid& classGuid)
{
    DChosenAnimal* animal = GetAnimalOfType(type);
    // A null document removes the companion of this type and returns null. Otherwise the existing
    // companion of this type is reused, or a new one is appended, before its document, type and
    // class are set.
    if (document == nullptr) {
        if (animal != nullptr)
            mAnimals.Remove(animal);
        return nullptr;
    }
    if (animal == nullptr) {
        // The reference keeps the new companion alive until the array holds it.
        const FCRef<DChosenAnimal> added(new DChosenAnimal);
        mAnimals.Add(added.get());
        animal = added.get();
    }
    animal->SetFileObject(document);
    animal->SetAnimalType(type);
    animal->SetClassGuid(classGuid);
    return animal;
}

// ---- Extra class skills ----

FCSet<DClassSkillType>& DCharacter::GetClassSkillSet()
{
    // Resets the shared iterator, as GetItemMap does.
    mClassSkills.InitializeIterator();
    return mClassSkills;
}

bool DCharacter::HasClassSkill(const QUuid& classGuid, const QUuid& skill, const QUuid& subSkill) const
{
    // The key is built from all three guids together, so each one takes part in the match.
    return mClassSkills.Contains(DClassSkillType(classGuid, skill, subSkill));
}

void DCharacter::AddClassSkill(const QUuid& classGuid, const QUuid& skill, const QUuid& subSkill)
{
    mClassSkills.Add(DClassSkillType(classGuid, skill, subSkill));
}

void DCharacter::RemoveClassSkill(const QUuid& classGuid, const QUuid& skill, const QUuid& subSkill)
{
    mClassSkills.Remove(DClassSkillType(classGuid, skill, subSkill));
}
