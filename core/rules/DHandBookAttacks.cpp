// Attack bonuses of weapons and natural attacks with their breakdown, attack sequences and
// damage modifiers.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DRulesStrings.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"
#include "System/UIListItems.h"

#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>

namespace {

using handbook::kSkillExotic;
using handbook::kVariableMonkBaseAttack;
using handbook::kVariableMonkFlurry;
// Family id treated as bows here: it gates the Strength-limit penalty on ranged attacks and every
// bracers of archery bonus.
constexpr int kWeaponFamilyBow = 1;
// A weapon record's range type when used at range (thrown or shot).
constexpr int kRangeRanged = 1;
// A halfling's racial bonus on attacks with thrown weapons and slings.
constexpr int kHalflingThrowBonus = 1;

// Modifier from the character's current Strength score, computed the same way as every other
// ability modifier through GetAbilityModifier.
int StrengthModifier(DCharacter* character) { return DHandBook::GetAbilityModifier(character->GetAbilityStat(kAbilityStrength)); }

// Feat check with both extra guids left null, so the feat must be held with no sub-choice or
// target.
bool Has(DCharacter* character, const QUuid& feat) { return character->HasFeat(feat, QUuid(), QUuid()); }

using handbook::BaseWeapon;

// Natural attacks are not items, so they give null here; any other entry is looked up by its
// offense id and can still be null when no item has that id.
DChosenItem* OffenseItem(DCharacter* character, const DOffenseItem* entry)
{
    return entry->GetOffenseType() == DOffenseItem::kOffenseAttack ? nullptr : character->GetItem(entry->GetOffenseId());
}

// Adds in 64 bits and narrows once with DSaturate, so the int parts cannot overflow while they are
// added up.
int Sum(std::initializer_list<int> parts)
{
    qint64 total = 0;
    for (int part : parts)
        total += part;
    return DSaturate(total);
}

// The rows of an attack's breakdown: the first one where the caller says, each further one
// after the one before.
class BreakdownRows
{
public:
    // Only a double weapon shown in a view gets a heading row. The first end's heading goes to the
    // top of the view; the second end's is appended at the bottom, so the two breakdowns read
    // first then second.
    BreakdownRows(QTreeWidget* view, bool doubleWeapon, bool secondEnd) : mView(view)
    {
        if (mView == nullptr || !doubleWeapon)
            return;
        Add(secondEnd ? QStringLiteral("Second:") : QStringLiteral("First:"), QString(), !secondEnd);
    }

    // A zero value is left out unless always is set. The first row of an instance with no heading
    // is put at the top of the view; every later row follows the one before it.
    void Row(const QString& label, int value, bool always = false)
    {
        if (mView == nullptr || (value == 0 && !always))
            return;
        Add(label, QString::number(value), mPrevious == nullptr);
    }

private:
    // The item is made without a parent and inserted right after the previous row, so one
    // breakdown stays together even when the view already holds rows from another call.
    void Add(const QString& label, const QString& value, bool atTop)
    {
        auto* item = new UIListViewItem(static_cast<QTreeWidget*>(nullptr));
        item->setText(0, label);
        item->setText(1, value);
        if (mPrevious != nullptr)
            mView->insertTopLevelItem(mView->indexOfTopLevelItem(mPrevious) + 1, item);
        else if (atTop)
            mView->insertTopLevelItem(0, item);
        else
            mView->addTopLevelItem(item);
        mPrevious = item;
    }

    // May be null, in which case no row is ever added.
    QTreeWidget* mView = nullptr;
    // The last row inserted, not owned here: once inserted, the item belongs to the view.
    QTreeWidgetItem* mPrevious = nullptr;
};

// How many attacks an off-hand weapon gets from the two-weapon feats; the last that applies wins.
int OffHandAttacks(DCharacter* character, int attacks)
{
    // Each later check overwrites the earlier one, so the highest tier held wins: Improved plus
    // Perfect gives 4. With none of these feats the passed count comes back unchanged; callers
    // pass 1.
    if (Has(character, kFeatImprovedTwoWeaponFighting) || Has(character, kFeatImprovedMultiWeaponFighting))
        attacks = 2;
    if (Has(character, kFeatGreaterTwoWeaponFighting) || Has(character, kFeatGreaterMultiWeaponFighting))
        attacks = 3;
    if (Has(character, kFeatPerfectTwoWeaponFighting) || Has(character, kFeatPerfectMultiWeaponFighting))
        attacks = 4;
    return attacks;
}

} // namespace

