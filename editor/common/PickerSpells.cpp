/*
 * A dialog that edits a list of spells. The source list shows spells for the level chosen in the
 * first combo and the caster class chosen in the second. Adding a spell creates a DSpell with that
 * caster class, the caster level and the times per day from the two spin boxes. Each change to the
 * picked spells resets the source rows' states, so a spell already picked cannot be added again. A
 * second dialog picks a caster class and level, leaving out the classes a race already casts as.
 */
#include "editor/common/PickerSpells.h"
#include "editor/common/FormParts.h"

#include "System/Style.h"
#include "System/UIListItems.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/SpellRowItem.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtGlobal>

namespace {

// The level entry that lists every spell whatever its class.
constexpr int kAnyLevel = -1;

// Repaints only the row's own rectangle, and only when SetItemState returns true.
void PickerSpellsSetState(QTreeWidget* view, UIListViewItem* row, int state)
{
    if (row->SetItemState(state))
        view->viewport()->update(view->visualItemRect(row));
}

} // namespace

PickerSpells::PickerSpells(QWidget* parent, const char* name, bool modal, int flags, int style, int lowestCasterLevel)
    : PickerSpellsBase(parent, name, modal, flags)
{
    // The button group's ids are the formparts action ids that PerformAction switches on.
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &PickerSpells::PerformAction);
    connect(mFromList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { FromItemSelected(current); });
    // A click on the current row selects it without making it current.
    connect(mFromList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActionButtons(); });
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->selectedItems().value(0)); });
    connect(mCombo1, qOverload<int>(&QComboBox::activated), this, &PickerSpells::Combo1Changed);
    connect(mCombo2, qOverload<int>(&QComboBox::activated), this, &PickerSpells::Combo2Changed);
    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    mToList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // The caster-level range starts at the given lowest level. When that level is 0, the spin box
    // shows "Hit Dice" at its minimum.
    mSpinBox1->setRange(lowestCasterLevel, DDatabase::GetMaxCharacterLevel());
    mSpinBox1->setValue(lowestCasterLevel);
    if (lowestCasterLevel == 0)
        mSpinBox1->setSpecialValueText(tr("Hit Dice"));
    // The times-per-day spin box shows "At Will" at its minimum value.
    mSpinBox2->setSpecialValueText(tr("At Will"));
    if (QStyle* skin = GetStyle(style))
        setStyle(skin);
}

PickerSpells::~PickerSpells() = default;

// Must run before the dialog is used. It fills the picked list, the level combo and, through
// Combo1Changed, the caster combo and the source list.
void PickerSpells::Setup(FCPointerArray<DSpell>& spells)
{
    // The same spell objects, with a reference of the dialog's own to each.
    mSpells.RemoveAll();
    for (int i = 0; i < spells.GetSize(); ++i)
        if (DSpell* spell = spells.GetAt(i))
            mSpells.Add(spell);
    FillToListWithSpells();

    Util::FillComboWithTable(mCombo1, kTableTypesSpellLevelSelections, 0, 2147483647, FCString(QStringLiteral("ID")), FCString());
    // The "All" entry carries kAnyLevel as its data. It is sorted in among the table's levels by
    // text and then made current.
    auto* any = new UIListBoxItem(tr("All (Ignore Class)"));
    any->SetData(kAnyLevel);
    QListWidget* levels = Util::ListBox(mCombo1);
    levels->addItem(any);
    levels->sortItems(Qt::AscendingOrder);
    mCombo1->setCurrentIndex(Util::GetIndexOfItemWithData(mCombo1, kAnyLevel));
    Combo1Changed(0);
    UpdateActionButtons();
}

// The caster choices depend on the level entry, so they are refilled before the source list.
void PickerSpells::Combo1Changed(int)
{
    SetupSpellCasters();
    FillFromListWithSpells();
    UpdateFromList();
}

void PickerSpells::Combo2Changed(int)
{
    FillFromListWithSpells();
    UpdateFromList();
}

void PickerSpells::SetupSpellCasters()
{
    // The previously chosen caster stays current if the new list still has it. Otherwise the first
    // entry becomes current.
    const QUuid remembered = Util::GetCurrentItemGuid(mCombo2);
    Util::FillComboWithSpellCasters(mCombo2, Util::GetCurrentItemData(mCombo1));
    const int index = Util::GetIndexOfItemWithGuid(mCombo2, remembered);
    mCombo2->setCurrentIndex(index >= 0 ? index : 0);
}

void PickerSpells::FillFromListWithSpells()
{
    mFromList->clear();
    const int level = Util::GetCurrentItemData(mCombo1);
    // Every spell regardless of class, each at level 0.
    const QUuid classGuid = level == kAnyLevel ? QUuid() : Util::GetCurrentItemGuid(mCombo2);
    Util::FillListViewWithSpells(mFromList, classGuid, level);
    UpdateActionButtons();
}

// A linear search of the picked spells by GUID. Null entries are skipped.
bool PickerSpells::HasPickedSpell(const QUuid& spell) const
{
    for (int i = 0; i < mSpells.GetSize(); ++i)
        if (const DSpell* picked = mSpells.GetAt(i); picked != nullptr && picked->GetSpellGuid() == spell)
            return true;
    return false;
}

// Marks a top-level row unusable when its spell is already picked, and usable otherwise, so
// removed spells can be added again.
void PickerSpells::UpdateFromList()
{
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<SpellItem*>(mFromList->topLevelItem(i));
        if (row != nullptr)
            PickerSpellsSetState(mFromList, row, HasPickedSpell(row->GetGuid()) ? UIItemBase::StateUnusable : 0);
    }
    UpdateActionButtons();
}

