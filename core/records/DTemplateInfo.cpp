/*
 * Fills one creature-template record from a result-set row. Its three columns are found by name
 * through a static cache, which is refreshed from each row's result set before the values are
 * read.
 */
#include "core/records/DTemplateInfo.h"

#include "core/database/DColumnCache.h"
#include "core/odbc/ResultSet.h"

FC_IMPLEMENT_DYNAMIC(DTemplateInfo, "DInfo", nullptr)

namespace {

enum TemplateInfoColumn { kTemplateInfoGuid, kTemplateInfoName, kSetType };

DColumnCache& TemplateInfoColumns()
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
    DColumnCache& columns = TemplateInfoColumns();
    // Refreshing first keeps the three positions right when a different query feeds the same
    // cache.
    columns.Update(row);
    mTemplateGuid = row->getGUID(columns[kTemplateInfoGuid]);
    mName = row->getString(columns[kTemplateInfoName]);
    mSetType = row->getGUID(columns[kSetType]);
}