// Fills the bonus parts shared by every attack; rangeType 0 is melee. Values are reset first, so a
// null character leaves them all zero and returns 0.
int DHandBook::GetAttackValues(DCharacter* character, int rangeType, DAttackValues& values)
{
    values = DAttackValues();
    if (character == nullptr)
        return 0;
    values.base = character->GetCharacterStat(kStatBaseAttack);
    // Melee uses Strength unless the creature has none; everything else Dexterity.
    values.ability = rangeType == 0 && !character->IsNullAbility(kAbilityStrength) ? kAbilityStrength : kAbilityDexterity;
    values.abilityModifier = GetAbilityModifier(character->GetAbilityStat(values.ability));
    if (const DSizeInfo* size = character->GetSizeInfo())
        values.size = size->GetAttackArmorMod();
    values.misc = character->GetCharacterStat(kStatAttackAdjust);
    values.armorPenalty = character->GetCharacterStat(kStatNonProficientPenalty);
    // Epic bonus only above level 20 and not for a creature whose only class is its racial one:
    // level 21 or 22 gives 1, 23 gives 2, 25 gives 3.
    const int level = character->GetEpicProgressLevel();
    const bool raceClassOnly = character->GetRaceClassPointer() != nullptr && character->GetClassCount() <= 1;
    if (level > 20 && !raceClassOnly)
        values.epic = (level - 21) / 2 + 1;
    return Sum({values.base, values.abilityModifier, values.size, values.misc, values.armorPenalty, values.epic});
}

// Refines the general values for one weapon or natural attack: ranged bows may lose accuracy,
// melee may switch to Dexterity through Weapon Finesse. values.epic stays filled, but it is not
// part of this sum.
int DHandBook::GetAttackValues(DCharacter* character, int offenseType, int offenseId, DWeaponRangeType rangeType,
                               DAttackValues& values)
{
    GetAttackValues(character, rangeType, values);
    // The general call already reset values and returned 0 for a null character; this stops the
    // refinement steps from using it.
    if (character == nullptr)
        return 0;
    if (rangeType != 0) {
        // Only under game style 1 and only for a bow that adds Strength (apply type 0): when the
        // Strength modifier is below the bow's maximum, misc drops by 2. With a maximum of 3, a
        // modifier of 1 costs 2; a modifier of 3 or more costs nothing.
        if (offenseType == DOffenseItem::kOffenseWeapon && DDatabase::gameStyle == 1) {
            // A bow that cannot take the archer's full Strength costs him accuracy.
            const DWeaponInfo* weapon = BaseWeapon(character->GetItem(offenseId));
            if (weapon != nullptr && weapon->GetFamilyId() == kWeaponFamilyBow && weapon->GetApplyStrModType() == 0 &&
                StrengthModifier(character) < weapon->GetMaxStrBonus())
                values.misc -= 2;
        }
    } else if (DoesCharacterHaveFeatForOffense(character, kFeatWeaponFinesse, offenseId, offenseType) &&
               character->GetAbilityStat(kAbilityStrength) < character->GetAbilityStat(kAbilityDexterity)) {
        // Finesse switches only when the Dexterity score is higher than the Strength score; the
        // scores are compared, not the modifiers.
        values.ability = kAbilityDexterity;
        values.abilityModifier = GetAbilityModifier(character->GetAbilityStat(kAbilityDexterity));
    }
    return Sum({values.base, values.abilityModifier, values.size, values.misc, values.armorPenalty});
}

