/*
 * Drives the scroll page, binding it to a scroll record and keeping the record's spells, controls
 * and price in step. SetGenerator binds the page to the generator's working item and, for scroll
 * items only, to a DScrollInfo record it reads or creates. A change of spell level refills, in
 * order, the class combo, the list of spells to pick and the caster level range. A change of class
 * refills only the last two. The add, remove and clear buttons change the record's spell array and
 * the right-hand list together. After each button action the scroll is priced again, the cost is
 * written to both the record and the item, and the generator's list is refreshed.
 */
#include "editor/common/MagicItemL3.h"
#include "editor/common/FormParts.h"

#include "editor/common/ContentColumns.h"
#include "System/UIListItems.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/MagicItemGenerator.h"
#include "editor/common/SpellRowItem.h"
#include "editor/common/Util.h"
#include "core/records/DCoinData.h"
#include "core/records/DItem.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DSpell.h"
#include "core/rules/DHandBook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtGlobal>

namespace {

// The scroll page offers caster levels up to 20 whatever the highest character level.
constexpr int kHighestScrollCasterLevel = 20;

} // namespace

MagicItemL3::MagicItemL3(QWidget* parent, const char* name, Qt::WindowFlags flags, int style)
    : MagicItemL3Base(parent, name, flags), mStyle(style)
{
    connect(mSpinBoxLevel, qOverload<int>(&QSpinBox::valueChanged), this, &MagicItemL3::SpellLevelChanged);
    connect(mClassCombo, qOverload<int>(&QComboBox::activated), this, &MagicItemL3::ClassChanged);
    connect(mFromList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { FromItemSelected(current); });
    // A click on the current row selects it without making it current.
    connect(mFromList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActionButtons(); });
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->selectedItems().value(0)); });
    // The id of the button pressed, one of the formparts action constants, selects the action.
    connect(mButtonGroup, &QButtonGroup::idClicked, this, &MagicItemL3::PerformAction);
    // Whole spell names, each list as wide as they are.
    for (QTreeWidget* list : {mFromList, mToList})
        ContentColumns::NamesFirstWhole(list);
}

MagicItemL3::~MagicItemL3() = default;

void MagicItemL3::SetGenerator(MagicItemGenerator* generator)
{
    MagicItemLayout::SetGenerator(generator);
    DItemGeneratorValues* values = generator != nullptr ? generator->GetValues() : nullptr;
    if (values == nullptr || values->mItem == nullptr)
        return;
    DItem* item = values->mItem;
    // An item without item info is new: the page creates a scroll record below and hands it to the
    // item.
    const bool created = item->GetItemInfo() == nullptr;
    if (values->mMagicId != kMagicScroll) {
        // Any other magic kind leaves the whole page disabled.
        setEnabled(false);
        return;
    }
    mItemType = kItemScroll;
    mItemInfo = created ? new DScrollInfo : dynamic_cast<DScrollInfo*>(item->GetItemInfo());
    if (mItemInfo == nullptr) {
        // A record of another kind.
        setEnabled(false);
        return;
    }
    // A new record is the page's until the item holds it.
    const FCRef<DScrollInfo> made(created ? mItemInfo : nullptr);
    {
        // Blocked so that setting level 0 does not reach SpellLevelChanged through the signal. It
        // is called once, directly, below, so the lists fill even when the spin box already held
        // 0.
        const QSignalBlocker blocker(mSpinBoxLevel);
        mSpinBoxLevel->setValue(0);
    }
    SpellLevelChanged(0);
    FillToList();
    // A new record gets its magic type and is handed to the item only after the page has filled,
    // while made still holds it.
    if (created) {
        mItemInfo->SetMagicType(kMagicScroll);
        item->SetItemInfo(mItemInfo);
    }
    UpdateActionButtons();
}

void MagicItemL3::SpellLevelChanged(int)
{
    // The class combo is refilled first, since the spell list and the caster level range both read
    // the class it then shows.
    FillClassCombo();
    FillSpellList();
    UpdateCasterLevelSpin();
}

void MagicItemL3::ClassChanged(int)
{
    FillSpellList();
    UpdateCasterLevelSpin();
}

void MagicItemL3::FillClassCombo()
{
    // The class chosen before is kept when the new spell level still offers it; otherwise the
    // first entry is taken. Blocking keeps the refill's index changes from reaching listeners.
    const QUuid remembered = Util::GetCurrentItemGuid(mClassCombo);
    const QSignalBlocker blocker(mClassCombo);
    Util::FillComboWithSpellCasters(mClassCombo, mSpinBoxLevel->value());
    const int index = Util::GetIndexOfItemWithGuid(mClassCombo, remembered);
    mClassCombo->setCurrentIndex(index >= 0 ? index : 0);
}

