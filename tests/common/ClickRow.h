#pragma once

// Clicks a row of a list as the user does: the mouse on the list's viewport, in the middle of
// the row's rectangle, after scrolling the row into view. Unlike setCurrentItem this moves the
// current row before the selection, in the order a real click does. The list must be shown.

#include <QListWidget>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace clickrow {

inline bool ClickAt(QAbstractItemView* view, const QRect& rect, Qt::KeyboardModifiers modifiers)
{
    // A row wider than the view is clicked in its visible part.
    const QRect shown = rect & view->viewport()->rect();
    if (!view->isVisible() || shown.isEmpty())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, shown.center());
    return true;
}

} // namespace clickrow

// False when the row cannot be clicked (list hidden, row missing or out of view).
inline bool ClickRow(QTreeWidget* list, QTreeWidgetItem* row, Qt::KeyboardModifiers modifiers = {})
{
    if (list == nullptr || row == nullptr)
        return false;
    for (QTreeWidgetItem* parent = row->parent(); parent != nullptr; parent = parent->parent())
        parent->setExpanded(true);
    list->scrollToItem(row);
    return clickrow::ClickAt(list, list->visualItemRect(row), modifiers);
}

inline bool ClickRow(QListWidget* list, QListWidgetItem* row, Qt::KeyboardModifiers modifiers = {})
{
    if (list == nullptr || row == nullptr)
        return false;
    list->scrollToItem(row);
    return clickrow::ClickAt(list, list->visualItemRect(row), modifiers);
}

inline bool ClickRow(QTableWidget* table, QTableWidgetItem* cell, Qt::KeyboardModifiers modifiers = {})
{
    if (table == nullptr || cell == nullptr)
        return false;
    table->scrollToItem(cell);
    return clickrow::ClickAt(table, table->visualItemRect(cell), modifiers);
}

// The row of a tree reached through the texts of column 0, level by level; null when a level
// has no such row.
inline QTreeWidgetItem* TreeRow(QTreeWidget* tree, const QStringList& path)
{
    QTreeWidgetItem* item = nullptr;
    for (const QString& part : path) {
        QTreeWidgetItem* next = nullptr;
        const int count = item != nullptr ? item->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count && next == nullptr; ++i) {
            QTreeWidgetItem* candidate = item != nullptr ? item->child(i) : tree->topLevelItem(i);
            if (candidate->text(0) == part)
                next = candidate;
        }
        if (next == nullptr)
            return nullptr;
        item = next;
    }
    return item;
}
