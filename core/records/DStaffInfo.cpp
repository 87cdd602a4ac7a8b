#include "core/records/DStaffInfo.h"

#include "core/database/DDatabaseTables.h"
#include "core/records/DRecordRow.h"
#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DStaffInfo, "DMagicItemInfo", nullptr)

DStaffInfo::DStaffInfo()
{
    SetMagicType(kMagicStaff);
    SetMagicQuality(kMagicQualityMinor);
}

DStaffInfo::DStaffInfo(const DStaffInfo& other) : DMagicItemInfo(other), mCharges(other.mCharges)
{
    // The kind is fixed; the grade is the record's own (a generated major staff stays major).
    SetMagicType(kMagicStaff);
}

DStaffInfo::~DStaffInfo() = default;

FCObject* DStaffInfo::Clone() const { return new DStaffInfo(*this); }

void DStaffInfo::SetData(odbc::ResultSet* row)
{
    // A rules table without the column (an older or a hand-made one) leaves the weight at 0.
    SetDataNoMasterwork(row, DRecordRow::FindOptional(row, QStringLiteral("Weight")) >= 0);
}

void DStaffInfo::Serialize(FCArchive& archive)
{
    DMagicItemInfo::Serialize(archive);
    if (archive.IsStoring())
        archive << mCharges;
    else
        archive >> mCharges;
}

FCString DStaffInfo::GetDescription(bool withPrefix) const
{
    QString text = DMagicItemInfo::GetDescription(withPrefix);
    if (withPrefix)
        text += QStringLiteral("Staff: ");
    text += LookupName(kTableInfoStaffs, GetItemGuid());
    if (mCharges > 0)
        text += QStringLiteral(" (Charges: %1)").arg(mCharges);
    return FCString(text);
}
