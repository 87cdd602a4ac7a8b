// Magic bonuses: which of them take effect under the stacking rule, what each changes on the
// character, and the bonuses of equipped items read from the rules database.
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/database/DDatabase.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DMagicSpecialAbility.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"


namespace {

using enum handbook::MagicModifyType;
using enum handbook::MagicBonusType;
using handbook::kSourceClass;

// Bonus types 0 and 2 skip the competition and always add up.
bool Stacks(const DMagicBonus* bonus) { return bonus->GetBonusType() == 0 || bonus->GetBonusType() == 2; }

// Whether two bonuses compete for one slot: same kind, same thing modified, same target,
// unless one comes from armour and the other from a shield.
bool Competes(const DMagicBonus* a, const DMagicBonus* b)
{
    // Bonuses of a different type, modified thing or target never compete.
    if (a->GetBonusType() != b->GetBonusType() || a->GetModifyType() != b->GetModifyType() ||
        a->GetTargetData() != b->GetTargetData())
        return false;
    const DItemType sa = a->GetSourceItemType();
    const DItemType sb = b->GetSourceItemType();
    // An item's natural armour (an amulet's) is an enhancement of the creature's own, which a race,
    // a class or a template gives: the two add up.
    if (a->GetBonusType() == kBonusTypeNaturalArmor && (sa == kItemRacial) != (sb == kItemRacial))
        return false;
    // An armour's and a shield's bonus of the same type both apply.
    return !((sa == kItemArmor && sb == kItemShield) || (sa == kItemShield && sb == kItemArmor));
}

bool ValidAbility(int ability) { return ability >= 0 && ability < kAbilityCount; }

using handbook::AdjustStat;

// The armour and shields worn, as armour bonus plus enhancement.
int WornArmorValue(DCharacter* character)
{
    qint64 total = 0;
    const int slotCount = DDatabase::gameStyle == 1 ? 1 : kEquipSlotCount;
    for (int slot = 0; slot < slotCount; ++slot) {
        DArmorShieldValues values;
        DHandBook::GetArmorShieldValues(character->GetEquipment(slot), values);
        total += qint64(values.armorBonus) + values.magicBonus;
    }
    return DSaturate(total);
}

// A weapon's enhancement set from a bonus row: the item gets a changed copy of its record.
void SetWeaponEnhancement(DChosenItem* item, int bonus)
{
    // Only items whose base record is a weapon are changed.
    const auto* weapon = dynamic_cast<const DWeaponInfo*>(item->GetBaseItemInfo());
    if (weapon == nullptr)
        return;
    // The enhancement is set on a clone. A plain weapon takes the clone, flagged changed; a custom
    // magic item takes a cloned custom record that wraps it. Items of other types without a custom
    // record are left as they are.
    const FCRef<DWeaponInfo> copy(static_cast<DWeaponInfo*>(weapon->Clone()));
    copy->SetMagicBonus(bonus);
    if (item->GetItemType() == kItemWeapon) {
        copy->AddInfoFlag(DItemInfo::kInfoFlagChanged);
        item->SetItemInfo(copy.get());
    } else if (const auto* custom = dynamic_cast<const DCustomMagicItemInfo*>(item->GetItemInfo())) {
        const FCRef<DCustomMagicItemInfo> customCopy(static_cast<DCustomMagicItemInfo*>(custom->Clone()));
        customCopy->SetItemInfo(copy.get());
        item->SetItemInfo(customCopy.get());
    }
}

// Gives or takes back the bonus of every row of the query; weapon enhancement rows change
// the weapon instead.
template <class Bind>
void HandleBonusRows(DCharacter* character, DChosenItem* item, const QString& query, Bind&& bind, bool apply, int table)
{
    if (character == nullptr || item == nullptr)
        return;
    // The item keeps its reference while its bonuses come and go.
    const FCRef<DChosenItem> held = FCRetain(item);
    handbook::ForEachRow(query, bind, [&](odbc::ResultSet* row) {
        // Read again for each row, since a weapon enhancement row may have replaced the item's
        // record.
        const DItemType baseType = item->GetBaseItemType();
        switch (baseType) {
        case kItemWeapon:
        case kItemArmor:
        case kItemShield:
        case kItemRing:
        case kItemRod:
        case kItemStaff:
        case kItemWondrous: {
            // Equipment bonus rows may name a class in an optional ClassId column; a row whose
            // class the character lacks is skipped.
            if (table == kTableInfoEquipmentBonuses) {
                const int column = DRecordRow::FindOptional(row, QStringLiteral("ClassId"));
                if (column >= 0) {
                    const QUuid classGuid = row->getGUID(column);
                    if (!classGuid.isNull() && !character->IsClass(classGuid))
                        return true;
                }
            }
            // A weapon enhancement row changes the weapon's record and is never stored as a bonus.
            if (baseType == kItemWeapon && DRecordRow::Int(row, QStringLiteral("ModifyType")) == kModifyWeaponEnhancement) {
                SetWeaponEnhancement(item, DRecordRow::Int(row, QStringLiteral("Bonus")));
                return true;
            }
            break;
        }
        default: break;
        }
        // Every other row becomes a bonus tagged with the item's base type, which the stacking and
        // armour-class rules read.
        const FCRef<DMagicBonus> bonus(new DMagicBonus());
        bonus->SetData(row);
        bonus->SetSourceItemType(baseType);
        DHandBook::HandleMagicBonus(character, bonus.get(), apply);
        return true;
    });
}

} // namespace

