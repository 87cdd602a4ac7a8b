/*
 * Runs the purchase page: the list above offers what can be bought of the kind and sub kind the
 * two combo boxes choose, and the grouped list below holds what the character has. Buying, selling
 * and clearing go through DPurchaseCatalogue, and each is followed by refreshing the purse, the
 * prices and the carried weight. UpdateCosts reprices and greys the offered rows under the terms
 * BuyTerms gathers: the chosen size, the humanoid build and buying for free. FillFromList resets
 * the bookkeeping of table rows before the rows are made, and SetFromRowHeights and UpdateCosts
 * read that bookkeeping afterwards. For a monster, buys are free, the purse is hidden and coins
 * appear as rows.
 */
#include "editor/character/CharInvFrame.h"
#include "editor/common/FormParts.h"

#include "System/FCReport.h"
#include "editor/character/CharPages.h"
#include "editor/character/CharTreasureDialog.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/ItemPickers.h"
#include "editor/common/MagicItemGenerator.h"
#include "editor/common/PageArea.h"
#include "editor/common/RowChosen.h"
#include "editor/common/RowHeights.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/documents/DTreasure.h"
#include "core/odbc/Odbc.h"
#include "core/records/DArmorShieldBaseInfo.h"
#include "core/records/DCoinInfo.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DItemCollection.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QSet>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTreeWidget>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

namespace {

CharFrame* MakePurchasePage(QWidget* parent) { return new CharInvFrame(parent); }
// Runs during static initialization, so CharPages knows how to make the purchase page before any
// window asks for one.
const bool gInvRegistered = CharPages::Register(CharPages::kPurchase, &MakePurchasePage);

// Title bar and system menu.
constexpr int kInvDialogFlags = 432;

// The weight is printed with up to 6 significant digits: 12.5f gives "12.5 lb." and 0.1f gives
// "0.1 lb.", not the float's long expansion.
QString InvWeightText(float weight) { return QString::number(double(weight), 'g', 6) + QStringLiteral(" lb."); }

// Null for a null row and for any row that is not an InventoryItem, such as a group heading.
InventoryItem* AsInventory(QTreeWidgetItem* row) { return dynamic_cast<InventoryItem*>(row); }

// Null when nothing is selected; with several rows selected, the first in the selection's order.
QTreeWidgetItem* InvSelected(QTreeWidget* view)
{
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

// A row priced beyond the character's money is unusable, unless bought for free.
int PriceState(const DPurchaseCatalogue& catalogue, const DPurchaseCatalogue::Terms& terms, qint64 price)
{
    // 0 means usable; the unusable bit is the only state this sets.
    return catalogue.CanPay(price, terms) ? 0 : UIItemBase::StateUnusable;
}

// Masks the unusable bit, so 0 means usable. A null row yields 1, which every caller reads as not
// usable.
int UsableState(UIItemBase* row) { return row != nullptr ? row->GetItemState() & UIItemBase::StateUnusable : 1; }

} // namespace

CharInvFrame::CharInvFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharInvFrameBase(parent, name, flags)
{
    Q_UNUSED(gInvRegistered);
    connect(mCombo1, &QComboBox::activated, this, &CharInvFrame::ItemTypeChanged);
    connect(mCombo2, &QComboBox::activated, this, &CharInvFrame::ItemSubTypeChanged);
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* current) { FromItemSelected(current); });
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &CharInvFrame::PerformAction);
    // Selection changes pass the first selected row, not the current item, so the buttons follow
    // the actual selection.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(InvSelected(mToList)); });
    // A click on the check box changes the row; the change is the user's carrying choice.
    connect(mToList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) {
        if (column == 0)
            ToItemClicked(row);
    });
    connect(mAddItem, &QPushButton::clicked, this, &CharInvFrame::AddCustomItem);
    connect(mMasterwork, &QCheckBox::toggled, this, &CharInvFrame::ToggleMasterwork);
    connect(mBuyForFree, &QCheckBox::toggled, this, &CharInvFrame::ToggleBuyForFree);
    connect(mOverrideSize, &QCheckBox::toggled, this, &CharInvFrame::ToggleOverrideSize);
    connect(mSize, &QComboBox::activated, this, &CharInvFrame::SizeChanged);
    connect(mTreasureButton, &QPushButton::clicked, this, &CharInvFrame::AddTreasure);
    connect(mProficient, &QCheckBox::toggled, this, &CharInvFrame::ToggleProficient);
    connect(mHumanoid, &QCheckBox::toggled, this, &CharInvFrame::ToggleHumanoid);
    // A click shows help even on a row that is already selected, when the selection signal does
    // not fire.
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { FromItemHelp(row); });
    mFromColumns = new ContentColumns(mFromList);
    // The names as wide as they are (a ring's name is long), and wider where the list has room;
    // the list as wide as its columns, so that none lies beyond its edge.
    mFromColumns->SetNameColumn(0);
    mFromColumns->SetWidthToColumns();
    WatchRowHeights(mFromList);
    // Both lists sort by name, and by the column whose heading the user clicks.
    for (QTreeWidget* list : {mFromList, mToList}) {
        list->header()->setSectionsClickable(true);
        list->header()->setSortIndicatorShown(true);
        list->header()->setSortIndicator(0, Qt::AscendingOrder);
    }
    // The user's sort column and order are kept here, because FillFromList turns sorting off and
    // clears the list, and restores them afterwards.
    connect(mFromList->header(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        mFromSortColumn = column;
        mFromSortOrder = order;
    });
    // The held items stay sorted; the group headings keep their own order through
    // UIListViewOrderedItem.
    mToList->setSortingEnabled(true);
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { ToItemHelp(row); });

    mToList->setHeaderLabels({tr("Name"), tr("Value"), tr("Weight"), tr("Size")});
    // The names whole, the group headings too, and the room the value, weight and size columns
    // leave; the list as wide as its columns.
    ContentColumns::NamesFirstWhole(mToList);
    // The headings of the value, weight and size columns are aligned right, like the cells
    // AddToListRow aligns in those columns.
    mToList->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    mToList->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    mToList->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    mToList->setRootIsDecorated(true);
}

CharInvFrame::~CharInvFrame() = default;

// False when there is no character.
bool CharInvFrame::IsMonster() const { return mCharacter != nullptr && mCharacter->HasInfoFlag(1); }

int CharInvFrame::DialogStyle() const { return mCharacter != nullptr && mCharacter->IsMonsterClassOnly() ? 7 : 1; }

DSizeType CharInvFrame::CharacterSize() const
{
    // A character without a size record counts as medium, as the rules engine counts him.
    const DSizeInfo* size = mCharacter != nullptr ? mCharacter->GetSizeInfo() : nullptr;
    return size != nullptr ? DSizeType(size->GetSizeId()) : kSizeMedium;
}

DSizeType CharInvFrame::ChosenSize() const
{
    // Gear of the character's own size unless the user overrides it.
    return mOverrideSize->isChecked() ? DSizeType(Util::GetCurrentItemData(mSize)) : CharacterSize();
}

