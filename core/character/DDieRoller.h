#pragma once

#include "core/core_export.h"
#include "core/character/DDieData.h"
#include "System/FCContainers.h"

// Dice rolls on the foundation's one random generator, so a seeded run repeats.
class VALTOR_CORE_EXPORT DDieRoller
{
public:
    DDieRoller() = delete;

    // One die: 1 to sides, 0 when sides is 0 or less (and no number is drawn).
    static int RollDie(int sides);
    // The sum of count dice; 0 for no dice. A count beyond the int range (a negative count
    // taken as unsigned) rolls nothing. The sum stops at the int range.
    static int RollDiceSum(int sides, unsigned count);
    // The best or the worst of tries sums; 0 when tries is 0.
    static int RollDiceMaxSum(int sides, unsigned count, unsigned tries);
    static int RollDiceMinSum(int sides, unsigned count, unsigned tries);
    static int MaxDieValue(int sides) { return sides; }
    // Empties list, then appends rolls single dice (nothing for rolls of 0 or less).
    static void GenerateDieRollList(int rolls, int sides, FCArray<int>& list);
    // Empties list, then appends rolls sums of count dice each.
    static void GenerateDieRollSumList(int rolls, int sides, unsigned count, FCArray<int>& list);
};
