#pragma once

#include "System/system_export.h"
#include <QString>
#include <QUuid>

// The null GUID: "none" everywhere (no record, no source set, no choice).
inline const QUuid kNullGuid = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000-000000000000}"));

// Makes a new GUID; on failure guid becomes the null GUID and the result is false.
VALTOR_SYSTEM_EXPORT bool CreateGuid(QUuid& guid);

// The GUID's braced lowercase text between single quotes, as SQL compares GUID columns.
VALTOR_SYSTEM_EXPORT QString toODBCString(const QUuid& guid);

// The braced lowercase text without quotes, as GUID columns store it.
VALTOR_SYSTEM_EXPORT QString toGuidText(const QUuid& guid);