void MagicItemL3::FillSpellList()
{
    mFromList->clear();
    Util::FillListViewWithSpells(mFromList, Util::GetCurrentItemGuid(mClassCombo), mSpinBoxLevel->value());
    UpdateActionButtons();
}

void MagicItemL3::UpdateCasterLevelSpin()
{
    // For example, a minimum of 3 gives the range 3 to 20 with 3 chosen, while a minimum of 0 or
    // less pins the spin box to 1. Each call resets the caster level to its minimum.
    int minimum = DHandBook::GetMinCasterLevel(Util::GetCurrentItemGuid(mClassCombo), mSpinBoxLevel->value());
    if (minimum > 0) {
        mSpinBoxCaster->setRange(minimum, kHighestScrollCasterLevel);
    } else {
        minimum = 1;
        mSpinBoxCaster->setRange(1, 1);
    }
    mSpinBoxCaster->setEnabled(true);
    mSpinBoxCaster->setValue(minimum);
}

void MagicItemL3::FromItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void MagicItemL3::ToItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void MagicItemL3::UpdateActionButtons()
{
    // Add needs a selected row on the left, remove a selected row on the right, and clear any row
    // on the right.
    mAddButton->setEnabled(!mFromList->selectedItems().isEmpty());
    mRemoveButton->setEnabled(!mToList->selectedItems().isEmpty());
    mClearButton->setEnabled(mToList->topLevelItemCount() > 0);
}

void MagicItemL3::PerformAction(int id)
{
    switch (id) {
    case formparts::kActionAdd: AddSpell(); break;
    case formparts::kActionRemove: RemoveSpell(); break;
    case formparts::kActionClear: ClearSpells(); break;
    default: break;
    }
    // Runs after every id, unknown ones included, so the buttons and the price follow the lists.
    UpdateActionButtons();
    UpdateCost();
}

void MagicItemL3::AddSpell()
{
    auto* row = dynamic_cast<UIListViewGuidItem*>(mFromList->selectedItems().value(0));
    if (row == nullptr || mItemInfo == nullptr)
        return;
    // The spell is made at the spell level shown now and takes the class and caster level chosen
    // at the moment of adding. It is held by spell while the record and the new row take it up.
    FCRef<DSpell> spell(new DSpell(row->GetGuid(), mSpinBoxLevel->value()));
    spell->SetCasterClassGuid(Util::GetCurrentItemGuid(mClassCombo));
    spell->SetCasterLevel(mSpinBoxCaster->value());
    mItemInfo->AddSpell(spell.get());
    AddSpellRow(spell.get());
}

void MagicItemL3::RemoveSpell()
{
    auto* row = dynamic_cast<SpellRowItem*>(mToList->selectedItems().value(0));
    if (row == nullptr || mItemInfo == nullptr)
        return;
    // The spell is taken from the record first; deleting the row then also removes it from
    // mToList.
    mItemInfo->RemoveSpell(row->GetSpell());
    delete row;
}

void MagicItemL3::ClearSpells()
{
    // The list empties even when there is no record.
    mToList->clear();
    if (mItemInfo != nullptr)
        mItemInfo->RemoveAllSpells();
}

void MagicItemL3::AddSpellRow(DSpell* spell)
{
    auto* row = new SpellRowItem(mToList);
    row->SetSpell(spell);
    // Column 0 shows the text DScrollInfo builds for the spell.
    row->setText(0, DScrollInfo::GetSpellDescription(spell));
}

void MagicItemL3::FillToList()
{
    mToList->clear();
    if (mItemInfo == nullptr)
        return;
    const DScrollInfo::SpellArray& spells = mItemInfo->GetSpellArray();
    // Null entries in the array get no row.
    for (int i = 0; i < spells.GetSize(); ++i)
        if (DSpell* spell = spells.GetAt(i))
            AddSpellRow(spell);
}

void MagicItemL3::UpdateCost()
{
    // Nothing is priced until SetGenerator has found a scroll record and a generator is set.
    if (mItemInfo == nullptr || mGenerator == nullptr)
        return;
    DCoinData price;
    DHandBook::ComputeMagicItemCost(mItemInfo, &price);
    mItemInfo->SetCost(price.GetCoinCount());
    mItemInfo->SetCostCoinType(price.GetCoinType());
    // The same price becomes the item's market cost, and the generator then refreshes its list of
    // generated items.
    mGenerator->GetValues()->mItem->SetMarketCost(price.GetCoinCount(), price.GetCoinType());
    mGenerator->UpdateGeneratedList();
}