// Adds or takes back one bonus under the stacking rule: among competing bonuses only the largest
// is in effect.
void DHandBook::HandleMagicBonus(DCharacter* character, DMagicBonus* bonus, bool apply)
{
    if (character == nullptr || bonus == nullptr)
        return;
    DMagicBonus* toApply = nullptr;
    DMagicBonus* toRemove = nullptr;
    bool compete = false;
    // A bonus taken back leaves the array before its effect is reversed.
    FCRef<DMagicBonus> removed;
    // Applying, +3 joins an applied +2: the +2 is reversed and the +3 applied. Taking back the +3
    // then applies the best one left, the +2.
    if (apply) {
        compete = true;
        toApply = bonus;
    } else if (DMagicBonus* stored = character->FindMagicBonus(bonus)) {
        removed = FCRetain(stored);
        if (stored->GetIsApplied()) {
            compete = true;
            toRemove = stored;
        }
        character->RemoveMagicBonus(stored);
    }
    if (compete && !Stacks(bonus)) {
        // The taken-back bonus has already left the array, so it cannot be chosen as its own
        // successor.
        DMagicBonus* best = GetBestBonusSameAs(character, bonus);
        if (apply) {
            // A best competitor not in effect counts as no competitor, so a new bonus goes
            // straight in.
            if (best != nullptr && !best->GetIsApplied())
                best = nullptr;
            if (best != nullptr) {
                if (bonus->GetBonus() > best->GetBonus()) {
                    toRemove = best;
                } else {
                    // The older equal or larger bonus stays in effect.
                    bonus->SetIsApplied(false);
                    toApply = nullptr;
                }
            }
        } else {
            toApply = best;
        }
    }
    // A new bonus is stored even when it is not applied, so it can take over later.
    if (apply)
        character->AddMagicBonus(bonus);
    // The old bonus is reversed before the new one is applied, so the stats never carry both.
    if (toRemove != nullptr) {
        ApplyMagicBonus(character, toRemove, false);
        toRemove->SetIsApplied(false);
    }
    // An armour bonus does not add to armour worn that is worth as much.
    if (toApply != nullptr && toApply->GetBonusType() == kBonusTypeArmor && toApply->GetModifyType() == kModifyArmorClass &&
        WornArmorValue(character) >= toApply->GetBonus()) {
        toApply->SetIsApplied(false);
        toApply = nullptr;
    }
    // Applying sets the stat change and the applied flag together, and HandleMagicBonus relies on
    // that flag when choosing what to take back.
    if (toApply != nullptr) {
        ApplyMagicBonus(character, toApply, true);
        toApply->SetIsApplied(true);
    }
}

// Largest competing bonus in the character's array, applied or not, excluding bonus itself. On a
// tie the earliest one stays.
DMagicBonus* DHandBook::GetBestBonusSameAs(DCharacter* character, DMagicBonus* bonus)
{
    if (character == nullptr || bonus == nullptr)
        return nullptr;
    DMagicBonus* best = nullptr;
    FCPointerArray<DMagicBonus>& bonuses = character->GetMagicBonusArray();
    for (int i = 0; i < bonuses.GetSize(); ++i) {
        DMagicBonus* other = bonuses.GetAt(i);
        if (other == nullptr || other == bonus || !Competes(bonus, other))
            continue;
        if (best == nullptr || other->GetBonus() > best->GetBonus())
            best = other;
    }
    return best;
}

