#include "rules/DHandBook.h"

namespace {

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
