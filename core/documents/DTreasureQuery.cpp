#include "documents/DTreasureQuery.h"

#include "FCRandom.h"
#include "FCReport.h"
#include "database/DDatabase.h"
#include "odbc/Connection.h"
#include "odbc/PreparedStatement.h"
#include "odbc/ResultSet.h"
#include "records/DRecordRow.h"

#include <map>
#include <memory>

namespace DTreasureQuery {

namespace {

int sDepth = 0;
bool sQueryFailureShown = false;
bool sMissingTableShown = false;

// Statements prepared during one generation, by their text, forward-only [0] or
// scrolling [1]; a statement whose row is still being read is not handed out again.
struct Cached
{
    std::unique_ptr<odbc::PreparedStatement> statement;
    bool busy = false;
};
std::map<QString, Cached> sStatements[2];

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
    auto& cache = sStatements[pick > 0 ? 1 : 0];
    Cached* cached = nullptr;
    if (sDepth > 0) {
        cached = &cache[sql];
        if (cached->busy)
            cached = nullptr;
    }
    std::unique_ptr<odbc::PreparedStatement> own;
    try {
        odbc::PreparedStatement* statement = cached != nullptr ? cached->statement.get() : nullptr;
        if (statement == nullptr) {
            // Only a walk to a drawn row needs a statement that can scroll.
            own.reset(pick > 0 ? connection->prepareStatement(sql, odbc::ResultSet::TYPE_SCROLL_INSENSITIVE,
                                                              odbc::ResultSet::CONCUR_READ_ONLY)
                               : connection->prepareStatement(sql));
            statement = own.get();
            if (cached != nullptr)
                cached->statement = std::move(own);
        }
        struct Busy
        {
            Cached* cached;
            ~Busy()
            {
                if (cached != nullptr)
                    cached->busy = false;
            }
        } busy{cached};
        if (cached != nullptr)
            cached->busy = true;
        Bind(*statement, values);
        odbc::ResultSet* row = statement->executeQuery();
        if (!(pick > 0 ? row->absolute(pick) : row->next()))
            return false;
        read(row);
        return true;
    } catch (const std::exception& error) {
        // A statement that failed is prepared afresh next time.
        if (cached != nullptr && !cached->busy)
            cache.erase(sql);
        ReportFailure(error);
    }
    return false;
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

Run::Run()
    : mConnection(DDatabase::GetConnection())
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
        sStatements[0].clear();
        sStatements[1].clear();
    }
    if (mConnection)
        mConnection->endReading();
}

bool FirstRow(const QString& sql, std::initializer_list<Value> values, const RowReader& read)
{
    return ReadRow(sql, values, 0, read);
}

bool RandomRow(const QString& countSql, const QString& rowsSql, std::initializer_list<Value> values,
               const RowReader& read)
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
    if (name.size() > 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) {
        const QString inner = name.mid(1, name.size() - 2);
        if (!inner.contains(QLatin1Char('[')) && !inner.contains(QLatin1Char(']'))) {
            try {
                std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
                    QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE (type='table') AND (name=? COLLATE NOCASE)")));
                statement->setString(1, inner);
                odbc::ResultSet* row = statement->executeQuery();
                if (row->next())
                    count = row->getLong(1);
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
    const FCString name = DDatabase::GetRandomTableNameFromMaster(masterTable);
    // The master table has said itself that it gave nothing.
    if (name.isEmpty())
        return FCString();
    return IsKnownTable(name) ? name : FCString();
}

} // namespace DTreasureQuery
