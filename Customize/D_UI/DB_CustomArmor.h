#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomArmorBase.h"
#include "Customize/D_UI/DB_Records.h"

// The armor page: every armor of the loaded sets, the shipped ones read-only; the user
// adds, changes and removes his own. The shield page is the same page on the shield table.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomArmor : public DB_CustomArmorBase
{
    Q_OBJECT

public:
    explicit DB_CustomArmor(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomArmor() override;

    int GetMode() const { return GetEditMode(); }
    bool IsUserRecord() const { return GetEditable(); }

public slots:
    void slot_bonus();
    void slot_magical(bool on);

protected:
    DB_CustomArmor(QWidget* parent, const char* name, Qt::WindowFlags flags, bool shield);

    Upkeep ListUpkeep() const override { return Upkeep::OwnRows; }
    void FillList() override;
    void FillCombos();
    bool ShowRecord(UIListViewItem* row) override;
    void ClearForNew() override;
    bool ChoicesMade() override;
    QUuid InsertRecord() override;
    void UpdateRecord() override;
    QList<DB_Records::Sql> DeleteStatements() const override;
    DRecordKind RecordKind() const override { return DRecordKind::Item; }
    void RecordsChanged() override;
    void EditModeChanged(int mode) override;
    void EnableMagicBonus(bool enabled);

private:
    int TableIndex() const;
    QList<DB_Records::Field> CurrentFields() const;
    // The texts of a row from the widgets.
    QStringList RowTexts(const QString& setName) const;

    bool mShield = false;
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
