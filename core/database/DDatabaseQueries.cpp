/*
 * Builds SQL for the rules-database tables, runs it through the ODBC layer, and reads rows into
 * DInfo records or single values. MakeSourceFilter appends a SetType NOT IN clause for the tables
 * listed in kFilteredTables. The unloaded set GUIDs behind that clause are read once until
 * ResetRecordMaps clears the filter state. Queries asked row after row use statements the
 * connection keeps prepared, and while a LookupScope lives, name lookups are remembered in a
 * shared LookupCache. Every failure goes through ReportQueryFailed, which hands the message to the
 * failure collector while a preload is collecting.
 */
#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"

#include "core/character/DDieRoller.h"
#include "System/DInfo.h"
#include "System/FCGuid.h"
#include "System/FCRandom.h"
#include "System/FCReport.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/SQLException.h"
#include "core/odbc/Statement.h"
#include "core/rules/DHandBookHelpers.h"

#include <QHash>
#include <QPair>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

// Filter state shared by every query: the text of the unloaded set GUIDs, whether it has been
// read, and whether its failure was already reported. ResetRecordMaps clears all three.
FCString DDatabase::mFilteredSources;
bool DDatabase::mFilterRead = false;
bool DDatabase::mFilterFailureReported = false;

namespace {

// Tables whose rows carry the source set they come from (SetType).
constexpr std::array<int, 95> kFilteredTables = {
    6,   10,  11,  16,  17,  20,  22,  23,  27,  30,  31,  34,  39,  41,  54,  64,  66,  68,  70,  77,  80,  94,  95,  96,
    97,  100, 101, 102, 103, 104, 105, 110, 111, 112, 113, 114, 120, 125, 129, 134, 135, 139, 169, 176, 180, 181, 182, 183,
    184, 185, 188, 189, 196, 201, 203, 205, 207, 209, 210, 224, 229, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244,
    245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267};

// Tables outside the list get no filter, so their rows from unloaded sets are still returned.
bool IsFilteredTable(int table) { return std::binary_search(kFilteredTables.begin(), kFilteredTables.end(), table); }

// Reads the first row of a query through read(row); false without a row, without a
// connection, or after an error (reported when report is set).
template <class Read> bool QueryFirstRow(const QString& sql, Read&& read, bool report = true)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* row = statement->executeQuery(sql);
        if (!row->next())
            return false;
        // read runs only when a row exists, and any further rows are ignored.
        read(row);
        return true;
    } catch (const std::exception& error) {
        // With report false a failure stays silent, for callers that give their own warning, as
        // GetRandomTableNameFromMaster does.
        if (report)
            DDatabase::ReportQueryFailed(error);
        return false;
    }
}

// Hands each row of sql, run with values bound as texts, to row until it returns false; for the
// queries asked over and over, whose statements the connection prepares once and keeps (a query
// asked again while its rows are read prepares its own). False without a connection or after an
// error (reported).
template <class Row> bool ForEachKeptRow(const QString& sql, const QStringList& values, Row&& row)
{
    return handbook::ForEachRow(
        sql,
        [&](odbc::PreparedStatement& statement) {
            // Placeholders count from 1, so values[0] binds the first ? in sql, values[1] the
            // second, and so on in order.
            for (int i = 0; i < values.size(); ++i)
                statement.setString(i + 1, values[i]);
        },
        row);
}

// Keeps the low 32 bits of a 64-bit column: 4294967301 gives 5, and -1 stays -1.
int Low32(qint64 value) { return int(quint32(quint64(value))); }

// The answers kept while a DDatabase::LookupScope lives; a name is kept as found or not found,
// never after a failed query.
struct LookupCache
{
    // depth counts the live nested scopes and number identifies the outermost one. A stored
    // nullopt means the name's row was not found.
    int depth = 0;
    quint64 number = 0;
    QHash<QPair<int, QUuid>, std::optional<QString>> guidNames;
    QHash<QPair<int, int>, std::optional<QString>> idNames;
};

// One cache for the whole process, created on first use.
LookupCache& lookupCache()
{
    static LookupCache cache;
    return cache;
}

