/*
 * Fills the small rules records from one result row each. Each SetData reads its fields by column
 * name, Clone copies the whole derived object, and the key getter returns the int id or GUID that
 * was read. Integer columns pass through ReadLow32.
 */
#include "core/database/DSimpleInfo.h"

#include "core/odbc/ResultSet.h"

#include <cstdint>

// The second argument names each class's base as text and matches the header: DSimpleSetInfo
// derives from DSimpleInfo, and every other class here derives from DInfo.
FC_IMPLEMENT_DYNAMIC(DSimpleInfo, "DInfo", nullptr)
FC_IMPLEMENT_DYNAMIC(DSimpleSetInfo, "DSimpleInfo", nullptr)
FC_IMPLEMENT_DYNAMIC(DSimpleDataInfo, "DInfo", nullptr)
FC_IMPLEMENT_DYNAMIC(DSimpleGuidInfo, "DInfo", nullptr)
FC_IMPLEMENT_DYNAMIC(DSimpleBoolGuidInfo, "DInfo", nullptr)
FC_IMPLEMENT_DYNAMIC(DSimpleGuidDataInfo, "DInfo", nullptr)

namespace {

// Integer columns are read as 64 bits; the records keep the low 32.
int ReadLow32(odbc::ResultSet* row, const char* column)
{
    // The value is cut to its low 32 bits by unsigned conversion. For example, 4294967297 (2^32 +
    // 1) becomes 1, and 4294967295 becomes -1 as an int.
    return int(std::uint32_t(std::uint64_t(row->getLong(QString::fromLatin1(column)))));
}

} // namespace

DSimpleInfo::~DSimpleInfo() = default;

// A clone keeps its class: a bare FCObject would lose every field.
FCObject* DSimpleInfo::Clone() const { return new DSimpleInfo(*this); }

void DSimpleInfo::SetData(odbc::ResultSet* row)
{
    mId = ReadLow32(row, "Id");
    mName = row->getString(QStringLiteral("Name"));
}

int DSimpleInfo::GetPrimaryKey() const { return mId; }

DSimpleSetInfo::~DSimpleSetInfo() = default;

FCObject* DSimpleSetInfo::Clone() const { return new DSimpleSetInfo(*this); }

void DSimpleSetInfo::SetData(odbc::ResultSet* row)
{
    // The base SetData fills the id and name first, so the only extra step here is reading the
    // row's SetType GUID.
    DSimpleInfo::SetData(row);
    mSetId = row->getGUID(QStringLiteral("SetType"));
}

DSimpleDataInfo::~DSimpleDataInfo() = default;

FCObject* DSimpleDataInfo::Clone() const { return new DSimpleDataInfo(*this); }

// Reads no Name column, only Id and Data.
void DSimpleDataInfo::SetData(odbc::ResultSet* row)
{
    mId = ReadLow32(row, "Id");
    mData = ReadLow32(row, "Data");
}

int DSimpleDataInfo::GetPrimaryKey() const { return mId; }

DSimpleGuidInfo::~DSimpleGuidInfo() = default;

FCObject* DSimpleGuidInfo::Clone() const { return new DSimpleGuidInfo(*this); }

void DSimpleGuidInfo::SetData(odbc::ResultSet* row)
{
    mGuid = row->getGUID(QStringLiteral("Guid"));
    mName = row->getString(QStringLiteral("Name"));
}

QUuid DSimpleGuidInfo::GetPrimaryKeyGuid() const { return mGuid; }

DSimpleBoolGuidInfo::~DSimpleBoolGuidInfo() = default;

FCObject* DSimpleBoolGuidInfo::Clone() const { return new DSimpleBoolGuidInfo(*this); }

void DSimpleBoolGuidInfo::SetData(odbc::ResultSet* row)
{
    mGuid = row->getGUID(QStringLiteral("Guid"));
    mName = row->getString(QStringLiteral("Name"));
    // The flag is taken from the column "StrengthDamage".
    mFlag = row->getBoolean(QStringLiteral("StrengthDamage"));
}

QUuid DSimpleBoolGuidInfo::GetPrimaryKeyGuid() const { return mGuid; }

DSimpleGuidDataInfo::~DSimpleGuidDataInfo() = default;

FCObject* DSimpleGuidDataInfo::Clone() const { return new DSimpleGuidDataInfo(*this); }

void DSimpleGuidDataInfo::SetData(odbc::ResultSet* row)
{
    // In this record the GUID key is read from the column "Id", not "Guid" as in the other GUID
    // records.
    mId = row->getGUID(QStringLiteral("Id"));
    mData = ReadLow32(row, "Data");
}

QUuid DSimpleGuidDataInfo::GetPrimaryKeyGuid() const { return mId; }
