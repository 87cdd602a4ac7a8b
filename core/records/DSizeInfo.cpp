/*
 * Reads a creature size from one row of the size table and answers lookups into its fixed arrays.
 * Each range end and each size-change value sits at the index of its enum value. The getters
 * return 0 for an index outside the enum, so callers can pass unchecked values without reading
 * past an array.
 */
#include "core/records/DSizeInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DSizeInfo, "DInfo", nullptr)

DSizeInfo::~DSizeInfo() = default;

void DSizeInfo::SetData(odbc::ResultSet* row)
{
    mSizeId = DRecordRow::Int(row, QStringLiteral("ID"));
    mSizeName = row->getString(QStringLiteral("NAME"));
    mCapacityMod = row->getFloat(QStringLiteral("CapMod"));
    mAttackArmorMod = DRecordRow::Int(row, QStringLiteral("ArmorMod"));
    // Each column pair fills the array as minimum then maximum.
    mDimensionRange[kRangeMinimum] = row->getFloat(QStringLiteral("DimMin"));
    mDimensionRange[kRangeMaximum] = row->getFloat(QStringLiteral("DimMax"));
    mWeightRange[kRangeMinimum] = row->getFloat(QStringLiteral("WtMin"));
    mWeightRange[kRangeMaximum] = row->getFloat(QStringLiteral("WtMax"));
    // For example, GetChangeSizeValue(kChangeSizeNaturalArmor) returns the ModNatAC column.
    mChangeSizeValue[kChangeSizeStrength] = DRecordRow::Int(row, QStringLiteral("ModStr"));
    mChangeSizeValue[kChangeSizeDexterity] = DRecordRow::Int(row, QStringLiteral("ModDex"));
    mChangeSizeValue[kChangeSizeConstitution] = DRecordRow::Int(row, QStringLiteral("ModCon"));
    mChangeSizeValue[kChangeSizeNaturalArmor] = DRecordRow::Int(row, QStringLiteral("ModNatAC"));
    mExtraHitDieMod = DRecordRow::Int(row, QStringLiteral("EHDMod"));
    mCostMod = row->getFloat(QStringLiteral("CostMod"));
    mWeightMod = row->getFloat(QStringLiteral("WeightMod"));
    mArmorBonusMod = row->getFloat(QStringLiteral("ArmorBonusMod"));
}

float DSizeInfo::GetDimensionRange(DRangeType range) const
{
    // For example, a range of 2 or -1 gives 0.0f instead of reading outside the two-element array.
    return range >= 0 && range < kRangeTypeCount ? mDimensionRange[range] : 0.0f;
}

float DSizeInfo::GetWeightRange(DRangeType range) const
{
    return range >= 0 && range < kRangeTypeCount ? mWeightRange[range] : 0.0f;
}

int DSizeInfo::GetChangeSizeValue(DChangeSizeValueType value) const
{
    // Same bound check over the four change values: an index of 4 gives 0.
    return value >= 0 && value < kChangeSizeValueCount ? mChangeSizeValue[value] : 0;
}