// Moves the size box to the character's size and returns true only when it moved. It returns false
// while the user overrides the size or when the box already shows that size. HandleChanges passes
// this result on as sizeChanged, so rows are resized only when needed.
bool CharInvFrame::ShowCharacterSize()
{
    if (mOverrideSize->isChecked() || Util::GetCurrentItemData(mSize) == CharacterSize())
        return false;
    Util::SetCurrentItemWithData(mSize, CharacterSize());
    return true;
}

// For magic items, the sub kind, which is a magic type, is mapped by DHandBook to an item type,
// and that type picks the columns and the row builders. Any other kind stands for itself.
DItemType CharInvFrame::GetBaseItemType() const
{
    return mItemType == kItemMagic ? DHandBook::GetItemTypeForMagicType(DMagicType(mSubType)) : DItemType(mItemType);
}

int CharInvFrame::GetHelpId() { return ItemPageHelp::Topic(mCharacter, 7, 49); }

void CharInvFrame::ClearHelpText() { mItemHelp.Refresh(mHelpBrowser); }

// ---- Showing the page ----

void CharInvFrame::SetCharacter(DCharacter* character)
{
    // The base class stores the character in mCharacter, which every method below reads.
    CharFrame::SetCharacter(character);
    if (mCharacter == nullptr)
        return;
    // The lists and combo boxes are rebuilt only when the page is marked for update. The buttons,
    // help and purse are refreshed every time the page is shown.
    if (NeedsUpdate()) {
        FillItemTypeCombo();
        FillSubTypeCombo();
        // The size box is filled from the size table, with each row's data being its ID, which
        // ChosenSize reads back as a DSizeType.
        Util::FillComboWithTable(mSize, kTableInfoSize, 0, INT_MAX, FCString("ID"), FCString());
        // The greyed box names the size the gear is made for: the character's.
        Util::SetCurrentItemWithData(mSize, CharacterSize());
        mSize->setEnabled(mOverrideSize->isChecked());
        mEditButton->hide();
        const bool monster = IsMonster();
        // A character buys and sells against a purse that is shown on the page; a monster instead
        // gets the treasure button and coin rows.
        if (!monster) {
            mAddButton->setText(tr("&Buy"));
            mRemoveButton->setText(tr("&Sell"));
            mTreasureButton->hide();
            mBuyForFree->show();
            for (QWidget* money : {static_cast<QWidget*>(mPP), static_cast<QWidget*>(mGP), static_cast<QWidget*>(mSP),
                                   static_cast<QWidget*>(mCP), static_cast<QWidget*>(mPPLabel), static_cast<QWidget*>(mGPLabel),
                                   static_cast<QWidget*>(mSPLabel), static_cast<QWidget*>(mCPLabel)})
                money->show();
        } else {
            mTreasureButton->show();
            // The treasure button is enabled only when the monster's race has treasure.
            mTreasureButton->setEnabled(mCharacter->GetRace() != nullptr && mCharacter->GetRace()->HasTreasure());
            {
                // Blocked so that ToggleBuyForFree does not reprice before the lists are filled; a
                // monster always takes items for free.
                const QSignalBlocker block(mBuyForFree);
                mBuyForFree->setChecked(true);
            }
            mBuyForFree->hide();
            for (QWidget* money : {static_cast<QWidget*>(mPP), static_cast<QWidget*>(mGP), static_cast<QWidget*>(mSP),
                                   static_cast<QWidget*>(mCP), static_cast<QWidget*>(mPPLabel), static_cast<QWidget*>(mGPLabel),
                                   static_cast<QWidget*>(mSPLabel), static_cast<QWidget*>(mCPLabel)})
                money->hide();
        }
        // The offered list comes first, and marking the page up to date comes only after both
        // lists are filled.
        FillFromList();
        FillToList();
        SetNeedsUpdate(false);
        UpdateWeight();
    }
    UpdateButtons();
    ClearHelpText();
    UpdateMoney();
}

// Finds the size the page needs to show any kind and sub kind. It fills the offered list with each
// choice in turn and keeps the largest width and the largest height seen, which may come from
// different kinds: 700×400 for weapons and 650×450 for armour give 700×450. The user's kind and
// sub kind are restored before it returns.
QSize CharInvFrame::LeastForEveryChoice()
{
    if (mCharacter == nullptr)
        return {};
    const int kind = mItemType;
    const int subKind = mSubType;
    QSize least;
    // The nested layouts forget what they measured for the kind before only as the page's
    // layout is activated.
    const auto relayout = [this] {
        ContentColumns::FitWithin(this);
        if (QLayout* pageLayout = layout()) {
            pageLayout->invalidate();
            pageLayout->activate();
        }
    };
    const auto measure = [this, &least, &relayout] {
        FillFromList();
        relayout();
        // expandedTo keeps the larger of each dimension separately.
        least = least.expandedTo(PageAreaFit::Needed({this}));
    };
    {
        // The boxes follow the kind measured; they tell no one.
        const QSignalBlocker blockKinds(mCombo1);
        const QSignalBlocker blockSubKinds(mCombo2);
        for (int row = 0; row < mCombo1->count(); ++row) {
            mCombo1->setCurrentIndex(row);
            mItemType = Util::GetCurrentItemData(mCombo1);
            FillSubTypeCombo();
            // A kind without a sub kind box, or goods with no sub kind left in the box, is
            // measured once.
            if (mCombo2->isHidden() || mCombo2->count() == 0) {
                measure();
                continue;
            }
            for (int subRow = 0; subRow < mCombo2->count(); ++subRow) {
                mCombo2->setCurrentIndex(subRow);
                mSubType = Util::GetCurrentItemData(mCombo2);
                measure();
            }
        }
        // FillItemTypeCombo reselects the restored kind. The sub kind is then read back from the
        // box, so if the saved sub kind is no longer offered, mSubType takes whatever the box
        // shows.
        mItemType = kind;
        FillItemTypeCombo();
        FillSubTypeCombo();
        Util::SetCurrentItemWithData(mCombo2, subKind);
        mSubType = Util::GetCurrentItemData(mCombo2);
    }
    // The final fill, with the restored filters, runs after the blockers are gone, and the page is
    // laid out for it.
    FillFromList();
    relayout();
    return least;
}

void CharInvFrame::HandleChanges()
{
    // The character was read or reshaped: the rows may hold items it no longer has.
    if (GetChangeFlags().testAnyFlag(DCharacter::kChangeEverything)) {
        // The flags are cleared first; the page is then only marked, and a hidden page is refilled
        // the next time SetCharacter runs.
        ClearChangeFlags();
        SetNeedsUpdate(true);
        if (!isHidden() && mCharacter != nullptr)
            SetCharacter(mCharacter);
        return;
    }
    if (mCharacter != nullptr) {
        // A race or template may have made him bigger or smaller: the gear follows.
        const bool resized = ShowCharacterSize();
        // With the proficiency box checked, the weapons offered depend on the character, so the
        // list is rebuilt instead of repriced.
        if (mProficient->isChecked())
            FillFromList();
        else
            UpdateCosts(false, resized, false);
    }
    ClearChangeFlags();
}

// ---- Filters ----

void CharInvFrame::FillItemTypeCombo()
{
    Util::FillComboWithTable(mCombo1, kTableTypesInventoryItem, 0, INT_MAX, FCString("ItemType"), FCString());
    // The box shows the kind the page lists.
    Util::SetCurrentItemWithData(mCombo1, mItemType);
}

