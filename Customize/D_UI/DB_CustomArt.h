#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomArtBase.h"

#include <QVariantMap>

// The art objects page: the user adds, changes and removes his own art objects, each in a
// category of the random treasure table, which decides where generated treasure finds it.
// The gem page is the same page on the gem tables.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomArt : public DB_CustomArtBase
{
    Q_OBJECT

public:
    explicit DB_CustomArt(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomArt() override;

    int GetMode() const { return GetEditMode(); }
    bool IsUserRecord() const { return GetEditable(); }

    // The texts a category shows: its roll range ("None" for both ends 0) and its value.
    static QString RangeText(int min, int max);

public slots:
    void slot_tableCategory(int index);
    void slot_tableValue(int index);

protected:
    // The record table, its category table and the form: the gem page's constructor.
    DB_CustomArt(QWidget* parent, const char* name, Qt::WindowFlags flags, int table, int categoryTable, bool gemForm);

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
    QVariantMap Values() const;

    const int mTable;
    const int mCategoryTable;
    QVariantMap mShown;

private:
    void Setup();
};
