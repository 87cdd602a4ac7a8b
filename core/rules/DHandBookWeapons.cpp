// How a character wields a weapon, damage dice by size, the unarmed strike, and the damage,
// critical and range texts of weapons and attacks.
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCAssert.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DDamageChangeInfo.h"
#include "core/records/DMagicSpecialAbility.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// Item flag of the character's own unarmed strike.
constexpr unsigned kItemFlagUnarmed = 256;
// Compared with GetRangeType: a weapon whose range type is 0 is a melee weapon, which decides both
// the Monkey Grip check and how size changes the effort below.
constexpr int kRangeMelee = 0;
// Slots in the per-type bonus sums; a bonus row whose DieType falls outside 0 to 12 is skipped,
// and the slot index doubles as the die's sides when printed.
constexpr int kDieTypeCount = 13;
// Special abilities that make a weapon keen.
constexpr int kKeenAbilities[] = {14, 1010016, 1916, 4701};

// Damage by size for game style 1: rows of dice, one column per size id 0 to 8.
struct Dice
{
    // A die of 1 is a flat number: BuildWeaponDamageString prints {1, 1} as "1" with no "d"
    // suffix, and {0, 0} marks a size a row has no dice for.
    int count;
    int die;
};
constexpr int kDamageRows = 11;
// Looked up by finding the old size's column value in the first matching row, top to bottom, then
// reading the new size's column from that row; for example 1d6 at size 4 first matches the fourth
// row, so it becomes 1d8 at size 5 or 1d4 at size 3.
constexpr Dice kDamageBySize[kDamageRows][kSizeTypeCount] = {
    {{0, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 8}},
    {{0, 0}, {0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 8}, {2, 6}},
    {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 8}, {2, 6}, {3, 6}},
    {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 8}, {2, 6}, {3, 6}, {4, 6}},
    {{1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 8}, {2, 6}, {3, 6}, {4, 6}, {6, 6}},
    {{1, 3}, {1, 4}, {1, 6}, {1, 8}, {1, 10}, {2, 8}, {3, 8}, {4, 8}, {6, 8}},
    {{1, 4}, {1, 6}, {1, 8}, {1, 10}, {1, 12}, {3, 6}, {4, 6}, {6, 6}, {8, 6}},
    {{1, 2}, {1, 3}, {1, 4}, {1, 6}, {2, 4}, {2, 6}, {3, 6}, {4, 6}, {6, 6}},
    {{1, 4}, {1, 6}, {1, 8}, {1, 10}, {2, 6}, {3, 6}, {4, 6}, {6, 6}, {8, 6}},
    {{1, 6}, {1, 8}, {1, 10}, {2, 6}, {2, 8}, {3, 8}, {4, 8}, {6, 8}, {8, 8}},
    {{1, 8}, {1, 10}, {2, 6}, {2, 8}, {2, 10}, {4, 8}, {6, 8}, {8, 8}, {12, 8}},
};

// Size ids index the table's columns, so anything outside 0 to kSizeTypeCount - 1 must be refused
// before ScaleByTable reads the table.
bool ValidSize(int size) { return size >= 0 && size < kSizeTypeCount; }

// One end through the table; false when its dice are not in the old size's column.
bool ScaleByTable(int& count, int& die, int from, int to, const QUuid& weapon)
{
    Q_UNUSED(weapon);
    // Counts how often the dice were halved so the result can be multiplied back up.
    qint64 multiplier = 1;
    int part = count;
    while (part > 0) {
        for (const auto& row : kDamageBySize) {
            // The first matching row wins, and later rows hold some of the same dice, so row order
            // decides the result.
            if (row[from].count == part && row[from].die == die) {
                // Worked example: 4d6 at size 4 is in no row, so it is halved to 2d6 (multiplier
                // 2), found in the ninth row, and moved to size 5 as 3d6 times 2, giving 6d6.
                count = DSaturate(qint64(row[to].count) * multiplier);
                die = row[to].die;
                return true;
            }
        }
        // An odd count that is still unmatched cannot be halved further; count and die are left as
        // they came in, which is also what the message prints.
        if (part % 2 != 0) {
            FCDebugWrite("No resize info found for damage: %dd%d (%s->%s)\n", count, die,
                         DHandBook::BuildSizeTypeString(DSizeType(from)).c_str(),
                         DHandBook::BuildSizeTypeString(DSizeType(to)).c_str());
            return false;
        }
        // 4d6 is looked up as twice 2d6.
        multiplier *= 2;
        part /= 2;
    }
    // Reached only when the count was zero or negative to begin with, which fails without any
    // message.
    return false;
}

