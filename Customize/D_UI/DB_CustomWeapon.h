#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomWeaponBase.h"
#include "Customize/D_UI/DB_Records.h"

#include <QUuid>

class QTreeWidgetItem;

// The weapons page: every weapon of the loaded sets, the shipped ones read-only; the user
// adds, changes and removes his own, with the sizes and uses of both rule editions.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomWeapon : public DB_CustomWeaponBase
{
    Q_OBJECT

public:
    explicit DB_CustomWeapon(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomWeapon() override;

    void ActivatePage() override;

    const QUuid& GetRecordGuid() const { return mGuid; }
    // 0 while a new weapon is entered, 1 otherwise.
    int GetMode() const { return mMode; }
    bool IsUserRecord() const { return mIsUserRecord; }

public slots:
    void slot_new();
    void slot_delete();
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);
    void slot_bonus();
    void slot_magical(bool on);
    void slot_use(int index);
    void slot_acts(bool on);
    void slot_range(int index);
    void slot_canBeThrown(bool on);
    void slot_wieldType(int index);

protected:
    void FillList();
    void FillCombos();
    void ShowRecord();
    void SetMode(int mode);
    void PrepareNewRecord();
    void EnableEditing(bool enabled);
    void EnableMagicBonus(bool enabled);
    void EnableSecondHead(bool enabled);
    void EnableActsAs(bool enabled);
    // The new weapon's GUID; null when nothing was written.
    QUuid InsertRecord();
    void UpdateRecord();
    void DeleteRecord();

private:
    bool IsDouble() const;
    // The stored columns as the widgets now give them.
    QList<DB_Records::Field> CurrentFields() const;
    bool ChoicesMade();
    // The damage and critical texts and sort keys of columns 7 and 8.
    void SetAttackColumns(QTreeWidgetItem* row, int count1, int die1, int count2, int die2, int critMin, int critX,
                          int critX2, bool keys);
    void SetRowFromWidgets(QTreeWidgetItem* row, bool fromStore);

    int mMode = 1;
    QUuid mGuid;
    bool mIsUserRecord = false;
    // The fields as the record was shown: Accept writes only what differs.
    QList<DB_Records::Field> mShown;
};
