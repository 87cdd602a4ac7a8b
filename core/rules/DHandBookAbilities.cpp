// Ability scores and what follows from them: hit points, saving throws, initiative, armour
// class, base attack and starting gold.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenItem.h"
#include "core/character/DDieRoller.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialQuality.h"
#include "core/database/DDatabase.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DClassLevelInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DTemplateEffect.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Character flags.
constexpr unsigned kFlagKeepRaceFeatPoints = 8;
// History flags read here.
constexpr unsigned kHistoryNoHitDie = 1024;
// History entries with this flag add none of their levels to a class's base attack, but in the
// epic branch of ClassBaseAttack their levels still count towards the cap.
constexpr unsigned kHistoryNoBaseAttack = 256;
// Template effects on hit dice: 10 steps the racial die, 11 replaces every die.
constexpr int kEffectHitDieSteps = 10;
constexpr int kEffectHitDie = 11;
// An applied effect of this type grants the sub type held in its data 1 (see
// HasSubTypeOrTemplateSubType).
constexpr int kEffectSubType = 16;
// The sub type whose creatures add their Charisma to the armour class.
constexpr int kSubTypeIncorporeal = 13;
using handbook::kEpicLevel;
// More rolls than any creature has hit dice: a damaged document's level never allocates
// without bound.
constexpr int kMaxRollsPerEntry = 1000;

using handbook::AdjustStat;
using handbook::Clamp;
using handbook::kBonusTypeArmor;
using handbook::kBonusTypeEnhancement;
using handbook::kBonusTypeNaturalArmor;
using handbook::kBonusTypeShield;
using handbook::kModifyArmorClass;

// The hit die of a history entry's class after the applied template effects.
int HitDieAfterTemplates(DCharacter* character, const DClassInfo* info, const QUuid& raceClass)
{
    // Starts from the class's own die and walks the applied effects in array order, so each effect
    // sees the die left by the one before it, and the last replacement wins.
    int die = info->GetHitDieId();
    const FCPointerArray<DTemplateEffect>& effects = character->GetTemplateEffectArray();
    for (int i = 0; i < effects.GetSize(); ++i) {
        const DTemplateEffect* effect = effects.GetAt(i);
        if (effect == nullptr || !effect->GetIsApplied())
            continue;
        if (effect->GetEffectType() == kEffectHitDie)
            die = effect->GetData1();
        else if (effect->GetEffectType() == kEffectHitDieSteps &&
                 (info->GetClassGuid() == raceClass || info->GetClassType() == kClassTypeAdvance))
            die = std::min(DHandBook::AdjustDieSides(die, effect->GetData1()), effect->GetData2());
    }
    return die;
}

// What the applied animal form adds to the Constitution (data 2 / 10 of its effect).
int AnimalFormConstitution(DCharacter* character)
{
    const DTemplateEffect* form = character->GetAnimalForm();
    // Integer division truncates towards zero: a data 2 of 25 adds 2, and one of -15 adds -1.
    return form != nullptr ? form->GetData2() / 10 : 0;
}

// The race has the sub type, or an applied template effect of type 16 gives it.
bool HasSubTypeOrTemplateSubType(DCharacter* character, int subType)
{
    // Template effects are checked first; the race is consulted only when none matches, and a
    // missing race gives false.
    const FCPointerArray<DTemplateEffect>& effects = character->GetTemplateEffectArray();
    for (int i = 0; i < effects.GetSize(); ++i) {
        const DTemplateEffect* effect = effects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == kEffectSubType &&
            effect->GetData1() == subType)
            return true;
    }
    return character->GetRace() != nullptr && character->GetRace()->HasSubType(subType);
}

// The base attack of one class at a level.
int ClassBaseAttack(DCharacter* character, const QUuid& classGuid, float level)
{
    // An unknown class contributes 0.
    const DClassInfo* info = Class::getInfo(classGuid);
    if (info == nullptr)
        return 0;
    double levels = 0.0;
    // An advance class ignores the level passed in and sums the truncated levels of every history
    // entry of that class that lacks the no base attack flag.
    if (info->GetClassType() == kClassTypeAdvance) {
        qint64 sum = 0;
        for (int i = 0; i < character->GetHistoryCount(); ++i) {
            const DCharHistory* entry = character->GetHistoryAtPosition(i);
            if (entry != nullptr && entry->GetClassGuid() == classGuid && !entry->HasHistoryFlag(kHistoryNoBaseAttack))
                sum += DTruncate(entry->GetLevel());
        }
        levels = double(sum);
    } else if (info->GetClassType() == kClassTypeRacial || character->GetEpicProgressLevel() <= kEpicLevel) {
        levels = level;
    } else {
        // Above 20 class levels only the levels taken up to 20 give base attack.
        qint64 total = 0;
        qint64 sum = 0;
        const int count = character->GetHistoryCount();
        // Entries are walked in the order they were taken, skipping racial hit dice, until the
        // running total reaches the threshold. Example with a threshold of 20: fighter 12, wizard
        // 10, fighter 3 gives the wizard min(10, 20 - 12) = 8. The loop then stops at a total of
        // 22, so the later fighter entry never counts.
        for (int i = 0; i < count && total < kEpicLevel; ++i) {
            const DCharHistory* entry = character->GetHistoryAtPosition(i);
            if (entry == nullptr || entry->HasHistoryFlag(DCharHistory::kFlagRacialHitDice))
                continue;
            const qint64 n = DTruncate(entry->GetLevel());
            if (entry->GetClassGuid() == classGuid && !entry->HasHistoryFlag(kHistoryNoBaseAttack))
                sum += std::min(n, kEpicLevel - total);
            // The total grows even for entries of other classes and for entries flagged to give no
            // base attack, so those levels still use up the threshold.
            total += n;
        }
        levels = double(sum);
    }
    // The result is the class's multiplier times the levels, truncated: a multiplier of 0.75 over
    // 8 levels gives 6.
    return DTruncate(double(info->GetBaseAttackMultiplier()) * levels);
}

} // namespace

