// Spells per day, spells that can be known, caster levels and the bonus spells of a high
// ability score, for every spell-casting class and racial caster of a character.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "core/database/DLookupKept.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DDisciplineInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DSpellsPerInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

using handbook::kHighestSpellLevel;
// Levels above 9 only hold spells that feats grant; a damaged document may name any level,
// so the walk never starts higher than this.
constexpr int kHighestVisitedSpellLevel = 99;

// The row of a spells table for the class at that class level; false when there is none.
// Every loaded character asks for its classes' rows: kept while a lookup scope lives.
bool SpellsRow(int table, const QUuid& classGuid, int level, DSpellsPerInfo& row)
{
    // The key is table, class and class level. The stored value is itself optional, so a level
    // with no row can be remembered as "no row". When the query fails the loader gives no value,
    // and value_or treats that as no row for this call.
    static LookupKept<QPair<int, QPair<QUuid, int>>, std::optional<DSpellsPerInfo>> kept;
    const std::optional<DSpellsPerInfo> found =
        kept.get(qMakePair(table, qMakePair(classGuid, level)),
                 [&]() -> std::optional<std::optional<DSpellsPerInfo>> {
                     std::optional<DSpellsPerInfo> read;
                     const bool ok = handbook::ForEachRow(
                         QStringLiteral("SELECT * FROM %1 WHERE (Id=?) AND (SubId=?)").arg(handbook::TableName(table)),
                         [&](odbc::PreparedStatement& statement) {
                             statement.setGUID(1, classGuid);
                             statement.setInt(2, level);
                         },
                         [&read](odbc::ResultSet* result) {
                             read.emplace();
                             read->SetData(result);
                             // Only the first matching row is read. This callback returns false,
                             // where the all-rows reader below returns true to go on.
                             return false;
                         });
                     if (!ok)
                         return std::nullopt;
                     return read;
                 })
            .value_or(std::nullopt);
    if (!found)
        return false;
    row = *found;
    return true;
}

// The class's spells-per-day rows by class level.
std::map<int, DSpellsPerInfo> AllSpellsPerDayRows(const QUuid& classGuid)
{
    static LookupKept<QUuid, std::map<int, DSpellsPerInfo>> kept;
    return kept
        .get(classGuid,
             [&]() -> std::optional<std::map<int, DSpellsPerInfo>> {
                 std::map<int, DSpellsPerInfo> rows;
                 const bool ok = handbook::ForEachRow(
                     QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(handbook::TableName(kTableInfoSpellsPerDay)),
                     [&](odbc::PreparedStatement& statement) { statement.setGUID(1, classGuid); },
                     [&rows](odbc::ResultSet* result) {
                         DSpellsPerInfo row;
                         row.SetData(result);
                         // Rows are keyed by their own level. std::map::emplace keeps the first
                         // row when two rows share a level.
                         rows.emplace(row.GetLevel(), row);
                         return true;
                     });
                 if (!ok)
                     return std::nullopt;
                 return rows;
             })
        .value_or(std::map<int, DSpellsPerInfo>());
}

// The score that gives the class its bonus spells, two higher with Spell Casting Prodigy
// taken for the class.
int BonusSpellScore(DCharacter* character, const QUuid& classGuid, int score)
{
    // With the feat, a score of 16 counts as 18 when bonus spells are worked out. The
    // casting-level limit in ComputeAndSetSpellsPerDayForCaster still uses the raw score.
    if (character->GetFeat(kFeatSpellCastingProdigy, QUuid(), classGuid, QUuid()) != nullptr)
        return score + 2;
    return score;
}

// A ring of wizardry for the spell level (1 to 4), worn.
bool WearsRingOfWizardry(DCharacter* character, int spellLevel)
{
    // The ring table is indexed from level 1, so spellLevel must be between 1 and 4. The only
    // caller checks this.
    return handbook::HasWornItem(character, kItemRing, kRingWizardry[spellLevel - 1]);
}