// Total attack bonus of one offense entry, built either from a natural attack or from an item.
// secondEnd computes the other end of a double weapon. When view is given, the parts are also
// written as breakdown rows. A missing attack or item returns 0 with empty values.
int DHandBook::GetOffenseBonus(DCharacter* character, DOffenseItem* entry, DOffenseBonusValues& values, bool secondEnd,
                               QTreeWidget* view)
{
    values = DOffenseBonusValues();
    if (character == nullptr || entry == nullptr)
        return 0;
    const int type = entry->GetOffenseType();
    const int id = entry->GetOffenseId();
    if (type == DOffenseItem::kOffenseAttack) {
        DAttackInfo* attack = character->GetAttack(id);
        if (attack == nullptr)
            return 0;
        // The natural attack's item id is what finesse and focus checks receive as the offense id
        // here.
        GetAttackValues(character, DOffenseItem::kOffenseAttack, attack->GetItemId(), attack->GetRangeType(), values);
        // Secondary natural attacks take -5; Improved Multiattack is checked first, so it gives +5
        // instead of +3, never both. A secondary attack with Multiattack nets -2.
        if (!entry->HasOffenseFlag(DOffenseItem::kFlagPrimary)) {
            values.handOrder = -5;
            if (Has(character, kFeatImprovedMultiAttack))
                values.feat += 5;
            else if (Has(character, kFeatMultiAttack))
                values.feat += 3;
        }
        // Focus feats add up: Focus 1, Greater 1, Epic 2, plus 1 for Epic Prowess, so a maximum of
        // +5.
        values.feat += DoesCharacterHaveFeatForOffense(character, kFeatWeaponFocus, id, type) ? 1 : 0;
        values.feat += DoesCharacterHaveFeatForOffense(character, kFeatGreaterWeaponFocus, id, type) ? 1 : 0;
        values.feat += DoesCharacterHaveFeatForOffense(character, kFeatEpicWeaponFocus, id, type) ? 2 : 0;
        values.feat += Has(character, kFeatEpicProwess) ? 1 : 0;
        // Enhancement bonuses do not stack: the better of the attack's own and the fists'.
        values.magic = std::max(GetMightyFistsBonus(character), attack->GetEnhancementBonus());
    } else {
        DChosenItem* item = character->GetItem(id);
        if (item == nullptr)
            return 0;
        DItemInfo* info = item->GetBaseItemInfo();
        DWeaponInfo* weapon = dynamic_cast<DWeaponInfo*>(info);
        const auto* offense = dynamic_cast<DOffenseInfo*>(info);
        // Items without offense info are treated as melee (range type 0).
        GetAttackValues(character, type, id, offense != nullptr ? offense->GetRangeType() : 0, values);
        quint32 flags = entry->GetOffenseFlags();
        if (secondEnd) {
            // The second end of a double weapon counts as a light off-hand weapon.
            flags &= ~DOffenseItem::kFlagMainHand;
            flags |= DOffenseItem::kFlagLight;
        }
        bool offHand = false;
        // Hand penalties when several weapons are wielded: main hand -4 with a light partner, else
        // -6; off hand -8 if light, else -10. A main hand with a light off-hand weapon therefore
        // starts at -4 and -8.
        if ((flags & DOffenseItem::kFlagSeveral) != 0) {
            if ((flags & DOffenseItem::kFlagMainHand) != 0) {
                values.handOrder = (flags & DOffenseItem::kFlagLightPartner) != 0 ? -4 : -6;
            } else {
                values.handOrder = (flags & DOffenseItem::kFlagLight) != 0 ? -8 : -10;
                offHand = true;
            }
        } else if ((flags & DOffenseItem::kFlagOneHand) != 0 && (flags & DOffenseItem::kFlagMainHand) == 0) {
            // A light weapon wielded alone fights as any other: only the off hand costs.
            values.handOrder = -4;
            offHand = true;
        }
        // A ranger counts as having the two-weapon feats only under a light load and with an
        // armour weight type of 0 or less.
        const bool rangerLight = character->IsClass(kClassRanger) && character->GetCharacterStat(kStatLoad) == kLoadLight &&
                                 GetArmorWeightType(character) <= 0;
        // Outside game style 1, the off hand gains +4 from ambidexterity or its equivalents.
        if (DDatabase::gameStyle != 1 && offHand &&
            (rangerLight || Has(character, kFeatAmbidexterity) || Has(character, kFeatMultidexterity)))
            values.feat += 4;
        // The two-weapon feats give +2 to both hands. Under game style 1 the off hand gets 4 more,
        // so a light off-hand weapon goes from -8 to -2, level with the main hand's -4 + 2.
        if ((flags & DOffenseItem::kFlagSeveral) != 0 &&
            (rangerLight || Has(character, kFeatTwoWeaponFighting) || Has(character, kFeatMultiWeaponFighting))) {
            values.feat += 2;
            if (DDatabase::gameStyle == 1 && offHand)
                values.feat += 4;
        }
        // The exotic focus feature counts as Weapon Focus, and the two together still give only 1.
        const bool exotic = weapon != nullptr && weapon->GetSkillType() == kSkillExotic;
        if (DoesCharacterHaveFeatForOffense(character, kFeatWeaponFocus, id, type) ||
            (exotic && character->HasFeatureWithId(kFeatureExoticFocus, kFeaturesAll, QUuid())))
            values.feat += 1;
        values.feat += DoesCharacterHaveFeatForOffense(character, kFeatGreaterWeaponFocus, id, type) ? 1 : 0;
        values.feat += DoesCharacterHaveFeatForOffense(character, kFeatEpicWeaponFocus, id, type) ? 2 : 0;
        values.feat += Has(character, kFeatEpicProwess) ? 1 : 0;
        // Two-handed and double weapons are checked for proficiency as wielded two-handed.
        const bool twoHanded = (flags & (DOffenseItem::kFlagTwoHands | DOffenseItem::kFlagDouble)) != 0;
        // Without proficiency the penalty is -4. For exotic weapons a relief variable, capped at
        // 4, can cancel it but never turn it into a bonus: relief 6 gives 0.
        if (!IsCharacterProfWithWeapon(character, weapon, twoHanded, true)) {
            values.miscModifier -= 4;
            if (exotic)
                values.miscModifier += std::min(character->GetVariable(DCharacter::kVariableExoticPenaltyRelief), 4);
        } else {
            // Bracers count only when the character is also proficient under the second check, the
            // one with its last argument false.
            const int bracers = GetBracersOfArcheryEquipBonus(character, weapon);
            if (bracers != 0 && IsCharacterProfWithWeapon(character, weapon, twoHanded, false))
                values.miscModifier += bracers;
        }
        // The unarmed strike is the striker's own body: always his size, whatever size the
        // record was made for.
        if (DDatabase::bUseRevisedWeaponSize && weapon != nullptr && weapon->GetItemGuid() != kWeaponUnarmed)
            values.miscModifier -= 2 * std::abs(handbook::CharacterSizeId(character) - weapon->GetWielderSize());
        // A weapon used one-handed takes -2 when bit 1 of its weapon uses for this character is
        // clear.
        if ((flags & DOffenseItem::kFlagOneHand) != 0 && (GetCharacterWeaponUses(character, weapon, false) & 1) == 0)
            values.miscModifier -= 2;
        // The unarmed strike's enhancement comes only from the mighty fists bonus, never from the
        // item's record.
        if (weapon != nullptr && weapon->GetItemGuid() == kWeaponUnarmed)
            values.magic = GetMightyFistsBonus(character);
        else
            values.magic = item->GetMagicBonus();
        // Masterwork adds 1 only while the item has no magic bonus, since an enhancement takes its
        // place.
        if (item->HasItemFlag(DItem::kFlagMasterwork) && item->GetMagicBonus() == 0)
            values.miscModifier += 1;
        // Halflings throw and sling well.
        const DRace* race = character->GetRace();
        if (race != nullptr && race->GetRaceFamilyId() == handbook::kRaceFamilyHalfling && weapon != nullptr &&
            (weapon->GetItemGuid() == kWeaponSling ||
             (weapon->GetCanBeThrown() && offense != nullptr && offense->GetRangeType() == kRangeRanged)))
            values.miscModifier += kHalflingThrowBonus;
        // Set last, so every hand and order penalty above is cancelled, while the feat bonuses
        // computed from the same flags stay.
        if (character->HasSpecialAttack(kRaceSpecialAttackSuperiorTwoWeaponFighting_Ex))
            values.handOrder = 0;
    }
    if (view != nullptr) {
        BreakdownRows rows(view, entry->HasOffenseFlag(DOffenseItem::kFlagDouble), secondEnd);
        rows.Row(QStringLiteral("Base"), values.base, true);
        // Guards the index into gModStrings; an out-of-range ability is labelled as Strength.
        const int ability = values.ability >= 0 && values.ability < kAbilityCount ? values.ability : kAbilityStrength;
        rows.Row(QString::fromLatin1(gModStrings[ability]) + QStringLiteral(" Mod"), values.abilityModifier);
        rows.Row(QStringLiteral("Size Mod"), values.size);
        rows.Row(QStringLiteral("AC Penalty"), values.armorPenalty);
        rows.Row(QStringLiteral("Misc."), values.misc);
        rows.Row(QStringLiteral("Hand/Order Mod"), values.handOrder);
        rows.Row(QStringLiteral("Misc. Mod"), values.miscModifier);
        rows.Row(QStringLiteral("Feat. Mod"), values.feat);
        rows.Row(QStringLiteral("Magic Mod"), values.magic);
    }
    // Unlike GetAttackValues, this total also counts the epic bonus.
    return Sum({values.base, values.abilityModifier, values.size, values.armorPenalty, values.epic, values.misc,
                values.miscModifier, values.handOrder, values.feat, values.magic});
}

