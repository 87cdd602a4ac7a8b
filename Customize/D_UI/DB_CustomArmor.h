#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomArmorBase.h"
#include "Customize/D_UI/DB_Records.h"

#include <QUuid>

class QTreeWidgetItem;

// The armor page: every armor of the loaded sets, the shipped ones read-only; the user
// adds, changes and removes his own. The shield page is the same page on the shield table.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomArmor : public DB_CustomArmorBase
{
    Q_OBJECT

public:
    explicit DB_CustomArmor(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomArmor() override;

    void ActivatePage() override;

    const QUuid& GetRecordGuid() const { return mGuid; }
    // 0 while a new record is entered, 1 otherwise.
    int GetMode() const { return mMode; }
    bool IsUserRecord() const { return mIsUserRecord; }

public slots:
    void slot_new();
    void slot_delete();
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);
    void slot_bonus();
    void slot_magical(bool on);

protected:
    DB_CustomArmor(QWidget* parent, const char* name, Qt::WindowFlags flags, bool shield);

    void FillList();
    void FillCombos();
    void ShowRecord();
    void SetMode(int mode);
    void PrepareNewRecord();
    void EnableEditing(bool enabled);
    void EnableMagicBonus(bool enabled);
    // The new record's GUID; null when nothing was written.
    QUuid InsertRecord();
    void UpdateRecord();
    void DeleteRecord();

private:
    int TableIndex() const;
    void ReloadMap() const;
    QList<DB_Records::Field> CurrentFields() const;
    // The texts of a row from the widgets.
    QStringList RowTexts(const QString& setName) const;

    bool mShield = false;
    int mMode = 1;
    QUuid mGuid;
    bool mIsUserRecord = false;
    // The fields as the record was shown: Accept writes only what differs.
    QList<DB_Records::Field> mShown;
};

// The shield page: the armor page without max dex and weight type, on the shield table.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomShield : public DB_CustomArmor
{
    Q_OBJECT

public:
    explicit DB_CustomShield(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomShield() override;
};
