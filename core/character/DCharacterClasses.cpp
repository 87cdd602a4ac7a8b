/*
 * Implements DCharacter's level history, class list and base saving throws. The history is an
 * ordered list of steps, each holding a class GUID and a level, and the class list holds one entry
 * per class with its summed level. Lookups walk these lists in order and skip null entries, and
 * the player counts and levels leave out the race's own class. GetSavingThrowValues gathers the
 * stat, race and ability parts of a save and sums GetSavingThrowBase over every class, plus the
 * epic bonus it returns for a null class.
 */
#include "core/character/DCharacter.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "System/FCGuid.h"
#include "System/FCReport.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/rules/DHandBook.h"

#include <memory>

namespace {

// Epic levels begin above this character level.
constexpr int kEpicLevel = 20;

// The saving throws' key abilities and the variables that add to their base.
constexpr int kSaveAbility[kSaveTypeCount] = {kAbilityConstitution, kAbilityDexterity, kAbilityWisdom};
// Both tables are indexed by save type in the same order, so only a save that passes ValidSave may
// index them.
constexpr int kSaveVariable[kSaveTypeCount] = {DCharacter::kVariableFortitudeBase, DCharacter::kVariableReflexBase,
                                               DCharacter::kVariableWillBase};

bool ValidSave(int save) { return save >= 0 && save < kSaveTypeCount; }

} // namespace

// ---- History ----

DCharHistory* DCharacter::AddHistory(const QUuid& classGuid, float level)
{
    const FCRef<DCharHistory> entry(new DCharHistory(classGuid, level));
    mHistory.Add(entry.get());
    return FCHeldElsewhere(entry);
}

void DCharacter::RemoveLastHistory() { mHistory.RemoveAt(mHistory.GetSize() - 1); }

void DCharacter::RemoveHistory(DCharHistory* entry) { mHistory.Remove(entry); }

QUuid DCharacter::GetLastHistoryClassGuid() const
{
    const DCharHistory* last = GetLastHistory();
    // With no history the result is a null GUID.
    return last != nullptr ? last->GetClassGuid() : QUuid();
}

// Sums every step of the class: with Fighter 1, Wizard 1 and Fighter 2 in that order, Fighter
// gives 3.
float DCharacter::GetHistoryClassLevel(const QUuid& classGuid) const
{
    float level = 0.0f;
    for (int i = 0; i < mHistory.GetSize(); ++i) {
        const DCharHistory* entry = mHistory.GetAt(i);
        if (entry != nullptr && entry->GetClassGuid() == classGuid)
            level += entry->GetLevel();
    }
    return level;
}

// Sums the entry's class only up to and including that entry: in the history above, the first
// Fighter step gives 1 and the last gives 3. An entry not in the list gives the whole sum.
float DCharacter::GetHistoryClassLevel(const DCharHistory* entry) const
{
    if (entry == nullptr)
        return 0.0f;
    float level = 0.0f;
    for (int i = 0; i < mHistory.GetSize(); ++i) {
        const DCharHistory* step = mHistory.GetAt(i);
        if (step != nullptr && step->GetClassGuid() == entry->GetClassGuid())
            level += step->GetLevel();
        if (step == entry)
            break;
    }
    return level;
}

// Gives the class's total only when entry lies at or after its last step, and 0 otherwise. With
// Fighter 1 (A), Wizard 1 (B) and Fighter 2 (C), entry C gives 3. Entries A and B give 0, because
// only 1 was reached before the entry was seen and 1 differs from the whole of 3.
float DCharacter::GetHistoryClassLevelIsLast(const QUuid& classGuid, const DCharHistory* entry) const
{
    float reached = 0.0f;
    float whole = 0.0f;
    bool seen = false;
    for (int i = 0; i < mHistory.GetSize(); ++i) {
        const DCharHistory* step = mHistory.GetAt(i);
        if (step != nullptr && step->GetClassGuid() == classGuid) {
            whole += step->GetLevel();
            if (!seen)
                reached += step->GetLevel();
        }
        if (step == entry)
            seen = true;
    }
    if (!seen)
        reached = 0.0f;
    return reached == whole ? whole : 0.0f;
}

