/*
 * Makes GUIDs and renders them as braced lowercase text, bare for storage or single-quoted for SQL
 * comparisons.
 */
#include "System/FCGuid.h"

bool CreateGuid(QUuid& guid)
{
    guid = QUuid::createUuid();
    if (guid.isNull()) {
        guid = kNullGuid;
        return false;
    }
    return true;
}

QString toGuidText(const QUuid& guid) { return guid.toString(QUuid::WithBraces).toLower(); }

QString toODBCString(const QUuid& guid) { return QLatin1Char('\'') + toGuidText(guid) + QLatin1Char('\''); }
