/*
 * Computes a character's base and bonus power points and can also list each contribution as a
 * "label|value" line for display. Both totals start from a per-character variable and then visit
 * every class whose record marks it as a psionic spell caster. The base total takes the first
 * positive spells-per-day entry at each class's manifester level. The bonus total adds the race's
 * quality, a triangular Inner Strength bonus and one bonus per psionic class from its key ability.
 * Each addition is summed in 64 bits and saturated back to int, and a null line list only skips
 * the listing.
 */
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "System/FCGuid.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DDisciplineInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellsPerInfo.h"
#include "core/rules/DHandBook.h"

#include <QStringList>

#include <algorithm>

namespace {

// Does nothing when no list was asked for, so callers pass lines without checking it.
void AddLine(QStringList* lines, const QString& label, int value)
{
    if (lines != nullptr)
        lines->append(label + QLatin1Char('|') + QString::number(value));
}

// Division that rounds toward minus infinity.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The psionic classes of the character with their records.
template <class Visit> void ForEachPsionicClass(DCharacter* character, Visit visit)
{
    // A null class entry or a class without a record is skipped; the walk goes on to the next
    // class.
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        if (entry == nullptr)
            continue;
        const DClassInfo* info = Class::getInfo(entry->GetClassGuid());
        if (info != nullptr && info->GetSpellCasterType() == kSpellCasterPsionic)
            visit(entry, info);
    }
}

// The psion's discipline nickname, another class's full name; fallback without the record.
QString ClassLabel(DCharacter* character, const DClassInfo* info, bool guidFallback)
{
    if (info->GetClassGuid() == kClassPsion) {
        DDisciplineInfo discipline;
        if (DDatabase::GetInfo(kTableInfoPsionDisciplines, character->GetDiscipline(), &discipline))
            return discipline.GetNickname();
        return guidFallback ? toODBCString(character->GetDiscipline()) : QStringLiteral("???");
    }
    return info->GetClassFullName();
}

// The manifester level: the class level with the levels prestige classes add to it.
int ManifesterLevel(DCharacterClass* entry) { return entry->GetSpellCasterLevel(); }

} // namespace

// Returns 0 for a null character. Otherwise it adds, for each psionic class, one entry from its
// spells-per-day row, with the level capped at the class's maximum when that is positive; a row
// that cannot be read adds nothing.
int DHandBook::GetBasePowerPoints(DCharacter* character, QStringList* lines)
{
    if (character == nullptr)
        return 0;
    // The variable is listed only when it is non-zero, but it always seeds the total.
    int points = character->GetVariable(DCharacter::kVariableBasePowerPoints);
    if (points != 0)
        AddLine(lines, QStringLiteral("-variable-"), points);
    ForEachPsionicClass(character, [&](DCharacterClass* entry, const DClassInfo* info) {
        // Prestige levels may carry the manifester level past the table, which ends at the
        // class's last level.
        int level = ManifesterLevel(entry);
        if (info->GetMaxLevel() > 0)
            level = std::min(level, info->GetMaxLevel());
        DSpellsPerInfo row;
        if (!DDatabase::GetSpellsPerDayInfo(entry->GetClassGuid(), level, &row))
            return;
        // Scans upward from power level 0 and takes only the first positive entry: a row reading
        // 0, 2, 3 adds 2, while 0, 0, -1 adds nothing because the negative value stops the scan.
        for (int powerLevel = 0; powerLevel <= 9; ++powerLevel) {
            const int value = row.GetSpellsPer(powerLevel);
            if (value < 0)
                break;
            if (value > 0) {
                points = DSaturate(qint64(points) + value);
                AddLine(lines, ClassLabel(character, info, false), value);
                break;
            }
        }
    });
    return points;
}

