/*
 * Fills a spell school record from one database row: its id, GUID, name and category.
 */
#include "core/records/DSchoolInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DSchoolInfo, "DInfo", nullptr)

DSchoolInfo::~DSchoolInfo() = default;

void DSchoolInfo::SetData(odbc::ResultSet* row)
{
    mId = DRecordRow::Int(row, QStringLiteral("Id"));
    // The GUID also serves as the record's GUID key.
    mSchoolGuid = row->getGUID(QStringLiteral("Guid"));
    mSchoolName = row->getString(QStringLiteral("Name"));
    mCategory = DRecordRow::Int(row, QStringLiteral("Category"));
}