// ---- Ability scores ----

int DHandBook::GetAbilityModifierChange(int oldScore, int newScore)
{
    return GetAbilityModifier(newScore) - GetAbilityModifier(oldScore);
}

// Rolls count d6 and records each die in the order it was rolled, before sorting. The sum skips
// the dropped lowest dice. Example: 2, 5, 3, 6 on four-drop-lowest sorts to 2, 3, 5, 6 and gives
// 14. An unknown method returns 0 and leaves the dice list empty.
int DHandBook::RollAbilityStat(DRollMethodType method, FCArray<int>* dice)
{
    if (dice != nullptr)
        dice->RemoveAll();
    int count = 0;
    int dropped = 0;
    switch (method) {
    case kRollFourDropLowest:
    case kRollFourDropLowestInOrder:
    case kRollFourDropLowestOrganic:
        count = 4;
        dropped = 1;
        break;
    case kRollThree:
    case kRollThreeInOrder: count = 3; break;
    case kRollFiveDropTwoLowest:
        count = 5;
        dropped = 2;
        break;
    default: return 0;
    }
    std::vector<int> rolls;
    for (int i = 0; i < count; ++i) {
        rolls.push_back(DDieRoller::RollDie(6));
        if (dice != nullptr)
            dice->Add(rolls.back());
    }
    // Sorting ascending puts the dropped dice at the front, so the sum simply starts past them.
    std::sort(rolls.begin(), rolls.end());
    int score = 0;
    for (size_t i = size_t(dropped); i < rolls.size(); ++i)
        score += rolls[i];
    return score;
}

// Splits each racial score into an even bonus (score minus 10, or minus 11 when odd) and a base
// that restores the score. A race's 15 gives bonus 4 and base 11, and an 8 gives bonus -2 and base
// 10. Null abilities are stored as base -1 with no bonus.
void DHandBook::AssignAbilityStats(DCharacter* character)
{
    if (character == nullptr || character->GetRace() == nullptr)
        return;
    const DRace* race = character->GetRace();
    for (int ability = 0; ability < kAbilityCount; ++ability) {
        if (character->IsNullAbility(ability)) {
            character->SetAbilityStatBase(ability, -1);
            character->SetAbilityStatBonus(ability, 0);
            continue;
        }
        const qint64 score = race->GetAbility(ability);
        const qint64 bonus = score % 2 != 0 ? score - 11 : score - 10;
        // A thinking creature keeps at least the Intelligence that class levels need.
        const qint64 lowest = ability == kAbilityIntelligence && !character->IsMonsterClassOnly() ? 3 : 1;
        character->SetAbilityStatBase(ability, Clamp(std::max(score, lowest) - bonus));
        character->SetAbilityStatBonus(ability, Clamp(bonus));
    }
}

// Point-buy cost of a score. Scores below 9 cost 0, 9 to 14 cost score minus 8 (14 costs 6), 15
// and 16 cost 8 and 10, and above that 3 points a step (17 costs 13, 18 costs 16). The last step
// is computed in 64 bits and clamped.
int DHandBook::ComputeStatPointValue(int score)
{
    if (score < 9)
        return 0;
    if (score <= 14)
        return score - 8;
    if (score <= 16)
        return 2 * score - 22;
    return Clamp(3 * qint64(score) - 38);
}

// The total score is read before and after the change so that HandleAbilityStatChange can move the
// dependent stats by the difference in modifier. Unlike the bonus setters, this one does not skip
// null abilities.
void DHandBook::SetCharacterAbilityStatBase(DCharacter* character, DAbilityStatType ability, int value, bool notify)
{
    if (character == nullptr)
        return;
    const int oldScore = character->GetAbilityStat(ability);
    character->SetAbilityStatBase(ability, value);
    HandleAbilityStatChange(character, ability, oldScore, character->GetAbilityStat(ability), notify);
}

void DHandBook::SetCharacterAbilityStatBonus(DCharacter* character, DAbilityStatType ability, int value, bool notify)
{
    // Null abilities are left untouched, so their base of -1 is never given a bonus.
    if (character == nullptr || character->IsNullAbility(ability))
        return;
    const int oldScore = character->GetAbilityStat(ability);
    character->SetAbilityStatBonus(ability, value);
    HandleAbilityStatChange(character, ability, oldScore, character->GetAbilityStat(ability), notify);
}