using handbook::BaseWeapon;

// The weapon a feat names for this weapon: what it counts as, else itself.
QUuid FeatWeapon(const DWeaponInfo* weapon)
{
    // A null acts-as id means the weapon counts as itself for feats and table lookups.
    const QUuid actsAs = weapon->GetActsAsWeaponId();
    return actsAs.isNull() ? weapon->GetItemGuid() : actsAs;
}

// Adds the bonus dice of a table's rows to the sums by die type.
void AddBonusDice(int table, int id, const QUuid* guid, qint64 (&sums)[kDieTypeCount])
{
    handbook::ForEachRow(
        QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(handbook::TableName(table)),
        [&](odbc::PreparedStatement& statement) {
            // A GUID key binds as a GUID, otherwise the integer id is bound to the same parameter.
            if (guid != nullptr)
                statement.setGUID(1, *guid);
            else
                statement.setInt(1, id);
        },
        [&sums](odbc::ResultSet* row) {
            // DieType selects the slot and Bonus is the number of dice added to it, so two rows
            // with the same type add up.
            const qint64 dieType = row->getLong(QStringLiteral("DieType"));
            if (dieType >= 0 && dieType < kDieTypeCount)
                sums[dieType] += row->getLong(QStringLiteral("Bonus"));
            return true;
        });
}

} // namespace

// Rescales both ends of a weapon's damage from one size to another: game style 1 jumps straight
// through the size table, other styles step one size at a time through the database's damage
// change records.
void DHandBook::GetDamageChange(const QUuid& weapon, DWeaponDamageValues& values, DSizeType from, DSizeType to)
{
    // Under style 1 an invalid size on either side leaves the values untouched.
    if (DDatabase::gameStyle == 1) {
        if (!ValidSize(from) || !ValidSize(to))
            return;
        // Both ends are passed even when the second has no dice; a zero count simply fails in
        // ScaleByTable and stays zero.
        for (int end = 0; end < 2; ++end)
            ScaleByTable(values.dieCount[end], values.dieId[end], from, to, weapon);
        return;
    }
    const bool up = to > from;
    // One step per size of difference, for example from size 2 to 5 gives three upward steps.
    const int steps = std::abs(int(to) - int(from));
    for (int step = 0; step < steps; ++step) {
        int count = 0;
        int die = 0;
        // The first end changes only when a change record exists for its die; otherwise it keeps
        // its dice for this step.
        if (GetDamageChange(values.dieCount[0], values.dieId[0], count, die, up)) {
            values.dieCount[0] = count;
            values.dieId[0] = die;
        }
        // The second end is stepped only if it has dice, so a single-ended weapon keeps a zero
        // second end.
        if (values.dieCount[1] > 0 && GetDamageChange(values.dieCount[1], values.dieId[1], count, die, up)) {
            values.dieCount[1] = count;
            values.dieId[1] = die;
        }
    }
}

// Finds the change record for the current die, multiplies the count by the record's up or down die
// count and takes its die type; with no record it returns false and leaves the outputs alone.
bool DHandBook::GetDamageChange(int count, int die, int& newCount, int& newDie, bool up)
{
    const DDamageChangeInfo* change = DDatabase::GetDamageChangeInfo(die);
    if (change == nullptr)
        return false;
    const DDieData dice = up ? change->GetUpDieData() : change->GetDownDieData();
    // The product is formed in 64 bits before DSaturate, so a large count times a die count cannot
    // overflow int.
    newCount = DSaturate(qint64(count) * dice.GetDieCount());
    newDie = dice.GetDieType();
    return true;
}

