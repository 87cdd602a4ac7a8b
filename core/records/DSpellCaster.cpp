/*
 * Keeps one class's spell casting state: the class GUID, a float class level, and a list of
 * per-spell-level entries that hold the daily, prepared, known and can-know counts. Each per-level
 * getter finds its entry by linear search and returns a default when there is none. Setters and
 * adjusters create an entry only when the new value differs from that default, so untouched levels
 * stay absent. Copies duplicate the entries. Loading clears the entries first, then reads either
 * the current list or, for old archives, ten fixed blocks of seven counts.
 */
#include "core/records/DSpellCaster.h"

#include "System/FCArchive.h"

#include <cmath>
#include <limits>

FC_IMPLEMENT_DYNAMIC(DSpellCaster, "FCObject", nullptr)

namespace {
// Archives up to this object version hold ten fixed blocks of counts per caster.
constexpr int kLastFixedCountsVersion = 14;
constexpr int kFixedCountLevels = 10;
constexpr int kHighestSpellLevel = 9;
}

// Starts with no entries; a spell level gains one when a count is set for it.
DSpellCaster::DSpellCaster(const QUuid& classGuid, float level) : mClassGuid(classGuid), mLevel(level) {}

DSpellCaster::DSpellCaster(const DSpellCaster& other) : FCObject(other) { CopyFrom(other); }

// A null source leaves a default caster, and the FCObject base is default-constructed here, unlike
// in the reference copy.
DSpellCaster::DSpellCaster(const DSpellCaster* other)
{
    if (other != nullptr)
        CopyFrom(*other);
}

