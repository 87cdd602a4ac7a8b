#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// Small rules records for the plain list tables: an id or a GUID with a name, a number
// or a flag. Each fills itself from one row by column names.

// An id with a name ("[types Time]" and the other helper tables).
class VALTOR_CORE_EXPORT DSimpleInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DSimpleInfo)

public:
    DSimpleInfo() = default;
    DSimpleInfo(const DSimpleInfo&) = default;
    DSimpleInfo& operator=(const DSimpleInfo&) = default;
    ~DSimpleInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override;

    int GetInfoId() const { return mId; }
    const FCString& GetInfoName() const { return mName; }

protected:
    int mId = 0;
    FCString mName;
};

// An id with a name and the source set of its row.
class VALTOR_CORE_EXPORT DSimpleSetInfo : public DSimpleInfo
{
    FC_DECLARE_DYNAMIC(DSimpleSetInfo)

public:
    DSimpleSetInfo() = default;
    DSimpleSetInfo(const DSimpleSetInfo&) = default;
    DSimpleSetInfo& operator=(const DSimpleSetInfo&) = default;
    ~DSimpleSetInfo() override;

    FCObject* Clone() const override;
    using DSimpleInfo::SetData;
    void SetData(odbc::ResultSet* row) override;

    QUuid GetSetId() const { return mSetId; }

private:
    QUuid mSetId;
};

// An id with a number (the internal settings rows).
class VALTOR_CORE_EXPORT DSimpleDataInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DSimpleDataInfo)

public:
    DSimpleDataInfo() = default;
    DSimpleDataInfo(const DSimpleDataInfo&) = default;
    DSimpleDataInfo& operator=(const DSimpleDataInfo&) = default;
    ~DSimpleDataInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override;

    int GetInfoId() const { return mId; }
    int GetInfoData() const { return mData; }

private:
    int mId = 0;
    // Read only after SetData; 0 keeps a record that was never filled predictable.
    int mData = 0;
};

// A GUID with a name (the source sets).
class VALTOR_CORE_EXPORT DSimpleGuidInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DSimpleGuidInfo)

public:
    DSimpleGuidInfo() = default;
    DSimpleGuidInfo(const DSimpleGuidInfo&) = default;
    DSimpleGuidInfo& operator=(const DSimpleGuidInfo&) = default;
    ~DSimpleGuidInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    QUuid GetPrimaryKeyGuid() const override;

    const FCString& GetInfoName() const { return mName; }

private:
    QUuid mGuid;
    FCString mName;
};

// A GUID with a name and a flag.
class VALTOR_CORE_EXPORT DSimpleBoolGuidInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DSimpleBoolGuidInfo)

public:
    DSimpleBoolGuidInfo() = default;
    DSimpleBoolGuidInfo(const DSimpleBoolGuidInfo&) = default;
    DSimpleBoolGuidInfo& operator=(const DSimpleBoolGuidInfo&) = default;
    ~DSimpleBoolGuidInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    QUuid GetPrimaryKeyGuid() const override;

    const FCString& GetInfoName() const { return mName; }
    bool GetInfoBool() const { return mFlag; }

private:
    QUuid mGuid;
    FCString mName;
    bool mFlag = false;
};

// A GUID with a number.
class VALTOR_CORE_EXPORT DSimpleGuidDataInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DSimpleGuidDataInfo)

public:
    DSimpleGuidDataInfo() = default;
    DSimpleGuidDataInfo(const DSimpleGuidDataInfo&) = default;
    DSimpleGuidDataInfo& operator=(const DSimpleGuidDataInfo&) = default;
    ~DSimpleGuidDataInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    QUuid GetPrimaryKeyGuid() const override;

    QUuid GetInfoId() const { return mId; }
    int GetInfoData() const { return mData; }

private:
    QUuid mId;
    int mData = 0;
};