void PickerSpells::PerformAction(int id)
{
    switch (id) {
    case formparts::kActionAdd: AddSelection(); break;
    case formparts::kActionRemove: RemoveSelection(); break;
    case formparts::kActionClear: RemoveAll(); break;
    default: break;
    }
    UpdateActionButtons();
}

void PickerSpells::FromItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void PickerSpells::ToItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

// Add needs a selected source row in state 0. Remove needs a selected picked row. Clear needs at
// least one picked row. OK is always enabled.
void PickerSpells::UpdateActionButtons()
{
    const auto* from = dynamic_cast<UIListViewItem*>(mFromList->selectedItems().value(0));
    mAddButton->setEnabled(from != nullptr && from->GetItemState() == 0);
    mRemoveButton->setEnabled(!mToList->selectedItems().isEmpty());
    mClearButton->setEnabled(mToList->topLevelItemCount() > 0);
    mOkButton->setEnabled(true);
}

void PickerSpells::AddSelection()
{
    auto* row = dynamic_cast<SpellItem*>(mFromList->selectedItems().value(0));
    if (row == nullptr || row->GetItemState() != 0)
        return;
    // The new spell takes its GUID and level from the row. Its caster class comes from the second
    // combo, and its caster level and times per day from the two spin boxes.
    FCRef<DSpell> spell(new DSpell(row->GetGuid(), row->GetSpellLevel()));
    spell->SetCasterClassGuid(Util::GetCurrentItemGuid(mCombo2));
    spell->SetCasterLevel(mSpinBox1->value());
    spell->SetTimesPerDay(mSpinBox2->value());
    mSpells.Add(spell.get());
    AddItemForSpell(spell.get());
    // Only the added row is marked, rather than rebuilding all states.
    PickerSpellsSetState(mFromList, row, UIItemBase::StateUnusable);
}

void PickerSpells::RemoveSelection()
{
    auto* row = dynamic_cast<SpellRowItem*>(mToList->selectedItems().value(0));
    if (row == nullptr)
        return;
    // The spell pointer is taken from the row before the row is deleted. It is then removed from
    // mSpells, and the source states are rebuilt.
    DSpell* spell = row->GetSpell();
    delete row;
    mSpells.Remove(spell);
    UpdateFromList();
}

void PickerSpells::RemoveAll()
{
    mToList->clear();
    mSpells.RemoveAll();
    UpdateFromList();
}

void PickerSpells::AddItemForSpell(DSpell* spell)
{
    if (spell == nullptr)
        return;
    // Column 0 holds the spell's description and column 1 its times per day, centred.
    auto* row = new SpellRowItem(mToList);
    row->SetSpell(spell);
    row->setText(0, spell->GetSpellDescription(true));
    row->setText(1, spell->GetTimesPerDayDescription());
    row->setTextAlignment(1, Qt::AlignCenter);
}

void PickerSpells::FillToListWithSpells()
{
    mToList->clear();
    for (int i = 0; i < mSpells.GetSize(); ++i)
        AddItemForSpell(mSpells.GetAt(i));
}

// ---- Pick Spell Caster ----

PickerSpellCaster::PickerSpellCaster(QWidget* parent, const char* name, bool modal, int flags, int style)
    : PickerSpellCasterBase(parent, name, modal, flags)
{
    connect(mCombo1, qOverload<int>(&QComboBox::activated), this, &PickerSpellCaster::Combo1Changed);
    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    if (QStyle* skin = GetStyle(style))
        setStyle(skin);
}

PickerSpellCaster::~PickerSpellCaster() = default;

void PickerSpellCaster::Setup()
{
    // Lists every spell caster, with -1 as the level filter, and sets the caster-level range from
    // 1 to the maximum character level.
    Util::FillComboWithSpellCasters(mCombo1, -1);
    mSpinBox1->setRange(1, DDatabase::GetMaxCharacterLevel());
    mSpinBox1->setValue(1);
}

void PickerSpellCaster::SetupForSpellCasterAttack(DRace* race)
{
    Setup();
    if (race != nullptr) {
        FCPointerArray<DSpecialAttack>& attacks = race->GetSpecialAttackArray();
        for (int i = 0; i < attacks.GetSize(); ++i) {
            // Only the race's spell-caster attacks are considered. Each one removes its caster
            // class from the combo when the class is listed there.
            auto* attack = dynamic_cast<DSpecialAttackSpellCaster*>(attacks.GetAt(i));
            if (attack == nullptr || attack->GetAttackType() != DSpecialAttack::kAttackSpellCaster)
                continue;
            // A class the race already casts as cannot be chosen twice.
            const int index = Util::GetIndexOfItemWithGuid(mCombo1, attack->GetCasterClassGuid());
            if (index >= 0)
                delete Util::ListBox(mCombo1)->takeItem(index);
        }
    }
    // When no caster class is left, OK is disabled, so the dialog can only be cancelled.
    if (mCombo1->count() > 0)
        mCombo1->setCurrentIndex(0);
    else
        mOkButton->setEnabled(false);
}

QUuid PickerSpellCaster::GetCasterClassGuid() const { return Util::GetCurrentItemGuid(mCombo1); }

int PickerSpellCaster::GetCasterLevel() const { return mSpinBox1->value(); }
