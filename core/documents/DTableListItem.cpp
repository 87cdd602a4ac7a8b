/*
 * Keeps a numeric sort value per column next to the shown text: key sorts by numberKey when a
 * column has one, and falls back to the base class's text key for -1 or for columns outside 0 to
 * 7.
 */
#include "core/documents/DTableListItem.h"

DTableListItem::DTableListItem(QTreeWidget* view) : UIListViewItem(view) {}

DTableListItem::DTableListItem(QTreeWidgetItem* parent) : UIListViewItem(parent) {}

void DTableListItem::setText(int column, const QString& text, int sortValue)
{
    if (column >= 0 && column < kColumns)
        mSortValues[column] = sortValue;
    UIListViewItem::setText(column, text);
}

int DTableListItem::sortValue(int column) const { return column >= 0 && column < kColumns ? mSortValues[column] : -1; }

QString DTableListItem::key(int column, bool ascending) const
{
    const int value = sortValue(column);
    return value == -1 ? UIListViewItem::key(column, ascending) : numberKey(value);
}
