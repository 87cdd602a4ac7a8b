/*
 * Runs the magic item dialog against a caller's DItemGeneratorValues. Setup binds the record and
 * makes an empty DItem when the record has none. It then places one level page in the location
 * frame according to the magic kind, and calls the mind and curse setup. The dialog keeps its own
 * references to the item's intelligent and cursed data, so turning the curse off detaches it from
 * the record while the dialog still holds it for turning back on. Each curse control writes into
 * mCursedData at once and ends in UpdateGeneratedList, which rebuilds the item row, its sub-rows
 * and whether OK is enabled. OK widens the range of custom weapons given throwing or distance;
 * Cancel releases an item the dialog made itself.
 */
#include "editor/common/MagicItemGenerator.h"

#include "editor/common/ContentColumns.h"
#include "editor/common/PageArea.h"
#include "System/Style.h"
#include "System/UIListItems.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/EntryWidths.h"
#include "editor/common/MagicItemL1.h"
#include "editor/common/MagicItemL2.h"
#include "editor/common/MagicItemL3.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/DCursedData.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DItem.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DWeaponInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Special abilities whose range the dialog gives the base weapon on OK.
constexpr int kAbilityThrowing = 23;
constexpr int kAbilityDistance = 7;
// The increment a throwing weapon gets before distance doubles it.
constexpr int kThrowingIncrement = 10;

} // namespace

// The style number is kept in mStyle because the level pages made in Setup take it too.
MagicItemGenerator::MagicItemGenerator(QWidget* parent, const char* name, bool modal, int flags, int style)
    : MagicItemGeneratorBase(parent, name, modal, flags), mStyle(style)
{
    // Fixed columns with no last-section stretch keep the name column at 370 and the cost column
    // at 100 pixels whatever the dialog's width; the cost header is right-aligned to match the
    // cost cells set in UpdateGeneratedList.
    QHeaderView* header = mGeneratedList->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    mGeneratedList->setColumnWidth(0, 370);
    mGeneratedList->setColumnWidth(1, 100);
    mGeneratedList->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // The window takes the style for mStyle and the tabs the one after it; either keeps its
    // current style when GetStyle gives none.
    if (QStyle* windowStyle = GetStyle(style))
        setStyle(windowStyle);
    if (QStyle* pageStyle = GetStyle(style + 1))
        mTabs->setStyle(pageStyle);
    // Double-clicking a row in either mind list goes to the handler for that list; the base dialog
    // connects no double-clicks.
    connect(mIntelFromList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { Intel_FromListDblClick(item); });
    // A click on the current row selects it without making it current.
    connect(mIntelFromList, &QTreeWidget::itemSelectionChanged, this, [this] { Intel_UpdateButtons(); });
    connect(mIntelToList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { Intel_ToListDblClick(item); });
}

MagicItemGenerator::~MagicItemGenerator() = default;

// Null when no record or item is bound, or when the item's info is not a DMagicItemInfo; every
// caller here checks for that.
DMagicItemInfo* MagicItemGenerator::Record() const
{
    if (mValues == nullptr || mValues->mItem == nullptr)
        return nullptr;
    return dynamic_cast<DMagicItemInfo*>(mValues->mItem->GetItemInfo());
}

