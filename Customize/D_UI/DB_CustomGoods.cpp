/*
 * Backs the goods page with the database. The constructor fills the list from a join of the goods
 * table with its set, type, coin, capacity-unit and masterwork tables, fills the four choice
 * boxes, sets up the weight and capacity spinners, and then calls Start. When a record is shown,
 * its columns fill the widgets and RecordShown snapshots them into mShown through Values.
 * UpdateRecord later passes a fresh Values together with that snapshot to UpdateChanged. Inserts
 * always stamp the user set, and a written update or RecordsChanged reloads the goods map.
 */
#include "Customize/D_UI/DB_CustomGoods.h"

#include "Customize/D_UI/DB_ItemFields.h"
#include "Customize/D_UI/DB_Records.h"
#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "System/UISpinBoxFloat.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeWidget>

using namespace DB_Records;
using namespace DB_ItemFields;

namespace {
QString GoodsT(int table) { return DDatabase::GetTableName(table); }
// Formats a capacity with three decimals followed by its unit, so 2.5 and "gal" give "2.500 gal".
// Three places matches the spinner's decimal places and the rounding in Values.
QString GoodsCapacityText(double capacity, const QString& unit)
{
    return QString::asprintf("%.3f", capacity) + QLatin1Char(' ') + unit;
}
} // namespace

DB_CustomGoods::DB_CustomGoods(QWidget* parent, const char* name, Qt::WindowFlags flags) : DB_CustomGoodsBase(parent, name, flags)
{
    FillList();
    FillCombos();
    DB_ItemFields::SetUpWeight(mWeight);
    // Three decimals with a 0.005 step: from 0, one step up gives 0.005, which survives the
    // three-place rounding in Values.
    mCapacity->setDecimalPlaces(3);
    mCapacity->setFloatRange(0, 9999);
    mCapacity->setFloatLineStep(0.005f);
    mCapacity->setFloatValue(0);
    // Start runs only after the list and every box hold their rows.
    Start();
}

DB_CustomGoods::~DB_CustomGoods() = default;

void DB_CustomGoods::FillList()
{
    // The six table names fill the %1 to %6 placeholders, in this order.
    const QString g = GoodsT(kTableInfoGoods), s = GoodsT(kTableTypesSet), t = GoodsT(kTableTypesGoods),
                  c = GoodsT(kTableInfoCoin), u = GoodsT(kTableTypesCapacityUnit), m = GoodsT(kTableTypesMasterwork);
    // Inner joins mean a goods row whose set, type, coin, capacity unit or masterwork finds no
    // match is not listed at all. The source filter is appended after the last join.
    const QString sql =
        QStringLiteral("SELECT %1.[Guid],%1.[Name] AS gName,%1.[SetType],Weight,CoinCount,Capacity,HelpText,"
                       "%2.[Name] AS sName,%3.[Name] AS gType,%4.[ShortName] AS cName,%5.[Unit],%6.[Name] AS mName "
                       "FROM ((((%1 INNER JOIN %2 ON %1.[SetType]=%2.[Guid]) INNER JOIN %3 ON %1.[GoodsType]=%3.[Id]) "
                       "INNER JOIN %4 ON %1.[CoinType]=%4.[Id]) INNER JOIN %5 ON %1.[CapacityUnit]=%5.[Id]) "
                       "INNER JOIN %6 ON %1.[Masterwork]=%6.[ID]")
            .arg(g, s, t, c, u, m) +
        DDatabase::MakeSourceFilter(kTableInfoGoods, true, FCString());
    mList->clear();
    // Sorting is off while rows are added and turned back on at the end, which sorts the filled
    // list once.
    mList->setSortingEnabled(false);
    Query({sql, {}}, [this](odbc::ResultSet* rows) {
        while (rows->next()) {
            const QUuid key = rows->getGUID(QStringLiteral("Guid"));
            // A row without a Guid is skipped, since a list row is found again by its Guid.
            if (key.isNull())
                continue;
            auto* row = new UIListViewCompositeItem(mList);
            // The eight texts follow the list header: name, set, type, value as count and coin,
            // weight, capacity, masterwork and text.
            const QStringList texts = {
                Shown(rows->getString(QStringLiteral("gName"))),
                rows->getString(QStringLiteral("sName")),
                rows->getString(QStringLiteral("gType")),
                rows->getString(QStringLiteral("CoinCount")) + QLatin1Char(' ') + rows->getString(QStringLiteral("cName")),
                WeightText(rows->getDouble(QStringLiteral("Weight")), QStringLiteral(" lb")),
                GoodsCapacityText(rows->getDouble(QStringLiteral("Capacity")), rows->getString(QStringLiteral("Unit"))),
                rows->getString(QStringLiteral("mName")),
                Shown(rows->getString(QStringLiteral("HelpText")))};
            for (int column = 0; column < int(texts.size()); ++column)
                row->setText(column, texts.at(column));
            row->SetGuid(key);
            // Rows outside the core set are marked as user records; core rows are made unusable
            // instead.
            if (rows->getGUID(QStringLiteral("SetType")) != kSetCore)
                row->SetData(DB_Records::kUserRecordRow);
            else
                row->SetItemState(UIItemBase::StateUnusable);
        }
    });
    mList->setSortingEnabled(true);
    MakeFirstRowCurrent(mList);
}

