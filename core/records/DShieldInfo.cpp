#include "records/DShieldInfo.h"

#include "FCArchive.h"
#include "odbc/ResultSet.h"

FC_IMPLEMENT_DYNAMIC(DShieldInfo, "DArmorShieldBaseInfo", nullptr)

DShieldInfo::~DShieldInfo() = default;

FCObject* DShieldInfo::Clone() const { return new DShieldInfo(*this); }

void DShieldInfo::SetData(odbc::ResultSet* row)
{
    DArmorShieldBaseInfo::SetData(row);
    mCanBash = row->getBoolean(QStringLiteral("CanBash"));
    mCanHaveSpikes = row->getBoolean(QStringLiteral("CanHaveSpikes"));
}

void DShieldInfo::Serialize(FCArchive& archive)
{
    DArmorShieldBaseInfo::Serialize(archive);
    if (archive.IsStoring())
        archive << mCanBash << mCanHaveSpikes;
    else
        archive >> mCanBash >> mCanHaveSpikes;
}
