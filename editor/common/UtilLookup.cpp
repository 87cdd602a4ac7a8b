// Util: finding and selecting the rows of combo boxes, list boxes and list views.

#include "editor/common/Util.h"

#include "System/UIListItems.h"
#include "editor/common/ComboRows.h"

#include <QComboBox>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTreeWidget>

// ---- Rows of list boxes and combo boxes ----

QUuid Util::GetRowGuid(const QListWidgetItem* item)
{
    // Rows that are not guid rows, and a null row, give a null QUuid.
    const auto* guidRow = dynamic_cast<const UIListBoxGuidItem*>(item);
    return guidRow != nullptr ? guidRow->GetGuid() : QUuid();
}

int Util::GetRowData(const QListWidgetItem* item)
{
    const auto* row = dynamic_cast<const UIItemBase*>(item);
    // Gives -1 for a null row or one that is not a UIItemBase.
    return row != nullptr ? row->GetData() : -1;
}

QListWidgetItem* Util::GetItemWithData(QComboBox* combo, int data)
{
    // Searches through the combo's ListBox list. A missing list gives index -1 and therefore
    // nullptr.
    QListWidget* list = ListBox(combo);
    const int index = GetIndexOfItemWithData(list, data);
    return index >= 0 ? list->item(index) : nullptr;
}

QListWidgetItem* Util::GetItemWithGuid(QComboBox* combo, const QUuid& guid)
{
    QListWidget* list = ListBox(combo);
    const int index = GetIndexOfItemWithGuid(list, guid);
    return index >= 0 ? list->item(index) : nullptr;
}

int Util::GetIndexOfItemWithData(QComboBox* combo, int data)
{
    // Combo boxes for which comborows::OwnRows returns a model are searched in that model. All
    // others are searched through their ListBox list.
    if (const QStandardItemModel* own = comborows::OwnRows(combo))
        return comborows::IndexOfData(own, data);
    return GetIndexOfItemWithData(ListBox(combo), data);
}

int Util::GetIndexOfItemWithData(QListWidget* list, int data)
{
    if (list == nullptr)
        return -1;
    // Duplicates resolve to the first row with that data. Rows that are not UIItemBase are passed
    // over.
    for (int i = 0; i < list->count(); ++i) {
        const auto* row = dynamic_cast<const UIItemBase*>(list->item(i));
        if (row != nullptr && row->GetData() == data)
            return i;
    }
    return -1;
}

int Util::GetIndexOfItemWithText(QComboBox* combo, const FCString& text, bool unicode)
{
    // Own-row combos compare the combo's item texts directly, and the unicode flag plays no part
    // there.
    if (comborows::OwnRows(combo) != nullptr) {
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i) == text)
                return i;
        }
        return -1;
    }
    return GetIndexOfItemWithText(ListBox(combo), text, unicode);
}

int Util::GetIndexOfItemWithText(QListWidget* list, const FCString& text, bool)
{
    // Unicode in both modes: Latin-1 forms would make names outside Latin-1 equal.
    if (list == nullptr)
        return -1;
    // Returns the first row whose text equals the given text.
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text)
            return i;
    }
    return -1;
}

int Util::GetIndexOfItemWithGuid(QComboBox* combo, const QUuid& guid)
{
    if (const QStandardItemModel* own = comborows::OwnRows(combo))
        return comborows::IndexOfGuid(own, guid);
    return GetIndexOfItemWithGuid(ListBox(combo), guid);
}

int Util::GetIndexOfItemWithGuid(QListWidget* list, const QUuid& guid)
{
    if (list == nullptr)
        return -1;
    for (int i = 0; i < list->count(); ++i) {
        const auto* row = dynamic_cast<const UIListBoxGuidItem*>(list->item(i));
        if (row != nullptr && row->GetGuid() == guid)
            return i;
    }
    return -1;
}

namespace {

// A combo box given -1 would show no entry at all: a failed search keeps the current one.
int SelectIndex(QComboBox* combo, int index)
{
    if (combo != nullptr && index >= 0)
        combo->setCurrentIndex(index);
    // The index is returned even when it is -1, so callers can tell that the search failed.
    return index;
}

} // namespace

int Util::SetCurrentItemWithData(QComboBox* combo, int data) { return SelectIndex(combo, GetIndexOfItemWithData(combo, data)); }

// Adds a "d<sides>" row carrying sides as its data when none exists (12 gives "d12"), then selects
// it. A die size is therefore always selectable.
void Util::SetCurrentDie(QComboBox* combo, int sides)
{
    if (combo == nullptr)
        return;
    if (GetIndexOfItemWithData(combo, sides) < 0) {
        auto* item = new UIListBoxItem(QStringLiteral("d%1").arg(sides));
        item->SetData(sides);
        ListBox(combo)->addItem(item);
    }
    SetCurrentItemWithData(combo, sides);
}

int Util::SetCurrentItemWithText(QComboBox* combo, const FCString& text, bool unicode)
{
    return SelectIndex(combo, GetIndexOfItemWithText(combo, text, unicode));
}

int Util::SetCurrentItemWithGuid(QComboBox* combo, const QUuid& guid)
{
    return SelectIndex(combo, GetIndexOfItemWithGuid(combo, guid));
}

