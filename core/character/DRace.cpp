/*
 * Reads and writes race documents and keeps a race's fields within their ranges. Serialize writes
 * every field in one fixed order. On load it reads that same order back, skipping fields by object
 * version, and stops after the category on a header-only read. CreateFromFile reads through
 * DDocumentFile, then applies repairs keyed on the version the load recorded in mLoadedVersion,
 * and names the race after its file. The pointer arrays retain what they hold, and HoldObjects
 * restores that mode after a load. The index-taking setters ignore out-of-range indices rather
 * than writing past their arrays.
 */
#include "core/character/DRace.h"

#include "core/database/DDatabase.h"
#include "core/documents/DDocumentFile.h"
#include "core/documents/DObjectManager.h"
#include "System/FCArchive.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

FC_IMPLEMENT_DYNAMIC(DRace, "DCharRaceBase", nullptr)

namespace {

// Object versions at which fields joined the race block.
constexpr int kLevelAdjustmentAfter = 6;
// Each constant is compared as its suffix says: "After" with >, "From" with >=, "Before" with <,
// and "UpTo" with <=. So a version-7 file has a level adjustment, while a version-6 file does not.
constexpr int kFavoredClassAfter = 8;
constexpr int kArmorClassBonusesFrom = 11;
constexpr int kMaxAgeDiceAfter = 10;
constexpr int kAdvanceClassAfter = 16;
constexpr int kSpecialQualitiesFrom = 18;
constexpr int kCompanionRestrictionsFrom = 21;
constexpr int kCompanionFlagsBefore = 23;
constexpr int kDistinctCompanionsFrom = 26;
constexpr int kOldPsionicsUpTo = 16;

// The bonus type natural armour is stored under; old files kept a single number that becomes a
// bonus of this type.
constexpr int kNaturalArmorBonus = 12;
// CreateFromFile passes this as the archive's user data, and Serialize checks it to stop early.
constexpr unsigned kHeaderOnly = 1;

// A float as an int, truncated toward zero; values an int cannot hold are clamped, and a value
// that is no number gives 0.
int TruncateToInt(double value)
{
    // Worked values: 3.9 gives 3, -3.9 gives -3, 1e10 gives INT_MAX.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

} // namespace

DRace::DRace() : mRaceClassGuid(kAbberation) {}

// Fields not in this list, such as the abilities, advances, treasure (back to none) and
// mMaxHitDieCount (back to 0), take their default initialisers rather than the other race's
// values.
DRace::DRace(const DRace& other)
    : DCharRaceBase(other),
      mSizeId(other.mSizeId),
      mRaceClassGuid(other.mRaceClassGuid),
      mSubTypes(other.mSubTypes),
      mSizeDirectionId(other.mSizeDirectionId),
      mHitDieCount(other.mHitDieCount),
      mLevelAdjustment(other.mLevelAdjustment),
      mFavoredClass(other.mFavoredClass),
      mFavoredClassSchool(other.mFavoredClassSchool),
      mAdvanceClass(other.mAdvanceClass)
{
    // The same restriction objects, each held once more.
    for (int i = 0; i < other.mCompanionRestrictions.GetSize(); ++i)
        if (DTargetData* target = other.mCompanionRestrictions.GetAt(i))
            mCompanionRestrictions.Add(target);
}

DRace::~DRace() = default;

// Storing and loading must walk the fields in the same order, so a new field belongs at the end of
// both, with a version gate on the loading side.
void DRace::Serialize(FCArchive& archive)
{
    FCObject::Serialize(archive);
    // Storing always writes the newest layout, so no version gate applies here.
    if (archive.IsStoring()) {
        archive << static_cast<const QString&>(mRaceName) << mSizeId << mRaceClassGuid;
        mSubTypes.Serialize(archive);
        archive << mSizeDirectionId << mHitDieCount << mMaxHitDieCount << mRaceFlags << mChallengeRating;
        mRoles.Serialize(archive);
        archive << mRaceCategoryId << mRaceFamilyId;
        for (int i = 0; i < kAbilityCount; ++i)
            archive << mNoAbility[i] << mAbility[i];
        // Files name the mode that owns nothing for the armour-class bonuses.
        mArmorClassBonuses.SetOwnershipMode(kFCNotOwning);
        mArmorClassBonuses.Serialize(archive);
        // Switching back right after the write keeps later additions retained by the array.
        mArmorClassBonuses.SetOwnershipMode(kFCCounting);
        for (int i = 0; i < kSaveCount; ++i)
            archive << mSaveBonus[i] << mGoodSaves[i];
        archive << mBaseSkillPoints << mExtraSkillPointsFirstLevel << mExtraSkillPointsPerLevel << mExtraFeatPointsFirstLevel
                << mExtraFeatPointsPerLevel;
        DCharRaceBase::Serialize(archive);
        mAvailableLanguages.Serialize(archive);
        mAdvances.Serialize(archive);
        mClimates.Serialize(archive);
        archive << mAlignmentModId << mAlignmentId;
        for (float stat : mSizeStats)
            archive << stat;
        for (int i = 0; i < kRaceTreasureCount; ++i)
            archive << mTreasureType[i] << mTreasureData[i];
        mSpecialAttacks.Serialize(archive);
        mSpecialQualities.Serialize(archive);
        mRaceFeatures.Serialize(archive);
        for (int age : mStartAge)
            archive << age;
        for (int i = 0; i < kGenderCount; ++i)
            archive << mStartHeight[i] << mStartWeight[i] << mHeightMod[i] << mWeightMod[i];
        mFamiliarBonuses.Serialize(archive);
        mWeaponProfs.Serialize(archive);
        mAvailableGods.Serialize(archive);
        for (const FCString& text : mRaceTexts)
            archive << static_cast<const QString&>(text);
        archive << static_cast<const QString&>(GetPortraitName()) << mLevelAdjustment << mFavoredClass << mFavoredClassSchool
                << mMaxAgeMod << mAdvanceClass;
        mCompanionRestrictions.Serialize(archive);
        return;
    }

    // The version is kept in mLoadedVersion because CreateFromFile's repairs run after Serialize
    // has returned.
    const int version = archive.GetObjectVersion();
    mLoadedVersion = version;
    archive >> mRaceName >> mSizeId >> mRaceClassGuid;
    // Each array is emptied before it is read, so loading into a used race replaces its contents
    // instead of appending to them.
    mSubTypes.RemoveAll();
    mSubTypes.Serialize(archive);
    archive >> mSizeDirectionId >> mHitDieCount >> mMaxHitDieCount >> mRaceFlags >> mChallengeRating;
    mRoles.RemoveAll();
    mRoles.Serialize(archive);
    // On a header-only read every field after this one keeps its current value, and HoldObjects
    // does not run.
    archive >> mRaceCategoryId;
    // Lists of races need no more than this.
    if (unsigned(archive.GetUserData()) == kHeaderOnly)
        return;

    archive >> mRaceFamilyId;
    for (int i = 0; i < kAbilityCount; ++i)
        archive >> mNoAbility[i] >> mAbility[i];
    mArmorClassBonuses.RemoveAll();
    // Before version 11 the file held a single natural-armour number; it is converted only when
    // the read succeeded, and a 0 adds no bonus.
    if (version >= kArmorClassBonusesFrom) {
        mArmorClassBonuses.Serialize(archive);
    } else {
        int naturalArmor = 0;
        archive >> naturalArmor;
        if (archive.IsOk())
            SetNaturalAC(naturalArmor);
    }
    for (int i = 0; i < kSaveCount; ++i)
        archive >> mSaveBonus[i] >> mGoodSaves[i];
    archive >> mBaseSkillPoints >> mExtraSkillPointsFirstLevel >> mExtraSkillPointsPerLevel >> mExtraFeatPointsFirstLevel >>
        mExtraFeatPointsPerLevel;
    // After a failed read the rest of the race, the base-class part included, is left untouched.
    if (!archive.IsOk())
        return;
    // The base-class block sits mid-stream, in the same place the storing branch writes it.
    DCharRaceBase::Serialize(archive);
    mAvailableLanguages.RemoveAll();
    mAvailableLanguages.Serialize(archive);
    mAdvances.RemoveAll();
    mAdvances.Serialize(archive);
    mClimates.RemoveAll();
    mClimates.Serialize(archive);
    archive >> mAlignmentModId >> mAlignmentId;
    for (float& stat : mSizeStats)
        archive >> stat;
    for (int i = 0; i < kRaceTreasureCount; ++i)
        archive >> mTreasureType[i] >> mTreasureData[i];
    mSpecialAttacks.RemoveAll();
    mSpecialAttacks.Serialize(archive);
    mSpecialQualities.RemoveAll();
    // Before version 18 qualities were stored as numbers; each is looked up in the database, and a
    // number the lookup cannot resolve is dropped.
    if (version >= kSpecialQualitiesFrom) {
        mSpecialQualities.Serialize(archive);
    } else {
        FCArray<int> oldIds;
        oldIds.Serialize(archive);
        if (archive.IsOk())
            for (int i = 0; i < oldIds.GetSize(); ++i)
                ConvertAndAddSpecialQuality(oldIds.GetAt(i));
    }
    mRaceFeatures.RemoveAll();
    mRaceFeatures.Serialize(archive);
    for (int& age : mStartAge)
        archive >> age;
    for (int i = 0; i < kGenderCount; ++i)
        archive >> mStartHeight[i] >> mStartWeight[i] >> mHeightMod[i] >> mWeightMod[i];
    mFamiliarBonuses.RemoveAll();
    mFamiliarBonuses.Serialize(archive);
    mWeaponProfs.RemoveAll();
    mWeaponProfs.Serialize(archive);
    mAvailableGods.RemoveAll();
    mAvailableGods.Serialize(archive);
    for (FCString& text : mRaceTexts)
        archive >> text;
    FCString portrait;
    archive >> portrait;
    SetPortraitName(portrait);
    // Fields gated here keep their current values when the file is too old to have them, except
    // the maximum-age dice, which get DDieData(0, 4).
    if (version > kLevelAdjustmentAfter)
        archive >> mLevelAdjustment;
    if (version > kFavoredClassAfter)
        archive >> mFavoredClass >> mFavoredClassSchool;
    if (version > kMaxAgeDiceAfter)
        archive >> mMaxAgeMod;
    else
        mMaxAgeMod = DDieData(0, 4);
    if (version > kAdvanceClassAfter)
        archive >> mAdvanceClass;
    mCompanionRestrictions.RemoveAll();
    // Before version 21 the file holds no restrictions, so the list stays empty.
    if (version >= kCompanionRestrictionsFrom)
        mCompanionRestrictions.Serialize(archive);
    // This must follow all the array reads so that the ownership mode each file named is
    // overridden.
    HoldObjects();
    // The duplicate removal runs only after a successful read of a file before version 26.
    if (archive.IsOk() && version < kDistinctCompanionsFrom)
        RemoveDuplicateCompanions();
}

void DRace::HoldObjects()
{
    // Loaded objects stay with their array whatever mode the file named; what is added
    // later is retained, and the race's callers release their own references.
    mAdvances.SetOwnershipMode(kFCCounting);
    mArmorClassBonuses.SetOwnershipMode(kFCCounting);
    mSpecialAttacks.SetOwnershipMode(kFCCounting);
    mSpecialQualities.SetOwnershipMode(kFCCounting);
    mFamiliarBonuses.SetOwnershipMode(kFCCounting);
    mCompanionRestrictions.SetOwnershipMode(kFCCounting);
}

// Worked example: [3, 1, 3, 2] is scanned from the end into [2, 3, 1], then rebuilt in reverse as
// [1, 3, 2].
void DRace::RemoveDuplicateCompanions()
{
    FCArray<int>& companions = GetAllowedCompanionArray();
    if (companions.GetSize() == 0)
        return;
    // Each value once, at its last place in the old list.
    std::vector<int> distinct;
    for (int i = companions.GetSize() - 1; i >= 0; --i) {
        const int value = companions.GetAt(i);
        if (std::find(distinct.begin(), distinct.end(), value) == distinct.end())
            distinct.push_back(value);
    }
    // Without duplicates the array is left as it was, not rebuilt.
    if (int(distinct.size()) == companions.GetSize())
        return;
    companions.RemoveAll();
    for (auto it = distinct.rbegin(); it != distinct.rend(); ++it)
        companions.Add(*it);
}

// Looks the number up in the translation table first, which supplies a GUID and two parameters.
// Failing that, it looks up the quality table by Id, which supplies only the GUID. Without a
// connection nothing is added.
void DRace::ConvertAndAddSpecialQuality(int oldId)
{
    QUuid kind;
    // These are the parameters kept when only the quality table matches.
    int first = -1;
    int second = -2;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    // The number comes from the file: it is bound, never written into the query.
    auto firstRow = [connection, oldId](const QString& sql, auto&& read) {
        // A failing prepare or query is reported and leaves the values untouched, so the fallback
        // lookup can still run.
        try {
            std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(sql));
            statement->setInt(1, oldId);
            odbc::ResultSet* row = statement->executeQuery();
            // Only the first matching row is read.
            if (row->next())
                read(row);
        } catch (const std::exception& error) {
            DDatabase::ReportQueryFailed(error);
        }
    };
    firstRow(QStringLiteral("SELECT * FROM [lookup Racial Special Translation] WHERE ([FromId]=?)"), [&](odbc::ResultSet* row) {
        kind = row->getGUID(QStringLiteral("ToGuid"));
        first = row->getInt(QStringLiteral("Param1"));
        second = row->getInt(QStringLiteral("Param2"));
    });
    // The fallback runs only when the translation gave no GUID, or a null one.
    if (kind.isNull())
        firstRow(QStringLiteral("SELECT * FROM %1 WHERE ([Id]=?)").arg(DDatabase::GetTableName(kTableInfoRaceSpecialQuality)),
                 [&kind](odbc::ResultSet* row) { kind = row->getGUID(QStringLiteral("Guid")); });
    if (!kind.isNull())
        AddSpecialQuality(kind, first, second, -1);
}

