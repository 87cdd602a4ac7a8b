/*
 * Builds and edits the tree of a treasure's contents for a page that supplies its widgets through
 * virtual getters. Each treasure group gets one bold row, made on first need and cached per fill.
 * Items go under their group's row and positive coin amounts under the coins group's row, and the
 * group and overall totals are written last. Most edits rebuild the whole list with
 * FillGeneratedList. AppendGeneratedRows adds only the new items, and only while mListedItems and
 * mLastListed show that the rows still match the start of the item array; otherwise it rebuilds
 * too. The list sorts itself: a header click rebuilds, PlaceRow binary-inserts new rows, and
 * OrderGroupRows puts the groups back in their rebuild order.
 */
#include "editor/treasure/TreasureUtil.h"

#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/ItemPickers.h"
#include "editor/common/MagicItemGenerator.h"
#include "editor/common/Util.h"
#include "editor/common/WrappedTexts.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/documents/DTreasure.h"
#include "core/records/DCoinInfo.h"
#include "core/records/DItem.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {
// Every dialog opened here uses these flags, which keep only a close button.
constexpr int kDialogFlags = DialogFlags::kCloseButtonOnly;

// A row that is not a UIItemBase, such as a sub row made by an item, counts as kRowSubItem.
int RowData(const QTreeWidgetItem* row)
{
    const auto* item = dynamic_cast<const UIItemBase*>(row);
    return item != nullptr ? item->GetData() : TreasureUtil::kRowSubItem;
}

// The row the user works on: the current one while it is selected.
QTreeWidgetItem* SelectedRow(QTreeWidget* view)
{
    if (view == nullptr)
        return nullptr;
    // After a rebuild the current row can be unselected, so the first selected row is the
    // fallback.
    QTreeWidgetItem* row = view->currentItem();
    if (row != nullptr && row->isSelected())
        return row;
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}
} // namespace

// The helper starts with its own empty treasure, so mTreasure is non-null until
// SetTreasure(nullptr) is called.
TreasureUtil::TreasureUtil() : mTreasure(new DTreasure) {}

TreasureUtil::~TreasureUtil() = default;

void TreasureUtil::SetTreasure(DTreasure* treasure)
{
    // Setting the same treasure again changes nothing. A Retain and a reset here would also
    // discard the append tracking for no reason.
    if (treasure == mTreasure.get())
        return;
    // The helper takes its own reference to the new treasure before reset lets go of the old one.
    if (treasure != nullptr)
        treasure->Retain();
    mTreasure.reset(treasure);
    // With the tracking cleared, the next append finds no match and rebuilds the whole list.
    mListedItems = -1;
    mLastListed = nullptr;
}

// By default generation replaces the contents; a subclass that returns true here appends to them
// instead.
bool TreasureUtil::GetAppend() { return false; }

// A subclass can return false here to keep UpdateActionButtons from touching the buttons.
bool TreasureUtil::doButtonUpdate() { return true; }

void TreasureUtil::GenerateTreasureSpecific() {}

// By default the generator's magic flag picks the magic-item branch.
bool TreasureUtil::IsMagicChoice(const DItemGeneratorValues& values) const { return values.mIsMagic; }

void TreasureUtil::SetupControls()
{
    if (QTreeWidget* view = GetGeneratedList()) {
        view->setRootIsDecorated(true);
        view->header()->setSortIndicatorShown(true);
        view->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        view->header()->setSectionResizeMode(0, QHeaderView::Interactive);
        view->header()->setSectionResizeMode(1, QHeaderView::Interactive);
        // The starting column widths are 370 for the name and 100 for the cost.
        view->setColumnWidth(0, 370);
        view->setColumnWidth(1, 100);
        // The list sorts itself: made afresh on a header click, and each row it adds put in
        // place. The view's own sorting would sort every row again after each row added, and a
        // sort of the rows as they stand would leave rows alike in the order of the last sort
        // instead of the treasure's.
        view->setSortingEnabled(false);
        QHeaderView* header = view->header();
        header->setSectionsClickable(true);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(0, Qt::AscendingOrder);
        // The guard connects the header only once. Repeated calls to SetupControls would otherwise
        // rebuild the list several times per click.
        if (!mSortsOnHeader)
            QObject::connect(header, &QHeaderView::sortIndicatorChanged, view, [this] { FillGeneratedList(); });
        mSortsOnHeader = true;
        // A curse's description and other long texts read whole, on further lines.
        WrapLongTexts(view, {0});
    }
    // The buttons follow the selection straight away, so Edit and Remove start disabled when
    // nothing is selected.
    UpdateActionButtons();
}

