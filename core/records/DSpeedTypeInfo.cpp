/*
 * Fills a movement kind from one row: its id, its name, and speed multipliers for each armour
 * weight and each carried load. The column names are held in tables ordered like DWeightType and
 * DLoadType. The getters fall back to 1.0 outside those ranges.
 */
#include "core/records/DSpeedTypeInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DSpeedTypeInfo, "DInfo", nullptr)

namespace {

// The multiplier at position i comes from the column named at position i.
const char* const kArmorColumns[kWeightTypeCount] = {"LightArmorMult", "MedArmorMult", "HeavyArmorMult"};
// The order must match DLoadType: index 3, kLoadOverloaded, reads OverLoadMult.
const char* const kLoadColumns[kLoadTypeCount] = {"LightLoadMult", "MedLoadMult", "HeavyLoadMult", "OverLoadMult"};

} // namespace

DSpeedTypeInfo::~DSpeedTypeInfo() = default;

void DSpeedTypeInfo::SetData(odbc::ResultSet* row)
{
    mSpeedTypeId = DRecordRow::Int(row, QStringLiteral("ID"));
    mSpeedTypeName = row->getString(QStringLiteral("NAME"));
    for (int i = 0; i < kWeightTypeCount; ++i)
        mArmorWeightMult[i] = row->getFloat(QString::fromLatin1(kArmorColumns[i]));
    for (int i = 0; i < kLoadTypeCount; ++i)
        mLoadMult[i] = row->getFloat(QString::fromLatin1(kLoadColumns[i]));
}

float DSpeedTypeInfo::GetArmorWeightMult(DWeightType weight) const
{
    // For example, kWeightTypeCount (3) is out of range, so 1.0f leaves the speed unchanged.
    return weight >= 0 && weight < kWeightTypeCount ? mArmorWeightMult[weight] : 1.0f;
}

float DSpeedTypeInfo::GetLoadMult(DLoadType load) const { return load >= 0 && load < kLoadTypeCount ? mLoadMult[load] : 1.0f; }