// Each old bit found is cleared and becomes an animal type; for example, flags 0x5 become
// companions 0 and 2, and bits above 0x20 are left alone.
void DRace::FixCompanionInfo(DRace* race)
{
    if (race == nullptr)
        return;
    static constexpr struct
    {
        unsigned flag;
        int animalType;
    } kOldFlags[] = {{0x1, 0}, {0x2, 1}, {0x4, 2}, {0x8, 3}, {0x10, 4}, {0x20, 5}};
    for (const auto& old : kOldFlags) {
        if (!race->HasRaceFlag(old.flag))
            continue;
        race->RemoveRaceFlag(old.flag);
        race->AddAllowedCompanion(old.animalType);
    }
}

// Worked example: "races/elf.high.rac" gives "elf"; a name without a dot is kept whole, and ".rac"
// gives an empty name.
FCString DRace::BaseNameFromPath(const FCString& path)
{
    QString name = DObjectManager::getFileName(path);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return FCString(name);
}

DRace* DRace::CreateFromFile(const FCString& path, bool headerOnly)
{
    // The archive's user data tells Serialize whether to stop after the header; root holds the
    // read object's reference.
    FCRef<FCObject> root(DDocumentFile::ReadFile(path, kMagicNumber, GetStaticClassInfo(), headerOnly ? int(kHeaderOnly) : 0));
    auto* race = dynamic_cast<DRace*>(root.get());
    // When the file is unreadable or holds another class, root releases whatever was read.
    if (race == nullptr)
        return nullptr;
    race->mRaceName = BaseNameFromPath(path);
    // The version repairs run on header-only reads too.
    if (race->mLoadedVersion <= kOldPsionicsUpTo) {
        DHandBook::FixPsionSkills(race);
        DHandBook::DropOldPsionFeats(race, false);
    }
    if (race->mLoadedVersion < kCompanionFlagsBefore)
        FixCompanionInfo(race);
    // The caller takes the race's reference.
    root.release();
    return race;
}