TreasureItem* TreasureUtil::GetGroupItem(DTreasureGroupType group)
{
    // An out-of-range group has no row, and its items are left off the list.
    if (group < 0 || group >= kGroupCount)
        return nullptr;
    // Each group has one row per fill; FillGeneratedList clears this cache whenever it clears the
    // view.
    if (mGroupItems[group] != nullptr)
        return mGroupItems[group];
    QTreeWidget* view = GetGeneratedList();
    DSimpleInfo record;
    // If the group's record is missing, no row is made. The caller then skips the item, and it
    // counts toward no total.
    if (view == nullptr || !DDatabase::GetInfo(kTableTypesTreasureGroups, int(group), &record))
        return nullptr;
    // Constructing the row with the view adds it as a top-level row at the end. OrderGroupRows or
    // the final sort puts it in its place.
    auto* row = new TreasureItem(view);
    row->setText(0, record.GetInfoName());
    // Group rows carry kRowGroup, which is what UpdateActionButtons checks to decide whether Edit
    // and Remove apply.
    row->SetData(kRowGroup);
    row->AddItemFlag(1);
    // The group's name and its total are both bold.
    QFont font = row->font(0);
    font.setBold(true);
    row->setFont(0, font);
    row->setFont(1, font);
    mGroupItems[group] = row;
    return row;
}

TreasureItem* TreasureUtil::MakeItemRow(DItem* item, DCurrency& cost)
{
    // The row is made without a parent; the caller adds or places it under the item's group.
    auto* row = new TreasureItem(static_cast<QTreeWidgetItem*>(nullptr));
    row->SetItem(item);
    row->SetData(kRowItem);
    row->setText(0, item->GetItemDescription());
    row->setText(1, item->GetCostDescription());
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // cost is cleared before the item's market cost goes in. The caller then adds it to the group
    // total, so any value passed in is overwritten.
    cost.ClearAll();
    item->GetMarketCost(cost);
    // The row's copper cost is used when the rows are sorted by cost.
    row->SetCopperCost(cost.GetCopperCost());
    // The item adds its own sub rows, including magic ones, beneath this row.
    item->AddSubItems(row, true);
    item->AddMagicSubItems(row, true);
    return row;
}

namespace {
// Opens the rows below row, which is in its view, that have sub rows, sorting those first when
// sort is true; a row without sub rows stays as it is (the view would keep an opened leaf for
// nothing, and every row it keeps makes each row put between others dearer).
void OpenBelow(QTreeWidgetItem* row, int column, Qt::SortOrder order, bool sort)
{
    // A leaf returns at once, with no sort and no expand.
    if (row->childCount() == 0)
        return;
    if (sort)
        row->sortChildren(column, order);
    row->setExpanded(true);
    // Each child is handled the same way, so every branch below row is opened.
    for (int i = 0; i < row->childCount(); ++i)
        OpenBelow(row->child(i), column, order, sort);
}
} // namespace

void TreasureUtil::PlaceRow(QTreeWidgetItem* parent, QTreeWidgetItem* row)
{
    QTreeWidget* view = GetGeneratedList();
    // The header's indicator gives the sort column and order that PlaceRow keeps.
    const int column = view->header()->sortIndicatorSection();
    const Qt::SortOrder order = view->header()->sortIndicatorOrder();
    const auto* placed = dynamic_cast<const UIListViewItem*>(row);
    // The first row the new one sorts before; rows alike keep their order of coming.
    int low = placed != nullptr && column >= 0 ? 0 : parent->childCount();
    int high = parent->childCount();
    while (low < high) {
        // Example: the children cost 1, 3 and 5 in ascending order, and a row costing 4 arrives.
        // At middle=1 the row does not sort before 3, so low=2. At middle=2 it sorts before 5, so
        // high=2. It is inserted at index 2.
        const int middle = low + (high - low) / 2;
        const QTreeWidgetItem* other = parent->child(middle);
        // In descending order the new row goes before any row that sorts below it. A row equal to
        // others lands after them.
        const bool before = order == Qt::AscendingOrder ? placed->SortsBefore(*other, column, true) : *other < *row;
        if (before)
            high = middle;
        else
            low = middle + 1;
    }
    parent->insertChild(low, row);
    // The new row's own sub rows are sorted and opened to match the rest of the list.
    OpenBelow(row, column, order, true);
}

