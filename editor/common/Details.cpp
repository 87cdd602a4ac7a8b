/*
 * Shows the breakdown dialog and lets the owner take back removable rows. The constructor connects
 * the list's selection signals only when both owner and callback are given. Those signals enable
 * Remove just for a row whose data is 0 or more. RemoveDetail hands that row to the owner, deletes
 * it, then renumbers the later removable rows so their indices stay 0, 1, 2 without gaps.
 */
#include "editor/common/Details.h"

#include "System/Style.h"
#include "System/UIListItems.h"
#include "editor/common/ContentColumns.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

// A row that is not a UIItemBase counts as -1: shown, never removable.
int RowData(const QTreeWidgetItem* row)
{
    const auto* item = dynamic_cast<const UIItemBase*>(row);
    return item != nullptr ? item->GetData() : -1;
}

} // namespace

Details::Details(QWidget* parent, const char* name, bool modal, int flags, int style, QWidget* owner, RemoveCallback callback)
    : DetailsBase(parent, name, modal, flags)
{
    // Rows stay in the order they are added.
    mDetailsList->setSortingEnabled(false);
    // Whole names ("Hand/Order Mod") and values: the dialog widens for them.
    ContentColumns::NamesFirstWhole(mDetailsList);
    if (callback != nullptr && owner != nullptr) {
        mOwner = owner;
        mCallback = callback;
    } else {
        mRemoveButton->hide();
    }
    if (QStyle* windowStyle = GetStyle(style))
        setStyle(windowStyle);
    if (mOwner != nullptr) {
        connect(mRemoveButton, &QPushButton::clicked, this, &Details::RemoveDetail);
        connect(mDetailsList, &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* current, QTreeWidgetItem*) { DetailItemSelected(current); });
        // Follows selection changes that leave the current item as it was, so Remove tracks what
        // is selected.
        connect(mDetailsList, &QTreeWidget::itemSelectionChanged, this,
                [this] { DetailItemSelected(mDetailsList->selectedItems().value(0)); });
    }
}

Details::~Details() = default;

void Details::RemoveDetail()
{
    QTreeWidgetItem* row = mDetailsList->selectedItems().value(0);
    if (row == nullptr || mCallback == nullptr)
        return;
    const int removed = RowData(row);
    // Only removable rows go: renumbering after any other row would break the numbering.
    if (removed < 0)
        return;
    // The owner sees the row while it still exists; it is deleted right after.
    mCallback(mOwner, row);
    delete row;
    // Removing the row with data 1 from rows 0, 1 and 2 turns 2 into 1; rows with -1 keep it.
    for (int i = 0; i < mDetailsList->topLevelItemCount(); ++i) {
        auto* item = dynamic_cast<UIItemBase*>(mDetailsList->topLevelItem(i));
        if (item != nullptr && item->GetData() > removed)
            item->SetData(item->GetData() - 1);
    }
}

void Details::DetailItemSelected(QTreeWidgetItem* row) { mRemoveButton->setEnabled(row != nullptr && RowData(row) >= 0); }
