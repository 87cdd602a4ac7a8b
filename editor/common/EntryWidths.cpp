#include "common/EntryWidths.h"

#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

void FitWidthToEntries(QListWidget* list)
{
    list->ensurePolished();
    // The view's own measure of its entries: text, icon and the delegate's margins.
    const int entries = static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(0);
    if (entries <= 0)
        return;
    // A short window shows the list with a vertical scroll bar, which takes its room from
    // the entries.
    const int bar = list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                        ? 0
                        : list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
    const int width = entries + 2 * list->frameWidth() + bar + 2 * list->spacing();
    if (list->minimumWidth() < width)
        list->setMinimumWidth(width);
}
