/*
 * Makes the pickers work on the forms of ItemPickForms: ItemPick lists the item-generator types
 * from the database, with the magic types under a Magic folder, and on accept copies the chosen
 * type's fields into a DItemGeneratorValues. ItemPickMundane lists the non-magic records of one
 * item kind, lets the user build a to list and turns that list into DItems through AddChosenItems.
 * ItemEditMundane edits an item's primary market price, and CurrencyPick loads and saves four coin
 * amounts. Each picker needs its Setup or Load call before it is shown and its results read after
 * it closes. Every query goes through ItemPickersRunQuery.
 */
#include "editor/common/ItemPickers.h"
#include "editor/common/FormParts.h"

#include "System/Style.h"
#include "System/UIListItems.h"
#include "core/character/DCharacter.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/documents/DTreasure.h"
#include "core/odbc/Odbc.h"
#include "core/records/DItem.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DItemCollection.h"
#include "core/records/DItemInfo.h"
#include "core/records/DRecordRow.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/database/DSimpleInfo.h"
#include "core/rules/DHandBook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Runs a SELECT on the one connection; a failure shows "Query failed" and keeps what read
// did so far.
template <class ReadRow> void ItemPickersRunQuery(const QString& sql, ReadRow&& read)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    // Without a connection the read callback never runs, so the caller sees no rows, such as an
    // empty type list.
    if (connection == nullptr)
        return;
    try {
        // The statement is released when the scope ends, also when reading throws.
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        read(rows);
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
}

void ApplyStyle(QWidget* widget, int style)
{
    // When GetStyle has no style for the number, the widget keeps the application style.
    if (QStyle* windowStyle = GetStyle(style))
        widget->setStyle(windowStyle);
}

void SetUpPickColumns(QTreeWidget* list)
{
    // Column 0 can be resized by the user and starts at 150 pixels; the cost column is 60 pixels,
    // with its header right-aligned to match the cost cells.
    list->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    list->setColumnWidth(0, 150);
    list->setColumnWidth(1, 60);
    list->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

// The item table of a mundane kind; -1 for a kind the picker has no list of.
int MundaneTable(int kind)
{
    // Coins and generic items map to -1, and FillFromList then leaves the from list empty.
    switch (kind) {
    case kItemWeapon: return kTableInfoWeapons;
    case kItemArmor: return kTableInfoArmor;
    case kItemShield: return kTableInfoShield;
    case kItemGoods: return kTableInfoGoods;
    case kItemArt: return kTableInfoArtObjects;
    case kItemGem: return kTableInfoGem;
    default: return -1;
    }
}

} // namespace

// ---- ItemPick ----

ItemPick::ItemPick(QWidget* parent, const char* name, bool modal, int flags, int style) : ItemPickBase(parent, name, modal, flags)
{
    ApplyStyle(this, style);
    // Rows stay in the order they are made.
    mItemTypeList->setSortingEnabled(false);
    // OK follows the selection rather than the current row, using the first selected row or null.
    connect(mItemTypeList, &QTreeWidget::itemSelectionChanged, this,
            [this] { ItemSelected(mItemTypeList->selectedItems().value(0)); });
    connect(mItemTypeList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { ItemDoubleClicked(item); });
}

ItemPick::~ItemPick() = default;

bool ItemPick::HasMagicPage(int magicId)
{
    // Magic ids in two ranges count, potion to wondrous and weapon to custom material; Setup drops
    // magic types whose id falls outside both.
    return (magicId >= kMagicPotion && magicId <= kMagicWondrous) || (magicId >= kMagicWeapon && magicId <= kMagicCustomMaterial);
}