void CharInvFrame::FillSubTypeCombo()
{
    // Goods are the one kind whose sub kinds are pruned after the box is filled.
    if (mItemType == kItemGoods) {
        Util::FillComboWithTable(mCombo2, kTableTypesGoods, 0, INT_MAX, FCString("ID"), FCString());
        // Mounts are not sold here, and a kind without goods of the loaded sets offers nothing
        // (coins are the purse's, gems are sold as gems).
        const QSet<int> kinds = DPurchaseCatalogue::GoodsKinds();
        QListWidget* list = Util::ListBox(mCombo2);
        // Walking from the last row down means takeItem never shifts a row that has not been
        // checked yet.
        for (int i = list->count() - 1; i >= 0; --i) {
            const int kind = Util::GetRowData(list->item(i));
            if (!kinds.contains(kind))
                delete list->takeItem(i);
        }
        // The first remaining sub kind is selected, or none (-1) when every one was removed.
        mCombo2->setCurrentIndex(list->count() > 0 ? 0 : -1);
        mCombo2->show();
    } else if (mItemType == kItemMagic) {
        Util::FillComboWithTable(mCombo2, kTableTypesInventoryMagicItem, 0, INT_MAX, FCString("MagicType"), FCString());
        mCombo2->show();
    } else {
        mCombo2->hide();
    }
    // Whatever the box now shows becomes mSubType, even when the box is hidden.
    mSubType = Util::GetCurrentItemData(mCombo2);
}

// activated also fires when the same entry is chosen again; the check against mItemType skips the
// refill in that case.
void CharInvFrame::ItemTypeChanged(int)
{
    const int type = Util::GetCurrentItemData(mCombo1);
    if (type == mItemType)
        return;
    mItemType = type;
    FillSubTypeCombo();
    FillFromList();
}

void CharInvFrame::ItemSubTypeChanged(int)
{
    const int type = Util::GetCurrentItemData(mCombo2);
    if (type == mSubType)
        return;
    mSubType = type;
    FillFromList();
}

// ---- The list of what can be bought ----

void CharInvFrame::AddColumn(const QString& title, Qt::Alignment alignment)
{
    const int column = mFromList->columnCount();
    mFromList->setColumnCount(column + 1);
    mFromList->headerItem()->setText(column, title);
    mFromList->headerItem()->setTextAlignment(column, alignment | Qt::AlignVCenter);
    // As wide as their texts, sized by mFromColumns.
    mFromList->header()->setSectionResizeMode(column, QHeaderView::Fixed);
    mFromAlignment->append(alignment | Qt::AlignVCenter);
}

void CharInvFrame::SetFromListColumns()
{
    Util::RemoveAllColumns(mFromList);
    // A new shared list for each rebuild; every row made afterwards holds it through SetUpFromRow.
    mFromAlignment = std::make_shared<QList<Qt::Alignment>>();
    // Only magic items get child rows (AddSubItems), so only they show expand markers.
    mFromList->setRootIsDecorated(mItemType == kItemMagic);
    // A monster's items are valued, not bought, so the column is headed Value instead of Cost.
    const QString cost = IsMonster() ? tr("Value") : tr("Cost");
    const Qt::Alignment left = Qt::AlignLeft;
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;
    AddColumn(tr("Name"), left);
    AddColumn(cost, right);
    // The weight and size columns must match the order of the columns added. Weapons: Name 0, Cost
    // 1, Damage 2, Crit 3, Range 4, Weight 5, Size 6, Type 7. Armour: Bonus 2, Max Dex 3, Check 4,
    // Sp. Fail 5, Speed 6, Weight 7, Size 8, Type 9. Shields: Bonus 2, Check 3, Sp. Fail 4, Weight
    // 5, Size 6.
    switch (GetBaseItemType()) {
    case kItemWeapon:
        for (const QString& title : {tr("Damage"), tr("Crit"), tr("Range")})
            AddColumn(title, centre);
        AddColumn(tr("Weight"), right);
        AddColumn(tr("Size"), centre);
        AddColumn(tr("Type"), centre);
        mWeightColumn = 5;
        mSizeColumn = 6;
        break;
    case kItemArmor:
        for (const QString& title : {tr("Bonus"), tr("Max Dex"), tr("Check"), tr("Sp. Fail"), tr("Speed")})
            AddColumn(title, centre);
        AddColumn(tr("Weight"), right);
        AddColumn(tr("Size"), left);
        AddColumn(tr("Type"), left);
        mWeightColumn = 7;
        mSizeColumn = 8;
        break;
    case kItemShield:
        for (const QString& title : {tr("Bonus"), tr("Check"), tr("Sp. Fail")})
            AddColumn(title, centre);
        AddColumn(tr("Weight"), right);
        AddColumn(tr("Size"), left);
        mWeightColumn = 5;
        mSizeColumn = 6;
        break;
    case kItemGoods:
        AddColumn(tr("Weight"), right);
        // A backpack or an outfit is made for a Small buyer; other goods come in one size.
        AddColumn(tr("Size"), left);
        mWeightColumn = 2;
        mSizeColumn = 3;
        break;
    default:
        AddColumn(tr("Weight"), right);
        AddColumn(tr("Size"), left);
        mWeightColumn = 2;
        mSizeColumn = 3;
        break;
    }
    // Every column but the name is sized to its texts; the name column was given to mFromColumns
    // in the constructor.
    QList<int> fitted;
    for (int column = 1; column < mFromList->columnCount(); ++column)
        fitted.append(column);
    mFromColumns->SetColumns(fitted);
}

// The row joins the list as soon as it is made, unlike the table rows, which are added in one
// batch.
InventoryItem* CharInvFrame::NewFromRow()
{
    auto* row = new InventoryItem(mFromList);
    SetUpFromRow(row);
    return row;
}

void CharInvFrame::SetUpFromRow(InventoryItem* row) const
{
    // Data 1 marks a row that can be bought; UpdateButtons enables Buy only for such rows.
    row->SetData(1);
    row->SetColumnAlignments(mFromAlignment);
}