// Changes the character by the bonus, or by its negation when taking it back. The negation is
// saturated, so it cannot overflow.
void DHandBook::ApplyMagicBonus(DCharacter* character, DMagicBonus* bonus, bool apply)
{
    if (character == nullptr || bonus == nullptr)
        return;
    const int value = apply ? bonus->GetBonus() : DSaturate(-qint64(bonus->GetBonus()));
    const int modifyType = bonus->GetModifyType();
    const int target = bonus->GetTargetData();
    switch (modifyType) {
    case kModifySkill:
        // The skill is created only when applying; taking a bonus back from a missing skill does
        // nothing.
        if (DChosenSkill* skill = GetChosenSkillForCharacter(character, bonus->GetTargetGuid(), QUuid(), apply)) {
            skill->SetMagicMod(DSaturate(qint64(skill->GetMagicMod()) + value));
            character->AddChangeFlag(DCharacter::kChangeSkillMods);
        }
        break;
    case kModifyArmorClass:
        // Racial sources go to natural armour or misc armour, every other source to magic armour;
        // armour class is recomputed either way.
        if (bonus->GetSourceItemType() == kItemRacial)
            AdjustStat(character, bonus->GetBonusType() == kBonusTypeNaturalArmor ? kStatNaturalArmor : kStatMiscArmor, value);
        else
            AdjustStat(character, kStatMagicArmor, value);
        ComputeAndSetArmorClass(character);
        break;
    case kModifyAbility:
        if (ValidAbility(target))
            AdjustCharacterAbilityStatEquipBonus(character, DAbilityStatType(target), value, false);
        break;
    case kModifyInitiative:
        AdjustStat(character, kStatMagicInitiative, value);
        ComputeAndSetInitiative(character);
        break;
    case kModifySkillsOfAbility:
        if (ValidAbility(target)) {
            character->AdjustSkillBonus(target, value);
            AdjustSkillMagicMods(character, DAbilityStatType(target), value);
        }
        break;
    case kModifyAllSkills:
        AdjustStat(character, kStatMagicSkills, value);
        AdjustSkillMagicMods(character, DAbilityStatType(-1), value);
        break;
    case kModifyAttack: AdjustStat(character, kStatAttackAdjust, value); break;
    case kModifySpeedMultiplier:
        // Ignored under game style 1.
        if (DDatabase::gameStyle != 1) {
            AdjustStat(character, kStatMagicSpeed, value);
            ComputeAndSetCharacterEncumberance(character);
        }
        break;
    case kModifySpeed:
        // Only encumbrance is recomputed; no stat is changed here, and nothing happens for class
        // sources.
        if (bonus->GetSourceItemType() != kSourceClass)
            ComputeAndSetCharacterEncumberance(character);
        break;
    case kModifyVariable:
        character->AdjustVariable(target, value);
        character->AddChangeFlag(DCharacter::kChangeAttacks);
        break;
    default:
        // Fortitude to Will map onto consecutive stats starting at kStatMagicFortitude, so both
        // orders must match.
        if (modifyType >= kModifyFortitude && modifyType <= kModifyWill)
            AdjustStat(character, kStatMagicFortitude + (modifyType - kModifyFortitude), value);
        break;
    }
}

// Runs every bonus source of an equipped item in turn. Passing apply false takes the same bonuses
// back.
void DHandBook::HandleEquipBonuses(DCharacter* character, DChosenItem* item, bool apply)
{
    if (character == nullptr || item == nullptr)
        return;
    const DItemType baseType = item->GetBaseItemType();
    const bool armorOrShield = baseType == kItemArmor || baseType == kItemShield;
    if (item->GetItemType() == kItemCustomMagic && armorOrShield)
        HandleArmorShieldSABonuses(character, item, apply);
    if (armorOrShield)
        HandleArmorShieldBonuses(character, item, apply);
    HandleStandardBonuses(character, item, kTableInfoEquipmentBonuses, apply);
    // Spells per day are recomputed after the table bonuses for a ring of wizardry.
    if (baseType == kItemRing) {
        const DItemInfo* base = item->GetBaseItemInfo();
        for (const QUuid& ring : kRingWizardry)
            if (base != nullptr && base->GetItemGuid() == ring) {
                ComputeAndSetSpellsPerDay(character);
                break;
            }
    }
    if (item->GetIsIntelligentItem())
        HandleIntelligentBonuses(character, item, apply);
}