void DB_CustomGoods::FillCombos()
{
    // Each box is later selected by the stored Id through SetCurrentItemWithData and read back
    // through GetCurrentItemData.
    FillCombo(mType, QStringLiteral("SELECT Id, Name FROM %1").arg(GoodsT(kTableTypesGoods)));
    FillCombo(mCapacityUnits, QStringLiteral("SELECT Id, Unit FROM %1").arg(GoodsT(kTableTypesCapacityUnit)));
    FillCombo(mValueUnits, QStringLiteral("SELECT Id, ShortName FROM %1 ").arg(GoodsT(kTableInfoCoin)));
    FillCombo(mMasterwork, QStringLiteral("SELECT Id, Name FROM %1").arg(GoodsT(kTableTypesMasterwork)));
}

// Reads the record of mRecordGuid by column position: 1 Name, 2 GoodsType, 3 CoinCount, 4
// CoinType, 5 Weight, 6 Capacity, 7 CapacityUnit, 8 Masterwork, 9 HelpText. The widgets are filled
// in another order, so each index must follow the select list. It returns false when no row
// matches, leaving the widgets untouched.
bool DB_CustomGoods::ShowRecord(UIListViewItem*)
{
    bool found = false;
    const QString sql = QStringLiteral("SELECT Name, GoodsType, CoinCount, CoinType, Weight, Capacity, CapacityUnit, "
                                       "Masterwork, HelpText FROM %1 WHERE (Guid=?)")
                            .arg(GoodsT(kTableInfoGoods));
    Query({sql, {mRecordGuid}}, [&](odbc::ResultSet* rows) {
        if (!rows->next())
            return;
        found = true;
        mName->setText(Shown(rows->getString(1)));
        Util::SetCurrentItemWithData(mType, rows->getInt(2));
        mWeight->setFloatValue(float(rows->getDouble(5)));
        mCapacity->setFloatValue(float(rows->getDouble(6)));
        Util::SetCurrentItemWithData(mCapacityUnits, rows->getInt(7));
        mValue->setValue(rows->getInt(3));
        Util::SetCurrentItemWithData(mValueUnits, rows->getInt(4));
        Util::SetCurrentItemWithData(mMasterwork, rows->getInt(8));
        mText->setPlainText(Shown(rows->getString(9)));
    });
    return found;
}

// The snapshot comes from the widgets rather than the query, whether or not a record was found.
// Both sides of the later comparison therefore pass through the same rounding and Stored
// conversion.
void DB_CustomGoods::RecordShown(bool) { mShown = Values(); }

// Only the name is cleared; the other fields keep whatever the last shown record left in them.
void DB_CustomGoods::ClearForNew() { mName->clear(); }

