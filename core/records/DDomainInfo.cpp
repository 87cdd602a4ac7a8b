#include "core/records/DDomainInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DDomainInfo, "DInfo", nullptr)

DDomainInfo::~DDomainInfo() = default;

void DDomainInfo::SetData(odbc::ResultSet* row)
{
    mDomainGuid = row->getGUID(QStringLiteral("Guid"));
    mDomainName = row->getString(QStringLiteral("Name"));
    // Stored with the database's backtick for an apostrophe; every view shows the text.
    mDomainAbility = DRecordRow::ShownString(row, QStringLiteral("DomainAbility"));
    mRequiredAlignmentFlag = DRecordRow::Int(row, QStringLiteral("RequiredAlignmentFlag"));
    mOpposingDomain = row->getGUID(QStringLiteral("OpposingDomain"));
}
