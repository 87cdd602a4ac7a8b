#pragma once

#include "FCString.h"
#include "records/DRulesTypes.h"

#include <QUuid>

class DItemInfo;

// The rules engine: static rules computations. Only what the records already call is here.
class DHandBook
{
public:
    DHandBook() = delete;

    // A new record of the kind's class (one reference for the caller) filled from the kind's
    // table by GUID; left with its class's defaults when no row has that GUID or the kind has
    // no table. Null for kinds without a record class of their own (4, 12, 13, 16, 17, 18,
    // anything unknown) and for kinds whose class is not registered.
    static DItemInfo* BuildItemInfo(DItemType type, const QUuid& guid);

    // score / 2 - 5; 0 for a negative score.
    static int GetAbilityModifier(int score) { return score < 0 ? 0 : score / 2 - 5; }

    // Dice as text: "2d6", "1/2d4", "3" for one-sided dice; empty for no dice.
    static FCString BuildDieString(float count, int sides);
    // The ordinal of a number: "1st", "2nd", "11th", "21st"; 0 stays "0".
    static FCString BuildLevelString(int level);
};
