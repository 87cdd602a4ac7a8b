#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomGoodsBase.h"

#include <QVariantMap>

// The goods page: the user adds, changes and removes his own goods and equipment; shipped
// goods are shown read-only.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomGoods : public DB_CustomGoodsBase
{
    Q_OBJECT

public:
    explicit DB_CustomGoods(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomGoods() override;

    int GetMode() const { return GetEditMode(); }
    bool IsUserRecord() const { return GetEditable(); }

protected:
    void FillList() override;
    void FillCombos();
    bool ShowRecord(UIListViewItem* row) override;
    void RecordShown(bool found) override;
    void ClearForNew() override;
    bool ChoicesMade() override;
    QUuid InsertRecord() override;
    void UpdateRecord() override;
    QList<DB_Records::Sql> DeleteStatements() const override;
    DRecordKind RecordKind() const override { return DRecordKind::Item; }
    void RecordsChanged() override;
    // The columns the widgets edit, as they would be written.
    QVariantMap Values() const;

    // The values as the shown record filled the widgets: Accept writes only what differs.
    QVariantMap mShown;
};
