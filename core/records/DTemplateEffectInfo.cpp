/*
 * Loads template-effect rows from a result set and describes their hit-dice range. SetData looks
 * up columns by name through a single static column cache, refreshing the positions from each
 * result set before reading. GetHitDieDescription builds the range text and adds a size or an
 * animal-form note for the effect types that depend on one.
 */
#include "core/records/DTemplateEffectInfo.h"

#include "core/database/DColumnCache.h"
#include "core/records/DRecordRow.h"
#include "core/rules/DHandBook.h"

FC_IMPLEMENT_DYNAMIC(DTemplateEffectInfo, "DInfo", nullptr)

namespace {

enum TemplateEffectInfoColumn {
    kTemplateEffectInfoGuid,
    kTemplateEffectInfoId,
    kTemplateEffectInfoType,
    kHitDiceMin,
    kHitDiceMax,
    kDataGuid1,
    kDataGuid2,
    kData1,
    kData2
};

// A function-local static, built on first use and shared by every record.
DColumnCache& TemplateEffectInfoColumns()
{
    // In the order of Column.
    static DColumnCache columns{"Guid", "Id", "Type", "HitDiceMin", "HitDiceMax", "DataGuid1", "DataGuid2", "Data1", "Data2"};
    return columns;
}

} // namespace

DTemplateEffectInfo::~DTemplateEffectInfo() = default;

FCObject* DTemplateEffectInfo::Clone() const { return new DTemplateEffectInfo(*this); }

void DTemplateEffectInfo::SetData(odbc::ResultSet* row)
{
    DColumnCache& columns = TemplateEffectInfoColumns();
    // Update has to run before any column index is read, so the positions match this result set.
    columns.Update(row);
    mEffectGuid = row->getGUID(columns[kTemplateEffectInfoGuid]);
    mTemplateGuid = row->getGUID(columns[kTemplateEffectInfoId]);
    mEffectType = DRecordRow::Int(row, columns[kTemplateEffectInfoType]);
    mHitDiceMin = DRecordRow::Int(row, columns[kHitDiceMin]);
    mHitDiceMax = DRecordRow::Int(row, columns[kHitDiceMax]);
    mDataGuid1 = row->getGUID(columns[kDataGuid1]);
    mDataGuid2 = row->getGUID(columns[kDataGuid2]);
    mData1 = DRecordRow::Int(row, columns[kData1]);
    mData2 = DRecordRow::Int(row, columns[kData2]);
}

FCString DTemplateEffectInfo::GetHitDieDescription() const
{
    QString text;
    // A minimum above 0 with no upper limit reads "5+" for 5. Any other range reads as one number
    // or as "min-max".
    if (mHitDiceMin == 0 && mHitDiceMax == kNoHitDiceLimit)
        text = QStringLiteral("Always");
    else if (mHitDiceMax == kNoHitDiceLimit)
        text = QString::number(mHitDiceMin) + QLatin1Char('+');
    else if (mHitDiceMin == mHitDiceMax)
        text = QString::number(mHitDiceMin);
    else
        text = QStringLiteral("%1-%2").arg(mHitDiceMin).arg(mHitDiceMax);
    // Effects by size name it; an animal form's rating row holds for the form's hit dice.
    const bool bySize = mEffectType == kEffectNaturalAttack || mEffectType == kEffectNaturalAttackOfHands ||
                        ((mEffectType == kEffectNaturalArmor || mEffectType == kEffectNaturalArmorInPlace) && mData2 >= 0);
    if (bySize)
        text += QStringLiteral(" (") + DHandBook::BuildSizeTypeString(DSizeType(mData2)) + QLatin1Char(')');
    else if (mEffectType == kEffectChallengeRatingByAnimalForm)
        text += QStringLiteral(" (animal form)");
    return FCString(text);
}