void ItemPick::Setup(DItemGeneratorValues* values, int mode)
{
    mValues = values;
    struct Row
    {
        int id;
        QString name;
        bool magic;
    };
    QList<Row> rows;
    // The query's name order survives the stable sort within each of the mundane and magic groups.
    const QString sql = QStringLiteral("SELECT Id, Name, IsMagic, ItemType, MagicId FROM %1 ORDER BY Name")
                            .arg(DDatabase::GetTableName(kTableTypesItemGenerator));
    ItemPickersRunQuery(sql, [&](odbc::ResultSet* result) {
        while (result->next()) {
            const int type = result->getInt(QStringLiteral("ItemType"));
            // Character mode hides coins, generic items, art and gems; monster mode hides the same
            // but keeps coins; any other mode keeps every type.
            if (mode == kModeCharacter && (type == kItemCoins || type == kItemGeneric || type == kItemArt || type == kItemGem))
                continue;
            if (mode == kModeMonster && (type == kItemGeneric || type == kItemArt || type == kItemGem))
                continue;
            // Any non-zero value is magic, however the database stores true.
            const bool magic = result->getLong(QStringLiteral("IsMagic")) != 0;
            if (magic && !HasMagicPage(result->getInt(QStringLiteral("MagicId"))))
                continue;
            rows.append({result->getInt(QStringLiteral("ID")), DRecordRow::ShownString(result, QStringLiteral("NAME")), magic});
        }
    });
    // Mundane kinds first, then the folder of the magic ones, each in name order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return !a.magic && b.magic; });
    UIListViewItem* last = nullptr;
    UIListViewItem* lastMagic = nullptr;
    for (const Row& row : rows) {
        UIListViewItem* item = nullptr;
        if (row.magic) {
            UIListViewItem* folder = GetMagicFolder();
            // Inserting after the previous row keeps the sorted order. The folder is made on the
            // first magic row and, since every mundane row comes before it, it is added after the
            // last of them.
            item = lastMagic != nullptr ? new UIListViewItem(folder, lastMagic) : new UIListViewItem(folder);
            lastMagic = item;
        } else {
            item = last != nullptr ? new UIListViewItem(mItemTypeList, last) : new UIListViewItem(mItemTypeList);
            last = item;
        }
        item->setText(0, row.name);
        // The row keeps the type's id; the folder holds -1, which ItemSelected and accept treat as
        // a row that can't be chosen.
        item->SetData(row.id);
    }
    // Null when no magic type passed the filters.
    if (mMagicFolder != nullptr)
        mMagicFolder->setExpanded(true);
    // As wide as the longest kind with its indentation, beside the scroll bar.
    mItemTypeList->resizeColumnToContents(0);
    // The width needed is the widest name plus both frame edges plus a scroll bar. Example: 150 +
    // 2 × 1 + 16 = 168, so a list 140 pixels wide makes the dialog 28 pixels wider.
    const int list = mItemTypeList->columnWidth(0) + 2 * mItemTypeList->frameWidth() +
                     mItemTypeList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mItemTypeList);
    if (list > mItemTypeList->width())
        resize(width() + list - mItemTypeList->width(), height());
    Util::UpdateSelectionStatus(mItemTypeList);
    // OK's initial state is set here directly, because no selection change has been signalled yet.
    ItemSelected(mItemTypeList->selectedItems().value(0));
}

UIListViewItem* ItemPick::GetMagicFolder()
{
    if (mMagicFolder == nullptr) {
        // The folder is placed after the current last top-level row.
        auto* last = Util::GetLastItem(mItemTypeList);
        mMagicFolder = last != nullptr ? new UIListViewItem(mItemTypeList, last) : new UIListViewItem(mItemTypeList);
        mMagicFolder->setText(0, tr("Magic"));
        mMagicFolder->SetData(-1);
        mMagicFolder->setExpanded(true);
    }
    return mMagicFolder;
}

void ItemPick::ItemSelected(QTreeWidgetItem* item)
{
    const auto* row = dynamic_cast<UIListViewItem*>(item);
    // OK is enabled only for a row with an id of 0 or more; the folder and an empty selection
    // disable it.
    mOkButton->setEnabled(row != nullptr && row->GetData() >= 0);
}

void ItemPick::ItemDoubleClicked(QTreeWidgetItem*)
{
    // A double click on the folder does nothing, because OK stays disabled for it.
    if (mOkButton->isEnabled())
        accept();
}

