/*
 * Extends the armour and shield record shared by both with the weight category and the maximum
 * Dexterity bonus, both when reading a database row and when archiving.
 */
#include "core/records/DArmorInfo.h"

#include "System/FCArchive.h"
#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DArmorInfo, "DArmorShieldBaseInfo", nullptr)

DArmorInfo::~DArmorInfo() = default;

FCObject* DArmorInfo::Clone() const { return new DArmorInfo(*this); }

void DArmorInfo::SetData(odbc::ResultSet* row)
{
    DArmorShieldBaseInfo::SetData(row);
    mWeightType = DRecordRow::Int(row, QStringLiteral("WeightType"));
    mMaxDex = DRecordRow::Int(row, QStringLiteral("MaxDex"));
}

void DArmorInfo::Serialize(FCArchive& archive)
{
    // Base fields go first in the archive, so storing and loading must both chain to the base
    // before the two armour ints, or the ints would be read from the wrong place.
    DArmorShieldBaseInfo::Serialize(archive);
    if (archive.IsStoring())
        archive << mWeightType << mMaxDex;
    else
        archive >> mWeightType >> mMaxDex;
}
