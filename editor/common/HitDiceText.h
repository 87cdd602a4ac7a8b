#pragma once

#include <QString>

#include <cmath>

// Hit dice as the rules write them: a fraction of a die as "1/4" or "1/2" (the records keep a
// sixth and a third to three places), whole dice as their number.
inline QString HitDiceText(double hitDice)
{
    struct Fraction
    {
        double value;
        const char* text;
    };
    static constexpr Fraction kFractions[] = {
        {0.125, "1/8"}, {1.0 / 6.0, "1/6"}, {0.25, "1/4"}, {1.0 / 3.0, "1/3"}, {0.5, "1/2"},
    };
    for (const Fraction& fraction : kFractions)
        if (std::abs(hitDice - fraction.value) < 0.005)
            return QString::fromLatin1(fraction.text);
    return QString::number(hitDice, 'g', 6);
}
