#include "core/records/DFeatInfo.h"

#include "core/database/DColumnCache.h"
#include "core/odbc/ResultSet.h"

#include <cstdint>

FC_IMPLEMENT_DYNAMIC(DFeatInfo, "DInfo", nullptr)

namespace {

enum FeatInfoColumn { kFeatInfoGuid, kFeatInfoName, kType, kStackType, kTarget };

DColumnCache& FeatInfoColumns()
{
    // In the order of Column.
    static DColumnCache columns{"Guid", "Name", "Type", "StackType", "Target"};
    return columns;
}

// Integer columns are read as 64 bits; the record keeps the low 32.
int FeatInfoLow32(qint64 value) { return int(std::uint32_t(std::uint64_t(value))); }

} // namespace

DFeatInfo::~DFeatInfo() = default;

// A clone keeps its class: a bare record would lose every field.
FCObject* DFeatInfo::Clone() const { return new DFeatInfo(*this); }

void DFeatInfo::SetData(odbc::ResultSet* row)
{
    DColumnCache& columns = FeatInfoColumns();
    columns.Update(row);
    mFeatGuid = row->getGUID(columns[kFeatInfoGuid]);
    mName = row->getString(columns[kFeatInfoName]);
    mFeatType = DFeatType(FeatInfoLow32(row->getLong(columns[kType])));
    mStackType = FeatInfoLow32(row->getLong(columns[kStackType]));
    mTargetType = FeatInfoLow32(row->getLong(columns[kTarget]));
}
