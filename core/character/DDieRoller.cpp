/*
 * Draws single dice and sums of dice from FC::GetRandom and fills lists with such rolls, all
 * through static functions that share no state of their own.
 */
#include "core/character/DDieRoller.h"

#include "System/FCRandom.h"

#include <algorithm>
#include <climits>

int DDieRoller::RollDie(int sides)
{
    if (sides <= 0)
        return 0;
    // sides + 1 would overflow for the largest die.
    if (sides == INT_MAX)
        return FC::GetRandom(0, sides) + 1;
    // The upper bound given is one past the top face: (1, 7) yields 1 to 6 for a d6.
    return FC::GetRandom(1, sides + 1);
}

int DDieRoller::RollDiceSum(int sides, unsigned count)
{
    // Such a count is a negative one passed through unsigned: nothing to roll.
    if (count > unsigned(INT_MAX))
        return 0;
    // The sum is kept in 64 bits so that many large dice cannot wrap; two dice of INT_MAX sides
    // can pass the int range and are cut to INT_MAX.
    qint64 sum = 0;
    for (unsigned i = 0; i < count; ++i)
        sum += RollDie(sides);
    return int(std::min<qint64>(sum, INT_MAX));
}

int DDieRoller::RollDiceMaxSum(int sides, unsigned count, unsigned tries)
{
    int best = 0;
    for (unsigned i = 0; i < tries; ++i) {
        const int sum = RollDiceSum(sides, count);
        best = i == 0 ? sum : std::max(best, sum);
    }
    return best;
}

int DDieRoller::RollDiceMinSum(int sides, unsigned count, unsigned tries)
{
    int worst = 0;
    for (unsigned i = 0; i < tries; ++i) {
        const int sum = RollDiceSum(sides, count);
        // The first sum seeds the result; starting from 0 would hold the minimum at 0 for any
        // dice.
        worst = i == 0 ? sum : std::min(worst, sum);
    }
    return worst;
}

void DDieRoller::GenerateDieRollList(int rolls, int sides, FCArray<int>& list)
{
    list.RemoveAll();
    for (int i = 0; i < rolls; ++i)
        list.Add(RollDie(sides));
}

void DDieRoller::GenerateDieRollSumList(int rolls, int sides, unsigned count, FCArray<int>& list)
{
    list.RemoveAll();
    for (int i = 0; i < rolls; ++i)
        list.Add(RollDiceSum(sides, count));
}
