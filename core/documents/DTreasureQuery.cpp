#include "documents/DTreasureQuery.h"

#include "FCRandom.h"
#include "FCReport.h"
#include "database/DDatabase.h"
#include "odbc/Connection.h"
#include "odbc/PreparedStatement.h"
#include "odbc/ResultSet.h"

#include <memory>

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

} // namespace

void ReportFailure(const std::exception& error)
{
    if (sDepth > 0 && sQueryFailureShown)
        return;
    sQueryFailureShown = true;
    DDatabase::ReportQueryFailed(error);
}

Run::Run()
{
    if (sDepth++ == 0) {
        sQueryFailureShown = false;
        sMissingTableShown = false;
    }
}

Run::~Run() { --sDepth; }

bool FirstRow(const QString& sql, std::initializer_list<Value> values, const RowReader& read)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(sql));
        Bind(*statement, values);
        odbc::ResultSet* row = statement->executeQuery();
        if (!row->next())
            return false;
        read(row);
        return true;
    } catch (const std::exception& error) {
        ReportFailure(error);
    }
    return false;
}

bool RandomRow(const QString& countSql, const QString& rowsSql, std::initializer_list<Value> values,
               const RowReader& read)
{
    qint64 count = 0;
    if (!FirstRow(countSql, values, [&count](odbc::ResultSet* row) { count = row->getLong(1); }))
        return false;
    if (count <= 0)
        return false;
    odbc::Connection* connection = DDatabase::GetConnection();
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
            rowsSql, odbc::ResultSet::TYPE_SCROLL_INSENSITIVE, odbc::ResultSet::CONCUR_READ_ONLY));
        Bind(*statement, values);
        odbc::ResultSet* row = statement->executeQuery();
        const int pick = FC::GetRandom(1, int(qMin<qint64>(count, 0x7ffffffe)) + 1);
        if (!row->absolute(pick))
            return false;
        read(row);
        return true;
    } catch (const std::exception& error) {
        ReportFailure(error);
    }
    return false;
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