// A racial hit dice step adds its level only above 1, plus the level adjustment when a race is
// set. A racial step of 3 with an adjustment of 2, then Fighter 1, gives 5 and then 6. The total
// is truncated after each step.
int DCharacter::GetHistoryCharacterLevel(const DCharHistory* entry) const
{
    int total = 0;
    for (int i = 0; i < mHistory.GetSize(); ++i) {
        const DCharHistory* step = mHistory.GetAt(i);
        if (step == nullptr)
            continue;
        if (step->HasHistoryFlag(DCharHistory::kFlagRacialHitDice)) {
            if (step->GetLevel() > 1.0f)
                total = DTruncate(float(total) + step->GetLevel());
            if (mRace != nullptr)
                total = DTruncate(float(total) + float(GetLevelAdjustment()));
        } else {
            total = DTruncate(float(total) + step->GetLevel());
        }
        if (step == entry)
            break;
    }
    return total;
}

// ---- Classes ----

DCharacterClass* DCharacter::AddClass(const QUuid& classGuid)
{
    // A new class always starts at level 1.
    const FCRef<DCharacterClass> characterClass(new DCharacterClass(classGuid, 1.0f));
    mClassList.Add(characterClass.get());
    return FCHeldElsewhere(characterClass);
}

DCharacterClass* DCharacter::AddClass(DCharacterClass* characterClass)
{
    const FCRef<DCharacterClass> taken(characterClass);
    // A null class adds nothing to the list.
    if (taken == nullptr)
        return nullptr;
    mClassList.Add(taken.get());
    return FCHeldElsewhere(taken);
}

void DCharacter::RemoveLastClass() { mClassList.RemoveAt(mClassList.GetSize() - 1); }

DCharacterClass* DCharacter::GetClassPointer(const QUuid& classGuid) const
{
    for (int i = 0; i < mClassList.GetSize(); ++i) {
        DCharacterClass* characterClass = mClassList.GetAt(i);
        if (characterClass != nullptr && characterClass->GetClassGuid() == classGuid)
            return characterClass;
    }
    return nullptr;
}

DCharacterClass* DCharacter::GetFirstNonRaceClassPointer() const
{
    const QUuid raceClass = GetRaceClassGuid(true);
    for (int i = 0; i < mClassList.GetSize(); ++i) {
        DCharacterClass* characterClass = mClassList.GetAt(i);
        if (characterClass != nullptr && characterClass->GetClassGuid() != raceClass)
            return characterClass;
    }
    return nullptr;
}

int DCharacter::GetClassLevel(const QUuid& classGuid) const
{
    const DCharacterClass* characterClass = GetClassPointer(classGuid);
    // -1 marks a class the character lacks, apart from a truncated level of 0.
    return characterClass != nullptr ? DTruncate(characterClass->GetLevel()) : -1;
}

bool DCharacter::IsClassLevel(const QUuid& classGuid, int level) const
{
    const DCharacterClass* characterClass = GetClassPointer(classGuid);
    return characterClass != nullptr && characterClass->GetLevel() >= float(level);
}

QUuid DCharacter::GetLastClassGuid() const
{
    const DCharacterClass* last = mClassList.GetAt(mClassList.GetSize() - 1);
    return last != nullptr ? last->GetClassGuid() : QUuid();
}

int DCharacter::GetPlayerClassCount() const
{
    const QUuid raceClass = GetRaceClassGuid(true);
    int count = 0;
    for (int i = 0; i < mClassList.GetSize(); ++i) {
        const DCharacterClass* characterClass = mClassList.GetAt(i);
        if (characterClass != nullptr && characterClass->GetClassGuid() != raceClass)
            ++count;
    }
    return count;
}

int DCharacter::GetNonRaceCharacterLevel() const
{
    const QUuid raceClass = GetRaceClassGuid(true);
    int total = 0;
    for (int i = 0; i < mClassList.GetSize(); ++i) {
        const DCharacterClass* characterClass = mClassList.GetAt(i);
        if (characterClass != nullptr && characterClass->GetClassGuid() != raceClass)
            total = DTruncate(float(total) + characterClass->GetLevel());
    }
    return total;
}

