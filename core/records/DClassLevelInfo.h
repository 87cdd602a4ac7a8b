#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"

// The starting gold of a character level: a row of "[info Level Gold]". The preload keeps them
// in DDatabase's class-level map, keyed by the level.
class VALTOR_CORE_EXPORT DClassLevelInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DClassLevelInfo)

public:
    DClassLevelInfo() = default;
    DClassLevelInfo(const DClassLevelInfo&) = default;
    DClassLevelInfo& operator=(const DClassLevelInfo&) = default;
    ~DClassLevelInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mClassLevel; }

    int GetClassLevel() const { return mClassLevel; }
    int GetStartingGold() const { return mStartingGold; }

private:
    // Set by SetData before anything reads it; -1 keeps an unfilled record out of the maps.
    int mClassLevel = -1;
    int mStartingGold = 0;
};