void MagicItemGenerator::Setup(DItemGeneratorValues* values)
{
    mValues = values;
    // Without a record nothing else runs, and the dialog keeps its bare form.
    if (mValues == nullptr)
        return;
    if (mValues->mItem != nullptr) {
        // Retaining before FCRef takes the data gives the dialog its own hold, so the data
        // outlives the record letting go of it and can be put back.
        if (DMagicItemInfo* record = Record()) {
            if (DIntelligentData* data = record->GetIntelligentData()) {
                data->Retain();
                mIntelligentData.reset(data);
            }
            if (DCursedData* data = record->GetCursedData()) {
                data->Retain();
                mCursedData.reset(data);
            }
        }
    } else {
        // A new item has no info yet, so UpdateGeneratedList stops early for it; mCreatedItem lets
        // reject release it.
        mValues->mItem = new DItem;
        mCreatedItem = true;
    }

    // Potions, rings, rods, staffs, wands and wondrous items get the L2 page, scrolls the L3 page,
    // every other kind the L1 page; exactly one page pointer is set, and ResizePages checks each.
    auto* layout = new QGridLayout(mLocationFrame);
    layout->setObjectName(QStringLiteral("tabLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    switch (mValues->mMagicId) {
    case kMagicPotion:
    case kMagicRing:
    case kMagicRod:
    case kMagicStaff:
    case kMagicWand:
    case kMagicWondrous:
        mL2Page = new MagicItemL2(mLocationFrame, "MagicItemL2", Qt::WindowFlags(), mStyle);
        layout->addWidget(mL2Page, 0, 0);
        mL2Page->SetGenerator(this);
        break;
    case kMagicScroll:
        mL3Page = new MagicItemL3(mLocationFrame, "MagicItemL3", Qt::WindowFlags(), mStyle);
        layout->addWidget(mL3Page, 0, 0);
        mL3Page->SetGenerator(this);
        break;
    default:
        mL1Page = new MagicItemL1(mLocationFrame, "MagicItemL1", Qt::WindowFlags(), mStyle);
        layout->addWidget(mL1Page, 0, 0);
        mL1Page->SetGenerator(this);
        if (!mValues->mIsMagic) {
            // A masterwork or special-material item: no mind, no curse, and the tab names the item.
            mTabs->removeTab(mTabs->indexOf(mIntelTab));
            mIntelTab->hide();
            mTabs->removeTab(mTabs->indexOf(tab));
            tab->hide();
            mTabs->setTabText(mTabs->indexOf(mItemTab), tr("Item"));
        }
        break;
    }

    // Without a row for the kind in the magic item type table, the title set by the base dialog
    // stays.
    DSimpleInfo magicType;
    if (DDatabase::GetInfo(kTableTypesMagicItem, mValues->mMagicId, &magicType))
        setWindowTitle(magicType.GetInfoName());
    FitWidthToTitle(this);

    // Both run after the page exists and fill their controls before the sizing below measures the
    // dialog.
    Intel_Setup();
    Curse_Setup();
    // As large as its lists' names need, measured before it shows, not grown once shown.
    ContentColumns::FitWithin(this);
    RefreshLeastSizes(this);
    resize(size().expandedTo(minimumSizeHint()));
}

// ---- The curse ----

void MagicItemGenerator::Curse_Setup()
{
    // For an existing curse the box is checked with its signal blocked, and Curse_SetStatus at the
    // end applies the state directly instead.
    bool on = false;
    if (mCursedData != nullptr) {
        const QSignalBlocker blocker(mCurseStatus);
        mCurseStatus->setChecked(true);
        on = true;
    } else {
        // Without a curse a default one is prepared but not attached: delusion with no subtype
        // (-1), ready if the user checks the box.
        mCursedData.reset(new DCursedData);
        mCursedData->SetCurseType(DCursedData::kCurseDelusion);
        mCursedData->SetCurseSubType(-1);
    }
    {
        const QSignalBlocker blocker(mCurseType);
        Util::FillComboWithTable(mCurseType, kTableTypesCurses, 0, 6, FCString(QStringLiteral("ID")), FCString());
        // The combo shows the curse's current type, found by item data rather than by index.
        mCurseType->setCurrentIndex(Util::GetIndexOfItemWithData(mCurseType, mCursedData->GetCurseType()));
    }
    Curse_SetStatus(on);
}

void MagicItemGenerator::Curse_SetStatus(bool on)
{
    // The record holds the curse only while it is on; off passes null, and mCursedData keeps the
    // settings for the next time it is turned on.
    if (DMagicItemInfo* record = Record())
        record->SetCursedData(on ? mCursedData.get() : nullptr);
    if (on) {
        mCurseType->show();
        Curse_ApplyType();
    } else {
        mCurseType->hide();
        mCurseSubType->hide();
        mCurseDesc->hide();
        mCurseDescLabel->hide();
    }
    UpdateGeneratedList();
}

void MagicItemGenerator::CurseStatusChanged(bool on) { Curse_SetStatus(on); }

void MagicItemGenerator::Curse_ApplyType()
{
    if (mCursedData == nullptr)
        return;
    // The combo's item data, not its index, is the curse type.
    const int type = Util::GetCurrentItemData(mCurseType);
    mCursedData->SetCurseType(type);
    const FCString id(QStringLiteral("ID"));
    int descriptions = -1;
    switch (type) {
    // Intermittent curses take a subtype instead of a description: a missing one (-1) becomes 1,
    // and Curse_ApplySubType then handles the description and refreshes the list.
    case DCursedData::kCurseIntermittent: {
        {
            const QSignalBlocker blocker(mCurseSubType);
            Util::FillComboWithTable(mCurseSubType, kTableTypesCursesIntermittent, 0, 2147483647, id, FCString());
            if (mCursedData->GetCurseSubType() < 0)
                mCursedData->SetCurseSubType(1);
            mCurseSubType->setCurrentIndex(Util::GetIndexOfItemWithData(mCurseSubType, mCursedData->GetCurseSubType()));
        }
        mCurseSubType->show();
        Curse_ApplySubType();
        return;
    }
    case DCursedData::kCurseRequirement: descriptions = kTableTypesCursesRequirement; break;
    case DCursedData::kCurseDrawback: descriptions = kTableTypesCursesDrawback; break;
    case DCursedData::kCurseDifferentEffect: descriptions = kTableTypesCursesCompletelyDifferent; break;
    default: break;
    }
    // Every other type has no subtype; the three types named above pick a table of ready
    // descriptions, and any other type has no description at all, so its old text is cleared.
    mCursedData->SetCurseSubType(-1);
    mCurseSubType->hide();
    if (descriptions >= 0) {
        {
            // The fill would otherwise clear the description through the edit text.
            const QSignalBlocker blocker(mCurseDesc);
            Util::FillComboWithTable(mCurseDesc, descriptions, 0, 2147483647, id, FCString());
            // The stored text is restored after the fill, so a description the user typed survives
            // a change between types that take one.
            mCurseDesc->setEditText(mCursedData->GetCurseDescription());
        }
        mCurseDesc->show();
        mCurseDescLabel->show();
    } else {
        mCursedData->SetCurseDescription(FCString());
        mCurseDesc->hide();
        mCurseDescLabel->hide();
    }
    UpdateGeneratedList();
}

void MagicItemGenerator::CurseTypeChanged(int) { Curse_ApplyType(); }

void MagicItemGenerator::Curse_ApplySubType()
{
    if (mCursedData == nullptr)
        return;
    const int subType = Util::GetCurrentItemData(mCurseSubType);
    mCursedData->SetCurseSubType(subType);
    // Only subtype 2 carries a description, from the dependent table; any other subtype clears it.
    if (subType == 2) {
        {
            const QSignalBlocker blocker(mCurseDesc);
            Util::FillComboWithTable(mCurseDesc, kTableTypesCursesDependent, 0, 2147483647, FCString(QStringLiteral("ID")),
                                     FCString());
            mCurseDesc->setEditText(mCursedData->GetCurseDescription());
        }
        mCurseDesc->show();
        mCurseDescLabel->show();
    } else {
        mCursedData->SetCurseDescription(FCString());
        mCurseDesc->hide();
        mCurseDescLabel->hide();
    }
    UpdateGeneratedList();
}

void MagicItemGenerator::CurseSubTypeChanged(int) { Curse_ApplySubType(); }

void MagicItemGenerator::CurseDescriptionChanged(const QString& text)
{
    if (mCursedData == nullptr)
        return;
    mCursedData->SetCurseDescription(FCString(text));
    // An empty text removes the description row, and the null pointer lets the next text add a
    // fresh one.
    if (text.isEmpty()) {
        delete mCurseDescItem;
        mCurseDescItem = nullptr;
        return;
    }
    // The list is patched in place rather than rebuilt, so typing keeps the tree as it is; a
    // description row is added only under an existing curse row.
    if (mCurseDescItem != nullptr)
        mCurseDescItem->setText(0, text);
    else if (mCurseItem != nullptr)
        mCurseDescItem = mCursedData->AddSubItemForDescription(mCurseItem);
}

// ---- The list of the item ----

void MagicItemGenerator::UpdateGeneratedList()
{
    // OK starts enabled; only a scroll with no spells turns it off below.
    mOKButton->setEnabled(true);
    // clear() deletes the rows, so the pointers into them are dropped first.
    mCurseItem = nullptr;
    mCurseDescItem = nullptr;
    mGeneratedList->clear();
    if (mValues == nullptr || mValues->mItem == nullptr || mValues->mItem->GetItemInfo() == nullptr)
        return;
    DItem* item = mValues->mItem;
    auto* row = new UIListViewItem(mGeneratedList);
    row->setText(0, item->GetItemDescription());
    row->setText(1, item->GetCostDescription());
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->AddSubItems(row, true);
    row->setExpanded(true);
    // Mundane items end with their own row; the mind, curse and scroll check need a magic record.
    if (!item->GetIsMagicItem())
        return;
    DMagicItemInfo* record = Record();
    if (record == nullptr)
        return;
    // Rows come from the record, not from the dialog's references, so a mind or curse that is
    // switched off shows no row.
    if (DIntelligentData* mind = record->GetIntelligentData()) {
        mind->AddSubItem(row, record->GetEgo());
        row->setExpanded(true);
    }
    if (DCursedData* curse = record->GetCursedData()) {
        mCurseItem = curse->AddSubItem(row);
        mCurseDescItem = curse->AddSubItemForDescription(mCurseItem);
        row->setExpanded(true);
    }
    if (record->GetItemType() == kItemScroll) {
        auto* scroll = dynamic_cast<DScrollInfo*>(record);
        if (scroll != nullptr && scroll->GetSpellArray().GetSize() == 0)
            mOKButton->setEnabled(false);
    }
}

// ---- Closing ----

void MagicItemGenerator::AdjustRangeIncrement()
{
    // Only custom magic items carry the special abilities and a base weapon checked here.
    auto* record = dynamic_cast<DCustomMagicItemInfo*>(Record());
    if (record == nullptr)
        return;
    const bool throwing = record->HasSpecialAbility(kAbilityThrowing);
    const bool distance = record->HasSpecialAbility(kAbilityDistance);
    auto* base = dynamic_cast<DWeaponInfo*>(record->GetItemInfo());
    if (base == nullptr || (!throwing && !distance))
        return;
    // From the rules record's increment, so that editing the item again does not double it again.
    int increment = base->GetRangeIncrement();
    // Example: a rules weapon of 30 given distance is stored as a changed copy of 60; editing it
    // again reads 30 from the database here and stores 60, not 120.
    if (base->HasInfoFlag(DItemInfo::kInfoFlagChanged)) {
        if (const DWeaponInfo* rules = DDatabase::GetWeaponInfo(base->GetItemGuid()))
            increment = rules->GetRangeIncrement();
    }
    // The base info is cloned so the record it came from is left unchanged.
    FCRef<DWeaponInfo> copy(static_cast<DWeaponInfo*>(base->Clone()));
    // Throwing replaces any increment with 10, which distance then doubles to 20; distance alone
    // doubles the base, 30 to 60.
    if (throwing) {
        increment = kThrowingIncrement;
        copy->AddWeaponFlag(DWeaponInfo::kFlagCanBeThrown);
    }
    if (distance)
        increment *= 2;
    copy->SetRangeIncrement(increment);
    // A changed copy of a rules record is stored whole, not by its GUID.
    copy->AddInfoFlag(DItemInfo::kInfoFlagChanged);
    record->SetItemInfo(copy.get());
}

void MagicItemGenerator::accept()
{
    // A spin box being typed in commits its value.
    setFocus();
    // Only a magic custom weapon whose working item is a custom magic item has its range adjusted.
    if (mValues != nullptr && mValues->mIsMagic && mValues->mItemType == kItemMagic && mValues->mMagicId == kMagicCustomWeapon &&
        mValues->mItem != nullptr && mValues->mItem->GetItemType() == kItemCustomMagic)
        AdjustRangeIncrement();
    QDialog::accept();
}

void MagicItemGenerator::reject()
{
    // An item the caller passed in stays with the caller; only the one Setup made is released.
    if (mCreatedItem && mValues != nullptr && mValues->mItem != nullptr) {
        mValues->mItem->Release();
        // The caller must not find the released item.
        mValues->mItem = nullptr;
        mCreatedItem = false;
    }
    QDialog::reject();
}

void MagicItemGenerator::resizeEvent(QResizeEvent* event)
{
    MagicItemGeneratorBase::resizeEvent(event);
    // The page sits in mLocationFrame and is kept to the frame's size after each resize of the
    // dialog.
    ResizePages();
}

void MagicItemGenerator::ResizePages()
{
    if (mL1Page != nullptr)
        mL1Page->resize(mLocationFrame->size());
    if (mL2Page != nullptr)
        mL2Page->resize(mLocationFrame->size());
    if (mL3Page != nullptr)
        mL3Page->resize(mLocationFrame->size());
}