void TreasureUtil::FillGeneratedList()
{
    QTreeWidget* view = GetGeneratedList();
    for (int group = 0; group < kGroupCount; ++group) {
        // The cached group rows are about to be deleted by clear, and the totals and first-item
        // indices are rebuilt from nothing.
        mGroupItems[group] = nullptr;
        mGroupTotals[group].ClearAll();
        mFirstItems[group] = -1;
    }
    mListedItems = -1;
    mLastListed = nullptr;
    // Without a view, the caches are reset but no rows are made.
    if (view == nullptr)
        return;
    // Rows are made in treasure order and sorted once at the end: by a view that sorts itself
    // when its sorting is back on, else here.
    const bool viewSorts = view->isSortingEnabled();
    // With the view's sorting on, every added row would re-sort the tree, so it stays off until
    // all rows exist.
    if (viewSorts)
        view->setSortingEnabled(false);
    view->clear();

    if (mTreasure != nullptr) {
        DItemCollection::ItemArray& items = mTreasure->GetItemArray();
        for (int i = 0; i < items.GetSize(); ++i) {
            TreasureItem* parent = nullptr;
            // MakeListedRow sets parent only when it returns a row, so parent is never used while
            // null.
            if (TreasureItem* row = MakeListedRow(i, parent))
                parent->addChild(row);
        }
        // The tracking is set for the treasure's current item count, which a later
        // AppendGeneratedRows checks.
        NoteAllListed();
    }
    // The coin rows are added unsorted, because the whole tree is sorted once below.
    AddCurrencyItems(false);
    ShowCosts();

    // The user's sort column and order; the first column ascending until a header is clicked.
    const int column = view->header()->sortIndicatorSection();
    const Qt::SortOrder order = view->header()->sortIndicatorOrder();
    // Turning the view's sorting back on sorts the tree. Otherwise sortItems sorts it once with
    // the header's column and order.
    if (viewSorts)
        view->setSortingEnabled(true);
    else
        view->sortItems(column, order);
    // Only rows that have sub rows are opened; the sort has already been done above.
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        OpenBelow(view->topLevelItem(i), column, order, false);
}

TreasureItem* TreasureUtil::MakeListedRow(int index, TreasureItem*& parent)
{
    // A null entry in the item array is skipped and listed nowhere.
    DItem* item = mTreasure->GetItemArray().GetAt(index);
    if (item == nullptr)
        return nullptr;
    const DTreasureGroupType group = item->GetTreasureGroupType();
    parent = GetGroupItem(group);
    if (parent == nullptr)
        return nullptr;
    // Only the first item of each group is recorded. OrderGroupRows uses it to reproduce the order
    // a rebuild creates the groups in.
    if (mFirstItems[group] < 0)
        mFirstItems[group] = index;
    DCurrency cost;
    TreasureItem* row = MakeItemRow(item, cost);
    // The group's total is the sum of its items' market costs.
    mGroupTotals[group] += cost;
    return row;
}

void TreasureUtil::NoteAllListed()
{
    DItemCollection::ItemArray& items = mTreasure->GetItemArray();
    // The count and the last item's pointer together describe the state that the current rows were
    // made from.
    mListedItems = items.GetSize();
    // An empty treasure records no last item, so an append from 0 needs no pointer check.
    mLastListed = mListedItems > 0 ? items.GetAt(mListedItems - 1) : nullptr;
}

