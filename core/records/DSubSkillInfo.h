#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// One sub-skill of "[info Skill Sub]" (Craft's Alchemy, Knowledge's Arcana). Filled by
// lookups only, so it is not created by class name.
class VALTOR_CORE_EXPORT DSubSkillInfo : public DInfo
{
public:
    DSubSkillInfo() = default;
    DSubSkillInfo(const DSubSkillInfo&) = default;
    DSubSkillInfo& operator=(const DSubSkillInfo&) = default;
    ~DSubSkillInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;

    QUuid GetSkillGuid() const { return mSkillGuid; }
    QUuid GetSubSkillGuid() const { return mSubSkillGuid; }
    const FCString& GetSubSkillName() const { return mSubSkillName; }
    const FCString& GetHelpText() const { return mHelpText; }

private:
    QUuid mSkillGuid;
    QUuid mSubSkillGuid;
    FCString mSubSkillName;
    FCString mHelpText;
};