// The first column of the first row of a kept statement, bound by bind; nullopt inside when
// there is no row; an empty result after an error (reported).
template <class Bind> std::optional<std::optional<QString>> KeptFirstText(const QString& sql, Bind&& bind)
{
    // There are three results: empty outside for no connection or a failed query, empty inside for
    // no row, and otherwise the first column's text.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return std::nullopt;
    try {
        odbc::KeptStatement statement(connection, sql);
        bind(*statement);
        odbc::ResultSet* rows = statement->executeQuery();
        if (!rows->next())
            return std::optional<QString>();
        return std::optional<QString>(rows->getString(1));
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return std::nullopt;
    }
}

// A name from the scope's answers, or read by read() and kept while a scope lives.
template <class Key, class Read>
bool CachedName(QHash<Key, std::optional<QString>>& names, const Key& key, FCString& name, Read&& read)
{
    // Outside any scope nothing is looked up in the cache or stored, so every call reads again.
    const bool keep = lookupCache().depth > 0;
    std::optional<QString> found;
    auto known = keep ? names.constFind(key) : names.constEnd();
    if (known != names.constEnd()) {
        found = *known;
    } else {
        const std::optional<std::optional<QString>> answer = read();
        if (!answer)
            return false;
        found = *answer;
        // A not-found answer is kept too, so a missing name is asked only once per scope. A failed
        // read has already returned above without being kept, so the next call retries it.
        if (keep)
            names.insert(key, found);
    }
    if (!found)
        return false;
    name = *found;
    return true;
}

} // namespace

// Lookups that see the same number ran inside the same outermost scope.
quint64 DLookupKept::ScopeNumber() { return lookupCache().number; }

DDatabase::LookupScope::LookupScope()
{
    static quint64 scopes = 0;
    // Only the outermost scope takes a new number: a scope nested inside scope 4 still reports 4,
    // and the next outermost scope reports 5.
    if (lookupCache().depth++ == 0)
        lookupCache().number = ++scopes;
}

DDatabase::LookupScope::~LookupScope()
{
    LookupCache& cache = lookupCache();
    // When the last scope closes, every kept name is dropped and the number returns to 0, so
    // answers never carry over from one scope into the next.
    if (--cache.depth <= 0)
        cache = LookupCache{};
}

// Lets a caller that already holds a name seed the cache; outside a scope the name is dropped.
void DDatabase::KeepName(int table, const QUuid& guid, const QString& name)
{
    if (lookupCache().depth > 0)
        lookupCache().guidNames.insert(qMakePair(table, guid), name);
}

bool DDatabase::GetName(int table, const QUuid& guid, FCString& name)
{
    // The source filter is part of the query, so a row from an unloaded set counts as not found
    // and, within a scope, is kept as such.
    return CachedName(lookupCache().guidNames, qMakePair(table, guid), name, [&] {
        return KeptFirstText(QStringLiteral("SELECT [Name] FROM %1 WHERE (Guid=?)%2")
                                 .arg(GetTableName(table), MakeSourceFilter(table, false, FCString())),
                             [&](odbc::PreparedStatement& statement) { statement.setString(1, toGuidText(guid)); });
    });
}

bool DDatabase::GetName(int table, int id, FCString& name)
{
    return CachedName(lookupCache().idNames, qMakePair(table, id), name, [&] {
        return KeptFirstText(QStringLiteral("SELECT [Name] FROM %1 WHERE (ID=?)%2")
                                 .arg(GetTableName(table), MakeSourceFilter(table, false, FCString())),
                             [&](odbc::PreparedStatement& statement) { statement.setInt(1, id); });
    });
}

void DDatabase::ReportQueryFailed(const std::exception& error)
{
    const auto* sqlError = dynamic_cast<const odbc::SQLException*>(&error);
    // An SQLException supplies its own message; any other exception supplies its what() text, read
    // as local 8-bit.
    const QString text = sqlError != nullptr ? sqlError->getMessage() : QString::fromLocal8Bit(error.what());
    // While a preload is collecting failures, the message is held for one warning at the end
    // instead of being shown now.
    if (CollectFailure(text))
        return;
    FCReport::Warning(nullptr, QStringLiteral("Query failed"), text);
}