// Returns a bit mask of how the weapon can be wielded, 0 meaning not at all; IsWeaponLight reads
// 0x100 as light, and 4 appears only on double weapons or, under the revised rule, on weapons with
// second-end dice.
unsigned DHandBook::GetCharacterWeaponUses(DCharacter* character, DWeaponInfo* weapon, bool checkMonkeyGrip)
{
    if (character == nullptr || weapon == nullptr)
        return 0;
    const int charSize = handbook::CharacterSizeId(character);
    bool monkeyGrip = false;
    // Monkey Grip is only looked up for melee weapons, using the weapon a feat would name.
    if (checkMonkeyGrip && weapon->GetRangeType() == kRangeMelee)
        monkeyGrip = character->GetFeat(kFeatMonkeyGrip, QUuid(), FeatWeapon(weapon), QUuid()) != nullptr;
    if (DDatabase::bUseRevisedWeaponSize) {
        qint64 effort = weapon->GetWieldType();
        // An exotic one-handed weapon takes the effort of a one-handed one: one hand wields it
        // (the proficiency decides the penalty), or two.
        if (weapon->IsExoticOneHanded() && effort > 1)
            effort = 1;
        // For melee each size the weapon is meant for above the character adds one to the effort;
        // for example a one-handed weapon one size up takes effort 2 and two sizes up takes 3,
        // which is refused.
        if (weapon->GetRangeType() == kRangeMelee)
            effort += qint64(weapon->GetWielderSize()) - charSize;
        else if (weapon->GetWielderSize() > charSize)
            effort = 3;
        if (effort > 2)
            return 0;
        // Monkey Grip only brings a two-handed effort down to one hand; it cannot rescue an effort
        // above 2, which has already returned.
        if (effort == 2 && monkeyGrip)
            effort = 1;
        // Effort 2 gives 2, effort 1 gives 3, and any effort of 0 or below gives 0x103, the light
        // value.
        unsigned uses = effort == 2 ? 2u : (effort == 1 ? 3u : 0x103u);
        // Light weapons never get the 4 bit, even if their record lists second-end dice.
        if ((uses & 0x100) == 0 && weapon->GetDamageDieCount(1) > 0)
            uses |= 4;
        return uses;
    }
    // The older rule compares the weapon's own size type with the character's size instead of a
    // wield effort.
    const qint64 size = weapon->GetSizeType();
    const int use = weapon->GetUseType();
    // A weapon smaller than its wielder is held by its use type alone, with a double weapon giving
    // 7.
    if (size < charSize) {
        switch (use) {
        case DWeaponInfo::kUseTwoHanded: return 2;
        case DWeaponInfo::kUseDouble: return 7;
        case DWeaponInfo::kUseExoticOneHanded: return 3;
        default: return 1;
        }
    }
    // Two or more sizes larger is never usable.
    if (size > qint64(charSize) + 1)
        return 0;
    // Exactly one size larger without Monkey Grip: ranged is refused, others need two hands unless
    // exotic one-handed.
    if (size == qint64(charSize) + 1 && !monkeyGrip) {
        if (use == DWeaponInfo::kUseRanged)
            return 0;
        // A bastard sword or dwarven waraxe one size up is still held in one hand.
        if (use == DWeaponInfo::kUseExoticOneHanded)
            return 3;
        return use == DWeaponInfo::kUseDouble ? 6 : 2;
    }
    // Same size, or one size up with Monkey Grip, falls through to the normal use types.
    switch (use) {
    case DWeaponInfo::kUseOneHanded:
    case DWeaponInfo::kUseRanged: return 1;
    case DWeaponInfo::kUseTwoHanded: return 2;
    case DWeaponInfo::kUseDouble: return 7;
    default: return 3;
    }
}

bool DHandBook::IsWeaponLight(DCharacter* character, DWeaponInfo* weapon)
{
    if (character == nullptr || weapon == nullptr)
        return false;
    if (DDatabase::bUseRevisedWeaponSize)
        return (GetCharacterWeaponUses(character, weapon, true) & 0x100) != 0;
    // Under the older rule a weapon is light when its size type is below the character's size.
    return weapon->GetSizeType() < handbook::CharacterSizeId(character);
}

// A light weapon can always be finessed; otherwise the weapon must have a finessable row, whose
// data is a size allowance, for example character size 4 plus data 1 reaches a weapon of size 5.
bool DHandBook::CanFinesseWeapon(DCharacter* character, DWeaponInfo* weapon)
{
    if (character == nullptr || weapon == nullptr)
        return false;
    if (IsWeaponLight(character, weapon))
        return true;
    DSimpleGuidDataInfo row;
    if (!DDatabase::GetInfo(kTableInfoWeaponFinessable, FeatWeapon(weapon), &row, FCString("Id")))
        return false;
    const qint64 reach = qint64(handbook::CharacterSizeId(character)) + row.GetInfoData();
    return reach >= (DDatabase::bUseRevisedWeaponSize ? weapon->GetWielderSize() : weapon->GetSizeType());
}

