/*
 * Helpers shared by the treasure tests. The Make functions build DItems by hand, or through the
 * magic item dialog, and hand each to the caller. Rows, FindRow and Select read and drive any
 * QTreeWidget as text, so tests compare whole lists as string lists and pick rows by their
 * column-0 text. TestList builds the list, total label and Edit and Remove buttons that
 * TreasureUtil reaches through its getters, then calls SetupControls once they exist.
 */
#include "tests/editor-treasure/TreasureTestSupport.h"

#include "tests/editor-treasure/TreasureWorld.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/MagicItemGenerator.h"
#include "editor/common/MagicItemL1.h"
#include "core/records/DCursedData.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DItem.h"
#include "core/records/DItemInfo.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DWondrousInfo.h"

#include <QSpinBox>
#include <QVBoxLayout>

DItem* MakeItem(DItemType type, const QString& name, int gold)
{
    FCRef<DItemInfo> record;
    // Goods take a DGoodsInfo record. Every other type takes a DSimpleItemInfo carrying the given
    // type.
    if (type == kItemGoods) {
        record.reset(new DGoodsInfo);
    } else {
        auto* simple = new DSimpleItemInfo;
        record.reset(simple);
        simple->SetSimpleItemType(type);
    }
    record->SetItemName(FCString(name));
    auto* item = new DItem;
    item->SetItemInfo(record.get());
    // The cost is set in gold, so MakeItem(kItemGem, name, 10) costs 10 gp.
    item->SetMarketCost(gold, kCoinGold);
    return item;
}

DItem* MakeCursedItem(const QString& name, const QString& description)
{
    FCRef<DWondrousInfo> record(new DWondrousInfo);
    record->SetItemName(FCString(name));
    FCRef<DCursedData> curse(new DCursedData);
    curse->SetCurseType(1);
    curse->SetCurseDescription(FCString(description));
    record->SetCursedData(curse.get());
    auto* item = new DItem;
    item->SetItemInfo(record.get());
    item->SetMarketCost(2500, kCoinGold);
    return item;
}

DItem* MakeMagicLongsword(int bonus)
{
    // The values ask for a magic custom weapon before Setup reads them.
    DItemGeneratorValues values;
    values.mIsMagic = true;
    values.mItemType = kItemMagic;
    values.mMagicId = kMagicCustomWeapon;
    MagicItemGenerator dialog(nullptr, "MagicItemGen", true, DialogFlags::kCloseButtonOnly, 5);
    dialog.Setup(&values);
    MagicItemL1* page = dialog.GetL1Page();
    // Null when the dialog has no first page or no "Longsword" row. The screenshot test checks for
    // null before adding the sword.
    if (page == nullptr)
        return nullptr;
    QTreeWidgetItem* longsword = FindRow(page->mItemList, QStringLiteral("Longsword"));
    if (longsword == nullptr)
        return nullptr;
    Select(page->mItemList, longsword);
    page->mBonus->setValue(bonus);
    // accept() leaves the made item in values.mItem. The pointer passes to the caller and the
    // field is cleared.
    dialog.accept();
    DItem* item = values.mItem;
    values.mItem = nullptr;
    return item;
}

namespace {
void AddRows(QTreeWidgetItem* row, int depth, QStringList& lines)
{
    // One line per row, indented two spaces per level: a child of a group reads "  name | cost".
    lines << QString(depth * 2, QLatin1Char(' ')) + row->text(0) + QStringLiteral(" | ") + row->text(1);
    for (int i = 0; i < row->childCount(); ++i)
        AddRows(row->child(i), depth + 1, lines);
}

QTreeWidgetItem* Find(QTreeWidgetItem* row, const QString& text)
{
    // Pre-order, depth-first search: a row is checked before its children, and the first match
    // wins.
    if (row->text(0) == text)
        return row;
    for (int i = 0; i < row->childCount(); ++i)
        if (QTreeWidgetItem* found = Find(row->child(i), text))
            return found;
    return nullptr;
}
} // namespace

QStringList Rows(QTreeWidget* view)
{
    QStringList lines;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        AddRows(view->topLevelItem(i), 0, lines);
    return lines;
}

QTreeWidgetItem* FindRow(QTreeWidget* view, const QString& text)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = Find(view->topLevelItem(i), text))
            return found;
    return nullptr;
}

void Select(QTreeWidget* view, QTreeWidgetItem* row)
{
    // Clearing first leaves the given row as the only selected one. A null row leaves nothing
    // selected.
    view->clearSelection();
    view->setCurrentItem(row);
    if (row != nullptr)
        row->setSelected(true);
}

TestList::TestList()
{
    mList = new QTreeWidget(this);
    mList->setHeaderLabels({QStringLiteral("Treasure"), QStringLiteral("Cost")});
    mList->setSortingEnabled(true);
    // The list sorts by name, ascending, from the start.
    mList->sortByColumn(0, Qt::AscendingOrder);
    mTotal = new QLabel(QStringLiteral("0 gp"), this);
    mEdit = new QPushButton(QStringLiteral("Edit"), this);
    mRemove = new QPushButton(QStringLiteral("Remove"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList);
    layout->addWidget(mTotal);
    layout->addWidget(mEdit);
    layout->addWidget(mRemove);
    // SetupControls runs last, after every widget the getters return has been made.
    SetupControls();
}