// where chooses the joining word. With sources g1,g2 and where false, the result is " AND
// (T.[SetType] NOT IN (g1,g2))", where T is alias, or the table name when alias is empty. An empty
// source list gives no filter at all.
FCString DDatabase::MakeSourceFilter(int table, bool where, FCString alias)
{
    if (!IsFilteredTable(table))
        return FCString();
    // The sets are read once per connection: which are loaded changes at the next start. An
    // empty list (every set loaded) is as read as any other.
    if (!mFilterRead && GetConnection() != nullptr) {
        // The flag is set before the query runs, so a failed read is not retried by every filtered
        // query; the filter then stays empty until ResetRecordMaps.
        mFilterRead = true;
        QString sources;
        odbc::Connection* connection = GetConnection();
        try {
            // Asked before nearly every filtered query while every set is loaded: kept prepared.
            const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ([Load]=0)").arg(GetTableName(193));
            std::unique_ptr<odbc::PreparedStatement> own;
            // A statement the connection already keeps is used as it is. Otherwise a new one is
            // prepared and owned here, and it is released when own leaves scope.
            odbc::PreparedStatement* statement = connection->cachedStatement(sql);
            if (statement == nullptr) {
                own.reset(connection->prepareStatement(sql));
                statement = own.get();
            }
            odbc::ResultSet* row = statement->executeQuery();
            try {
                while (row->next()) {
                    if (!sources.isEmpty())
                        sources += QLatin1Char(',');
                    sources += toODBCString(row->getGUID(QStringLiteral("Guid")));
                }
            } catch (...) {
                // The result set is closed on both paths so that a kept statement can run again.
                statement->closeResultSet();
                throw;
            }
            statement->closeResultSet();
        } catch (const std::exception& error) {
            // A broken set table would otherwise raise a box for every filtered query.
            if (!mFilterFailureReported) {
                mFilterFailureReported = true;
                ReportQueryFailed(error);
            }
        }
        mFilteredSources = sources;
    }
    if (mFilteredSources.isEmpty())
        return FCString();
    if (alias.isEmpty())
        alias = GetTableName(table);
    const QString filter =
        QStringLiteral("(") + alias + QStringLiteral(".[SetType] NOT IN (") + mFilteredSources + QStringLiteral("))");
    return FCString((where ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + filter);
}

QStringList* DDatabase::GetExcludedDirectories()
{
    // The caller owns the returned list. Each unloaded set's Title becomes /Title/. With no
    // connection or a failed query, the list holds whatever was read so far, which may be nothing.
    auto* list = new QStringList;
    if (GetConnection() == nullptr)
        return list;
    try {
        std::unique_ptr<odbc::Statement> statement(GetConnection()->createStatement());
        odbc::ResultSet* row =
            statement->executeQuery(QStringLiteral("SELECT [Title] FROM %1 WHERE ([Load]=0)").arg(GetTableName(193)));
        while (row->next())
            list->append(QLatin1Char('/') + row->getString(QStringLiteral("Title")) + QLatin1Char('/'));
    } catch (const std::exception& error) {
        ReportQueryFailed(error);
    }
    return list;
}

bool DDatabase::GetInfo(int table, int id, DInfo* info)
{
    // Asked for row after row (every generated character's class rows): the statement is kept, the ID bound.
    odbc::Connection* connection = GetConnection();
    if (connection == nullptr)
        return false;
    try {
        odbc::KeptStatement statement(connection, QStringLiteral("SELECT * FROM %1 WHERE (ID=?)%2")
                                                      .arg(GetTableName(table), MakeSourceFilter(table, false, FCString())));
        statement->setInt(1, id);
        odbc::ResultSet* row = statement->executeQuery();
        if (!row->next())
            return false;
        // info may be null, in which case the call only tells whether the row exists.
        if (info != nullptr)
            info->SetData(row);
        return true;
    } catch (const std::exception& error) {
        ReportQueryFailed(error);
        return false;
    }
}

bool DDatabase::GetInfo(QString query, DInfo* info)
{
    // Only the first row of query reaches info; any further rows are ignored.
    return QueryFirstRow(query, [info](odbc::ResultSet* row) {
        if (info != nullptr)
            info->SetData(row);
    });
}

bool DDatabase::GetInfo(int table, int id, int subId, DInfo* info)
{
    // ID and SUBID are written into the text as numbers rather than bound, and no source filter is
    // added.
    return GetInfo(QStringLiteral("SELECT * FROM %1 WHERE (ID=%2) AND (SUBID=%3)").arg(GetTableName(table)).arg(id).arg(subId),
                   info);
}

bool DDatabase::GetInfo(int table, const QUuid& guid, DInfo* info) { return GetInfo(table, guid, info, FCString("Guid")); }

bool DDatabase::GetInfo(int table, const QUuid& guid, DInfo* info, FCString column)
{
    // Asked for row after row (every spell of an export): the statement is kept, the GUID bound.
    bool found = false;
    // The row function returns false to stop after the first row, so found means at least one row
    // matched.
    ForEachKeptRow(QStringLiteral("SELECT * FROM %1 WHERE (%2=?)%3")
                       .arg(GetTableName(table), column, MakeSourceFilter(table, false, FCString())),
                   {toGuidText(guid)}, [&](odbc::ResultSet* row) {
                       if (info != nullptr)
                           info->SetData(row);
                       found = true;
                       return false;
                   });
    return found;
}

bool DDatabase::GetInfo(int table, const QUuid& guid, const QUuid& subGuid, DInfo* info)
{
    // Asked for every sub-skill of every exported character: the statement is kept, the GUIDs bound.
    QStringList values;
    // A null guid drops both the Guid condition and its value, which keeps each value lined up
    // with its ?. When both are set, Guid binds first and SubGuid second.
    if (!guid.isNull())
        values << toGuidText(guid);
    values << toGuidText(subGuid);
    bool found = false;
    ForEachKeptRow(QStringLiteral("SELECT * FROM %1 WHERE %2(SubGuid=?)")
                       .arg(GetTableName(table), guid.isNull() ? QString() : QStringLiteral("(Guid=?) AND ")),
                   values, [&](odbc::ResultSet* row) {
                       if (info != nullptr)
                           info->SetData(row);
                       found = true;
                       return false;
                   });
    return found;
}

bool DDatabase::GetInfo(int table, const QUuid& guid, int subId, DInfo* info)
{
    return GetInfo(table, guid, subId, info, FCString("Id"), FCString("SubId"));
}

bool DDatabase::GetInfo(int table, const QUuid& guid, int subId, DInfo* info, FCString column1, FCString column2)
{
    // Both keys are written into the text: the GUID as ODBC text and subId as a number.
    return GetInfo(QStringLiteral("SELECT * FROM %1 WHERE (%2=%3) AND (%4=%5)")
                       .arg(GetTableName(table), column1, toODBCString(guid), column2)
                       .arg(subId),
                   info);
}

QUuid DDatabase::GetGuid(int table, int id)
{
    // kNullGuid is the answer for no row, no connection or a failed query; GetSubGuid below
    // behaves the same way.
    QUuid result = kNullGuid;
    QueryFirstRow(QStringLiteral("SELECT Guid FROM %1 WHERE (ID=%2)").arg(GetTableName(table)).arg(id),
                  [&result](odbc::ResultSet* row) { result = row->getGUID(QStringLiteral("Guid")); });
    return result;
}

QUuid DDatabase::GetSubGuid(int table, int id, int subId)
{
    QUuid result = kNullGuid;
    QueryFirstRow(
        QStringLiteral("SELECT SubGuid FROM %1 WHERE (ID=%2) AND (SUBID=%3)").arg(GetTableName(table)).arg(id).arg(subId),
        [&result](odbc::ResultSet* row) { result = row->getGUID(QStringLiteral("SubGuid")); });
    return result;
}

namespace {

// out changes only when a row is found; otherwise it keeps its old text.
bool ReadHelpText(const QString& sql, FCString& out)
{
    QString text;
    if (!QueryFirstRow(sql, [&text](odbc::ResultSet* row) { text = row->getString(QStringLiteral("HelpText")); }))
        return false;
    out = text;
    return true;
}

} // namespace

bool DDatabase::GetHelpText(int table, int id, FCString& out)
{
    return ReadHelpText(QStringLiteral("SELECT HelpText FROM %1 WHERE (ID=%2)").arg(GetTableName(table)).arg(id), out);
}

bool DDatabase::GetHelpText(int table, int id, int subId, FCString& out)
{
    return ReadHelpText(
        QStringLiteral("SELECT HelpText FROM %1 WHERE (ID=%2) AND (SUBID=%3)").arg(GetTableName(table)).arg(id).arg(subId), out);
}

bool DDatabase::GetHelpText(int table, const QUuid& guid, FCString& out)
{
    // Asked for every skill and feat of an export: the statement is kept, the GUID bound.
    bool found = false;
    ForEachKeptRow(QStringLiteral("SELECT HelpText FROM %1 WHERE (Guid=?)").arg(GetTableName(table)), {toGuidText(guid)},
                   [&](odbc::ResultSet* row) {
                       out = row->getString(QStringLiteral("HelpText"));
                       found = true;
                       return false;
                   });
    return found;
}

bool DDatabase::GetHelpText(int table, const QUuid& guid, const QUuid& subGuid, FCString& out)
{
    return ReadHelpText(QStringLiteral("SELECT HelpText FROM %1 WHERE (Guid=%2) AND (SubGuid=%3)")
                            .arg(GetTableName(table), toODBCString(guid), toODBCString(subGuid)),
                        out);
}

int DDatabase::GetHelpIndex(int table, const QUuid& guid)
{
    // -1 means no row or a failed query.
    int result = -1;
    QueryFirstRow(QStringLiteral("SELECT HelpIndex FROM %1 WHERE (Guid=%2)").arg(GetTableName(table), toODBCString(guid)),
                  [&result](odbc::ResultSet* row) { result = Low32(row->getLong(QStringLiteral("HelpIndex"))); });
    return result;
}

int DDatabase::GetHelpIndex(int table, const QUuid& guid, const QUuid& subGuid)
{
    int result = -1;
    QueryFirstRow(QStringLiteral("SELECT HelpIndex FROM %1 WHERE (Guid=%2) AND (SubGuid=%3)")
                      .arg(GetTableName(table), toODBCString(guid), toODBCString(subGuid)),
                  [&result](odbc::ResultSet* row) { result = Low32(row->getLong(QStringLiteral("HelpIndex"))); });
    return result;
}

int DDatabase::GetRecordCount(int table)
{
    // Counts only the rows the source filter lets through, so the count agrees with the filtered
    // SELECTs; it is 0 on failure.
    int result = 0;
    QueryFirstRow(QStringLiteral("SELECT COUNT(*) AS RecordCount FROM %1%2")
                      .arg(GetTableName(table), MakeSourceFilter(table, true, FCString())),
                  [&result](odbc::ResultSet* row) { result = Low32(row->getLong(QStringLiteral("RecordCount"))); });
    return result;
}

bool DDatabase::GetSpellsPerDayInfo(const QUuid& classGuid, int subId, DInfo* info)
{
    // The Id column is matched against the class GUID as ODBC text, and SubId against subId as a
    // number.
    return GetInfo(
        QStringLiteral("SELECT * FROM %1 WHERE (Id=%2) AND (SubId=%3)").arg(GetTableName(32), toODBCString(classGuid)).arg(subId),
        info);
}

bool DDatabase::GetSpellLevelInfoWithClass(const QUuid& spell, const QUuid& classGuid, DInfo* info)
{
    return GetInfo(QStringLiteral("SELECT * FROM %1 WHERE (ID=%2) AND (CLASSID=%3)")
                       .arg(GetTableName(31), toODBCString(spell), toODBCString(classGuid)),
                   info);
}

QUuid DDatabase::GetSpellSchool(const QUuid& spell)
{
    QUuid result = kNullGuid;
    QueryFirstRow(QStringLiteral("SELECT SchoolId FROM %1 WHERE (Guid=%2)").arg(GetTableName(30), toODBCString(spell)),
                  [&result](odbc::ResultSet* row) { result = row->getGUID(QStringLiteral("SchoolId")); });
    return result;
}

int DDatabase::GetSpecialAttackType(QUuid attack)
{
    int result = 0;
    QueryFirstRow(QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2)").arg(GetTableName(22), toODBCString(attack)),
                  [&result](odbc::ResultSet* row) { result = Low32(row->getLong(QStringLiteral("Type"))); });
    return result;
}