void DHandBook::AdjustCharacterAbilityStatBonus(DCharacter* character, DAbilityStatType ability, int value, bool notify)
{
    if (character == nullptr || character->IsNullAbility(ability))
        return;
    const int oldScore = character->GetAbilityStat(ability);
    character->AdjustAbilityStatBonus(ability, value);
    HandleAbilityStatChange(character, ability, oldScore, character->GetAbilityStat(ability), notify);
}

void DHandBook::AdjustCharacterAbilityStatEquipBonus(DCharacter* character, DAbilityStatType ability, int value, bool notify)
{
    // The range check guards the equipment bonus array that is indexed by ability.
    if (character == nullptr || character->IsNullAbility(ability) || ability < 0 || ability >= kAbilityCount)
        return;
    const int oldScore = character->GetAbilityStat(ability);
    character->AdjustAbilityStatEquipBonus(ability, value);
    const int newScore = character->GetAbilityStat(ability);
    HandleAbilityStatChange(character, ability, oldScore, newScore, notify);
    // Hit points are rolled from Constitution without its equipment bonus, so the equipment change
    // is passed on separately as an adjustment to the score.
    if (ability == kAbilityConstitution)
        RecomputeAndSetHitPoints(character, 0, newScore - oldScore);
}

// Dependent stats react to the change in modifier rather than to the score. Saving throws are
// shifted by that change instead of being recomputed, while initiative, armour class, spells and
// encumbrance are recomputed in full.
void DHandBook::HandleAbilityStatChange(DCharacter* character, DAbilityStatType ability, int oldScore, int newScore, bool notify)
{
    if (character == nullptr || ability < 0 || ability >= kAbilityCount)
        return;
    const int oldModifier = GetAbilityModifier(oldScore);
    const int newModifier = GetAbilityModifier(newScore);
    const int change = newModifier - oldModifier;
    // Only characters flagged as casters have their spells per day and spells known recomputed.
    const auto spells = [character] {
        if (!character->HasCharacterFlag(DCharacter::kFlagCasts))
            return;
        character->AddChangeFlag(DCharacter::kChangeSpellCasting);
        ComputeAndSetSpellsPerDay(character);
        ComputeAndSetSpellsCanKnow(character);
    };
    character->AddChangeFlag(DCharacter::AbilityChange(ability));
    switch (ability) {
    case kAbilityStrength: ComputeAndSetCharacterEncumberance(character); break;
    case kAbilityDexterity:
        AdjustSavingThrowForAbilityModChange(character, kStatReflex, change);
        ComputeAndSetInitiative(character);
        ComputeAndSetArmorClass(character);
        break;
    case kAbilityConstitution:
        AdjustSavingThrowForAbilityModChange(character, kStatFortitude, change);
        // A class feature may add the modifier to the armour class (the monk's Wisdom).
        ComputeAndSetArmorClass(character);
        break;
    case kAbilityIntelligence:
        // Initiative falls back to Intelligence when there is no Dexterity score (see
        // GetInitiativeValues), so only then does Intelligence move it.
        if (character->IsNullAbility(kAbilityDexterity))
            ComputeAndSetInitiative(character);
        // Language points are recomputed only below character level 2.
        if (character->GetCharacterLevel() < 2.0f)
            ComputeAndSetLanguagePoints(character);
        character->AddChangeFlag(DCharacter::kChangeSkillRanks);
        // The race feat points are left alone when the character flag that keeps them is set.
        if (!character->HasCharacterFlag(kFlagKeepRaceFeatPoints)) {
            ComputeAndSetRaceFeatPoints(character);
            character->AddChangeFlag(DCharacter::kChangeFeatPoints);
        }
        spells();
        ComputeAndSetArmorClass(character);
        break;
    case kAbilityWisdom:
        AdjustSavingThrowForAbilityModChange(character, kStatWill, change);
        spells();
        ComputeAndSetArmorClass(character);
        break;
    case kAbilityCharisma:
        if (character->HasFeature(DFeatureInfo::kFeatureCharismaToSaves, -1, kFeaturesAll)) {
            // Only the positive part of the modifier counts towards the saves: going from -1 to +2
            // adds 2 to each save, not 3.
            const int saves = std::max(newModifier, 0) - std::max(oldModifier, 0);
            for (int save = kStatFortitude; save <= kStatWill; ++save)
                AdjustSavingThrowForAbilityModChange(character, DCharStatType(save), saves);
        }
        spells();
        // Charisma can reach the armour class, for example through the incorporeal sub type in
        // GetArmorMiscModifier.
        ComputeAndSetArmorClass(character);
        break;
    default: break;
    }
    // Feat prerequisites read the scores.
    character->AddChangeFlag(DCharacter::kChangeFeats);
    // Raised only when the modifier moves onto or off zero, not on every change.
    if ((oldModifier == 0) != (newModifier == 0))
        character->AddChangeFlag(DCharacter::kChangeModifierZero);
    UpdateSkillAbilityMods(character, ability);
    if (notify)
        character->HandleHasChanged();
}