// The name changes only after a successful write, so a failed save leaves it as it was.
bool DRace::SaveToFile(const FCString& path)
{
    if (!DDocumentFile::WriteFile(path, kMagicNumber, this))
        return false;
    mRaceName = BaseNameFromPath(path);
    return true;
}

void DRace::SetNoAbility(int ability, bool none)
{
    if (ValidAbility(ability))
        mNoAbility[ability] = none;
}

void DRace::SetAbility(int ability, int score)
{
    if (ValidAbility(ability))
        mAbility[ability] = score;
}

// An invalid index reads a score of 0, which gives -10. The qint64 keeps score - 11 from
// overflowing at INT_MIN. Under C++ remainder rules, -3 % 2 is -1, so -3 gives -13.
int DRace::GetAbilityMod(int ability) const
{
    const qint64 score = GetAbility(ability);
    // An odd score counts as the even one below; a negative odd score as the one above.
    return int(score % 2 == 1 ? score - 11 : score - 10);
}

void DRace::SetSaveBonus(int save, int bonus)
{
    if (ValidSave(save))
        mSaveBonus[save] = bonus;
}

void DRace::SetHasGoodSaves(int save, bool good)
{
    if (ValidSave(save))
        mGoodSaves[save] = good;
}

// Adding a row only ever raises the maximum, never lowers it; a null row is ignored.
void DRace::AddAdvance(DRaceAdvance* row)
{
    if (row == nullptr)
        return;
    if (float(row->GetMaxHitDie()) > mMaxHitDieCount)
        mMaxHitDieCount = float(row->GetMaxHitDie());
    mAdvances.Add(row);
}