void CharInvFrame::FillFromList()
{
    // The fill's database reads all run inside one read transaction.
    const odbc::ReadTransaction reading(DDatabase::GetConnection());
    // Rows measured one by one while the list fills, so that the new rows are looked at once,
    // when it is full, instead of one by one as they come.
    mFromList->setUniformRowHeights(false);
    // Before any row exists there is no table block. AddRowsFromTable sets these fields, and
    // SetFromRowHeights and UpdateCosts read them.
    mFromTableFirst = mFromTableCount = 0;
    mFromTableOneLine = true;
    mFromTablePriced = false;
    // Sorted once filled: the fill counts on the rows staying in the order they are made. The
    // arrow stays, so that the headings are measured with it.
    mFromList->setSortingEnabled(false);
    mFromList->header()->setSortIndicatorShown(true);
    mFromList->clear();
    SetFromListColumns();
    bool showProficient = false;
    bool showHumanoid = false;
    // Before the rows: the armour offered follows the build, the race's unless the user has
    // just chosen another.
    if (!std::exchange(mKeepHumanoid, false)) {
        const QSignalBlocker block(mHumanoid);
        // The humanoid box is checked when the race's class guid is the humanoid one, and is left
        // unchecked when there is no character.
        mHumanoid->setChecked(mCharacter != nullptr && mCharacter->GetRaceClassGuid(true) == kHumanoid);
    }
    switch (mItemType) {
    case kItemWeapon:
        AddWeaponRows(false);
        showProficient = true;
        break;
    case kItemArmor:
    case kItemShield:
        AddArmorShieldRows(false);
        showHumanoid = true;
        break;
    case kItemGoods: AddGoodsRows(); break;
    case kItemMagic:
        showProficient = mSubType == kMagicCustomWeapon;
        showHumanoid = mSubType == kMagicCustomArmor || mSubType == kMagicCustomShield;
        AddMagicRows();
        break;
    case kItemArt: AddRowsFromTable(kTableInfoArtObjects, QString()); break;
    case kItemGem: AddRowsFromTable(kTableInfoGem, QString()); break;
    default: break;
    }
    // The humanoid box is shown only for armour, shields and their custom magic sub kinds.
    mHumanoid->setVisible(showHumanoid);
    if (showProficient) {
        mProficient->show();
    } else {
        // The hidden proficiency box is unchecked without a signal, so it filters no later weapon
        // list, and HandleChanges reprices instead of refilling.
        const QSignalBlocker block(mProficient);
        mProficient->setChecked(false);
        mProficient->hide();
    }
    // Before the first row is made current, which lays the rows out.
    SetFromRowHeights();
    // All three flags are set, so every row gets its name, size, price and weight. Table rows
    // priced as they were made are skipped once.
    UpdateCosts(true, true, false);
    // By the column the user sorted by, when the kind shows it, else by name.
    if (mFromSortColumn >= mFromList->columnCount()) {
        mFromSortColumn = 0;
        mFromSortOrder = Qt::AscendingOrder;
    }
    {
        const QSignalBlocker block(mFromList->header());
        mFromList->header()->setSortIndicator(mFromSortColumn, mFromSortOrder);
    }
    // Turning sorting on sorts every row by the restored indicator in one pass, after all rows
    // exist.
    mFromList->setSortingEnabled(true);
    mFromList->scrollToTop();
}

// Uniform heights are allowed only when the table block's texts are all one line and no row before
// or after the block may change height. For a kind without a table, the first row and count are
// both 0, so every row is checked. For potions, the table block starts at 0 and only the custom
// items after it are checked.
void CharInvFrame::SetFromRowHeights()
{
    bool uniform = mFromTableOneLine;
    const int count = mFromList->topLevelItemCount();
    const int columns = mFromList->columnCount();
    const QAbstractItemModel* model = mFromList->model();
    const int tableEnd = mFromTableFirst + mFromTableCount;
    if (uniform && mFromTableFirst > 0)
        uniform = !RowsMayChangeHeight(model, QModelIndex(), 0, mFromTableFirst - 1, 0, columns - 1);
    if (uniform && tableEnd < count)
        uniform = !RowsMayChangeHeight(model, QModelIndex(), tableEnd, count - 1, 0, columns - 1);
    mFromList->setUniformRowHeights(uniform);
}

// The cost and weight columns are left empty here; UpdateCosts fills them right after, because
// FillFromList calls it with every flag set.
void CharInvFrame::AddWeaponRows(bool magic)
{
    for (DWeaponInfo* weapon : DPurchaseCatalogue(mCharacter).Weapons(magic, mProficient->isChecked())) {
        InventoryItem* row = NewFromRow();
        row->SetItemInfo(weapon);
        row->setText(0, DRecordRow::Shown(weapon->GetItemName()));
        row->setText(2, DHandBook::BuildWeaponDamageString(weapon));
        row->setText(3, DHandBook::BuildWeaponCriticalString(mCharacter, weapon, true, 0));
        row->setText(4, DHandBook::BuildWeaponRangeString(mCharacter, weapon));
        row->setText(6, DHandBook::BuildSizeTypeString(weapon->GetSizeType()));
        row->setText(7, DHandBook::BuildHelperInfoName(5, weapon->GetDamageType()));
    }
}

void CharInvFrame::AddArmorShieldRows(bool magic)
{
    const bool armor = GetBaseItemType() == kItemArmor;
    // Barding is armour for a mount's body: offered to a build that is not humanoid.
    const bool humanoid = mHumanoid->isChecked();
    for (DArmorShieldBaseInfo* record : DPurchaseCatalogue::ArmorOrShields(armor, magic)) {
        // A humanoid build is not offered barding.
        if (humanoid && DPurchaseCatalogue::IsBarding(record))
            continue;
        InventoryItem* row = NewFromRow();
        row->SetItemInfo(record);
        row->setText(0, DRecordRow::Shown(record->GetItemName()));
        SetArmorShieldColumns(row, record);
    }
}

// Fills every armour or shield column after the name and cost, except the weight, which
// UpdateCosts writes. For a custom magic item, the bonus is its enhancement bonus 0, and the base
// stats come from its underlying record when it has one.
void CharInvFrame::SetArmorShieldColumns(InventoryItem* row, DItemInfo* record)
{
    DItemInfo* base = record;
    int magicBonus = record->GetMagicBonus();
    if (auto* custom = dynamic_cast<DCustomMagicItemInfo*>(record);
        custom != nullptr && record->GetItemType() == kItemCustomMagic) {
        magicBonus = custom->GetEnhanceBonus(0);
        if (custom->GetItemInfo() != nullptr)
            base = custom->GetItemInfo();
    }
    const bool armor = GetBaseItemType() == kItemArmor;
    // Armour fills 2 Bonus, 3 Max Dex, 4 Check, 5 Sp. Fail, 6 Speed, skips 7 Weight, then 8 Size
    // and 9 Type. A shield fills 2 Bonus, 3 Check, 4 Sp. Fail, skips 5, then 6 Size.
    int column = 2;
    if (armor) {
        row->setText(column++, DHandBook::GetArmorBonusWithDrAsString(base->GetArmorBonus(), magicBonus));
        row->setText(column++, QString::number(base->GetMaxDex()));
    } else {
        row->setText(column++, QString::number(base->GetArmorBonus()));
    }
    int check = DPurchaseCatalogue::CheckPenalty(record, false);
    // A row that holds an owned item takes its check penalty from the values DHandBook works out
    // for that item, instead of from the record.
    if (row->GetItem() != nullptr) {
        DArmorShieldValues values;
        DHandBook::GetArmorShieldValues(row->GetItem(), values);
        check = values.checkPenalty;
    }
    row->setText(column++, QString::number(check));
    row->setText(column++, QString::number(record->GetArcaneSpellFailure()) + QStringLiteral("%"));
    if (armor)
        row->setText(column++, QString::number(DHandBook::ComputeBaseArmorSpeed(mCharacter, DWeightType(base->GetWeightType()))) +
                                   tr(" ft."));
    ++column; // the weight follows the size and the masterwork choice
    row->setText(column++, DHandBook::BuildSizeTypeString(record->GetSizeType()));
    if (armor)
        row->setText(column, DHandBook::BuildHelperInfoName(6, base->GetWeightType()));
}