void DHandBook::SetCharacterUserValue(DCharacter* character, DCharStatType stat, int value)
{
    if (character == nullptr)
        return;
    character->SetCharacterStat(stat, value);
    // The three user save stats must sit consecutively in the same order as DSaveType, because the
    // save type is derived from the offset from kStatUserFortitude.
    switch (int(stat)) {
    case kStatUserArmor: ComputeAndSetArmorClass(character); break;
    case kStatUserFortitude:
    case kStatUserFortitude + 1:
    case kStatUserFortitude + 2: ComputeAndSetSavingThrows(character, DSaveType(stat - kStatUserFortitude)); break;
    case kStatUserInitiative: ComputeAndSetInitiative(character); break;
    default: break;
    }
    // Always notifies, unlike the ability setters, which take a flag.
    character->HandleHasChanged();
}

// ---- Hit points ----

void DHandBook::ComputeAndSetHitPoints(DCharacter* character, bool initial, bool notify)
{
    if (character == nullptr)
        return;
    // The character's averaged flag chooses average dice over rolled dice. Initial clears all
    // stored rolls and rolls again, and also resets the user hit points to 0.
    character->SetCharacterStat(
        kStatBaseHitPoints,
        RollBaseHitPoints(character, character->HasCharacterFlag(DCharacter::kFlagAveragedHitPoints), initial, 0, false));
    if (initial)
        character->SetCharacterStat(kStatUserHitPoints, 0);
    SetCharacterHitPoints(character, ComputeTotalHitPoints(character), notify);
}

void DHandBook::RecomputeAndSetHitPoints(DCharacter* character, int /*unused*/, int constitutionChange)
{
    if (character == nullptr)
        return;
    // The modifier is taken from the score without its equipment bonus, with and without the
    // change, and the recomputation is handed the difference.
    const int score = character->GetAbilityStatNoEquipBonus(kAbilityConstitution, true);
    RecomputeAndSetHitPoints(character, 0, GetAbilityModifier(Clamp(qint64(score) + constitutionChange)),
                             GetAbilityModifier(score));
}

void DHandBook::RecomputeAndSetHitPoints(DCharacter* character, int /*unused*/, int newModifier, int oldModifier)
{
    // When the modifier is unchanged there is nothing to do. Otherwise the stored rolls are kept,
    // so no dice are rerolled, and only the per-die Constitution term moves.
    if (character == nullptr || newModifier == oldModifier)
        return;
    character->SetCharacterStat(kStatBaseHitPoints,
                                RollBaseHitPoints(character, character->HasCharacterFlag(DCharacter::kFlagAveragedHitPoints),
                                                  false, Clamp(qint64(newModifier) - oldModifier), false));
    SetCharacterHitPoints(character, ComputeTotalHitPoints(character), true);
}

int DHandBook::ComputeTotalHitPoints(DCharacter* character)
{
    if (character == nullptr)
        return 0;
    // Sums the race size bonus and every stat from kStatBaseHitPoints through kStatUserHitPoints.
    // This relies on those stats being consecutive. The sum is built in 64 bits before clamping.
    qint64 total = GetRaceSizeBonusHitPoints(character);
    for (int stat = kStatBaseHitPoints; stat <= kStatUserHitPoints; ++stat)
        total += character->GetCharacterStat(stat);
    return Clamp(total);
}

