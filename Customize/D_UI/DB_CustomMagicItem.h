#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomMagicItemBase.h"

#include <QVariantMap>

// The magic items page: the potions, rings, rods, staffs and wondrous items of every loaded
// set in one list; the user adds, changes and removes his own and edits their bonuses.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomMagicItem : public DB_CustomMagicItemBase
{
    Q_OBJECT

public:
    explicit DB_CustomMagicItem(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomMagicItem() override;

    int GetMode() const { return GetEditMode(); }
    bool IsUserRecord() const { return GetEditable(); }
    int GetTable() const { return mTable; }

    // The kind words of the Type column, in the kind box's order.
    static QString KindWord(int index);

public slots:
    void slot_type(int index);
    void slot_bonus();

protected:
    Upkeep ListUpkeep() const override { return Upkeep::OwnRows; }
    void FillList() override;
    void FillCombos();
    bool ShowRecord(UIListViewItem* row) override;
    void RecordShown(bool found) override;
    void ClearForNew() override;
    bool ChoicesMade() override;
    QUuid InsertRecord() override;
    void UpdateRecord() override;
    QList<DB_Records::Sql> DeleteStatements() const override;
    DRecordKind RecordKind() const override { return DRecordKind::KeptItem; }
    void EditModeChanged(int mode) override;
    void EnableWondrousFields(bool on);
    QVariantMap Values() const;

    int mTable;
    QVariantMap mShown;
};
