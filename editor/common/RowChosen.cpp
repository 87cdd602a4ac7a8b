#include "editor/common/RowChosen.h"

#include <QTreeWidget>

void ConnectRowChosen(QTreeWidget* list, QObject* context, std::function<void(QTreeWidgetItem*)> slot)
{
    QObject::connect(list, &QTreeWidget::currentItemChanged, context,
                     [slot](QTreeWidgetItem* current, QTreeWidgetItem*) { slot(current); });
    // Also reached when a click selects the row that was current already.
    QObject::connect(list, &QTreeWidget::itemSelectionChanged, context, [list, slot] { slot(list->currentItem()); });
}