int DHandBook::RollBaseHitPoints(DCharacter* character, bool average, bool reroll, int constitutionAdjust, bool maximize)
{
    if (character == nullptr)
        return 0;
    // A creature without Constitution gets no modifier at all, and the adjustment is ignored for
    // it as well.
    const qint64 conModifier =
        character->IsNullAbility(kAbilityConstitution)
            ? 0
            : qint64(GetAbilityModifier(character->GetAbilityStatNoEquipBonus(kAbilityConstitution, true))) + constitutionAdjust;
    const QUuid raceClass = character->GetRaceClassGuid(false);
    const bool monsterOnly = character->IsMonsterClassOnly();
    int classEntries = 0;
    qint64 total = 0;
    for (int i = 0; i < character->GetHistoryCount(); ++i) {
        DCharHistory* entry = character->GetHistoryAtPosition(i);
        if (entry == nullptr)
            continue;
        const DClassInfo* info = Class::getInfo(entry->GetClassGuid());
        if (info == nullptr)
            continue;
        const bool racial = entry->HasHistoryFlag(DCharHistory::kFlagRacialHitDice);
        const float level = entry->GetLevel();
        // Entries flagged to have no hit die are skipped. So are racial hit dice of one level or
        // less, unless the character has only monster classes.
        if (entry->HasHistoryFlag(kHistoryNoHitDie) || (racial && !monsterOnly && level <= 1.0f))
            continue;
        int die = HitDieAfterTemplates(character, info, raceClass);
        bool firstClassEntry = false;
        // An animal form's hit dice are racial dice: never a first class level's full die.
        const bool animalForm = entry->HasHistoryFlag(DCharHistory::kFlagAnimalForm);
        // Only entries that are neither racial dice nor animal form can take the full first die.
        // Racial and advance class types never raise the counter, so every such entry up to and
        // including the first of another class type counts as first.
        if (!racial && !animalForm) {
            firstClassEntry = classEntries == 0;
            if (info->GetClassType() != kClassTypeRacial && info->GetClassType() != kClassTypeAdvance)
                ++classEntries;
        }
        // The form's dice count the Constitution of the form, as the bestiary's were-creatures'
        // hit points do.
        const qint64 entryConModifier =
            animalForm && !character->IsNullAbility(kAbilityConstitution)
                ? qint64(GetAbilityModifier(character->GetAbilityStatNoEquipBonus(kAbilityConstitution, true) +
                                            AnimalFormConstitution(character))) +
                      constitutionAdjust
                : conModifier;
        // A fraction of a level scales the die itself and rolls once: half a level of a d8 becomes
        // one d4. The scaled die is never smaller than 1.
        if (level < 1.0f)
            die = std::max(1, DTruncate(double(die) * double(level)));
        const int rollCount = level < 1.0f ? 1 : std::min(DTruncate(level), kMaxRollsPerEntry);
        // Without a reroll, the rolls already stored are kept and only missing ones are added.
        // Extra stored rolls beyond the level are ignored by the sum below.
        if (reroll)
            entry->ClearAllRolls();
        const bool severalLevels = level > 1.0f;
        // Averages alternate between rounding down and up on even dice, by the die's place in
        // the entry (dice added to an advanced monster go on where its own stopped), so that
        // the dice give their whole average rounded down once; a fraction of a die rounds down
        // (a quarter of a d8 averages 1, not the 2 of its d2 rounded up, and half a d10 2, not
        // the 3 of its d5).
        const bool fraction = level < 1.0f;
        const bool evenClassLevel = DTruncate(character->GetHistoryClassLevel(entry)) % 2 == 0;
        while (entry->GetRollCount() < rollCount) {
            int roll = 0;
            // The first roll of a first class entry, and every roll when maximising, takes the
            // full die.
            if ((firstClassEntry && entry->GetRollCount() == 0) || maximize) {
                roll = die;
            } else if (average) {
                // A whole die averages (die + 1) / 2. A d8 gives 4, or 5 when rounded up, so a
                // several-level entry alternates 4, 5, 4, 5 by roll index. A single-level entry
                // rounds up at even class levels. Odd dice are never bumped: a d5 always gives 3.
                roll = fraction ? std::max(1, die / 2) : (die + 1) / 2;
                const bool roundUp = !fraction && (severalLevels ? entry->GetRollCount() % 2 == 1 : evenClassLevel);
                if (die % 2 == 0 && roundUp)
                    ++roll;
            } else {
                roll = DDieRoller::RollDie(die);
            }
            entry->AddRoll(roll);
        }
        qint64 hitPoints = 0;
        for (int r = 0; r < rollCount; ++r)
            hitPoints += std::max<qint64>(1, entry->GetRoll(r) + entryConModifier);
        // Each entry keeps its own clamped share, while the grand total is summed unclamped and
        // clamped once at the end.
        entry->setHitpoints(Clamp(hitPoints));
        total += hitPoints;
    }
    return Clamp(total);
}

int DHandBook::GetRaceSizeBonusHitPoints(DCharacter* character)
{
    if (character == nullptr || character->GetSizeInfo() == nullptr)
        return 0;
    int bonus = 0;
    // The bonus depends on the race's class and the current size. It stays 0 when no row matches.
    const QUuid raceClass = character->GetRaceClassGuid(true);
    const int size = character->GetSizeInfo()->GetSizeId();
    handbook::FirstRow(
        QStringLiteral("SELECT BonusHPs FROM %1 WHERE (ClassId=?) AND (SizeId=?)")
            .arg(handbook::TableName(kTableInfoRaceSizeBonusHitpoints)),
        [&](odbc::PreparedStatement& statement) {
            // Parameters are bound by position, matching the order of the two placeholders in the
            // query.
            statement.setGUID(1, raceClass);
            statement.setInt(2, size);
        },
        [&bonus](odbc::ResultSet* row) { bonus = DRecordRow::Int(row, 1); });
    return bonus;
}

void DHandBook::SetCharacterHitPoints(DCharacter* character, int hitPoints, bool notify)
{
    if (character == nullptr)
        return;
    // Stores the total as given, then flags the change and updates the animals. Callers pass
    // notify as false when they batch several changes.
    character->SetCharacterStat(kStatHitPoints, hitPoints);
    character->AddChangeFlag(DCharacter::kChangeHitPoints);
    UpdateAnimals(character);
    if (notify)
        character->HandleHasChanged();
}

void DHandBook::ClearHitPointsFeatBonus(DCharacter* character)
{
    // A delta of minus the current feat bonus brings that part to 0 and lowers the total by the
    // same amount, though never below the minimum.
    if (character != nullptr)
        AdjustHitPointsForBonus(character, kStatFeatHitPoints, -character->GetCharacterStat(kStatFeatHitPoints));
}

void DHandBook::AdjustHitPointsForBonus(DCharacter* character, DCharStatType part, int delta)
{
    if (character == nullptr)
        return;
    // The total moves by the delta but stops at the minimum hit points, while the part itself
    // always moves by the full delta. Example: at level 2.5 the minimum is 3, so a total of 5 with
    // a delta of -4 becomes 3.
    const qint64 hitPoints =
        std::max<qint64>(qint64(character->GetCharacterStat(kStatHitPoints)) + delta, GetMinHitPoints(character));
    AdjustStat(character, part, delta);
    // No notification is sent here; the caller is left to send it.
    SetCharacterHitPoints(character, Clamp(hitPoints), false);
}

