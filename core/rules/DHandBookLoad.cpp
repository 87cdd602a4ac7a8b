// Carrying capacity, load, armour values, armour proficiency and the speeds they leave.
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DItemInfo.h"
#include "core/records/DLoadInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSpeedTypeInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <algorithm>

namespace {

// Turns Strength, size and carried weight into load limits and a load category. From those it
// derives the encumbrance stats (maximum Dexterity bonus, run multiplier), the armour and shield
// values and check penalties, and the adjusted speeds, and writes each into the character's stats.
// ComputeAndSetCharacterEncumberance drives the chain: it computes the load, sets the adjusted
// speeds from that load and the worn armour, then reads the load's record and passes it to
// ComputeAndSetCharacterArmorStats, which ends by recomputing armour class. Speeds come from the
// multipliers in each speed type's record; land speed is then changed by monk levels, barbarian
// fast movement, Epic Speed, magic bonuses and the magic speed stat. Proficiency is a character
// flag, a race flag or a feat, tried in that order.
constexpr int kStrengthOfTableEnd = 30;
// Starting maximum Dexterity bonus; every limit found is applied with std::min, so 100 stands when
// no load row, armour or shield lowers it.
constexpr int kNoLimit = 100;
constexpr int kRunMultiplier = 4;
// Heavy armour caps the run multiplier at 3 even when the load row allows 4.
constexpr int kHeavyArmorRunMultiplier = 3;
// Compared with GetSpeedId; only these two speed types get the monk table, and only land speed
// gets the class and magic bonuses.
constexpr int kSpeedLand = 1;
constexpr int kSpeedClimb = 3;
// Highest base speed the monk table has rows for; faster creatures are looked up at 60 and keep
// the excess.
constexpr int kMonkSpeedCap = 60;
using handbook::kRaceFamilyDwarf;
// Epic Speed raises the magic movement bonus to at least 30, and fast movement adds 10, both only
// outside heavy armour and below a heavy load.
constexpr int kEpicSpeedBonus = 30;
constexpr int kBarbarianFastMovement = 10;

// Proficiency by armour weight: the character's flag, the race's flag and the feat.
struct ArmorProficiency
{
    unsigned characterFlag;
    unsigned raceFlag;
    const QUuid& feat;
};
// Indexed directly by the armour's weight type, rows in the order light, medium, heavy.
const ArmorProficiency kArmorProficiency[] = {
    {0x8, 0x800000, kFeatArmorProfLight},
    {0x10, 0x1000000, kFeatArmorProfMedium},
    {0x20, 0x2000000, kFeatArmorProfHeavy},
};
// A single row for every shield, so shield proficiency never depends on which shield is carried.
const ArmorProficiency kShieldProficiency = {0x40, 0x4000000, kFeatShieldProf};

bool HasProficiency(DCharacter* character, const ArmorProficiency& proficiency)
{
    // Short-circuits: the race is consulted only when the character flag is absent, and the feat
    // lookup runs only when neither flag holds.
    if (character->HasProfFlag(proficiency.characterFlag))
        return true;
    if (const DRace* race = character->GetRace(); race != nullptr && race->HasRaceFlag(proficiency.raceFlag))
        return true;
    return character->HasFeat(proficiency.feat, QUuid(), QUuid());
}

// The speed type's record; false (multipliers 1.0) when it has none.
bool GetSpeedTypeInfo(int speedType, DSpeedTypeInfo& info) { return DDatabase::GetInfo(kTableInfoSpeed, speedType, &info); }

// No armour counts as light, so an unarmoured creature gets the light-armour multiplier.
DWeightType WeightTypeOf(const DItemInfo* armor) { return armor != nullptr ? DWeightType(armor->GetWeightType()) : kWeightLight; }

// Speed of the monk table's band for the level: the first row at or above the level; a level
// past the table's last band keeps that band. False when the base speed has no rows.
bool MonkTableSpeed(int level, int baseSpeed, int& speed)
{
    // The first query takes the lowest band whose Level is at or above the given level; for
    // example, level 7 with bands at 6 and 9 reads the band at 9.
    const QString table = handbook::TableName(kTableInfoMonkUnarmoredSpeed);
    const auto read = [&speed](odbc::ResultSet* row) { speed = int(row->getLong(QStringLiteral("Speed"))); };
    if (handbook::FirstRow(
            QStringLiteral("SELECT Speed FROM %1 WHERE (?<=[Level]) AND (BaseSpeed=?) ORDER BY [Level]").arg(table),
            [&](odbc::PreparedStatement& statement) {
                statement.setInt(1, level);
                statement.setInt(2, baseSpeed);
            },
            read))
        return true;
    // Fallback when no band reaches the level: the highest band for that base speed, by descending
    // Level.
    return handbook::FirstRow(
        QStringLiteral("SELECT Speed FROM %1 WHERE (BaseSpeed=?) ORDER BY [Level] DESC").arg(table),
        [&](odbc::PreparedStatement& statement) { statement.setInt(1, baseSpeed); }, read);
}

} // namespace

