#pragma once

#include "core/core_export.h"
#include "core/odbc/Statement.h"

#include <QUuid>
#include <string>
#include <vector>

namespace odbc {

// Parameters are numbered from 1 and stay bound until changed or cleared, so a statement
// can run again with only some of them set anew.
class VALTOR_CORE_EXPORT PreparedStatement : public Statement
{
public:
    void setInt(int index, int value);
    void setLong(int index, qint64 value);
    void setBoolean(int index, bool value);
    void setFloat(int index, float value);
    void setDouble(int index, double value);
    void setString(int index, const QString& value);
    // Binds the braced lowercase text that GUID columns hold.
    void setGUID(int index, const QUuid& value);
    void setNull(int index);
    void clearParameters();

    ResultSet* executeQuery();
    int executeUpdate();
    bool execute();

private:
    friend class Connection;
    friend class ResultSet;
    PreparedStatement(Connection* connection, void* handle, const QString& sql, int resultSetType, int resultSetConcurrency);

    struct Parameter
    {
        enum Kind { Unset, Null, Integer, Real, Text } kind = Unset;
        qint64 integer = 0;
        double real = 0;
        std::u16string text;
        long indicator = 0;
    };
    Parameter& parameter(int index);
    void bindParameters();
    void bindDirect();

    std::vector<Parameter> mParameters;
};

} // namespace odbc
