// Skills: usability per class, rank limits, skill points of every level and the race's
// formula, buying and selling ranks, and the modifiers of abilities, magic, feats, load,
// size, goods and synergies.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DLookupKept.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSkillInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <algorithm>
#include <vector>

namespace {

// History flags read here.
constexpr unsigned kHistoryNoSkillPoints = 2048;
// The skill-point formula's operators.
constexpr int kOperatorAdd = 1;
constexpr int kOperatorSubtract = 2;
constexpr int kOperatorMultiply = 3;
// Halfway between the two operands, rounding toward zero, with no ability part: operands 4 and 9
// give (9 - 4) / 2 + 4 = 6.
constexpr int kOperatorMiddle = 5;
using handbook::Clamp;
using handbook::kFeatBonusSkill;

// The skill of exactly this skill and sub-skill; GetSkillPointer would take a null skill as
// "any skill of the sub-skill".
DChosenSkill* ExactSkill(DCharacter* character, const QUuid& skill, const QUuid& subSkill)
{
    // A null skill stops here, so GetSkillPointer only ever sees a named skill and a null result
    // means that exact pair is not listed.
    if (skill.isNull())
        return nullptr;
    return character->GetSkillPointer(skill, subSkill);
}

int IntelligenceModifier(DCharacter* character)
{
    // Reads the score without equipment bonuses, so worn items never change the skill points that
    // are figured from this modifier.
    return DHandBook::GetAbilityModifier(character->GetAbilityStatNoEquipBonus(kAbilityIntelligence, true));
}

// The race's formula at n hit dice.
int FormulaAtHitDice(DCharacter* character, const DSkillPointValues& values, int hitDice)
{
    // Worked in 64 bits so that large operands and a large hit-dice factor do not wrap before
    // Clamp narrows the result to int.
    qint64 value = values.firstOperand;
    qint64 part = 0;
    // An ability id outside the table leaves the part at 0: add and subtract then return the first
    // operand, and multiply gives 0, which the floor below raises to 1.
    if (values.abilityId >= 0 && values.abilityId < kAbilityCount) {
        const int score = character->GetAbilityStatNoEquipBonus(values.abilityId, true);
        // Type 1 takes the score itself, floored at 0; type 2 takes its modifier; any other type
        // leaves the part at 0.
        if (values.abilityValueType == 1)
            part = std::max(0, score);
        else if (values.abilityValueType == 2)
            part = DHandBook::GetAbilityModifier(score);
    }
    switch (values.operation) {
    case kOperatorAdd: value += part; break;
    case kOperatorSubtract: value -= part; break;
    case kOperatorMultiply: value *= part; break;
    // The operator must be computed before the floor and the hit-dice factor; any operator outside
    // the four known ones keeps the first operand as it is.
    case kOperatorMiddle: value = (qint64(values.secondOperand) - values.firstOperand) / 2 + values.firstOperand; break;
    default: break;
    }
    // The formula before hit dice never goes below 1. Example: first operand 2, add, Intelligence
    // modifier +1, hit dice 3 gives 3, then 9 with the plain HD factor, or 3 x (3 + 3) = 18 under
    // game style 1.
    value = std::max<qint64>(1, value);
    if (values.multiplyHitDice != 0)
        value *= DDatabase::gameStyle == 1 ? qint64(hitDice) + 3 : qint64(hitDice);
    return Clamp(value);
}

using handbook::HasRaceClass;

int AdvancedRaceSkillPoints(DCharacter* character)
{
    // Gives points only outside game style 1, only for advanced hit dice above 0, and only when
    // the character has both a race class and a race.
    const int advanced = character->GetAdvancedHitDie();
    if (DDatabase::gameStyle == 1 || advanced <= 0 || !HasRaceClass(character) || character->GetRace() == nullptr)
        return 0;
    DSkillPointValues values;
    DHandBook::GetSkillPointValues(character->GetRace(), values);
    switch (values.advanceType) {
    // A fixed bonus for each advanced die: 2 per die with 3 advanced dice gives 6.
    case DSkillPointValues::kAdvancePerExtraHitDie: return Clamp(qint64(values.bonusPerExtraHitDie) * advanced);
    // The race's formula is evaluated at the advanced dice alone, not at the race's full hit dice.
    case DSkillPointValues::kAdvanceByFormula: return FormulaAtHitDice(character, values, advanced);
    default: return 0;
    }
}

int RaceSkillPointsOfFormula(DCharacter* character)
{
    DRace* race = character->GetRace();
    if (race == nullptr)
        return 0;
    DSkillPointValues values;
    DHandBook::GetSkillPointValues(race, values);
    // Under game style 1 the formula is taken at the level of the first history entry, at least 1,
    // and no per-extra-die bonus is added.
    if (DDatabase::gameStyle == 1) {
        const DCharHistory* first = character->GetHistoryAtPosition(0);
        const int hitDice = std::max(1, first != nullptr ? DTruncate(first->GetLevel()) : 1);
        return FormulaAtHitDice(character, values, hitDice);
    }
    // Elsewhere the race's own hit-die count is used, at least 1.
    const int hitDice = std::max(1, DTruncate(race->GetHitDieCount()));
    // For the halfway operator the race's stored base points are used when they are set; a zero
    // there, or any other operator, falls back to the formula.
    qint64 points = values.operation == kOperatorMiddle ? race->GetBaseSkillPoints() : 0;
    if (points == 0)
        points = FormulaAtHitDice(character, values, hitDice);
    const DSizeInfo* size = character->GetSizeInfo();
    const int extra = size != nullptr ? size->GetExtraHitDieMod() : 0;
    // Each hit die beyond the size's extra-hit-die allowance adds the bonus, and the count is
    // never below 0. Example: 4 hit dice, size allowance 2 and bonus 3 add 6.
    points += qint64(values.bonusPerExtraHitDie) * std::max(0, hitDice - extra);
    return Clamp(points);
}

// The racial skill points, with the Intelligence as it would be after a change of its
// modifier by intelligenceAdjust.
int RaceSkillPoints(DCharacter* character, int intelligenceAdjust)
{
    // The base score is saved so it can be put back exactly after the formulas run.
    const int base = character->GetAbilityStatBase(kAbilityIntelligence);
    // A creature with no Intelligence score is never raised, and a zero adjustment leaves the
    // score untouched.
    const bool raised = intelligenceAdjust != 0 && !character->IsNullAbility(kAbilityIntelligence);
    if (raised)
        character->SetAbilityStatBase(kAbilityIntelligence, Clamp(qint64(base) + 2 * qint64(intelligenceAdjust)));
    const qint64 points = qint64(RaceSkillPointsOfFormula(character)) + AdvancedRaceSkillPoints(character);
    // The base score is restored before returning, so the character is left as it was found.
    if (raised)
        character->SetAbilityStatBase(kAbilityIntelligence, base);
    // The combined racial points are never below 1.
    return Clamp(std::max<qint64>(1, points));
}

// Must run after ComputeSkillPoints has written each history entry, because it reads the stored
// points back from those entries.
void SumClassSkillPoints(DCharacter* character)
{
    for (int c = 0; c < character->GetClassCount(); ++c) {
        DCharacterClass* characterClass = character->GetClassAtPosition(c);
        if (characterClass == nullptr)
            continue;
        qint64 sum = 0;
        // Adds the stored points of every history entry that belongs to this class. Entries
        // flagged to give no skill points are skipped, and the sum replaces the class's base skill
        // points.
        for (int i = 0; i < character->GetHistoryCount(); ++i) {
            const DCharHistory* entry = character->GetHistoryAtPosition(i);
            if (entry != nullptr && entry->GetClassGuid() == characterClass->GetClassGuid() &&
                !entry->HasHistoryFlag(kHistoryNoSkillPoints))
                sum += entry->getSkillpoints();
        }
        characterClass->SetBaseSkillPoints(Clamp(sum));
    }
}

// Whether a chosen skill is the one a bonus aims at.
bool SkillMatches(const DChosenSkill* chosen, const QUuid& skill, const QUuid& subSkill)
{
    // Matches the exact skill and sub-skill pair, or a chosen skill whose sub-skill is the aimed
    // skill. The second case is never taken for a null aim, so a null target cannot match every
    // skill that has no sub-skill.
    return (chosen->GetSkillId() == skill && chosen->GetSubSkillId() == subSkill) ||
           (!skill.isNull() && chosen->GetSubSkillId() == skill);
}

} // namespace

