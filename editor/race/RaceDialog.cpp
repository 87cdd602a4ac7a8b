/*
 * Builds the New Race dialog's logic on top of its form: it creates a race with fixed starting
 * scores, a land speed and the model race's ages and body, or edits a race the caller passes to
 * SetupForEdit. The type, hit die, size and direction combos are written into the race in accept,
 * except the class guid, which ClassChanged and HitDieChanged also set as the user picks. Sub
 * types move between two lists: the left list holds every sub type in the database, and each one
 * already in the race is greyed out as unusable so it can't be added twice. The race's sub-type
 * array and the right list are kept in step by AddSelection, RemoveSelection and RemoveAll.
 */
#include "editor/race/RaceDialog.h"

#include "System/Style.h"
#include "System/UIListItems.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/records/DRulesGuids.h"
#include "editor/common/SpinBoxFractional.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/DClassInfo.h"
#include "core/rules/DHandBook.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <climits>

namespace {
// A new race plays as the bundled player races start: every ability score 10 (the scores,
// not adjustments, that a character of the race starts from) and a land speed of 30 ft.
constexpr int kNewRaceAbilityScore = 10;
constexpr int kNewRaceLandSpeed = 30;
// The shipped race whose ages, heights and weights a new race starts with.
constexpr char kModelRaceFile[] = "Human";
// "[types Speed]": no manoeuvrability, as the Speed page adds a land speed.
constexpr int kNoManeuver = 1;

// Steps the hit die spin box offers below one whole die, each pairing a value in thousandths with
// the label it shows, e.g. 125 shown as 1/8; they match the spin box's 0.125 floor set in Setup.
const SpinBoxFractional::Step kHitDieSteps[] = {{125, "1/8"}, {167, "1/6"}, {250, "1/4"}, {500, "1/2"}, {1000, "1"}};

// Null when the row is a plain QTreeWidgetItem, so every caller checks the result before using the
// row's data or state.
UIListViewItem* Row(QTreeWidgetItem* item) { return dynamic_cast<UIListViewItem*>(item); }

// The selected row, else the current one.
QTreeWidgetItem* ChosenRow(QTreeWidget* view)
{
    // Double clicks and key moves can leave a current item with no selection, so the current item
    // is the fallback.
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    return selected.isEmpty() ? view->currentItem() : selected.first();
}
} // namespace

RaceDialog::RaceDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : RaceDialogBase(parent, name, modal, flags)
{
    connect(mOkButton, &QPushButton::clicked, this, &RaceDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &RaceDialog::reject);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceDialog::PerformAction);
    // Both signals only recompute the Add and Remove buttons, so firing twice for one click does
    // no harm.
    connect(mFromList, &QTreeWidget::itemSelectionChanged, this, [this] { FromItemSelected(mFromList->currentItem()); });
    connect(mFromList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { FromItemSelected(current); });
    // Double clicks go through PerformAction, so they obey the same enabled state as the Add and
    // Remove buttons.
    connect(mFromList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { FromItemDblClick(item); });
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->currentItem()); });
    connect(mToList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { ToItemDblClick(item); });
    connect(mClass, qOverload<int>(&QComboBox::activated), this, &RaceDialog::ClassChanged);
    connect(mHitDieType, qOverload<int>(&QComboBox::activated), this, &RaceDialog::HitDieChanged);
    connect(mSize, qOverload<int>(&QComboBox::activated), this, &RaceDialog::SizeChanged);
    if (QStyle* skin = GetStyle(3))
        setStyle(skin);
    // Setup runs here, so every dialog starts with its own new race; SetupForEdit, called later,
    // drops it for the caller's race.
    Setup();
}

RaceDialog::~RaceDialog() = default;

