/*
 * Fills a language record from one row of the language table: ID, Guid, Name and the IsSecret and
 * AutoOnly flags.
 */
#include "core/records/DLanguageInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DLanguageInfo, "DInfo", nullptr)

DLanguageInfo::~DLanguageInfo() = default;

void DLanguageInfo::SetData(odbc::ResultSet* row)
{
    mLanguageId = DRecordRow::Int(row, QStringLiteral("ID"));
    mLanguageGuid = row->getGUID(QStringLiteral("Guid"));
    mLanguageName = row->getString(QStringLiteral("Name"));
    mIsSecret = row->getBoolean(QStringLiteral("IsSecret"));
    mIsAutoOnly = row->getBoolean(QStringLiteral("AutoOnly"));
}
