/*
 * Loads one spell-level row through a cached column lookup. Ordering compares records by spell,
 * then by class or domain, always on the text form of the GUIDs.
 */
#include "core/records/DSpellLevelInfo.h"

#include "core/database/DColumnCache.h"
#include "core/records/DRecordRow.h"

namespace {

enum SpellLevelColumn { kSpellLevelInfoId, kClassId, kDomainId, kLevel };

// Looked up by name once per result set, not once per row.
DColumnCache& SpellLevelColumns()
{
    static DColumnCache columns({"Id", "ClassId", "DomainId", "Level"});
    return columns;
}

} // namespace

DSpellLevelInfo::~DSpellLevelInfo() = default;

void DSpellLevelInfo::SetData(odbc::ResultSet* row)
{
    DColumnCache& at = SpellLevelColumns();
    at.Update(row);
    mSpellId = row->getGUID(at[kSpellLevelInfoId]);
    mClassId = row->getGUID(at[kClassId]);
    mDomainId = row->getGUID(at[kDomainId]);
    mLevel = DRecordRow::Int(row, at[kLevel]);
}

bool DSpellLevelInfo::operator<(const FCObject& other) const
{
    const auto* that = dynamic_cast<const DSpellLevelInfo*>(&other);
    if (that == nullptr)
        return false;
    // Text comparison means the order follows the GUID strings, not their raw bytes.
    const QString spell = mSpellId.toString();
    const QString otherSpell = that->mSpellId.toString();
    if (spell < otherSpell)
        return true;
    if (spell != otherSpell)
        return false;
    // A class row sorts before any row of the same spell that has no class, such as a domain row.
    if (!mClassId.isNull()) {
        if (that->mClassId.isNull())
            return true;
        return mClassId.toString() < that->mClassId.toString();
    }
    // This row has no class here. It is not less than a row without a domain; otherwise the domain
    // texts decide.
    if (!mDomainId.isNull()) {
        if (that->mDomainId.isNull())
            return false;
        return mDomainId.toString() < that->mDomainId.toString();
    }
    // With neither id set, the row is never less than another row of the same spell.
    return false;
}
