#pragma once

#include "core/core_export.h"
#include "System/UIListItems.h"

class DTableItem;

// The table editor's row for a table row: eight columns with optional numeric sort
// values (-1 sorts by the column's text). The row is shown, not owned.
class VALTOR_CORE_EXPORT DTableListItem : public UIListViewItem
{
public:
    explicit DTableListItem(QTreeWidget* view);
    explicit DTableListItem(QTreeWidgetItem* parent);

    void setItem(DTableItem* item) { mItem = item; }
    DTableItem* Item() const { return mItem; }

    // Stores the sort value of a column (0 to 7) and sets its text.
    void setText(int column, const QString& text, int sortValue);
    using UIListViewItem::setText;
    int sortValue(int column) const;

    QString key(int column, bool ascending) const override;
    QTreeWidgetItem* clone() const override { return new DTableListItem(*this); }

private:
    static constexpr int kColumns = 8;
    DTableItem* mItem = nullptr;
    int mSortValues[kColumns] = {-1, -1, -1, -1, -1, -1, -1, -1};
};
