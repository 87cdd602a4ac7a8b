/*
 * Loads one row of age-category ability changes into a record indexed by ability and answers
 * lookups for one ability at a time. SetData fills the id and the six ability slots from named
 * columns, and GetAdjustValue reads a slot back.
 */
#include "core/records/DAgeChangeInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DAgeChangeInfo, "DInfo", nullptr)

DAgeChangeInfo::~DAgeChangeInfo() = default;

// Each column is stored in the slot of its ability constant, so the array follows the order of
// those constants, not the order of the columns.
void DAgeChangeInfo::SetData(odbc::ResultSet* row)
{
    mId = DRecordRow::Int(row, QStringLiteral("Id"));
    mAdjust[kAbilityStrength] = DRecordRow::Int(row, QStringLiteral("AdjStr"));
    mAdjust[kAbilityConstitution] = DRecordRow::Int(row, QStringLiteral("AdjCon"));
    mAdjust[kAbilityDexterity] = DRecordRow::Int(row, QStringLiteral("AdjDex"));
    mAdjust[kAbilityIntelligence] = DRecordRow::Int(row, QStringLiteral("AdjInt"));
    mAdjust[kAbilityWisdom] = DRecordRow::Int(row, QStringLiteral("AdjWis"));
    mAdjust[kAbilityCharisma] = DRecordRow::Int(row, QStringLiteral("AdjCha"));
}

int DAgeChangeInfo::GetAdjustValue(DAbilityStatType ability) const
{
    // Ability ids come from rules rows too (-1 for none): never read beside the array.
    if (ability < 0 || ability >= kAbilityCount)
        return 0;
    return mAdjust[ability];
}