// ---- Untrained skills ----

void DHandBook::UpdateWithUntrainedSkills(DCharacter* character)
{
    if (character == nullptr)
        return;
    // The database map is walked to its end first, collecting each named skill that can be used
    // untrained, and skills are added only afterwards.
    std::vector<DSkillInfo*> untrained;
    FCPointerMap<QUuid, FCObject>* map = DDatabase::GetSkillInfoMap();
    map->InitializeIterator();
    FCObject* object = nullptr;
    while (map->NextObject(object)) {
        auto* info = dynamic_cast<DSkillInfo*>(object);
        if (info != nullptr && !info->GetSkillGuid().isNull() && info->GetUseUntrained())
            untrained.push_back(info);
    }
    for (DSkillInfo* info : untrained) {
        if (info->GetIsMultiType()) {
            UpdateWithUntrainedSubSkills(character, info);
        } else if (DChosenSkill* skill = AddSkill(character, info->GetSkillGuid(), QUuid(), 1, 0.0f, false)) {
            skill->AddSkillFlag(DChosenSkill::kFlagKeepListed);
        }
    }
}

void DHandBook::UpdateWithUntrainedSubSkills(DCharacter* character, DSkillInfo* skill)
{
    if (character == nullptr || skill == nullptr)
        return;
    std::vector<QUuid> subSkills;
    // Collects every sub-skill row of this skill before adding any, then lists each skill and
    // sub-skill pair as kept.
    handbook::ForEachRow(
        QStringLiteral("SELECT SubGuid FROM %1 WHERE (Guid=?)").arg(handbook::TableName(kTableInfoSkillSub)),
        [&](odbc::PreparedStatement& statement) { statement.setGUID(1, skill->GetSkillGuid()); },
        [&](odbc::ResultSet* row) {
            subSkills.push_back(row->getGUID(1));
            return true;
        });
    for (const QUuid& subSkill : subSkills)
        if (DChosenSkill* chosen = AddSkill(character, skill->GetSkillGuid(), subSkill, 1, 0.0f, false))
            chosen->AddSkillFlag(DChosenSkill::kFlagKeepListed);
}

// ---- Usability and rank limits ----

int DHandBook::ComputeSkillUsablility(DCharacter* character, const QUuid& classGuid, const QUuid& skill, const QUuid& subSkill)
{
    // Usability 0 means the skill cannot be bought, 1 means a class skill at full rate, and 2
    // means cross-class at half rate, as ConvertSkillsForUsabilitySwitch and the rank limits treat
    // them.
    if (character == nullptr)
        return 0;
    // Only a barbarian who is nothing else may lack Literacy and buy it.
    if (skill == kSkillLiteracy && !(classGuid == kClassBarbarian && character->GetPlayerClassCount() == 1))
        return 0;
    // The race class ignores the usability table: it is 1 for a skill the race has and 2 for any
    // other skill.
    if (DRace* race = character->GetRace(); race != nullptr && classGuid == race->GetRaceClassGuid())
        return race->HasAnySkill(skill) ? 1 : 2;

    // Stays cross-class when no table row matches.
    int usability = 2;
    const QUuid discipline = character->GetDiscipline();
    handbook::ForEachRow(
        QStringLiteral("SELECT Usability,SubId,SubSkillId FROM %1 WHERE (ClassId=?) AND (SkillId=?)")
            .arg(handbook::TableName(kTableInfoClassSkillUsability)),
        [&](odbc::PreparedStatement& statement) {
            statement.setGUID(1, classGuid);
            statement.setGUID(2, skill);
        },
        [&](odbc::ResultSet* row) {
            const int value = DRecordRow::Int(row, 1);
            const QUuid subId = row->getGUID(2);
            const QUuid subSkillId = row->getGUID(3);
            // Psion rows tied to a discipline count only for the character's own discipline.
            if (classGuid == kClassPsion && !subId.isNull() && subId != discipline)
                return true;
            // A row tied to a sub-skill counts only for that sub-skill; a row with no sub-skill
            // fits all of them.
            if (!subSkillId.isNull() && subSkillId != subSkill)
                return true;
            // Each matching row overwrites the last one, so the last matching row read decides.
            usability = value;
            return true;
        });

    // Domains are checked only while the skill is still cross-class. The query carries one
    // DomainId placeholder per domain, joined with OR. Example: two domains and a sub-skill bind
    // skill, sub-skill, domain 0 and domain 1 to placeholders 1 to 4.
    if (usability == 2 && character->GetNumDomains() > 0) {
        QString sql = subSkill.isNull() ? QStringLiteral("SELECT * FROM %1 WHERE (SkillId=?) AND (")
                                        : QStringLiteral("SELECT * FROM %1 WHERE ((SkillId=?) OR (SkillId=?)) AND (");
        sql = sql.arg(handbook::TableName(kTableInfoDomainSkill));
        QStringList domains;
        for (int i = 0; i < character->GetNumDomains(); ++i)
            domains << QStringLiteral("([DomainId]=?)");
        sql += domains.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        const bool found = handbook::FirstRow(
            sql,
            [&](odbc::PreparedStatement& statement) {
                int index = 1;
                statement.setGUID(index++, skill);
                if (!subSkill.isNull())
                    statement.setGUID(index++, subSkill);
                for (int i = 0; i < character->GetNumDomains(); ++i)
                    statement.setGUID(index++, character->GetDomain(i));
            },
            [](odbc::ResultSet*) {});
        if (found)
            usability = 1;
    }
    // A class skill the character chose for this class lifts any lower result to 1.
    if (usability != 1 && character->HasClassSkill(classGuid, skill, subSkill))
        usability = 1;
    if (usability != 1) {
        const DSkillInfo* info = DDatabase::GetSkillInfo(skill);
        // An exclusive skill that is not a class skill at this point cannot be bought at all, even
        // where the table allowed it cross-class.
        if (info != nullptr && info->GetIsExclusive())
            usability = 0;
    }
    return usability;
}

