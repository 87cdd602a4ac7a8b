/*
 * Declares the language record, which answers to both its integer id and its GUID as primary keys;
 * SetData fills it from one language row.
 */
#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// One language of "[info Language]".
class VALTOR_CORE_EXPORT DLanguageInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DLanguageInfo)

public:
    DLanguageInfo() = default;
    DLanguageInfo(const DLanguageInfo&) = default;
    DLanguageInfo& operator=(const DLanguageInfo&) = default;
    ~DLanguageInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mLanguageId; }
    QUuid GetPrimaryKeyGuid() const override { return mLanguageGuid; }

    int GetLanguageId() const { return mLanguageId; }
    void SetLanguageId(int id) { mLanguageId = id; }
    QUuid GetLanguageGuid() const { return mLanguageGuid; }
    void SetLanguageGuid(const QUuid& guid) { mLanguageGuid = guid; }
    const FCString& GetLanguageName() const { return mLanguageName; }
    bool GetIsSecret() const { return mIsSecret; }
    // Only ever granted automatically, never learned.
    bool GetIsAutoOnly() const { return mIsAutoOnly; }
    const FCString& GetHelpText() const { return mHelpText; }

private:
    // -1 until SetData or SetLanguageId gives the record an id; GetPrimaryKey returns the value as
    // it stands.
    int mLanguageId = -1;
    QUuid mLanguageGuid;
    FCString mLanguageName;
    bool mIsSecret = false;
    bool mIsAutoOnly = false;
    FCString mHelpText;
};
