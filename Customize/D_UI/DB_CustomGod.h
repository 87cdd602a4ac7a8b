#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomGodBase.h"

// The gods page: the user adds, changes and removes his own gods, links them to domains and
// opens their favoured weapons; shipped gods are shown read-only.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomGod : public DB_CustomGodBase
{
    Q_OBJECT

public:
    explicit DB_CustomGod(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomGod() override;

public slots:
    void slot_editWeapons();

protected:
    void FillList() override;
    void FillCombos() override;
    void FillFromList() override;
    QString LinkedQuery() const override;
    bool ShowRecord(UIListViewItem* row) override;
    QUuid InsertRecord() override;
    void UpdateRecord() override;
    QList<DB_Records::Sql> DeleteStatements() const override;
    DRecordKind RecordKind() const override { return DRecordKind::God; }
    void SetEditEnabled(bool enabled) override;
};