float DHandBook::ComputeMaxSkillRank(DCharacter* character, const QUuid& skill, const QUuid& subSkill)
{
    if (character == nullptr)
        return 0.0f;
    float levels = 0.0f;
    int best = 0;
    // Adds the levels of every class that can use the skill at all. Best becomes 1 once any of
    // those classes has it as a class skill, and otherwise stays 2.
    for (int i = 0; i < character->GetClassCount(); ++i) {
        const DCharacterClass* characterClass = character->GetClassAtPosition(i);
        if (characterClass == nullptr)
            continue;
        const int usability = ComputeSkillUsablility(character, characterClass->GetClassGuid(), skill, subSkill);
        if (usability != 1 && usability != 2)
            continue;
        levels += characterClass->GetLevel();
        if (usability == 1 || best == 0)
            best = usability;
    }
    // Fewer than one usable level counts as one, so a character with no usable levels but some
    // usable class still gets 4 or 2.
    levels = std::max(levels, 1.0f);
    float maximum = 0.0f;
    // Example: fighter 3 with the skill as a class skill and rogue 2 with it cross-class give 5
    // levels and a cap of 8; with only cross-class use it would be (5 + 3) / 2 = 4. With no usable
    // class at all the cap stays 0.
    if (best == 1)
        maximum = levels + 3.0f;
    else if (best == 2)
        maximum = (levels + 3.0f) / 2.0f;
    // Literacy never exceeds one rank.
    if (skill == kSkillLiteracy)
        maximum = std::min(maximum, 1.0f);
    return std::max(maximum, 0.0f);
}

float DHandBook::ComputeMaxClassSkillRanks(DCharacter* character, const QUuid& classGuid, const QUuid& skill,
                                           const QUuid& subSkill)
{
    if (character == nullptr)
        return 0.0f;
    // The character-wide cap comes first; a skill with no overall room gives this class nothing.
    const float overall = ComputeMaxSkillRank(character, skill, subSkill);
    if (overall <= 0.0f)
        return 0.0f;
    const int usability = ComputeSkillUsablility(character, classGuid, skill, subSkill);
    float total = 0.0f;
    // Counts ranks bought through every class, not only this one.
    if (DChosenSkill* chosen = ExactSkill(character, skill, subSkill))
        total = chosen->GetTotalRanks();
    // A class-skill buyer is treated as half a rank further on. Example: overall cap 8 and 7.5
    // ranks held count as 8, so nothing more can be bought here.
    if (usability == 1)
        total += 0.5f;
    if (total >= overall)
        return 0.0f;
    // A class the character does not have counts as level 0, giving 3 for a class skill or 1.5
    // cross-class.
    const DCharacterClass* characterClass = character->GetClassPointer(classGuid);
    const float level = characterClass != nullptr ? characterClass->GetLevel() : 0.0f;
    float own = 0.0f;
    if (usability == 1)
        own = level + 3.0f;
    else if (usability == 2)
        own = (level + 3.0f) / 2.0f;
    // This class's own cap is figured from its level alone and never goes past the overall cap.
    return std::min(overall, own);
}

bool DHandBook::ConvertSkillsForUsabilitySwitch(DCharacter* character, const QUuid& classGuid, const QUuid& skill,
                                                bool toClassSkill)
{
    // Returns whether any ranks changed; a null skill changes nothing.
    if (character == nullptr || skill.isNull())
        return false;
    bool changed = false;
    for (const FCRef<DChosenSkill>& chosen : handbook::HeldElements(character->GetSkillSet())) {
        // A chosen skill matches by its skill id or by its sub-skill id, so AddClassSkill can pass
        // either one.
        if (chosen->GetSkillId() != skill && chosen->GetSubSkillId() != skill)
            continue;
        DSkillRankInfo* info = chosen->GetSkillRankInfo(classGuid);
        // Only ranks this class bought at the old usability are converted; other classes' ranks
        // and empty entries stay as they are.
        if (info == nullptr || info->mRanks <= 0.0f || info->mUsability != (toClassSkill ? 2 : 1))
            continue;
        // The points spent stay: a cross-class rank costs two, a class-skill rank one.
        info->mUsability = toClassSkill ? 1 : 2;
        // Example: 3 cross-class ranks cost 6 points and become 6 class ranks; 5 class ranks
        // become 2.5 cross-class ranks.
        info->mRanks = toClassSkill ? info->mRanks * 2.0f : info->mRanks / 2.0f;
        changed = true;
    }
    // The rank change is flagged only when at least one entry was converted.
    if (changed)
        character->AddChangeFlag(DCharacter::kChangeSkillRanks);
    return changed;
}

void DHandBook::AddClassSkill(DCharacter* character, DCharacterClass* characterClass, const QUuid& skill, const QUuid& subSkill)
{
    if (character == nullptr || characterClass == nullptr)
        return;
    // Records the choice, counts it as one spent class-skill pick, and re-rates ranks this class
    // already bought at cross-class rate.
    character->AddClassSkill(characterClass->GetClassGuid(), skill, subSkill);
    characterClass->AdjustSpentClassSkills(1);
    // The sub-skill is passed when one is given, so only that sub-skill's ranks are re-rated;
    // otherwise the skill itself is.
    ConvertSkillsForUsabilitySwitch(character, characterClass->GetClassGuid(), subSkill.isNull() ? skill : subSkill, true);
}

void DHandBook::RemoveClassSkill(DCharacter* character, DCharacterClass* characterClass, const QUuid& skill,
                                 const QUuid& subSkill)
{
    if (character == nullptr || characterClass == nullptr)
        return;
    // The reverse of AddClassSkill: the pick is returned and this class's ranks are re-rated at
    // cross-class rate.
    character->RemoveClassSkill(characterClass->GetClassGuid(), skill, subSkill);
    characterClass->AdjustSpentClassSkills(-1);
    ConvertSkillsForUsabilitySwitch(character, characterClass->GetClassGuid(), subSkill.isNull() ? skill : subSkill, false);
}

