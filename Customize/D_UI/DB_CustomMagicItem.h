#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomMagicItemBase.h"

#include <QUuid>
#include <QVariantMap>

class QTreeWidgetItem;

// The magic items page: the potions, rings, rods, staffs and wondrous items of every loaded
// set in one list; the user adds, changes and removes his own and edits their bonuses.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomMagicItem : public DB_CustomMagicItemBase
{
    Q_OBJECT

public:
    explicit DB_CustomMagicItem(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomMagicItem() override;

    void ActivatePage() override;

    const QUuid& GetRecordGuid() const { return mGuid; }
    int GetMode() const { return mMode; }
    bool IsUserRecord() const { return mIsUserRecord; }
    int GetTable() const { return mTable; }

    // The kind words of the Type column, in the kind box's order.
    static QString KindWord(int index);

public slots:
    void slot_new();
    void slot_delete();
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);
    void slot_type(int index);
    void slot_bonus();

protected:
    void FillList();
    void FillCombos();
    void ShowRecord();
    void SetMode(int mode);
    void PrepareNewRecord();
    void EnableEditing(bool on);
    void EnableWondrousFields(bool on);
    QUuid InsertRecord();
    void UpdateRecord();
    void DeleteRecord();
    QVariantMap Values() const;

    int mMode = 1;
    QUuid mGuid;
    bool mIsUserRecord = false;
    int mTable;
    QVariantMap mShown;
};