// Returns 3 when there is no character or the group is missing or empty, and 0 when the group
// already holds an item.
unsigned DHandBook::GetOffenseGroupAdditionalWeaponUses(DCharacter* character, int group)
{
    if (character == nullptr)
        return 3;
    const DOffenseGroup* offense = character->GetOffenseGroup(group);
    return offense != nullptr && offense->GetOffenseItemCount() > 0 ? 0 : 3;
}

void DHandBook::SetupUnarmedAttack(DCharacter* character)
{
    if (character == nullptr)
        return;
    // The masterwork pointer is only an output of the lookup and is not used here.
    DChosenItem* unarmed = nullptr;
    DChosenItem* masterwork = nullptr;
    character->GetItemWithTypeAndInfoId(kItemWeapon, kWeaponUnarmed, &unarmed, &masterwork);
    if (unarmed == nullptr) {
        const DWeaponInfo* record = DDatabase::GetWeaponInfo(kWeaponUnarmed);
        if (record == nullptr)
            return;
        // The shared record is cloned and flagged as changed, so the character owns a copy that
        // this method may later rewrite; records without the flag are never adjusted below.
        const FCRef<DWeaponInfo> copy(static_cast<DWeaponInfo*>(record->Clone()));
        copy->AddInfoFlag(DItemInfo::kInfoFlagChanged);
        const int size = handbook::CharacterSizeId(character);
        AdjustItemInfoSize(character, copy.get(), DSizeType(size));
        // The size type is set two below the character's size, floored at 0; for example a size 4
        // character's strike gets size type 2, so under the older rule it counts as light for
        // every size above 0.
        copy->SetSizeType(DSizeType(size <= 1 ? 0 : size - 2));
        unarmed = AddItemWithInfoToCharacter(character, copy.get(), kItemFlagUnarmed, kSizeNone, true, true);
        if (unarmed == nullptr)
            return;
    }
    auto* weapon = dynamic_cast<DWeaponInfo*>(unarmed->GetItemInfo());
    // Only the character's own changed copy gets monk damage, so an unflagged unarmed item stays
    // as it is.
    if (weapon == nullptr || !weapon->HasInfoFlag(DItemInfo::kInfoFlagChanged))
        return;
    if (CharacterMonkLevel(character, DCharacter::kVariableMonkDamage) != 0) {
        // Read before the flag is set below, so the group placement runs only on the first monk
        // pass.
        const bool newMonk = !weapon->HasWeaponFlag(DWeaponInfo::kFlagMonkDamageSet);
        DWeaponDamageValues values = weapon->GetDamageValues();
        SetDamageValuesForUnarmedMonk(character, values);
        weapon->SetDamageValues(values);
        weapon->AddWeaponFlag(DWeaponInfo::kFlagMonkDamageSet);
        // A new monk fights with his fists: his unarmed strike is his first attack group's
        // unless that group holds something already.
        if (newMonk) {
            const DOffenseGroup* first = character->GetOffenseGroup(0);
            // Skipped when the strike is already in some group or the first group has items, so a
            // chosen weapon is never displaced.
            if (!character->IsWeaponInAnyGroup(unarmed->GetItemId()) && (first == nullptr || first->GetOffenseItemCount() == 0)) {
                unsigned flags = DOffenseItem::kFlagOneHand;
                if (IsWeaponLight(character, weapon))
                    flags |= DOffenseItem::kFlagLight;
                character->AddOffenseToGroup(DOffenseItem::kOffenseWeapon, unarmed->GetItemId(), flags, 0);
                if (unarmed->GetItemLocation() == kLocationCarried)
                    EquipItem(character, unarmed, true);
            }
        }
    } else if (weapon->HasWeaponFlag(DWeaponInfo::kFlagMonkDamageSet)) {
        // No monk any more: a plain unarmed strike takes its place.
        character->RemoveWeaponFromAllGroups(unarmed->GetItemId());
        // The removed item is rebuilt by the recursive call as a plain copy; that copy has no monk
        // flag and no monk level, so the recursion ends there.
        character->RemoveItem(unarmed->GetItemId());
        SetupUnarmedAttack(character);
    }
}

