/*
 * Fills one class-and-level row of spell counts by column name, with one column per spell level.
 * GetSpellsPer guards the index before reading the array.
 */
#include "core/records/DSpellsPerInfo.h"

#include "core/records/DRecordRow.h"

DSpellsPerInfo::~DSpellsPerInfo() = default;

void DSpellsPerInfo::SetData(odbc::ResultSet* row)
{
    // Columns are looked up by name here on every call, with no cached positions.
    mClassId = row->getGUID(QStringLiteral("Id"));
    mLevel = DRecordRow::Int(row, QStringLiteral("SubId"));
    // The columns are named by the spell level: "0" to "9".
    for (int level = 0; level < kSpellLevelCount; ++level)
        mSpellsPer[level] = DRecordRow::Int(row, QString::number(level));
    mLevelNeedingBonus = DRecordRow::Int(row, QStringLiteral("LevelNeedingBonus"));
}

int DSpellsPerInfo::GetSpellsPer(int spellLevel) const
{
    if (spellLevel < 0 || spellLevel >= kSpellLevelCount)
        return 0;
    return mSpellsPer[spellLevel];
}
