/*
 * Fills a sub-skill record from the Guid, SubGuid and NAME columns. The help text is not set here.
 */
#include "core/records/DSubSkillInfo.h"

#include "core/odbc/ResultSet.h"

DSubSkillInfo::~DSubSkillInfo() = default;

void DSubSkillInfo::SetData(odbc::ResultSet* row)
{
    mSkillGuid = row->getGUID(QStringLiteral("Guid"));
    mSubSkillGuid = row->getGUID(QStringLiteral("SubGuid"));
    mSubSkillName = row->getString(QStringLiteral("NAME"));
}
