#pragma once

#include "character/DDieData.h"

// Dice rolls on the foundation's one random generator, so a seeded run repeats.
class DDieRoller
{
public:
    DDieRoller() = delete;

    // One die: 1 to sides, 0 when sides is 0 or less.
    static int RollDie(int sides);
};
