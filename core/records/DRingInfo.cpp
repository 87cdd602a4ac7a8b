/*
 * Builds a ring record of the minor grade and ring kind. Its data is loaded with false as the
 * second argument, and its description adds the ring's name from the rings table after the base
 * text.
 */
#include "core/records/DRingInfo.h"

#include "core/database/DDatabaseTables.h"

FC_IMPLEMENT_DYNAMIC(DRingInfo, "DMagicItemInfo", nullptr)

DRingInfo::DRingInfo()
{
    SetMagicType(kMagicRing);
    SetMagicQuality(kMagicQualityMinor);
}

DRingInfo::~DRingInfo() = default;

FCObject* DRingInfo::Clone() const { return new DRingInfo(*this); }

void DRingInfo::SetData(odbc::ResultSet* row) { SetDataNoMasterwork(row, false); }

// Nothing of its own beyond the magic item.
void DRingInfo::Serialize(FCArchive& archive) { DMagicItemInfo::Serialize(archive); }

FCString DRingInfo::GetDescription(bool withPrefix) const
{
    QString text = DMagicItemInfo::GetDescription(withPrefix);
    if (withPrefix)
        text += QStringLiteral("Ring: ");
    // The name is looked up by the item GUID alone, with no test for an unset GUID, unlike the
    // potion description.
    text += LookupName(kTableInfoRings, GetItemGuid());
    return FCString(text);
}