void ItemPick::accept()
{
    setFocus();
    const auto* row = dynamic_cast<UIListViewItem*>(mItemTypeList->selectedItems().value(0));
    // The values are filled only for a real type row; the dialog is accepted either way.
    if (row != nullptr && row->GetData() >= 0)
        FillValues(row->GetData());
    QDialog::accept();
}

void ItemPick::FillValues(int id)
{
    // Nothing is filled when Setup was given no values.
    if (mValues == nullptr)
        return;
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE (Id=%2)").arg(DDatabase::GetTableName(kTableTypesItemGenerator)).arg(id);
    ItemPickersRunQuery(sql, [&](odbc::ResultSet* result) {
        // When no row has the id, mValues keeps what it held.
        if (!result->next())
            return;
        // The same non-zero rule for magic as in Setup.
        mValues->mIsMagic = result->getLong(QStringLiteral("IsMagic")) != 0;
        mValues->mItemType = result->getInt(QStringLiteral("ItemType"));
        mValues->mMagicId = result->getInt(QStringLiteral("MagicId"));
        mValues->mRangeId = result->getInt(QStringLiteral("RangeId"));
    });
}

// ---- ItemPickMundane ----

ItemPickMundane::ItemPickMundane(QWidget* parent, const char* name, bool modal, int flags, int style)
    : ItemPickMundaneBase(parent, name, modal, flags)
{
    ApplyStyle(this, style);
    SetUpPickColumns(mFromList);
    SetUpPickColumns(mToList);
    // A click on the current row selects it without making it current.
    connect(mFromList, &QTreeWidget::itemSelectionChanged, this, &ItemPickMundane::UpdateActionButtons);
}

ItemPickMundane::~ItemPickMundane() = default;

void ItemPickMundane::Setup(int itemType)
{
    // A generic item type starts the list on armor.
    mKind = itemType == kItemGeneric ? kItemArmor : itemType;
    FillKindCombo();
    FillFromList();
}

void ItemPickMundane::FillKindCombo()
{
    // Art and gem lists have no kind box, so their kind stays fixed.
    if (mKind == kItemArt || mKind == kItemGem) {
        mCombo1->hide();
        return;
    }
    QListWidget* list = Util::ListBox(mCombo1);
    // A kind whose info row is not found gets no entry; each entry holds its kind, which
    // Combo1Changed reads back.
    for (int type : {kItemArmor, kItemShield, kItemWeapon, kItemGoods}) {
        DSimpleInfo info;
        if (!DDatabase::GetInfo(kTableTypesItem, type, &info))
            continue;
        auto* item = new UIListBoxItem(info.GetInfoName());
        list->addItem(item);
        item->SetData(type);
    }
    // The box shows the kind the list starts with.
    Util::SetCurrentItemWithData(mCombo1, mKind);
}

void ItemPickMundane::FillFromList()
{
    // Only the from list is cleared, so rows chosen under one kind stay in the to list when the
    // kind changes.
    mFromList->clear();
    const int table = MundaneTable(mKind);
    if (table >= 0) {
        QString sql = QStringLiteral("SELECT Guid, Name, CoinCount, CoinType FROM %1").arg(DDatabase::GetTableName(table));
        // Only the weapon, armor and shield tables are limited to non-magic rows.
        if (mKind == kItemWeapon || mKind == kItemArmor || mKind == kItemShield)
            sql += QStringLiteral(" WHERE (IsMagic=0)");
        ItemPickersRunQuery(sql, [&](odbc::ResultSet* rows) {
            while (rows->next()) {
                const QUuid guid = rows->getGUID(QStringLiteral("Guid"));
                // Rows without a Guid are skipped, since the to list names its items by their
                // Guid.
                if (guid.isNull())
                    continue;
                DCoinData cost;
                cost.SetCoinCount(rows->getInt(QStringLiteral("CoinCount")));
                cost.SetCoinType(DCoinType(rows->getInt(QStringLiteral("CoinType"))));
                auto* item = new PickItem(mFromList);
                item->SetItem(DItemType(mKind), guid);
                item->SetCost(cost);
                item->setText(0, DRecordRow::ShownString(rows, QStringLiteral("Name")));
                item->setText(1, DHandBook::BuildCoinString(cost.GetCoinCount(), cost.GetCoinType()));
                item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            }
        });
    }
    // Clearing dropped any selection, so the buttons are brought up to date even when no query
    // ran.
    UpdateActionButtons();
}