void TreasureUtil::AppendGeneratedRows(int from)
{
    QTreeWidget* view = GetGeneratedList();
    if (view == nullptr || mTreasure == nullptr)
        return;
    DItemCollection::ItemArray& items = mTreasure->GetItemArray();
    // Rows of another state of the treasure are not appended to.
    if (from != mListedItems || from > items.GetSize() || (from > 0 && items.GetAt(from - 1) != mLastListed)) {
        FillGeneratedList();
        return;
    }
    for (int i = from; i < items.GetSize(); ++i) {
        TreasureItem* parent = nullptr;
        if (TreasureItem* row = MakeListedRow(i, parent)) {
            PlaceRow(parent, row);
            // Opening the group shows the new row even if the group was collapsed.
            parent->setExpanded(true);
        }
    }
    NoteAllListed();

    // The coin amounts changed: their rows are made again, after the items' rows.
    if (TreasureItem* coins = mGroupItems[kTreasureCoins]) {
        // Going backwards keeps the indices of the rows not yet checked valid while coin rows are
        // taken out.
        for (int i = coins->childCount() - 1; i >= 0; --i)
            if (RowData(coins->child(i)) == kRowCoins)
                delete coins->takeChild(i);
    }
    // Passing true makes each new coin row sorted into place, like the new item rows.
    AddCurrencyItems(true);
    ShowCosts();
    // New group rows were added at the end of the top level, so the groups are put back in order.
    OrderGroupRows();
}

void TreasureUtil::OrderGroupRows()
{
    QTreeWidget* view = GetGeneratedList();
    const int column = view->header()->sortIndicatorSection();
    const Qt::SortOrder order = view->header()->sortIndicatorOrder();
    // The order a rebuild makes them in, by each group's first item, the row of coins alone
    // last; sorted stably as a rebuild sorts them.
    std::vector<int> groups;
    // Only the groups that have a row take part in the ordering.
    for (int group = 0; group < kGroupCount; ++group)
        if (mGroupItems[group] != nullptr)
            groups.push_back(group);
    std::stable_sort(groups.begin(), groups.end(),
                     [this](int a, int b) { return unsigned(mFirstItems[a]) < unsigned(mFirstItems[b]); });
    std::vector<QTreeWidgetItem*> rows;
    for (int group : groups)
        rows.push_back(mGroupItems[group]);
    // When a sort column is set, the groups are then sorted stably by their rows, as the view
    // sorts them after a rebuild.
    if (column >= 0)
        std::stable_sort(rows.begin(), rows.end(), [order](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            return order == Qt::AscendingOrder ? *a < *b : *b < *a;
        });
    // Only a group out of place moves, with its rows.
    for (int i = 0; i < int(rows.size()); ++i) {
        // Rows already in place are skipped, which keeps any moves to a minimum.
        if (view->topLevelItem(i) == rows[size_t(i)])
            continue;
        QTreeWidgetItem* moved = view->takeTopLevelItem(view->indexOfTopLevelItem(rows[size_t(i)]));
        view->insertTopLevelItem(i, moved);
        // The moved group's rows are opened again after it is put back.
        OpenBelow(moved, column, order, false);
    }
}

void TreasureUtil::ShowCosts()
{
    DCurrency total;
    // Group 0 is not visited: its row gets no cost text and adds nothing to the total.
    for (int group = 1; group < kGroupCount; ++group) {
        TreasureItem* row = mGroupItems[group];
        if (row == nullptr)
            continue;
        DCurrency cost = mGroupTotals[group];
        // The coins group's value also includes the treasure's coin amounts, with negative amounts
        // counted as 0.
        if (group == kTreasureCoins && mTreasure != nullptr)
            for (int type = kCoinCopper; type <= kCoinPlatinum; ++type)
                cost.AdjustAmount(DCoinType(type), qMax(0, mTreasure->GetCurrencyAmount(DCoinType(type))));
        // The raw cost is added to the total before Balance is applied to this group's shown
        // value.
        total += cost;
        cost.Balance();
        row->setText(1, cost.GetGoldDescription());
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // The group row's copper cost is used when groups are sorted by cost.
        row->SetCopperCost(cost.GetCopperCost());
    }
    total.Balance();
    if (QLabel* label = GetTotalGP())
        label->setText(total.GetGoldDescription());
}