// The weight and size are written here; the cost comes from UpdateCosts.
void CharInvFrame::AddGoodsRows()
{
    for (DGoodsInfo* goods : DPurchaseCatalogue::Goods(mSubType)) {
        InventoryItem* row = NewFromRow();
        row->SetItemInfo(goods);
        row->setText(0, DRecordRow::Shown(goods->GetItemName()));
        row->setText(mWeightColumn, InvWeightText(goods->GetWeight()));
        row->setText(mSizeColumn, DHandBook::BuildSizeTypeString(goods->GetSizeType()));
    }
}

void CharInvFrame::AddMagicRows()
{
    switch (mSubType) {
    case kMagicCustomWeapon: AddWeaponRows(true); break;
    case kMagicCustomArmor:
    case kMagicCustomShield: AddArmorShieldRows(true); break;
    case kMagicPotion: AddRowsFromTable(kTableInfoPotions, tr("Potion: ")); break;
    case kMagicRing: AddRowsFromTable(kTableInfoRings, tr("Ring: ")); break;
    case kMagicRod: AddRowsFromTable(kTableInfoRods, tr("Rod: ")); break;
    case kMagicStaff: AddRowsFromTable(kTableInfoStaffs, tr("Staff: ")); break;
    case kMagicWondrous: AddRowsFromTable(kTableInfoWondrousItems, QString()); break;
    default: break;
    }
    // Custom magic items of the sub kind follow the table or record rows, after the table block
    // that SetFromRowHeights checks.
    AddCustomMagicRows();
}

// Each row holds a DItem and no record, so UpdateCosts prices it through
// DPurchaseCatalogue::ItemPrice, and BuyItem buys the item itself.
void CharInvFrame::AddCustomMagicRows()
{
    const DItemType base = GetBaseItemType();
    for (DItem* item : DPurchaseCatalogue::MagicItems(DMagicType(mSubType))) {
        InventoryItem* row = NewFromRow();
        row->SetItem(item);
        row->setText(0, item->GetItemDescription());
        DItemInfo* record = item->GetItemInfo();
        auto* weapon = dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo());
        if (base == kItemWeapon && weapon != nullptr) {
            row->setText(2, DHandBook::BuildWeaponDamageString(record));
            row->setText(3, DHandBook::BuildWeaponCriticalString(mCharacter, item, true));
            row->setText(4, DHandBook::BuildWeaponRangeString(mCharacter, weapon));
            row->setText(6, DHandBook::BuildSizeTypeString(weapon->GetSizeType()));
            row->setText(7, DHandBook::BuildHelperInfoName(5, weapon->GetDamageType()));
        } else if ((base == kItemArmor || base == kItemShield) && record != nullptr) {
            SetArmorShieldColumns(row, record);
        } else {
            DCurrency cost;
            item->GetMarketCost(cost);
            row->setText(1, item->GetCostDescription());
            row->SetCopperCost(cost.GetCopperCost());
            row->setText(3, item->GetSizeDescription());
        }
        // Sub items become child rows; BuyItem and FromItemHelp ignore any row that has a parent.
        item->AddSubItems(row, true);
        item->AddMagicSubItems(row, true);
    }
}

void CharInvFrame::AddRowsFromTable(int table, const QString& prefix)
{
    const std::shared_ptr<const std::vector<DPurchaseCatalogue::TableOffer>> read = DPurchaseCatalogue::TableOffers(table);
    // The rows are made apart from the list and put into it in one call: the list hears of one
    // insertion instead of a change per column and row.
    QList<QTreeWidgetItem*> made;
    made.reserve(qsizetype(read->size()));
    const DPurchaseCatalogue catalogue(mCharacter);
    const DPurchaseCatalogue::Terms terms = BuyTerms();
    // The flag is ANDed, so one multi-line prefix, name or price anywhere turns off uniform row
    // heights.
    mFromTableOneLine = mFromTableOneLine && IsOneLineText(prefix);
    for (const DPurchaseCatalogue::TableOffer& entry : *read) {
        mFromTableOneLine = mFromTableOneLine && IsOneLineText(entry.name) && IsOneLineText(entry.price);
        // The row is made with no list and joins the list only at addTopLevelItems.
        auto* row = new InventoryItem(static_cast<QTreeWidget*>(nullptr));
        made.append(row);
        SetUpFromRow(row);
        // A table row has a guid but no record; BuyItem buys it by the base type and the guid.
        row->SetGuid(entry.guid);
        row->SetCellText(0, prefix.isEmpty() ? entry.name : prefix + entry.name);
        row->SetCellText(1, entry.price);
        row->SetCopperCost(entry.copper);
        // Greyed before the list has the row, as the costs' update would grey it: no
        // change for the list to hear of per row.
        if (mCharacter != nullptr)
            row->SetItemState(PriceState(catalogue, terms, entry.copper));
    }
    // The block begins after the rows already in the list, which is 0 when the table is the first
    // to fill it.
    mFromTableFirst = mFromList->topLevelItemCount();
    mFromTableCount = int(made.size());
    // Rows count as priced only when there was a character to price them against.
    mFromTablePriced = mCharacter != nullptr;
    mFromList->addTopLevelItems(made);
}

// The three flags choose what is refreshed besides the greyed state: the masterwork names, the
// size-dependent columns, or the price and weight. With no flag set, only the greying follows the
// purse.
void CharInvFrame::UpdateCosts(bool masterworkChanged, bool sizeChanged, bool humanoidChanged)
{
    // The skip of table rows lasts for this one call. Later calls, made after the purse has
    // changed, grey the table rows again. The flag is cleared even when there is no character.
    const bool tablePriced = std::exchange(mFromTablePriced, false);
    if (mCharacter == nullptr)
        return;
    const DPurchaseCatalogue catalogue(mCharacter);
    const DPurchaseCatalogue::Terms terms = BuyTerms();
    const DSizeType size = terms.size;
    const bool any = masterworkChanged || sizeChanged || humanoidChanged;
    const DItemType base = GetBaseItemType();
    const int tableEnd = mFromTableFirst + mFromTableCount;
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        // A table's rows have no record, size or masterwork to follow: priced when made, they
        // wait for the purse to change.
        if (tablePriced && i >= mFromTableFirst && i < tableEnd)
            continue;
        InventoryItem* row = AsInventory(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        if (any) {
            if (DItemInfo* record = row->GetItemInfo()) {
                // Only records with a masterwork type follow the box. The name is rebuilt from the
                // record each time, so ", Masterwork" is never added twice.
                if (masterworkChanged && record->GetMasterWorkType() != 0) {
                    QString name = DRecordRow::Shown(record->GetItemName());
                    if (mMasterwork->isChecked()) {
                        row->AddInvItemFlag(DPurchaseCatalogue::kMasterwork);
                        name += tr(", Masterwork");
                    } else {
                        row->RemoveInvItemFlag(DPurchaseCatalogue::kMasterwork);
                    }
                    row->setText(0, name);
                    // The check penalty sits in column 4 for armour and column 3 for shields, as
                    // in SetFromListColumns.
                    if (base == kItemArmor || base == kItemShield)
                        row->setText(base == kItemArmor ? 4 : 3,
                                     QString::number(DPurchaseCatalogue::CheckPenalty(record, mMasterwork->isChecked())));
                }
                if (sizeChanged)
                    ApplySizeToRow(row, record, size);
                // The price follows the record, the row's masterwork flag and the terms.
                const DCurrency price = catalogue.Price(record, row->GetInvItemFlags(), terms);
                row->setText(1, DHandBook::BuildCoinString(price));
                row->SetCopperCost(price.GetCopperCost());
                row->setText(mWeightColumn, InvWeightText(DPurchaseCatalogue::Weight(record, size)));
            } else if (DItem* item = row->GetItem()) {
                DItemInfo* record = item->GetItemInfo();
                if (sizeChanged && record != nullptr)
                    ApplySizeToRow(row, record, size);
                // The price cells are kept as they were when ItemPrice reports no price.
                if (DCurrency price; DPurchaseCatalogue::ItemPrice(item, terms, price)) {
                    row->setText(1, DHandBook::BuildCoinString(price));
                    row->SetCopperCost(price.GetCopperCost());
                }
                if (record != nullptr)
                    row->setText(mWeightColumn, InvWeightText(DPurchaseCatalogue::Weight(record, size)));
            }
        }
        // The repaint and the children's states change only when SetItemState reports a change.
        if (row->SetItemState(PriceState(catalogue, terms, row->GetCopperCost()))) {
            mFromList->viewport()->update();
            Util::SetChildItemStates(mFromList, row, row->GetItemState());
        }
    }
    // The columns are fitted again because the cost, weight and size texts may have changed width.
    mFromColumns->Fit();
    Util::UpdateSelectionStatus(mFromList);
    UpdateButtons();
}