// The sum is formed in 64 bits so that two large ints cannot overflow before DSaturate.
int SaturatedAdd(int a, int b) { return DSaturate(qint64(a) + b); }

} // namespace

unsigned DHandBook::GetCasterFlags(const QUuid& classGuid)
{
    const DClassInfo* info = Class::getInfo(classGuid);
    if (info == nullptr || !info->GetIsSpellCaster())
        return 0;
    // Every spell-casting class casts. Preparing and knowing come from two separate info flags, so
    // a class may have both, either one or neither.
    unsigned flags = DSpellCaster::kCasterCasts;
    if (info->HasInfoFlag(DClassInfo::kPreparesSpells))
        flags |= DSpellCaster::kCasterPrepares;
    if (info->HasInfoFlag(DClassInfo::kKnowsSpells))
        flags |= DSpellCaster::kCasterKnows;
    return flags;
}

int DHandBook::GetSpellCasterLevel(DSpellCaster* caster)
{
    if (caster == nullptr)
        return -1;
    const DClassInfo* info = Class::getInfo(caster->GetClassGuid());
    if (info == nullptr || !info->GetIsSpellCaster())
        return -1;
    // -1 means the class is not a caster at all. A level below the class minimum gives 0: still a
    // caster, but with no effective level. A nonzero multiplier scales the level and truncates it:
    // level 7 with 0.5 gives 3.5, which becomes 3.
    const int level = caster->GetSpellCasterLevel();
    if (level < info->GetMinSpellCasterLevel())
        return 0;
    const float multiplier = info->GetSpellCasterLevelMultiplier();
    if (multiplier != 0.0f)
        return DTruncate(double(float(level) * multiplier));
    return level;
}

int DHandBook::GetBonusSpells(int spellLevel, int abilityScore)
{
    if (spellLevel <= 0 || abilityScore < 0)
        return 0;
    // The formula is (score/2 - 1 - level)/4 with integer division. For a score of 18, level 1
    // gives (9-1-1)/4 = 1, level 4 gives 4/4 = 1 and level 5 gives 3/4 = 0. For a score of 10,
    // level 1 gives 3/4 = 0. A negative numerator truncates toward zero and the result is then
    // clamped to 0.
    const int bonus = int((qint64(abilityScore / 2) - 1 - spellLevel) / 4);
    return bonus < 0 ? 0 : bonus;
}

int DHandBook::GetSpellBonusAbilityId(DCharacter* character, DClassInfo* classInfo)
{
    if (character == nullptr || classInfo == nullptr)
        return -1;
    // A psion's ability is the stat of his chosen discipline. If that discipline cannot be read,
    // the result is -1.
    if (classInfo->GetClassGuid() == kClassPsion) {
        DDisciplineInfo discipline;
        if (!DDatabase::GetInfo(kTableInfoPsionDisciplines, character->GetDiscipline(), &discipline))
            return -1;
        return discipline.GetStatType();
    }
    int ability = classInfo->GetSpellBonusAbilityId();
    // -4 means the ability is resolved through the character's psionic classes, including this
    // one. A psionic class that also has -4 turns the result into -3, the highest-score case. A
    // class with an ordinary id (outside -4 to -1) is resolved recursively. Any other negative id
    // leaves the value as it was. Each match overwrites the previous one.
    if (ability == -4) {
        // Resolved through the character's psionic classes; the last of them decides.
        for (int i = 0; i < character->GetClassCount(); ++i) {
            const DCharacterClass* entry = character->GetClassAtPosition(i);
            DClassInfo* other = entry != nullptr ? Class::getInfo(entry->GetClassGuid()) : nullptr;
            if (other == nullptr || other->GetSpellCasterType() != kSpellCasterPsionic)
                continue;
            const int otherAbility = other->GetSpellBonusAbilityId();
            if (otherAbility == -4)
                ability = -3;
            else if (otherAbility < -4 || otherAbility > -1)
                ability = GetSpellBonusAbilityId(character, other);
        }
    }
    // The highest score wins, and ties keep the lower ability index because the comparison is
    // strict. Abilities the character lacks are skipped only when a race is set. If every ability
    // is skipped, -2 or -3 is returned unchanged.
    if (ability == -2 || ability == -3) {
        int best = -100;
        for (int candidate = 0; candidate < kAbilityCount; ++candidate) {
            if (character->GetRace() != nullptr && character->IsNullAbility(candidate))
                continue;
            const int score = character->GetAbilityStat(candidate);
            if (score > best) {
                best = score;
                ability = candidate;
            }
        }
    }
    return ability;
}

