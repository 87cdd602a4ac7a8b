/*
 * Lets a user link special materials to the items that can be made of them. The kind combo picks
 * an item table, the material combo lists the materials of that kind, the left list shows the
 * candidate items and the right list shows the items already linked to the chosen material.
 * Refilling cascades from FillTypeList to TypeChanged to ExoticChanged, and each step selects row
 * 0 and calls the next step itself. Add and Remove write or delete one link row per selected item
 * and then update both lists in place, without querying again. Left rows that are already linked
 * are marked unusable, so they cannot be linked twice.
 */
#include "Customize/D_UI/DB_CustomExotic.h"

#include "Customize/D_UI/DB_Records.h"
#include "System/UIListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DExoticMaterialInfo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

using namespace DB_Records;

namespace {
QString ExoticT(int table) { return DDatabase::GetTableName(table); }
// Each use here appends this filter after a WHERE clause that already exists; the goods query has
// no WHERE clause, so it calls MakeSourceFilter with true instead.
QString Filter(int table) { return DDatabase::MakeSourceFilter(table, false, FCString()); }

// Rows of GUID and name, null GUIDs skipped.
void FillItems(QTreeWidget* view, const Sql& sql)
{
    // The list is emptied first, so rows from the previous kind or material never stay behind.
    view->clear();
    Query(sql, [view](odbc::ResultSet* rows) {
        // Column indexes are looked up by name once, before the loop, so the column order of the
        // SELECT does not matter.
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        while (rows->next()) {
            const QUuid key = rows->getGUID(guid);
            if (!key.isNull())
                AddGuidRow(view, key, {rows->getString(name)});
        }
    });
}

// Returns null for an index out of range or for a row of another item type, and callers test for
// that.
UIListViewGuidItem* Row(QTreeWidget* view, int index) { return dynamic_cast<UIListViewGuidItem*>(view->topLevelItem(index)); }

void SetState(UIListViewGuidItem* row, int state)
{
    // A null row is ignored, so a caller can pass the result of a GUID lookup straight in; the row
    // is repainted only when SetItemState returns true.
    if (row != nullptr && row->SetItemState(state))
        RepaintRow(row);
}
} // namespace

DB_CustomExotic::DB_CustomExotic(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomExoticBase(parent, name, flags)
{
    // The ids come from the base form, 0 for Add and 1 for Remove, and are passed on to
    // PerformAction.
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &DB_CustomExotic::PerformAction);
    // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex, which
    // is why the fill methods call these slots themselves.
    connect(mTypeList, &QComboBox::activated, this, &DB_CustomExotic::TypeChanged);
    connect(mExoticType, &QComboBox::activated, this, &DB_CustomExotic::ExoticChanged);
    connect(mFromList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { FromItemSelected(item); });
    connect(mFromList, &QTreeWidget::itemSelectionChanged, this, &DB_CustomExotic::UpdateActionButtons);
    connect(mToList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { ToItemSelected(item); });
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, &DB_CustomExotic::UpdateActionButtons);
}

DB_CustomExotic::~DB_CustomExotic() = default;

// Each activation rebuilds the whole chain from the kind list down, so the previous kind and
// material are not kept.
void DB_CustomExotic::ActivatePage() { FillTypeList(); }

void DB_CustomExotic::FillTypeList()
{
    Util::FillComboBoxWithTable(mTypeList, kTableTypesExoticMaterial, 0, 32767, FCString(QStringLiteral("Name")));
    // When there are no kinds, the combo is only disabled; the material combo and both lists are
    // left as they were.
    if (mTypeList->count() > 0) {
        mTypeList->setEnabled(true);
        mTypeList->setCurrentIndex(0);
        TypeChanged(0);
    } else {
        mTypeList->setEnabled(false);
    }
}

int DB_CustomExotic::ItemTable() const
{
    // The kind combo's item data is a material kind, and it is mapped here to the item table it
    // links to; ammunition is stored in the goods table.
    switch (Util::GetCurrentItemData(mTypeList)) {
    case DExoticMaterialInfo::kMaterialArmor: return kTableInfoArmor;
    case DExoticMaterialInfo::kMaterialShield: return kTableInfoShield;
    case DExoticMaterialInfo::kMaterialWeapon: return kTableInfoWeapons;
    case DExoticMaterialInfo::kMaterialAmmunition: return kTableInfoGoods;
    // ExoticChanged treats -1 as a kind with no items and empties both lists.
    default: return -1;
    }
}

void DB_CustomExotic::TypeChanged(int)
{
    const int kind = Util::GetCurrentItemData(mTypeList);
    const QString m = ExoticT(kTableInfoExoticMaterial), p = ExoticT(kTableInfoExoticMaterialProperties);
    // The properties table is joined on Guid, so a material with three property rows would appear
    // three times without DISTINCT, and a material with no property row is not listed.
    const QString sql = QStringLiteral("SELECT DISTINCT %1.[Guid],%1.[Name] FROM %1,%2 WHERE (%1.[Guid]=%2.[Guid]) AND "
                                       "([Type]=%3)%4%5 ORDER BY %1.[Name]")
                            .arg(m, p)
                            .arg(kind)
                            .arg(Filter(kTableInfoExoticMaterial), Filter(kTableInfoExoticMaterialProperties));
    Util::FillComboBoxWithGuidQuery(mExoticType, FCString(sql), true, FCString(QStringLiteral("Name")),
                                    FCString(QStringLiteral("Guid")));
    // With no material, ExoticChanged is never reached, so both lists and both buttons are reset
    // here instead.
    if (mExoticType->count() > 0) {
        mExoticType->setEnabled(true);
        mExoticType->setCurrentIndex(0);
        ExoticChanged(0);
    } else {
        mExoticType->setEnabled(false);
        mToList->clear();
        mFromList->clear();
        mAddButton->setEnabled(false);
        mRemoveButton->setEnabled(false);
    }
}

