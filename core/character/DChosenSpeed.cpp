#include "character/DChosenSpeed.h"

#include "database/DDatabase.h"
#include "FCArchive.h"
#include "records/DSpeedModTypeInfo.h"
#include "records/DSpeedTypeInfo.h"

FC_IMPLEMENT_DYNAMIC(DChosenSpeed, "FCObject", nullptr)
FC_IMPLEMENT_DYNAMIC(DAdjChosenSpeed, "DChosenSpeed", nullptr)

DChosenSpeed::~DChosenSpeed() = default;

FCObject* DChosenSpeed::Clone() const { return new DChosenSpeed(*this); }

void DChosenSpeed::Serialize(FCArchive& archive)
{
    if (archive.IsStoring())
        archive << mSpeedId << mSpeedValue << mSpeedModId;
    else
        archive >> mSpeedId >> mSpeedValue >> mSpeedModId;
}

FCString DChosenSpeed::GetSpeedDescriptionBase() const
{
    QString text;
    DSpeedTypeInfo speed;
    if (DDatabase::GetInfo(kTableInfoSpeed, mSpeedId, &speed))
        text = speed.GetSpeedTypeName();
    DSpeedModTypeInfo modifier;
    if (mSpeedModId > 1 && DDatabase::GetInfo(kTableTypesSpeed, mSpeedModId, &modifier))
        text += QStringLiteral(", ") + modifier.GetSpeedModTypeName();
    return FCString(text);
}

FCString DChosenSpeed::GetSpeedDescription() const
{
    return FCString(GetSpeedDescriptionBase() + QStringLiteral(" %1 ft.").arg(mSpeedValue));
}

DAdjChosenSpeed::~DAdjChosenSpeed() = default;

FCObject* DAdjChosenSpeed::Clone() const { return new DAdjChosenSpeed(*this); }

void DAdjChosenSpeed::Serialize(FCArchive& archive)
{
    DChosenSpeed::Serialize(archive);
    if (archive.IsStoring())
        archive << mAdjSpeedValue;
    else
        archive >> mAdjSpeedValue;
}

FCString DAdjChosenSpeed::GetSpeedDescription() const
{
    return FCString(GetSpeedDescriptionBase() + QStringLiteral(" %1 ft.").arg(mAdjSpeedValue));
}
