#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomLanguageBase.h"

// The languages page: the user adds, changes and removes his own languages; shipped ones
// are shown read-only.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomLanguage : public DB_CustomLanguageBase
{
    Q_OBJECT

public:
    explicit DB_CustomLanguage(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomLanguage() override;

protected:
    void FillList() override;
    bool ShowRecord(UIListViewItem* row) override;
    void ClearForNew() override;
    QUuid InsertRecord() override;
    void UpdateRecord() override;
    QList<DB_Records::Sql> DeleteStatements() const override;
    DRecordKind RecordKind() const override { return DRecordKind::Language; }
    void SetEditEnabled(bool enabled) override;
};
