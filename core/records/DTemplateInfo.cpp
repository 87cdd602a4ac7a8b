#include "records/DTemplateInfo.h"

#include "database/DColumnCache.h"
#include "odbc/ResultSet.h"

FC_IMPLEMENT_DYNAMIC(DTemplateInfo, "DInfo", nullptr)

namespace {

enum Column { kGuid, kName, kSetType };

DColumnCache& Columns()
{
    // In the order of Column.
    static DColumnCache columns{"Guid", "Name", "SetType"};
    return columns;
}

} // namespace

DTemplateInfo::~DTemplateInfo() = default;

FCObject* DTemplateInfo::Clone() const { return new DTemplateInfo(*this); }

void DTemplateInfo::SetData(odbc::ResultSet* row)
{
    DColumnCache& columns = Columns();
    columns.Update(row);
    mTemplateGuid = row->getGUID(columns[kGuid]);
    mName = row->getString(columns[kName]);
    mSetType = row->getGUID(columns[kSetType]);
}
