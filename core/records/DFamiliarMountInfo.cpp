/*
 * Fills a companion record from one row. Every field is overwritten, and the two level bounds give
 * the range of master levels the row covers.
 */
#include "core/records/DFamiliarMountInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DFamiliarMountInfo, "DInfo", nullptr)

DFamiliarMountInfo::~DFamiliarMountInfo() = default;

void DFamiliarMountInfo::SetData(odbc::ResultSet* row)
{
    mMasterLevelMin = DRecordRow::Int(row, QStringLiteral("MasterLevelMin"));
    mMasterLevelMax = DRecordRow::Int(row, QStringLiteral("MasterLevelMax"));
    mBonusHD = DRecordRow::Int(row, QStringLiteral("BonusHD"));
    mNaturalArmor = DRecordRow::Int(row, QStringLiteral("NaturalArmor"));
    mStrAdjust = DRecordRow::Int(row, QStringLiteral("StrAdj"));
    mDexAdjust = DRecordRow::Int(row, QStringLiteral("DexAdj"));
    // Read as a boolean, unlike the integer columns around it.
    mNaturalArmorAdjusted = row->getBoolean(QStringLiteral("NaturalArmorAdj"));
    mInt = DRecordRow::Int(row, QStringLiteral("Int"));
}
