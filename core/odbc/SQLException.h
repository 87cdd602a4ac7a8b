#pragma once

#include "core/core_export.h"
#include <QString>
#include <exception>
#include <string>

namespace odbc {

// An error of the driver manager or the driver, carrying the driver's own message.
class VALTOR_CORE_EXPORT SQLException : public std::exception
{
public:
    explicit SQLException(const QString& message, const QString& sqlState = QString(), int errorCode = 0);

    const QString& getMessage() const { return mMessage; }
    const QString& getSQLState() const { return mSqlState; }
    int getErrorCode() const { return mErrorCode; }
    const char* what() const noexcept override { return mWhat.c_str(); }

private:
    QString mMessage;
    QString mSqlState;
    int mErrorCode;
    std::string mWhat;
};

} // namespace odbc
