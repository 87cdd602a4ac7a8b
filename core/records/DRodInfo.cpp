#include "records/DRodInfo.h"

#include "database/DDatabaseTables.h"

FC_IMPLEMENT_DYNAMIC(DRodInfo, "DMagicItemInfo", nullptr)

DRodInfo::DRodInfo()
{
    SetMagicType(kMagicRod);
    SetMagicQuality(kMagicQualityMinor);
}

DRodInfo::~DRodInfo() = default;

FCObject* DRodInfo::Clone() const { return new DRodInfo(*this); }

void DRodInfo::SetData(odbc::ResultSet* row) { SetDataNoMasterwork(row, false); }

// Nothing of its own beyond the magic item.
void DRodInfo::Serialize(FCArchive& archive) { DMagicItemInfo::Serialize(archive); }

FCString DRodInfo::GetDescription(bool withPrefix) const
{
    QString text = DMagicItemInfo::GetDescription(withPrefix);
    if (withPrefix)
        text += QStringLiteral("Rod: ");
    text += LookupName(kTableInfoRods, GetItemGuid());
    return FCString(text);
}
