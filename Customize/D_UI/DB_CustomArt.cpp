/*
 * Runs the art objects page and, through the protected constructor, the gem page on other tables.
 * It lists the records of the loaded sets, shows the current one in the form, and inserts, updates
 * and deletes the user's own records. Each record belongs to a category of a treasure table. The
 * list keeps the category number on each row, and two boxes, roll range and value, show the same
 * category and are kept in step. The form's values are saved as a snapshot whenever a record is
 * shown, so an update writes only the fields that differ from it.
 */
#include "Customize/D_UI/DB_CustomArt.h"

#include "Customize/D_UI/DB_ItemFields.h"
#include "Customize/D_UI/DB_Records.h"
#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

using namespace DB_Records;
using namespace DB_ItemFields;

namespace {
// Turns a table constant into the table name that the SQL strings are built with.
QString T(int table) { return DDatabase::GetTableName(table); }
// Slot 0 of a row's store holds the record's category number, which ShowRecord reads back.
constexpr int kCategoryStore = 0;
// The category column shows the range text and sorts by the category number kept as its composite
// key.
constexpr int kCategoryColumn = 2;
} // namespace

// The public page is the art page: the art object table, its category table and the art form.
DB_CustomArt::DB_CustomArt(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomArt(parent, name, flags, kTableInfoArtObjects, kTableTable76ArtObjects, false)
{
}

DB_CustomArt::DB_CustomArt(QWidget* parent, const char* name, Qt::WindowFlags flags, int table, int categoryTable, bool gemForm)
    : DB_CustomArtBase(parent, name, flags, gemForm), mTable(table), mCategoryTable(categoryTable)
{
    // Setup runs in the constructor body, after mTable and mCategoryTable are set, because
    // FillList and FillCombos build their queries from them.
    Setup();
}

DB_CustomArt::~DB_CustomArt() = default;

void DB_CustomArt::Setup()
{
    // Start runs last, once the list and every box have their rows and the two category boxes are
    // connected.
    FillList();
    FillCombos();
    connect(mTableCategory, &QComboBox::activated, this, &DB_CustomArt::slot_tableCategory);
    connect(mTableValue, &QComboBox::activated, this, &DB_CustomArt::slot_tableValue);
    Start();
}

// Worked examples: (0,0) gives "None"; (5,5) gives " 5", since %2d pads to two places; (1,25)
// gives " 1 - 25".
QString DB_CustomArt::RangeText(int min, int max)
{
    if (min == 0 && max == 0)
        return tr("None");
    if (min == max)
        return QString::asprintf("%2d", min);
    return QString::asprintf("%2d - %2d", min, max);
}

void DB_CustomArt::FillList()
{
    // Inner joins list an art row only when its set, its category and its coin type each match a
    // row of their tables.
    const QString a = T(mTable), s = T(kTableTypesSet), c = T(mCategoryTable), coin = T(kTableInfoCoin);
    const QString sql = QStringLiteral("SELECT %1.[Guid],%1.[Name] AS aName,%1.[CoinCount],[SetType],%1.[Category],"
                                       "%2.[Name] as sName,%3.[Min], %3.[Max],%4.[ShortName] FROM\n"
                                       "((%1 INNER JOIN %2 ON %1.[SetType]=%2.[Guid]) INNER JOIN %3 ON "
                                       "%1.[Category]=%3.[Category]) INNER JOIN %4 ON %1.[CoinType]=%4.[Id]")
                            .arg(a, s, c, coin) +
                        DDatabase::MakeSourceFilter(mTable, true, FCString());
    mList->clear();
    // Sorting is off while the rows go in and is turned back on after, so the list sorts once at
    // the end rather than on each insert.
    mList->setSortingEnabled(false);
    Query({sql, {}}, [this](odbc::ResultSet* rows) {
        while (rows->next()) {
            const QUuid key = rows->getGUID(QStringLiteral("Guid"));
            // A row with a null GUID is skipped, because the list row's GUID is what the record is
            // found by afterwards.
            if (key.isNull())
                continue;
            auto* row = new UIListViewCompositeItem(mList);
            const int category = rows->getInt(QStringLiteral("Category"));
            row->setText(0, Shown(rows->getString(QStringLiteral("aName"))));
            row->setText(1, rows->getString(QStringLiteral("sName")));
            row->setText(kCategoryColumn, RangeText(rows->getInt(QStringLiteral("Min")), rows->getInt(QStringLiteral("Max"))));
            row->setText(3, rows->getString(QStringLiteral("CoinCount")) + QLatin1Char(' ') +
                                rows->getString(QStringLiteral("ShortName")));
            // The category number is stored twice: in store slot 0, which ShowRecord uses to set
            // both boxes, and as the composite key of the category column.
            row->setStore(category, kCategoryStore);
            row->setCompositeColumn(kCategoryColumn);
            row->setCompositeKey(category);
            row->SetGuid(key);
            // Rows of any set other than the core set are marked as the user's records, and core
            // rows are made unusable.
            if (rows->getGUID(QStringLiteral("SetType")) != kSetCore)
                row->SetData(DB_Records::kUserRecordRow);
            else
                row->SetItemState(UIItemBase::StateUnusable);
        }
    });
    mList->setSortingEnabled(true);
    MakeFirstRowCurrent(mList);
}

void DB_CustomArt::FillCombos()
{
    const QString dice = T(kTableTypesDice), coin = T(kTableInfoCoin), c = T(mCategoryTable);
    // One query row per category fills both boxes in category order, with the category number as
    // each entry's data. The nth entry of each box therefore names the same category, which the
    // two slots rely on.
    const QString sql = QStringLiteral("SELECT [Category], [Min], [Max], [DieCount], [CoinCount], %1.[Name] AS diceName, "
                                       "%2.[ShortName] AS coinName FROM (%3 INNER JOIN %1 ON %3.[DieType]=%1.[Id]) "
                                       "INNER JOIN %2 ON %3.[CoinType]=%2.[Id] ORDER BY [Category]")
                            .arg(dice, coin, c);
    Query({sql, {}}, [this](odbc::ResultSet* rows) {
        while (rows->next()) {
            const int category = rows->getInt(1);
            // Category 0 shows "None" in both boxes, whatever its range and value columns hold.
            const bool none = category == 0;
            AddEntry(mTableCategory, none ? tr("None") : RangeText(rows->getInt(2), rows->getInt(3)), category);
            AddEntry(mTableValue,
                     none ? tr("None")
                          : rows->getString(QStringLiteral("DieCount")) + rows->getString(QStringLiteral("diceName")) +
                                QStringLiteral(" x ") + rows->getString(QStringLiteral("CoinCount")) + QLatin1Char(' ') +
                                rows->getString(QStringLiteral("coinName")),
                     category);
        }
    });
    FillCombo(mUnits, QStringLiteral("SELECT Id, ShortName FROM %1 ").arg(coin));
}

bool DB_CustomArt::ShowRecord(UIListViewItem* item)
{
    // Only composite rows carry the category; any other row shows nothing and the method returns
    // false.
    auto* row = dynamic_cast<UIListViewCompositeItem*>(item);
    if (row == nullptr)
        return false;
    bool found = false;
    // The record is read by mRecordGuid; the row passed in supplies only the category. If no row
    // matches, found stays false.
    Query({QStringLiteral("SELECT Name, CoinCount, CoinType FROM %1 WHERE (Guid=?)").arg(T(mTable)) +
               DDatabase::MakeSourceFilter(mTable, false, FCString()),
           {mRecordGuid}},
          [&](odbc::ResultSet* rows) {
              if (!rows->next())
                  return;
              found = true;
              mName->setText(Shown(rows->getString(1)));
              mValue->setValue(rows->getInt(2));
              Util::SetCurrentItemWithData(mUnits, rows->getInt(3));
              // Both boxes take the category from the list row, because this query does not select
              // Category.
              Util::SetCurrentItemWithData(mTableCategory, row->getStore(kCategoryStore));
              Util::SetCurrentItemWithData(mTableValue, row->getStore(kCategoryStore));
          });
    return found;
}

// The snapshot taken after a record is shown is what UpdateRecord compares the current values
// against.
void DB_CustomArt::RecordShown(bool) { mShown = Values(); }

// Only the name is cleared; the boxes and the value keep their last choice as the starting point
// for the new record.
void DB_CustomArt::ClearForNew() { mName->clear(); }

// The name is kept in its Stored form, so the snapshot, the insert and the update all compare and
// write the same text.
QVariantMap DB_CustomArt::Values() const
{
    return {{QStringLiteral("Name"), Stored(mName->text())},
            {QStringLiteral("Category"), Util::GetCurrentItemData(mTableCategory)},
            {QStringLiteral("CoinCount"), mValue->value()},
            {QStringLiteral("CoinType"), Util::GetCurrentItemData(mUnits)}};
}

// A record needs a category and a coin unit chosen; CheckBoxes is given both boxes together with
// their names.
bool DB_CustomArt::ChoicesMade() { return CheckBoxes(this, {{mTableCategory, tr("category")}, {mUnits, tr("coin")}}); }

QUuid DB_CustomArt::InsertRecord()
{
    QUuid guid;
    // Without a new GUID nothing is inserted, and the empty QUuid tells the caller that no record
    // was added.
    if (!CreateGuid(guid))
        return QUuid();
    const QVariantMap v = Values();
    const QString sql =
        QStringLiteral("INSERT INTO %1 ([Guid], Name, SetType, Category, CoinCount, CoinType) VALUES (?, ?, ?, ?, ?, ?)")
            .arg(T(mTable));
    // New records always go into the user set. A failed statement also returns the empty QUuid.
    if (!Execute({sql,
                  {guid, v[QStringLiteral("Name")], kSetUser, v[QStringLiteral("Category")], v[QStringLiteral("CoinCount")],
                   v[QStringLiteral("CoinType")]}}))
        return QUuid();
    return guid;
}

void DB_CustomArt::UpdateRecord()
{
    // UpdateChanged writes only the fields that differ from mShown. When it returns false, the
    // list row keeps its old texts.
    if (!UpdateChanged(this, mTable, mRecordGuid, mShown, Values()))
        return;
    if (auto* current = dynamic_cast<UIListViewCompositeItem*>(mList->currentItem())) {
        const int category = Util::GetCurrentItemData(mTableCategory);
        // The name passes through Stored and then Shown, so the row reads as it would after a
        // reload.
        current->setText(0, Shown(Stored(mName->text())));
        current->setText(kCategoryColumn, mTableCategory->currentText());
        current->setStore(category, kCategoryStore);
        // The row sorts under its new category too.
        current->setCompositeKey(category);
        // The value column is rebuilt from the spin box text and the unit's short name, in the
        // same form FillList uses.
        current->setText(3, mValue->text() + QLatin1Char(' ') + mUnits->currentText());
    }
}

QList<Sql> DB_CustomArt::DeleteStatements() const
{
    // A single statement removes the record whose GUID is mRecordGuid.
    return {{QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(T(mTable)), {mRecordGuid}}};
}

// The two boxes hold the same categories with the same data, so a choice in one selects the
// matching entry in the other.
void DB_CustomArt::slot_tableCategory(int)
{
    Util::SetCurrentItemWithData(mTableValue, Util::GetCurrentItemData(mTableCategory));
}

void DB_CustomArt::slot_tableValue(int) { Util::SetCurrentItemWithData(mTableCategory, Util::GetCurrentItemData(mTableValue)); }