// Strength 35 reads row 25 and multiplies by 4, and Strength 40 reads row 20 and multiplies by 16.
// The size record's capacity modifier is applied afterwards to all four limits.
void DHandBook::ComputeCarryingCapcity(int strength, int sizeId, DCarryInfo& limits)
{
    // Reset first so that no value from a previous call survives when the table has no row for the
    // Strength.
    limits = DCarryInfo();
    // The table ends at Strength 29; above it every ten points multiply the loads by four.
    const int row = strength >= kStrengthOfTableEnd ? 20 + strength % 10 : strength;
    handbook::FirstRow(
        QStringLiteral("SELECT * FROM %1 WHERE (Strength=?)").arg(handbook::TableName(kTableInfoLoadCapacity)),
        [row](odbc::PreparedStatement& statement) { statement.setInt(1, row); },
        [&limits](odbc::ResultSet* result) {
            limits.light = float(result->getLong(QStringLiteral("LightLoad")));
            limits.medium = float(result->getLong(QStringLiteral("MediumLoad")));
            limits.heavy = float(result->getLong(QStringLiteral("HeavyLoad")));
        });
    if (strength >= kStrengthOfTableEnd) {
        float factor = 1.0f;
        // Counts (strength - 20) / 10 steps of four: Strength 30 to 39 gives one step, 40 to 49
        // gives two.
        for (int tens = (strength - 20) / 10; tens > 0; --tens)
            factor *= 4.0f;
        limits.light *= factor;
        limits.medium *= factor;
        limits.heavy *= factor;
        limits.extra *= factor;
    }
    // A size without a record carries as a Medium creature.
    const DSizeInfo* size = DDatabase::GetSizeInfo(sizeId);
    const float multiplier = size != nullptr ? size->GetSizeCapacityMod() : 1.0f;
    limits.light *= multiplier;
    limits.medium *= multiplier;
    limits.heavy *= multiplier;
    limits.extra *= multiplier;
}

// Compares the carried weight with the limits for the race's size, or Medium when there is no
// race. A weight equal to a limit still falls in the lighter category.
DLoadType DHandBook::ComputeCharacterLoad(DCharacter* character)
{
    if (character == nullptr)
        return kLoadLight;
    // A character with no Strength score is treated as Strength 10.
    const int strength = character->IsNullAbility(kAbilityStrength) ? 10 : character->GetAbilityStat(kAbilityStrength);
    // Negative Strength is overloaded without any table lookup.
    if (strength < 0)
        return kLoadOverloaded;
    DCarryInfo limits;
    ComputeCarryingCapcity(strength, character->GetRace() != nullptr ? character->GetRace()->GetSizeId() : kSizeMedium, limits);
    const float weight = character->GetCarriedWeight();
    if (weight <= limits.light)
        return kLoadLight;
    if (weight <= limits.medium)
        return kLoadMedium;
    if (weight <= limits.heavy)
        return kLoadHeavy;
    return kLoadOverloaded;
}

