// Attack sequences, the subtype text of a race and die steps.
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

namespace {

using handbook::kVariableMonkBaseAttack;
using handbook::kVariableMonkFlurry;

// Steps along 1, 2, 3, 4, 6, 8, 10, 12, 20. Any other value, 20 included, comes back unchanged,
// and AdjustDieSides reads that as the end of the row.
int StepUp(int sides)
{
    switch (sides) {
    case 1:
    case 2:
    case 3: return sides + 1;
    case 4:
    case 6:
    case 8:
    case 10: return sides + 2;
    case 12: return 20;
    default: return sides;
    }
}

// Walks the same row down, so 1 becomes 0. Any value above 20 first drops to 20, and other values
// off the row (5, 7, 0) stay as they are.
int StepDown(int sides)
{
    switch (sides) {
    case 1:
    case 2:
    case 3:
    case 4: return sides - 1;
    case 6:
    case 8:
    case 10:
    case 12: return sides - 2;
    case 20: return 12;
    default: return sides > 20 ? 20 : sides;
    }
}

} // namespace

// For example, (6, 2) gives 8 then 10, (12, 3) stops at 20, and (8, -2) gives 6 then 4.
int DHandBook::AdjustDieSides(int sides, int steps)
{
    // Past the ends of the row nothing changes, so the walk can stop there.
    for (; steps > 0; --steps) {
        const int next = StepUp(sides);
        if (next == sides)
            break;
        sides = next;
    }
    for (; steps < 0; ++steps) {
        const int next = StepDown(sides);
        if (next == sides)
            break;
        sides = next;
    }
    return sides;
}

void DHandBook::BuildAttackString(DCharacter* character, DWeaponRangeType rangeType, bool monk, FCString& text, bool baseOnly)
{
    if (character == nullptr)
        return;
    DAttackValues values;
    int total = GetAttackValues(character, rangeType, values);
    // Outside game style 1 the weapon base is swapped for the monk base: total 7 with base 5 and
    // monk base 3 becomes 5.
    if (monk && DDatabase::gameStyle != 1) {
        // The monk's unarmed attacks run on their own base attack.
        const int monkBase = character->GetVariable(kVariableMonkBaseAttack);
        total = DSaturate(qint64(total) - values.base + monkBase);
        values.base = monkBase;
    }
    // baseOnly drops every other bonus and keeps the base, which is the monk base after the swap
    // above.
    if (baseOnly)
        total = values.base;
    text = BuildAttackString(character, total, &values, monk, 4, 5);
}

// Each further entry takes step off both the running attack and the base while the base exceeds
// step, with at most maxAttacks entries. For example, attack +11, base 11, step 5 and max 4 give
// "+11/+6/+1".
FCString DHandBook::BuildAttackString(DCharacter* character, int attack, DAttackValues* values, bool monk, int maxAttacks,
                                      int step)
{
    qint64 current = attack;
    qint64 base = values != nullptr ? values->base : 0;
    const auto signedText = [](qint64 value) { return QString(FCString::numberWithSign(DSaturate(value))); };
    QString text = signedText(current);
    if (monk) {
        if (DDatabase::gameStyle == 1) {
            const int monkLevel = character != nullptr ? CharacterMonkLevel(character, kVariableMonkFlurry) : 0;
            // In game style 1 the flurry penalty is 2 below monk level 5, 1 from 5 to 8 and 0
            // above 8. The flurry gives two entries, or three above level 10, and the later
            // attacks are built from the penalized value.
            const int penalty = monkLevel < 5 ? 2 : (monkLevel <= 8 ? 1 : 0);
            current -= penalty;
            text = signedText(current) + QLatin1Char('/') + signedText(current);
            if (monkLevel > 10)
                text += QLatin1Char('/') + signedText(current);
        } else {
            // In other game styles a monk gets up to five entries, 3 apart.
            maxAttacks = 5;
            step = 3;
        }
    }
    // A step below 1 would never end the sequence.
    if (step < 1)
        return FCString(text);
    while (base > step) {
        if (--maxAttacks <= 0)
            break;
        current -= step;
        base -= step;
        text += QLatin1Char('/') + signedText(current);
    }
    return FCString(text);
}

void DHandBook::BuildSubTypeString(DRace* race, FCString& text)
{
    text = FCString(QString());
    if (race == nullptr || race->GetSubTypeArray().GetSize() == 0)
        return;
    // Ids with no subtype row are skipped, so if every id is unknown the text is " ()". Names are
    // joined by a comma with no space.
    QString result = QStringLiteral(" (");
    bool first = true;
    FCArray<int>& subTypes = race->GetSubTypeArray();
    for (int i = 0; i < subTypes.GetSize(); ++i) {
        DSimpleInfo row;
        if (!DDatabase::GetInfo(kTableInfoRaceSubtypes, subTypes.GetAt(i), &row))
            continue;
        if (!first)
            result += QLatin1Char(',');
        result += QString(row.GetInfoName());
        first = false;
    }
    result += QLatin1Char(')');
    text = FCString(result);
}

void DHandBook::BuildStatBlock(DCharacter* character, FCString& text)
{
    Q_UNUSED(character);
    Q_UNUSED(text);
}
