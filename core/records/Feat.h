#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <vector>

class DCharRaceBase;
class DCharacter;
class DFeatInfo;
class DSimpleInfo;
namespace odbc {
class Connection;
class PreparedStatement;
class ResultSet;
} // namespace odbc

// The feat records of the rules database keyed by feat GUID, and the feat types by id, each
// loaded on first use; and a feat's help index and description. The records belong to the
// maps: callers neither retain nor release them and do not keep them across reloadMap.
class VALTOR_CORE_EXPORT Feat
{
public:
    // Status of one requirement line: 1 met, 2 not met; 0 is neutral.
    enum reqStatus : int { kStatusNeutral = 0, kStatusMet = 1, kStatusUnmet = 2 };

    Feat() = delete;

    // The feat tables: 0 "[info Feat]", 1 "[info Feat Bonuses]", 2 "[info Feat Requirements]",
    // 3 "[types Feat]", 4 "[types Feat Requirements]", 5 "[types Feat Stacking]",
    // 6 "[types Feat Targets]". Any other index gives the empty name.
    static const FCString& getTableName(int index);

    // Empties the feat map and the kept requirement rows; the next lookup loads them again. The
    // type map stays.
    static void reloadMap();
    static FCPointerMap<QUuid, FCObject>* getMap();
    // Walk the feat map in key order; neither loads it, so call getMap first.
    static void InitObjectIterator();
    static bool NextObject(FCObject** object);
    // The feat's record, or null.
    static DFeatInfo* getInfo(const QUuid& featGuid);

    static FCPointerMap<int, FCObject>* getTypesMap();
    // The "[types Feat]" record of a feat type, or null.
    static DSimpleInfo* getTypesInfo(int type);

    // The feat's help-topic index; -1 when the feat has no row.
    static int getHelp(const QUuid& featGuid);
    // Fills description with the feat's; false, with description unchanged, when the feat
    // has no row.
    static bool getDescription(const QUuid& featGuid, FCString& description);

    // Whether who (a DCharacter when isCharacter, else a DRace) may take the feat with that
    // target and sub-target: false for a null record, for a feat held already that does not
    // stack, and for a feat of type 1 on a character who casts no spells; otherwise the
    // requirements decide. Lines: one "<FONT color=<n>>text</FONT>" per requirement.
    static bool isAllowed(DCharRaceBase* who, bool isCharacter, DFeatInfo* info, const QUuid& target, const QUuid& subTarget,
                          QStringList* lines);
    static bool areRequirementsMet(DCharRaceBase* who, bool isCharacter, const QUuid& featGuid, QStringList* lines);

    // Every feat that is a bonus feat of the class ("[info Class Bonus Feats]"), in one query.
    static QSet<QUuid> getBonusFeatsOfClass(const QUuid& classGuid);

    // How a class offers a feat as its bonus feat: from which class level (0 at every level; the
    // feats it offers at one level are one pick among them) and whether the feat then needs its
    // prerequisites.
    struct BonusOffer
    {
        int level = 0;
        bool noPrerequisites = false;
    };
    // The class's offers by feat, in one query; rules databases without the level columns offer
    // every feat at every level with its prerequisites.
    static QHash<QUuid, BonusOffer> getBonusFeatOffers(const QUuid& classGuid);
    // Whether who may take the feat as a bonus feat the offer gives: as isAllowed, without the
    // requirements where the offer takes them away.
    static bool isAllowedByOffer(DCharRaceBase* who, bool isCharacter, DFeatInfo* info, const QUuid& target,
                                 const QUuid& subTarget, const BonusOffer& offer, QStringList* lines);
    // Whether the character may take the feat now as a bonus feat of the class, whose offers are
    // given: the class offers it at his level in the class, no feat of that level's pick went to
    // the class already, and he may take it by the offer.
    static bool isBonusFeatOpen(DCharacter* character, const QUuid& classGuid, DFeatInfo* info, const QUuid& target,
                                const QUuid& subTarget, const QHash<QUuid, BonusOffer>& offers);

    // While one lives, the requirement checks take every feat's requirement rows and ability
    // needs from one read of each table, made at the first check, instead of two queries per
    // feat: for one pass over a list of feats, during which nothing writes the rules. The rows
    // are kept for the next scope until the rules change: reloadMap, a closed connection, or a
    // change of the database's stamp (rows written, another connection's commit, the schema)
    // drops them. Nested scopes share the outermost one's rows.
    class RowsScope
    {
    public:
        RowsScope();
        ~RowsScope();
        RowsScope(const RowsScope&) = delete;
        RowsScope& operator=(const RowsScope&) = delete;

    private:
        bool mOutermost;
    };

    // Drops the prepared statement; the connection it was made on is about to close.
    static void dropStatements();

private:
    struct RequirementRow;
    struct RequirementColumns;
    struct ScopeRows;
    static bool testRequirement(DCharRaceBase* who, bool isCharacter, const QUuid& featGuid, const RequirementRow& row, int type);
    static bool abilitiesMet(DCharRaceBase* who, bool isCharacter, const QUuid& featGuid);
    static void addRequirement(QStringList* lines, const RequirementRow* row, int type, reqStatus status, const QString& text);
    static RequirementRow readRow(odbc::ResultSet* row, const RequirementColumns& columns);
    // The feat's requirement rows in table order: the scope's, or read into own. Throws when
    // they cannot be read.
    static const std::vector<RequirementRow>& requirementRows(odbc::Connection* connection, const QUuid& featGuid,
                                                              std::vector<RequirementRow>& own);
    // The feat's ability needs (the Target of its bonus rows of the needs type): the scope's, or
    // read into own. Throws when they cannot be read.
    static const std::vector<int>& abilityNeeds(odbc::Connection* connection, const QUuid& featGuid, std::vector<int>& own);

    static std::unique_ptr<ScopeRows> Scope;
    static void forgetRows();
    static int ScopeDepth;

    static odbc::PreparedStatement* Requirements;
    static bool RequirementsReady;
    static void preloadMap();
    static void preloadTypesMap();

    static FCPointerMap<QUuid, FCObject> Map;
    static bool MapReady;
    static FCPointerMap<int, FCObject> TypesMap;
    static bool TypesMapReady;
};