void ItemPickMundane::Combo1Changed(int)
{
    const int kind = Util::GetCurrentItemData(mCombo1);
    // An entry without data leaves the kind and the list as they are.
    if (kind < 0)
        return;
    mKind = kind;
    FillFromList();
}

void ItemPickMundane::PerformAction(int id)
{
    switch (id) {
    case formparts::kActionAdd: AddSelectedItem(); break;
    case formparts::kActionRemove: RemoveSelectedItem(); break;
    case formparts::kActionClear: ClearToList(); break;
    default: break;
    }
    // Runs after every action, including ids the switch ignores.
    UpdateActionButtons();
}

void ItemPickMundane::AddSelectedItem()
{
    // With nothing selected nothing is added. The type, Guid, cost and both texts are copied, and
    // the same row can be added more than once as separate entries.
    auto* from = dynamic_cast<PickItem*>(mFromList->selectedItems().value(0));
    if (from == nullptr)
        return;
    auto* item = new PickItem(mToList);
    item->SetItem(from->GetItemType(), from->GetItemGuid());
    item->SetCost(from->GetCost());
    item->setText(0, from->text(0));
    item->setText(1, from->text(1));
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
}

// Deleting a tree item takes it out of its list; with nothing selected the pointer is null and the
// delete does nothing.
void ItemPickMundane::RemoveSelectedItem() { delete mToList->selectedItems().value(0); }

void ItemPickMundane::ClearToList() { mToList->clear(); }

void ItemPickMundane::FromItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void ItemPickMundane::ToItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void ItemPickMundane::UpdateActionButtons()
{
    mAddButton->setEnabled(!mFromList->selectedItems().isEmpty());
    mRemoveButton->setEnabled(!mToList->selectedItems().isEmpty());
    // Clear is enabled whenever the to list has rows, selected or not.
    mClearButton->setEnabled(mToList->topLevelItemCount() > 0);
}

void ItemPickMundane::AddChosenItems(DItemCollection* collection)
{
    if (collection == nullptr)
        return;
    for (int i = 0; i < mToList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<PickItem*>(mToList->topLevelItem(i));
        if (row == nullptr)
            continue;
        // One new DItem is made per row of the to list, in list order.
        FCRef<DItem> item(new DItem);
        DItemInfo* info = nullptr;
        FCRef<DItemInfo> built;
        switch (row->GetItemType()) {
        // Weapons, armor and shields take their info from the database by Guid; goods, art and
        // gems get info built by DHandBook, which built holds for the rest of this iteration.
        case kItemWeapon: info = DDatabase::GetWeaponInfo(row->GetItemGuid()); break;
        case kItemArmor: info = DDatabase::GetArmorInfo(row->GetItemGuid()); break;
        case kItemShield: info = DDatabase::GetShieldInfo(row->GetItemGuid()); break;
        case kItemGoods:
        case kItemArt:
        case kItemGem:
            built.reset(DHandBook::BuildItemInfo(row->GetItemType(), row->GetItemGuid()));
            info = built.get();
            break;
        default: break;
        }
        // The chosen cost is added only to an item that has info.
        if (info != nullptr) {
            item->SetItemInfo(info);
            item->AddMarketCost(row->GetCost());
        }
        collection->AddItem(item.get());
    }
}

// ---- ItemEditMundane ----

ItemEditMundane::ItemEditMundane(QWidget* parent, const char* name, bool modal, int flags, int style)
    : ItemEditMundaneBas(parent, name, modal, flags)
{
    ApplyStyle(this, style);
}

ItemEditMundane::~ItemEditMundane() = default;