// Returns 0 for a null character; otherwise sums the bonus variable, the race's bonus-power-points
// parameter, the Inner Strength bonus and each psionic class's ability bonus, listing each part
// that applies.
int DHandBook::GetBonusPowerPoints(DCharacter* character, QStringList* lines)
{
    if (character == nullptr)
        return 0;
    int points = character->GetVariable(DCharacter::kVariableBonusPowerPoints);
    if (points != 0)
        AddLine(lines, QStringLiteral("-variable-"), points);
    // A naturally psionic race's bonus power points, whatever the character's classes.
    if (const DRace* race = character->GetRace()) {
        if (const DSpecialQuality* racial = race->GetSpecialQuality(kSpecialQualityBonusPowerPoints)) {
            points = DSaturate(qint64(points) + racial->GetParam(0));
            AddLine(lines, QStringLiteral("Race"), racial->GetParam(0));
        }
    }
    qint64 innerStrength = 0;
    FCPointerSet<DChosenFeat>::Cursor cursor;
    character->GetFeatSet().InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    // Counts from every Inner Strength entry are added together, so the feat spread over several
    // entries counts as one total.
    while (character->GetFeatSet().NextObject(feat, cursor))
        if (feat != nullptr && feat->GetFeatGuid() == kFeatInnerStrength)
            innerStrength += feat->GetCount();
    // The bonus is the triangular number n(n+1)/2 of the total count, so three picks give 1+2+3 =
    // 6 points; n is clamped to 2^20 so the product fits in 64 bits.
    if (innerStrength != 0) {
        // A damaged document may hold any count: the sum saturates.
        const int bonus =
            DSaturate(std::min<qint64>(innerStrength, 1 << 20) * (std::min<qint64>(innerStrength, 1 << 20) + 1) / 2);
        points = DSaturate(qint64(points) + bonus);
        AddLine(lines, QStringLiteral("Feat"), bonus);
    }
    ForEachPsionicClass(character, [&](DCharacterClass* entry, const DClassInfo* info) {
        // -2: no key ability; -1, -3 and -4 are resolved for the character (-1 again: none).
        int ability = info->GetSpellBonusAbilityId();
        // Codes that still fall outside 0 to kAbilityCount-1 after resolving mean this class adds
        // no ability bonus.
        if (ability == -2)
            return;
        if (ability == -1 || ability == -3 || ability == -4)
            ability = GetSpellBonusAbilityId(character, const_cast<DClassInfo*>(info));
        if (ability < 0 || ability >= kAbilityCount)
            return;
        const QString label = ClassLabel(character, info, true);
        const int score = character->GetAbilityStat(ability);
        int level = ManifesterLevel(entry);
        // Revised rules: ability modifier times manifester level, halved and rounded toward minus
        // infinity. Modifier 3 at level 5 gives 15/2 = 7; modifier -1 at level 3 gives -3/2,
        // truncated to -1, minus 1 for the negative remainder, = -2.
        if (DDatabase::bUsingRevisedPsionics) {
            const int bonus = DSaturate(qint64(GetAbilityModifier(score)) * level / 2 -
                                        ((qint64(GetAbilityModifier(score)) * level) % 2 < 0 ? 1 : 0));
            points = DSaturate(qint64(points) + bonus);
            AddLine(lines, label, bonus);
            return;
        }
        // Older rules count only odd levels up to 19, so level 4 is lowered to 3 and levels 1 and
        // 3 are checked.
        if (level % 2 == 0)
            --level;
        level = qMin(level, 19);
        for (int p = 1; p <= level; p += 2) {
            // At odd level p the bonus is p - 2 + 2*floor((score - p - 3)/8), kept only when it
            // reaches p. Score 18 at p=1 gives floor(14/8)=1, so bonus 1, kept; score 10 at p=1
            // gives floor(6/8)=0, so bonus -1, dropped.
            const int bonus = p + 2 * FloorDiv(score - p - 3, 8) - 2;
            if (bonus >= p) {
                points = DSaturate(qint64(points) + bonus);
                AddLine(lines, QStringLiteral("%1 (%2)").arg(label).arg(p), bonus);
            }
        }
    });
    return points;
}