// Fills only the first end from the first monk damage row for the character's size whose Level is
// at least the monk level, for example rows at 4 and 8 give level 5 the row for 8; with no row the
// values stay unchanged.
void DHandBook::SetDamageValuesForUnarmedMonk(DCharacter* character, DWeaponDamageValues& values)
{
    if (character == nullptr)
        return;
    const int size = handbook::CharacterSizeId(character);
    const int level = CharacterMonkLevel(character, DCharacter::kVariableMonkDamage);
    handbook::FirstRow(
        QStringLiteral("SELECT DieCount, DieId FROM %1 WHERE (SizeId=?) AND (?<=[Level]) ORDER BY [Level]")
            .arg(handbook::TableName(kTableInfoMonkUnarmedDamage)),
        [&](odbc::PreparedStatement& statement) {
            statement.setInt(1, size);
            statement.setInt(2, level);
        },
        [&values](odbc::ResultSet* row) {
            values.dieCount[0] = int(row->getLong(QStringLiteral("DieCount")));
            values.dieId[0] = int(row->getLong(QStringLiteral("DieId")));
        });
}

int DHandBook::GetMightyFistsBonus(DCharacter* character)
{
    if (character == nullptr)
        return 0;
    // The list ends at the first null GUID and the first worn amulet found wins, its index plus
    // one being the bonus.
    for (int i = 0; !kWondrousAmuletOfMightyFists[i].isNull(); ++i)
        if (handbook::HasWornItem(character, kItemWondrous, kWondrousAmuletOfMightyFists[i]))
            return i + 1;
    return 0;
}

int DHandBook::CharacterMonkLevel(DCharacter* character, int variable)
{
    if (character == nullptr)
        return 0;
    // A missing or negative class level counts as 0 before the variable, which may itself be
    // negative, is added.
    const int level = std::max(character->GetClassLevel(kClassMonk), 0);
    return DSaturate(qint64(level) + character->GetVariable(variable));
}

FCString DHandBook::BuildWeaponDamageString(const DWeaponDamageValues& values, bool bothEnds, int bonus)
{
    // Each end prints its own dice followed by the same signed bonus, and a die of 1 prints the
    // count alone, so 2 flat points show as "2".
    const auto head = [&values, bonus](int end) {
        QString text = values.dieId[end] == 1 ? QString::number(values.dieCount[end])
                                              : QString(BuildDieString(float(values.dieCount[end]), values.dieId[end]));
        if (bonus != 0)
            text += FCString::numberWithSign(bonus);
        return text;
    };
    QString text = head(0);
    // The second end appears after a slash only when asked for and when it has at least one die.
    if (bothEnds && values.dieCount[1] >= 1)
        text += QLatin1Char('/') + head(1);
    return FCString(text);
}

FCString DHandBook::BuildWeaponDamageString(DItemInfo* record)
{
    if (record == nullptr)
        return FCString();
    // Damage dice come from the base record while the magic bonus comes from the record passed in.
    const auto* weapon = dynamic_cast<const DWeaponInfo*>(record->GetBaseItemInfo());
    if (weapon == nullptr)
        return FCString();
    return BuildWeaponDamageString(weapon->GetDamageValues(), true, record->GetMagicBonus());
}

FCString DHandBook::BuildWeaponDamageString(DWeaponInfo* weapon)
{
    if (weapon == nullptr)
        return FCString();
    return BuildWeaponDamageString(weapon->GetDamageValues(), true, weapon->GetMagicBonus());
}

FCString DHandBook::BuildWeaponDamageString(DCharacter* character, DItem* item)
{
    const DWeaponInfo* weapon = BaseWeapon(item);
    if (weapon == nullptr)
        return FCString();
    return FCString(QString(BuildWeaponDamageString(weapon->GetDamageValues(), true, item->GetMagicBonus())) +
                    QString(BuildBonusDamageString(character, item)));
}