DPurchaseCatalogue::Terms CharInvFrame::BuyTerms() const
{
    DPurchaseCatalogue::Terms terms;
    terms.size = ChosenSize();
    terms.humanoid = mHumanoid->isChecked();
    terms.free = mBuyForFree->isChecked();
    return terms;
}

// Rewrites column 2, which holds the damage or the bonus, and the size column for the size given.
// A record that cannot be resized is left as it is.
void CharInvFrame::ApplySizeToRow(InventoryItem* row, DItemInfo* record, DSizeType size)
{
    const DPurchaseCatalogue::Sized sized = DPurchaseCatalogue::AtSize(record, size);
    if (!sized.resizable)
        return;
    if (sized.type == kItemWeapon)
        row->setText(2, DHandBook::BuildWeaponDamageString(sized.damage, true, sized.magicBonus));
    else if (sized.type == kItemArmor)
        row->setText(2, DHandBook::GetArmorBonusWithDrAsString(sized.armorBonus, sized.magicBonus));
    else if (sized.type == kItemShield)
        row->setText(2, QString::number(sized.armorBonus + sized.magicBonus));
    // The size column is written only when the current kind has one.
    if (mSizeColumn > 0 && mSizeColumn < mFromList->columnCount())
        row->setText(mSizeColumn, DHandBook::BuildSizeTypeString(sized.shown));
}

// ---- The inventory ----

UIListViewItem* CharInvFrame::GetGroupRow(int group)
{
    if (group < 0 || group >= kGroupCount)
        group = kInventoryMagic;
    if (mGroupItems[group] == nullptr) {
        DSimpleInfo info;
        // A group the rules database does not name still gets its row.
        const QString name = DDatabase::GetInfo(kTableTypesInventoryGroups, group, &info) ? QString(info.GetInfoName())
                                                                                          : QString::number(group);
        // The groups keep their order, whatever column the items are sorted by.
        auto* row = new UIListViewOrderedItem(mToList);
        row->setOrder(group);
        row->setText(0, name);
        // Data 0 marks a heading, which can be neither bought nor sold.
        row->SetData(0);
        row->AddItemFlag(UIItemBase::FlagBold);
        row->setExpanded(true);
        mGroupItems[group] = row;
    }
    return mGroupItems[group];
}

void CharInvFrame::FillToList()
{
    // Blocked so that setting the carried check boxes does not reach ToItemClicked as the user's
    // choice.
    const QSignalBlocker block(mToList);
    // The cache is emptied before clear() deletes the rows it points at.
    for (auto& group : mGroupItems)
        group = nullptr;
    mToList->clear();
    if (mCharacter != nullptr) {
        FCPointerMap<int, DChosenItem>& items = mCharacter->GetItemMap();
        Q_UNUSED(items);
        DChosenItem* item = nullptr;
        std::vector<DChosenItem*> held;
        // Thrown copies of items are skipped; each other item gets one row.
        while (mCharacter->GetNextItem(&item))
            if (item != nullptr && !DPurchaseCatalogue::IsThrownCopy(item))
                held.push_back(item);
        for (DChosenItem* each : held)
            AddToListRow(each);
        // A monster's coins are listed as rows under their own group.
        if (IsMonster())
            AddCoinRows();
    }
    for (UIListViewItem* group : mGroupItems)
        if (group != nullptr)
            group->setExpanded(true);
    mToList->scrollToTop();
}

void CharInvFrame::AddToListRow(DItem* item)
{
    if (item == nullptr)
        return;
    const QSignalBlocker block(mToList);
    UIListViewItem* group = GetGroupRow(item->GetInventoryGroupType());
    // The check box shows whether the item is carried.
    auto* row = new EquipInventoryItem(group, item->GetItemDescription(), UICheckListViewItem::CheckBox);
    row->SetData(1);
    row->SetItem(item);
    row->setOn(item->HasItemFlag(DItem::kFlagCarried));
    row->setText(1, item->GetCostDescription());
    DCurrency value;
    item->GetMarketCost(value);
    row->SetCopperCost(value.GetCopperCost());
    row->setText(2, item->GetWeightDescription());
    auto* weapon = dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo());
    // Under the revised weapon size rule, a base weapon shows the size of its wielder.
    row->setText(3, item->GetIsBaseWeapon() && weapon != nullptr && DDatabase::bUseRevisedWeaponSize
                        ? QString(DHandBook::BuildSizeTypeString(weapon->GetWielderSize()))
                        : QString(item->GetSizeDescription()));
    for (int column = 1; column <= 3; ++column)
        row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    item->AddSubItems(row, true);
    item->AddMagicSubItems(row, true);
    group->setExpanded(true);
}

