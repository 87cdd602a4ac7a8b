#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomGoodsBase.h"

#include <QUuid>
#include <QVariantMap>

class QTreeWidgetItem;

// The goods page: the user adds, changes and removes his own goods and equipment; shipped
// goods are shown read-only.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomGoods : public DB_CustomGoodsBase
{
    Q_OBJECT

public:
    explicit DB_CustomGoods(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomGoods() override;

    void ActivatePage() override;

    const QUuid& GetRecordGuid() const { return mGuid; }
    int GetMode() const { return mMode; }
    bool IsUserRecord() const { return mIsUserRecord; }

public slots:
    void slot_new();
    void slot_delete();
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);

protected:
    void FillList();
    void FillCombos();
    void ShowRecord();
    void SetMode(int mode) { mMode = mode; }
    void PrepareNewRecord();
    void EnableEditing(bool on);
    QUuid InsertRecord();
    void UpdateRecord();
    void DeleteRecord();
    // The columns the widgets edit, as they would be written.
    QVariantMap Values() const;

    int mMode = 1;
    QUuid mGuid;
    bool mIsUserRecord = false;
    // The values as the shown record filled the widgets: Accept writes only what differs.
    QVariantMap mShown;
};
