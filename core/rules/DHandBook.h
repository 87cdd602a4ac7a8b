#pragma once

#include "FCString.h"
#include "records/DRulesTypes.h"

#include <QUuid>
#include <QtContainerFwd>

class DCharRaceBase;
class DCharacter;
class DCoinData;
class DCurrency;
class DCustomMagicItemInfo;
class DMagicItemInfo;
class DSpell;
enum DMagicType : int;
// An id of "[types Creature Treasure]"; types 3 and 4 carry a percentage.
using DCreatureTreasureType = int;
class DItem;
class DItemInfo;
class DMagicBonus;
struct DWeaponDamageValues;
class FCObject;
template <class T> class FCPointerSet;

// The parts of a plain attack bonus, in this order; the total is their sum but the ability.
struct DAttackValues
{
    int base = 0;
    int abilityModifier = 0;
    // 0 Strength, 1 Dexterity.
    int ability = 0;
    int size = 0;
    int misc = 0;
    int armorPenalty = 0;
    int epic = 0;
};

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
    // The price of a bonus in a cost-by-bonus table into coins (count 0 without a row);
    // EpicCoinCount when epic, which a bonus above 10 always is. False without a row.
    static bool GetMagicBonusCostFromTable(int itemType, int bonus, int tableIndex, DCoinData* coins, bool epic);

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

    // Display strings.
    // "d8" for eight sides.
    static FCString BuildDieTypeString(int sides);
    // True and the text when value is exactly 0, 1/8, 0.167, 1/4, 0.333 or 1/2; text is left
    // alone otherwise.
    static bool GetFloatText(float value, FCString& text);
    // "1/8", "1/6", "1/4", "1/3", "1/2" for those single-precision values, else the number
    // with up to six significant digits.
    static FCString BuildFractionString(float value);
    // Every coin held, platinum first, joined by ", "; empty for an empty purse.
    static FCString BuildCoinString(DCurrency purse);
    // The treasure type's name, with " (n%)" for types 3 and 4; empty without a row.
    static FCString BuildTreasureString(DCreatureTreasureType type, int percent);
    // The class's full name, then " (" alignment flag's name ")" when the flag is above 0 and
    // has a row.
    static FCString BuildFoeString(const QUuid& classGuid, int alignmentFlag);

    // Item prices and weights. The character is not used.
    // Market price of a mundane record at a size (kSizeNone: its own) into the purse, which
    // is cleared first; double for armour and shields of non-humanoids; item flag 1 adds the
    // masterwork price.
    static void ComputeItemCost(DItemInfo* record, DCharacter* character, unsigned itemFlags, DSizeType size,
                                DCurrency& purse, bool humanoid);
    // Weight of the record's base at a size, times its special material's weight multiple.
    static float ComputeItemWeight(DItemInfo* record, DCharacter* character, DSizeType size);
    // Highest bonus the cost-by-bonus table prices for the item type; -1 for none.
    static int GetMaxAllowedEnhancementBonus(int itemType);
    // Market price of a mundane item made magic, into the purse (cleared first).
    static void ComputeCustomMagicItemCost(DCustomMagicItemInfo* item, DSizeType size, DCurrency* purse);
    // Market price of a potion, ring, rod, scroll, staff, wand or wondrous item.
    static void ComputeMagicItemCost(DMagicItemInfo* item, DCoinData* coins);
    // Lowest class level with spells of that level (0 to 9); 0 when none, -1 for another
    // level or a failed query.
    static int GetMinCasterLevel(const QUuid& classGuid, int spellLevel);
    // Highest spell level 1 to 9 that the class's last spells-per-day row gives; -1 for none.
    static int GetMaxSpellLevelForClass(const QUuid& classGuid);
    static int GetMaxSpellLevelCanCast(const QUuid& classGuid);
    // Price of one spell on a scroll, with its material component.
    static void ComputeSpellCost(DSpell* spell, DCoinData* coins);
    // Base price in gold of a potion (5), scroll (8) or wand (10) of a spell; 0 for other types.
    static void ComputeMagicSpellItemCost(DItemType type, int spellLevel, int casterLevel, DCoinData* coins);
    static bool CanMagicItemTypeBeIntelligent(DMagicType type);
    // The item kind of a magic kind; 13 for kinds without one.
    static DItemType GetItemTypeForMagicType(DMagicType type);

    // Documents of the older psionic rules. Skill ranks in the old psionic classes move to the
    // psion; true when any moved.
    static bool FixPsionSkills(DCharRaceBase* owner);
    // Old psionic feats are powers now: a race's become spell-like abilities of its psionics
    // attack; true when any was found. Characters are converted once characters can learn
    // powers: until then a character keeps its feats and the answer is false.
    static bool DropOldPsionFeats(DCharRaceBase* owner, bool isCharacter);

    // Character and race. The racial contents, the racial armour-class bonuses and the
    // natural-armour bonus of the race.
    static void UpdateWithRace(DCharacter* character);
    static void AddRacialAcBonuses(DCharacter* character);
    static void UpdateNaturalArmorBonus(DCharacter* character, int value, bool addToRacial);
    // Hit points. The first int of RecomputeAndSetHitPoints is not read.
    static int RollBaseHitPoints(DCharacter* character, bool average, bool reroll, int constitutionAdjust, bool maximize);
    static void RecomputeAndSetHitPoints(DCharacter* character, int unused, int constitutionChange);
    static void RecomputeAndSetHitPoints(DCharacter* character, int unused, int newModifier, int oldModifier);
    // Skill synergies.
    static void ComputeAndSetSkillSkillMods(DCharacter* character, bool changed, const QUuid& skill,
                                            const QUuid& subSkill, float newRanks, float oldRanks);
    // Makes the unarmed-strike item current.
    static void SetupUnarmedAttack(DCharacter* character);
    // Gives (apply) or takes back one magic bonus.
    static void HandleMagicBonus(DCharacter* character, DMagicBonus* bonus, bool apply);
    // Caster and character flags, caster level, spells per day and spells that can be known.
    static void ComputeAndSetSpellData(DCharacter* character);
    // Brings the automatic class features up to date for every class; initial is not read.
    static void AddAutoFeatures(DCharacter* character, bool initial);
    // Refreshes every companion after a change of its master.
    static void UpdateAnimals(DCharacter* character);
    // Die sides after moving steps sizes up (positive) or down: 1, 2, 3, 4, 6, 8, 10, 12, 20.
    static int AdjustDieSides(int sides, int steps);

    // The plain melee (range type 0) or ranged attack bonus: base attack, ability, size, misc,
    // armour penalty and the epic bonus above an effective level of 20.
    static int GetAttackValues(DCharacter* character, int rangeType, DAttackValues& values);
    // With type 0: all takes new chosen spells of every preparing caster's list (it holds
    // them), result every spell of all plus the prepared and known spells. Another type takes
    // only the class casters of that kind and leaves out prepared and known spells.
    static void BuildCompleteSpellList(DCharacter* character, FCPointerSet<FCObject>& all, FCPointerSet<FCObject>& result,
                                       DSpellCasterType type);
    // Psionic power points, with "label|value" lines when lines is given.
    static int GetBasePowerPoints(DCharacter* character, QStringList* lines);
    static int GetBonusPowerPoints(DCharacter* character, QStringList* lines);

private:
    static bool DropOldPsionFeat(const QUuid& feat, DCharRaceBase* owner, bool isCharacter);
};
