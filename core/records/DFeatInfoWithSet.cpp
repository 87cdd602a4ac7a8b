/*
 * Extends feat loading: the base class reads its columns, then SetType's GUID comes from the same
 * row; Clone keeps the subclass.
 */
#include "core/records/DFeatInfoWithSet.h"

#include "core/odbc/ResultSet.h"

FC_IMPLEMENT_DYNAMIC(DFeatInfoWithSet, "DFeatInfo", nullptr)

DFeatInfoWithSet::~DFeatInfoWithSet() = default;

FCObject* DFeatInfoWithSet::Clone() const { return new DFeatInfoWithSet(*this); }

void DFeatInfoWithSet::SetData(odbc::ResultSet* row)
{
    DFeatInfo::SetData(row);
    mSetType = row->getGUID(QStringLiteral("SetType"));
}
