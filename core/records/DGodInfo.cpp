/*
 * Fills a deity record from one "[info God]" result row, reading each column by its name; the
 * integer columns are read through DRecordRow::Int.
 */
#include "core/records/DGodInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DGodInfo, "DInfo", nullptr)

DGodInfo::~DGodInfo() = default;

void DGodInfo::SetData(odbc::ResultSet* row)
{
    mGodGuid = row->getGUID(QStringLiteral("Guid"));
    mGodName = row->getString(QStringLiteral("Name"));
    mAlignmentId = DRecordRow::Int(row, QStringLiteral("AlignmentId"));
    mRestrictedAlignment = DRecordRow::Int(row, QStringLiteral("RestrictedAlignment"));
    mRestrictedByRace = row->getBoolean(QStringLiteral("RestrictedByRace"));
}