void ItemEditMundane::Setup(DItem** item)
{
    // If either pointer is null, the controls stay empty and accept changes nothing.
    mItem = item;
    if (mItem == nullptr || *mItem == nullptr)
        return;
    mName->setText((*mItem)->GetItemDescription());
    Util::FillComboWithCoins(mCoinType);
    DCoinData main;
    (*mItem)->GetPrimaryCostCoinData(main);
    // A coin type that is not in the box gives index -1, which is raised to 0, the box's first
    // coin.
    mCoinType->setCurrentIndex(std::max(0, Util::GetIndexOfItemWithData(mCoinType, main.GetCoinType())));
    mCoinCount->setValue(main.GetCoinCount());
    // The count is read back after setValue, so it is the value the box clamped. Example: a price
    // of 150000 shows as 99999, and accept leaves the price unchanged.
    mShownCount = mCoinCount->value();
    mShownType = Util::GetCurrentItemData(mCoinType);
}

void ItemEditMundane::accept()
{
    // A number still being typed is taken.
    mCoinCount->interpretText();
    setFocus();
    // With no coin type chosen, type is negative and the price is not written.
    const int type = Util::GetCurrentItemData(mCoinType);
    // Unchanged, the price stays whole: it may hold more coins than the one shown.
    if (mItem != nullptr && *mItem != nullptr && type >= 0 && (mCoinCount->value() != mShownCount || type != mShownType))
        (*mItem)->SetMarketCost(mCoinCount->value(), DCoinType(type));
    QDialog::accept();
}

// ---- CurrencyPick ----

CurrencyPick::CurrencyPick(QWidget* parent, const char* name, bool modal, int flags, int style)
    : CurrencyPickBase(parent, name, modal, flags)
{
    ApplyStyle(this, style);
}

CurrencyPick::~CurrencyPick() = default;

void CurrencyPick::Load(const DCurrency& purse)
{
    // The loaded purse is kept so that Amount can tell untouched boxes apart.
    mLoaded = purse;
    mHasLoaded = true;
    mPP->setValue(purse.GetAmount(kCoinPlatinum));
    mGP->setValue(purse.GetAmount(kCoinGold));
    mSP->setValue(purse.GetAmount(kCoinSilver));
    mCP->setValue(purse.GetAmount(kCoinCopper));
}

void CurrencyPick::LoadFromTreasure(DTreasure* treasure)
{
    if (treasure == nullptr)
        return;
    DCurrency purse;
    // Every coin type value from kCoinCopper to kCoinPlatinum is read from the treasure.
    for (int type = kCoinCopper; type <= kCoinPlatinum; ++type)
        purse.SetAmount(DCoinType(type), treasure->GetCurrencyAmount(DCoinType(type)));
    Load(purse);
}

void CurrencyPick::LoadFromCharacter(DCharacter* character)
{
    if (character == nullptr)
        return;
    DCurrency purse;
    for (int type = kCoinCopper; type <= kCoinPlatinum; ++type)
        purse.SetAmount(DCoinType(type), character->GetCurrencyAmount(DCoinType(type)));
    Load(purse);
}

int CurrencyPick::Amount(DCoinType type) const
{
    // Any type other than platinum, gold or silver reads the copper box.
    const QSpinBox* spin = type == kCoinPlatinum ? mPP : type == kCoinGold ? mGP : type == kCoinSilver ? mSP : mCP;
    const int value = spin->value();
    if (mHasLoaded) {
        const int loaded = mLoaded.GetAmount(type);
        // An amount outside the box's range that the user left alone is kept as it was.
        if (value == std::clamp(loaded, spin->minimum(), spin->maximum()))
            return loaded;
    }
    return value;
}

void CurrencyPick::SaveToTreasure(DTreasure* treasure)
{
    if (treasure == nullptr)
        return;
    // All four amounts are written, platinum first.
    for (DCoinType type : {kCoinPlatinum, kCoinGold, kCoinSilver, kCoinCopper})
        treasure->SetCurrencyAmount(type, Amount(type));
}

void CurrencyPick::SaveToCharacter(DCharacter* character)
{
    if (character == nullptr)
        return;
    for (DCoinType type : {kCoinPlatinum, kCoinGold, kCoinSilver, kCoinCopper})
        character->SetCurrencyAmount(type, Amount(type));
}