int DHandBook::GetMinHitPoints(DCharacter* character)
{
    // The level is rounded up, so half a level still needs 1 hit point.
    return character != nullptr ? DTruncate(std::ceil(double(character->GetCharacterLevel()))) : 0;
}

// ---- Saving throws and initiative ----

void DHandBook::ComputeAndSetAllSavingThrows(DCharacter* character)
{
    // Each save is recomputed from its own parts, so the order of the three calls does not matter.
    ComputeAndSetSavingThrows(character, kSaveReflex);
    ComputeAndSetSavingThrows(character, kSaveFortitude);
    ComputeAndSetSavingThrows(character, kSaveWill);
}

void DHandBook::ComputeAndSetSavingThrows(DCharacter* character, DSaveType save)
{
    // Save types double as offsets from kStatFortitude, so the stat order must match the save type
    // order. The nine parts are added in 64 bits before clamping.
    if (character == nullptr || save < 0 || save >= kSaveTypeCount)
        return;
    DSavingThrowValues values;
    character->GetSavingThrowValues(save, values);
    const qint64 total = qint64(values.base) + values.ability + values.race + values.feat + values.magic + values.familiar +
                         values.feature + values.user + values.epic;
    character->SetCharacterStat(kStatFortitude + int(save), Clamp(total));
    character->AddChangeFlag(DCharacter::kChangeSaves);
}

void DHandBook::AdjustSavingThrowForAbilityModChange(DCharacter* character, DCharStatType total, int delta)
{
    if (character == nullptr)
        return;
    // Shifts the stored total by the change in modifier without touching its parts. It suits a
    // change in the ability modifier alone.
    AdjustStat(character, total, delta);
    character->AddChangeFlag(DCharacter::kChangeSaves);
}

void DHandBook::GetInitiativeValues(DCharacter* character, DInitiativeValues& values)
{
    values = DInitiativeValues();
    if (character == nullptr)
        return;
    // A creature without Dexterity uses its Intelligence modifier instead.
    const int ability = character->IsNullAbility(kAbilityDexterity) ? kAbilityIntelligence : kAbilityDexterity;
    values.ability = GetAbilityModifier(character->GetAbilityStat(ability));
    values.feat = character->GetCharacterStat(kStatFeatInitiative);
    values.magic = character->GetCharacterStat(kStatMagicInitiative);
    values.user = character->GetCharacterStat(kStatUserInitiative);
}

void DHandBook::ComputeAndSetInitiative(DCharacter* character)
{
    if (character == nullptr)
        return;
    DInitiativeValues values;
    GetInitiativeValues(character, values);
    character->SetCharacterStat(kStatInitiative, Clamp(qint64(values.ability) + values.feat + values.magic + values.user));
    character->AddChangeFlag(DCharacter::kChangeInitiative);
}

// ---- Armour class ----

void DHandBook::GetArmorClassValues(DCharacter* character, DACValues& values)
{
    values = DACValues();
    if (character == nullptr)
        return;
    // Armour class parts start from 10. Each part is read from its stored stat, and then item
    // bonuses and the database options rearrange them.
    values.base = 10;
    values.natural = character->GetCharacterStat(kStatNaturalArmor);
    // A creature without a Dexterity score cannot move out of harm's way: -5.
    values.ability = character->IsNullAbility(kAbilityDexterity)
                         ? GetAbilityModifier(0)
                         : GetAbilityModifier(character->GetAbilityStat(kAbilityDexterity));
    const int maxDex = character->GetCharacterStat(kStatMaxDex);
    // A negative maximum Dexterity means there is no cap. The cap only lowers a bonus, never
    // raises it.
    if (maxDex >= 0)
        values.ability = std::min(values.ability, maxDex);
    if (const DSizeInfo* size = character->GetSizeInfo())
        values.size = size->GetAttackArmorMod();
    values.armor = character->GetCharacterStat(kStatArmorArmor);
    values.shield = character->GetCharacterStat(kStatShieldArmor);
    values.magic = character->GetCharacterStat(kStatMagicArmor);
    values.feature = character->GetCharacterStat(kStatFeatureArmor);
    values.classBonus = GetArmorMiscModifier(character);
    values.user = character->GetCharacterStat(kStatUserArmor);
    // An item's natural armour (an amulet's) enhances the creature's own, or gives it some.
    qint64 itemNatural = 0;
    qint64 wornMagic = 0;
    // Only applied armour class bonuses are read. Natural armour from items other than racial
    // sources is moved out of magic and added to natural afterwards, so the
    // armour-as-damage-reduction split never touches it. Armour, shield and enhancement bonuses
    // are totalled for the touch armour class.
    FCPointerArray<DMagicBonus>& bonuses = character->GetMagicBonusArray();
    for (int i = 0; i < bonuses.GetSize(); ++i) {
        const DMagicBonus* bonus = bonuses.GetAt(i);
        if (bonus == nullptr || !bonus->GetIsApplied() || bonus->GetModifyType() != kModifyArmorClass)
            continue;
        const int type = bonus->GetBonusType();
        const bool racial = bonus->GetSourceItemType() == kItemRacial;
        if (type == kBonusTypeNaturalArmor && !racial)
            itemNatural += bonus->GetBonus();
        else if (type == kBonusTypeArmor || type == kBonusTypeShield || type == kBonusTypeEnhancement)
            wornMagic += bonus->GetBonus();
    }
    values.magic = Clamp(values.magic - itemNatural);
    // Half the armour, rounded down, and a fifth of the natural armour become damage reduction:
    // armour 7 keeps 4 and gives 3, and natural 12 keeps 10 and gives 2.
    if (DDatabase::bArmorAsDR) {
        const int fromArmor = int(std::floor(values.armor / 2.0));
        const int fromNatural = values.natural / 5;
        values.armor -= fromArmor;
        values.natural -= fromNatural;
        values.damageReduction = fromArmor + fromNatural;
    }
    if (DDatabase::bClassDefenseBonus) {
        values.defense = GetClassDefenseBonus(character);
        DArmorShieldValues armor;
        GetArmorShieldValues(character->GetEquipment(kEquipArmor), armor);
        // The armour's magic counts alongside the armour in this comparison. Defence 4 against
        // armour 2 with a +1 bonus (3 in all) zeroes the armour, removes the +1 from magic and
        // keeps the defence. Otherwise the defence is dropped.
        if (qint64(values.armor) + armor.magicBonus < values.defense) {
            // The class defence replaces worn armour that gives less.
            values.armor = 0;
            values.magic = Clamp(qint64(values.magic) - armor.magicBonus);
            wornMagic -= armor.magicBonus;
        } else {
            values.defense = 0;
        }
    }
    values.natural = Clamp(values.natural + itemNatural);
    values.wornMagic = Clamp(wornMagic);
}