bool DDatabase::GetFamiliarMountInfo(int masterLevel, int companionType, DInfo* info)
{
    // Takes the first row of the companion type whose MasterLevelMin to MasterLevelMax range holds
    // masterLevel: level 7 matches a row with 5 and 8.
    return GetInfo(QStringLiteral("SELECT * FROM %1 WHERE ([Type]=%2) AND (%3>=MasterLevelMin) AND (%3<=MasterLevelMax)")
                       .arg(GetTableName(143))
                       .arg(companionType)
                       .arg(masterLevel),
                   info);
}

QUuid DDatabase::PickRandomGuidFromTable(int table)
{
    // The count uses the same filter as the SELECT below, so position n falls among the rows that
    // SELECT returns.
    const int count = GetRecordCount(table);
    if (count <= 0 || GetConnection() == nullptr)
        return kNullGuid;
    try {
        std::unique_ptr<odbc::Statement> statement(
            GetConnection()->createStatement(odbc::ResultSet::TYPE_SCROLL_INSENSITIVE, odbc::ResultSet::CONCUR_READ_ONLY));
        odbc::ResultSet* row = statement->executeQuery(
            QStringLiteral("SELECT [Guid] FROM %1%2").arg(GetTableName(table), MakeSourceFilter(table, true, FCString())));
        const int n = FC::GetRandom(1, count + 1);
        // When absolute finds no row at n, the function falls through to kNullGuid.
        if (row->absolute(n))
            return row->getGUID(QStringLiteral("Guid"));
    } catch (const std::exception& error) {
        ReportQueryFailed(error);
    }
    return kNullGuid;
}