void DB_CustomExotic::ExoticChanged(int)
{
    const int table = ItemTable();
    if (table < 0) {
        mFromList->clear();
        mToList->clear();
        UpdateActionButtons();
        return;
    }
    const QUuid material = Util::GetCurrentItemGuid(mExoticType);
    const QString items = ExoticT(table);
    // Magic arms and armour are made of their material already; goods have no such mark.
    if (table == kTableInfoGoods)
        FillItems(
            mFromList,
            {QStringLiteral("SELECT Guid, Name FROM %1").arg(items) + DDatabase::MakeSourceFilter(table, true, FCString()), {}});
    else
        FillItems(mFromList, {QStringLiteral("SELECT Guid, Name FROM %1 WHERE (IsMagic=0)").arg(items) + Filter(table), {}});
    // The single ? is bound to the chosen material's GUID, and the join on Guid=ItemGuid keeps
    // only the items linked to it.
    FillItems(mToList, {QStringLiteral("SELECT Guid,Name FROM %1,%2 WHERE (ExoticGuid=?) AND (Guid=ItemGuid)%3%4")
                            .arg(items, ExoticT(kTableInfoExoticObjects), Filter(table), Filter(kTableInfoExoticObjects)),
                        {material}});
    // This must run after both lists are filled, because it looks up each right-list GUID in the
    // left list.
    DisableAssignedItems();
    UpdateActionButtons();
}

void DB_CustomExotic::DisableAssignedItems()
{
    // A linked item that is not among the candidates finds no left row; that null result is passed
    // to SetState, which ignores it.
    for (int i = 0; i < mToList->topLevelItemCount(); ++i)
        if (UIListViewGuidItem* linked = Row(mToList, i))
            SetState(dynamic_cast<UIListViewGuidItem*>(Util::GetItemWithGuid(mFromList, linked->GetGuid())),
                     UIItemBase::StateUnusable);
    Util::UpdateSelectionStatus(mFromList);
}

void DB_CustomExotic::UpdateActionButtons()
{
    // Add turns on as soon as one selected left row is in state 0. For example, if both selected
    // rows are already linked, the loop finds none and Add stays off.
    bool add = false;
    for (int i = 0; i < mFromList->topLevelItemCount() && !add; ++i) {
        UIListViewGuidItem* row = Row(mFromList, i);
        add = row != nullptr && row->isSelected() && row->GetItemState() == 0;
    }
    mAddButton->setEnabled(add);
    mRemoveButton->setEnabled(!mToList->selectedItems().isEmpty());
}

void DB_CustomExotic::PerformAction(int id)
{
    // Any other id only refreshes the buttons.
    if (id == 0)
        AddSelectedItems();
    else if (id == 1)
        RemoveSelectedItems();
    UpdateActionButtons();
}

void DB_CustomExotic::FromItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void DB_CustomExotic::ToItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void DB_CustomExotic::AddSelectedItems()
{
    const QUuid material = Util::GetCurrentItemGuid(mExoticType);
    const QString sql =
        QStringLiteral("INSERT INTO %1 ([ItemGuid], [ExoticGuid]) VALUES (?,?)").arg(ExoticT(kTableInfoExoticObjects));
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        UIListViewGuidItem* row = Row(mFromList, i);
        // Rows that are not in state 0 are already linked, so skipping them avoids writing a
        // duplicate link row.
        if (row == nullptr || !row->isSelected() || row->GetItemState() != 0)
            continue;
        // Each link on its own: a refused one leaves the others written.
        if (!Execute({sql, {row->GetGuid(), material}}))
            continue;
        // The new right row reuses the left row's GUID and text, so the right list matches the
        // database without being read again.
        AddGuidRow(mToList, row->GetGuid(), {row->text(0)});
        // The row is deselected and made unusable so that Add turns off for it.
        row->setSelected(false);
        SetState(row, UIItemBase::StateUnusable);
    }
    UpdateActionButtons();
}

void DB_CustomExotic::RemoveSelectedItems()
{
    const QUuid material = Util::GetCurrentItemGuid(mExoticType);
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE ([ItemGuid]=?) AND ([ExoticGuid]=?)").arg(ExoticT(kTableInfoExoticObjects));
    // The loop walks backward because rows are deleted as it goes. For rows 0 to 3 with rows 1 and
    // 3 selected, row 3 is deleted first and then row 1, and no unvisited index has shifted.
    for (int i = mToList->topLevelItemCount() - 1; i >= 0; --i) {
        UIListViewGuidItem* row = Row(mToList, i);
        if (row == nullptr || !row->isSelected())
            continue;
        // When a delete is refused, the row stays in the right list and stays selected.
        if (!Execute({sql, {row->GetGuid(), material}}))
            continue;
        // The matching left row returns to state 0, so it can be linked again.
        SetState(dynamic_cast<UIListViewGuidItem*>(Util::GetItemWithGuid(mFromList, row->GetGuid())), 0);
        // Deleting a QTreeWidgetItem also takes it out of its tree.
        delete row;
    }
    UpdateActionButtons();
}