void DHandBook::ComputeAndSetSpellData(DCharacter* character)
{
    if (character == nullptr)
        return;
    const unsigned casterBits = DSpellCaster::kCasterCasts | DSpellCaster::kCasterKnows | DSpellCaster::kCasterPrepares;
    // The character's three flags and each class's caster bits are cleared first. A class that has
    // stopped casting would otherwise keep them.
    character->RemoveCharacterFlag(DCharacter::kFlagCasts | DCharacter::kFlagKnowsSpells | DCharacter::kFlagPreparesSpells);
    const auto raise = [character](unsigned flags, bool casts) {
        if (casts && (flags & DSpellCaster::kCasterCasts) != 0)
            character->AddCharacterFlag(DCharacter::kFlagCasts);
        if ((flags & DSpellCaster::kCasterPrepares) != 0)
            character->AddCharacterFlag(DCharacter::kFlagPreparesSpells);
        if ((flags & DSpellCaster::kCasterKnows) != 0)
            character->AddCharacterFlag(DCharacter::kFlagKnowsSpells);
    };
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        if (entry == nullptr)
            continue;
        entry->RemoveCasterFlag(casterBits);
        // A negative caster level means there is no class info or the class is not a caster, so
        // the class gets no flags.
        const unsigned flags = GetSpellCasterLevel(entry) < 0 ? 0 : GetCasterFlags(entry->GetClassGuid());
        entry->AddCasterFlag(flags);
        // An ex-druid or ex-paladin keeps its spells but does not count as casting.
        const bool fallen = entry->GetIsExClass() &&
                            (entry->GetClassGuid() == kClassDruid || entry->GetClassGuid() == kClassPaladin);
        // A fallen druid or paladin still raises the prepares and knows flags. Only the
        // character's casts flag is withheld.
        raise(flags, !fallen);
    }
    FCPointerArray<DSpellCaster>& racial = character->GetRaceSpellCasterArray();
    for (int i = 0; i < racial.GetSize(); ++i) {
        const DSpellCaster* caster = racial.GetAt(i);
        if (caster == nullptr)
            continue;
        unsigned flags = 0;
        // A racial caster keeps its own flags. Only the three caster bits are copied, and it
        // always counts as casting.
        for (unsigned bit : {DSpellCaster::kCasterCasts, DSpellCaster::kCasterKnows, DSpellCaster::kCasterPrepares})
            if (caster->HasCasterFlag(bit))
                flags |= bit;
        raise(flags, true);
    }
    // The flags must be set before these calls, because the per-day and can-know passes skip
    // casters without kCasterCasts or kCasterKnows.
    ComputeAndSetSpellCasterLevel(character);
    ComputeAndSetSpellsPerDay(character);
    ComputeAndSetSpellsCanKnow(character);
}

void DHandBook::ComputeAndSetSpellCasterLevel(DCharacter* character)
{
    if (character == nullptr)
        return;
    // The result is the highest effective level among the classes, or -1 when none is a caster.
    // Racial casters do not count here.
    int highest = -1;
    for (int i = 0; i < character->GetClassCount(); ++i)
        if (DCharacterClass* entry = character->GetClassAtPosition(i))
            highest = std::max(highest, GetSpellCasterLevel(entry));
    character->SetCharacterStat(kStatSpellCasterLevel, highest);
}