// ---- Buying and selling ranks ----

DChosenSkill* DHandBook::AddSkill(DCharacter* character, const QUuid& skill, const QUuid& subSkill, int usability, float ranks,
                                  bool synergies)
{
    if (character == nullptr)
        return nullptr;
    // An existing skill is reused; only a new one gets its modifiers set up.
    DChosenSkill* chosen = ExactSkill(character, skill, subSkill);
    if (chosen == nullptr) {
        // The skill is looked up again after adding, so the pointer used from here on is the one
        // the character holds; if it still cannot be found the call gives nullptr.
        character->AddSkill(FCRef<DChosenSkill>(new DChosenSkill(skill, subSkill)).get());
        chosen = ExactSkill(character, skill, subSkill);
        if (chosen == nullptr)
            return nullptr;
        // Starting modifiers are set only for a new skill whose info exists.
        if (const DSkillInfo* info = DDatabase::GetSkillInfo(skill)) {
            const int ability = info->GetAbilityModId();
            if (ability >= 0 && ability < kAbilityCount) {
                SetSkillAbilityMod(character, chosen);
                // The magic modifier is set here from the character's bonus for that ability,
                // replacing any value.
                chosen->SetMagicMod(character->GetSkillBonus(ability));
            }
            // The character-wide magic bonus to skills is added on top of any ability magic, or of
            // the value the new skill already had.
            chosen->SetMagicMod(Clamp(qint64(chosen->GetMagicMod()) + character->GetCharacterStat(kStatMagicSkills)));
            // AddSkillFeatMods adds onto the current feat modifier, which is safe here only
            // because the skill was just created.
            AddSkillFeatMods(character, chosen);
            SetSkillMiscMods(character, chosen);
            character->AddChangeFlag(DCharacter::kChangeSkillMods);
        }
    }
    // Ranks are always bought for the active class.
    const QUuid active = character->GetActiveClassId();
    const float oldRanks = chosen->GetRanks(active);
    float newRanks = 0.0f;
    // Zero or negative ranks leave the ranks as they were, so a call with 0 only makes sure the
    // skill is listed.
    if (ranks > 0.0f) {
        newRanks = ranks + oldRanks;
        SetSkillRank(character, chosen, active, usability, newRanks);
    }
    // Synergies are reworked only when ranks were actually set.
    if (synergies && newRanks != 0.0f)
        ComputeAndSetSkillSkillMods(character, false, skill, subSkill, newRanks, oldRanks);
    return chosen;
}

DChosenSkill* DHandBook::RemoveSkill(DCharacter* character, const QUuid& skill, const QUuid& subSkill, int usability, float ranks,
                                     bool synergies)
{
    if (character == nullptr)
        return nullptr;
    DChosenSkill* chosen = ExactSkill(character, skill, subSkill);
    if (chosen == nullptr)
        return nullptr;
    // The reference keeps the skill valid until this call returns, even after the character drops
    // it below.
    const FCRef<DChosenSkill> hold = FCRetain(chosen);
    const QUuid active = character->GetActiveClassId();
    const float oldRanks = chosen->GetRanks(active);
    // Ranks never go below zero, however many are asked to be removed.
    const float newRanks = std::max(0.0f, oldRanks - ranks);
    SetSkillRank(character, chosen, active, usability, newRanks);
    // Synergies go first, while the skill is still listed: a source that leaves the list
    // would otherwise leave its bonus on the target.
    if (synergies && (newRanks != 0.0f || oldRanks != 0.0f))
        ComputeAndSetSkillSkillMods(character, false, skill, subSkill, newRanks, oldRanks);
    // Once no class holds any ranks, the active class's rank entry is dropped. The skill itself
    // leaves the list only if it is not kept listed and has no user modifier, and the call then
    // gives nullptr.
    if (chosen->GetTotalRanks() == 0.0f) {
        if (const DSkillRankInfo* info = chosen->GetSkillRankInfo(active))
            chosen->RemoveRankInfo(*info);
        if (!chosen->HasSkillFlag(DChosenSkill::kFlagKeepListed) && chosen->GetUserMod() == 0) {
            character->RemoveSkill(chosen);
            character->AddChangeFlag(DCharacter::kChangeSkillMods);
            return nullptr;
        }
    }
    return chosen;
}

void DHandBook::RemoveAllSkills(DCharacter* character)
{
    if (character == nullptr)
        return;
    for (const FCRef<DChosenSkill>& chosen : handbook::HeldElements(character->GetSkillSet())) {
        // Speak Language ranks are tied to the known languages, so losing them flags the rank
        // change and calls HandleHasChanged at once.
        const bool hadRanks = chosen->GetRankInfoArray().GetSize() > 0;
        chosen->RemoveAllRanks();
        if (hadRanks && chosen->GetSkillId() == kSkillSpeakLanguage) {
            character->AddChangeFlag(DCharacter::kChangeSkillRanks);
            character->HandleHasChanged();
        }
        // Kept-listed skills stay listed with no ranks, and all others leave the list.
        if (!chosen->HasSkillFlag(DChosenSkill::kFlagKeepListed))
            character->RemoveSkill(chosen.get());
    }
    // With every rank gone, each class's spent skill points go back to 0.
    for (int i = 0; i < character->GetClassCount(); ++i)
        if (DCharacterClass* characterClass = character->GetClassAtPosition(i))
            characterClass->SetSpentSkillPoints(0);
    character->AddChangeFlag(DCharacter::kChangeSkillMods | DCharacter::kChangeSkillRanks);
    // A null skill asks for a full synergy rebuild: every bonus is cleared, then reapplied from
    // the ranks that remain.
    ComputeAndSetSkillSkillMods(character, false, QUuid(), QUuid(), 0.0f, 0.0f);
}

void DHandBook::SetSkillRank(DCharacter* character, DChosenSkill* skill, const QUuid& classGuid, int usability, float ranks,
                             bool /*unused*/)
{
    if (character == nullptr || skill == nullptr)
        return;
    // The class's spent points change by the difference in the skill's total point value, so
    // earlier purchases are not counted twice. Example: a value of 4 before and 6 after adds 2 to
    // the class.
    const int before = skill->GetTotalSkillPointValue();
    skill->SetRanks(classGuid, usability, ranks);
    const int after = skill->GetTotalSkillPointValue();
    // Ranks set for a class the character lacks change no one's spent points.
    if (DCharacterClass* characterClass = character->GetClassPointer(classGuid))
        characterClass->AdjustSpentSkillPoints(Clamp(qint64(after) - before));
    // Speak Language ranks are flagged as a rank change on every set, whether or not the value
    // moved.
    if (skill->GetSkillId() == kSkillSpeakLanguage)
        character->AddChangeFlag(DCharacter::kChangeSkillRanks);
}

// ---- Skill points ----