void DHandBook::ComputeAndSetCharacterEncumberance(DCharacter* character)
{
    if (character == nullptr)
        return;
    int maxDex = kNoLimit;
    int run = kRunMultiplier;
    const DLoadType load = ComputeCharacterLoad(character);
    const DChosenItem* worn = character->GetEquipment(kEquipArmor);
    DItemInfo* armor = worn != nullptr ? worn->GetItemInfo() : nullptr;
    // Speeds are set from the load category and the worn item's record before the load row is
    // read, since they need neither.
    ComputeAndSetAdjustedSpeed(character, load, armor);
    DLoadInfo row;
    const bool hasRow = DDatabase::GetInfo(kTableInfoLoad, int(load), &row);
    // Without a load row, maxDex and run keep their defaults of 100 and 4 unless armour lowers
    // them.
    if (hasRow) {
        maxDex = std::min(maxDex, row.GetMaxDex());
        run = std::min(run, row.GetRunMultiplier());
    }
    if (armor != nullptr) {
        maxDex = std::min(maxDex, armor->GetMaxDex());
        if (armor->GetWeightType() >= kWeightHeavy)
            run = std::min(run, kHeavyArmorRunMultiplier);
    }
    // A tower shield limits the Dexterity bonus as armour does.
    for (const int slot : {kEquipShield, kEquipSecondShield}) {
        const DChosenItem* shield = character->GetEquipment(slot);
        const DItemInfo* record = shield != nullptr ? shield->GetItemInfo() : nullptr;
        // A shield whose MaxDex is negative is skipped, so it sets no limit.
        if (record != nullptr && record->GetMaxDex() >= 0)
            maxDex = std::min(maxDex, record->GetMaxDex());
    }
    character->SetCharacterStat(kStatLoad, load);
    character->SetCharacterStat(kStatMaxDex, maxDex);
    character->SetCharacterStat(kStatRunMultiplier, run);
    // Marks load and encumbrance as changed after all three stats are stored.
    character->AddChangeFlag(DCharacter::kChangeLoad | DCharacter::kChangeEncumbrance);
    DLoadInfo none;
    // A default record stands in when the load has no row, so the armour stats always receive a
    // record.
    ComputeAndSetCharacterArmorStats(character, hasRow ? &row : &none);
    // Runs last, after the load and penalty stats are stored.
    ComputeAndSetSkillMiscMods(character);
}

// The armour bonus comes from the worn armour. The shield bonus and the check penalties are summed
// over both shield slots. The non-proficiency penalty adds the check penalty of each item the
// character is not proficient with. A null load record counts as no load penalty.
void DHandBook::ComputeAndSetCharacterArmorStats(DCharacter* character, DLoadInfo* load)
{
    if (character == nullptr)
        return;
    const int loadPenalty = load != nullptr ? load->GetCheckPenalty() : 0;
    qint64 armorBonus = 0;
    qint64 shieldBonus = 0;
    qint64 checkPenalty = 0;
    qint64 nonProficient = 0;
    if (DChosenItem* armor = character->GetEquipment(kEquipArmor)) {
        DArmorShieldValues values;
        GetArmorShieldValues(armor, values);
        armorBonus = values.armorBonus;
        checkPenalty = values.checkPenalty;
        const DItemInfo* base = armor->GetBaseItemInfo();
        // Armour proficiency is judged by the base item's guid; armour without a base record adds
        // no non-proficiency penalty.
        if (base != nullptr && !IsCharacterProfWithArmor(character, base->GetItemGuid()))
            nonProficient += values.checkPenalty;
    }
    for (int slot : {int(kEquipShield), int(kEquipSecondShield)}) {
        DChosenItem* shield = character->GetEquipment(slot);
        if (shield == nullptr)
            continue;
        DArmorShieldValues values;
        GetArmorShieldValues(shield, values);
        shieldBonus += values.armorBonus;
        checkPenalty += values.checkPenalty;
        const DItemInfo* base = shield->GetBaseItemInfo();
        // A shield without a base record is still checked, with a null guid.
        if (!IsCharacterProfWithShield(character, base != nullptr ? base->GetItemGuid() : QUuid()))
            nonProficient += values.checkPenalty;
    }
    // Takes the smaller of the load and gear penalties. With penalties held as negatives, a -3
    // load penalty and -6 from armour give -6.
    character->SetCharacterStat(kStatCheckPenalty, DSaturate(std::min<qint64>(loadPenalty, checkPenalty)));
    character->SetCharacterStat(kStatLoadCheckPenalty, loadPenalty);
    character->SetCharacterStat(kStatNonProficientPenalty, DSaturate(nonProficient));
    character->SetCharacterStat(kStatArmorArmor, DSaturate(armorBonus));
    character->SetCharacterStat(kStatShieldArmor, DSaturate(shieldBonus));
    // Armour class is recomputed last, from the bonuses just stored.
    ComputeAndSetArmorClass(character);
}

bool DHandBook::IsCharacterProfWithArmor(DCharacter* character, const QUuid& armorGuid)
{
    if (character == nullptr)
        return false;
    const DArmorInfo* armor = DDatabase::GetArmorInfo(armorGuid);
    if (armor == nullptr)
        return false;
    const int weight = armor->GetWeightType();
    // A weight type outside light..heavy has no row in the table, so it reports no proficiency.
    if (weight < kWeightLight || weight > kWeightHeavy)
        return false;
    return HasProficiency(character, kArmorProficiency[weight]);
}

