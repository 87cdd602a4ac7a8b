/*
 * Backs the magic items page, which spans five tables, one per kind: rings, rods, staffs, potions
 * and wondrous items. The kind box's index selects a table through kKindTables, and mTable holds
 * the table of the shown or new record; reads, inserts, updates and deletes all go to mTable. Only
 * wondrous items have a subtype and a weight, so queries, Values, the checks and list columns 4
 * and 5 add those fields only for that table. EnableWondrousFields turns those widgets on or off.
 * The list is filled kind by kind from KeptRecords into a single RowBatch.
 */
#include "Customize/D_UI/DB_CustomMagicItem.h"

#include "Customize/D_UI/DB_ItemFields.h"
#include "Customize/D_UI/DB_Records.h"
#include "Customize/EquipmentBonus.h"
#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "System/UISpinBoxFloat.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringBuilder>
#include <QTextEdit>
#include <QTreeWidget>

#include <climits>

using namespace DB_Records;
using namespace DB_ItemFields;

namespace {
QString MagicItemT(int table) { return DDatabase::GetTableName(table); }

// The kinds of the kind box, in its order.
constexpr int kRing = 0;
constexpr int kRod = 1;
constexpr int kStaff = 2;
constexpr int kPotion = 3;
constexpr int kWondrous = 4;
// The kind box's order: its index gives the table.
constexpr int kKindTables[] = {kTableInfoRings, kTableInfoRods, kTableInfoStaffs, kTableInfoPotions, kTableInfoWondrousItems};

// Maps a table back to its kind index by a linear search of the five entries, returning -1 for any
// other table.
int IndexOfTable(int table)
{
    for (int i = 0; i < 5; ++i)
        if (kKindTables[i] == table)
            return i;
    return -1;
}
} // namespace

// The word is also written to list column 3, and ShowRecord finds a row's kind by comparing that
// text against these words. Indexes outside 0 to 4 give an empty string.
QString DB_CustomMagicItem::KindWord(int index)
{
    switch (index) {
    case kRing: return tr("Ring");
    case kRod: return tr("Rod");
    case kStaff: return tr("Staff");
    case kPotion: return tr("Potion");
    case kWondrous: return tr("Wondrous");
    default: return QString();
    }
}

