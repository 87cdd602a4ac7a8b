#pragma once

// What a test reads off a list or a box: the texts of its entries, the row that reads a text.

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

// The texts of a combo box's entries, in order.
inline QStringList Texts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The texts of a list's rows, in order.
inline QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// The texts of a column of a tree's top-level rows, in order.
inline QStringList Texts(const QTreeWidget* view, int column = 0)
{
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        texts << view->topLevelItem(i)->text(column);
    return texts;
}

// The first top-level row whose column reads text, or null.
inline QTreeWidgetItem* RowNamed(const QTreeWidget* view, const QString& text, int column = 0)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(column) == text)
            return view->topLevelItem(i);
    return nullptr;
}
