#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

// One load category of "[info Load]": what carrying that much does to a creature.
class VALTOR_CORE_EXPORT DLoadInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DLoadInfo)

public:
    DLoadInfo() = default;
    DLoadInfo(const DLoadInfo&) = default;
    DLoadInfo& operator=(const DLoadInfo&) = default;
    ~DLoadInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mId; }

    const FCString& GetLoadName() const { return mLoadName; }
    int GetMaxDex() const { return mMaxDex; }
    int GetCheckPenalty() const { return mCheckPenalty; }
    float GetSpeedMultiplier() const { return mSpeedMultiplier; }
    int GetRunMultiplier() const { return mRunMultiplier; }

private:
    // Every field comes from the row; the zeros only keep an unfilled record predictable.
    int mId = 0;
    FCString mLoadName;
    int mMaxDex = 0;
    int mCheckPenalty = 0;
    float mSpeedMultiplier = 0.0f;
    int mRunMultiplier = 0;
};