void DHandBook::ComputeAndSetSpellsPerDay(DCharacter* character)
{
    if (character == nullptr)
        return;
    for (int i = 0; i < character->GetClassCount(); ++i)
        if (DCharacterClass* entry = character->GetClassAtPosition(i))
            ComputeAndSetSpellsPerDayForCaster(character, entry, true);
    if (!character->HasRaceSpellCasters())
        return;
    FCPointerArray<DSpellCaster>& racial = character->GetRaceSpellCasterArray();
    for (int i = 0; i < racial.GetSize(); ++i)
        if (DSpellCaster* caster = racial.GetAt(i))
            ComputeAndSetSpellsPerDayForCaster(character, caster, false);
}

void DHandBook::ComputeAndSetSpellsPerDayForCaster(DCharacter* character, DSpellCaster* caster, bool classCaster)
{
    if (character == nullptr || caster == nullptr)
        return;
    // The table is cleared first, so a caster that no longer casts, or has no row, ends with an
    // empty table.
    caster->ClearSpellsPerDay();
    if (!caster->HasCasterFlag(DSpellCaster::kCasterCasts))
        return;
    const QUuid classGuid = caster->GetClassGuid();
    DSpellsPerInfo row;
    // The row is chosen by the caster's raw caster level, not the multiplied level from
    // GetSpellCasterLevel.
    if (!SpellsRow(kTableInfoSpellsPerDay, classGuid, caster->GetSpellCasterLevel(), row))
        return;
    DClassInfo* info = Class::getInfo(classGuid);
    if (info == nullptr)
        return;
    const int ability = GetSpellBonusAbilityId(character, info);
    const int abilityScore = character->GetAbilityStat(ability);
    const int score = BonusSpellScore(character, classGuid, abilityScore);
    // A spell level needs the casting ability at 10 + that level: a caster below 10 casts
    // nothing. Psionic classes keep power points in these rows and are left alone.
    const bool limitedByAbility = ability >= 0 && ability < kAbilityCount && info->GetSpellCasterType() != kSpellCasterPsionic;
    // A wizard's extra slot comes from his school, never from domains, so domains are not counted
    // for him.
    const bool wizard = classGuid == kClassWizard;
    const bool grantsDomains = !wizard && character->GetAvailableDomainCount(classGuid) > 0;
    int highest = -1;
    // The walk starts at the higher of 9 and the caster's highest level with spell info, capped at
    // 99, and runs down to 0.
    const int first = std::min(std::max(kHighestSpellLevel, caster->GetMaxSpellInfoLevel()), kHighestVisitedSpellLevel);
    for (int level = first; level >= 0; --level) {
        int count = caster->GetPossibleSpellsPerDay(level);
        // At levels 0 to 9 the caster's own count is floored at 0 and added to the table value. A
        // table value of -1 therefore stays -1 (not castable) unless the caster adds to it. Above
        // level 9 only the caster's own count applies.
        if (level <= kHighestSpellLevel)
            count = SaturatedAdd(std::max(count, 0), row.GetSpellsPer(level));
        // A ring of wizardry doubles arcane levels 1 to 4, but only where at least one spell is
        // already cast.
        if (count > 0 && level >= 1 && level <= 4 && info->GetSpellCasterType() == kSpellCasterArcane &&
            WearsRingOfWizardry(character, level))
            count = DSaturate(qint64(count) * 2);
        if (count >= 0) {
            const int bonus = GetBonusSpells(level, score);
            // At the row's bonus-needing level, a bonus spell is what opens the level. With a
            // table value of 0, a score of 12 gives 0 + 1 = 1 at level 1, while a score of 10
            // gives -1.
            if (level == row.GetLevelNeedingBonus())
                count = bonus <= 0 ? -1 : SaturatedAdd(count, bonus);
            else
                count = SaturatedAdd(count, bonus);
        }
        // The raw score has to reach 10 plus the level. An ability of 13 turns level 4 into -1,
        // because 13 < 14.
        if (count >= 0 && limitedByAbility && qint64(abilityScore) < qint64(level) + 10)
            count = -1;
        if (count > 0)
            highest = std::max(highest, level);
        caster->SetSpellsPerDay(level, count);
        // Extra slots are given only for class casters, at levels 0 to 9, where a spell can be
        // cast.
        if (!classCaster || level > kHighestSpellLevel || count <= 0)
            continue;
        // A wizard with a school gets one extra slot at every castable level, including 0. Other
        // classes need available domains and a picked domain, and get the slot only from level 1.
        if (wizard) {
            if (character->HasPickedSchool())
                caster->SetExtraClassSpellsPerDay(level, 1);
        } else if (grantsDomains && level > 0 && character->HasPickedDomain()) {
            caster->SetExtraClassSpellsPerDay(level, 1);
        }
    }
    caster->SetMaxSpellLevel(highest);
}

