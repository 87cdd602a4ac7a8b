#include "character/DDieRoller.h"

#include "FCRandom.h"

#include <climits>

int DDieRoller::RollDie(int sides)
{
    if (sides <= 0)
        return 0;
    // sides + 1 would overflow for the largest die.
    if (sides == INT_MAX)
        return FC::GetRandom(0, sides) + 1;
    return FC::GetRandom(1, sides + 1);
}
