/*
 * Fills a skill record from one row of a SELECT * on the skill table. Column positions come from a
 * shared cache that SkillColumns builds once and that Update refreshes for each row's result set.
 * The boolean columns fold into the flag bits.
 */
#include "core/records/DSkillInfo.h"

#include "core/database/DColumnCache.h"
#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DSkillInfo, "DInfo", nullptr)

namespace {

// Each enumerator is the index of the name at the same position in SkillColumns, so a new column
// must be added at the same place in both.
enum SkillColumn {
    kSkillInfoId,
    kSkillInfoGuid,
    kSkillInfoName,
    kIsMulti,
    kStatId,
    kUntrain,
    kACPen,
    kNPACPen,
    kExclusive,
    kPenaltyPounds
};

// Looked up by name once per result set, not once per row.
DColumnCache& SkillColumns()
{
    static DColumnCache columns(
        {"ID", "Guid", "NAME", "IsMulti", "StatId", "Untrain", "ACPen", "NPACPen", "Exclusive", "PenaltyPounds"});
    return columns;
}

} // namespace

DSkillInfo::~DSkillInfo() = default;

void DSkillInfo::SetData(odbc::ResultSet* row)
{
    DColumnCache& at = SkillColumns();
    // Must run before any at[] lookup so the indexes match this row's result set.
    at.Update(row);
    mId = DRecordRow::Int(row, at[kSkillInfoId]);
    mSkillGuid = row->getGUID(at[kSkillInfoGuid]);
    mName = row->getString(at[kSkillInfoName]);
    // A record filled again takes the flags of its new row only.
    mFlags = 0;
    if (row->getBoolean(at[kIsMulti]))
        mFlags |= kSkillIsMulti;
    mAbilityModId = DRecordRow::Int(row, at[kStatId]);
    if (row->getBoolean(at[kUntrain]))
        mFlags |= kSkillUseUntrained;
    if (row->getBoolean(at[kACPen]))
        mFlags |= kSkillACPenalty;
    if (row->getBoolean(at[kNPACPen]))
        mFlags |= kSkillNonProfACPenalty;
    if (row->getBoolean(at[kExclusive]))
        mFlags |= kSkillExclusive;
    // SetType is read by name, not through the cache.
    mSetType = row->getGUID(QStringLiteral("SetType"));
    mPenaltyPounds = DRecordRow::Int(row, at[kPenaltyPounds]);
}