FCString DDatabase::GetRandomTableNameFromMaster(int table)
{
    FCString name;
    if (GetConnection() == nullptr)
        return name;
    const QString tableName = GetTableName(table);
    const QString filter = MakeSourceFilter(table, true, FCString());
    {
        int max = 0;
        // A failed sum stays silent and leaves max at 0; the warning at the end covers that case.
        QueryFirstRow(
            QStringLiteral("SELECT SUM(Roll) AS MaxRoll FROM %1%2").arg(tableName, filter),
            [&max](odbc::ResultSet* row) { max = Low32(row->getLong(QStringLiteral("MaxRoll"))); }, false);
        try {
            std::unique_ptr<odbc::Statement> statement(GetConnection()->createStatement());
            // rowid keeps rows of one set in their stored order, which the weights follow.
            odbc::ResultSet* row =
                statement->executeQuery(QStringLiteral("SELECT * FROM %1%2 ORDER BY [SetType], rowid").arg(tableName, filter));
            // Walks the rows subtracting each Roll weight until the roll drops below 1. With
            // weights 3, 5 and 2 and a roll of 7: 7-3 is 4, then 4-5 is -1, so the second row's
            // TableName is taken.
            int roll = DDieRoller::RollDie(max);
            while (row->next()) {
                roll -= Low32(row->getLong(QStringLiteral("Roll")));
                if (roll < 1) {
                    name = row->getString(QStringLiteral("TableName"));
                    break;
                }
            }
        } catch (const std::exception&) {
            // The warning below tells the user; the driver's text adds nothing for them.
        }
    }
    // An empty name, whether from no rows, a failed query or a roll the weights never reach, gives
    // one warning naming the table.
    if (name.isEmpty())
        FCReport::Warning(nullptr, QStringLiteral("Valtor"),
                          QStringLiteral("Table: ") + tableName + QStringLiteral(" missing or empty."));
    return name;
}

