/*
 * Stores the message, state and code, keeping a narrow copy for what().
 */
#include "core/odbc/SQLException.h"

namespace odbc {

SQLException::SQLException(const QString& message, const QString& sqlState, int errorCode)
    : mMessage(message), mSqlState(sqlState), mErrorCode(errorCode), mWhat(message.toStdString())
{
}

} // namespace odbc
