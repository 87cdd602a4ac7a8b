/*
 * Stores one movement speed as a kind id, feet and a qualifier id, archives those three fields in
 * that order, and builds the stat block text from the kind and qualifier names in the rules
 * database. The adjusted subclass adds the feet left after adjustment, archived after the base
 * fields, and shows them in place of the race's feet. Both descriptions share
 * GetSpeedDescriptionBase, so only the feet differ between them.
 */
#include "core/character/DChosenSpeed.h"

#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "System/FCArchive.h"
#include "core/records/DSpeedModTypeInfo.h"
#include "core/records/DSpeedTypeInfo.h"

FC_IMPLEMENT_DYNAMIC(DChosenSpeed, "FCObject", nullptr)
FC_IMPLEMENT_DYNAMIC(DAdjChosenSpeed, "DChosenSpeed", nullptr)

DChosenSpeed::~DChosenSpeed() = default;

FCObject* DChosenSpeed::Clone() const { return new DChosenSpeed(*this); }

void DChosenSpeed::Serialize(FCArchive& archive)
{
    // Loading reads the three fields in the order they are stored; changing one side alone shifts
    // every later value.
    if (archive.IsStoring())
        archive << mSpeedId << mSpeedValue << mSpeedModId;
    else
        archive >> mSpeedId >> mSpeedValue >> mSpeedModId;
}

FCString DChosenSpeed::GetSpeedDescriptionBase() const
{
    // Every row of a stat block names the same speeds: kept while a lookup scope lives.
    static LookupKept<int, QString> speedNames;
    static LookupKept<int, QString> modifierNames;
    QString text = speedNames
                       .get(mSpeedId,
                            [this]() -> std::optional<QString> {
                                DSpeedTypeInfo speed;
                                if (!DDatabase::GetInfo(kTableInfoSpeed, mSpeedId, &speed))
                                    return std::nullopt;
                                return QString(speed.GetSpeedTypeName());
                            })
                       .value_or(QString());
    // Qualifier ids of 1 or less add nothing, and so does a qualifier whose row is not found,
    // while a kind that is not found leaves the text empty.
    if (mSpeedModId > 1) {
        const std::optional<QString> modifier = modifierNames.get(mSpeedModId, [this]() -> std::optional<QString> {
            DSpeedModTypeInfo read;
            if (!DDatabase::GetInfo(kTableTypesSpeed, mSpeedModId, &read))
                return std::nullopt;
            return QString(read.GetSpeedModTypeName());
        });
        if (modifier)
            text += QStringLiteral(", ") + *modifier;
    }
    return FCString(text);
}

FCString DChosenSpeed::GetSpeedDescription() const
{
    // Example: kind name K, qualifier name Q and 30 feet give "K, Q 30 ft.".
    return FCString(GetSpeedDescriptionBase() + QStringLiteral(" %1 ft.").arg(mSpeedValue));
}

DAdjChosenSpeed::~DAdjChosenSpeed() = default;

FCObject* DAdjChosenSpeed::Clone() const { return new DAdjChosenSpeed(*this); }

void DAdjChosenSpeed::Serialize(FCArchive& archive)
{
    // The base fields come first, so the adjusted value is always the fourth field read or
    // written.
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
