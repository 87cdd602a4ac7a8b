/*
 * Wires the "Monster Treasure" dialog's buttons to slots that forward to the shared handling in
 * TreasureUtil, and gives that helper the dialog's widgets through the getters. SetCharacter
 * stores the character and fills the three amount labels from its race. GenerateTreasureSpecific
 * rolls treasure for that race into the helper's treasure. The item dialogs get one of two styles,
 * depending on whether a character is set.
 */
#include "editor/character/CharTreasureDialog.h"

#include "System/Style.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "editor/common/DialogFlags.h"
#include "core/documents/DTreasureGenerator.h"
#include "core/rules/DHandBook.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

CharTreasureDialog::CharTreasureDialog(QWidget* parent, const char* name, bool modal, int flags, int style)
    : CharTreasureDialogBase(parent, name, modal)
{
    DialogFlags::Apply(this, flags);
    connect(mGenerateButton, &QPushButton::clicked, this, &CharTreasureDialog::GenerateTreasure_Slot);
    connect(mRemoveButton, &QPushButton::clicked, this, &CharTreasureDialog::RemoveItem_Slot);
    // Passes the first selected row, or null when nothing is selected.
    connect(mGeneratedList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = mGeneratedList->selectedItems();
        ItemSelected_Slot(selected.isEmpty() ? nullptr : selected.constFirst());
    });
    connect(mAddCustomButton, &QPushButton::clicked, this, &CharTreasureDialog::AddCustomItem_Slot);
    connect(mEditButton, &QPushButton::clicked, this, &CharTreasureDialog::EditItem_Slot);
    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The style is applied only when GetStyle returns one; otherwise the dialog keeps its default.
    if (QStyle* skin = GetStyle(style))
        setStyle(skin);
}

CharTreasureDialog::~CharTreasureDialog() = default;

void CharTreasureDialog::SetCharacter(DCharacter* character)
{
    mCharacter = character;
    // The character is stored even without a race, but then the labels keep their earlier text.
    DRace* race = character != nullptr ? character->GetRace() : nullptr;
    if (race == nullptr)
        return;
    // Kinds 0, 1 and 2 fill the coins, goods and items labels, in that order.
    QLabel* amounts[3] = {mCoins, mGoods, mItems};
    for (int kind = 0; kind < 3; ++kind)
        amounts[kind]->setText(
            DHandBook::BuildTreasureString(DCreatureTreasureType(race->GetTreasureType(kind)), race->GetTreasureData(kind)));
}

QTreeWidget* CharTreasureDialog::GetGeneratedList() { return mGeneratedList; }
QPushButton* CharTreasureDialog::GetEditButton() { return mEditButton; }
QPushButton* CharTreasureDialog::GetRemoveButton() { return mRemoveButton; }
QLabel* CharTreasureDialog::GetTotalGP() { return mTotalGP; }
QWidget* CharTreasureDialog::GetDialogParent() { return this; }

void CharTreasureDialog::GenerateTreasureSpecific()
{
    // Does nothing without a character and a race.
    if (mCharacter != nullptr && mCharacter->GetRace() != nullptr)
        DTreasureGenerator::GenerateTreasure(GetTreasure(), mCharacter->GetRace());
}

void CharTreasureDialog::GenerateTreasure_Slot() { GenerateTreasure(); }
void CharTreasureDialog::RemoveItem_Slot() { RemoveItem(); }
// The row itself is ignored, because the buttons depend only on the current selection.
void CharTreasureDialog::ItemSelected_Slot(QTreeWidgetItem*) { UpdateActionButtons(); }
void CharTreasureDialog::AddCustomItem_Slot() { AddCustomItem(ItemDialogStyle()); }
void CharTreasureDialog::EditItem_Slot() { EditItem(ItemDialogStyle()); }
