/*
 * Keeps two static, lazily loaded caches: feat records keyed by GUID and feat types keyed by id.
 * Each cache has a Ready flag that its preload sets before loading. getMap and getTypesMap load on
 * their first call. reloadMap empties the feat map, clears its flag and drops the requirement rows
 * kept by RowsScope, so the next getMap loads again. getHelp and getDescription query the database
 * directly each time.
 */
#include "core/records/Feat.h"

#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCGuid.h"
#include "core/odbc/Connection.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"
#include "core/records/DFeatInfo.h"

#include <iterator>
#include <memory>

FCPointerMap<QUuid, FCObject> Feat::Map;
bool Feat::MapReady = false;
FCPointerMap<int, FCObject> Feat::TypesMap;
bool Feat::TypesMapReady = false;

namespace {

const FCString kFeatTableNames[] = {"[info Feat]",         "[info Feat Bonuses]",       "[info Feat Requirements]",
                                    "[types Feat]",        "[types Feat Requirements]", "[types Feat Stacking]",
                                    "[types Feat Targets]"};

} // namespace

const FCString& Feat::getTableName(int index)
{
    // A function-local static, so the reference returned for a bad index stays valid.
    static const FCString none;
    // An index outside the list names no table instead of reading past it.
    if (index < 0 || index >= int(std::size(kFeatTableNames)))
        return none;
    return kFeatTableNames[index];
}

void Feat::reloadMap()
{
    MapReady = false;
    // Once the flag is cleared, the next getMap reloads. forgetRows drops the requirement rows
    // kept across RowsScopes, so they are read again too.
    Map.RemoveAll();
    forgetRows();
}

void Feat::preloadMap()
{
    // Set first: a failed load is not retried on every lookup.
    MapReady = true;
    // Whatever this load leaves in Map is what every later lookup sees, until reloadMap.
    DDatabase::LoadGuidObjectPtrMapODBC(kTableInfoFeat, "DFeatInfoWithSet", Map, nullptr);
}

FCPointerMap<QUuid, FCObject>* Feat::getMap()
{
    if (!MapReady)
        preloadMap();
    return &Map;
}

void Feat::InitObjectIterator() { Map.InitializeIterator(); }

bool Feat::NextObject(FCObject** object)
{
    FCObject* next = nullptr;
    // At the end of the map, object is left untouched and false is returned.
    if (!Map.NextObject(next))
        return false;
    *object = next;
    return true;
}

DFeatInfo* Feat::getInfo(const QUuid& featGuid) { return static_cast<DFeatInfo*>(getMap()->Find(featGuid)); }

void Feat::preloadTypesMap()
{
    TypesMapReady = true;
    // As with the feat map, the flag comes first, so the types load runs at most once per process.
    DDatabase::LoadObjectPtrMapODBC(kTableTypesFeat, "DSimpleInfo", TypesMap, nullptr);
}

FCPointerMap<int, FCObject>* Feat::getTypesMap()
{
    if (!TypesMapReady)
        preloadTypesMap();
    return &TypesMap;
}

DSimpleInfo* Feat::getTypesInfo(int type) { return static_cast<DSimpleInfo*>(getTypesMap()->Find(type)); }

int Feat::getHelp(const QUuid& featGuid) { return DDatabase::GetHelpIndex(kTableInfoFeat, featGuid); }

bool Feat::getDescription(const QUuid& featGuid, FCString& description)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        // The GUID goes into the SQL text through toODBCString rather than as a bound parameter.
        odbc::ResultSet* row = statement->executeQuery(QStringLiteral("SELECT Description FROM %1 WHERE (Guid=%2)")
                                                           .arg(DDatabase::GetTableName(kTableInfoFeat), toODBCString(featGuid)));
        // A feat with no row returns false before description is touched.
        if (!row->next())
            return false;
        description = row->getString(QStringLiteral("Description"));
        return true;
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return false;
    }
}
