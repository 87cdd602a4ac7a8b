#include "core/documents/DTreasureQuery.h"

#include "System/FCRandom.h"
#include "System/FCReport.h"
#include "core/character/DDieRoller.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DRecordRow.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace DTreasureQuery {

namespace {

int sDepth = 0;
bool sQueryFailureShown = false;
bool sMissingTableShown = false;

void Bind(odbc::PreparedStatement& statement, std::initializer_list<Value> values)
{
    int index = 1;
    for (const Value& value : values) {
        if (const int* number = std::get_if<int>(&value))
            statement.setInt(index, *number);
        else
            statement.setGUID(index, std::get<QUuid>(value));
        ++index;
    }
}

// Runs sql with values bound and hands row number pick (counted from 1) to read, or the
// first row when pick is 0. False without that row, without a connection, or after a failure.
bool ReadRow(const QString& sql, std::initializer_list<Value> values, int pick, const RowReader& read)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        // Asked hoard after hoard: the connection keeps the statement prepared (a query asked
        // again while its rows are read gets one of its own).
        odbc::KeptStatement statement(connection, sql);
        Bind(*statement, values);
        odbc::ResultSet* row = statement->executeQuery();
        // The drawn row is walked to.
        bool found = row->next();
        for (int i = 1; found && i < pick; ++i)
            found = row->next();
        if (!found)
            return false;
        read(row);
        return true;
    } catch (const std::exception& error) {
        ReportFailure(error);
    }
    return false;
}

// What a generation learned of the database, which does not change while it runs: which
// table names exist, and the master tables' rows (the weights' sum, then each row's weight
// and table name in the order the draw walks them).
std::map<QString, bool> sKnownTables;
struct MasterRows
{
    int max = 0;
    std::vector<std::pair<int, FCString>> rows;
};
std::map<int, MasterRows> sMasters;

int Low32(qint64 value) { return int(quint32(quint64(value))); }

// The master table's rows as DDatabase::GetRandomTableNameFromMaster reads them; false when
// they could not be read whole.
bool ReadMasterRows(int table, MasterRows& master)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    const QString tableName = DDatabase::GetTableName(table);
    const QString filter = DDatabase::MakeSourceFilter(table, true, FCString());
    try {
        odbc::KeptStatement sum(connection, QStringLiteral("SELECT SUM(Roll) AS MaxRoll FROM %1%2").arg(tableName, filter));
        odbc::ResultSet* total = sum->executeQuery();
        master.max = total->next() ? Low32(total->getLong(QStringLiteral("MaxRoll"))) : 0;
    } catch (const std::exception&) {
        return false;
    }
    try {
        // rowid keeps rows of one set in their stored order, which the weights follow.
        odbc::KeptStatement statement(connection,
                                      QStringLiteral("SELECT * FROM %1%2 ORDER BY [SetType], rowid").arg(tableName, filter));
        odbc::ResultSet* row = statement->executeQuery();
        while (row->next())
            master.rows.emplace_back(Low32(row->getLong(QStringLiteral("Roll"))),
                                     FCString(row->getString(QStringLiteral("TableName"))));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// A table drawn from the master table by its weights, from the rows the generation read once.
FCString DrawFromMaster(int table)
{
    auto found = sMasters.find(table);
    if (found == sMasters.end()) {
        MasterRows master;
        // Rows that cannot be read whole are left to the database's own draw, which reports.
        if (!ReadMasterRows(table, master))
            return DDatabase::GetRandomTableNameFromMaster(table);
        found = sMasters.emplace(table, std::move(master)).first;
    }
    FCString name;
    int roll = DDieRoller::RollDie(found->second.max);
    for (const auto& [weight, tableName] : found->second.rows) {
        roll -= weight;
        if (roll < 1) {
            name = tableName;
            break;
        }
    }
    if (name.isEmpty())
        FCReport::Warning(nullptr, QStringLiteral("Valtor"),
                          QStringLiteral("Table: ") + DDatabase::GetTableName(table) + QStringLiteral(" missing or empty."));
    return name;
}

} // namespace

QString Name(int table) { return DDatabase::GetTableName(table); }

int Int(odbc::ResultSet* row, const char* column) { return DRecordRow::Int(row, QLatin1String(column)); }

QUuid Guid(odbc::ResultSet* row, const char* column) { return row->getGUID(QLatin1String(column)); }

void ReportFailure(const std::exception& error)
{
    if (sDepth > 0 && sQueryFailureShown)
        return;
    sQueryFailureShown = true;
    DDatabase::ReportQueryFailed(error);
}

Run::Run() : mConnection(DDatabase::GetConnection())
{
    if (sDepth++ == 0) {
        sQueryFailureShown = false;
        sMissingTableShown = false;
    }
    if (mConnection)
        mConnection->beginReading();
}

Run::~Run()
{
    if (--sDepth == 0) {
        sKnownTables.clear();
        sMasters.clear();
    }
    if (mConnection)
        mConnection->endReading();
}

bool FirstRow(const QString& sql, std::initializer_list<Value> values, const RowReader& read)
{
    return ReadRow(sql, values, 0, read);
}

bool RandomRow(const QString& countSql, const QString& rowsSql, std::initializer_list<Value> values, const RowReader& read)
{
    qint64 count = 0;
    if (!FirstRow(countSql, values, [&count](odbc::ResultSet* row) { count = row->getLong(1); }))
        return false;
    if (count <= 0)
        return false;
    return ReadRow(rowsSql, values, FC::GetRandom(1, int(qMin<qint64>(count, 0x7ffffffe)) + 1), read);
}

bool IsKnownTable(const FCString& name)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    qint64 count = 0;
    const auto known = sDepth > 0 ? sKnownTables.find(name) : sKnownTables.end();
    if (known != sKnownTables.end()) {
        count = known->second ? 1 : 0;
    } else if (name.size() > 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) {
        const QString inner = name.mid(1, name.size() - 2);
        if (!inner.contains(QLatin1Char('[')) && !inner.contains(QLatin1Char(']'))) {
            try {
                odbc::KeptStatement statement(
                    connection,
                    QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE (type='table') AND (name=? COLLATE NOCASE)"));
                statement->setString(1, inner);
                odbc::ResultSet* row = statement->executeQuery();
                if (row->next())
                    count = row->getLong(1);
                if (sDepth > 0)
                    sKnownTables[name] = count > 0;
            } catch (const std::exception& error) {
                ReportFailure(error);
                return false;
            }
        }
    }
    if (count > 0)
        return true;
    if (!(sDepth > 0 && sMissingTableShown)) {
        sMissingTableShown = true;
        FCReport::Warning(nullptr, QStringLiteral("Valtor"), QStringLiteral("Couldn't find table:\n") + name);
    }
    return false;
}

FCString TableFromMaster(int masterTable)
{
    const FCString name = sDepth > 0 ? DrawFromMaster(masterTable) : DDatabase::GetRandomTableNameFromMaster(masterTable);
    // The master table has said itself that it gave nothing.
    if (name.isEmpty())
        return FCString();
    return IsKnownTable(name) ? name : FCString();
}

} // namespace DTreasureQuery