void DCharacter::PrepareForLevelUp()
{
    // Each class stores its current level as its previous one, so this has to run before a
    // level-up changes any level.
    for (int i = 0; i < mClassList.GetSize(); ++i)
        if (DCharacterClass* characterClass = mClassList.GetAt(i))
            characterClass->PrepareForLevelUp();
}

bool DCharacter::HasClassWithCasterFlag(unsigned flags) const
{
    for (int i = 0; i < mClassList.GetSize(); ++i) {
        const DCharacterClass* characterClass = mClassList.GetAt(i);
        if (characterClass != nullptr && characterClass->HasCasterFlag(flags))
            return true;
    }
    return false;
}

// Only the first class with the feature counts: if classGuid names another class, the result is
// null and the search does not go on.
DCharacterClass* DCharacter::GetFirstClassWithFeature(const QUuid& feature, const QUuid& classGuid)
{
    for (int i = 0; i < mClassList.GetSize(); ++i) {
        DCharacterClass* characterClass = mClassList.GetAt(i);
        if (characterClass == nullptr || !HasFeatureWithId(feature, kFeaturesAll, characterClass->GetClassGuid()))
            continue;
        if (!classGuid.isNull() && classGuid != characterClass->GetClassGuid())
            return nullptr;
        return characterClass;
    }
    return nullptr;
}

// Runs one query per class and returns the first class with a variable feature whose Var1 equals
// variable. Without a connection the result is null.
DCharacterClass* DCharacter::GetFirstClassWithVariable(int variable) const
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return nullptr;
    const QString features = DDatabase::GetTableName(kTableInfoClassFeatures);
    const QString featureInfo = DDatabase::GetTableName(kTableInfoFeatures);
    for (int i = 0; i < mClassList.GetSize(); ++i) {
        DCharacterClass* characterClass = mClassList.GetAt(i);
        if (characterClass == nullptr)
            continue;
        const QString sql = QStringLiteral("SELECT %1.*\nFROM %1,%2\nWHERE (%1.FeatureId=%2.Guid) AND (%1.ClassId=%3) AND "
                                           "(Type=%4) AND ([Var1]=%5)")
                                .arg(features, featureInfo, toODBCString(characterClass->GetClassGuid()))
                                .arg(DFeatureInfo::kFeatureVariable)
                                .arg(variable);
        try {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            odbc::ResultSet* rows = statement->executeQuery(sql);
            if (rows->next())
                return characterClass;
        } catch (const std::exception& error) {
            // A failed query is reported and the loop moves on to the next class.
            DDatabase::ReportQueryFailed(error);
        }
    }
    return nullptr;
}

int DCharacter::GetRemainingSkillPoints() const
{
    // The sum is kept in 64 bits and saturated at the end, so many classes cannot overflow an int.
    qint64 points = 0;
    for (int i = 0; i < mClassList.GetSize(); ++i)
        if (const DCharacterClass* characterClass = mClassList.GetAt(i))
            points += characterClass->GetRemainingSkillPoints();
    return DSaturate(points);
}

int DCharacter::GetEffectiveCharacterLevel() const
{
    return DSaturate(qint64(DTruncate(mCharacterLevel)) + GetLevelAdjustment());
}

int DCharacter::GetEpicProgressLevel() const
{
    // The character level less the levels of the race's own class.
    qint64 level = DTruncate(mCharacterLevel);
    if (const DCharacterClass* racial = GetRaceClassPointer())
        level -= DTruncate(racial->GetLevel());
    return DSaturate(level);
}

// ---- Saving throws ----

