#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomDomainBase.h"

// The domains page: the user adds, changes and removes his own cleric domains and links
// them to gods; shipped domains are shown read-only.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomDomain : public DB_CustomDomainBase
{
    Q_OBJECT

public:
    explicit DB_CustomDomain(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomDomain() override;

protected:
    void FillList() override;
    void FillCombos() override;
    void FillFromList() override;
    QString LinkedQuery() const override;
    bool ShowRecord(UIListViewItem* row) override;
    QUuid InsertRecord() override;
    void UpdateRecord() override;
    QList<DB_Records::Sql> DeleteStatements() const override;
    DRecordKind RecordKind() const override { return DRecordKind::Domain; }
};