int TreasureUtil::AddCurrencyItems(bool placed)
{
    int made = 0;
    if (mTreasure == nullptr)
        return made;
    for (int type = kCoinCopper; type <= kCoinPlatinum; ++type) {
        const DCoinType coin = DCoinType(type);
        const int amount = mTreasure->GetCurrencyAmount(coin);
        // Coin types with no positive amount get no row.
        if (amount <= 0)
            continue;
        // The coins group row is made only when at least one coin amount is positive.
        TreasureItem* group = GetGroupItem(kTreasureCoins);
        // If the group row cannot be made, the loop stops and the coins stay off the list.
        if (group == nullptr)
            break;
        auto* row = new TreasureItem(static_cast<QTreeWidgetItem*>(nullptr));
        DCoinData coins;
        coins.SetCoinType(coin);
        coins.SetCoinCount(amount);
        row->SetCoinData(coins);
        // Coin rows sort as worth nothing; only items carry a cost.
        row->SetCopperCost(0);
        row->SetData(kRowCoins);
        // Without a coin record, the name column is left empty.
        if (DCoinInfo* record = DDatabase::GetCoinInfo(type))
            row->setText(0, record->GetInfoName());
        row->setText(1, DHandBook::BuildCoinString(amount, coin));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // During an append the row is binary-inserted; during a rebuild it is added, and the tree
        // is sorted later.
        if (placed)
            PlaceRow(group, row);
        else
            group->addChild(row);
        group->setExpanded(true);
        ++made;
    }
    // The count of coin rows made is returned.
    return made;
}

void TreasureUtil::UpdateActionButtons()
{
    if (!doButtonUpdate())
        return;
    QTreeWidgetItem* row = SelectedRow(GetGeneratedList());
    // Only rows whose data is positive enable Edit and Remove. Group rows and sub rows are judged
    // by kRowGroup and by RowData's fallback.
    const bool enable = row != nullptr && RowData(row) > 0;
    if (QPushButton* edit = GetEditButton())
        edit->setEnabled(enable);
    if (QPushButton* remove = GetRemoveButton())
        remove->setEnabled(enable);
}

void TreasureUtil::GenerateTreasure()
{
    // The wait cursor is restored below after the rows are made, on every path through this
    // method.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool append = GetAppend() && mTreasure != nullptr;
    // Without appending, the treasure's items and coins are cleared before generation fills it
    // again.
    if (!append && mTreasure != nullptr) {
        mTreasure->RemoveAllItems();
        mTreasure->ClearAllCurrency();
    }
    // The item count before generation is where the appended rows begin.
    const int before = append ? mTreasure->GetItemArray().GetSize() : 0;
    GenerateTreasureSpecific();
    // The rows already there stay as they are; only the new items' rows are made.
    if (append)
        AppendGeneratedRows(before);
    else
        FillGeneratedList();
    QApplication::restoreOverrideCursor();
    UpdateActionButtons();
}

