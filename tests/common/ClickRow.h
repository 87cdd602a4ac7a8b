#pragma once

// Clicks a row of a list as the user does: the mouse on the list's viewport, in the middle of
// the row's rectangle, after scrolling the row into view. Unlike setCurrentItem this moves the
// current row before the selection, in the order a real click does. The list must be shown.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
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

// Double-clicks a row as the user does: a click, then the second press, which the list takes
// for a double click, and its release. False when the row cannot be clicked.
inline bool DoubleClickRow(QTreeWidget* list, QTreeWidgetItem* row)
{
    if (!ClickRow(list, row))
        return false;
    const QPoint at = (list->visualItemRect(row) & list->viewport()->rect()).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    return true;
}

// Clicks a check box on its indicator: the middle of a wide box may lie beyond its label, where
// a click does nothing. False when the box is hidden.
inline bool ClickCheckBox(QCheckBox* box)
{
    if (box == nullptr || !box->isVisible())
        return false;
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    return true;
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

// Picks a combo box's entry as the user does: a click opens its list, the mouse moves to the
// entry's row and a click there picks it. The opened list takes no release for the double-click
// time (a short one while it opens), and nothing tells when that time is over: the row is
// clicked until the list takes the click. False when the box is hidden, has no such entry or
// the entry was not picked.
inline bool ClickComboEntry(QComboBox* combo, const QString& text)
{
    const int index = combo != nullptr ? combo->findText(text) : -1;
    if (index < 0 || !combo->isVisible())
        return false;
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(20);
    QTest::mouseClick(combo, Qt::LeftButton);
    QApplication::setDoubleClickInterval(interval);
    QAbstractItemView* list = combo->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }))
        return false;
    const QModelIndex row = combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
    // A row wider than the list is clicked in its visible part. A long list may still scroll
    // after it opened (its scroll arrows under the mouse): the row is found again each time.
    auto shown = [list, row] {
        list->scrollTo(row);
        return list->visualRect(row) & list->viewport()->rect();
    };
    if (shown().isEmpty())
        return false;
    // The mouse goes to the row first: the list takes no release where the opening click was.
    QTest::mouseMove(list->viewport(), shown().center());
    return QTest::qWaitFor([combo, list, index, shown] {
        if (list->isVisible()) {
            const QRect at = shown();
            if (!at.isEmpty())
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
        }
        return !list->isVisible() && combo->currentIndex() == index;
    });
}

// Types text into a widget key by key, as QTest::keyClicks does, and beyond Latin-1 as well
// (keyClicks sends such a character as nothing): each character is a key event carrying it.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Selects all the widget's text (Ctrl+A) and types text over it.
inline void RetypeText(QWidget* widget, const QString& text)
{
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(widget, Qt::Key_Delete);
    else
        TypeText(widget, text);
}
