#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// One creature template: a row of "[info Template]". Its effects are rows of "[info Template
// Effects]" and its requirements rows of "[info Template Requirements]". The records live in
// the template map of Template.
class VALTOR_CORE_EXPORT DTemplateInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DTemplateInfo)

public:
    DTemplateInfo() = default;
    DTemplateInfo(const DTemplateInfo&) = default;
    DTemplateInfo& operator=(const DTemplateInfo&) = default;
    ~DTemplateInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return -1; }
    QUuid GetPrimaryKeyGuid() const override { return mTemplateGuid; }

    QUuid GetTemplateGuid() const { return mTemplateGuid; }
    void SetTemplateGuid(const QUuid& guid) { mTemplateGuid = guid; }
    QUuid GetSetTypeGuid() const { return mSetType; }
    void SetSetTypeGuid(const QUuid& guid) { mSetType = guid; }
    const FCString& GetTemplateName() const { return mName; }
    void SetTemplateName(const FCString& name) { mName = name; }

private:
    QUuid mTemplateGuid;
    FCString mName;
    QUuid mSetType;
};