// A positive magic bonus on armour or a shield becomes an armour class enhancement that competes
// like any other. Taking it back builds an equal bonus to find the stored one.
void DHandBook::HandleArmorShieldBonuses(DCharacter* character, DChosenItem* item, bool apply)
{
    if (character == nullptr || item == nullptr)
        return;
    const int magic = item->GetMagicBonus();
    if (magic <= 0)
        return;
    const FCRef<DMagicBonus> bonus(new DMagicBonus(kBonusTypeEnhancement, magic, kModifyArmorClass));
    bonus->SetSourceItemType(item->GetBaseItemType());
    HandleMagicBonus(character, bonus.get(), apply);
}

// Reads the bonus rows of each special ability, keyed by the ability's type.
void DHandBook::HandleArmorShieldSABonuses(DCharacter* character, DChosenItem* item, bool apply)
{
    if (character == nullptr || item == nullptr)
        return;
    const auto* custom = dynamic_cast<const DCustomMagicItemInfo*>(item->GetItemInfo());
    if (custom == nullptr)
        return;
    const auto& abilities = custom->GetSpecialAbilityArray();
    for (int i = 0; i < abilities.GetSize(); ++i)
        if (const DMagicSpecialAbility* ability = abilities.GetAt(i))
            HandleBonusesFromTable(character, item, kTableInfoArmorShieldSpecialBonuses, ability->GetType(), apply);
}

// Reads the bonus rows of each ability and each purpose power of an intelligent item.
void DHandBook::HandleIntelligentBonuses(DCharacter* character, DChosenItem* item, bool apply)
{
    if (character == nullptr || item == nullptr)
        return;
    const auto* record = dynamic_cast<const DMagicItemInfo*>(item->GetItemInfo());
    DIntelligentData* mind = record != nullptr ? record->GetIntelligentData() : nullptr;
    if (mind == nullptr)
        return;
    // Copies: a bonus may replace the item's record while the rows are read.
    const FCArray<int> abilities = mind->GetAbilityArray();
    const FCArray<int> powers = mind->GetPurposePowerArray();
    for (int i = 0; i < abilities.GetSize(); ++i)
        HandleBonusesFromTable(character, item, kTableInfoIntelligentAbilitiesBonuses, abilities.GetAt(i), apply);
    for (int i = 0; i < powers.GetSize(); ++i)
        HandleBonusesFromTable(character, item, kTableInfoIntelligentPurposePowersBonuses, powers.GetAt(i), apply);
}

// Rows keyed by the base item's guid; an item without a base record gets none.
void DHandBook::HandleStandardBonuses(DCharacter* character, DChosenItem* item, int table, bool apply)
{
    if (character == nullptr || item == nullptr)
        return;
    const DItemInfo* base = item->GetBaseItemInfo();
    if (base != nullptr)
        HandleBonusesFromTable(character, item, table, base->GetItemGuid(), apply);
}

// Keyed by guid, with the id column bracketed in the query.
void DHandBook::HandleBonusesFromTable(DCharacter* character, DChosenItem* item, int table, const QUuid& id, bool apply)
{
    HandleBonusRows(
        character, item, QStringLiteral("SELECT * FROM %1 WHERE ([Id]=?)").arg(handbook::TableName(table)),
        [&id](odbc::PreparedStatement& statement) { statement.setGUID(1, id); }, apply, table);
}

// Keyed by an int id.
void DHandBook::HandleBonusesFromTable(DCharacter* character, DChosenItem* item, int table, int id, bool apply)
{
    HandleBonusRows(
        character, item, QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(handbook::TableName(table)),
        [id](odbc::PreparedStatement& statement) { statement.setInt(1, id); }, apply, table);
}

// The query is run as given, with no parameter bound.
void DHandBook::HandleBonusesFromTable(DCharacter* character, DChosenItem* item, const FCString& query, bool apply, int table)
{
    HandleBonusRows(
        character, item, query, [](odbc::PreparedStatement&) {}, apply, table);
}

// Returns the existing skill. A missing one is added only when create is set; otherwise the result
// is null.
DChosenSkill* DHandBook::GetChosenSkillForCharacter(DCharacter* character, const QUuid& skill, const QUuid& subSkill, bool create)
{
    if (character == nullptr)
        return nullptr;
    if (DChosenSkill* chosen = character->GetSkillPointer(skill, subSkill))
        return chosen;
    if (!create)
        return nullptr;
    return AddSkill(character, skill, subSkill, 1, 0.0f, true);
}