// Text of the total bonus, e.g. "+7", or "+7/+3" for a double weapon. Both passes write to the
// same view, first end at the top and second end below it.
FCString DHandBook::BuildOffenseBonusString(DCharacter* character, DOffenseItem* entry, QTreeWidget* view)
{
    if (character == nullptr || entry == nullptr)
        return FCString();
    DOffenseBonusValues values;
    QString text = FCString::numberWithSign(GetOffenseBonus(character, entry, values, false, view));
    if (entry->HasOffenseFlag(DOffenseItem::kFlagDouble))
        text += QLatin1Char('/') + QString(FCString::numberWithSign(GetOffenseBonus(character, entry, values, true, view)));
    return FCString(text);
}

// Full attack sequence text. A natural attack gives only its signed bonus, an item that is not a
// weapon gives an empty string, and a double weapon gets a second sequence after ';'.
FCString DHandBook::BuildOffenseAttackString(DCharacter* character, DOffenseItem* entry)
{
    if (character == nullptr || entry == nullptr)
        return FCString();
    DOffenseBonusValues values;
    int total = GetOffenseBonus(character, entry, values, false, nullptr);
    if (entry->GetOffenseType() == DOffenseItem::kOffenseAttack)
        return FCString::numberWithSign(total);
    DChosenItem* item = OffenseItem(character, entry);
    if (item == nullptr || item->GetBaseItemType() != kItemWeapon)
        return FCString();
    DWeaponInfo* weapon = BaseWeapon(item);
    // The attack values are recomputed for the weapon's own range type and passed as the base for
    // BuildAttackString.
    const int rangeType = weapon != nullptr ? weapon->GetRangeType() : 0;
    DAttackValues attack;
    GetAttackValues(character, rangeType, attack);
    bool monk = false;
    if (weapon != nullptr && weapon->GetIsMonkUnarmed())
        monk = (DDatabase::gameStyle == 1 ? CharacterMonkLevel(character, kVariableMonkFlurry)
                                          : character->GetVariable(kVariableMonkBaseAttack)) != 0;
    int maxAttacks = 4;
    // An off-hand weapon never flurries. Its attack count comes from the two-weapon feats in melee
    // and is fixed at 1 at range.
    if (entry->HasOffenseFlag(DOffenseItem::kFlagSeveral) && !entry->HasOffenseFlag(DOffenseItem::kFlagMainHand)) {
        monk = false;
        maxAttacks = rangeType == 0 ? OffHandAttacks(character, 1) : 1;
    }
    const bool flurry = entry->HasOffenseFlag(DOffenseItem::kFlagFlurry) && monk;
    // Outside game style 1, a flurry swaps the base attack for the monk's base attack variable:
    // total 10 with base 6 and monk base 8 becomes 12.
    if (flurry && DDatabase::gameStyle != 1) {
        total = DSaturate(qint64(total) - attack.base);
        attack.base = character->GetVariable(kVariableMonkBaseAttack);
        total = DSaturate(qint64(total) + attack.base);
    }
    QString text = BuildAttackString(character, total, &attack, flurry, maxAttacks, 5);
    if (entry->HasOffenseFlag(DOffenseItem::kFlagDouble)) {
        const int second = GetOffenseBonus(character, entry, values, true, nullptr);
        // The second end of a double weapon is counted like an off-hand weapon and never flurries.
        const int secondAttacks = rangeType == 0 ? OffHandAttacks(character, 1) : 1;
        text += QLatin1Char(';') + QString(BuildAttackString(character, second, &attack, false, secondAttacks, 5));
    }
    return FCString(text);
}

