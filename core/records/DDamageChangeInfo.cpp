/*
 * Fills a damage change record from one row; the starting die is the key, and each neighbouring
 * size's die is set as a count and a die type.
 */
#include "core/records/DDamageChangeInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DDamageChangeInfo, "DInfo", nullptr)

DDamageChangeInfo::~DDamageChangeInfo() = default;

void DDamageChangeInfo::SetData(odbc::ResultSet* row)
{
    // This id is what GetPrimaryKey returns.
    mFromDieId = DRecordRow::Int(row, QStringLiteral("FromDieId"));
    mUpDie.SetDieCount(DRecordRow::Int(row, QStringLiteral("UpDieCount")));
    mUpDie.SetDieType(DRecordRow::Int(row, QStringLiteral("UpDieId")));
    mDownDie.SetDieCount(DRecordRow::Int(row, QStringLiteral("DownDieCount")));
    mDownDie.SetDieType(DRecordRow::Int(row, QStringLiteral("DownDieId")));
}
