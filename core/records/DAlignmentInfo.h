#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

// One alignment of "[info Alignment]", with the alignments one step away from it.
class VALTOR_CORE_EXPORT DAlignmentInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DAlignmentInfo)

public:
    static constexpr int kOneOffCount = 3;

    DAlignmentInfo() = default;
    DAlignmentInfo(const DAlignmentInfo&) = default;
    DAlignmentInfo& operator=(const DAlignmentInfo&) = default;
    ~DAlignmentInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mAlignmentId; }

    int GetAlignmentId() const { return mAlignmentId; }
    void SetAlignmentId(int id) { mAlignmentId = id; }
    int GetSortValue() const { return mSortValue; }
    const FCString& GetAlignmentName() const { return mName; }
    const FCString& GetAlignmentShortName() const { return mShortName; }
    // True for this alignment itself and for the ones a step away.
    bool GetIsOneOffAlignment(int alignmentId) const;

private:
    int mAlignmentId = -1;
    int mSortValue = 0;
    FCString mName;
    FCString mShortName;
    int mOneOff[kOneOffCount] = {-1, -1, -1};
};
