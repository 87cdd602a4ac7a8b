#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"
#include "System/FCString.h"
#include "core/records/DRulesTypes.h"

#include <QUuid>
#include <QtContainerFwd>

class DCharacter;
class DCharHistory;
class DCharRaceBase;
class DChosenFeat;
class DChosenItem;
class DChosenSkill;
class DChosenAnimal;
class DChosenFeature;
class DTargetData;
namespace odbc {
class ResultSet;
}
enum DAnimalType : int;
class DClassInfo;
class DFileObject;
class DOffenseItem;
class DRace;
class DSpellCaster;
class DTreasure;
class DWeaponInfo;
class QTreeWidget;
enum DMagicSubType : int;
template <class T> class FCArray;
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
class DAdjChosenSpeed;
class DChosenSpell;
class DLoadInfo;
struct DWeaponDamageValues;
class FCObject;
template <class T> class FCPointerSet;

// The parts of a plain attack bonus, in this order; the total is their sum but the ability.
struct VALTOR_CORE_EXPORT DAttackValues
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

// The load limits of a Strength score, in pounds: light, medium, heavy and a fourth that
// stays 0.
struct VALTOR_CORE_EXPORT DCarryInfo
{
    float light = 0.0f;
    float medium = 0.0f;
    float heavy = 0.0f;
    float extra = 0.0f;
};

// An attack bonus with the parts of one weapon or natural attack.
struct VALTOR_CORE_EXPORT DOffenseBonusValues : DAttackValues
{
    int miscModifier = 0;
    int handOrder = 0;
    int feat = 0;
    int magic = 0;
};

// The armour values of an armour or shield item, in this order.
struct VALTOR_CORE_EXPORT DArmorShieldValues
{
    int armorBonus = 0;
    int maxDex = 0;
    int checkPenalty = 0;
    int spellFailure = 0;
    int speed = 0;
    int magicBonus = 0;
    int size = 0;
};

class DCharacterClass;
class DChosenLanguage;
class DDieData;
class DSkillInfo;
enum DCharStatType : int;
enum DSaveType : int;

// An id of "[types Roll Methods]": the first six roll dice.
using DRollMethodType = int;
enum : DRollMethodType {
    kRollFourDropLowest = 0,
    kRollFourDropLowestInOrder = 1,
    kRollThree = 2,
    kRollThreeInOrder = 3,
    kRollFiveDropTwoLowest = 4,
    kRollFourDropLowestOrganic = 5,
    kRollLastDiceMethod = kRollFourDropLowestOrganic,
    kRollPointBuy = 6,
    kRollPointBuyCampaign = 7,
    kRollStandardArray = 8,
    kRollFreeEntry = 9
};

// The parts of the armour class, in this order; the armour class is their sum but the
// damage reduction.
struct VALTOR_CORE_EXPORT DACValues
{
    int base = 0;
    int natural = 0;
    int ability = 0;
    int size = 0;
    int armor = 0;
    int shield = 0;
    int magic = 0;
    int feature = 0;
    int classBonus = 0;
    int user = 0;
    int damageReduction = 0;
    int defense = 0;
    // Not a part of its own: what of magic and classBonus is an armour or shield bonus or the
    // enhancement of one (bracers, a magic armour's), which a touch attack gets past.
    int wornMagic = 0;
};

// The parts of the initiative, in this order.
struct VALTOR_CORE_EXPORT DInitiativeValues
{
    int ability = 0;
    int feat = 0;
    int magic = 0;
    int user = 0;
};

// A race's skill-point formula, in this order. Operator 1 adds the ability value, 2
// subtracts it, 3 multiplies by it, 5 takes the middle of the two operands; value type 1 is
// the score, 2 the modifier; advance type 1 gives the bonus per extra hit die for each
// advanced hit die, 2 the formula at the advanced hit dice.
struct VALTOR_CORE_EXPORT DSkillPointValues
{
    int firstOperand = 0;
    int operation = 0;
    int secondOperand = 0;
    int abilityId = 0;
    int abilityValueType = 0;
    int multiplyHitDice = 0;
    int bonusPerExtraHitDie = 0;
    int advanceType = 0;

    // How advanced hit dice add skill points (SPAdvanceType).
    enum AdvanceType : int { kAdvanceNone = 0, kAdvancePerExtraHitDie = 1, kAdvanceByFormula = 2 };
};

// A race's feat formula, in this order.
struct VALTOR_CORE_EXPORT DFeatPointValues
{
    int base = 0;
    int intelligenceBonus = 0;
    int hitDicePerFeat = 0;
    int countTotalHitDice = 0;
};