DSpellCaster& DSpellCaster::operator=(const DSpellCaster& other)
{
    // Self-assignment returns early and leaves the entries untouched.
    if (this != &other) {
        FCObject::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

DSpellCaster::~DSpellCaster() = default;

void DSpellCaster::CopyFrom(const DSpellCaster& other)
{
    mClassGuid = other.mClassGuid;
    mLevel = other.mLevel;
    // Entries are never shared: a change through one caster must not show in the other.
    mLevelInfos.Copy(other.mLevelInfos);
    mMaxSpellLevel = other.mMaxSpellLevel;
    mBonusSpellLevels = other.mBonusSpellLevels;
    mCasterFlags = other.mCasterFlags;
}

FCObject* DSpellCaster::Clone() const { return new DSpellCaster(*this); }

void DSpellCaster::Serialize(FCArchive& archive)
{
    FCObject::Serialize(archive);
    if (archive.IsStoring())
        archive << mClassGuid << mLevel;
    else
        archive >> mClassGuid >> mLevel;
    // The class GUID and level come first and the spell data follows, so both directions read the
    // same sequence.
    SerializeSpellData(archive);
}

void DSpellCaster::SerializeSpellData(FCArchive& archive)
{
    if (archive.IsStoring()) {
        mLevelInfos.Serialize(archive);
        archive << mMaxSpellLevel << mBonusSpellLevels << mCasterFlags;
        return;
    }
    // A load gives the caster the stored entries and no others.
    mLevelInfos.RemoveAll();
    // Set before reading so the entries that the old-layout setters create are retained.
    mLevelInfos.SetOwnershipMode(kFCCounting);
    if (archive.GetObjectVersion() <= kLastFixedCountsVersion)
        ReadOldCounts(archive);
    else
        mLevelInfos.Serialize(archive);
    // The caster holds its entries whatever mode the file names.
    mLevelInfos.SetOwnershipMode(kFCCounting);
    // These three fields follow the counts in both layouts.
    archive >> mMaxSpellLevel >> mBonusSpellLevels >> mCasterFlags;
    // For example, a stored maximum of 12 loads as 9.
    if (mMaxSpellLevel > kHighestSpellLevel)
        mMaxSpellLevel = kHighestSpellLevel;
}

void DSpellCaster::ReadOldCounts(FCArchive& archive)
{
    using Setter = void (DSpellCaster::*)(int, int);
    // The order of the seven counts within each level's block in old archives.
    static constexpr Setter kSetters[] = {
        &DSpellCaster::SetSpellsPerDay,   &DSpellCaster::SetBonusSpellsPerDay,        &DSpellCaster::SetExtraClassSpellsPerDay,
        &DSpellCaster::SetSpellsPrepared, &DSpellCaster::SetExtraClassSpellsPrepared, &DSpellCaster::SetSpellsKnown,
        &DSpellCaster::SetSpellsCanKnow};
    // Reads level by level: all seven counts for level 0, then level 1, up to level 9, 70 ints in
    // all. A failed read stops at once and keeps the counts already set.
    for (int level = 0; level < kFixedCountLevels && archive.IsOk(); ++level) {
        for (Setter set : kSetters) {
            int value = 0;
            archive >> value;
            if (!archive.IsOk())
                return;
            (this->*set)(level, value);
        }
    }
}

int DSpellCaster::GetSpellCasterLevel() const
{
    // The level comes from files: keep the conversion defined for any value stored.
    const double level = double(mLevel) + double(mBonusSpellLevels);
    // For example, level 3.5 with 2 bonus levels gives 5.5, which truncates to 5; NaN or infinity
    // gives 0.
    if (!std::isfinite(level))
        return 0;
    if (level >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (level <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(level);
}

// Returns the first entry for the level, or null; the array keeps holding the entry.
DSpellCasterLevelInfo* DSpellCaster::GetSpellLevelInfo(int spellLevel) const
{
    for (int i = 0; i < mLevelInfos.GetSize(); ++i) {
        DSpellCasterLevelInfo* info = mLevelInfos.GetAt(i);
        if (info != nullptr && info->GetSpellLevel() == spellLevel)
            return info;
    }
    return nullptr;
}

void DSpellCaster::AddSpellLevelInfo(DSpellCasterLevelInfo* info) { mLevelInfos.Add(info); }

DSpellCasterLevelInfo* DSpellCaster::CreateSpellInfo(int spellLevel, bool create)
{
    DSpellCasterLevelInfo* info = GetSpellLevelInfo(spellLevel);
    // With create false the result may be null, so callers must check it before use.
    if (info != nullptr || !create)
        return info;
    // The array holds it now.
    const FCRef<DSpellCasterLevelInfo> created(new DSpellCasterLevelInfo(spellLevel));
    AddSpellLevelInfo(created.get());
    return FCHeldElsewhere(created);
}

// Returns -1 when there are no entries or all are null. The any flag lets the first entry win even
// at a level below -1.
int DSpellCaster::GetMaxSpellInfoLevel() const
{
    int highest = -1;
    bool any = false;
    for (int i = 0; i < mLevelInfos.GetSize(); ++i) {
        const DSpellCasterLevelInfo* info = mLevelInfos.GetAt(i);
        if (info != nullptr && (!any || info->GetSpellLevel() > highest)) {
            highest = info->GetSpellLevel();
            any = true;
        }
    }
    return highest;
}

// missing is what a level with no entry reports; the member pointer picks which count is read.
int DSpellCaster::GetCount(int spellLevel, Getter get, int missing) const
{
    const DSpellCasterLevelInfo* info = GetSpellLevelInfo(spellLevel);
    return info != nullptr ? (info->*get)() : missing;
}

void DSpellCaster::SetCount(int spellLevel, Setter set, int count, int missing)
{
    // For example, SetBonusSpellsPerDay(3, 0) on a level with no entry creates nothing, since 0
    // already reads back as the default. SetSpellsPerDay(3, 0) does create an entry, because its
    // default is -1.
    DSpellCasterLevelInfo* info = CreateSpellInfo(spellLevel, count != missing);
    if (info != nullptr)
        (info->*set)(count);
}

void DSpellCaster::AdjustCount(int spellLevel, Getter get, Setter set, int amount)
{
    // Adding 0 creates nothing. A new entry is adjusted from the count it was constructed with,
    // not from the getter's missing default.
    DSpellCasterLevelInfo* info = CreateSpellInfo(spellLevel, amount != 0);
    if (info != nullptr)
        (info->*set)((info->*get)() + amount);
}

int DSpellCaster::GetSpellsPerDay(int spellLevel) const
{
    // The -1 default tells a level with no entry apart from one that grants zero spells.
    return GetCount(spellLevel, &DSpellCasterLevelInfo::GetSpellsPerDay, -1);
}

void DSpellCaster::SetSpellsPerDay(int spellLevel, int count)
{
    SetCount(spellLevel, &DSpellCasterLevelInfo::SetSpellsPerDay, count, -1);
}

int DSpellCaster::GetBonusSpellsPerDay(int spellLevel) const
{
    return GetCount(spellLevel, &DSpellCasterLevelInfo::GetBonusSpellsPerDay, 0);
}

void DSpellCaster::SetBonusSpellsPerDay(int spellLevel, int count)
{
    SetCount(spellLevel, &DSpellCasterLevelInfo::SetBonusSpellsPerDay, count, 0);
}

int DSpellCaster::GetExtraClassSpellsPerDay(int spellLevel) const
{
    return GetCount(spellLevel, &DSpellCasterLevelInfo::GetExtraClassSpellsPerDay, 0);
}

void DSpellCaster::SetExtraClassSpellsPerDay(int spellLevel, int count)
{
    SetCount(spellLevel, &DSpellCasterLevelInfo::SetExtraClassSpellsPerDay, count, 0);
}

int DSpellCaster::GetSpellsPrepared(int spellLevel) const
{
    return GetCount(spellLevel, &DSpellCasterLevelInfo::GetSpellsPrepared, 0);
}

void DSpellCaster::SetSpellsPrepared(int spellLevel, int count)
{
    SetCount(spellLevel, &DSpellCasterLevelInfo::SetSpellsPrepared, count, 0);
}

void DSpellCaster::AdjustSpellsPrepared(int spellLevel, int amount)
{
    AdjustCount(spellLevel, &DSpellCasterLevelInfo::GetSpellsPrepared, &DSpellCasterLevelInfo::SetSpellsPrepared, amount);
}

int DSpellCaster::GetExtraClassSpellsPrepared(int spellLevel) const
{
    return GetCount(spellLevel, &DSpellCasterLevelInfo::GetExtraClassSpellsPrepared, 0);
}

void DSpellCaster::SetExtraClassSpellsPrepared(int spellLevel, int count)
{
    SetCount(spellLevel, &DSpellCasterLevelInfo::SetExtraClassSpellsPrepared, count, 0);
}

void DSpellCaster::AdjustExtraClassSpellsPrepared(int spellLevel, int amount)
{
    AdjustCount(spellLevel, &DSpellCasterLevelInfo::GetExtraClassSpellsPrepared,
                &DSpellCasterLevelInfo::SetExtraClassSpellsPrepared, amount);
}

int DSpellCaster::GetSpellsKnown(int spellLevel) const { return GetCount(spellLevel, &DSpellCasterLevelInfo::GetSpellsKnown, 0); }

void DSpellCaster::SetSpellsKnown(int spellLevel, int count)
{
    SetCount(spellLevel, &DSpellCasterLevelInfo::SetSpellsKnown, count, 0);
}

void DSpellCaster::AdjustSpellsKnown(int spellLevel, int amount)
{
    AdjustCount(spellLevel, &DSpellCasterLevelInfo::GetSpellsKnown, &DSpellCasterLevelInfo::SetSpellsKnown, amount);
}

int DSpellCaster::GetSpellsCanKnow(int spellLevel) const
{
    return GetCount(spellLevel, &DSpellCasterLevelInfo::GetSpellsCanKnow, 0);
}

void DSpellCaster::SetSpellsCanKnow(int spellLevel, int count)
{
    SetCount(spellLevel, &DSpellCasterLevelInfo::SetSpellsCanKnow, count, 0);
}

int DSpellCaster::GetPossibleSpellsPerDay(int spellLevel) const
{
    // Also -1 when absent, matching the per-day default.
    return GetCount(spellLevel, &DSpellCasterLevelInfo::GetPossibleSpellsPerDay, -1);
}

void DSpellCaster::AdjustPossiblePerDay(int spellLevel, int amount)
{
    AdjustCount(spellLevel, &DSpellCasterLevelInfo::GetPossibleSpellsPerDay, &DSpellCasterLevelInfo::SetPossibleSpellsPerDay,
                amount);
}

int DSpellCaster::GetRemainingSpellsPerDay(int spellLevel) const
{
    // For example, 4 per day with 1 prepared leaves 3; a level with no entry gives -1 minus 0,
    // which is -1.
    return GetSpellsPerDay(spellLevel) - GetSpellsPrepared(spellLevel);
}

int DSpellCaster::GetRemainingExtraClassSpellsPerDay(int spellLevel) const
{
    return GetExtraClassSpellsPerDay(spellLevel) - GetExtraClassSpellsPrepared(spellLevel);
}

int DSpellCaster::GetRemainingSpellsCanKnow(int spellLevel) const
{
    // A level with no entry gives 0 - 0 = 0.
    return GetSpellsCanKnow(spellLevel) - GetSpellsKnown(spellLevel);
}

// Zeroes the counts in place without removing entries, so each level keeps its prepared and known
// counts.
void DSpellCaster::ClearSpellsPerDay()
{
    for (int i = 0; i < mLevelInfos.GetSize(); ++i) {
        DSpellCasterLevelInfo* info = mLevelInfos.GetAt(i);
        if (info != nullptr) {
            info->SetSpellsPerDay(0);
            info->SetExtraClassSpellsPerDay(0);
        }
    }
}

// Zeroes only the can-know count of each existing entry and creates none.
void DSpellCaster::ClearSpellsCanKnow()
{
    for (int i = 0; i < mLevelInfos.GetSize(); ++i) {
        DSpellCasterLevelInfo* info = mLevelInfos.GetAt(i);
        if (info != nullptr)
            info->SetSpellsCanKnow(0);
    }
}
