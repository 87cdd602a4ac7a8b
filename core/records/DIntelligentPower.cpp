/*
 * Reads, writes and describes one extraordinary power of an intelligent item. Archives carry its
 * id, frequency, data and count. A database row fills all of these but the count. The description
 * joins the lookup names of the power and of its frequency.
 */
#include "core/records/DIntelligentPower.h"

#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCArchive.h"
#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DIntelligentPower, "DInfo", nullptr)

DIntelligentPower::~DIntelligentPower() = default;

FCObject* DIntelligentPower::Clone() const { return new DIntelligentPower(*this); }

void DIntelligentPower::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        archive << mId << int(mFrequencyType) << mData << mCount;
        return;
    }
    int frequency = 0;
    // Frequency travels as an int in the same place as when storing, and is cast back afterwards.
    archive >> mId >> frequency >> mData >> mCount;
    mFrequencyType = DFrequencyType(frequency);
}

void DIntelligentPower::SetData(odbc::ResultSet* row)
{
    mId = DRecordRow::Int(row, QStringLiteral("Id"));
    mFrequencyType = DFrequencyType(DRecordRow::Int(row, QStringLiteral("Frequency")));
    mData = DRecordRow::Int(row, QStringLiteral("Data"));
}

FCString DIntelligentPower::GetDescription() const
{
    DSimpleInfo power;
    if (!DDatabase::GetInfo(kTableTypesIntelligentItemExtraordinaryPowers, mId, &power))
        return FCString();
    // E.g. with data 2 the text is the name, " (2", then the frequency name with no space before
    // it, then ")".
    FCString text = power.GetInfoName() + QStringLiteral(" (");
    if (mData > 0)
        text += QString::number(mData);
    DSimpleInfo frequency;
    if (DDatabase::GetInfo(kTableTypesFrequency, int(mFrequencyType), &frequency))
        text += frequency.GetInfoName();
    text += QLatin1Char(')');
    return text;
}