// Only removing the last row recomputes the maximum: with row tops 4, 8 and 12, removing index 2
// gives 8, while removing index 0 leaves 12. A failed removal changes nothing.
void DRace::RemoveAdvance(int index)
{
    const bool last = index == mAdvances.GetSize() - 1;
    if (mAdvances.RemoveAt(index) != kFCSuccess || !last)
        return;
    const DRaceAdvance* newLast = mAdvances.GetAt(mAdvances.GetSize() - 1);
    mMaxHitDieCount = newLast != nullptr ? float(newLast->GetMaxHitDie()) : 0.0f;
}

void DRace::RemoveAllAdvances()
{
    mAdvances.RemoveAll();
    mMaxHitDieCount = 0.0f;
}

// Rows are checked in array order with inclusive bounds, so with rows 1-3 and 3-6, three hit dice
// take the first row's size.
int DRace::GetSizeForHitDie(float hitDice) const
{
    for (int i = 0; i < mAdvances.GetSize(); ++i) {
        const DRaceAdvance* row = mAdvances.GetAt(i);
        if (row != nullptr && float(row->GetMinHitDie()) <= hitDice && float(row->GetMaxHitDie()) >= hitDice)
            return row->GetSizeId();
    }
    return mSizeId;
}

void DRace::SetRaceSizeStat(int stat, float value)
{
    if (stat >= 0 && stat < kRaceSizeStatCount)
        mSizeStats[stat] = value;
}