void DHandBook::GetTouchAndFlatFootedArmorClass(DCharacter* character, int& touch, int& flatFooted)
{
    // Flat-footed starts from the stored armour class, so ComputeAndSetArmorClass must have run
    // first for it to be current.
    touch = flatFooted = 0;
    if (character == nullptr)
        return;
    DACValues values;
    GetArmorClassValues(character, values);
    const qint64 total = character->GetCharacterStat(kStatArmorClass);
    // Touch leaves out natural armour, armour and shield, and subtracts the worn armour, shield
    // and enhancement magic from the magic part.
    touch = Clamp(qint64(values.base) + values.ability + values.size + values.magic + values.feature + values.classBonus +
                  values.user + values.defense - values.wornMagic);
    // Uncanny dodge, a class's or a creature's, keeps the Dexterity bonus when caught flat-footed.
    bool uncanny = false;
    // The search looks in feature descriptions (case-sensitive), race qualities and template-made
    // qualities, and each loop stops once a match is found.
    for (int array : {kFeaturesAutomatic, kFeaturesPicked}) {
        FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(array);
        for (int i = 0; i < features.GetSize() && !uncanny; ++i)
            if (DChosenFeature* feature = features.GetAt(i))
                uncanny = QString(feature->GetFeatureDescription(character)).contains(QLatin1String("Uncanny Dodge"));
    }
    const auto uncannyQuality = [character](const DSpecialQuality* quality) {
        return quality != nullptr &&
               QString(quality->GetCharacterDescription(character)).contains(QLatin1String("uncanny dodge"), Qt::CaseInsensitive);
    };
    if (DRace* race = character->GetRace(); race != nullptr && !uncanny) {
        // When the race's special abilities are lost, only the qualities the character keeps are
        // searched.
        const bool lost = character->LosesRaceSpecialAbilities();
        FCPointerArray<DSpecialQuality>& qualities = race->GetSpecialQualityArray();
        for (int i = 0; i < qualities.GetSize() && !uncanny; ++i)
            if (const DSpecialQuality* quality = qualities.GetAt(i);
                quality != nullptr && (!lost || character->IsRaceSpecialKept(quality->GetQualityId())))
                uncanny = uncannyQuality(quality);
    }
    for (int i = 0; i < character->GetTemplateEffectArray().GetSize() && !uncanny; ++i) {
        const FCRef<DSpecialQuality> made(character->MakeSpecialQualityFromTemplateEffect(i));
        uncanny = uncannyQuality(made.get());
    }
    // Only a positive Dexterity bonus is removed, and never with uncanny dodge: a total of 18 with
    // +3 Dexterity gives 15 flat-footed, or 18 with uncanny dodge. A negative modifier stays in.
    flatFooted = Clamp(values.ability > 0 && !uncanny ? total - values.ability : total);
}

void DHandBook::ComputeAndSetArmorClass(DCharacter* character)
{
    if (character == nullptr)
        return;
    DACValues values;
    GetArmorClassValues(character, values);
    // Worn magic and damage reduction are left out of this sum; worn magic is read only by the
    // touch calculation.
    const qint64 total = qint64(values.base) + values.natural + values.ability + values.size + values.armor + values.shield +
                         values.magic + values.feature + values.classBonus + values.user + values.defense;
    character->SetCharacterStat(kStatArmorClass, Clamp(total));
    character->AddChangeFlag(DCharacter::kChangeArmorClass);
}

