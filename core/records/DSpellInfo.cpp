/*
 * Fills a spell record from one database row. Column positions come from a cache shared by all
 * loads, not from a name lookup on every field. The enum below indexes that cache, which ties its
 * order to the order of the column names.
 */
#include "core/records/DSpellInfo.h"

#include "core/database/DColumnCache.h"
#include "core/records/DRecordRow.h"

namespace {

// Each value is a position in the name list given to the cache. A new entry needs its column name
// at the same place there, or every later lookup reads the wrong column.
enum SpellColumn {
    kSpellInfoId,
    kSpellInfoGuid,
    kSpellInfoName,
    kSchoolId,
    kCastTime,
    kTimeType,
    kRange,
    kDuration,
    kSave,
    kMaterialCost,
    kWandCost,
    kComponents,
    kResistance,
    kDescriptors
};

// Looked up by name once per result set, not once per row.
DColumnCache& SpellColumns()
{
    // This function-local static is built on the first call and shared by every spell load after
    // that.
    static DColumnCache columns({"Id", "Guid", "Name", "SchoolId", "CastTime", "TimeType", "Range", "Duration", "Save",
                                 "MaterialCost", "WandCost", "Components", "Spell Resistance", "Descriptors"});
    return columns;
}

} // namespace

DSpellInfo::~DSpellInfo() = default;

void DSpellInfo::SetData(odbc::ResultSet* row)
{
    DColumnCache& at = SpellColumns();
    // This must run before any lookup through at, so the positions belong to this row's result
    // set.
    at.Update(row);
    mSpellId = DRecordRow::Int(row, at[kSpellInfoId]);
    mSpellGuid = row->getGUID(at[kSpellInfoGuid]);
    mSpellName = row->getString(at[kSpellInfoName]);
    mSchoolId = row->getGUID(at[kSchoolId]);
    mCastingTime = DRecordRow::Int(row, at[kCastTime]);
    mCastingTimeType = DRecordRow::Int(row, at[kTimeType]);
    mRangeType = DRecordRow::Int(row, at[kRange]);
    mDurationType = DRecordRow::Int(row, at[kDuration]);
    mSaveType = DRecordRow::Int(row, at[kSave]);
    mMaterialCost = DRecordRow::Int(row, at[kMaterialCost]);
    mWandCost = DRecordRow::Int(row, at[kWandCost]);
    mComponentsId = DRecordRow::Int(row, at[kComponents]);
    mResistanceId = DRecordRow::Int(row, at[kResistance]);
    mDescriptorsId = DRecordRow::Int(row, at[kDescriptors]);
}