bool DHandBook::IsCharacterWearingArmor(DCharacter* character)
{
    return character != nullptr && character->GetEquipment(kEquipArmor) != nullptr;
}

bool DHandBook::IsCharacterWearingProfArmor(DCharacter* character)
{
    if (!IsCharacterWearingArmor(character))
        return false;
    // Uses the worn item's own record, not its base record as ComputeAndSetCharacterArmorStats
    // does.
    const DItemInfo* record = character->GetEquipment(kEquipArmor)->GetItemInfo();
    return record != nullptr && IsCharacterProfWithArmor(character, record->GetItemGuid());
}

bool DHandBook::IsCharacterProfWithShield(DCharacter* character, const QUuid&)
{
    return character != nullptr && HasProficiency(character, kShieldProficiency);
}

int DHandBook::GetArmorWeightType(DCharacter* character)
{
    if (character == nullptr)
        return 0;
    const DChosenItem* worn = character->GetEquipment(kEquipArmor);
    const DItemInfo* base = worn != nullptr ? worn->GetBaseItemInfo() : nullptr;
    // Returns 0 when there is no character, no worn armour or no base record.
    return base != nullptr ? base->GetWeightType() : 0;
}

int DHandBook::ComputeLoadSpeed(int speed, float multiplier)
{
    // Example: 30 feet times 0.75 is 22.5, truncated to 22; (22 + 2) / 5 * 5 gives 20. With 23, it
    // gives 25.
    int value = DSaturate(qint64(float(speed) * multiplier));
    // A changed speed goes to the nearest multiple of five feet, halves rounding down.
    if (multiplier != 1.0f)
        value = DSaturate((qint64(value) + 2) / 5 * 5);
    return value;
}

int DHandBook::ComputeArmorSpeed(int speed, float multiplier) { return ComputeLoadSpeed(speed, multiplier); }

int DHandBook::ComputeBaseArmorSpeed(DCharacter* character, DWeightType weight)
{
    const DChosenSpeed* speed = character != nullptr ? character->GetBaseSpeedPointer() : nullptr;
    if (speed == nullptr)
        return 0;
    float multiplier = 1.0f;
    DSpeedTypeInfo info;
    // Without a record for the speed type, the speed is returned unchanged.
    if (GetSpeedTypeInfo(speed->GetSpeedId(), info))
        multiplier = info.GetArmorWeightMult(weight);
    return ComputeArmorSpeed(speed->GetSpeedValue(), multiplier);
}

int DHandBook::ComputeBaseArmorSpeed(DCharacter* character, DItemInfo* armor)
{
    return ComputeBaseArmorSpeed(character, WeightTypeOf(armor));
}

void DHandBook::ComputeAndSetAdjustedSpeed(DCharacter* character, DLoadType load, DItemInfo* armor)
{
    if (character == nullptr)
        return;
    FCPointerArray<DChosenSpeed>& speeds = character->GetSpeedArray();
    // Only adjusted speeds (DAdjChosenSpeed) are recomputed; other entries in the array are left
    // alone.
    for (int i = 0; i < speeds.GetSize(); ++i)
        if (auto* speed = dynamic_cast<DAdjChosenSpeed*>(speeds.GetAt(i)))
            ComputeAndSetAdjustedSpeed(character, speed, load, armor);
}

