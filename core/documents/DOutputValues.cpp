// The computed values of the character documents, from what the character holds.

#include "documents/DOutputValues.h"

#include "character/DCharacter.h"
#include "character/DChosenItem.h"
#include "character/DChosenSpeed.h"
#include "character/DRace.h"
#include "character/DRecordNames.h"
#include "database/DDatabase.h"
#include "database/DDatabaseTables.h"
#include "odbc/Connection.h"
#include "odbc/PreparedStatement.h"
#include "odbc/ResultSet.h"
#include "records/DAttackInfo.h"
#include "records/DClassInfo.h"
#include "records/DOffenseGroup.h"
#include "records/DSizeInfo.h"
#include "records/DWeaponInfo.h"
#include "rules/DHandBook.h"

#include <cmath>
#include <memory>

namespace {

constexpr int kMelee = 0;
constexpr int kStrength = 0;
constexpr int kDexterity = 1;

int SizeModifier(DCharacter* character)
{
    const DSizeInfo* size = character->GetSizeInfo();
    return size != nullptr ? size->GetAttackArmorMod() : 0;
}

// The row of "[info Load Capacity]" for a score, or false.
bool CapacityRow(int strength, int& light, int& medium, int& heavy)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
            QStringLiteral("SELECT [LightLoad],[MediumLoad],[HeavyLoad] FROM %1 WHERE ([Strength]=?)")
                .arg(DDatabase::GetTableName(kTableInfoLoadCapacity))));
        statement->setInt(1, strength);
        odbc::ResultSet* row = statement->executeQuery();
        if (!row->next())
            return false;
        light = row->getInt(1);
        medium = row->getInt(2);
        heavy = row->getInt(3);
        return true;
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return false;
    }
}

} // namespace

int DOutputAttack::total() const
{
    return DSaturate(qint64(base) + ability + size + feature + acPenalty + epic);
}