bool TreasureUtil::AddCustomItem(int style)
{
    DItemGeneratorValues values;
    bool accepted = false;
    {
        // The scope destroys the picker before any follow-up dialog opens.
        ItemPick dialog(GetDialogParent(), "ItemPick", true, kDialogFlags, style);
        dialog.Setup(&values, ItemPick::kModeAll);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return false;
    // The magic check comes first. The coin type then opens the coin dialog, and anything else
    // opens the mundane picker.
    if (IsMagicChoice(values))
        return AddMagicItem(&values, style);
    if (values.mItemType == kItemCoins)
        return AddEditCoins(style);
    return AddMundaneItem(&values, style);
}

bool TreasureUtil::AddMagicItem(DItemGeneratorValues* values, int style)
{
    if (values == nullptr || mTreasure == nullptr)
        return false;
    bool accepted = false;
    {
        MagicItemGenerator dialog(GetDialogParent(), "MagicItemGen", true, kDialogFlags, style);
        dialog.Setup(values);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // The item left in values is taken over here, and values is cleared so it no longer points at
    // it. On a cancel the item is not added.
    FCRef<DItem> item(values->mItem);
    values->mItem = nullptr;
    if (!accepted || item == nullptr)
        return false;
    // A magic item added this way always rebuilds the whole list.
    mTreasure->AddItem(item.get());
    FillGeneratedList();
    return true;
}

bool TreasureUtil::AddMundaneItem(DItemGeneratorValues* values, int style)
{
    if (values == nullptr || mTreasure == nullptr)
        return false;
    ItemPickMundane dialog(GetDialogParent(), "ItemPickMundane", true, kDialogFlags, style);
    dialog.Setup(values->mItemType);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int before = mTreasure->GetItemArray().GetSize();
    dialog.AddChosenItems(mTreasure.get());
    FillGeneratedList();
    // The result is true only if the picker really added items to the treasure.
    return mTreasure->GetItemArray().GetSize() != before;
}

bool TreasureUtil::AddEditCoins(int style)
{
    if (mTreasure == nullptr)
        return false;
    CurrencyPick dialog(GetDialogParent(), "CurrencyPick", true, kDialogFlags, style);
    dialog.LoadFromTreasure(mTreasure.get());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The amounts are copied before the dialog writes its coins. The result is true only if some
    // coin type's amount differs afterwards.
    DCurrency before = mTreasure->GetCurrency();
    dialog.SaveToTreasure(mTreasure.get());
    FillGeneratedList();
    for (int type = kCoinCopper; type <= kCoinPlatinum; ++type)
        if (before.GetAmount(DCoinType(type)) != mTreasure->GetCurrencyAmount(DCoinType(type)))
            return true;
    return false;
}

bool TreasureUtil::EditItem(int style)
{
    auto* row = dynamic_cast<TreasureItem*>(SelectedRow(GetGeneratedList()));
    if (row == nullptr)
        return false;
    // An item row opens the magic or mundane editor, depending on the item. A coin row opens the
    // coin dialog, and any other row does nothing.
    if (row->GetData() == kRowItem) {
        DItem* item = row->GetItem();
        if (item == nullptr)
            return false;
        return item->GetIsMagicItem() ? EditMagicItem(item, style) : EditMundaneItem(item, style);
    }
    if (row->GetData() == kRowCoins)
        return AddEditCoins(style);
    return false;
}

namespace {
// The edited copy takes the item's place; the list sorts the rows itself.
void ReplaceItem(DTreasure* treasure, DItem* old, DItem* edited)
{
    treasure->RemoveItem(old);
    treasure->AddItem(edited);
}
} // namespace

bool TreasureUtil::EditMagicItem(DItem* item, int style)
{
    if (item == nullptr || mTreasure == nullptr)
        return false;
    FCRef<DItem> edited(Util::EditMagicItem(item, GetDialogParent(), style));
    // A null result means the edit was cancelled, and the treasure is untouched.
    if (edited == nullptr)
        return false;
    ReplaceItem(mTreasure.get(), item, edited.get());
    // The rebuild deletes the old rows, which drops the selection, so the buttons are updated
    // again.
    FillGeneratedList();
    UpdateActionButtons();
    return true;
}

bool TreasureUtil::EditMundaneItem(DItem* item, int style)
{
    if (item == nullptr || mTreasure == nullptr)
        return false;
    FCRef<DItem> edited(Util::EditMundaneItem(item, GetDialogParent(), style));
    if (edited == nullptr)
        return false;
    ReplaceItem(mTreasure.get(), item, edited.get());
    FillGeneratedList();
    UpdateActionButtons();
    return true;
}

bool TreasureUtil::RemoveItem()
{
    bool changed = false;
    auto* row = dynamic_cast<TreasureItem*>(SelectedRow(GetGeneratedList()));
    if (row != nullptr && mTreasure != nullptr) {
        if (row->GetData() == kRowItem && row->GetItem() != nullptr) {
            // RemoveItem returning 0 counts as a change.
            changed = mTreasure->RemoveItem(row->GetItem()) == 0;
            FillGeneratedList();
        } else if (row->GetData() == kRowCoins) {
            const DCoinType coin = row->GetCoinData().GetCoinType();
            // The result is true only if the coin had an amount. The amount is set to 0 either
            // way.
            changed = mTreasure->GetCurrencyAmount(coin) != 0;
            mTreasure->SetCurrencyAmount(coin, 0);
            FillGeneratedList();
        }
    }
    // The rebuild dropped the selection, so Edit and Remove are disabled again.
    UpdateActionButtons();
    return changed;
}
