#include "core/character/DSpecialQuality.h"

#include "core/character/DRecordNames.h"
#include "core/database/FormatRecordText.h"
#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DSpecialQuality, "FCObject", nullptr)

DSpecialQuality::~DSpecialQuality() = default;

FCObject* DSpecialQuality::Clone() const { return new DSpecialQuality(*this); }

void DSpecialQuality::Serialize(FCArchive& archive)
{
    if (archive.IsStoring())
        archive << mQualityId << mParams[0] << mParams[1] << mParams[2];
    else
        archive >> mQualityId >> mParams[0] >> mParams[1] >> mParams[2];
}

FCString DSpecialQuality::GetDescription(int offset) const
{
    FCString name;
    if (!DRecordNames::ByGuid(kTableInfoRaceSpecialQuality, mQualityId, name))
        return FCString();
    return FCString(FormatRecordText(name, {qint64(mParams[0]) + offset, mParams[1], mParams[2]}));
}