void DHandBook::ComputeAndSetSpellsCanKnow(DCharacter* character)
{
    if (character == nullptr)
        return;
    for (int i = 0; i < character->GetClassCount(); ++i)
        if (DCharacterClass* entry = character->GetClassAtPosition(i))
            ComputeAndSetSpellsCanKnowForCaster(character, entry, true);
    if (!character->HasRaceSpellCasters())
        return;
    FCPointerArray<DSpellCaster>& racial = character->GetRaceSpellCasterArray();
    for (int i = 0; i < racial.GetSize(); ++i)
        if (DSpellCaster* caster = racial.GetAt(i))
            ComputeAndSetSpellsCanKnowForCaster(character, caster, false);
}

void DHandBook::ComputeAndSetSpellsCanKnowForCaster(DCharacter* character, DSpellCaster* caster, bool classCaster)
{
    Q_UNUSED(classCaster);
    if (character == nullptr || caster == nullptr)
        return;
    caster->ClearSpellsCanKnow();
    // Only a caster that knows spells gets counts, and the counts have just been cleared.
    if (!caster->HasCasterFlag(DSpellCaster::kCasterKnows))
        return;
    const QUuid classGuid = caster->GetClassGuid();
    const int score = character->GetAbilityStat(GetSpellBonusAbilityId(character, Class::getInfo(classGuid)));
    const int casterLevel = caster->GetSpellCasterLevel();
    if (classGuid != kClassWizard) {
        DSpellsPerInfo row;
        // When there is no row, every level is 0. Levels where the score is below 10 plus the
        // level stay 0 whatever the row says.
        const bool hasRow = SpellsRow(kTableInfoSpellsCanKnow, classGuid, casterLevel, row);
        const int bonusScore = BonusSpellScore(character, classGuid, score);
        for (int level = 0; level <= kHighestSpellLevel; ++level) {
            int count = 0;
            if (qint64(score) >= qint64(level) + 10) {
                count = hasRow ? row.GetSpellsPer(level) : 0;
                // At the bonus-needing level, a known spell counts only if the Prodigy-adjusted
                // score gives a bonus there. Any negative count is stored as 0.
                if (count >= 0 && level == row.GetLevelNeedingBonus() && GetBonusSpells(level, bonusScore) <= 0)
                    count = -1;
            }
            caster->SetSpellsCanKnow(level, std::max(count, 0));
        }
        return;
    }
    // A wizard learns 3 plus his Intelligence modifier at first level and two spells of his
    // highest castable level with every level after.
    int counts[kHighestSpellLevel + 1] = {};
    // The first-level count is 3 plus the modifier. For example, caster level 5 with rows at
    // levels 2 to 5 whose highest levels are 1, 2, 2 and 3 gives counts[1] = 3 + mod + 2,
    // counts[2] = 4 and counts[3] = 2.
    counts[1] = SaturatedAdd(GetAbilityModifier(score), 3);
    const std::map<int, DSpellsPerInfo> rows = casterLevel >= 2 ? AllSpellsPerDayRows(classGuid)
                                                                : std::map<int, DSpellsPerInfo>();
    // withoutRow starts at one count for each class level from 2 up, and loses one for each row
    // found in that range.
    qint64 withoutRow = casterLevel >= 2 ? qint64(casterLevel) - 1 : 0;
    for (const auto& [level, row] : rows) {
        if (level < 2 || level > casterLevel)
            continue;
        --withoutRow;
        int highest = 0;
        for (int spellLevel = kHighestSpellLevel; spellLevel >= 0; --spellLevel) {
            // The highest level whose table value is 0 or more counts as castable for learning,
            // even when the value is 0. When no level qualifies, level 0 is used.
            if (row.GetSpellsPer(spellLevel) >= 0) {
                highest = spellLevel;
                break;
            }
        }
        counts[highest] = SaturatedAdd(counts[highest], 2);
    }
    // Class levels without a row add theirs to level 0.
    counts[0] = DSaturate(qint64(counts[0]) + 2 * withoutRow);
    for (int level = 0; level <= kHighestSpellLevel; ++level)
        caster->SetSpellsCanKnow(level, counts[level]);
}

