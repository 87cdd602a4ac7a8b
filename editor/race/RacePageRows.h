#pragma once

#include "System/UIListItems.h"

#include <QTreeWidget>
#include <QUuid>

// Small helpers of the race pages' list views: the selected row, a row's state, GUID and data.
namespace RacePageRows {

inline QTreeWidgetItem* Selected(QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

inline int State(QTreeWidgetItem* row)
{
    const auto* item = dynamic_cast<UIItemBase*>(row);
    return item != nullptr ? item->GetItemState() : 0;
}

// Repaints the row when its state changed.
inline void SetState(QTreeWidgetItem* row, int state)
{
    auto* item = dynamic_cast<UIItemBase*>(row);
    if (item != nullptr && item->SetItemState(state) && row->treeWidget() != nullptr)
        row->treeWidget()->viewport()->update();
}

inline QUuid Guid(QTreeWidgetItem* row)
{
    const auto* item = dynamic_cast<UIListViewGuidItem*>(row);
    return item != nullptr ? item->GetGuid() : QUuid();
}

inline int Data(QTreeWidgetItem* row)
{
    const auto* item = dynamic_cast<UIItemBase*>(row);
    return item != nullptr ? item->GetData() : -1;
}

} // namespace RacePageRows
