#pragma once

#include "System/system_export.h"
#include "System/FCObject.h"

#include <QUuid>

namespace odbc {
class ResultSet;
}

// Base of every rules record: fills itself from one row of a rules table and names its key.
class VALTOR_SYSTEM_EXPORT DInfo : public FCObject
{
    FC_DECLARE_DYNAMIC(DInfo)

public:
    DInfo() = default;
    DInfo(const DInfo&) = default;
    DInfo& operator=(const DInfo&) = default;
    ~DInfo() override;

    // A record clones as a record, not as a bare object.
    FCObject* Clone() const override;

    virtual void SetData(int value);
    // Reads the result set's current row by column names; never moves the result set.
    virtual void SetData(odbc::ResultSet* row);
    // -1: no valid integer key.
    virtual int GetPrimaryKey() const;
    virtual QUuid GetPrimaryKeyGuid() const;
};
