#include "character/DCharacter.h"
#include "character/DCharacterClass.h"
#include "database/DDatabase.h"
#include "FCGuid.h"
#include "records/Class.h"
#include "records/DClassInfo.h"
#include "records/DRulesGuids.h"
#include "records/DSpellsPerInfo.h"
#include "rules/DHandBook.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kVariableBasePowerPoints = 21;
constexpr int kVariableBonusPowerPoints = 22;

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
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        if (entry == nullptr)
            continue;
        const DClassInfo* info = Class::getInfo(entry->GetClassGuid());
        if (info != nullptr && info->GetSpellCasterType() == kSpellCasterPsionic)
            visit(entry, info);
    }
}

QString ClassLabel(const DClassInfo* info) { return info->GetClassFullName(); }

} // namespace

int DHandBook::GetBasePowerPoints(DCharacter* character, QStringList* lines)
{
    if (character == nullptr)
        return 0;
    int points = character->GetVariable(kVariableBasePowerPoints);
    if (points != 0)
        AddLine(lines, QStringLiteral("-variable-"), points);
    ForEachPsionicClass(character, [&](DCharacterClass* entry, const DClassInfo* info) {
        DSpellsPerInfo row;
        if (!DDatabase::GetSpellsPerDayInfo(entry->GetClassGuid(), DTruncate(entry->GetLevel()), &row))
            return;
        for (int level = 0; level <= 9; ++level) {
            const int value = row.GetSpellsPer(level);
            if (value < 0)
                break;
            if (value > 0) {
                points = DSaturate(qint64(points) + value);
                AddLine(lines, ClassLabel(info), value);
                break;
            }
        }
    });
    return points;
}

int DHandBook::GetBonusPowerPoints(DCharacter* character, QStringList* lines)
{
    if (character == nullptr)
        return 0;
    int points = character->GetVariable(kVariableBonusPowerPoints);
    if (points != 0)
        AddLine(lines, QStringLiteral("-variable-"), points);
    qint64 innerStrength = 0;
    FCPointerSet<DChosenFeat>::Cursor cursor;
    character->GetFeatSet().InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    while (character->GetFeatSet().NextObject(feat, cursor))
        if (feat != nullptr && feat->GetFeatGuid() == kFeatInnerStrength)
            innerStrength += feat->GetCount();
    if (innerStrength != 0) {
        // A damaged document may hold any count: the sum saturates.
        const int bonus = DSaturate(std::min<qint64>(innerStrength, 1 << 20) * (std::min<qint64>(innerStrength, 1 << 20) + 1) / 2);
        points = DSaturate(qint64(points) + bonus);
        AddLine(lines, QStringLiteral("Feat"), bonus);
    }
    ForEachPsionicClass(character, [&](DCharacterClass* entry, const DClassInfo* info) {
        // Classes whose key ability is chosen elsewhere give no bonus points here.
        const int ability = info->GetSpellBonusAbilityId();
        if (ability < 0 || ability > 5)
            return;
        const int score = character->GetAbilityStat(ability);
        int level = DTruncate(entry->GetLevel());
        if (DDatabase::bUsingRevisedPsionics) {
            const int bonus = DSaturate(qint64(GetAbilityModifier(score)) * level / 2 -
                                        ((qint64(GetAbilityModifier(score)) * level) % 2 < 0 ? 1 : 0));
            points = DSaturate(qint64(points) + bonus);
            AddLine(lines, ClassLabel(info), bonus);
            return;
        }
        if (level % 2 == 0)
            --level;
        level = qMin(level, 19);
        for (int p = 1; p <= level; p += 2) {
            const int bonus = p + 2 * FloorDiv(score - p - 3, 8) - 2;
            if (bonus >= p) {
                points = DSaturate(qint64(points) + bonus);
                AddLine(lines, QStringLiteral("%1 (%2)").arg(ClassLabel(info)).arg(p), bonus);
            }
        }
    });
    return points;
}
