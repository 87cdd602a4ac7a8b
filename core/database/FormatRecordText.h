#pragma once

#include "core/core_export.h"
#include <QString>
#include <QtGlobal>
#include <initializer_list>

// Fills numbers into a text read from the rules database, where a name may carry "%d" for a
// number. Only "%d" and "%i" (each taking the next number) and "%%" (a percent sign) are
// replaced; every other "%", and a "%d" or "%i" beyond the numbers given, stays as written, so
// a name can never make the formatting read what was not passed.
VALTOR_CORE_EXPORT QString FormatRecordText(const QString& format, std::initializer_list<qint64> numbers);
