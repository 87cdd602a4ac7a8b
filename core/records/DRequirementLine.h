#pragma once

#include "core/core_export.h"
#include <QString>
#include <QStringList>

// The coloured lines of the requirement checks of Class, Feat and Template: one entry per
// requirement, "<FONT color=" + placeholder + ">" + text + "</FONT>", whose placeholder the
// window that shows the lines replaces by a colour.
namespace DRequirementLine {

// "<1>" for status 0, "<2>" for 1 (met), "<3>" for 2 (not met), empty for any other.
VALTOR_CORE_EXPORT QString Placeholder(int status);

// Appends the line; nothing without a list.
VALTOR_CORE_EXPORT void Append(QStringList* lines, int status, const QString& text);

enum NameResult { kNameFound, kNameMissing, kNameFailed };

// Runs the name query and gives the first row's value of the column. Missing when the query
// gives no row; failed, after the "Query failed" warning, when it fails, and without a
// connection (then nothing runs).
VALTOR_CORE_EXPORT NameResult QueryName(const QString& sql, const QString& column, QString* name);

} // namespace DRequirementLine

// Drops the prepared statements of the requirement checks (Feat, Template): the database
// closes its connection, which they were made on, right after.
VALTOR_CORE_EXPORT void DropRequirementStatements();