// The row data packs the coin type into the upper 16 bits with 2 in the lower bits: type 3 gives
// 3×65536+2 = 196610. RemoveToListRow and UpdateButtons read 196610 & 0xffff = 2 as a coin row and
// 196610/65536 = 3 as its type.
void CharInvFrame::AddCoinRows()
{
    for (int type = kCoinCopper; type <= kCoinPlatinum; ++type) {
        const int amount = mCharacter->GetCurrencyAmount(DCoinType(type));
        // Coin types with no coins, or a negative amount, get no row.
        if (amount <= 0)
            continue;
        auto* row = new UIListViewItem(GetGroupRow(kMonsterCoinsGroup));
        row->SetData(type * 65536 + 2);
        DCoinInfo* coin = DDatabase::GetCoinInfo(type);
        row->setText(0, coin != nullptr ? QString(coin->GetInfoName()) : QString::number(type));
        row->setText(1, DHandBook::BuildCoinString(amount, DCoinType(type)));
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Sells the item or the coins of a row and deletes the row, along with its group once the group is
// empty. Headings and other rows are ignored. refresh is false when the caller refreshes the page
// itself, as EditItem does.
void CharInvFrame::RemoveToListRow(QTreeWidgetItem* row, bool refresh)
{
    if (row == nullptr || mCharacter == nullptr)
        return;
    const bool free = mBuyForFree->isChecked();
    int group = -1;
    auto* inventory = dynamic_cast<EquipInventoryItem*>(row);
    auto* plain = dynamic_cast<UIListViewItem*>(row);
    if (inventory != nullptr && inventory->GetData() == 1 && inventory->GetItem() != nullptr) {
        auto* item = dynamic_cast<DChosenItem*>(inventory->GetItem());
        if (item == nullptr)
            return;
        group = item->GetInventoryGroupType();
        DPurchaseCatalogue(mCharacter).Sell(item, free);
    } else if (plain != nullptr && plain->GetData() >= 0 && (plain->GetData() & 0xffff) == 2) {
        DPurchaseCatalogue(mCharacter).SellCoins(DCoinType(plain->GetData() / 65536));
        group = kMonsterCoinsGroup;
    } else {
        return;
    }
    {
        const QSignalBlocker block(mToList);
        QTreeWidgetItem* parent = row->parent();
        delete row;
        // The emptied group is also dropped from the cache, so GetGroupRow makes it again for the
        // next item of that group.
        if (parent != nullptr && parent->childCount() == 0) {
            for (auto& known : mGroupItems)
                if (known == parent)
                    known = nullptr;
            delete parent;
        }
    }
    Q_UNUSED(group);
    if (refresh) {
        UpdateMoney();
        UpdateCosts(false, false, false);
        UpdateWeight();
        Util::UpdateSelectionStatus(mToList);
    }
}

// itemChanged fires for any change in column 0, text included, so the carried state is toggled
// only when the check box and the item's flag disagree.
void CharInvFrame::ToItemClicked(QTreeWidgetItem* row)
{
    auto* inventory = dynamic_cast<EquipInventoryItem*>(row);
    if (inventory == nullptr || mCharacter == nullptr)
        return;
    auto* item = dynamic_cast<DChosenItem*>(inventory->GetItem());
    if (item == nullptr)
        return;
    const bool carried = item->HasItemFlag(DItem::kFlagCarried);
    if (inventory->isOn() != carried) {
        DHandBook::ToggleItemCarryingStatus(mCharacter, item, true);
        UpdateWeight();
        emit dataChanged();
    }
}

// ---- Buying and selling ----

void CharInvFrame::PerformAction(int id)
{
    switch (id) {
    case formparts::kActionAdd: BuyItem(); break;
    case formparts::kActionRemove: SellItem(); break;
    case formparts::kActionClear: ClearInventory(); break;
    default: break;
    }
    UpdateButtons();
    emit dataChanged();
}

void CharInvFrame::BuyItem()
{
    InventoryItem* row = AsInventory(InvSelected(mFromList));
    // With no selection, a child row or no character, the page is only refreshed.
    if (row == nullptr || row->parent() != nullptr || mCharacter == nullptr) {
        UpdateMoney();
        UpdateCosts(false, false, false);
        return;
    }
    DPurchaseCatalogue catalogue(mCharacter);
    const DPurchaseCatalogue::Terms terms = BuyTerms();
    DChosenItem* bought = nullptr;
    // Table rows are bought by guid, record rows by record, and custom magic rows by their item.
    if (!row->GetGuid().isNull())
        bought = catalogue.Buy(GetBaseItemType(), row->GetGuid(), row->GetInvItemFlags(), terms);
    else if (DItemInfo* record = row->GetItemInfo())
        bought = catalogue.Buy(record, row->GetInvItemFlags(), terms);
    else if (DItem* item = row->GetItem())
        bought = catalogue.Buy(item, row->GetInvItemFlags(), terms);
    if (bought != nullptr)
        AddToListRow(bought);
    UpdateMoney();
    UpdateCosts(false, false, false);
    UpdateWeight();
}

void CharInvFrame::SellItem()
{
    QTreeWidgetItem* row = InvSelected(mToList);
    if (row != nullptr)
        RemoveToListRow(row, true);
}

// Asks first, then empties the list and the group cache before the catalogue sells every item.
void CharInvFrame::ClearInventory()
{
    if (mCharacter == nullptr || !ConfirmClearAll())
        return;
    {
        const QSignalBlocker block(mToList);
        mToList->clear();
        for (auto& group : mGroupItems)
            group = nullptr;
    }
    DPurchaseCatalogue(mCharacter).SellAll(mBuyForFree->isChecked());
    UpdateMoney();
    UpdateCosts(false, false, false);
    UpdateWeight();
}

// Picks the question for a monster, for a free clear, or for a sale of everything. An empty coin
// text is read as no value at all.
bool CharInvFrame::ConfirmClearAll()
{
    QString text;
    if (IsMonster()) {
        text = tr("Remove everything the monster has, its coins too?");
    } else if (mBuyForFree->isChecked()) {
        text = tr("Remove everything in the inventory, without refunding it?");
    } else {
        // What the sale brings back: each item's market cost.
        const QString refund = DHandBook::BuildCoinString(DPurchaseCatalogue(mCharacter).SaleValue());
        text = refund.isEmpty() ? tr("Sell everything in the inventory for nothing? No item has a value.")
                                : tr("Sell everything in the inventory for %1?").arg(refund);
    }
    return FCReport::Ask(this, QMessageBox::Question, tr("Clear All"), text, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) == QMessageBox::Yes;
}

// ---- Buttons, money and weight ----

void CharInvFrame::UpdateButtons()
{
    auto* from = dynamic_cast<UIListViewItem*>(InvSelected(mFromList));
    mAddButton->setEnabled(from != nullptr && UsableState(from) == 0 && from->GetData() == 1);
    QTreeWidgetItem* to = InvSelected(mToList);
    bool sell = false;
    if (auto* inventory = dynamic_cast<EquipInventoryItem*>(to))
        sell = UsableState(inventory) == 0 && inventory->GetData() == 1 && inventory->GetItem() != nullptr;
    else if (auto* plain = dynamic_cast<UIListViewItem*>(to))
        sell = UsableState(plain) == 0 && plain->GetData() >= 0 && (plain->GetData() & 0xffff) == 2;
    mRemoveButton->setEnabled(sell);
    mClearButton->setEnabled(mToList->topLevelItemCount() > 0);
}

void CharInvFrame::UpdateMoney()
{
    if (mCharacter == nullptr)
        return;
    mPP->setText(QString::number(mCharacter->GetCurrencyAmount(kCoinPlatinum)));
    mGP->setText(QString::number(mCharacter->GetCurrencyAmount(kCoinGold)));
    mSP->setText(QString::number(mCharacter->GetCurrencyAmount(kCoinSilver)));
    mCP->setText(QString::number(mCharacter->GetCurrencyAmount(kCoinCopper)));
}

// The load name is looked up in the load table by the character's load stat; it stays empty when
// there is no such entry.
void CharInvFrame::UpdateWeight()
{
    if (mCharacter == nullptr)
        return;
    mTotalWeight->setText(InvWeightText(mCharacter->GetCarriedWeight()));
    DSimpleInfo load;
    mLoad->setText(DDatabase::GetInfo(kTableInfoLoad, mCharacter->GetCharacterStat(kStatLoad), &load)
                       ? QString(load.GetInfoName())
                       : QString());
}

void CharInvFrame::FromItemSelected(QTreeWidgetItem* item)
{
    UpdateButtons();
    FromItemHelp(item);
}

void CharInvFrame::ToItemSelected(QTreeWidgetItem* item)
{
    UpdateButtons();
    ToItemHelp(item);
}

void CharInvFrame::ToggleMasterwork(bool) { UpdateCosts(true, false, false); }
void CharInvFrame::ToggleBuyForFree(bool) { UpdateCosts(false, false, false); }
void CharInvFrame::ToggleHumanoid(bool)
{
    // The armour list gains or loses the barding.
    if (GetBaseItemType() == kItemArmor) {
        // mKeepHumanoid makes the next FillFromList keep the user's choice instead of resetting it
        // to the race.
        mKeepHumanoid = true;
        FillFromList();
    } else {
        // For other kinds the rows stay the same and only the prices follow the new build.
        UpdateCosts(false, false, true);
    }
}
void CharInvFrame::SizeChanged(int) { UpdateCosts(false, true, false); }
void CharInvFrame::ToggleProficient(bool) { FillFromList(); }

void CharInvFrame::ToggleOverrideSize(bool on)
{
    mSize->setEnabled(on);
    // Back to the character's own size when the override ends.
    if (!on)
        ShowCharacterSize();
    UpdateCosts(false, true, false);
}

// ---- Help ----

void CharInvFrame::FromItemHelp(QTreeWidgetItem* item)
{
    InventoryItem* row = AsInventory(item);
    if (row == nullptr || row->parent() != nullptr) {
        mItemHelp.ShowNone(mHelpBrowser);
    } else if (DItemInfo* record = row->GetItemInfo()) {
        mItemHelp.Show(mHelpBrowser, record->GetItemType(), record->GetItemGuid());
    } else if (DItem* custom = row->GetItem()) {
        mItemHelp.ShowOwned(mHelpBrowser, custom);
    } else {
        mItemHelp.Show(mHelpBrowser, GetBaseItemType(), row->GetGuid());
    }
}

void CharInvFrame::ToItemHelp(QTreeWidgetItem* item)
{
    auto* row = dynamic_cast<EquipInventoryItem*>(item);
    if (row != nullptr && row->GetData() == 1 && row->GetItem() != nullptr) {
        // An owned item without a record leaves the help as it was.
        if (row->GetItem()->GetItemInfo() == nullptr)
            return;
        mItemHelp.ShowOwned(mHelpBrowser, row->GetItem());
        return;
    }
    mItemHelp.ShowNone(mHelpBrowser);
}

// ---- Dialogs ----

void CharInvFrame::AddCustomItem()
{
    if (mCharacter == nullptr)
        return;
    const int style = DialogStyle();
    DItemGeneratorValues values;
    {
        // The picker's scope ends before the next dialog opens.
        ItemPick pick(this, "ItemPick", true, kInvDialogFlags, style);
        pick.Setup(&values, IsMonster() ? ItemPick::kModeMonster : ItemPick::kModeCharacter);
        if (pick.exec() != QDialog::Accepted)
            return;
    }
    if (values.mIsMagic || values.mItemType == kItemMagic) {
        MagicItemGenerator generator(this, "MagicItemGen", true, kInvDialogFlags, style);
        generator.Setup(&values);
        const bool accepted = generator.exec() == QDialog::Accepted;
        // The FCRef takes the generated item from values, whose pointer is then cleared.
        FCRef<DItem> item(values.mItem);
        values.mItem = nullptr;
        if (!accepted || item == nullptr)
            return;
        DDatabase::GetItemCollection()->AddItem(item.get());
        const DMagicType magic = item->GetMagicItemType(true);
        Util::SetCurrentItemWithData(mCombo1, kItemMagic);
        mItemType = 13;
        ItemTypeChanged(mCombo1->currentIndex());
        Util::SetCurrentItemWithData(mCombo2, magic);
        mSubType = 0;
        ItemSubTypeChanged(mCombo2->currentIndex());
    } else if (values.mItemType == kItemCoins) {
        OpenMoneyDialog();
    } else {
        ItemPickMundane pick(this, "ItemPickMundane", true, kInvDialogFlags, style);
        pick.Setup(values.mItemType);
        if (pick.exec() != QDialog::Accepted)
            return;
        pick.AddChosenItems(DDatabase::GetItemCollection());
        Util::SetCurrentItemWithData(mCombo1, values.mItemType);
        mItemType = 13;
        ItemTypeChanged(mCombo1->currentIndex());
    }
}

// Loads the purse into the dialog and, when it is accepted, saves the purse back. The held list is
// refilled, because a monster's coins are shown as rows.
void CharInvFrame::OpenMoneyDialog()
{
    CurrencyPick pick(this, "CurrencyPick", true, kInvDialogFlags, DialogStyle());
    pick.LoadFromCharacter(mCharacter);
    if (pick.exec() != QDialog::Accepted)
        return;
    pick.SaveToCharacter(mCharacter);
    FillToList();
    UpdateMoney();
    UpdateCosts(false, false, false);
    UpdateButtons();
    emit dataChanged();
}

// A coin row opens the purse dialog. An item row is edited as magic or mundane. The old row then
// goes through RemoveToListRow, which sells its item, and the edited item is given to the
// character and listed.
void CharInvFrame::EditItem()
{
    QTreeWidgetItem* selected = InvSelected(mToList);
    if (selected == nullptr || mCharacter == nullptr)
        return;
    auto* row = dynamic_cast<EquipInventoryItem*>(selected);
    if (row == nullptr) {
        auto* plain = dynamic_cast<UIListViewItem*>(selected);
        if (plain != nullptr && plain->GetData() >= 0 && (plain->GetData() & 0xffff) == 2)
            OpenMoneyDialog();
        return;
    }
    DItem* item = row->GetItem();
    if (item == nullptr)
        return;
    FCRef<DItem> edited(item->GetIsMagicItem() ? Util::EditMagicItem(item, this, 1) : Util::EditMundaneItem(item, this, 1));
    auto* chosen = dynamic_cast<DChosenItem*>(edited.get());
    if (chosen == nullptr)
        return;
    RemoveToListRow(row, false);
    DHandBook::AddChosenItemToCharacter(mCharacter, FCRetain(chosen), true);
    AddToListRow(chosen);
    Util::UpdateSelectionStatus(mToList);
    UpdateWeight();
    UpdateButtons();
    emit dataChanged();
}

// The treasure the dialog produces is given to the character, then the held list, purse, weight
// and buttons are refreshed.
void CharInvFrame::AddTreasure()
{
    if (mCharacter == nullptr)
        return;
    CharTreasureDialog dialog(this, "CharacterTreasure", true, kInvDialogFlags, 7);
    dialog.SetCharacter(mCharacter);
    dialog.SetupControls();
    if (dialog.exec() != QDialog::Accepted)
        return;
    DHandBook::AddTreasureToCharacter(mCharacter, dialog.GetTreasure());
    FillToList();
    UpdateMoney();
    UpdateWeight();
    UpdateButtons();
    emit dataChanged();
}