FCString DHandBook::BuildSimpleWeaponDamageString(int count1, int die1, int count2, int die2)
{
    DWeaponDamageValues values;
    values.dieCount[0] = count1;
    values.dieId[0] = die1;
    values.dieCount[1] = count2;
    values.dieId[1] = die2;
    // Passing false prints only the first end; the second is printed by its own call so that any
    // count other than zero, even a negative one, shows.
    QString text = BuildWeaponDamageString(values, false, 0);
    if (count2 != 0) {
        DWeaponDamageValues second;
        second.dieCount[0] = count2;
        second.dieId[0] = die2;
        text += QLatin1Char('/') + QString(BuildWeaponDamageString(second, false, 0));
    }
    return FCString(text);
}

namespace {

// How often the holder (a creature or its race) has Improved Natural Attack with the attack's kind.
int ImprovedNaturalAttackCount(DCharRaceBase* holder, const DAttackInfo* attack)
{
    // Counts the feat taken with this attack's GUID and the attack target, on either a creature or
    // its race.
    return holder->GetFeatCount(kFeatImprovedNaturalAttack, attack->GetItemGuid(),
                                DCharRaceBase::MakeTargetGuid(DOffenseItem::kOffenseAttack));
}

} // namespace

FCString DHandBook::BuildOffenseDamageString(DCharacter* character, DOffenseItem* entry)
{
    if (character == nullptr || entry == nullptr)
        return FCString();
    DWeaponDamageValues values;
    int magic = 0;
    DChosenItem* item = nullptr;
    // Anything that is not a natural attack is looked up as a carried item and must be a weapon.
    if (entry->GetOffenseType() != DOffenseItem::kOffenseAttack) {
        item = character->GetItem(entry->GetOffenseId());
        const DWeaponInfo* weapon = BaseWeapon(item);
        if (weapon == nullptr)
            return FCString();
        values = weapon->GetDamageValues();
        // The unarmed strike takes its bonus from Mighty Fists instead of the item's magic bonus.
        magic = weapon->GetItemGuid() == kWeaponUnarmed ? GetMightyFistsBonus(character) : item->GetMagicBonus();
    } else {
        const DAttackInfo* attack = character->GetAttack(entry->GetOffenseId());
        if (attack == nullptr)
            return FCString();
        values.dieCount[0] = attack->GetDamageDieCount();
        values.dieId[0] = attack->GetDamageDieId();
        // Improved Natural Attack: one die step up for each time the creature took it with this
        // attack beyond what its race's own dice hold (a block's dice count its feats).
        int steps = ImprovedNaturalAttackCount(character, attack);
        // Subtracting the race's count leaves only the creature's own extra feats; a count of zero
        // or less adds no steps.
        if (DRace* race = character->GetRace())
            steps -= ImprovedNaturalAttackCount(race, attack);
        for (int step = 0; step < steps; ++step) {
            int count = 0;
            int die = 0;
            // Stops at the first die that has no change record, keeping the last dice reached.
            if (!GetDamageChange(values.dieCount[0], values.dieId[0], count, die, true))
                break;
            values.dieCount[0] = count;
            values.dieId[0] = die;
        }
        // The larger of the amulet and the attack's enhancement applies; they do not add.
        magic = std::max(GetMightyFistsBonus(character), attack->GetEnhancementBonus());
    }
    // The damage modifier and the magic bonus are added in 64 bits and saturated into int.
    const int bonus = DSaturate(qint64(GetWeaponDamageModifier(character, entry)) + magic);
    QString text = BuildWeaponDamageString(values, entry->HasOffenseFlag(DOffenseItem::kFlagDouble), bonus);
    // Extra dice from abilities and bonus tables exist only for items, not natural attacks.
    if (item != nullptr)
        text += QString(BuildBonusDamageString(character, item));
    return FCString(text);
}