// Damage modifier from Strength and feats. Natural attacks use Strength only in melee; weapons
// follow their Strength apply type. Specialization feats and style 1 item rules are added at the
// end.
int DHandBook::GetWeaponDamageModifier(DCharacter* character, DOffenseItem* entry)
{
    if (character == nullptr || entry == nullptr)
        return 0;
    const int strength = StrengthModifier(character);
    const int type = entry->GetOffenseType();
    const int id = entry->GetOffenseId();
    qint64 result = 0;
    DWeaponInfo* weapon = nullptr;
    DChosenItem* item = nullptr;
    if (type == DOffenseItem::kOffenseAttack) {
        DAttackInfo* attack = character->GetAttack(id);
        if (attack == nullptr)
            return 0;
        if (attack->GetRangeType() == 0) {
            result = strength;
            // Multipliers apply only to a positive modifier, so a negative Strength always counts
            // in full. Strength 4 on a secondary attack gives DTruncate(2.0).
            if (strength > 0) {
                if (attack->HasInfoFlag(DAttackInfo::kInfoFlagStrengthAndAHalf))
                    result = DTruncate(strength * 1.5);
                else if (!entry->HasOffenseFlag(DOffenseItem::kFlagPrimary))
                    result = DTruncate(strength * 0.5);
                else if (attack->GetOffenseCount() == 1 && !entry->HasOffenseFlag(DOffenseItem::kFlagSeveral))
                    result = DTruncate(strength * 1.5);
            }
            // An attack that takes no Strength to damage drops even a penalty.
            if (!attack->GetAttackStrengthDamage())
                result = 0;
        }
    } else {
        item = character->GetItem(id);
        if (item == nullptr)
            return 0;
        weapon = BaseWeapon(item);
        if (weapon != nullptr && weapon->GetApplyStrModType() == 0) {
            result = strength;
            if (strength > 0) {
                // Two hands give 1.5 times Strength only if the weapon allows it. A one-handed
                // weapon that is not in the main hand gets half, unless the creature has superior
                // two-weapon fighting.
                if (entry->HasOffenseFlag(DOffenseItem::kFlagTwoHands)) {
                    if (weapon->GetApply2HandedMultiplier())
                        result = DTruncate(strength * 1.5);
                } else if (entry->HasOffenseFlag(DOffenseItem::kFlagOneHand) &&
                           !entry->HasOffenseFlag(DOffenseItem::kFlagMainHand) &&
                           !character->HasSpecialAttack(kRaceSpecialAttackSuperiorTwoWeaponFighting_Ex)) {
                    result = DTruncate(strength * 0.5);
                }
                // A positive maximum replaces the multiplied value with Strength capped at that
                // maximum: Strength 4 with a maximum of 2 gives 2, even two-handed.
                if (weapon->GetMaxStrBonus() > 0)
                    result = std::min(strength, weapon->GetMaxStrBonus());
            }
        } else if (weapon != nullptr && weapon->GetApplyStrModType() == 2) {
            // Apply type 2 passes on only a Strength penalty, never a bonus.
            result = strength < 0 ? strength : 0;
        }
    }
    // Specialization gives 2, Greater 2 and Epic 4, so a maximum of +8; the exotic specialization
    // feature counts as Specialization, never on top of it.
    if (DoesCharacterHaveFeatForOffense(character, kFeatWeaponSpecialization, id, type) ||
        (weapon != nullptr && weapon->GetSkillType() == kSkillExotic &&
         character->HasFeatureWithId(kFeatureExoticSpecialization, kFeaturesAll, QUuid())))
        result += 2;
    result += DoesCharacterHaveFeatForOffense(character, kFeatGreaterWeaponSpecialization, id, type) ? 2 : 0;
    result += DoesCharacterHaveFeatForOffense(character, kFeatEpicWeaponSpecialization, id, type) ? 4 : 0;
    // These adjustments apply only to items under game style 1. The bracers' proficiency check
    // treats the weapon as two-handed.
    if (item != nullptr && DDatabase::gameStyle == 1) {
        // Greater bracers of archery (2 under this game style) add one to damage.
        if (GetBracersOfArcheryEquipBonus(character, weapon) >= 2 && IsCharacterProfWithWeapon(character, weapon, true, false))
            result += 1;
        const auto* custom = dynamic_cast<const DCustomMagicItemInfo*>(item->GetItemInfo());
        if (custom != nullptr && custom->GetBaseMaterialGuid() == kMaterialAlchemicalSilver)
            result -= 1;
    }
    return DSaturate(result);
}

