#include "core/records/DRodInfo.h"

#include "core/database/DDatabaseTables.h"
#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DRodInfo, "DMagicItemInfo", nullptr)

DRodInfo::DRodInfo()
{
    SetMagicType(kMagicRod);
    SetMagicQuality(kMagicQualityMinor);
}

DRodInfo::~DRodInfo() = default;

FCObject* DRodInfo::Clone() const { return new DRodInfo(*this); }

void DRodInfo::SetData(odbc::ResultSet* row)
{
    // A rules table without the column (an older or a hand-made one) leaves the weight at 0.
    SetDataNoMasterwork(row, DRecordRow::FindOptional(row, QStringLiteral("Weight")) >= 0);
}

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