odbc::PreparedStatement* DDatabase::PrepareOnce(odbc::PreparedStatement*& statement, const QString& sql)
{
    // The member keeps the statement: once set, it is returned unchanged, and a failed prepare
    // leaves it null so the next call tries again.
    if (statement != nullptr || GetConnection() == nullptr)
        return statement;
    try {
        statement = GetConnection()->prepareStatement(sql);
    } catch (const std::exception& error) {
        statement = nullptr;
        ReportQueryFailed(error);
    }
    return statement;
}

odbc::PreparedStatement* DDatabase::GetSpellsForClassLevelStmt()
{
    // This early return skips building the SQL text, and with it reading the source filter, once
    // the statement exists.
    if (mGetSpellsForClassLevelStmt != nullptr)
        return mGetSpellsForClassLevelStmt;
    const QString t30 = GetTableName(30);
    const QString t31 = GetTableName(31);
    // Bind ClassId first and Level second; the rows give Guid, Name and Level.
    return PrepareOnce(mGetSpellsForClassLevelStmt,
                       QStringLiteral("SELECT [Guid],Name,%1.Level FROM %2 INNER JOIN %1 ON %2.[Guid] = %1.[Id] "
                                      "WHERE (%1.[ClassId] = ?) AND (%1.[Level] = ?)%3")
                           .arg(t31, t30, MakeSourceFilter(30, false, FCString())));
}