int DHandBook::ComputeSkillPoints(DCharacter* character, int fromLevel, int intelligenceAdjust)
{
    // Entries that end after the previous level are recomputed, and earlier ones keep their stored
    // points. A fromLevel of -1 takes the character's previous level, and intelligenceAdjust is
    // added to the current Intelligence modifier. The return is the sum over all entries.
    if (character == nullptr)
        return 0;
    // A creature without an Intelligence score has no skill points.
    if (character->IsNullAbility(kAbilityIntelligence)) {
        // Every entry is zeroed, so no stored points linger for a creature without Intelligence.
        for (int i = 0; i < character->GetHistoryCount(); ++i)
            if (DCharHistory* entry = character->GetHistoryAtPosition(i))
                entry->setSkillpoints(0);
        return 0;
    }
    const int previous = fromLevel >= 0 ? fromLevel : DTruncate(character->GetPreviousCharacterLevel());
    const qint64 intelligence = qint64(IntelligenceModifier(character)) + intelligenceAdjust;

    // A monster-class-only character gets all its points from the race formula, stored on the
    // first entry, and only when that entry's class is known.
    if (character->IsMonsterClassOnly()) {
        DCharHistory* first = character->GetHistoryAtPosition(0);
        if (first == nullptr || Class::getInfo(first->GetClassGuid()) == nullptr)
            return 0;
        const int points = RaceSkillPoints(character, intelligenceAdjust);
        first->setSkillpoints(points);
        return points;
    }

    const DRace* race = character->GetRace();
    const QUuid raceClass = character->GetRaceClassGuid(true);
    const int extraFirst = race != nullptr ? race->GetExtraSkillPointsFirstLevel() : 0;
    const int extraPerLevel = race != nullptr ? race->GetExtraSkillPointsPerLevel() : 0;
    bool firstLevelGiven = false;
    double count = 0.0;
    qint64 result = 0;
    // Count tracks how many levels the earlier entries cover, so each entry can be tested against
    // the previous level.
    for (int i = 0; i < character->GetHistoryCount(); ++i) {
        DCharHistory* entry = character->GetHistoryAtPosition(i);
        if (entry == nullptr)
            continue;
        const bool racial = entry->HasHistoryFlag(DCharHistory::kFlagRacialHitDice);
        // Racial hit dice at level 1 or below give no points and do not move the count.
        if (racial && entry->GetLevel() <= 1.0f)
            continue;
        // Racial hit dice that stand took the first level's x4 on their first die: a class
        // level after them is no first level.
        if (racial)
            firstLevelGiven = true;
        // An entry that gives no skill points still moves the count by its levels.
        if (entry->HasHistoryFlag(kHistoryNoSkillPoints)) {
            count = DTruncate(count + entry->GetLevel());
            continue;
        }
        const DClassInfo* info = Class::getInfo(entry->GetClassGuid());
        if (info == nullptr)
            continue;
        // Class levels come one per entry; racial hit dice come as one entry whose points
        // already cover all its dice, so an entry counts once.
        const int levels = std::max(1, DTruncate(entry->GetLevel()));
        // Example: previous level 2 with three single class levels gives counts 1 and 2, so the
        // first two keep their stored points, and the third reaches 3 and is recomputed.
        const bool computed = count + levels > previous;
        count += levels;
        qint64 points = entry->getSkillpoints();
        if (computed) {
            // Class points per level plus the Intelligence modifier, never below 1: 2 points with
            // a -3 modifier still give 1.
            const qint64 perLevel = std::max<qint64>(1, qint64(info->GetSkillPointsPerLevel()) + intelligence);
            if (racial) {
                points = RaceSkillPoints(character, intelligenceAdjust);
            } else if (entry->HasHistoryFlag(DCharHistory::kFlagAnimalForm)) {
                // An animal form's hit dice come as one entry: its points cover all of them.
                points = (perLevel + extraPerLevel) * levels;
            } else if (!firstLevelGiven && previous == 0 && entry->GetClassGuid() != raceClass &&
                       info->GetClassType() != kClassTypeAdvance) {
                points = perLevel * 4 + extraFirst;
                firstLevelGiven = true;
            } else {
                points = perLevel + extraPerLevel;
            }
            // A recomputed entry always gives at least 1 point.
            points = std::max<qint64>(1, points);
        }
        // Nothing is written back when the points are 0, which can happen only for a kept entry
        // whose stored value is 0.
        if (points != 0)
            entry->setSkillpoints(Clamp(points));
        // Kept and recomputed entries both count toward the total.
        result += points;
    }
    return Clamp(result);
}

void DHandBook::ComputeAndSetSkillPoints(DCharacter* character)
{
    if (character == nullptr)
        return;
    // Recomputes only the levels after the previous character level with the current Intelligence,
    // then rebuilds the class totals from the entries.
    ComputeSkillPoints(character, -1, 0);
    SumClassSkillPoints(character);
    character->AddChangeFlag(DCharacter::kChangeSkillRanks);
}

void DHandBook::RecomputeAndSetSkillPoints(DCharacter* character, int fromLevel, int intelligenceChange)
{
    if (character == nullptr)
        return;
    const int score = character->GetAbilityStatNoEquipBonus(kAbilityIntelligence, true);
    // Both modifiers come from the score without equipment, so the change is judged on that same
    // score.
    const int newModifier = GetAbilityModifier(Clamp(qint64(score) + intelligenceChange));
    const int oldModifier = GetAbilityModifier(score);
    // A score change that does not move the modifier changes no skill points, so nothing is
    // recomputed.
    if (newModifier == oldModifier)
        return;
    // Recomputes from fromLevel with the difference between the new and the old modifier added.
    ComputeSkillPoints(character, fromLevel, newModifier - oldModifier);
    SumClassSkillPoints(character);
    character->AddChangeFlag(DCharacter::kChangeSkillRanks);
}