// The rules engine: static computations of the rules over a character and the records.
class VALTOR_CORE_EXPORT DHandBook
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
    // A challenge rating as the rules write one: a whole number, or below 1 one of 1/2, 1/3,
    // 1/4, 1/6, 1/8 and 1/10. A sum that is none of them (a third and one more) is rounded
    // down to the rating below it, as the rules round fractions; nothing below 1/10 but 0.
    static float ChallengeRatingValue(float rating);
    // The rating of ChallengeRatingValue as text: "1/3", "4".
    static FCString BuildChallengeRatingString(float rating);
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
    static void ComputeItemCost(DItemInfo* record, DCharacter* character, unsigned itemFlags, DSizeType size, DCurrency& purse,
                                bool humanoid);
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
    // A potion holds a spell that targets creatures (the drinker), is cast in less than a minute
    // and has a range beyond the caster alone; its level the callers bound.
    static bool CanSpellBeBrewed(const QUuid& spell);
    // The class whose potion of the spell is the cheapest: its lowest caster level for its level
    // of the spell, at most maxLevel. Of equal prices the class given stays, else a player's
    // base class is taken. False when no class has the spell at such a level.
    static bool GetCheapestPotionCaster(const QUuid& spell, int maxLevel, QUuid& classGuid, int& spellLevel, int& casterLevel);
    static bool CanMagicItemTypeBeIntelligent(DMagicType type);
    // The item kind of a magic kind; 13 for kinds without one.
    static DItemType GetItemTypeForMagicType(DMagicType type);

    // Documents of the older psionic rules. Skill ranks in the old psionic classes move to the
    // psion; true when any moved.
    static bool FixPsionSkills(DCharRaceBase* owner);
    // Old psionic feats are powers now: a character knows the power instead, a race's become
    // spell-like abilities of its psionics attack; true when any was found.
    static bool DropOldPsionFeats(DCharRaceBase* owner, bool isCharacter);

    // ---- Class features ----
    // Brings the automatic class features up to date for every class; initial is not read.
    static void AddAutoFeatures(DCharacter* character, bool initial);
    // The class's features of the levels gained since its previous level, and of its groups.
    static void AddAutoFeaturesForClass(DCharacter* character, DCharacterClass* characterClass);
    // One dynamic group's features above fromLevel up to the class level, into array 1.
    static void AddDynamicFeatures(DCharacter* character, DCharacterClass* characterClass, int fromLevel, const QUuid& group);
    // The feature of every row into the array (the class may be null).
    static void AddAutoFeatures(DCharacter* character, odbc::ResultSet* rows, DCharacterClass* characterClass, int array,
                                bool readDataGuid, const QUuid& owner);
    static void AddBlackguardFallenPaladinFeatures(DCharacter* character, DCharacterClass* paladin, int level);
    static void RemoveAutoFeaturesForClass(DCharacter* character, DCharacterClass* characterClass);
    static void RemoveAutoFeaturesInGroup(DCharacter* character, DCharacterClass* characterClass, int group);
    static void ComputeAndSetClassBonusFeatures(DCharacter* character, DCharacterClass* characterClass);
    // A picked feature into array 1, applied. The adders of chosen objects share the caller's
    // object (FCShared): the character takes a reference of its own.
    static void AddChosenFeature(DCharacter* character, DCharacterClass* characterClass, FCShared<DChosenFeature> feature);
    static void RemoveChosenFeature(DCharacter* character, DCharacterClass* characterClass, DChosenFeature* feature, int array);
    // Removes, depth first, the dynamic features the owner granted for the class.
    static void RemoveOwnedFeatures(DCharacter* character, DCharacterClass* characterClass, const QUuid& owner, int array);
    // Applies (remove false) or withdraws the feature's effect, then notifies.
    static void AdjustCharacterForFeature(DCharacter* character, DChosenFeature* feature, bool remove);
    // The variables the features of one class level set.
    static void AddToVariables(DCharacter* character, const QUuid& classGuid, int level, int characterLevel);
    // Documents written while a class's numbered feature took the place of another class's hold
    // one feature for both; each class gets its own again at its level, and a second class's
    // feature its second-class form (uncanny dodge: improved uncanny dodge). Shown-only
    // features alone are touched; a document without such a merge is left as it is.
    static void SeparateMergedClassFeatures(DCharacter* character);

    // ---- Companions and familiars ----
    // Any kind of animal allowed; animals of kinds no longer allowed are removed.
    static bool CanCharacterHaveAnimal(DCharacter* character);
    // A class of the character allows the kind (-1: any).
    static bool CanCharacterHaveAnimal(DCharacter* character, DAnimalType type);
    static bool CanCharacterClassHaveAnimal(DCharacterClass* characterClass, DAnimalType type);
    // Attaches the creature as the animal of that kind, replacing one already there.
    static DChosenAnimal* AddCharacterAnimal(DCharacter* character, DFileObject* document, DAnimalType type);
    static void RemoveCharacterAnimal(DCharacter* character, DChosenAnimal* animal, bool notify);
    static void HandleFamiliarBonuses(DCharacter* character, DChosenAnimal* animal, bool remove);
    static void AnimalSetup(DCharacter* character, DChosenAnimal* animal);
    // The feats and skill points of a creature's racial hit dice still open (an advanced
    // monster's, a companion's bonus dice, a true dragon's), taken as the character generator
    // takes a character's: ranks into the skills it has, most ranks first, each to its most;
    // then the feats its kind takes most, in order, while feats are free and their requirements
    // met. The same creature always takes the same.
    static void TakeOpenFeatsAndSkills(DCharacter* creature);
    // Refreshes every companion after a change of its master.
    static void UpdateAnimals(DCharacter* character);
    static int GetMasterClassLevel(DCharacter* character, DChosenAnimal* animal);
    static void ComputeAndSetAnimalAbilityStats(DCharacter* character, DChosenAnimal* animal);
    static void ComputeAndSetAnimalHitDice(DCharacter* character, DChosenAnimal* animal);
    static void ComputeAndSetAnimalSavingThrows(DCharacter* character, DChosenAnimal* animal);
    static void ComputeAndSetAnimalSavingThrows(DCharacter* character, DChosenAnimal* animal, DSaveType save);
    static void ComputeAndSetAnimalHitPoints(DCharacter* character, DChosenAnimal* animal);
    static void ComputeAndSetAnimalNaturalArmorClass(DCharacter* character, DChosenAnimal* animal);
    static void ComputeAndSetAnimalBaseAttack(DCharacter* character, DChosenAnimal* animal);
    static void AddAutoFeaturesForAnimal(DCharacter* character, DChosenAnimal* animal);
    // The skills a familiar has: in every skill it or its master has ranks in, the better of
    // its own ranks and its master's, always with its own modifiers. Fills a set that counts
    // its references.
    static void ComputeFamiliarSkills(DCharacter* master, DCharacter* familiar, FCPointerSet<DChosenSkill>& skills);

    // ---- Templates and companion requirements ----
    static bool ApplyTemplate(DCharacter* character, const QUuid& templateGuid);
    // The race's sub-type text with the sub-types applied templates add.
    static void BuildSubTypeString(DCharacter* character, FCString& text);
    // Whether the monster may be the character's animal of that kind; one requirement line
    // per checked row goes into lines when given.
    static bool CompanionAllowed(DCharacter* character, DAnimalType type, DFileObject* monster, QStringList* lines);
    // Status of a requirement line: 0 neutral, 1 met, 2 not met.
    enum reqStatus : int { kReqNeutral = 0, kReqMet = 1, kReqNotMet = 2 };

    // With type 0: all takes new chosen spells of every preparing caster's list (it holds
    // them), result every spell of all plus the prepared and known spells. Another type takes
    // only the class casters of that kind and leaves out prepared and known spells.
    static void BuildCompleteSpellList(DCharacter* character, FCPointerSet<FCObject>& all, FCPointerSet<FCObject>& result,
                                       DSpellCasterType type);
    // Adds the spells one preparing caster may choose from to all, which holds them.
    static void BuildCompleteSpellList(DCharacter* character, FCPointerSet<FCObject>& all, DSpellCaster* caster);
    // Psionic power points, with "label|value" lines when lines is given.
    static int GetBasePowerPoints(DCharacter* character, QStringList* lines);
    static int GetBonusPowerPoints(DCharacter* character, QStringList* lines);
    // A class of the character manifests powers (casting kind 3).
    static bool IsPsionicCaster(DCharacter* character);

    // ---- Known and prepared spells ----
    // Gold to buy a spell of the level.
    static int ComputeBuySpellGoldCost(int spellLevel);
    // Adds the spell to the known spells and uses a spells-known slot of the level its purchase
    // type names, or pays its gold; a spell known already changes nothing.
    static void AddSpellKnown(DCharacter* character, FCShared<DChosenSpell> spell);
    // Gives back the slot or gold, unprepares the spell and forgets it; nothing for a spell
    // the character does not know.
    static void RemoveSpellKnown(DCharacter* character, DChosenSpell* spell);
    static void RemoveSpellCostKnown(DCharacter* character, DChosenSpell* spell);
    static void RemoveAllSpellsKnown(DCharacter* character);
    // Every prepared copy of a known spell of a preparing caster.
    static void RemoveSpellIfPrepared(DCharacter* character, DChosenSpell* known);
    // One more prepared copy in a slot of preparedLevel (an extra class slot for domain and
    // school spells); returns the prepared spell.
    static DChosenSpell* AddSpellPrepared(DCharacter* character, const QUuid& spell, const QUuid& classGuid, int spellLevel,
                                          int preparedLevel, unsigned flags, const FCArray<QUuid>& metamagic);
    // With all its copies; nothing for a spell the character has not prepared.
    static void RemoveSpellPrepared(DCharacter* character, DChosenSpell* spell);
    // Changes the caster's prepared counters by count (0: minus the spell's prepared count).
    static void RemoveSpellCostPrepared(DCharacter* character, DChosenSpell* spell, int count);
    static void RemoveAllSpellsPrepared(DCharacter* character);
    // The spells the class may prepare in a slot of the level, by name: its list of the level (a
    // wizard's spellbook and every cantrip), in a domain slot his domains' spells of the level,
    // in a school slot his spellbook's of his school; none of an alignment the class bars him or
    // of a school he has given up, none of a level he has no such slot of, none for an ex-druid
    // or ex-paladin.
    static QList<QUuid> GetSpellsCanPrepare(DCharacter* character, const QUuid& classGuid, int level, bool extraSlot);
    // The class's day in full: the prepared spells he may not prepare now go (barred, given up,
    // out of his list, spellbook or domains, beyond the slots of their level), and every free
    // slot, domain and school slots too, takes a spell he may prepare there: the picks first in
    // their order, then his domains in their order and the spells by name, each once before any
    // comes twice. An ex-druid or ex-paladin prepares none.
    static void PrepareSpellsForDay(DCharacter* character, const QUuid& classGuid, const QList<QUuid>& picks);

    // ---- Abilities, hit points, saves, initiative, armour class and base attack ----
    // The modifier of the new score minus that of the old.
    static int GetAbilityModifierChange(int oldScore, int newScore);
    // One score rolled on six-sided dice: methods 0, 1 and 5 drop the lowest of four, 2 and 3
    // sum three, 4 drops the two lowest of five; above 5 nothing is rolled and the score is 0.
    // The dice rolled go into dice when given, which is emptied first.
    static int RollAbilityStat(DRollMethodType method, FCArray<int>* dice);
    // Base and racial bonus of the six abilities from the race, stored without change handling.
    static void AssignAbilityStats(DCharacter* character);
    // Point-buy cost of a score: 0 below 9, 6 for 14, 10 for 16, 16 for 18.
    static int ComputeStatPointValue(int score);
    // One part of an ability score, then the change handling. The bonus setters leave a null
    // ability alone; a Constitution equipment change recomputes the hit points as well.
    static void SetCharacterAbilityStatBase(DCharacter* character, DAbilityStatType ability, int value, bool notify);
    static void SetCharacterAbilityStatBonus(DCharacter* character, DAbilityStatType ability, int value, bool notify);
    static void AdjustCharacterAbilityStatBonus(DCharacter* character, DAbilityStatType ability, int value, bool notify);
    static void AdjustCharacterAbilityStatEquipBonus(DCharacter* character, DAbilityStatType ability, int value, bool notify);
    // Recomputes what depends on the ability after its score went from oldScore to newScore.
    static void HandleAbilityStatChange(DCharacter* character, DAbilityStatType ability, int oldScore, int newScore, bool notify);
    // Stores a user adjustment and recomputes its total (11 armour class, 23 to 25 the saves,
    // 28 initiative), then notifies.
    static void SetCharacterUserValue(DCharacter* character, DCharStatType stat, int value);

    // Hit points. Rolls the base hit points (initial: anew) and sets the current ones to the total.
    static void ComputeAndSetHitPoints(DCharacter* character, bool initial, bool notify);
    // The base hit points of the whole history; each entry keeps its rolls and hit points.
    static int RollBaseHitPoints(DCharacter* character, bool average, bool reroll, int constitutionAdjust, bool maximize);
    // After a Constitution change that leaves the score without equipment as it is. The first
    // int is not read.
    static void RecomputeAndSetHitPoints(DCharacter* character, int unused, int constitutionChange);
    static void RecomputeAndSetHitPoints(DCharacter* character, int unused, int newModifier, int oldModifier);
    // Statistics 30 to 34 and the racial size bonus.
    static int ComputeTotalHitPoints(DCharacter* character);
    // The bonus hit points of the race class at the character's size; 0 without a row.
    static int GetRaceSizeBonusHitPoints(DCharacter* character);
    static void SetCharacterHitPoints(DCharacter* character, int hitPoints, bool notify);
    static void ClearHitPointsFeatBonus(DCharacter* character);
    // Adds delta to a hit-point part and to the current hit points (never below the minimum).
    static void AdjustHitPointsForBonus(DCharacter* character, DCharStatType part, int delta);
    // The character level rounded up.
    static int GetMinHitPoints(DCharacter* character);

    // Saving throws and initiative.
    static void ComputeAndSetAllSavingThrows(DCharacter* character);
    static void ComputeAndSetSavingThrows(DCharacter* character, DSaveType save);
    static void AdjustSavingThrowForAbilityModChange(DCharacter* character, DCharStatType total, int delta);
    static void ComputeAndSetInitiative(DCharacter* character);
    static void GetInitiativeValues(DCharacter* character, DInitiativeValues& values);

    // Armour class.
    static void ComputeAndSetArmorClass(DCharacter* character);
    static void GetArmorClassValues(DCharacter* character, DACValues& values);
    // The armour class against a touch attack (10, Dexterity, size, deflection, dodge and the
    // classes' own bonuses: no armour or shield bonus, natural armour or enhancement of any of
    // them) and when caught flat-footed (no Dexterity bonus, unless the character has uncanny
    // dodge): the one reckoning of every page, the stat block, the sheet and the XML.
    static void GetTouchAndFlatFootedArmorClass(DCharacter* character, int& touch, int& flatFooted);
    // The bonus of an ability that a class feature adds to the armour class: variable add
    // plus the modifier (capped at variable cap when the character has it); 0 when negative
    // or without the feature.
    static int ApplyStatACBonus(DCharacter* character, DAbilityStatType ability, const QUuid& feature, int capVariable,
                                int addVariable);
    // The class part of the armour class.
    static int GetArmorMiscModifier(DCharacter* character);
    // The class defence bonus while the rule is on: the better of the class levels' and the
    // racial hit dice's bonus; 0 when off or when a query failed.
    static int GetClassDefenseBonus(DCharacter* character);

    // The sum of the classes' base attack and variable 0.
    static int ComputeBaseAttack(DCharacter* character);
    // Rolled at first level, from the level's table above it; initial also fills the purse.
    static void ComputeAndSetStartingGold(DCharacter* character, bool initial);

    // ---- Skills ----
    // Every skill usable untrained, kept listed without ranks.
    static void UpdateWithUntrainedSkills(DCharacter* character);
    static void UpdateWithUntrainedSubSkills(DCharacter* character, DSkillInfo* skill);
    // Skill points of the history, then every class's base skill points.
    static void ComputeAndSetSkillPoints(DCharacter* character);
    // The same after the Intelligence changes by intelligenceChange; nothing when its
    // modifier stays.
    static void RecomputeAndSetSkillPoints(DCharacter* character, int fromLevel, int intelligenceChange);
    // Skill points of the whole history, each level's at the Intelligence of that level: the
    // increases earned or read at a level (the character's lists of them) count from it on.
    static void ComputeAndSetSkillPointsByLevel(DCharacter* character);
    // Skill points of the whole history (levels above fromLevel computed, or above the
    // previous level for -1); each entry keeps its points.
    static int ComputeSkillPoints(DCharacter* character, int fromLevel, int intelligenceAdjust);
    // The race's skill-point formula from its race class; all 0 without a row.
    static void GetSkillPointValues(DRace* race, DSkillPointValues& values);
    // The formula as the race editor shows it: at first level and per extra hit die.
    static void GetSkillPointStrings(DSkillPointValues& values, FCString& firstLevel, FCString& perHitDie);
    // Adds the skill when missing and buys ranks in the active class.
    static DChosenSkill* AddSkill(DCharacter* character, const QUuid& skill, const QUuid& subSkill, int usability, float ranks,
                                  bool synergies);
    // Sells ranks of the active class; null when the skill left the list.
    static DChosenSkill* RemoveSkill(DCharacter* character, const QUuid& skill, const QUuid& subSkill, int usability, float ranks,
                                     bool synergies);
    static void RemoveAllSkills(DCharacter* character);
    // Sets the ranks of one class and books the points with it; the last argument is not read.
    static void SetSkillRank(DCharacter* character, DChosenSkill* skill, const QUuid& classGuid, int usability, float ranks,
                             bool unused = false);
    static void SetSkillAbilityMod(DCharacter* character, DChosenSkill* skill);
    static void UpdateSkillAbilityMods(DCharacter* character, DAbilityStatType ability);
    // The magic modifiers of the skills keyed by the ability, or of all skills for -1.
    static void AdjustSkillMagicMods(DCharacter* character, DAbilityStatType ability, int delta);
    static void ClearSkillFeatMods(DCharacter* character);
    static void AddSkillFeatMods(DCharacter* character, DChosenSkill* skill);
    static void ComputeAndSetSkillMiscMods(DCharacter* character);
    static void SetSkillMiscMods(DCharacter* character, DChosenSkill* skill);
    static int GetSkillSizeBonus(DCharacter* character, DChosenSkill* skill);
    static int GetSkillGoodsBonus(DCharacter* character, DChosenSkill* skill);
    // Synergies after the ranks of one skill changed, or all of them for a null skill.
    static void ComputeAndSetSkillSkillMods(DCharacter* character, bool changed, const QUuid& skill, const QUuid& subSkill,
                                            float newRanks, float oldRanks);
    // Gives or takes the bonus when the ranks crossed the required ones; true when it did.
    static bool ApplySynergy(DChosenSkill* target, int requiredRanks, float newRanks, float oldRanks, int bonus);
    // True when any synergy modifier was not 0.
    static bool ClearSkillSkillMods(DCharacter* character);
    // What the land speed adds to a skill: Jump, in the revised rules, -6 for every 10 ft below
    // 30 ft and +4 for every 10 ft above; 0 for other skills, rules or a creature without a land speed.
    static int ComputeSkillSpeedModifier(DCharacter* character, const QUuid& skill);
    static int ComputeJumpSpeedModifier(int speed);
    // 0 not usable, 1 class skill, 2 cross-class.
    static int ComputeSkillUsablility(DCharacter* character, const QUuid& classGuid, const QUuid& skill, const QUuid& subSkill);
    static float ComputeMaxSkillRank(DCharacter* character, const QUuid& skill, const QUuid& subSkill);
    static float ComputeMaxClassSkillRanks(DCharacter* character, const QUuid& classGuid, const QUuid& skill,
                                           const QUuid& subSkill);
    // Doubles (to a class skill) or halves the ranks bought in the class; true when any changed.
    static bool ConvertSkillsForUsabilitySwitch(DCharacter* character, const QUuid& classGuid, const QUuid& skill,
                                                bool toClassSkill);
    static void AddClassSkill(DCharacter* character, DCharacterClass* characterClass, const QUuid& skill, const QUuid& subSkill);
    static void RemoveClassSkill(DCharacter* character, DCharacterClass* characterClass, const QUuid& skill,
                                 const QUuid& subSkill);

    // ---- Feats and languages ----
    // The race's feat formula from its race class; all 0 without a row.
    static void GetFeatPointValues(DRace* race, DFeatPointValues& values);
    // Every feat-point statistic and every class's bonus feats (initial: the racial ones too).
    static void ComputeAndSetFeatPoints(DCharacter* character, bool initial);
    static void ComputeAndSetRaceFeatPoints(DCharacter* character);
    static int ComputeRaceAdvancedFeatPoints(DCharacter* character);
    static void ComputeAndSetAdvancedFeatPoints(DCharacter* character);
    static void UpdateTotalFeatPoints(DCharacter* character);
    static bool IsFeatBonusForClass(const QUuid& feat, const QUuid& classGuid);
    // Clears the feat parts of saves, initiative, hit points and skills, then gives those of
    // every feat held again.
    static void ComputeAndSetFeatBonuses(DCharacter* character);
    static void ClearFeatBonuses(DCharacter* character);
    // Gives or takes back everything one feat grants, by its count.
    static void HandleFeatBonuses(DCharacter* character, DChosenFeat* feat, bool remove);
    // Adds the feat, or one more count of an equal one held, which is returned (null when the
    // given feat was added). A character pays it from its pool.
    static DChosenFeat* AddFeat(DCharRaceBase* owner, bool isCharacter, FCShared<DChosenFeat> feat);
    // One count less; true when the feat left the set.
    static bool RemoveSingleFeat(DCharRaceBase* owner, bool isCharacter, DChosenFeat* feat);
    static void RemoveFeat(DCharRaceBase* owner, bool isCharacter, DChosenFeat* feat);
    // A character keeps the feats locked at earlier levels.
    static void RemoveAllFeats(DCharRaceBase* owner, bool isCharacter);
    static void ComputeAndSetLanguagePoints(DCharacter* character);
    // Adds a language paid with a language point or (speakLanguage) a Speak Language point; a
    // language already held is not bought again.
    static void AddLanguage(DCharacter* character, FCShared<DChosenLanguage> language, bool speakLanguage);
    // Gives its point back; true when it was paid with Speak Language points.
    static bool RemoveLanguage(DCharacter* character, const QUuid& language);

    // ---- Age, height and weight ----
    static void ComputeAndSetInitialAge(DCharacter* character);
    // The race's starting age plus the random dice of the first class's age group.
    static int ComputeRandomAge(DCharacter* character);
    static bool GetRandomAgeModifier(DCharacter* character, DDieData* dice);
    static void ComputeAgeMinMax(DCharacter* character, int& min, int& max);
    // Stores the age and applies the ability changes of every age category crossed.
    static void SetCharacterAge(DCharacter* character, int age);
    static void ComputeAndSetInitialHeightAndWeight(DCharacter* character);
    static void ComputeRandomHeightAndWeight(DCharacter* character, int& height, int& weight);
    // False when the race has no height (weight) dice.
    static bool ComputeHeightMinMax(DCharacter* character, int& min, int& max);
    static bool ComputeWeightMinMax(DCharacter* character, int& min, int& max);

    // ---- Experience ----
    // The experience points a level requires in the game style.
    static int ComputeNeededExperiencePoints(int level);
    // The least the character's effective level requires (0 for a monster); returns it.
    static int ComputeAndSetExperiencePoints(DCharacter* character);
    // After a template changed the effective level from oldLevel (its level adjustment, a
    // lycanthrope's animal dice): a character holding just the experience of his old effective
    // level (as built) takes that of the new one, and the wealth of his level follows; experience
    // earned beyond it stays his.
    static void FollowEffectiveLevel(DCharacter* character, int oldLevel);
    // Ability-score increases earned by class levels and, in the revised rules, by racial hit
    // dice advanced beyond the race's own.
    static void ComputeAndSetEarnedAbilityPoints(DCharacter* character);
    // The increases the revised rules give a monster advanced by hit dice: one at every fourth
    // hit die reached beyond its race's own; 0 under other rules.
    static int ComputeAdvancedHitDiceAbilityPoints(DCharacter* character);
    // The share of experience a multiclass character gains, 0.0 to 1.0.
    static float GetXPMultiplier(DCharacter* character);
    // One row per earned and per inherent ability increase.
    static void BuildAbilityBonusesString(DCharacter* character, QTreeWidget* view);

    // ---- Deity, domains, schools and discipline ----
    // Race, alignment (the deity's or one step off, not its restricted one) and the domains
    // held; the no-devotion deity passes.
    static bool CanWorshipGod(DCharacter* character, const QUuid& god);
    // Alignment flags, the deity's domains and the opposing domain.
    static bool CanWorshipDomain(DCharacter* character, const QUuid& domain);
    // The deity offers the domain; true for no deity, the no-devotion deity or no domain.
    static bool IsValidGodDomain(const QUuid& god, const QUuid& domain);
    // Sets the deity (null clears it) and grants or takes back its special feats.
    static void SetCharacterGod(DCharacter* character, const QUuid& god);
    static void AddCharacterDomain(DCharacter* character, const QUuid& domain);
    static void RemoveCharacterDomain(DCharacter* character, const QUuid& domain);
    // May become the specialist (a prohibited) school by the school categories.
    static bool CanChooseSchool(DCharacter* character, const QUuid& school);
    static bool CanChooseProhibitedSchool(DCharacter* character, const QUuid& school);
    static void SetCharacterSchool(DCharacter* character, const QUuid& school);
    static void SetCharacterDiscipline(DCharacter* character, const QUuid& discipline);
    // Aligned spells: alignment flags (1 lawful, 2 chaotic, 8 good, 16 evil). Those opposed to
    // the character's alignment or to his deity's; 0 for an alignment of no single kind.
    static int GetOpposedAlignments(DCharacter* character);
    // The alignments of the spells the class may not cast: the opposed ones when the character
    // holds the class's aligned-spells feature, else 0.
    static int GetBarredSpellAlignments(DCharacter* character, const QUuid& classGuid);
    // The alignment flag of each spell whose descriptor names an alignment, by spell GUID; and
    // of one spell, 0 when it names none.
    static QHash<QUuid, int> GetAlignedSpells();
    static int GetSpellAlignment(const QUuid& spell);
    // The class may not cast the spell for the character.
    static bool IsSpellBarredByAlignment(DCharacter* character, const QUuid& classGuid, const QUuid& spell);
    // "Good and Lawful Spells": the feature's text for the barred alignments; empty for none.
    static FCString BuildAlignedSpellsString(int alignments);

    // ---- Proficiencies ----
    // Adds the weapon and armour proficiency flags of every class; none is cleared.
    static void ComputeAndSetProficiencies(DCharacter* character);
    static bool IsCharacterProfWithWeapon(DCharacter* character, DWeaponInfo* weapon, bool twoHanded, bool bracers);
    static bool IsCharacterProfWithWeapon(DCharacter* character, const QUuid& weapon, bool twoHanded, bool bracers);
    // A class of the character grants the weapon.
    static bool DoesCharacterGetAutoProfWithWeapon(DCharacter* character, const QUuid& weapon);
    // Weapon familiarity: the race (or its family) treats this exotic weapon as a martial one.
    static bool IsRaceFamiliarWithWeapon(DRace* race, const QUuid& weapon);

    // ---- Carrying capacity, load, armour and speed ----
    // The load limits of a Strength score for a size; above Strength 29 four times those of ten
    // points less for every ten points. A size without a record carries as a Medium one.
    static void ComputeCarryingCapcity(int strength, int sizeId, DCarryInfo& limits);
    static DLoadType ComputeCharacterLoad(DCharacter* character);
    // Load, speeds, maximum Dexterity, run multiplier, armour values and skill penalties.
    static void ComputeAndSetCharacterEncumberance(DCharacter* character);
    // Armour and shield parts of the armour class and the check penalties, then the armour class.
    static void ComputeAndSetCharacterArmorStats(DCharacter* character, DLoadInfo* load);
    // By the armour record's weight type; false for a GUID without an armour record.
    static bool IsCharacterProfWithArmor(DCharacter* character, const QUuid& armorGuid);
    static bool IsCharacterWearingArmor(DCharacter* character);
    static bool IsCharacterWearingProfArmor(DCharacter* character);
    // Shield proficiency; the GUID is not looked at.
    static bool IsCharacterProfWithShield(DCharacter* character, const QUuid& shieldGuid);
    // Weight type of the worn armour; 0 without armour.
    static int GetArmorWeightType(DCharacter* character);
    // Every speed of the character under the load and the worn armour's record (null: none).
    static void ComputeAndSetAdjustedSpeed(DCharacter* character, DLoadType load, DItemInfo* armor);
    static void ComputeAndSetAdjustedSpeed(DCharacter* character, DAdjChosenSpeed* speed, DLoadType load, DItemInfo* armor);
    // A speed under a multiplier, to a multiple of five feet when the multiplier is not 1.
    static int ComputeLoadSpeed(int speed, float multiplier);
    static int ComputeArmorSpeed(int speed, float multiplier);
    // The base speed in armour of the weight type (of the record's weight type); 0 without speed.
    static int ComputeBaseArmorSpeed(DCharacter* character, DWeightType weight);
    static int ComputeBaseArmorSpeed(DCharacter* character, DItemInfo* armor);
    // The monk's unarmoured land or climb speed at the character's (the given) monk level; other
    // speeds as they are.
    static int ComputeMonkUnarmoredSpeed(DCharacter* character, DAdjChosenSpeed* speed);
    static int ComputeMonkUnarmoredSpeed(DCharacter* character, int monkLevel, DAdjChosenSpeed* speed);

    // ---- Set-up and level advance ----
    // Full set-up of a new character (initial) or recomputation after a level change.
    static void CharacterSetup(DCharacter* character, bool initial);
    // Gives the character the race of the document and recomputes everything.
    static void ChangeCharacterRace(DCharacter* character, DFileObject* race);
    // Installs the race the document names; nothing changes when it cannot be read.
    static void SetupCharacterWithRace(DCharacter* character, DFileObject* race);
    // Size, racial contents and offense groups from the character's race.
    static void SetupWithRace(DCharacter* character);
    // The racial languages, skills, feats, attacks, speeds and casters, then companions,
    // portrait and sound.
    static void UpdateWithRace(DCharacter* character);
    static void UpdateWithRaceLanguages(DCharacter* character);
    static void UpdateWithRaceSkills(DCharacter* character);
    static void UpdateWithRaceFeats(DCharacter* character);
    static void UpdateWithRaceAttacks(DCharacter* character);
    static void UpdateWithRaceSpeed(DCharacter* character);
    static void UpdateWithRaceSpellCasters(DCharacter* character);
    // Applies the level history to the class list; rebuild starts the list anew.
    static void HandleHistoryToClasses(DCharacter* character, bool rebuild);
    // Spell-casting classes of the history in order of first appearance, before stopAt (all
    // of it for null).
    static void BuildSpellCasterListFromHistory(DCharacter* character, FCArray<QUuid>& classes, DCharHistory* stopAt);
    // Character level = sum of the class levels; the previous level follows unless kept.
    static void ComputeAndSetCharacterLevel(DCharacter* character, bool keepPrevious);
    // Locks what was chosen at earlier levels.
    static void PrepareForLevelUp(DCharacter* character);
    // Advances a monster to a new number of racial hit dice (sizeOnly: only its size).
    static void AdvanceCharacterWithHD(DCharacter* character, float oldHitDice, float newHitDice, bool sizeOnly);
    // Records the earned ability increases of the racial hit dice between old and new (each to
    // the highest score, as the user may move it on the ability roll page) or takes back those
    // above new, each applied to the score.
    static void AdvanceEarnedAbilityPoints(DCharacter* character, float oldHitDice, float newHitDice);
    // Applies a size change; direct puts the ability changes straight into the bonuses.
    static void AdvanceCharacter(DCharacter* character, DSizeType oldSize, DSizeType newSize, bool direct);
    // Rescales the natural attacks and the unarmed strike to a new size.
    static void AdvanceNaturalAttacks(DCharacter* character, DSizeType oldSize, DSizeType newSize);
    // The race's armour-class bonuses as magic bonuses of source 17.
    static void AddRacialAcBonuses(DCharacter* character);
    static void RemoveRacialAcBonuses(DCharacter* character);
    // The racial natural-armour bonus; addToRacial keeps the value the old one had.
    static void UpdateNaturalArmorBonus(DCharacter* character, int value, bool addToRacial);
    // The racial natural armour bonus the creature has now (its race's and its templates').
    static int GetRacialNaturalArmor(DCharacter* character);
    // What follows from a change of the history's hit dice outside a level-up (a template's): the
    // class list (made anew when rebuild, else given the new entries), level, hit points, saves,
    // base attack, skill and feat points and initiative.
    static void RecomputeForNewHitDice(DCharacter* character, bool rebuild);
    // Creates, changes or (value 0) removes a class's movement bonus.
    static void UpdateClassMoveBonus(DCharacter* character, const QUuid& classGuid, int value);
    // Switches the monk's movement bonus by armour and load.
    static void UpdateClassMoveStatus(DCharacter* character, const QUuid& classGuid);
    // Sum of the applied speed bonuses.
    static int GetMagicMoveBonus(DCharacter* character);
    // First set-up of a new race record: good saves, face and reach, base skill points.
    static void InitialRaceSetup(DRace* race);
    // Face width, face length and natural reach of a race from its size.
    static void ComputeAndSetFaceReach(DRace* race);
    // The space a creature takes and how far it reaches. At its race's size, its race's own
    // (the block's); grown or shrunk to another size, that size's for the race's shape (tall or
    // long), by the revised rules' space and reach under game style 1. tallReach: a tall
    // creature's reach at the creature's size, how far an attack that reaches further goes (a
    // dragon's bite). False without a race.
    struct SpaceAndReach
    {
        float width = 0.0f;
        float length = 0.0f;
        int reach = 0;
        int tallReach = 0;
    };
    static bool GetSpaceAndReach(DCharacter* character, SpaceAndReach& out);

    // ---- Items, money and equipment ----
    // A new item made from the record (resized when asked), priced and, unless free, paid.
    static DChosenItem* AddItemWithInfoToCharacter(DCharacter* character, DItemInfo* record, unsigned itemFlags, DSizeType size,
                                                   bool free, bool humanoid);
    // A copy of an item, resized to size (kSizeNone: as it is), paid unless free.
    static DChosenItem* AddCopyOfItemToCharacter(DCharacter* character, DItem* item, DSizeType size, bool free);
    static void AddChosenItemToCharacter(DCharacter* character, FCShared<DChosenItem> item, bool free);
    // A resized copy of the record (one reference for the caller), or null when the record
    // needs none.
    static DItemInfo* CreateSizeAdjustedItem(DCharacter* character, DItemInfo* record, DSizeType size);
    static void AdjustItemInfoSize(DCharacter* character, DItemInfo* record, DSizeType size);
    // The bonus times the size's armour-bonus multiplier, rounded up.
    static int GetSizeAdjustedArmorBonus(int bonus, DSizeType size);
    // Takes an item away, refunded unless free; update also takes it out of the item map.
    static void RemoveItem(DCharacter* character, DChosenItem* item, bool free, bool update);
    static void RemoveAllItems(DCharacter* character, bool free);
    static void AddTreasureToCharacter(DCharacter* character, DTreasure* treasure);
    static void AddCharacterMoney(DCharacter* character, DCurrency* amount);
    // Takes the amount and exchanges coins so none is negative.
    static void RemoveCharacterMoney(DCharacter* character, DCurrency* amount);
    static void ToggleItemCarryingStatus(DCharacter* character, DChosenItem* item, bool update);
    static void EquipItem(DCharacter* character, DChosenItem* item, bool update);
    static void UnEquipItem(DCharacter* character, DChosenItem* item, bool update);
    // Whether a ring or wondrous item of the item's kind may still be worn.
    static bool CanCharacterEquipMagicItem(DCharacter* character, DChosenItem* item);
    // How many wondrous items of the sub type can be worn; 0 is no limit.
    static int GetMagicItemSubTypeLimit(DMagicSubType subType);
    // The armour bonus plus magic, with " (DR n/-)" when armour counts as damage reduction.
    static FCString GetArmorBonusWithDrAsString(int armorBonus, int magicBonus);

    // ---- Magic bonuses ----
    // Gives (apply) or takes back one magic bonus under the stacking rule.
    static void HandleMagicBonus(DCharacter* character, DMagicBonus* bonus, bool apply);
    // The largest other stored bonus that competes with the bonus, or null.
    static DMagicBonus* GetBestBonusSameAs(DCharacter* character, DMagicBonus* bonus);
    // Applies or reverses the bonus's effect only.
    static void ApplyMagicBonus(DCharacter* character, DMagicBonus* bonus, bool apply);
    static void HandleEquipBonuses(DCharacter* character, DChosenItem* item, bool apply);
    static void HandleArmorShieldBonuses(DCharacter* character, DChosenItem* item, bool apply);
    static void HandleArmorShieldSABonuses(DCharacter* character, DChosenItem* item, bool apply);
    static void HandleIntelligentBonuses(DCharacter* character, DChosenItem* item, bool apply);
    // The rows of the table for the item's base record.
    static void HandleStandardBonuses(DCharacter* character, DChosenItem* item, int table, bool apply);
    // The rows of the table whose Id is the GUID or the number, bound as a value.
    static void HandleBonusesFromTable(DCharacter* character, DChosenItem* item, int table, const QUuid& id, bool apply);
    static void HandleBonusesFromTable(DCharacter* character, DChosenItem* item, int table, int id, bool apply);
    // The rows of a query the program built itself (no outside values in it).
    static void HandleBonusesFromTable(DCharacter* character, DChosenItem* item, const FCString& query, bool apply, int table);
    // The character's chosen skill, made when missing and create is set.
    static DChosenSkill* GetChosenSkillForCharacter(DCharacter* character, const QUuid& skill, const QUuid& subSkill,
                                                    bool create);

    // ---- Weapons, damage and weapon texts ----
    // Scales both ends from one size to another.
    static void GetDamageChange(const QUuid& weapon, DWeaponDamageValues& values, DSizeType from, DSizeType to);
    // One size step of one die expression; false when the die has no damage-change record.
    static bool GetDamageChange(int count, int die, int& newCount, int& newDie, bool up);
    // 1 one hand, 2 two hands, 4 double, 0x100 light; 0 when the character cannot use it.
    static unsigned GetCharacterWeaponUses(DCharacter* character, DWeaponInfo* weapon, bool checkMonkeyGrip);
    static bool IsWeaponLight(DCharacter* character, DWeaponInfo* weapon);
    static bool CanFinesseWeapon(DCharacter* character, DWeaponInfo* weapon);
    // 0 when the group exists and holds entries, else 3.
    static unsigned GetOffenseGroupAdditionalWeaponUses(DCharacter* character, int group);
    // Makes the unarmed-strike item current, with a monk's damage.
    static void SetupUnarmedAttack(DCharacter* character);
    static void SetDamageValuesForUnarmedMonk(DCharacter* character, DWeaponDamageValues& values);
    // Enhancement of a worn amulet of mighty fists; 0 without one.
    static int GetMightyFistsBonus(DCharacter* character);
    // The monk class level plus the character variable.
    static int CharacterMonkLevel(DCharacter* character, int variable);
    // The damage of end 0 and, when asked and end 1 has dice, "/" and that of end 1; a bonus
    // other than 0 follows each end with its sign.
    static FCString BuildWeaponDamageString(const DWeaponDamageValues& values, bool bothEnds, int bonus);
    static FCString BuildWeaponDamageString(DItemInfo* record);
    static FCString BuildWeaponDamageString(DWeaponInfo* weapon);
    static FCString BuildWeaponDamageString(DCharacter* character, DItem* item);
    static FCString BuildSimpleWeaponDamageString(int count1, int die1, int count2, int die2);
    static FCString BuildOffenseDamageString(DCharacter* character, DOffenseItem* entry);
    // "+1d6+2d10": the extra damage dice of an item's abilities.
    static FCString BuildBonusDamageString(DCharacter* character, DItem* item);
    static FCString BuildWeaponCriticalString(DCharacter* character, DItem* item, bool bothEnds);
    static FCString BuildWeaponCriticalString(DCharacter* character, DWeaponInfo* weapon, bool bothEnds, int keen);
    static FCString BuildSimpleWeaponCriticalString(int threatMin, int multiplier1, int multiplier2, bool bothEnds);
    static FCString BuildWeaponRangeString(DCharacter* character, DWeaponInfo* weapon);

    // ---- Attack and offense bonuses ----
    // The plain melee (range type 0) or ranged attack bonus: base attack, ability, size, misc,
    // armour penalty and the epic bonus above an effective level of 20.
    static int GetAttackValues(DCharacter* character, int rangeType, DAttackValues& values);
    // The same adjusted for one weapon or natural attack, summed without the epic part.
    static int GetAttackValues(DCharacter* character, int offenseType, int offenseId, int rangeType, DAttackValues& values);
    // Total attack bonus of one entry; the breakdown goes into the view when given.
    static int GetOffenseBonus(DCharacter* character, DOffenseItem* entry, DOffenseBonusValues& values, bool secondEnd,
                               QTreeWidget* view);
    static FCString BuildOffenseAttackString(DCharacter* character, DOffenseItem* entry);
    static FCString BuildOffenseBonusString(DCharacter* character, DOffenseItem* entry, QTreeWidget* view);
    static int GetWeaponDamageModifier(DCharacter* character, DOffenseItem* entry);
    static bool DoesCharacterHaveFeatForOffense(DCharacter* character, const QUuid& feat, int offenseId, int offenseType);
    // The entry as the one attack of an attack action: a weapon in the main hand without the
    // penalties of fighting with others (a double weapon as a two-handed one), a natural attack
    // as the primary one; naturalAttacks is the count of the creature's natural attacks.
    static DOffenseItem SingleAttackEntry(const DOffenseItem& entry, int naturalAttacks);
    // The grapple bonus of the revised rules: base attack, Strength modifier and the size's
    // grapple modifier (Fine -16 to Colossal +16); false for a creature without Strength and a
    // swarm.
    static bool GetGrappleBonus(DCharacter* character, int& bonus);
    static int GetBracersOfArcheryEquipBonus(DCharacter* character, DWeaponInfo* weapon);

    // ---- Attack strings, subtype text and die steps ----
    // The attack text of the character, such as +8/+3.
    static void BuildAttackString(DCharacter* character, int rangeType, bool monk, FCString& text, bool baseOnly);
    // " (Fire,Evil)"; empty without subtypes.
    static void BuildSubTypeString(DRace* race, FCString& text);
    // Die sides after moving steps sizes up (positive) or down: 1, 2, 3, 4, 6, 8, 10, 12, 20.
    static int AdjustDieSides(int sides, int steps);
    // Does nothing.
    static void BuildStatBlock(DCharacter* character, FCString& text);

    // ---- Spells per day and spells known ----
    static unsigned GetCasterFlags(const QUuid& classGuid);
    // -1 when the class has no record or casts no spells.
    static int GetSpellCasterLevel(DSpellCaster* caster);
    static int GetBonusSpells(int spellLevel, int abilityScore);
    static int GetSpellBonusAbilityId(DCharacter* character, DClassInfo* classInfo);
    // What the character's race adds to the save DC of his spells of a school (a gnome's
    // illusions: 1).
    static int GetRacialSchoolSaveDCBonus(DCharacter* character, const QUuid& school);
    // Caster and character flags, caster level, spells per day and spells that can be known.
    static void ComputeAndSetSpellData(DCharacter* character);
    static void ComputeAndSetSpellCasterLevel(DCharacter* character);
    static void ComputeAndSetSpellsPerDay(DCharacter* character);
    static void ComputeAndSetSpellsPerDayForCaster(DCharacter* character, DSpellCaster* caster, bool classCaster);
    static void ComputeAndSetSpellsCanKnow(DCharacter* character);
    static void ComputeAndSetSpellsCanKnowForCaster(DCharacter* character, DSpellCaster* caster, bool classCaster);
    // Highest spell level with spells per day in the class's row of that level; -1 for none.
    static int ComputeMaxSpellLevelCanCast(const QUuid& classGuid, int level);
    static FCString BuildSpellsPerDayString(DSpellCaster* caster, int spellLevel);
    static FCString BuildRemainingSpellsPerDayString(DSpellCaster* caster, int spellLevel);
    static FCString BuildSpellsCanKnowString(DSpellCaster* caster, int spellLevel);
    static FCString BuildRemainingSpellsCanKnowString(DSpellCaster* caster, int spellLevel);

    // ---- Records no longer in the rules database ----
    // Takes out of a document just opened in its window what names a record the rules database no longer holds
    // (removed by the user, or gone with a newer database), with what followed from it (the
    // domains and feats of a missing deity, the points a missing feat, skill or language cost),
    // and notes them in the document's missing records. A record of a source set turned off is
    // not missing; nothing changes while the database cannot be asked.
    static void DropMissingRecords(DCharacter* character);
    static void DropMissingRecords(DRace* race);