// Whether the character holds a feat chosen for this weapon or natural attack.
bool DHandBook::DoesCharacterHaveFeatForOffense(DCharacter* character, const QUuid& feat, int offenseId, int offenseType)
{
    if (character == nullptr)
        return false;
    // Under game style 1, Weapon Finesse is held without a target: it covers every natural attack,
    // and any item CanFinesseWeapon accepts.
    if (feat == kFeatWeaponFinesse && DDatabase::gameStyle == 1 && Has(character, kFeatWeaponFinesse)) {
        if (offenseType == DOffenseItem::kOffenseAttack)
            return true;
        DChosenItem* item = character->GetItem(offenseId);
        return item != nullptr && CanFinesseWeapon(character, BaseWeapon(item));
    }
    // The target is the natural attack's item guid; for a weapon it is the weapon it acts as, or
    // else its own guid. An empty target never matches.
    QUuid target;
    if (offenseType == DOffenseItem::kOffenseAttack) {
        if (const DAttackInfo* attack = character->GetAttack(offenseId))
            target = attack->GetItemGuid();
    } else if (const DWeaponInfo* weapon = BaseWeapon(character->GetItem(offenseId))) {
        target = weapon->GetActsAsWeaponId();
        if (target.isNull())
            target = weapon->GetItemGuid();
    }
    if (target.isNull())
        return false;
    return character->GetFeat(feat, QUuid(), target, DCharRaceBase::MakeTargetGuid(offenseType)) != nullptr;
}