void DHandBook::ComputeAndSetSkillPointsByLevel(DCharacter* character)
{
    if (character == nullptr)
        return;
    // The Intelligence increases by the level they came at, earned and inherent alike.
    std::vector<std::pair<int, int>> increases;
    qint64 total = 0;
    // Earned and inherent increases are gathered alike. Each packed entry holds the ability id in
    // bits 8 to 15, the signed amount in the low byte, and the level from bit 16 up.
    for (const FCArray<int>& entries : {character->GetEarnedAbilityStatByLevel(), character->GetInherentAbilityStatByLevel()}) {
        for (int i = 0; i < entries.GetSize(); ++i) {
            const quint32 entry = quint32(entries.GetAt(i));
            if (int((entry >> 8) & 0xFF) != kAbilityIntelligence)
                continue;
            const int amount = qint8(quint8(entry & 0xFF));
            increases.emplace_back(int(entry >> 16), amount);
            total += amount;
        }
    }
    // The stable sort orders increases by level and keeps increases of the same level in the order
    // they were read.
    std::stable_sort(increases.begin(), increases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const int score = character->GetAbilityStatNoEquipBonus(kAbilityIntelligence, true);
    const int modifier = GetAbilityModifier(score);
    // Every level at the score before the increases, then each increase from its level on.
    qint64 running = qint64(score) - total;
    // First pass: all levels, from level 0, use the modifier of that starting score, given as an
    // adjustment to the current modifier.
    ComputeSkillPoints(character, 0, GetAbilityModifier(Clamp(running)) - modifier);
    for (const auto& [level, amount] : increases) {
        running += amount;
        // Each increase then recomputes the levels from its own level on with the raised score.
        // Example: score 14 and +2 at level 4 run level 0 on at 12, then levels 4 and later at 14
        // with no adjustment.
        ComputeSkillPoints(character, std::max(0, level - 1), GetAbilityModifier(Clamp(running)) - modifier);
    }
    // The class totals are rebuilt once, after every pass has written its entries.
    SumClassSkillPoints(character);
    character->AddChangeFlag(DCharacter::kChangeSkillRanks);
}

void DHandBook::GetSkillPointValues(DRace* race, DSkillPointValues& values)
{
    // The values are reset first, so a null race or a race class with no row leaves the defaults.
    values = DSkillPointValues();
    if (race == nullptr)
        return;
    handbook::FirstRow(
        QStringLiteral("SELECT BSPOperand1, BSPOperator, BSPOperand2, BSPAbilityId, BSPAbilityValueType, "
                       "BSPMultiplyHD,  BSPBonusPerEHD, SPAdvanceType FROM %1 WHERE (Guid=?)")
            .arg(handbook::TableName(kTableInfoClass)),
        [&](odbc::PreparedStatement& statement) { statement.setGUID(1, race->GetRaceClassGuid()); },
        [&](odbc::ResultSet* row) {
            // Columns are read by their place in the select list, in the order that list names
            // them.
            values.firstOperand = DRecordRow::Int(row, 1);
            values.operation = DRecordRow::Int(row, 2);
            values.secondOperand = DRecordRow::Int(row, 3);
            values.abilityId = DRecordRow::Int(row, 4);
            values.abilityValueType = DRecordRow::Int(row, 5);
            values.multiplyHitDice = DRecordRow::Int(row, 6);
            values.bonusPerExtraHitDie = DRecordRow::Int(row, 7);
            values.advanceType = DRecordRow::Int(row, 8);
        });
}

void DHandBook::GetSkillPointStrings(DSkillPointValues& values, FCString& firstLevel, FCString& perHitDie)
{
    // Indexed by ability id, and read only after the range check below.
    static const char* const kAbilities[] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};
    QString text;
    // Example: first operand 2, add, Intelligence modifier, per-HD factor outside game style 1
    // reads "(2 + INT mod) x HD".
    switch (values.operation) {
    case kOperatorAdd: text = QStringLiteral("%1 + ").arg(values.firstOperand); break;
    case kOperatorSubtract: text = QStringLiteral("%1 - ").arg(values.firstOperand); break;
    case kOperatorMultiply: text = QStringLiteral("%1 x ").arg(values.firstOperand); break;
    // The halfway operator shows both operands as a range, "4 - 9 ".
    case kOperatorMiddle: text = QStringLiteral("%1 - %2 ").arg(values.firstOperand).arg(values.secondOperand); break;
    default: text = QStringLiteral("--"); break;
    }
    if (values.abilityId >= 0 && values.abilityId < kAbilityCount)
        text += QLatin1String(kAbilities[values.abilityId]);
    if (values.abilityValueType == 1)
        text += QStringLiteral(" score");
    else if (values.abilityValueType == 2)
        text += QStringLiteral(" mod");
    if (values.multiplyHitDice != 0)
        text = QLatin1Char('(') + text + (DDatabase::gameStyle == 1 ? QStringLiteral(") x (HD + 3)") : QStringLiteral(") x HD"));
    firstLevel = text;
    // A bonus of 2 per extra die shows as "+2 / EHD"; anything below 1 shows as "--".
    if (values.bonusPerExtraHitDie < 1)
        perHitDie = QStringLiteral("--");
    else
        perHitDie = QStringLiteral("%1%2 / EHD")
                        .arg(values.bonusPerExtraHitDie < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                        .arg(std::abs(qint64(values.bonusPerExtraHitDie)));
}

// ---- Modifiers ----

int DHandBook::ComputeJumpSpeedModifier(int speed)
{
    // Each 10 feet at or below 20 costs 6, and each 10 at or above 40 adds 4, so speeds from 21 to
    // 39 give 0. Example: 10 gives -12, 25 gives -6, and 50 gives +8.
    int modifier = 0;
    while (speed <= 20) {
        modifier -= 6;
        speed += 10;
    }
    while (speed >= 40) {
        modifier += 4;
        speed -= 10;
    }
    return modifier;
}

int DHandBook::ComputeSkillSpeedModifier(DCharacter* character, const QUuid& skill)
{
    // Applies only under game style 1 and only to Jump.
    if (character == nullptr || DDatabase::gameStyle != 1 || skill != kSkillJump)
        return 0;
    const DChosenSpeed* speed = character->GetSpeedPointer(DChosenSpeed::kLandSpeed);
    if (speed == nullptr)
        return 0;
    // The speed after armour and load.
    const auto* adjusted = dynamic_cast<const DAdjChosenSpeed*>(speed);
    // An adjusted speed is used when the speed object carries one; otherwise the plain land speed
    // is used.
    return ComputeJumpSpeedModifier(adjusted != nullptr ? adjusted->GetAdjSpeedValue() : speed->GetSpeedValue());
}

void DHandBook::SetSkillAbilityMod(DCharacter* character, DChosenSkill* skill)
{
    if (character == nullptr || skill == nullptr)
        return;
    const int ability = skill->GetAbilityModId();
    // Uses the ability score with equipment, and gives 0 for a skill whose ability id is outside
    // the table.
    skill->SetAbilityMod(ability >= 0 && ability < kAbilityCount ? GetAbilityModifier(character->GetAbilityStat(ability)) : 0);
    character->AddChangeFlag(DCharacter::kChangeSkillMods);
}

void DHandBook::UpdateSkillAbilityMods(DCharacter* character, DAbilityStatType ability)
{
    if (character == nullptr)
        return;
    // Only skills tied to the changed ability are refreshed.
    for (const FCRef<DChosenSkill>& skill : handbook::HeldElements(character->GetSkillSet()))
        if (skill->GetAbilityModId() == ability)
            SetSkillAbilityMod(character, skill.get());
}

void DHandBook::AdjustSkillMagicMods(DCharacter* character, DAbilityStatType ability, int delta)
{
    if (character == nullptr)
        return;
    for (const FCRef<DChosenSkill>& skill : handbook::HeldElements(character->GetSkillSet())) {
        const DSkillInfo* info = DDatabase::GetSkillInfo(skill->GetSkillId());
        // An ability of -1 adjusts every skill with known info; otherwise only skills whose info
        // names that ability. Skills without info are skipped either way.
        if (info == nullptr || (ability != -1 && info->GetAbilityModId() != ability))
            continue;
        skill->SetMagicMod(Clamp(qint64(skill->GetMagicMod()) + delta));
        character->AddChangeFlag(DCharacter::kChangeSkillMods);
    }
}

void DHandBook::ClearSkillFeatMods(DCharacter* character)
{
    if (character == nullptr)
        return;
    // Zeroes every feat modifier, so AddSkillFeatMods can then rebuild them without counting a
    // feat twice.
    for (const FCRef<DChosenSkill>& skill : handbook::HeldElements(character->GetSkillSet()))
        skill->SetFeatMod(0);
    character->AddChangeFlag(DCharacter::kChangeSkillMods);
}

void DHandBook::AddSkillFeatMods(DCharacter* character, DChosenSkill* skill)
{
    if (character == nullptr || skill == nullptr)
        return;
    // The feat set is copied first, and the per-feat queries run over the copy.
    std::vector<DChosenFeat*> feats;
    FCPointerSet<DChosenFeat>& set = character->GetFeatSet();
    FCPointerSet<DChosenFeat>::Cursor cursor;
    set.InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    while (set.NextObject(feat, cursor))
        if (feat != nullptr)
            feats.push_back(feat);
    // Starts from the skill's current feat modifier, so a second call without ClearSkillFeatMods
    // adds the same bonuses again.
    qint64 bonus = skill->GetFeatMod();
    for (DChosenFeat* chosen : feats) {
        const bool ok = handbook::ForEachRow(
            QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(handbook::TableName(kTableInfoFeatBonuses)),
            [&](odbc::PreparedStatement& statement) { statement.setGUID(1, chosen->GetFeatGuid()); },
            [&](odbc::ResultSet* row) {
                if (DRecordRow::Int(row, QStringLiteral("Type")) != kFeatBonusSkill)
                    return true;
                // A bonus row with no skill of its own aims at the skill and sub-skill the feat
                // was taken for.
                QUuid target = row->getGUID(QStringLiteral("SkillId"));
                QUuid subTarget;
                if (target.isNull()) {
                    target = chosen->GetTargetGuid();
                    subTarget = chosen->GetTargetSubGuid();
                }
                if (SkillMatches(skill, target, subTarget))
                    bonus += qint64(chosen->GetCount()) * DRecordRow::Int(row, QStringLiteral("Data"));
                return true;
            });
        // A failed query stops the remaining feats, and the bonus gathered up to that point is
        // still stored.
        if (!ok)
            break;
    }
    skill->SetFeatMod(Clamp(bonus));
    character->AddChangeFlag(DCharacter::kChangeSkillMods);
}

void DHandBook::ComputeAndSetSkillMiscMods(DCharacter* character)
{
    if (character == nullptr)
        return;
    for (const FCRef<DChosenSkill>& skill : handbook::HeldElements(character->GetSkillSet()))
        SetSkillMiscMods(character, skill.get());
}

void DHandBook::SetSkillMiscMods(DCharacter* character, DChosenSkill* skill)
{
    if (character == nullptr || skill == nullptr)
        return;
    qint64 value = 0;
    if (const DSkillInfo* info = DDatabase::GetSkillInfo(skill->GetSkillId())) {
        // A skill with a pound threshold is penalised by load in one of two ways, depending on the
        // game style.
        int pounds = info->GetPenaltyPounds();
        if (pounds > 0) {
            if (DDatabase::gameStyle == 1) {
                // Under game style 1 the check penalty is multiplied by the pound value, and the
                // positive pound value keeps the plain check-penalty branch below from being
                // taken.
                value += qint64(character->GetCharacterStat(kStatCheckPenalty)) * pounds;
            } else {
                // Elsewhere, each full step of the pound value in carried weight costs 1, so 45
                // carried at 20 costs 2. Pounds is then cleared, so the check penalty below can
                // also apply.
                value -= DTruncate(double(character->GetCarriedWeight()) / pounds);
                pounds = 0;
            }
        }
        // A skill with no load threshold that takes the armour check penalty gets it. Otherwise
        // the non-proficiency penalty applies when the skill takes that one.
        if (pounds == 0 && info->GetDoesACPenaltyApply())
            value += character->GetCharacterStat(kStatCheckPenalty);
        else if (info->GetDoesNonProfACPenaltyApply())
            value += character->GetCharacterStat(kStatNonProficientPenalty);
    }
    value += GetSkillSizeBonus(character, skill);
    value += GetSkillGoodsBonus(character, skill);
    // The modifier is stored and flagged only when it really changes.
    if (Clamp(value) != skill->GetMiscMod()) {
        skill->SetMiscMod(Clamp(value));
        character->AddChangeFlag(DCharacter::kChangeMiscSkillMods);
    }
}

int DHandBook::GetSkillSizeBonus(DCharacter* character, DChosenSkill* skill)
{
    if (character == nullptr || skill == nullptr)
        return 0;
    const int size = handbook::CharacterSizeId(character);
    // Asked for every skill whenever the load changes: a stat block's rows ask the same.
    static LookupKept<QPair<QUuid, int>, int> kept;
    return kept
        .get(qMakePair(skill->GetSkillId(), size),
             [&]() -> std::optional<int> {
                 int bonus = 0;
                 const bool read = handbook::ForEachRow(
                     QStringLiteral("SELECT Bonus FROM %1 WHERE (SkillId=?) AND (SizeId=?)")
                         .arg(handbook::TableName(kTableInfoSkillBonusesSize)),
                     [&](odbc::PreparedStatement& statement) {
                         statement.setGUID(1, skill->GetSkillId());
                         statement.setInt(2, size);
                     },
                     [&](odbc::ResultSet* row) {
                         bonus = DRecordRow::Int(row, 1);
                         // Returning false stops after the first row; with no row the bonus stays
                         // 0.
                         return false;
                     });
                 // A failed read gives no value, so the bonus counts as 0.
                 if (!read)
                     return std::nullopt;
                 return bonus;
             })
        .value_or(0);
}

int DHandBook::GetSkillGoodsBonus(DCharacter* character, DChosenSkill* skill)
{
    if (character == nullptr || skill == nullptr)
        return 0;
    struct GoodsRow
    {
        QUuid goods;
        int penalty;
        int bonus;
        int masterworkBonus;
    };
    // Asked for every skill whenever the load changes: a stat block's rows ask the same.
    static LookupKept<QPair<QUuid, QUuid>, std::vector<GoodsRow>> kept;
    const std::vector<GoodsRow> rows =
        kept.get(qMakePair(skill->GetSkillId(), skill->GetSubSkillId()),
                 [&]() -> std::optional<std::vector<GoodsRow>> {
                     std::vector<GoodsRow> read;
                     const bool ok = handbook::ForEachRow(
                         QStringLiteral("SELECT GoodsId, TargetSkill, TargetSubSkill, Penalty, Bonus, BonusMasterwork "
                                        "FROM %1 WHERE (TargetSkill=?) AND (TargetSubSkill=?)")
                             .arg(handbook::TableName(kTableInfoSkillBonusesGoods)),
                         [&](odbc::PreparedStatement& statement) {
                             statement.setGUID(1, skill->GetSkillId());
                             statement.setGUID(2, skill->GetSubSkillId());
                         },
                         [&](odbc::ResultSet* row) {
                             read.push_back(
                                 {row->getGUID(1), DRecordRow::Int(row, 4), DRecordRow::Int(row, 5), DRecordRow::Int(row, 6)});
                             return true;
                         });
                     if (!ok)
                         return std::nullopt;
                     return read;
                 })
            .value_or(std::vector<GoodsRow>());
    qint64 total = 0;
    // Each goods row adds one value: the masterwork bonus when masterwork goods are carried, or
    // the plain bonus when plain goods are carried, or otherwise its penalty. Example: rows with
    // bonus 2 carried and penalty -2 not carried sum to 0.
    for (const GoodsRow& row : rows) {
        DChosenItem* plain = nullptr;
        DChosenItem* masterwork = nullptr;
        character->GetItemWithTypeAndInfoId(kItemGoods, row.goods, &plain, &masterwork);
        if (masterwork != nullptr && masterwork->HasItemFlag(DItem::kFlagCarried))
            total += row.masterworkBonus;
        else if (plain != nullptr && plain->HasItemFlag(DItem::kFlagCarried))
            total += row.bonus;
        else
            total += row.penalty;
    }
    return Clamp(total);
}

// ---- Synergies ----

bool DHandBook::ClearSkillSkillMods(DCharacter* character)
{
    if (character == nullptr)
        return false;
    bool any = false;
    // Returns whether any skill had a nonzero bonus before it was zeroed, and every skill is
    // zeroed either way.
    for (const FCRef<DChosenSkill>& skill : handbook::HeldElements(character->GetSkillSet())) {
        any = any || skill->GetSkillMod() != 0;
        skill->SetSkillMod(0);
    }
    return any;
}

bool DHandBook::ApplySynergy(DChosenSkill* target, int requiredRanks, float newRanks, float oldRanks, int bonus)
{
    if (target == nullptr)
        return false;
    // The bonus is applied only when the ranks cross the requirement. Example: required 5 with
    // bonus 2 adds 2 going from 4 to 5, takes 2 away going from 5 to 3, and does nothing going
    // from 5 to 6.
    const bool had = oldRanks >= float(requiredRanks);
    const bool has = newRanks >= float(requiredRanks);
    if (has && !had) {
        target->SetSkillMod(Clamp(qint64(target->GetSkillMod()) + bonus));
        return true;
    }
    // Removing needs some old ranks, so a requirement of 0 with old ranks 0 never takes a bonus
    // away.
    if (oldRanks > 0.0f && had && !has) {
        target->SetSkillMod(Clamp(qint64(target->GetSkillMod()) - bonus));
        return true;
    }
    return false;
}

void DHandBook::ComputeAndSetSkillSkillMods(DCharacter* character, bool changed, const QUuid& skill, const QUuid& subSkill,
                                            float newRanks, float oldRanks)
{
    if (character == nullptr)
        return;
    // A null skill means a full rebuild: every bonus is cleared, and changed becomes whether
    // anything was cleared.
    const bool full = skill.isNull();
    if (full)
        changed = ClearSkillSkillMods(character);
    struct SynergyRow
    {
        QUuid source;
        QUuid sourceSub;
        int required;
        QUuid target;
        QUuid targetSub;
        int bonus;
    };
    // Every loaded character asks for the whole table: a stat block's rows read it once.
    static LookupKept<int, std::vector<SynergyRow>> kept;
    const std::vector<SynergyRow> rows =
        kept.get(0,
                 []() -> std::optional<std::vector<SynergyRow>> {
                     std::vector<SynergyRow> read;
                     const bool ok = handbook::ForEachRow(
                         QStringLiteral(
                             "SELECT SourceSkill, SourceSubSkill, ReqRanks, TargetSkill, TargetSubSkill, Bonus FROM %1 ")
                             .arg(handbook::TableName(kTableInfoSkillBonusesSynergy)),
                         [](odbc::PreparedStatement&) {},
                         [&](odbc::ResultSet* row) {
                             read.push_back({row->getGUID(1), row->getGUID(2), DRecordRow::Int(row, 3), row->getGUID(4),
                                             row->getGUID(5), DRecordRow::Int(row, 6)});
                             return true;
                         });
                     if (!ok)
                         return std::nullopt;
                     return read;
                 })
            .value_or(std::vector<SynergyRow>());
    const float delta = newRanks - oldRanks;
    bool any = false;
    for (const SynergyRow& row : rows) {
        DChosenSkill* source = ExactSkill(character, row.source, row.sourceSub);
        DChosenSkill* target = ExactSkill(character, row.target, row.targetSub);
        // Both ends must be listed; a target that cannot be used untrained is not listed until it
        // has ranks, so its row waits for the target branch below.
        if (source == nullptr || target == nullptr)
            continue;
        const float sourceTotal = source->GetTotalRanks();
        const bool isSource = !full && row.source == skill && row.sourceSub == subSkill;
        if (full || isSource) {
            // In a full rebuild with no delta, old is the given old ranks, which RemoveAllSkills
            // passes as 0, so every source already at the requirement adds its bonus afresh.
            float old = oldRanks;
            if (delta != 0.0f)
                old = isSource ? sourceTotal - delta : sourceTotal;
            any = ApplySynergy(target, row.required, sourceTotal, old, row.bonus) || any;
        } else if (row.target == skill && row.targetSub == subSkill && target->GetTotalRanks() - delta == 0.0f &&
                   sourceTotal >= float(row.required)) {
            const DSkillInfo* info = DDatabase::GetSkillInfo(row.target);
            if (info == nullptr || !info->GetUseUntrained())
                any = ApplySynergy(target, row.required, sourceTotal, 0.0f, row.bonus) || any;
        }
    }
    // Misc modifiers are always flagged, and HandleHasChanged runs only when a bonus moved or the
    // full rebuild cleared one.
    character->AddChangeFlag(DCharacter::kChangeMiscSkillMods);
    if (any || changed)
        character->HandleHasChanged();
}
