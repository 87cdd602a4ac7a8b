#pragma once

#include "FCString.h"
#include "records/DRulesTypes.h"

#include <QUuid>

class DItem;
class DItemInfo;
struct DWeaponDamageValues;

// The armour values of an armour or shield item, in this order.
struct DArmorShieldValues
{
    int armorBonus = 0;
    int maxDex = 0;
    int checkPenalty = 0;
    int spellFailure = 0;
    int speed = 0;
    int magicBonus = 0;
    int size = 0;
};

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

    // Item texts and values.
    // The size's name; empty for a size without a row.
    static FCString BuildSizeTypeString(DSizeType size);
    // "%d %s" with the amount and the coin's short name; "%d Unknown" for a coin without a row.
    static FCString BuildCoinString(int amount, DCoinType type);
    // The name of a helper map's record; empty when there is none.
    static FCString BuildHelperInfoName(int helperTable, int id);
    // The damage of head 0 and, when asked and head 1 has dice, "/" and that of head 1; a
    // bonus other than 0 follows each head with its sign.
    static FCString BuildWeaponDamageString(const DWeaponDamageValues& values, bool bothEnds, int bonus);
    // Clears values and fills them from the item; all zero for an item without a base record.
    static void GetArmorShieldValues(DItem* item, DArmorShieldValues& values);

    // score / 2 - 5; 0 for a negative score.
    static int GetAbilityModifier(int score) { return score < 0 ? 0 : score / 2 - 5; }

    // Dice as text: "2d6", "1/2d4", "3" for one-sided dice; empty for no dice.
    static FCString BuildDieString(float count, int sides);
    // The ordinal of a number: "1st", "2nd", "11th", "21st"; 0 stays "0".
    static FCString BuildLevelString(int level);
};