void DCharacter::GetSavingThrowValues(int save, DSavingThrowValues& values) const
{
    // Cleared first, so an invalid save leaves every part at zero.
    values = DSavingThrowValues();
    if (!ValidSave(save))
        return;
    values.ability = DHandBook::GetAbilityModifier(GetAbilityStat(kSaveAbility[save]));
    // Each stat group is indexed by its Fortitude slot plus the save, which relies on the groups
    // being in save-type order.
    values.feat = mStats[kStatFeatFortitude + save];
    values.magic = mStats[kStatMagicFortitude + save];
    values.familiar = mStats[kStatFamiliarFortitude + save];
    values.feature = mStats[kStatFeatureFortitude + save];
    values.user = mStats[kStatUserFortitude + save];
    // The variable's value is the starting point, and every class's base adds to it.
    qint64 base = GetVariable(kSaveVariable[save]);
    for (int i = 0; i < mClassList.GetSize(); ++i)
        if (const DCharacterClass* characterClass = mClassList.GetAt(i))
            base += GetSavingThrowBase(save, characterClass);
    values.base = DSaturate(base);
    // A null class gives the epic bonus, which is kept apart from the class bases.
    values.epic = GetSavingThrowBase(save, nullptr);
    // A class feature adds a positive Charisma modifier to every save.
    if (HasFeature(DFeatureInfo::kFeatureCharismaToSaves, -1, kFeaturesAutomatic)) {
        const int charisma = DHandBook::GetAbilityModifier(GetAbilityStat(kAbilityCharisma));
        if (charisma > 0)
            values.ability = DSaturate(qint64(values.ability) + charisma);
    }
    if (mRace != nullptr)
        values.race = mRace->GetSaveBonus(save);
}

int DCharacter::GetSavingThrowBase(int save, const DCharacterClass* characterClass) const
{
    const qint64 effective = GetEpicProgressLevel();
    if (characterClass == nullptr) {
        // A creature with only its racial class gets no epic bonus.
        if (GetRaceClassPointer() != nullptr && mClassList.GetSize() <= 1)
            return 0;
        // An epic progress level of 21 gives 0, 22 and 23 give 1, and 24 gives 2.
        return effective > kEpicLevel + 1 ? int((effective - kEpicLevel - 2) / 2 + 1) : 0;
    }
    const QUuid classGuid = characterClass->GetClassGuid();
    const DClassInfo* info = Class::getInfo(classGuid);
    if (info == nullptr)
        return 0;
    qint64 levels = 0;
    // An advance class counts each history step of its own, except steps flagged to give no save
    // progression.
    if (info->GetClassType() == kClassTypeAdvance) {
        for (int i = 0; i < mHistory.GetSize(); ++i) {
            const DCharHistory* entry = mHistory.GetAt(i);
            if (entry != nullptr && entry->GetClassGuid() == classGuid &&
                !entry->HasHistoryFlag(DCharHistory::kFlagNoSaveProgression))
                levels += DTruncate(entry->GetLevel());
        }
    } else if (effective <= kEpicLevel || mClassList.GetSize() < 2 || info->GetClassType() == kClassTypeRacial) {
        levels = DTruncate(characterClass->GetLevel());
    } else {
        // Epic multi-class: only the class levels up to 20 give base saves.
        qint64 total = 0;
        // Racial hit dice steps are skipped. With Fighter 12 then Wizard 10, Fighter counts 12 and
        // Wizard counts only 8, because its step is clipped where the running total reaches 20.
        for (int i = 0; i < mHistory.GetSize() && total < kEpicLevel; ++i) {
            const DCharHistory* entry = mHistory.GetAt(i);
            if (entry == nullptr || entry->HasHistoryFlag(DCharHistory::kFlagRacialHitDice))
                continue;
            qint64 n = DTruncate(entry->GetLevel());
            if (entry->GetClassGuid() == classGuid) {
                if (n + total > kEpicLevel)
                    n = kEpicLevel - total;
                levels += n;
            }
            total += n;
        }
    }
    bool good = false;
    // The race's own class takes its good saves from the race, not from the class record.
    if (mRace != nullptr && classGuid == mRace->GetRaceClassGuid())
        good = mRace->GetHasGoodSaves(save);
    else
        good = ValidSave(save) && info->GetHasHighSaves(save);
    // A creature of less than one hit die has the +2 of a good save all the same.
    if (levels == 0)
        return good && characterClass->GetLevel() > 0.0f ? 2 : 0;
    // Six levels give 5 for a good save and 2 for a poor one.
    return DSaturate(good ? levels / 2 + 2 : levels / 3);
}
