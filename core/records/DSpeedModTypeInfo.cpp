/*
 * Fills a speed modifier type from one row: its integer id, which is also its primary key, and its
 * name.
 */
#include "core/records/DSpeedModTypeInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DSpeedModTypeInfo, "DInfo", nullptr)

DSpeedModTypeInfo::~DSpeedModTypeInfo() = default;

void DSpeedModTypeInfo::SetData(odbc::ResultSet* row)
{
    mSpeedModTypeId = DRecordRow::Int(row, QStringLiteral("ID"));
    mSpeedModTypeName = row->getString(QStringLiteral("NAME"));
}