DB_CustomMagicItem::DB_CustomMagicItem(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomMagicItemBase(parent, name, flags), mTable(kTableInfoRings)
{
    // The box is filled in kKindTables order, so a box index is also an index into kKindTables.
    for (int i = 0; i < 5; ++i)
        mType->addItem(KindWord(i));
    FillList();
    FillCombos();
    DB_ItemFields::SetUpWeight(mWeight);
    // activated fires only on a user's choice, not on setCurrentIndex, so the selection ShowRecord
    // makes does not run slot_type.
    connect(mType, &QComboBox::activated, this, &DB_CustomMagicItem::slot_type);
    connect(mBonusButton, &QPushButton::clicked, this, &DB_CustomMagicItem::slot_bonus);
    Start();
}

DB_CustomMagicItem::~DB_CustomMagicItem() = default;

void DB_CustomMagicItem::FillList()
{
    const odbc::ReadTransaction reading(DDatabase::GetConnection());
    mList->clear();
    RowBatch batch(mList);
    const QString s = MagicItemT(kTableTypesSet), c = MagicItemT(kTableInfoCoin), sub = MagicItemT(kTableTypesMagicItemSub);
    // Each kind on its own: one that fails leaves the others listed.
    for (int index : {4, 2, 1, 0, 3}) {
        // Kinds are read in the order wondrous, staff, rod, ring, potion, and rows are added to
        // the batch in that order.
        const int table = kKindTables[index];
        const QString k = MagicItemT(table);
        const bool wondrous = index == kWondrous;
        QString sql;
        // The wondrous query adds Weight and the subtype name through a third join. In both
        // queries, inner joins drop an item whose set, coin or subtype finds no match.
        if (wondrous)
            sql = QStringLiteral("SELECT %1.[Guid], %1.[Name] AS itemName, SetType, CoinCount, Weight, HelpText, "
                                 "%2.[Name] AS setName, %3.[ShortName] AS coinName, %4.[Name] AS subtypeName FROM "
                                 "((%1 INNER JOIN %2 ON %1.[SetType]=%2.[Guid]) INNER JOIN %3 ON %1.[CoinType]=%3.[Id]) "
                                 "INNER JOIN %4 ON %1.[SubType]=%4.[Id]")
                      .arg(k, s, c, sub);
        else
            sql = QStringLiteral("SELECT %1.[Guid], %1.[Name] AS itemName, SetType, CoinCount, HelpText, %2.[Name] AS "
                                 "setName, %3.[ShortName] AS coinName FROM (%1 INNER JOIN %2 ON %1.[SetType]=%2.[Guid]) "
                                 "INNER JOIN %3 ON %1.[CoinType]=%3.[Id]")
                      .arg(k, s, c);
        sql += DDatabase::MakeSourceFilter(table, true, FCString());
        const QString word = KindWord(index);
        // Reads one kind's rows into records. For other kinds, weight and subtype stay at column 0
        // and are never read, because wondrous is false.
        const auto read = [wondrous, &word](odbc::ResultSet* rows, ListedRecords& records) {
            const int guid = rows->findColumn(QStringLiteral("Guid"));
            const int name = rows->findColumn(QStringLiteral("itemName"));
            const int set = rows->findColumn(QStringLiteral("SetType"));
            const int count = rows->findColumn(QStringLiteral("CoinCount"));
            const int text = rows->findColumn(QStringLiteral("HelpText"));
            const int setName = rows->findColumn(QStringLiteral("setName"));
            const int coin = rows->findColumn(QStringLiteral("coinName"));
            const int weight = wondrous ? rows->findColumn(QStringLiteral("Weight")) : 0;
            const int subtype = wondrous ? rows->findColumn(QStringLiteral("subtypeName")) : 0;
            while (rows->next()) {
                const QUuid key = rows->getGUID(guid);
                if (key.isNull())
                    continue;
                // Each row has seven texts: name, set, value as count and coin, kind word,
                // subtype, weight and text. Subtype and weight are empty except for wondrous
                // items.
                records.push_back({key,
                                   rows->getGUID(set),
                                   {Shown(rows->getString(name)), rows->getString(setName),
                                    QString(rows->getString(count) % QLatin1Char(' ') % rows->getString(coin)), word,
                                    wondrous ? rows->getString(subtype) : QString(),
                                    wondrous ? WeightText(rows->getDouble(weight)) : QString(), Shown(rows->getString(text))}});
            }
        };
        // The kind's rows come back from KeptRecords as a shared read-only list, then go into the
        // one batch with their set Guid.
        const std::shared_ptr<const ListedRecords> records = KeptRecords(sql, read);
        for (const ListedRecord& record : *records)
            batch.AddRecord(record.guid, record.setType, record.texts);
    }
    batch.Finish();
    MakeFirstRowCurrent(mList);
}

void DB_CustomMagicItem::FillCombos()
{
    // Index 0 is rings, matching the starting mTable.
    mType->setCurrentIndex(0);
    Util::FillComboWithTable(mSubtype, kTableTypesMagicItemSub, 0, INT_MAX, FCString(QStringLiteral("Id")),
                             FCString(QStringLiteral("Name")));
    // Coins are filtered by source, like the list queries.
    FillCombo(mCoinType, QStringLiteral("SELECT Id, ShortName FROM %1").arg(MagicItemT(kTableInfoCoin)) +
                             DDatabase::MakeSourceFilter(kTableInfoCoin, true, FCString()));
}

// The bonus button is enabled only in mode 1.
void DB_CustomMagicItem::EditModeChanged(int mode) { mBonusButton->setEnabled(mode == 1); }

void DB_CustomMagicItem::EnableWondrousFields(bool on)
{
    for (QWidget* widget : {static_cast<QWidget*>(TextSubtype), static_cast<QWidget*>(TextWeight),
                            static_cast<QWidget*>(TextPounds), static_cast<QWidget*>(mSubtype), static_cast<QWidget*>(mWeight)})
        widget->setEnabled(on);
    // Only a wondrous item has a subtype and a weight: another kind shows none rather than the
    // last wondrous item's.
    if (!on) {
        mSubtype->setCurrentIndex(-1);
        mWeight->setFloatValue(0.0f);
    }
}

// A row's kind is found by matching its column 3 against each kind word; a match sets both mTable
// and the box. If no word matches, mTable keeps its previous value. The wondrous fields are first
// switched off and reset, then switched back on only for a wondrous row.
bool DB_CustomMagicItem::ShowRecord(UIListViewItem* row)
{
    bool found = false;
    EnableWondrousFields(false);
    for (int i = 0; i < 5; ++i) {
        if (row->text(3) != KindWord(i))
            continue;
        mTable = kKindTables[i];
        mType->setCurrentIndex(i);
        if (i == kWondrous)
            EnableWondrousFields(true);
    }
    // The kind of a stored record stays.
    mType->setEnabled(false);
    const bool wondrous = mTable == kTableInfoWondrousItems;
    const QString columns = wondrous ? QStringLiteral("Name, CoinCount, CoinType, HelpText, SubType, Weight")
                                     : QStringLiteral("Name, CoinCount, CoinType, HelpText");
    // Read by position: 1 Name, 2 CoinCount, 3 CoinType, 4 HelpText, and for wondrous items 5
    // SubType and 6 Weight. The function returns false when no row matches.
    Query({QStringLiteral("SELECT %1 FROM %2 WHERE (Guid=?)").arg(columns, MagicItemT(mTable)), {mRecordGuid}},
          [&](odbc::ResultSet* rows) {
              if (!rows->next())
                  return;
              found = true;
              mName->setText(Shown(rows->getString(1)));
              mCoinValue->setValue(rows->getInt(2));
              Util::SetCurrentItemWithData(mCoinType, rows->getInt(3));
              if (wondrous) {
                  Util::SetCurrentItemWithData(mSubtype, rows->getInt(5));
                  mWeight->setFloatValue(float(rows->getDouble(6)));
              }
              mText->setPlainText(Shown(rows->getString(4)));
          });
    return found;
}

// The snapshot passes through Values, so it holds the same keys and rounding as the values
// compared in UpdateRecord.
void DB_CustomMagicItem::RecordShown(bool) { mShown = Values(); }

// A new record takes the kind shown in the box. The box is unlocked so the user can pick another,
// and slot_type then follows that choice.
void DB_CustomMagicItem::ClearForNew()
{
    mName->clear();
    EnableWondrousFields(mType->currentIndex() == kWondrous);
    mType->setEnabled(true);
}

// SubType and Weight enter the map only for wondrous items, so UpdateChanged never sees those
// columns for other kinds. Weight is rounded to two places.
QVariantMap DB_CustomMagicItem::Values() const
{
    QVariantMap values = {{QStringLiteral("Name"), Stored(mName->text())},
                          {QStringLiteral("CoinCount"), mCoinValue->value()},
                          {QStringLiteral("CoinType"), Util::GetCurrentItemData(mCoinType)},
                          {QStringLiteral("HelpText"), Stored(mText->toPlainText())}};
    if (mTable == kTableInfoWondrousItems) {
        values.insert(QStringLiteral("SubType"), Util::GetCurrentItemData(mSubtype));
        values.insert(QStringLiteral("Weight"), Rounded(mWeight->floatValue(), 2));
    }
    return values;
}

// Ignores indexes outside the five kinds. Otherwise it switches the wondrous fields and sets
// mTable, so the next insert goes to the chosen kind's table.
void DB_CustomMagicItem::slot_type(int index)
{
    if (index < 0 || index >= 5)
        return;
    EnableWondrousFields(index == kWondrous);
    mTable = kKindTables[index];
}

bool DB_CustomMagicItem::ChoicesMade()
{
    // A coin is always required; a subtype only for wondrous items.
    QList<QPair<QComboBox*, QString>> boxes = {{mCoinType, tr("coin")}};
    if (mTable == kTableInfoWondrousItems)
        boxes.append({mSubtype, tr("subtype")});
    return CheckBoxes(this, boxes);
}

QUuid DB_CustomMagicItem::InsertRecord()
{
    QUuid guid;
    if (!CreateGuid(guid))
        return QUuid();
    const QVariantMap v = Values();
    const bool wondrous = mTable == kTableInfoWondrousItems;
    Sql sql;
    // Wondrous inserts add SubType and Weight; both statements bind kSetUser as SetType.
    if (wondrous)
        sql = {QStringLiteral("INSERT INTO %1 ([Guid], Name, SetType, CoinCount, CoinType, SubType, Weight, HelpText) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(MagicItemT(mTable)),
               {guid, v[QStringLiteral("Name")], kSetUser, v[QStringLiteral("CoinCount")], v[QStringLiteral("CoinType")],
                v[QStringLiteral("SubType")], v[QStringLiteral("Weight")], v[QStringLiteral("HelpText")]}};
    else
        sql = {QStringLiteral("INSERT INTO %1 ([Guid], Name, SetType, CoinCount, CoinType, HelpText) VALUES (?, ?, ?, ?, ?, ?)")
                   .arg(MagicItemT(mTable)),
               {guid, v[QStringLiteral("Name")], kSetUser, v[QStringLiteral("CoinCount")], v[QStringLiteral("CoinType")],
                v[QStringLiteral("HelpText")]}};
    if (!Execute(sql))
        return QUuid();
    // Sorting is paused while the row is added and then restored to its former state, not simply
    // switched on.
    const bool sorting = mList->isSortingEnabled();
    mList->setSortingEnabled(false);
    // The texts follow the seven columns FillList writes, with "User" as the set and IndexOfTable
    // giving the kind word, so ShowRecord can later find this row's table from column 3.
    auto* row = AddGuidRow(mList, guid,
                           {mName->text(), tr("User"), mCoinValue->text() + QLatin1Char(' ') + mCoinType->currentText(),
                            KindWord(IndexOfTable(mTable)), wondrous ? mSubtype->currentText() : QString(),
                            wondrous ? WeightText(v[QStringLiteral("Weight")].toDouble(), QStringLiteral(" lb")) : QString(),
                            mText->toPlainText()});
    row->SetData(DB_Records::kUserRecordRow);
    mList->setSortingEnabled(sorting);
    return guid;
}

void DB_CustomMagicItem::UpdateRecord()
{
    const QVariantMap now = Values();
    if (!UpdateChanged(this, mTable, mRecordGuid, mShown, now))
        return;
    // Column 3, the kind, is left as it is, since the kind box is disabled for a stored record.
    if (QTreeWidgetItem* current = mList->currentItem()) {
        current->setText(0, Shown(Stored(mName->text())));
        current->setText(2, mCoinValue->text() + QLatin1Char(' ') + mCoinType->currentText());
        if (mTable == kTableInfoWondrousItems) {
            current->setText(4, mSubtype->currentText());
            current->setText(5, WeightText(now[QStringLiteral("Weight")].toDouble(), QStringLiteral(" lb")));
        }
        current->setText(6, Shown(Stored(mText->toPlainText())));
    }
}

QList<Sql> DB_CustomMagicItem::DeleteStatements() const
{
    // Deletes from mTable, the table of the shown record.
    return {{QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(MagicItemT(mTable)), {mRecordGuid}}};
}

// Opens the bonus editor for the shown record, passing its name and whether the data frame is
// enabled.
void DB_CustomMagicItem::slot_bonus() { EquipmentBonus::Edit(this, mRecordGuid, mName->text(), mDataFrame->isEnabled()); }