// Sums extra dice per die type from a custom item's special abilities and from the base item's
// damage bonus rows, then prints each positive sum in die-type order; for example two abilities
// each adding one die of type 6 print "+2d6".
FCString DHandBook::BuildBonusDamageString(DCharacter* character, DItem* item)
{
    Q_UNUSED(character);
    if (item == nullptr)
        return FCString();
    qint64 sums[kDieTypeCount] = {};
    // Only custom magic items contribute special abilities; every item with a base record is still
    // checked for base damage bonuses.
    if (const auto* custom = dynamic_cast<const DCustomMagicItemInfo*>(item->GetItemInfo())) {
        const auto& abilities = custom->GetSpecialAbilityArray();
        for (int i = 0; i < abilities.GetSize(); ++i)
            if (const DMagicSpecialAbility* ability = abilities.GetAt(i))
                AddBonusDice(kTableInfoWeaponBonusesSpecial, ability->GetType(), nullptr, sums);
    }
    if (const DItemInfo* base = item->GetBaseItemInfo()) {
        const QUuid guid = base->GetItemGuid();
        AddBonusDice(kTableInfoWeaponBonusesDamage, 0, &guid, sums);
    }
    QString text;
    for (int dieType = 0; dieType < kDieTypeCount; ++dieType)
        if (sums[dieType] > 0)
            text += QLatin1Char('+') + QString(BuildDieString(float(DSaturate(sums[dieType])), dieType));
    return FCString(text);
}

FCString DHandBook::BuildWeaponCriticalString(DCharacter* character, DItem* item, bool bothEnds)
{
    DWeaponInfo* weapon = BaseWeapon(item);
    if (weapon == nullptr)
        return FCString();
    int keen = 0;
    // Any number of keen abilities counts once.
    for (int ability : kKeenAbilities)
        if (item->HasSpecialAbility(ability))
            keen = 1;
    return BuildWeaponCriticalString(character, weapon, bothEnds, keen);
}

FCString DHandBook::BuildWeaponCriticalString(DCharacter* character, DWeaponInfo* weapon, bool bothEnds, int keen)
{
    if (weapon == nullptr)
        return FCString();
    // Improved Critical with the weapon itself or with what it acts as adds one to the threat
    // multiplier.
    int multiplier = 1;
    if (character != nullptr) {
        const QUuid oneHand = DCharRaceBase::MakeTargetGuid(1);
        const QUuid actsAs = weapon->GetActsAsWeaponId();
        if (character->GetFeat(kFeatImprovedCritical, QUuid(), weapon->GetItemGuid(), oneHand) != nullptr ||
            (!actsAs.isNull() && character->GetFeat(kFeatImprovedCritical, QUuid(), actsAs, oneHand) != nullptr))
            ++multiplier;
    }
    // Under game style 1 keenness does not stack with Improved Critical.
    if (DDatabase::gameStyle == 1 && multiplier > 1)
        keen = 0;
    // Keenness adds one more unless game style 1 zeroed it above.
    multiplier = DSaturate(qint64(multiplier) + keen);
    const DWeaponCritValues crit = weapon->GetCriticalValues();
    qint64 threat = crit.critMin;
    if (multiplier != 1) {
        // A stored minimum of 0 is treated as a threat of 20 alone before it is widened.
        if (threat == 0)
            threat = 20;
        // The threat width is multiplied: 19 with multiplier 2 gives 21 - 2 * 2 = 17, so "17-20",
        // and 0 with multiplier 2 gives 19.
        threat = 21 - (21 - threat) * multiplier;
    }
    return BuildSimpleWeaponCriticalString(DSaturate(threat), crit.multiplier[0], crit.multiplier[1], bothEnds);
}

FCString DHandBook::BuildSimpleWeaponCriticalString(int threatMin, int multiplier1, int multiplier2, bool bothEnds)
{
    QString text;
    // A minimum of 0 leaves out the range, so only "x2" prints; otherwise the result reads like
    // "19-20/x2".
    if (threatMin != 0)
        text = QStringLiteral("%1-%2/").arg(threatMin).arg(20);
    if (multiplier1 != 0)
        text += QLatin1Char('x') + QString::number(multiplier1);
    if (bothEnds && multiplier2 != 0)
        text += QStringLiteral("/x") + QString::number(multiplier2);
    return FCString(text);
}

FCString DHandBook::BuildWeaponRangeString(DCharacter* character, DWeaponInfo* weapon)
{
    // No weapon or no range increment prints a dash.
    if (weapon == nullptr || weapon->GetRangeIncrement() == 0)
        return FCString("-");
    qint64 range = weapon->GetRangeIncrement();
    if (character != nullptr && character->HasFeat(kFeatFarShot, QUuid(), QUuid()))
        range = weapon->GetCanBeThrown() ? range * 2 : qint64(double(range) * 1.5);
    return FCString(QStringLiteral("%1 ft").arg(DSaturate(range)));
}