void RaceDialog::Setup()
{
    // mOwnRace keeps the new race alive while mRace points at it; GetRace hands out the same
    // pointer.
    mOwnRace.reset(new DRace);
    mRace = mOwnRace.get();
    // Six ability slots, indices 0 to 5, each set to the starting score.
    for (int ability = 0; ability < 6; ++ability)
        mRace->SetAbility(ability, kNewRaceAbilityScore);
    // The FCRef holds the speed until AddSpeed has taken it.
    FCRef<DChosenSpeed> land(new DChosenSpeed);
    land->SetSpeedId(DChosenSpeed::kLandSpeed);
    land->SetSpeedModId(kNoManeuver);
    land->SetSpeedValue(kNewRaceLandSpeed);
    mRace->AddSpeed(land.get());
    // Ages, heights and weights as the shipped human's, so a character of the race gets an age
    // and a body to roll from the start; the user changes them on the race's page.
    if (DFileObject* human = DObjectManager::FindObject(kObjectSetRaces, FCString(kModelRaceFile), kSetCore))
        if (const FCRef<DRace> model{DRace::CreateFromFile(human->GetAccessFilePath(), false)})
            mRace->CopyAgesAndBody(*model);
    Util::FillComboWithTable(mSize, kTableInfoSize, 0, INT_MAX, FCString("ID"), FCString());
    Util::FillComboWithTable(mLongTall, kTableInfoSizeDirection, 0, INT_MAX, FCString("ID"), FCString());
    // A new race starts at the common size, not at the smallest row.
    Util::SetCurrentItemWithData(mSize, kSizeMedium);
    // Called by hand because setting the index from code doesn't emit activated, and the direction
    // combo must be enabled or reset to match the size.
    SizeChanged(mSize->currentIndex());
    Util::FillComboWithClasses(mClass, kClassTypeRacial);
    Util::SortRows(mClass);
    // After sorting, the first type is picked so FillHitDieType can find its dice; an empty combo
    // keeps index -1 and leaves OK disabled.
    mClass->setCurrentIndex(mClass->count() > 0 ? 0 : -1);
    mHitDie->SetSteps(kHitDieSteps, int(std::size(kHitDieSteps)));
    mHitDie->setFloatRange(0.125f, 9999.0f);
    mHitDie->setFloatLineStep(1.0f);
    mHitDie->setFloatValue(1.0f);
    FillHitDieType();
    // Sub-type ids from 1 upward fill the left list; the right list starts empty for a new race.
    Util::FillListViewWithTable(mFromList, kTableInfoRaceSubtypes, 1, INT_MAX, FCString("ID"));
    mAddButton->setEnabled(false);
    mRemoveButton->setEnabled(false);
}

void RaceDialog::SetupForEdit(DRace* race)
{
    // A null race leaves the dialog on its own new race.
    if (race == nullptr)
        return;
    mEditing = true;
    // Releases the new race built by Setup; from here mRace is the caller's and only the caller
    // keeps it alive.
    mOwnRace.reset();
    mRace = race;
    Util::SetCurrentItemWithData(mSize, race->GetSizeId());
    Util::SetCurrentItemWithData(mLongTall, race->GetSizeDirectionId());
    SizeChanged(mSize->currentIndex());
    Util::SetCurrentItemWithGuid(mClass, race->GetRaceClassGuid());
    // Rewrites the race's class guid from the class combo and refills the hit die types, picking
    // their first row.
    ClassChanged(mClass->currentIndex());
    mHitDie->setFloatValue(race->GetHitDieCount());
    mToList->clear();
    FCArray<int>& subTypes = race->GetSubTypeArray();
    for (int i = 0; i < subTypes.GetSize(); ++i)
        AddItemInToList(subTypes.GetAt(i));
    // Greys out the left rows of the sub types just loaded into the right list.
    UpdateFromList();
}

// Each pick of a type stores its guid first; the hit die list is then rebuilt for the new type.
void RaceDialog::ClassChanged(int)
{
    mRace->SetRaceClassGuid(Util::GetCurrentItemGuid(mClass));
    FillHitDieType();
}

void RaceDialog::FillHitDieType()
{
    // The hit die rows are those matching the type's shown text; an unmatched type leaves the
    // combo empty and OK disabled.
    Util::FillComboWithDieMatching(mHitDieType, FCString(mClass->currentText()));
    mHitDieType->setCurrentIndex(mHitDieType->count() > 0 ? 0 : -1);
    UpdateOkButton();
}

// The race's class guid becomes the guid of the picked hit die row; accept stores the same guid
// again.
void RaceDialog::HitDieChanged(int) { mRace->SetRaceClassGuid(Util::GetCurrentItemGuid(mHitDieType)); }

void RaceDialog::SizeChanged(int)
{
    // Sizes with an id below 5 take no direction: e.g. id 3 resets the direction to the row with
    // data 0 and disables it, while id 5 or more leaves the pick to the user.
    const int size = Util::GetCurrentItemData(mSize);
    if (size < 5)
        Util::SetCurrentItemWithData(mLongTall, 0);
    mLongTall->setEnabled(size >= 5);
}

void RaceDialog::UpdateOkButton() { mOkButton->setEnabled(mClass->currentIndex() >= 0 && mHitDieType->currentIndex() >= 0); }

