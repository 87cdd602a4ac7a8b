#include "core/records/DDomainInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DDomainInfo, "DInfo", nullptr)

DDomainInfo::~DDomainInfo() = default;

void DDomainInfo::SetData(odbc::ResultSet* row)
{
    mDomainGuid = row->getGUID(QStringLiteral("Guid"));
    mDomainName = row->getString(QStringLiteral("Name"));
    mDomainAbility = row->getString(QStringLiteral("DomainAbility"));
    mRequiredAlignmentFlag = DRecordRow::Int(row, QStringLiteral("RequiredAlignmentFlag"));
    mOpposingDomain = row->getGUID(QStringLiteral("OpposingDomain"));
}