int DHandBook::ApplyStatACBonus(DCharacter* character, DAbilityStatType ability, const QUuid& feature, int capVariable,
                                int addVariable)
{
    // Gives 0 without the feature. Otherwise the modifier, capped by the cap variable when the
    // character has one, is added to the add variable and floored at 0. A +3 modifier with a cap
    // of 2 and an add of 1 gives 3; a -2 modifier with an add of 1 gives 0.
    if (character == nullptr || !character->HasFeatureWithId(feature, kFeaturesAll, QUuid()))
        return 0;
    int modifier = GetAbilityModifier(character->GetAbilityStat(ability));
    if (character->HasVariable(capVariable))
        modifier = std::min(modifier, character->GetVariable(capVariable));
    return std::max(0, Clamp(qint64(character->GetVariable(addVariable)) + modifier));
}

int DHandBook::GetArmorMiscModifier(DCharacter* character)
{
    if (character == nullptr)
        return 0;
    qint64 modifier = character->GetCharacterStat(kStatMiscArmor);
    // The monk's bonus and an ability added to the armour class go with armour or a shield.
    if (character->GetArmorCount() == 0 && character->GetShieldCount() == 0) {
        struct AbilityToArmor
        {
            DAbilityStatType ability;
            // The references point at feature ids that outlive this table, so no copy is made.
            const QUuid& feature;
            int cap;
            int add;
        };
        const AbilityToArmor features[] = {
            {kAbilityStrength, kFeatureStrengthBonusToAC, DCharacter::kVariableStrengthToArmorCap,
             DCharacter::kVariableStrengthToArmorAdded},
            {kAbilityConstitution, kFeatureConstitutionBonusToAC, DCharacter::kVariableConstitutionToArmorCap,
             DCharacter::kVariableConstitutionToArmorAdded},
            {kAbilityIntelligence, kFeatureIntelligenceBonusToAC, DCharacter::kVariableIntelligenceToArmorCap,
             DCharacter::kVariableIntelligenceToArmorAdded},
            {kAbilityWisdom, kFeatureWisdomBonusToAC, DCharacter::kVariableWisdomToArmorCap,
             DCharacter::kVariableWisdomToArmorAdded},
            {kAbilityCharisma, kFeatureCharismaBonusToAC, DCharacter::kVariableCharismaToArmorCap,
             DCharacter::kVariableCharismaToArmorAdded},
        };
        // The unarmoured bonus and all five ability bonuses apply only with neither armour nor a
        // shield.
        modifier += character->GetVariable(DCharacter::kVariableUnarmoredArmor);
        for (const AbilityToArmor& entry : features)
            modifier += ApplyStatACBonus(character, entry.ability, entry.feature, entry.cap, entry.add);
    }
    // The incorporeal Charisma bonus applies even in armour and is at least 1, even with a low
    // Charisma.
    if (HasSubTypeOrTemplateSubType(character, kSubTypeIncorporeal))
        modifier += std::max(1, GetAbilityModifier(character->GetAbilityStat(kAbilityCharisma)));
    return Clamp(modifier);
}

// ---- Base attack and starting gold ----

int DHandBook::ComputeBaseAttack(DCharacter* character)
{
    if (character == nullptr)
        return 0;
    // The base attack variable is added to the share of each class, each computed by
    // ClassBaseAttack from that class's level.
    qint64 total = character->GetVariable(DCharacter::kVariableBaseAttack);
    for (int i = 0; i < character->GetClassCount(); ++i)
        if (const DCharacterClass* characterClass = character->GetClassAtPosition(i))
            total += ClassBaseAttack(character, characterClass->GetClassGuid(), characterClass->GetLevel());
    return Clamp(total);
}

void DHandBook::ComputeAndSetStartingGold(DCharacter* character, bool initial)
{
    if (character == nullptr)
        return;
    // The wealth of the effective level: racial hit dice and the level adjustment count.
    const int level = character->GetEffectiveCharacterLevel();
    qint64 gold = 0;
    // Characters with only monster classes get no gold.
    if (character->IsMonsterClassOnly()) {
        gold = 0;
    } else if (level == 1) {
        const DCharacterClass* first = character->GetClassAtPosition(0);
        const DClassInfo* info = first != nullptr ? Class::getInfo(first->GetClassGuid()) : nullptr;
        // At level 1 the first class's data 0 must be positive. Dice are then rolled from data 1
        // and data 0, and the sum is multiplied by data 2. A missing class or a data 0 of zero or
        // less gives 0.
        if (info != nullptr && info->GetStartGoldData(0) > 0)
            gold = qint64(DDieRoller::RollDiceSum(info->GetStartGoldData(1), unsigned(info->GetStartGoldData(0)))) *
                   info->GetStartGoldData(2);
    } else {
        // Any other level reads that level's wealth row, the level clamped to the table's range,
        // so a level of 0 or less uses the first row.
        const DClassLevelInfo* row = DDatabase::GetClassLevelInfo(std::clamp(level, 1, DDatabase::GetMaxCharacterLevel()));
        gold = row != nullptr ? row->GetStartingGold() : 0;
    }
    if (initial)
        character->SetCurrencyAmount(kCoinGold, Clamp(gold));
    // Gold in hand is set only on the initial call. The baseline is also set on later calls above
    // level 1, so a later call at level 1 or less changes nothing.
    if (initial || character->GetCharacterLevel() > 1.0f)
        character->SetBaselineGold(Clamp(gold));
}
