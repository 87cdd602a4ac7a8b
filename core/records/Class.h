#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"

#include <QString>
#include <QStringList>
#include <QUuid>

class DCharacter;
class DClassInfo;
class DSpellCaster;
namespace odbc {
class ResultSet;
}

// The class records of the rules database, keyed by class GUID and loaded on first use. The
// records belong to the map: callers neither retain nor release them and do not keep them
// across reloadMap.
class VALTOR_CORE_EXPORT Class
{
public:
    // Status of one requirement line: 1 met, 2 not met; 0 is neutral.
    enum reqStatus : int { kStatusNeutral = 0, kStatusMet = 1, kStatusUnmet = 2 };

    Class() = delete;

    // Empties the map; the next lookup loads it again.
    static void reloadMap();
    // Loads "[info Class]" into the map. A load that fails or finds no connection leaves an
    // empty map in use until reloadMap.
    static void preloadMap();
    static FCPointerMap<QUuid, FCObject>* getMap();
    // The class's record, or null.
    static DClassInfo* getInfo(const QUuid& classGuid);

    // Walk the records in key order: InitClassMap (which loads the map), then GetNextClass
    // until it returns false.
    static void InitClassMap();
    static bool GetNextClass(FCObject** object);

    // The class has the good progression of the saving throw (0 Fortitude, 1 Reflex, 2 Will);
    // false for a class without a record.
    static bool hasGoodSaves(const QUuid& classGuid, int save);
    // "[info Class Restrictions]" bars the alignment from the class.
    static bool isAlignmentRestricted(const QUuid& classGuid, int alignmentId);
    // Whether the character meets every entry requirement of the class. With lines, one
    // "<FONT color=<n>>text</FONT>" per requirement; without, the check stops at the first
    // unmet requirement that every character must meet.
    static bool areRequirementsMet(DCharacter* character, const QUuid& classGuid, QStringList* lines);
    // Known spells of at most that level, of the class and school (a null class: any; a null
    // school: spells without a school), leaving out purchase type 11 when asked.
    static int getKnownSpellCount(DCharacter* character, const QUuid& classGuid, const QUuid& schoolGuid, int maxLevel,
                                  bool skipPurchaseType11);
    // The highest spell level the character casts as a caster of that kind; -1 for none.
    static int maxSpellLevelForType(DCharacter* character, int casterType);

private:
    static bool isKnowledgeSkill(const QUuid& skillGuid);
    static bool hasFeatTargetingAnyKnowledge(DCharacter* character, const QUuid& featGuid);
    static int countOfAllKnowledgeSkillsWithRanks(DCharacter* character, int ranks);
    static bool hasWeaponTargetFeatInFamily(DCharacter* character, const QUuid& featGuid, int family);
    static int getMaxKnownSpellLevel(DCharacter* character, const QUuid& classGuid, const QUuid& schoolGuid, int maxLevel);
    static int maxSpellLevel(const QUuid& classGuid, const QUuid& schoolGuid, int maxLevel);
    static int maxSpellLevelFromPerDay(DSpellCaster* caster);
    static bool canCastLevelFromSchool(DCharacter* character, const QUuid& schoolGuid, int level);
    static int countSpells(const QUuid& classGuid, const QUuid& schoolGuid, int maxLevel);
    static bool canCastNumberFromSchool(DCharacter* character, const QUuid& schoolGuid, int count);
    static bool skillRanksMet(DCharacter* character, const QUuid& skillGuid, int data);
    static bool canCastSpell(DCharacter* character, const QUuid& spellGuid);
    static int classFeatureTotal(DCharacter* character, const QUuid& featureGuid);
    static int featCount(DCharacter* character, const QUuid& featGuid);
    static bool testRequirement(DCharacter* character, odbc::ResultSet* row, int type);
    static void addRequirement(QStringList* lines, odbc::ResultSet* row, int type, reqStatus status, const QString& text);

    static FCPointerMap<QUuid, FCObject> Map;
    static bool MapReady;
};