namespace DOutputValues {

int AbilityModifier(DCharacter* character, int ability)
{
    if (character->IsNullAbility(ability))
        return 0;
    return DHandBook::GetAbilityModifier(character->GetAbilityStat(ability));
}

float ExperienceMultiplier(DCharacter*)
{
    return 1.0f;
}

float ChallengeRating(DCharacter* character)
{
    const DRace* race = character->GetRace();
    return race != nullptr ? race->GetChallengeRating() : 0.0f;
}

FCString SubTypeString(DCharacter* character)
{
    DRace* race = character->GetRace();
    QString text;
    if (race == nullptr)
        return FCString(text);
    FCArray<int>& subTypes = race->GetSubTypeArray();
    for (int i = 0; i < subTypes.GetSize(); ++i) {
        FCString name;
        if (!DRecordNames::ById(kTableInfoRaceSubtypes, subTypes.GetAt(i), name))
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += name;
    }
    return FCString(text);
}

void Initiative(DCharacter* character, DOutputInitiative& values)
{
    values.dexterity = AbilityModifier(character, kDexterity);
    values.feat = character->GetCharacterStat(kStatFeatInitiative);
    values.magic = character->GetCharacterStat(kStatMagicInitiative);
    values.user = character->GetCharacterStat(kStatUserInitiative);
}

void Attack(DCharacter* character, int range, DOutputAttack& values)
{
    DAttackValues engine;
    DHandBook::GetAttackValues(character, range, engine);
    values = DOutputAttack();
    values.base = engine.base;
    values.ability = engine.abilityModifier;
    values.abilityUsed = engine.ability;
    values.size = engine.size;
    values.feature = engine.misc;
    values.acPenalty = engine.armorPenalty;
    values.epic = engine.epic;
}

FCString AttackString(DCharacter* character, int range, bool full)
{
    DOutputAttack values;
    Attack(character, range, values);
    const int total = values.total();
    if (!full)
        return FCString::numberWithSign(total);
    // One more attack for every 5 points of base attack above 5, four at most.
    QString text = FCString::numberWithSign(total);
    for (int step = 1; step < 4 && values.base - 5 * step > 0; ++step)
        text += QLatin1Char('/') + FCString::numberWithSign(DSaturate(qint64(total) - 5 * step));
    return FCString(text);
}

void ArmorClass(DCharacter* character, DOutputArmorClass& values)
{
    values = DOutputArmorClass();
    values.natural = character->GetCharacterStat(kStatNaturalArmor);
    values.dexterity = AbilityModifier(character, kDexterity);
    if (DChosenItem* armor = character->GetEquipment(kEquipArmor)) {
        DArmorShieldValues armorValues;
        DHandBook::GetArmorShieldValues(armor, armorValues);
        if (values.dexterity > armorValues.maxDex)
            values.dexterity = armorValues.maxDex;
    }
    values.size = SizeModifier(character);
    values.armor = character->GetCharacterStat(kStatArmorArmor);
    values.shield = character->GetCharacterStat(kStatShieldArmor);
    values.magic = character->GetCharacterStat(kStatMagicArmor);
    values.feature = character->GetCharacterStat(kStatFeatureArmor);
    values.classPart = character->GetCharacterStat(kStatMiscArmor);
    values.user = character->GetCharacterStat(kStatUserArmor);
}

int ArmorSpeed(DCharacter* character, int)
{
    const DChosenSpeed* speed = character->GetBaseSpeedPointer();
    if (speed == nullptr)
        return 0;
    if (const auto* adjusted = dynamic_cast<const DAdjChosenSpeed*>(speed))
        return adjusted->GetAdjSpeedValue();
    return speed->GetSpeedValue();
}

namespace {

// The weapon record of an item entry, or null.
DWeaponInfo* EntryWeapon(DCharacter* character, const DOffenseItem& entry, DChosenItem** item)
{
    *item = entry.GetOffenseType() == 0 ? nullptr : character->GetItem(entry.GetOffenseId());
    return *item != nullptr ? dynamic_cast<DWeaponInfo*>((*item)->GetBaseItemInfo()) : nullptr;
}

} // namespace

FCString OffenseBonus(DCharacter* character, const DOffenseItem& entry)
{
    DOutputAttack values;
    if (entry.GetOffenseType() == 0) {
        Attack(character, kMelee, values);
        const DAttackInfo* attack = character->GetAttack(entry.GetOffenseId());
        const int bonus = attack != nullptr ? attack->GetAttackUserMod() : 0;
        return FCString::numberWithSign(int(DSaturate(qint64(values.total()) + bonus)));
    }
    DChosenItem* item = nullptr;
    const DWeaponInfo* weapon = EntryWeapon(character, entry, &item);
    Attack(character, weapon != nullptr && weapon->GetRangeType() != 0 ? 1 : kMelee, values);
    const int magic = item != nullptr ? item->GetMagicBonus() : 0;
    return FCString::numberWithSign(int(DSaturate(qint64(values.total()) + magic)));
}

FCString OffenseAttackString(DCharacter*, const DOffenseItem&)
{
    return FCString(QStringLiteral(""));
}

FCString OffenseDamage(DCharacter* character, const DOffenseItem& entry)
{
    const int strength = AbilityModifier(character, kStrength);
    if (entry.GetOffenseType() == 0) {
        const DAttackInfo* attack = character->GetAttack(entry.GetOffenseId());
        if (attack == nullptr)
            return FCString(QStringLiteral(""));
        QString text = DHandBook::BuildDieString(float(attack->GetDamageDieCount()), attack->GetDamageDieId());
        if (!text.isEmpty() && strength != 0)
            text += FCString::numberWithSign(strength);
        return FCString(text);
    }
    DChosenItem* item = nullptr;
    const DWeaponInfo* weapon = EntryWeapon(character, entry, &item);
    if (weapon == nullptr)
        return FCString(QStringLiteral(""));
    const int magic = item != nullptr ? item->GetMagicBonus() : 0;
    const int bonus = weapon->GetRangeType() == 0 ? strength : 0;
    return DHandBook::BuildWeaponDamageString(weapon->GetDamageValues(), false, DSaturate(qint64(bonus) + magic));
}

FCString WeaponCritical(DCharacter*, DItem* item, bool)
{
    const auto* weapon = item != nullptr ? dynamic_cast<const DWeaponInfo*>(item->GetBaseItemInfo()) : nullptr;
    if (weapon == nullptr)
        return FCString(QStringLiteral(""));
    const DWeaponCritValues crit = weapon->GetCriticalValues();
    QString text;
    if (crit.critMin > 0 && crit.critMin < 20)
        text = QStringLiteral("%1-20/").arg(crit.critMin);
    text += QStringLiteral("x%1").arg(crit.multiplier[0] > 0 ? crit.multiplier[0] : 2);
    return FCString(text);
}

FCString WeaponRange(DCharacter*, DWeaponInfo* weapon)
{
    if (weapon == nullptr || weapon->GetRangeIncrement() <= 0)
        return FCString(QStringLiteral("-"));
    return FCString(QStringLiteral("%1 ft.").arg(weapon->GetRangeIncrement()));
}

void PowerPoints(DCharacter* character, int& base, int& bonus)
{
    base = DHandBook::GetBasePowerPoints(character, nullptr);
    bonus = DHandBook::GetBonusPowerPoints(character, nullptr);
}

int SpellAbility(DCharacter*, const DClassInfo* info)
{
    return info != nullptr ? info->GetSpellBonusAbilityId() : -1;
}

void CarryingCapacity(DCharacter* character, int& light, int& medium, int& heavy)
{
    light = medium = heavy = 0;
    int strength = character->IsNullAbility(kStrength) ? 0 : character->GetAbilityStat(kStrength);
    // Beyond the table every ten points of Strength carry four times as much.
    double factor = 1.0;
    for (int guard = 0; strength > 29 && guard < 100; ++guard) {
        strength -= 10;
        factor *= 4.0;
    }
    int l = 0, m = 0, h = 0;
    if (!CapacityRow(strength, l, m, h))
        return;
    const DSizeInfo* size = character->GetSizeInfo();
    factor *= size != nullptr ? size->GetSizeCapacityMod() : 1.0;
    light = DTruncate(l * factor);
    medium = DTruncate(m * factor);
    heavy = DTruncate(h * factor);
}

} // namespace DOutputValues