int DHandBook::ComputeMaxSpellLevelCanCast(const QUuid& classGuid, int level)
{
    DSpellsPerInfo row;
    if (!SpellsRow(kTableInfoSpellsPerDay, classGuid, level, row))
        return -1;
    // The result is the highest level with a positive count at that class level, or -1 when there
    // is no row or nothing can be cast. Unlike the wizard count, a value of 0 does not qualify
    // here.
    for (int spellLevel = kHighestSpellLevel; spellLevel >= 0; --spellLevel)
        if (row.GetSpellsPer(spellLevel) > 0)
            return spellLevel;
    return -1;
}

FCString DHandBook::BuildSpellsPerDayString(DSpellCaster* caster, int spellLevel)
{
    if (caster == nullptr)
        return FCString();
    QString text = QString::number(caster->GetSpellsPerDay(spellLevel));
    const int extra = caster->GetExtraClassSpellsPerDay(spellLevel);
    // Extra slots are shown as "4+1". When there are no extra slots, only the count is shown.
    if (extra > 0)
        text += QLatin1Char('+') + QString::number(extra);
    return FCString(text);
}

FCString DHandBook::BuildRemainingSpellsPerDayString(DSpellCaster* caster, int spellLevel)
{
    if (caster == nullptr)
        return FCString();
    QString text = QString::number(caster->GetRemainingSpellsPerDay(spellLevel));
    // The remaining extra slots are shown whenever the caster has extra slots at all, so "2+0"
    // appears once they are spent.
    if (caster->GetExtraClassSpellsPerDay(spellLevel) > 0)
        text += QLatin1Char('+') + QString::number(caster->GetRemainingExtraClassSpellsPerDay(spellLevel));
    return FCString(text);
}

FCString DHandBook::BuildSpellsCanKnowString(DSpellCaster* caster, int spellLevel)
{
    if (caster == nullptr)
        return FCString();
    return FCString(QString::number(caster->GetSpellsCanKnow(spellLevel)));
}

FCString DHandBook::BuildRemainingSpellsCanKnowString(DSpellCaster* caster, int spellLevel)
{
    if (caster == nullptr)
        return FCString();
    return FCString(QString::number(caster->GetRemainingSpellsCanKnow(spellLevel)));
}

int DHandBook::GetRacialSchoolSaveDCBonus(DCharacter* character, const QUuid& school)
{
    // The gnomes' knack for illusions.
    constexpr int kGnomeIllusionBonus = 1;
    const DRace* race = character != nullptr ? character->GetRace() : nullptr;
    // Only a gnome-family race gets the bonus, and only for the illusion school. A null character
    // gets 0.
    if (race != nullptr && race->GetRaceFamilyId() == handbook::kRaceFamilyGnome && school == kSchoolIllusion)
        return kGnomeIllusionBonus;
    return 0;
}