QVariantMap DB_CustomGoods::Values() const
{
    // Weight is rounded to two places and capacity to three, so float noise in the spinners does
    // not show as a difference against mShown.
    return {{QStringLiteral("Name"), Stored(mName->text())},
            {QStringLiteral("GoodsType"), Util::GetCurrentItemData(mType)},
            {QStringLiteral("CoinCount"), mValue->value()},
            {QStringLiteral("CoinType"), Util::GetCurrentItemData(mValueUnits)},
            {QStringLiteral("Weight"), Rounded(mWeight->floatValue(), 2)},
            {QStringLiteral("Capacity"), Rounded(mCapacity->floatValue(), 3)},
            {QStringLiteral("CapacityUnit"), Util::GetCurrentItemData(mCapacityUnits)},
            {QStringLiteral("Masterwork"), Util::GetCurrentItemData(mMasterwork)},
            {QStringLiteral("HelpText"), Stored(mText->toPlainText())}};
}

bool DB_CustomGoods::ChoicesMade()
{
    return CheckBoxes(this, {{mType, QObject::tr("type")},
                             {mValueUnits, QObject::tr("coin")},
                             {mCapacityUnits, QObject::tr("capacity unit")},
                             {mMasterwork, QObject::tr("masterwork kind")}});
}

QUuid DB_CustomGoods::InsertRecord()
{
    QUuid guid;
    // A failure of either the Guid or the insert returns a null Uuid.
    if (!CreateGuid(guid))
        return QUuid();
    const QVariantMap v = Values();
    const QString sql = QStringLiteral("INSERT INTO %1 ([Guid], Name, SetType, GoodsType, CoinCount, CoinType, Weight, "
                                       "Capacity, CapacityUnit, Masterwork, HelpText) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(GoodsT(kTableInfoGoods));
    // Values are bound in the order of the column list. SetType is always kSetUser, so every goods
    // row inserted here counts as a user record.
    if (!Execute({sql,
                  {guid, v[QStringLiteral("Name")], kSetUser, v[QStringLiteral("GoodsType")], v[QStringLiteral("CoinCount")],
                   v[QStringLiteral("CoinType")], v[QStringLiteral("Weight")], v[QStringLiteral("Capacity")],
                   v[QStringLiteral("CapacityUnit")], v[QStringLiteral("Masterwork")], v[QStringLiteral("HelpText")]}}))
        return QUuid();
    return guid;
}

void DB_CustomGoods::UpdateRecord()
{
    const QVariantMap now = Values();
    // When UpdateChanged returns false, the map is not reloaded and the list row keeps its old
    // texts.
    if (!UpdateChanged(this, kTableInfoGoods, mRecordGuid, mShown, now))
        return;
    // Edits reach characters only through the goods map.
    DDatabase::LoadGoodsMap(nullptr);
    // The current row is patched in place instead of refilling the list, and column 1, the set, is
    // left as it is. Name and text go through Stored and then Shown, so the row shows what was
    // written.
    if (QTreeWidgetItem* current = mList->currentItem()) {
        current->setText(0, Shown(Stored(mName->text())));
        current->setText(2, mType->currentText());
        current->setText(3, mValue->text() + QLatin1Char(' ') + mValueUnits->currentText());
        // Weight and capacity are taken from the rounded values in now, the same numbers that were
        // written.
        current->setText(4, WeightText(now[QStringLiteral("Weight")].toDouble(), QStringLiteral(" lb")));
        current->setText(5, GoodsCapacityText(now[QStringLiteral("Capacity")].toDouble(), mCapacityUnits->currentText()));
        current->setText(6, mMasterwork->currentText());
        current->setText(7, Shown(Stored(mText->toPlainText())));
    }
}

// Characters read goods from the map.
void DB_CustomGoods::RecordsChanged() { DDatabase::LoadGoodsMap(nullptr); }

// A single statement deletes the shown record by its Guid.
QList<Sql> DB_CustomGoods::DeleteStatements() const
{
    return {{QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(GoodsT(kTableInfoGoods)), {mRecordGuid}}};
}