void DHandBook::ComputeAndSetAdjustedSpeed(DCharacter* character, DAdjChosenSpeed* speed, DLoadType load, DItemInfo* armor)
{
    if (character == nullptr || speed == nullptr)
        return;
    const int type = speed->GetSpeedId();
    const int value = speed->GetSpeedValue();
    DWeightType weight = WeightTypeOf(armor);
    // Clamped into light..overloaded so the speed record is never asked for a load outside its
    // range.
    int loadIndex = std::clamp(int(load), int(kLoadLight), int(kLoadOverloaded));
    const DRace* race = character->GetRace();
    // Under these rules dwarves move at full speed in armour and under any load they can carry.
    if (DDatabase::gameStyle == 1 && type == kSpeedLand && race != nullptr && race->GetRaceFamilyId() == kRaceFamilyDwarf) {
        weight = kWeightLight;
        if (loadIndex != kLoadOverloaded)
            loadIndex = kLoadLight;
    }
    float loadMultiplier = 1.0f;
    float armorMultiplier = 1.0f;
    DSpeedTypeInfo info;
    // Without a record both multipliers stay 1.0. The armour multiplier is read only when armour
    // is worn.
    if (GetSpeedTypeInfo(type, info)) {
        loadMultiplier = info.GetLoadMult(DLoadType(loadIndex));
        if (armor != nullptr)
            armorMultiplier = info.GetArmorWeightMult(weight);
    }
    // The slower of the two wins. Example: 30 feet under a medium load at 0.75 gives 20, and light
    // armour at 1.0 gives 30, so the result is 20.
    qint64 result = std::min(ComputeLoadSpeed(value, loadMultiplier), ComputeArmorSpeed(value, armorMultiplier));
    if (type == kSpeedLand) {
        int monk = 0;
        const int monkLevel = CharacterMonkLevel(character, DCharacter::kVariableMonkSpeed);
        if (DDatabase::gameStyle == 1) {
            // Here the monk's speed is a movement bonus that armour and load switch off.
            ComputeMonkUnarmoredSpeed(character, speed);
            UpdateClassMoveStatus(character, kClassMonk);
        } else if (monkLevel != 0 && armor == nullptr && load == kLoadLight) {
            monk = ComputeMonkUnarmoredSpeed(character, speed);
        }
        qint64 magic = GetMagicMoveBonus(character);
        const bool barbarian = character->IsClass(kClassBarbarian);
        // Fast movement and Epic Speed need armour that is not heavy and a load below heavy.
        if ((armor == nullptr || armor->GetWeightType() != kWeightHeavy) && load < kLoadHeavy) {
            if (barbarian)
                result += kBarbarianFastMovement;
            if (character->HasFeat(kFeatEpicSpeed, QUuid(), QUuid()))
                magic = std::max<qint64>(magic, kEpicSpeedBonus);
        }
        // Monk speed replaces the result unless a barbarian is already at least as fast. A
        // barbarian at 40 with monk speed 50 gets 50; at monk speed 40 he keeps 40 and monk drops
        // to 0, so the cap below is skipped.
        if (monk > 0) {
            if (!barbarian || monk > result)
                result = monk;
            else
                monk = 0;
        }
        const int multiplier = character->GetCharacterStat(kStatMagicSpeed);
        // With no multiplier the magic bonus is added. In game style 1 a nonzero multiplier leaves
        // the result unchanged and drops the magic bonus.
        if (multiplier == 0) {
            result += magic;
        } else if (DDatabase::gameStyle != 1) {
            // A speed multiplier never doubles the monk's speed above the eighth level's.
            qint64 extra = 0;
            // Example: a 12th-level monk at 70 whose 8th-level speed is 60 gives extra 10. With
            // multiplier 2 the result is max(60 + 10 + magic, 120).
            if (monk != 0 && result == monk && monkLevel >= 9) {
                const int eighth = ComputeMonkUnarmoredSpeed(character, 8, speed);
                extra = result - eighth;
                result = eighth;
            }
            if (multiplier > 0)
                result = std::max(result + extra + magic, result * multiplier);
            else
                result = result / -qint64(multiplier) + extra;
        }
    }
    // Saturated into the int range before storing.
    speed->SetAdjSpeedValue(DSaturate(result));
}

int DHandBook::ComputeMonkUnarmoredSpeed(DCharacter* character, DAdjChosenSpeed* speed)
{
    return ComputeMonkUnarmoredSpeed(character, CharacterMonkLevel(character, DCharacter::kVariableMonkSpeed), speed);
}

int DHandBook::ComputeMonkUnarmoredSpeed(DCharacter* character, int monkLevel, DAdjChosenSpeed* speed)
{
    if (speed == nullptr)
        return 0;
    const int type = speed->GetSpeedId();
    const int value = speed->GetSpeedValue();
    // Speed types other than land and climb get no monk speed and return their own value.
    if (type != kSpeedLand && type != kSpeedClimb)
        return value;
    int result = value;
    bool found = false;
    // Steps down from the speed, rounded to five and capped at 60, until a base speed has rows. A
    // speed of 37 tries 35, then 30, and so on.
    for (int base = std::min(value, kMonkSpeedCap) / 5 * 5; base > 0 && !found; base -= 5)
        found = MonkTableSpeed(monkLevel, base, result);
    // The table stops at 60 feet; a faster creature keeps what it has above that.
    if (found && value > kMonkSpeedCap)
        result = DSaturate(qint64(result) + value / 10 * 10 - kMonkSpeedCap);
    if (!found)
        result = value;
    if (DDatabase::gameStyle == 1 && character != nullptr)
        UpdateClassMoveBonus(character, kClassMonk, DSaturate(qint64(result) - value));
    return result;
}
