#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"

#include <QUuid>

// One row of "[info Spells Per Day]" or "[info Spells Can Know]": for one class and class
// level, a count per spell level 0 to 9. Filled by lookups only, so it is not created by
// class name.
class VALTOR_CORE_EXPORT DSpellsPerInfo : public DInfo
{
public:
    static constexpr int kSpellLevelCount = 10;

    DSpellsPerInfo() = default;
    DSpellsPerInfo(const DSpellsPerInfo&) = default;
    DSpellsPerInfo& operator=(const DSpellsPerInfo&) = default;
    ~DSpellsPerInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;

    QUuid GetClassId() const { return mClassId; }
    int GetLevel() const { return mLevel; }
    // The count of a spell level; 0 for a level outside 0 to 9.
    int GetSpellsPer(int spellLevel) const;
    // The spell level whose count exists only with a bonus spell.
    int GetLevelNeedingBonus() const { return mLevelNeedingBonus; }

private:
    QUuid mClassId;
    // Filled from the row; the zeros only keep an unfilled record predictable.
    int mLevel = 0;
    int mSpellsPer[kSpellLevelCount] = {};
    int mLevelNeedingBonus = 0;
};
