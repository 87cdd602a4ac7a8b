/*
 * Default record behaviour: a clone copies the whole record, both SetData overloads ignore their
 * input, and the key getters report -1 and the null GUID.
 */
#include "System/DInfo.h"

#include "System/FCGuid.h"

FC_IMPLEMENT_DYNAMIC(DInfo, "FCObject", nullptr)

DInfo::~DInfo() = default;

FCObject* DInfo::Clone() const { return new DInfo(*this); }

void DInfo::SetData(int) {}

void DInfo::SetData(odbc::ResultSet*) {}

int DInfo::GetPrimaryKey() const { return -1; }

QUuid DInfo::GetPrimaryKeyGuid() const { return kNullGuid; }
