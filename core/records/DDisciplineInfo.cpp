/*
 * Fills a discipline record from one row: its GUID, its name and nickname, and the ability score
 * that keys it, read as an integer and cast.
 */
#include "core/records/DDisciplineInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DDisciplineInfo, "DInfo", nullptr)

DDisciplineInfo::~DDisciplineInfo() = default;

void DDisciplineInfo::SetData(odbc::ResultSet* row)
{
    mDisciplineId = row->getGUID(QStringLiteral("Guid"));
    mDisciplineName = row->getString(QStringLiteral("Name"));
    mNickname = row->getString(QStringLiteral("NickName"));
    mStatType = DAbilityStatType(DRecordRow::Int(row, QStringLiteral("AbilityType")));
}