private:
    // Takes back every feat a deity granted, by the mark it left on them (the rows that granted
    // them may be gone); the names of the feats taken back go into names.
    static bool TakeBackDeityFeats(DCharacter* character, QStringList* names);
    // Adds a domain (null: none) and grants what the deity and the domains give.
    static void SetCharacterDomain(DCharacter* character, const QUuid& domain);
    // Grants or takes back the deity's feats for every domain; true when a feat changed.
    static bool HandleClericSpecialFeats(DCharacter* character, const QUuid& god, bool grant);
    // The domains' skills become cleric class skills or stop being them; the deity is not read.
    static bool HandleClericSpecialSkills(DCharacter* character, const QUuid& god, bool grant);
    // The attack sequence from attack down by step while the base attack allows.
    static FCString BuildAttackString(DCharacter* character, int attack, DAttackValues* values, bool monk, int maxAttacks,
                                      int step);
    // Applies the size of the character's racial hit dice.
    static void AdvanceCharacter(DCharacter* character);
    static bool DropOldPsionFeat(const QUuid& feat, DCharRaceBase* owner, bool isCharacter);
    static int GetMasterClassLevel(DCharacter* character, DAnimalType type);
    static void addRequirement(QStringList* lines, DTargetData* row, reqStatus status, const QString& unused);
};
