/*
 * Fills a load category from one row of the load table: Id, Name, MaxDex, CheckPenalty, a
 * fractional SpeedMultiplier and an integer RunMultiplier.
 */
#include "core/records/DLoadInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DLoadInfo, "DInfo", nullptr)

DLoadInfo::~DLoadInfo() = default;

void DLoadInfo::SetData(odbc::ResultSet* row)
{
    mId = DRecordRow::Int(row, QStringLiteral("Id"));
    mLoadName = row->getString(QStringLiteral("Name"));
    mMaxDex = DRecordRow::Int(row, QStringLiteral("MaxDex"));
    mCheckPenalty = DRecordRow::Int(row, QStringLiteral("CheckPenalty"));
    mSpeedMultiplier = row->getFloat(QStringLiteral("SpeedMultiplier"));
    mRunMultiplier = DRecordRow::Int(row, QStringLiteral("RunMultiplier"));
}
