/*
 * Wraps requirement text in a FONT tag whose colour is a status placeholder. It looks up a single
 * name through a new statement on the shared connection, and it drops the prepared statements of
 * Feat and Template.
 */
#include "core/records/DRequirementLine.h"

#include "core/database/DDatabase.h"
#include "core/odbc/Connection.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"
#include "core/records/Feat.h"
#include "core/records/Template.h"

#include <memory>

namespace DRequirementLine {

QString Placeholder(int status)
{
    switch (status) {
    case Feat::kStatusNeutral: return QStringLiteral("<1>");
    case Feat::kStatusMet: return QStringLiteral("<2>");
    case Feat::kStatusUnmet: return QStringLiteral("<3>");
    default: return QString();
    }
}

void Append(QStringList* lines, int status, const QString& text)
{
    if (lines == nullptr)
        return;
    // For example, status Met with "Str 13" gives "<FONT color=<2>>Str 13</FONT>".
    lines->append(QStringLiteral("<FONT color=") + Placeholder(status) + QLatin1Char('>') + text + QStringLiteral("</FONT>"));
}

NameResult QueryName(const QString& sql, const QString& column, QString* name)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return kNameFailed;
    try {
        // The unique_ptr frees the statement on every return, including when an exception leaves
        // the block.
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* row = statement->executeQuery(sql);
        if (!row->next())
            return kNameMissing;
        *name = row->getString(column);
        return kNameFound;
    } catch (const std::exception& error) {
        // Any std::exception is reported and counts as a failure. *name is written only when a row
        // is found.
        DDatabase::ReportQueryFailed(error);
        return kNameFailed;
    }
}

} // namespace DRequirementLine

void DropRequirementStatements()
{
    Feat::dropStatements();
    Template::dropStatements();
}