void DRace::SetTreasureType(int kind, int type)
{
    if (ValidTreasure(kind))
        mTreasureType[kind] = type;
}

void DRace::SetTreasureData(int kind, int data)
{
    if (ValidTreasure(kind))
        mTreasureData[kind] = data;
}

// An amount of 1 means none, which is also each kind's default.
bool DRace::HasTreasure() const
{
    for (int type : mTreasureType)
        if (type != 1)
            return true;
    return false;
}

void DRace::AddSpecialAttack(DSpecialAttack* attack)
{
    if (attack != nullptr)
        mSpecialAttacks.Add(attack);
}

DSpecialAttack* DRace::GetSpecialAttack(const QUuid& kind) const
{
    for (int i = 0; i < mSpecialAttacks.GetSize(); ++i) {
        DSpecialAttack* attack = mSpecialAttacks.GetAt(i);
        if (attack != nullptr && attack->GetAttackId() == kind)
            return attack;
    }
    return nullptr;
}

// The local reference ends with the function, so the returned pointer lives only as long as the
// race's array holds it.
DSpecialQuality* DRace::AddSpecialQuality(const QUuid& kind, int param1, int param2, int param3)
{
    const FCRef<DSpecialQuality> quality(new DSpecialQuality(kind, param1, param2, param3));
    mSpecialQualities.Add(quality.get());
    return FCHeldElsewhere(quality);
}