// Copy of the entry made as if it were the only attack used. Items lose several and light partner,
// a double weapon turns into a two-handed one, and everything becomes main hand, so
// GetOffenseBonus gives it no hand penalty.
DOffenseItem DHandBook::SingleAttackEntry(const DOffenseItem& entry, int naturalAttacks)
{
    DOffenseItem alone = entry;
    if (entry.GetOffenseType() == DOffenseItem::kOffenseAttack) {
        alone.AddOffenseFlag(DOffenseItem::kFlagPrimary);
        // One and a half times the Strength bonus only for a creature's one and only natural
        // attack, whatever weapons it wields beside it.
        alone.RemoveOffenseFlag(DOffenseItem::kFlagSeveral);
        // Several is set again when the creature has more than one natural attack, which keeps the
        // damage rules from giving 1.5 times Strength.
        if (naturalAttacks > 1)
            alone.AddOffenseFlag(DOffenseItem::kFlagSeveral);
        return alone;
    }
    if (alone.HasOffenseFlag(DOffenseItem::kFlagDouble)) {
        alone.RemoveOffenseFlag(DOffenseItem::kFlagDouble);
        alone.AddOffenseFlag(DOffenseItem::kFlagTwoHands);
    }
    alone.RemoveOffenseFlag(DOffenseItem::kFlagSeveral | DOffenseItem::kFlagLightPartner);
    alone.AddOffenseFlag(DOffenseItem::kFlagMainHand);
    return alone;
}

// False with bonus 0 when the creature cannot grapple. Otherwise the bonus is base attack plus
// Strength modifier plus the size value.
bool DHandBook::GetGrappleBonus(DCharacter* character, int& bonus)
{
    bonus = 0;
    // A swarm, like a creature without Strength, cannot grapple.
    constexpr int kSubTypeSwarm = 29;
    if (character == nullptr || character->IsNullAbility(kAbilityStrength) ||
        (character->GetRace() != nullptr && character->GetRace()->HasSubType(kSubTypeSwarm)))
        return false;
    // The special size modifier of a grapple check, by size id (Fine to Colossal).
    static constexpr int kGrappleBySize[kSizeTypeCount] = {-16, -12, -8, -4, 0, 4, 8, 12, 16};
    // Size ids outside the table add nothing; id 6 adds 8.
    const int size = handbook::CharacterSizeId(character);
    bonus = Sum({character->GetCharacterStat(kStatBaseAttack), StrengthModifier(character),
                 size >= 0 && size < kSizeTypeCount ? kGrappleBySize[size] : 0});
    return true;
}

// Only bows gain from bracers. Lesser bracers are checked first, so under game style 1 a character
// wearing both gets 1. Greater bracers are recognised only under game style 1.
int DHandBook::GetBracersOfArcheryEquipBonus(DCharacter* character, DWeaponInfo* weapon)
{
    if (character == nullptr || weapon == nullptr || weapon->GetFamilyId() != kWeaponFamilyBow)
        return 0;
    if (handbook::HasWornItem(character, kItemWondrous, kWondrousBracersOfArcheryLesser))
        return DDatabase::gameStyle == 1 ? 1 : 2;
    if (DDatabase::gameStyle == 1 && handbook::HasWornItem(character, kItemWondrous, kWondrousBracersOfArcheryGreater))
        return 2;
    return 0;
}