void RaceDialog::FromItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void RaceDialog::ToItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void RaceDialog::FromItemDblClick(QTreeWidgetItem*) { PerformAction(0); }

void RaceDialog::ToItemDblClick(QTreeWidgetItem*) { PerformAction(1); }

// Ids 0 and 1 come from the button group and from double clicks; 0 and 1 only act while their
// button is enabled, and id 2 clears all sub types.
void RaceDialog::PerformAction(int id)
{
    if (id == 0) {
        if (mAddButton->isEnabled())
            AddSelection();
    } else if (id == 1) {
        if (mRemoveButton->isEnabled())
            RemoveSelection();
    } else if (id == 2) {
        RemoveAll();
    }
    // Buttons are recomputed after every action, since the selection and row states may have
    // changed.
    UpdateActionButtons();
}

void RaceDialog::UpdateActionButtons()
{
    const QList<QTreeWidgetItem*> from = mFromList->selectedItems();
    UIListViewItem* row = from.isEmpty() ? nullptr : Row(from.first());
    // Add needs a selected left row that isn't already in the race.
    mAddButton->setEnabled(row != nullptr && row->GetItemState() != UIItemBase::StateUnusable);
    mRemoveButton->setEnabled(!mToList->selectedItems().isEmpty());
}

void RaceDialog::AddSelection()
{
    // No duplicate check is needed here: PerformAction only calls this while Add is enabled, which
    // needs a usable row.
    if (UIListViewItem* row = Row(ChosenRow(mFromList))) {
        mRace->AddSubType(row->GetData());
        AddItemInToList(row->GetData());
        row->SetItemState(UIItemBase::StateUnusable);
        // Deselecting and reselecting makes the view redraw the row in its new unusable state.
        row->setSelected(false);
        row->setSelected(true);
        mFromList->setCurrentItem(row);
        mFromList->viewport()->update();
    }
    // Disabled even when nothing was added, since the chosen row is now unusable or absent.
    mAddButton->setEnabled(false);
}

void RaceDialog::RemoveSelection()
{
    const QList<QTreeWidgetItem*> selected = mToList->selectedItems();
    UIListViewItem* row = selected.isEmpty() ? nullptr : Row(selected.first());
    if (row == nullptr)
        return;
    mRace->RemoveSubType(row->GetData());
    // Deleting the item takes it out of the right list; UpdateFromList then makes its left row
    // usable again.
    delete row;
    UpdateFromList();
}

void RaceDialog::RemoveAll()
{
    mToList->clear();
    // The list and the race's array are both emptied, then every left row is made usable.
    mRace->RemoveAllSubTypes();
    UpdateFromList();
}

void RaceDialog::AddItemInToList(int subType)
{
    auto* row = new UIListViewItem(mToList);
    row->SetData(subType);
    DSimpleInfo info;
    // A sub type missing from the table still gets a row, with an empty name.
    if (DDatabase::GetInfo(kTableInfoRaceSubtypes, subType, &info))
        row->setText(0, QString(info.GetInfoName()));
}

void RaceDialog::UpdateFromList()
{
    QTreeWidgetItem* chosen = ChosenRow(mFromList);
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        UIListViewItem* row = Row(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        // Data 0 is the usable state; a row whose sub type the race has becomes unusable.
        const int state = mRace->HasSubType(row->GetData()) ? UIItemBase::StateUnusable : 0;
        // Reselection only happens when SetItemState returns true for the chosen row, so its look
        // follows the new state.
        if (row->SetItemState(state) && row == chosen) {
            row->setSelected(false);
            row->setSelected(true);
            mAddButton->setEnabled(true);
        }
    }
    mFromList->viewport()->update();
}

void RaceDialog::accept()
{
    setFocus();
    // Without a type and hit die the dialog stays open, as UpdateOkButton would have disabled OK.
    if (mClass->currentIndex() < 0 || mHitDieType->currentIndex() < 0)
        return;
    mRace->SetSizeId(Util::GetCurrentItemData(mSize));
    mRace->SetSizeDirectionId(Util::GetCurrentItemData(mLongTall));
    mRace->SetRaceClassGuid(Util::GetCurrentItemGuid(mHitDieType));
    mRace->SetHitDieCount(mHitDie->floatValue());
    // Only a new race gets the handbook's first-time setup; an edited race keeps what it had.
    if (!mEditing)
        DHandBook::InitialRaceSetup(mRace);
    QDialog::accept();
}
