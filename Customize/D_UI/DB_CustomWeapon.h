#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomWeaponBase.h"
#include "Customize/D_UI/DB_Records.h"

class QTreeWidgetItem;

// The weapons page: every weapon of the loaded sets, the shipped ones read-only; the user
// adds, changes and removes his own, with the sizes and uses of both rule editions.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomWeapon : public DB_CustomWeaponBase
{
    Q_OBJECT

public:
    explicit DB_CustomWeapon(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomWeapon() override;

    int GetMode() const { return GetEditMode(); }
    bool IsUserRecord() const { return GetEditable(); }

public slots:
    void slot_bonus();
    void slot_magical(bool on);
    void slot_use(int index);
    void slot_acts(bool on);
    void slot_range(int index);
    void slot_canBeThrown(bool on);
    void slot_wieldType(int index);

protected:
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
    void RecordRemoved() override;
    void RecordsChanged() override;
    void EditModeChanged(int mode) override;
    void EnableMagicBonus(bool enabled);
    void EnableSecondHead(bool enabled);
    void EnableActsAs(bool enabled);

private:
    bool IsDouble() const;
    // The stored columns as the widgets now give them.
    QList<DB_Records::Field> CurrentFields() const;
    // The damage and critical texts and sort keys of columns 7 and 8.
    void SetAttackColumns(QTreeWidgetItem* row, int count1, int die1, int count2, int die2, int critMin, int critX, int critX2,
                          bool keys);
    void SetRowFromWidgets(QTreeWidgetItem* row, bool fromStore);

    // The fields as the record was shown: Accept writes only what differs.
    QList<DB_Records::Field> mShown;
};