odbc::PreparedStatement* DDatabase::GetSpellsForClassStmt()
{
    const QString t30 = GetTableName(30);
    const QString t31 = GetTableName(31);
    // One placeholder, the ClassId; every level of the class comes back, with Level on each row.
    return PrepareOnce(mGetSpellsForClassStmt,
                       QStringLiteral("SELECT [Guid], Name, %1.[Level] FROM %2 INNER JOIN %1 ON %2.[Guid] = %1.[Id] "
                                      "WHERE (%1.[ClassId] = ?)")
                           .arg(t31, t30));
}

odbc::PreparedStatement* DDatabase::GetSpellsDetailedForClassLevelStmt()
{
    const QString t30 = GetTableName(30);
    const QString t31 = GetTableName(31);
    // Rows come ordered by Name; the placeholders are ClassId, then Level.
    return PrepareOnce(mGetSpellsDetailedForClassLevelStmt,
                       QStringLiteral("SELECT [Guid], Name, CastTime, TimeType, Range, Duration, Save, SchoolId FROM %1 "
                                      "INNER JOIN %2 ON %1.[Guid] = %2.[Id] WHERE (%2.[ClassId] = ?) AND (%2.[Level] = ?) "
                                      "ORDER BY Name")
                           .arg(t30, t31));
}

odbc::PreparedStatement* DDatabase::GetSpellsDetailedForDomainLevelStmt()
{
    const QString t30 = GetTableName(30);
    const QString t31 = GetTableName(31);
    // Works like the class form, but is keyed by DomainId and returns no SchoolId.
    return PrepareOnce(mGetSpellsDetailedForDomainLevelStmt,
                       QStringLiteral("SELECT [Guid], Name, CastTime, TimeType, Range, Duration, Save FROM %1 "
                                      "INNER JOIN %2 ON %1.[Guid] = %2.[Id] WHERE (%2.[DomainId] = ?) AND (%2.[Level] = ?) "
                                      "ORDER BY Name")
                           .arg(t30, t31));
}

odbc::PreparedStatement* DDatabase::GetSpellInfoStmt()
{
    // One placeholder, the spell Id; the rows give Id and Name.
    return PrepareOnce(mGetSpellInfoStmt, QStringLiteral("SELECT Id,Name FROM %1 WHERE (Id = ?)").arg(GetTableName(30)));
}