// Only the first quality of the kind is removed; further ones of that kind stay.
void DRace::RemoveSpecialQuality(const QUuid& kind)
{
    if (DSpecialQuality* quality = GetSpecialQuality(kind))
        mSpecialQualities.Remove(quality);
}

DSpecialQuality* DRace::GetSpecialQuality(const QUuid& kind) const
{
    for (int i = 0; i < mSpecialQualities.GetSize(); ++i) {
        DSpecialQuality* quality = mSpecialQualities.GetAt(i);
        if (quality != nullptr && quality->GetQualityId() == kind)
            return quality;
    }
    return nullptr;
}

int DRace::AddRaceFeature(const FCString& text)
{
    mRaceFeatures.Add(text);
    return mRaceFeatures.GetSize() - 1;
}

void DRace::SetStartAge(int age, int years)
{
    if (age >= 0 && age < kAgeTypeCount)
        mStartAge[age] = years;
}

// Worked example: {15, 10, 40, 40} becomes {15, 16, 40, 41}. Leading values of 0 or below become 0
// and stay 0 while the previous one is 0, and INT_MAX does not wrap.
void DRace::AdjustAges()
{
    int previous = 0;
    for (int& threshold : mStartAge) {
        if (threshold <= previous)
            threshold = previous == 0 ? 0 : (previous == INT_MAX ? INT_MAX : previous + 1);
        previous = threshold;
    }
}

// Worked example: thresholds {15, 35, 53, 70} with a maximum-age die count of 2 and type 6 give an
// offset of 6. Age 40 then gives 1 plain but 0 raised, since 40 is below 41. The scan does not
// stop early, so with unordered thresholds the last one reached wins.
int DRace::GetAgeType(int age, bool raised) const
{
    const qint64 offset = raised ? qint64(mMaxAgeMod.GetDieCount()) * mMaxAgeMod.GetDieType() / 2 : 0;
    int category = 0;
    for (int i = 0; i < kAgeTypeCount; ++i)
        if (qint64(age) >= qint64(mStartAge[i]) + offset)
            category = i;
    return category;
}

void DRace::SetStartHeight(int gender, int height)
{
    if (ValidGender(gender))
        mStartHeight[gender] = height;
}

void DRace::SetStartWeight(int gender, int weight)
{
    if (ValidGender(gender))
        mStartWeight[gender] = weight;
}

void DRace::CopyAgesAndBody(const DRace& other)
{
    std::copy(std::begin(other.mStartAge), std::end(other.mStartAge), std::begin(mStartAge));
    std::copy(std::begin(other.mStartHeight), std::end(other.mStartHeight), std::begin(mStartHeight));
    std::copy(std::begin(other.mStartWeight), std::end(other.mStartWeight), std::begin(mStartWeight));
    mMaxAgeMod = other.mMaxAgeMod;
    std::copy(std::begin(other.mHeightMod), std::end(other.mHeightMod), std::begin(mHeightMod));
    std::copy(std::begin(other.mWeightMod), std::end(other.mWeightMod), std::begin(mWeightMod));
}

void DRace::SetHeightMod(int gender, int count, DDieType type)
{
    if (ValidGender(gender))
        mHeightMod[gender].Set(count, type);
}