int Util::GetCurrentItemData(QComboBox* combo)
{
    if (const QStandardItemModel* own = comborows::OwnRows(combo))
        return comborows::RowData(own, combo->currentIndex());
    QListWidget* list = ListBox(combo);
    // A current index of -1 makes item() return null, which GetRowData turns into -1.
    return list != nullptr ? GetRowData(list->item(combo->currentIndex())) : -1;
}

int Util::GetCurrentItemData(QListWidget* list) { return list != nullptr ? GetRowData(list->currentItem()) : -1; }

QUuid Util::GetCurrentItemGuid(QComboBox* combo)
{
    if (const QStandardItemModel* own = comborows::OwnRows(combo))
        return comborows::RowGuid(own, combo->currentIndex());
    QListWidget* list = ListBox(combo);
    // As with the data lookup, no current row gives a null QUuid.
    return list != nullptr ? GetRowGuid(list->item(combo->currentIndex())) : QUuid();
}

QUuid Util::GetCurrentItemGuid(QListWidget* list) { return list != nullptr ? GetRowGuid(list->currentItem()) : QUuid(); }

// ---- Rows of list views ----

UIListViewItem* Util::GetLastItem(QTreeWidget* view)
{
    // Gives the last top-level row, or nullptr if the view is empty or that row is not a
    // UIListViewItem.
    if (view == nullptr || view->topLevelItemCount() == 0)
        return nullptr;
    return dynamic_cast<UIListViewItem*>(view->topLevelItem(view->topLevelItemCount() - 1));
}

UIListViewItem* Util::GetItemWithData(QTreeWidget* view, int data)
{
    if (view == nullptr)
        return nullptr;
    // Only top-level rows are searched, never children. The first match wins.
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewItem*>(view->topLevelItem(i));
        if (row != nullptr && row->GetData() == data)
            return row;
    }
    return nullptr;
}

UIListViewItem* Util::GetItemWithGuid(QTreeWidget* view, const QUuid& guid)
{
    if (view == nullptr)
        return nullptr;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(view->topLevelItem(i));
        if (row != nullptr && row->GetGuid() == guid)
            return row;
    }
    return nullptr;
}

int Util::GetIndexOfItem(QTreeWidget* view, UIListViewItem* item)
{
    if (view == nullptr || item == nullptr)
        return -1;
    // Child rows and rows of another view give -1 from indexOfTopLevelItem.
    return view->indexOfTopLevelItem(item);
}

void Util::RemoveAllColumns(QTreeWidget* view)
{
    // A column count of 0 removes every column, headings included.
    if (view != nullptr)
        view->setColumnCount(0);
}

namespace {

void SetSelectable(QTreeWidgetItem* item, bool selectable)
{
    Qt::ItemFlags flags = item->flags();
    flags.setFlag(Qt::ItemIsSelectable, selectable);
    item->setFlags(flags);
}

} // namespace

void Util::UpdateSelectionStatus(QTreeWidget* view)
{
    if (view == nullptr)
        return;
    // Rows that are selected but no longer selectable are deselected. Their selectable flag is
    // turned on around the deselect and restored afterwards, so each ends unselected and still
    // unselectable.
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    if (!selected.isEmpty()) {
        for (QTreeWidgetItem* item : selected) {
            if (item->flags() & Qt::ItemIsSelectable)
                continue;
            SetSelectable(item, true);
            item->setSelected(false);
            SetSelectable(item, false);
        }
        // Once any selection existed, nothing new is chosen, even if every selected row was just
        // deselected.
        return;
    }
    // The view may still hold a selection of rows that became unusable.
    view->clearSelection();
    QTreeWidgetItem* item = view->currentItem();
    // With no current row, the first top-level row is tried. An empty view, or a row that cannot
    // be selected, leaves the view unselected.
    if (item == nullptr)
        item = view->topLevelItem(0);
    if (item == nullptr || !(item->flags() & Qt::ItemIsSelectable))
        return;
    // The selected row is made current too: pages show the current row's details (a skill's
    // key ability) and act on the selected one.
    if (view->currentItem() != item)
        view->setCurrentItem(item);
    item->setSelected(true);
}

// Applies the state to every descendant, depth first. Only rows for which SetItemState returns
// true are repainted, each within its own rectangle.
void Util::SetChildItemStates(QTreeWidget* view, UIListViewItem* item, int state)
{
    if (item == nullptr)
        return;
    for (int i = 0; i < item->childCount(); ++i) {
        auto* child = dynamic_cast<UIListViewItem*>(item->child(i));
        if (child == nullptr)
            continue;
        if (child->SetItemState(state) && view != nullptr)
            view->viewport()->update(view->visualItemRect(child));
        if (child->childCount() > 0)
            SetChildItemStates(view, child, state);
    }
}

int Util::GetObjectNameEndingNumber(const QObject* object)
{
    if (object == nullptr)
        return 0;
    const QString name = object->objectName();
    if (name.isEmpty())
        return 0;
    const QChar last = name.back();
    // Only the final character counts, and only ASCII digits: "Level12" gives 2, and "Level" or an
    // empty or null object gives 0.
    return last >= QLatin1Char('0') && last <= QLatin1Char('9') ? last.unicode() - '0' : 0;
}
