#include "rules/DHandBook.h"

#include "character/DCharacter.h"
#include "character/DCharHistory.h"

// Hit points. Nothing is rolled yet: the base hit points are those the history holds.
int DHandBook::RollBaseHitPoints(DCharacter* character, bool average, bool reroll, int constitutionAdjust, bool maximize)
{
    Q_UNUSED(average);
    Q_UNUSED(reroll);
    Q_UNUSED(constitutionAdjust);
    Q_UNUSED(maximize);
    if (character == nullptr)
        return 0;
    qint64 total = 0;
    for (int i = 0; i < character->GetHistoryCount(); ++i)
        if (const DCharHistory* entry = character->GetHistoryAtPosition(i))
            total += entry->getHitpoints();
    return DSaturate(total);
}

// The hit points stay as they are until they are computed from the rolls.
void DHandBook::RecomputeAndSetHitPoints(DCharacter* character, int unused, int constitutionChange)
{
    Q_UNUSED(character);
    Q_UNUSED(unused);
    Q_UNUSED(constitutionChange);
}

void DHandBook::RecomputeAndSetHitPoints(DCharacter* character, int unused, int newModifier, int oldModifier)
{
    Q_UNUSED(character);
    Q_UNUSED(unused);
    Q_UNUSED(newModifier);
    Q_UNUSED(oldModifier);
}