void DRace::SetWeightMod(int gender, int count, DDieType type)
{
    if (ValidGender(gender))
        mWeightMod[gender].Set(count, type);
}

// A null bonus is not added and gives -1.
int DRace::AddFamiliarBonus(DFamiliarBonus* bonus)
{
    if (bonus == nullptr)
        return -1;
    mFamiliarBonuses.Add(bonus);
    return mFamiliarBonuses.GetSize() - 1;
}

const FCString& DRace::GetRaceText(int index) const { return mRaceTexts[index >= 0 && index < kRaceTextCount ? index : 0]; }

void DRace::SetRaceText(int index, const FCString& text)
{
    if (index >= 0 && index < kRaceTextCount)
        mRaceTexts[index] = text;
}

bool DRace::hasRaceText(int index) const { return index >= 0 && index < kRaceTextCount && !mRaceTexts[index].isEmpty(); }

// Worked example: 2.5 hit dice with a level adjustment of 3 give 5.5, which truncates to 5.
int DRace::GetEffectiveCharacterLevel() const { return TruncateToInt(double(mHitDieCount + float(mLevelAdjustment))); }

// Worked example: with 2.5 hit dice, level 5 gives an adjustment of 3, and the getter then returns
// 5 again. The qint64 and the clamp keep extreme levels from overflowing.
void DRace::SetEffectiveCharacterLevel(int level)
{
    const qint64 adjustment = qint64(level) - TruncateToInt(double(mHitDieCount));
    mLevelAdjustment = int(qBound(qint64(INT_MIN), adjustment, qint64(INT_MAX)));
}

void DRace::AddArmorClassBonus(DArmorClassBonus* bonus)
{
    if (bonus == nullptr)
        return;
    // The new bonus may be the one held: keep it alive across its removal.
    const FCRef<DArmorClassBonus> held = FCRetain(bonus);
    // Removing first keeps at most one bonus per type.
    RemoveArmorClassBonus(bonus->GetBonusType());
    // A bonus of 0 only removes the old one and is not added.
    if (bonus->GetBonus() != 0)
        mArmorClassBonuses.Add(bonus);
}

void DRace::RemoveArmorClassBonus(int bonusType)
{
    if (DArmorClassBonus* held = GetArmorClassBonusOfType(bonusType))
        mArmorClassBonuses.Remove(held);
}

DArmorClassBonus* DRace::GetArmorClassBonusOfType(int bonusType) const
{
    for (int i = 0; i < mArmorClassBonuses.GetSize(); ++i) {
        DArmorClassBonus* bonus = mArmorClassBonuses.GetAt(i);
        if (bonus != nullptr && bonus->GetBonusType() == bonusType)
            return bonus;
    }
    return nullptr;
}

void DRace::SetNaturalAC(int value)
{
    // The temporary reference keeps the new bonus alive until the array retains it; a value of 0
    // is never added, so it is freed at the end of the statement.
    AddArmorClassBonus(FCRef<DArmorClassBonus>(new DArmorClassBonus(kNaturalArmorBonus, value)).get());
}

int DRace::GetNaturalAC() const
{
    const DArmorClassBonus* bonus = GetArmorClassBonusOfType(kNaturalArmorBonus);
    return bonus != nullptr ? bonus->GetBonus() : 0;
}

// A match must agree in target long, target short and sub GUID. The scan runs from the end, so the
// last match is the one updated, and the passed target is then not retained.
void DRace::AddCompanionRestriction(DTargetData* target)
{
    if (target == nullptr)
        return;
    for (int i = mCompanionRestrictions.GetSize() - 1; i >= 0; --i) {
        DTargetData* held = mCompanionRestrictions.GetAt(i);
        if (held != nullptr && held->GetTargetLong() == target->GetTargetLong() &&
            held->GetTargetShort() == target->GetTargetShort() && held->GetTargetSubGuid() == target->GetTargetSubGuid()) {
            held->SetExtraData(target->GetExtraData());
            return;
        }
    }
    mCompanionRestrictions.Add(target);
}
