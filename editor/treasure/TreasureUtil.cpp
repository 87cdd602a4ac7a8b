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

namespace {
constexpr int kDialogFlags = DialogFlags::kCloseButtonOnly;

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
    QTreeWidgetItem* row = view->currentItem();
    if (row != nullptr && row->isSelected())
        return row;
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}
} // namespace

TreasureUtil::TreasureUtil() : mTreasure(new DTreasure) {}

TreasureUtil::~TreasureUtil() = default;

void TreasureUtil::SetTreasure(DTreasure* treasure)
{
    if (treasure == mTreasure.get())
        return;
    if (treasure != nullptr)
        treasure->Retain();
    mTreasure.reset(treasure);
}

bool TreasureUtil::GetAppend() { return false; }

bool TreasureUtil::doButtonUpdate() { return true; }

void TreasureUtil::GenerateTreasureSpecific() {}

bool TreasureUtil::IsMagicChoice(const DItemGeneratorValues& values) const { return values.mIsMagic; }

void TreasureUtil::SetupControls()
{
    if (QTreeWidget* view = GetGeneratedList()) {
        view->setRootIsDecorated(true);
        view->header()->setSortIndicatorShown(true);
        view->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        view->header()->setSectionResizeMode(0, QHeaderView::Interactive);
        view->header()->setSectionResizeMode(1, QHeaderView::Interactive);
        view->setColumnWidth(0, 370);
        view->setColumnWidth(1, 100);
        view->setSortingEnabled(true);
        view->sortByColumn(0, Qt::AscendingOrder);
        // A curse's description and other long texts read whole, on further lines.
        WrapLongTexts(view, {0});
    }
    UpdateActionButtons();
}

TreasureItem* TreasureUtil::GetGroupItem(DTreasureGroupType group)
{
    if (group < 0 || group >= kGroupCount)
        return nullptr;
    if (mGroupItems[group] != nullptr)
        return mGroupItems[group];
    QTreeWidget* view = GetGeneratedList();
    DSimpleInfo record;
    if (view == nullptr || !DDatabase::GetInfo(kTableTypesTreasureGroups, int(group), &record))
        return nullptr;
    auto* row = new TreasureItem(view);
    row->setText(0, record.GetInfoName());
    row->SetData(kRowGroup);
    row->AddItemFlag(1);
    QFont font = row->font(0);
    font.setBold(true);
    row->setFont(0, font);
    row->setFont(1, font);
    mGroupItems[group] = row;
    return row;
}

void TreasureUtil::FillGeneratedList()
{
    QTreeWidget* view = GetGeneratedList();
    for (int group = 0; group < kGroupCount; ++group) {
        mGroupItems[group] = nullptr;
        mGroupTotals[group].ClearAll();
    }
    if (view == nullptr)
        return;
    // Rows are made in treasure order and sorted once at the end.
    const bool sorting = view->isSortingEnabled();
    view->setSortingEnabled(false);
    view->clear();

    if (mTreasure != nullptr) {
        DItemCollection::ItemArray& items = mTreasure->GetItemArray();
        for (int i = 0; i < items.GetSize(); ++i) {
            DItem* item = items.GetAt(i);
            if (item == nullptr)
                continue;
            const DTreasureGroupType group = item->GetTreasureGroupType();
            TreasureItem* parent = GetGroupItem(group);
            if (parent == nullptr)
                continue;
            auto* row = new TreasureItem(parent);
            row->SetItem(item);
            row->SetData(kRowItem);
            row->setText(0, item->GetItemDescription());
            row->setText(1, item->GetCostDescription());
            row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            DCurrency cost;
            item->GetMarketCost(cost);
            row->SetCopperCost(cost.GetCopperCost());
            mGroupTotals[group] += cost;
            item->AddSubItems(row, true);
            item->AddMagicSubItems(row, true);
            row->setExpanded(true);
            parent->setExpanded(true);
        }
    }
    AddCurrencyItems();

    DCurrency total;
    for (int group = 1; group < kGroupCount; ++group) {
        TreasureItem* row = mGroupItems[group];
        if (row == nullptr)
            continue;
        total += mGroupTotals[group];
        mGroupTotals[group].Balance();
        row->setText(1, mGroupTotals[group].GetGoldDescription());
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        row->SetCopperCost(mGroupTotals[group].GetCopperCost());
    }
    total.Balance();
    if (QLabel* label = GetTotalGP())
        label->setText(total.GetGoldDescription());

    // The user's sort column and order; the first column ascending until a header is clicked.
    view->setSortingEnabled(sorting);
    if (sorting)
        view->sortItems(view->header()->sortIndicatorSection(), view->header()->sortIndicatorOrder());
    else
        view->sortItems(0, Qt::AscendingOrder);
}

int TreasureUtil::AddCurrencyItems()
{
    int made = 0;
    if (mTreasure == nullptr)
        return made;
    for (int type = kCoinCopper; type <= kCoinPlatinum; ++type) {
        const DCoinType coin = DCoinType(type);
        const int amount = mTreasure->GetCurrencyAmount(coin);
        if (amount <= 0)
            continue;
        TreasureItem* group = GetGroupItem(kTreasureCoins);
        if (group == nullptr)
            break;
        auto* row = new TreasureItem(group);
        DCoinData coins;
        coins.SetCoinType(coin);
        coins.SetCoinCount(amount);
        row->SetCoinData(coins);
        // Coin rows sort as worth nothing; only items carry a cost.
        row->SetCopperCost(0);
        row->SetData(kRowCoins);
        if (DCoinInfo* record = DDatabase::GetCoinInfo(type))
            row->setText(0, record->GetInfoName());
        row->setText(1, DHandBook::BuildCoinString(amount, coin));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        mGroupTotals[kTreasureCoins].AdjustAmount(coin, amount);
        group->setExpanded(true);
        ++made;
    }
    return made;
}

void TreasureUtil::UpdateActionButtons()
{
    if (!doButtonUpdate())
        return;
    QTreeWidgetItem* row = SelectedRow(GetGeneratedList());
    const bool enable = row != nullptr && RowData(row) > 0;
    if (QPushButton* edit = GetEditButton())
        edit->setEnabled(enable);
    if (QPushButton* remove = GetRemoveButton())
        remove->setEnabled(enable);
}

void TreasureUtil::GenerateTreasure()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!GetAppend() && mTreasure != nullptr) {
        mTreasure->RemoveAllItems();
        mTreasure->ClearAllCurrency();
    }
    GenerateTreasureSpecific();
    FillGeneratedList();
    QApplication::restoreOverrideCursor();
    UpdateActionButtons();
}

bool TreasureUtil::AddCustomItem(int style)
{
    DItemGeneratorValues values;
    bool accepted = false;
    {
        ItemPick dialog(GetDialogParent(), "ItemPick", true, kDialogFlags, style);
        dialog.Setup(&values, ItemPick::kModeAll);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted)
        return false;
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
    FCRef<DItem> item(values->mItem);
    values->mItem = nullptr;
    if (!accepted || item == nullptr)
        return false;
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
    if (edited == nullptr)
        return false;
    ReplaceItem(mTreasure.get(), item, edited.get());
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
            changed = mTreasure->RemoveItem(row->GetItem()) == 0;
            FillGeneratedList();
        } else if (row->GetData() == kRowCoins) {
            const DCoinType coin = row->GetCoinData().GetCoinType();
            changed = mTreasure->GetCurrencyAmount(coin) != 0;
            mTreasure->SetCurrencyAmount(coin, 0);
            FillGeneratedList();
        }
    }
    UpdateActionButtons();
    return changed;
}
