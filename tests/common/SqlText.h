#pragma once

// Values written into the SQL text of a test's fixture rows.

#include <QString>
#include <QUuid>

// A GUID as an SQL text literal, as the rules database holds it: braced and lowercase.
inline QString Q(const QUuid& guid) { return QLatin1Char('\'') + guid.toString(QUuid::WithBraces).toLower() + QLatin1Char('\''); }
