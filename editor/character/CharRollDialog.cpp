/*
 * A dialog for setting a character's six ability base scores by dice, point buy, the standard
 * array or free entry, for rolling base hit points, and for adding earned increases and inherent
 * bonuses, all written into the character on OK. SetCharacter must run before the dialog is used:
 * it snapshots hit points, history rolls and both bonus lists, then calls ChooseMethod.
 * ChooseMethod sets the mode flags (roll, assign, reroll, switch, low-roll check) that the Reset
 * and Update helpers read. Rolls live in mRolls and mRollDice, pending scores in mNewBase, and
 * mAssigned says whether OK writes them. accept applies the pending scores and the list
 * differences through DHandBook, and reject puts the snapshot back.
 */
#include "editor/character/CharRollDialog.h"

#include "System/FCReport.h"
#include "System/Style.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DDieRoller.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/Util.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <algorithm>

namespace {
// The scores the standard-array method places in the six roll slots, in slot order; the assign
// combos then move them onto abilities.
constexpr int kStandardArray[6] = {15, 14, 13, 12, 10, 8};
// Counter indexes passed to AdjustCharacterRKStat. This one goes up by one for each ability roll
// (Roll, or OK for a method without dice); the next goes up by one for each hit-point roll.
constexpr int kRollCounter = 0;
constexpr int kHitPointRollCounter = 1;

// Methods whose scores are a starting score plus the add spin boxes, rather than dice or the
// standard array.
bool IsPointBuy(int id) { return id == kRollPointBuy || id == kRollPointBuyCampaign || id == kRollFreeEntry; }
// Methods that put roll i on ability i directly, with no assign combos.
bool InOrder(int id) { return id == kRollFourDropLowestInOrder || id == kRollThreeInOrder; }

// Bonus-list entries pack the level in the upper 16 bits, the ability in bits 8 to 15 and a signed
// amount in the low byte. Example: 0x00040201 is level 4, ability 2, amount 1, and a low byte of
// 0xFF is an amount of -1.
int EntryLevel(int entry) { return int(unsigned(entry) >> 16); }
int EntryAbility(int entry) { return (entry >> 8) & 0xff; }
int EntryAmount(int entry) { return int(qint8(entry & 0xff)); }

// Adds up the amounts of one ability's entries in a packed list. It gives 0 for an empty list or
// when no entry names that ability.
int SumFor(const FCArray<int>& entries, int ability)
{
    int sum = 0;
    for (int i = 0; i < entries.GetSize(); ++i)
        if (EntryAbility(entries.GetAt(i)) == ability)
            sum += EntryAmount(entries.GetAt(i));
    return sum;
}
} // namespace

// Fills the method, campaign and ability combos from their tables, wires every button, box and
// combo, and sizes the frame area. No character is set here, so the slots that read mCharacter
// rely on SetCharacter being called first.
CharRollDialog::CharRollDialog(QWidget* parent, const char* name, bool modal, int flags, int style)
    : CharRollDialogBase(parent, name, modal)
{
    DialogFlags::Apply(this, flags);
    Util::FillComboWithTable(mRollMethodCombo, 150, 0, 9, FCString(QStringLiteral("ID")), FCString());
    Util::FillComboWithTable(mCampaignCombo, 151, 0, 2147483647, FCString(QStringLiteral("Points")), FCString());
    // Each assign combo and both bonus-ability combos draw on the same table, and their item data
    // is an ability index from 0 to 5.
    for (QComboBox* combo : mFrameAssignCombo)
        Util::FillComboWithTable(combo, 152, 0, 5, FCString(QStringLiteral("ID")), FCString());
    Util::FillComboWithTable(mEarnedAbility, 152, 0, 5, FCString(QStringLiteral("ID")), FCString());
    Util::FillComboWithTable(mInherentAbility, 152, 0, 5, FCString(QStringLiteral("ID")), FCString());

    connect(mRollMethodCombo, &QComboBox::activated, this, &CharRollDialog::RollMethodChanged);
    connect(mCampaignCombo, &QComboBox::activated, this, &CharRollDialog::CampaignComboChanged);
    connect(mRollButton, &QPushButton::clicked, this, &CharRollDialog::Roll);
    connect(mAssignButton, &QPushButton::clicked, this, &CharRollDialog::Assign);
    connect(mRerollButton, &QPushButton::clicked, this, &CharRollDialog::Reroll);
    connect(mSwitchButton, &QPushButton::clicked, this, &CharRollDialog::Switch);
    connect(mRollHPButton, &QPushButton::clicked, this, &CharRollDialog::RollHP);
    connect(mMaxHPButton, &QPushButton::clicked, this, &CharRollDialog::SetMaxHP);
    connect(mOkButton, &QPushButton::clicked, this, &CharRollDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &CharRollDialog::reject);
    connect(mAddEarned, &QPushButton::clicked, this, &CharRollDialog::AddEarned);
    connect(mAddInherent, &QPushButton::clicked, this, &CharRollDialog::AddInherent);
    connect(mClearBonusList, &QPushButton::clicked, this, &CharRollDialog::ClearBonusList);
    connect(mUserHP, &QSpinBox::valueChanged, this, &CharRollDialog::UserChanged);
    for (int i = 0; i < 6; ++i) {
        connect(mFrameAddBox[i], &QSpinBox::valueChanged, this, &CharRollDialog::AddChanged);
        connect(mFrameRerollBox[i], &QCheckBox::toggled, this, &CharRollDialog::RerollToggled);
        connect(mFrameSwitchBox[i], &QCheckBox::toggled, this, &CharRollDialog::SwitchToggled);
    }
    // activated carries no combo index, so each assign combo gets its own slot, and that slot
    // passes its index to AssignChanged.
    void (CharRollDialog::*assigns[6])(int) = {&CharRollDialog::Assign0Changed, &CharRollDialog::Assign1Changed,
                                               &CharRollDialog::Assign2Changed, &CharRollDialog::Assign3Changed,
                                               &CharRollDialog::Assign4Changed, &CharRollDialog::Assign5Changed};
    for (int i = 0; i < 6; ++i)
        connect(mFrameAssignCombo[i], &QComboBox::activated, this, assigns[i]);
    connect(mEarnedAbility, &QComboBox::activated, this, &CharRollDialog::EarnedChanged);
    connect(mInherentAbility, &QComboBox::activated, this, &CharRollDialog::InherentChanged);
    // RollMethodChanged enables this combo only while campaign point buy is selected.
    mCampaignCombo->setEnabled(false);
    // When GetStyle returns null, the dialog keeps its default style.
    if (QStyle* skin = GetStyle(style))
        setStyle(skin);
    // Runs after all frames and buttons exist, because it measures their size hints.
    ReserveFrameWidth();
}

// Sets minimum widths so the layout holds its size as captions and visible frames change. Each
// button is measured with every caption it can show, and the frame area with the widest set of
// frames any method shows.
void CharRollDialog::ReserveFrameWidth()
{
    // A button keeps the width of its longest caption.
    const auto widest = [](QPushButton* button, const QStringList& captions) {
        // The caption shown before measuring is put back afterwards; only the minimum width stays.
        const QString shown = button->text();
        int width = 0;
        for (const QString& caption : captions) {
            button->setText(caption);
            width = std::max(width, button->sizeHint().width());
        }
        button->setText(shown);
        button->setMinimumWidth(width);
    };
    widest(mRollButton, {tr("&Roll"), tr("&Reroll")});
    widest(mAssignButton, {tr("A&ssign"), tr("Una&ssign")});
    // The frames each kind of method shows (ChooseMethod): dice with and without assigning,
    // rerolling or switching; point buy; the standard array; free entry.
    const QList<QList<QFrame*>> shown{{mFrameRoll, mFrameAssign},
                                      {mFrameRoll, mFrameReroll, mFrameSwitch},
                                      {mFrameRoll, mFrameAssign, mFrameReroll},
                                      {mFrameBase, mFrameAdd, mFrameCost},
                                      {mFrameAssign, mFrameBase},
                                      {mFrameBase, mFrameAdd}};
    // A negative spacing is taken as 0. Spacing is counted once between each pair of frames: three
    // frames 100 wide with spacing 6 need 312.
    const int spacing = mFrameArea->layout() != nullptr ? std::max(0, mFrameArea->layout()->spacing()) : 0;
    int area = 0;
    for (const QList<QFrame*>& frames : shown) {
        int width = spacing * int(frames.size() - 1);
        for (const QFrame* frame : frames)
            width += frame->sizeHint().width();
        area = std::max(area, width);
    }
    mFrameArea->setMinimumWidth(area);
}

// Lacking abilities get a base of -1, show "--" and have their controls disabled throughout the
// dialog.
bool CharRollDialog::Lacks(int ability) const { return mCharacter->IsNullAbility(ability); }

// A null character returns before any snapshot is taken or any control is set.
void CharRollDialog::SetCharacter(DCharacter* character)
{
    mCharacter = character;
    if (mCharacter == nullptr)
        return;
    FCPointerArray<DCharHistory>& history = mCharacter->GetHistoryArray();
    mSavedHistory.clear();
    for (int i = 0; i < history.GetSize(); ++i) {
        DCharHistory* entry = history.GetAt(i);
        HistorySave saved{0, {}};
        if (entry != nullptr) {
            // Each history entry's hit points are stashed in its custom data; reject reads them
            // back and sets the custom data to 0.
            entry->SetCustomData(entry->getHitpoints());
            saved.hitPoints = entry->getHitpoints();
            // The rolls are copied because a hit-point roll may rewrite them, and reject restores
            // them from this copy.
            for (int r = 0; r < entry->GetRollCount(); ++r)
                saved.rolls.Add(entry->GetRoll(r));
        }
        // A null entry still gets an empty slot, so mSavedHistory indexes stay in step with
        // history indexes.
        mSavedHistory.push_back(saved);
    }
    // Baseline that UpdateOkButton compares the spin box against. It is also the part taken off
    // the total when misc hit points are worked out.
    mUserHitPointsAtOpen = mCharacter->GetCharacterStat(kStatUserHitPoints);
    mSavedBaseHitPoints = mCharacter->GetCharacterStat(kStatBaseHitPoints);
    mSavedHitPoints = mCharacter->GetCharacterStat(kStatHitPoints);
    mSavedEarned = mCharacter->GetEarnedAbilityStatByLevel();
    mSavedInherent = mCharacter->GetInherentAbilityStatByLevel();
    {
        // Blocked so that setting the value does not run UserChanged before a method is chosen.
        const QSignalBlocker blocker(mUserHP);
        mUserHP->setValue(mUserHitPointsAtOpen);
    }
    // Combo i starts on ability i, so the six combos hold each ability exactly once, which
    // AssignChanged relies on.
    for (int i = 0; i < 6; ++i) {
        const QSignalBlocker blocker(mFrameAssignCombo[i]);
        Util::SetCurrentItemWithData(mFrameAssignCombo[i], i);
    }
    // Always starts on method id 0 and sets up the flags, frames and table for it.
    ChooseMethod(0);
    // Sets the inherent bonus box for ability 0.
    InherentChanged(0);
    RefreshBonusGroup();
}

// ---- Common steps ----

void CharRollDialog::EmptyBonusLists()
{
    // Emptying lists that hold nothing changes nothing: OK then waits for the new scores.
    if (mCharacter->GetEarnedAbilityStatByLevel().GetSize() > 0 || mCharacter->GetInherentAbilityStatByLevel().GetSize() > 0)
        mBonusListChanged = true;
    // After this, the only entries OK applies on top of new base scores are those added later.
    mCharacter->ClearEarnedAbilityStats();
    mCharacter->ClearInherentAbilityStats();
    RefreshBonusGroup();
}

// Resets the pending scores to 0 (-1 for lacking abilities), shows the character's current bases
// in the base frame and marks nothing assigned.
void CharRollDialog::ClearNewBase()
{
    mAssigned = false;
    for (int i = 0; i < 6; ++i) {
        mNewBase[size_t(i)] = Lacks(i) ? -1 : 0;
        mFrameBaseValue[i]->setText(Lacks(i) ? QStringLiteral("--") : QString::number(mCharacter->GetAbilityStatBase(i)));
    }
}

// Does not refresh the table; callers do that when they need it.
void CharRollDialog::Unassign()
{
    ClearNewBase();
    mAssignButton->setText(tr("A&ssign"));
}

// Roll i becomes ability i's pending score. Like Assign, it empties the bonus lists.
void CharRollDialog::AssignInOrder()
{
    for (int i = 0; i < 6; ++i)
        mNewBase[size_t(i)] = Lacks(i) ? -1 : mRolls[size_t(i)];
    mAssigned = true;
    EmptyBonusLists();
    RefreshAbilityTable();
}

// The tooltip lists the stored dice from last to first: stored 3, 5, 6, 2 shows "2, 6, 5, 3". An
// empty die array, as with the standard array, gives an empty tooltip.
void CharRollDialog::ShowRolls()
{
    for (int i = 0; i < 6; ++i) {
        mFrameRollValue[i]->setText(Lacks(i) ? QStringLiteral("--") : QString::number(mRolls[size_t(i)]));
        QStringList dice;
        const FCArray<int>& rolled = mRollDice[size_t(i)];
        for (int d = rolled.GetSize() - 1; d >= 0; --d)
            dice.append(QString::number(rolled.GetAt(d)));
        mFrameRollValue[i]->setToolTip(dice.join(QStringLiteral(", ")));
    }
}

// Signals are blocked so that zeroing each box does not run AddChanged once per box.
void CharRollDialog::ResetAdds()
{
    for (int i = 0; i < 6; ++i) {
        const QSignalBlocker blocker(mFrameAddBox[i]);
        mFrameAddBox[i]->setValue(0);
        mFrameAddBox[i]->setEnabled(!Lacks(i));
        mFrameCostValue[i]->setText(QStringLiteral("0"));
    }
}

// Boxes are touched only when the method offers a reroll, and are enabled only once rolls exist.
void CharRollDialog::ResetRerollBoxes()
{
    if (!mRerollMode)
        return;
    for (int i = 0; i < 6; ++i) {
        const QSignalBlocker blocker(mFrameRerollBox[i]);
        mFrameRerollBox[i]->setChecked(false);
        mFrameRerollBox[i]->setEnabled(!Lacks(i) && mHasRolls);
    }
}

void CharRollDialog::ResetSwitchBoxes()
{
    if (!mSwitchMode)
        return;
    for (int i = 0; i < 6; ++i) {
        const QSignalBlocker blocker(mFrameSwitchBox[i]);
        mFrameSwitchBox[i]->setChecked(false);
        mFrameSwitchBox[i]->setEnabled(!Lacks(i) && mHasRolls);
    }
}

void CharRollDialog::ShowModeFrames()
{
    mFrameSwitch->setVisible(mSwitchMode);
    mFrameRoll->setVisible(mRollMode);
    mFrameReroll->setVisible(mRerollMode);
    mFrameAssign->setVisible(mAssignMode);
}

// Before rolls exist, Assign is disabled; once assigned, the button reads Unassign and is always
// enabled.
void CharRollDialog::UpdateAssignButton()
{
    if (!mAssignMode)
        return;
    if (mAssigned) {
        mAssignButton->setText(tr("Una&ssign"));
        mAssignButton->setEnabled(true);
    } else {
        mAssignButton->setText(tr("A&ssign"));
        mAssignButton->setEnabled(mHasRolls);
    }
}

// Enabled only with exactly one box checked, rolls present, and no reroll used since the last roll
// set.
void CharRollDialog::UpdateRerollButton()
{
    if (!mRerollMode)
        return;
    int checked = 0;
    for (QCheckBox* box : mFrameRerollBox)
        checked += box->isChecked() ? 1 : 0;
    mRerollButton->setEnabled(checked == 1 && mHasRolls && !mRerollUsed);
}

// Under the low-roll check the caption stays Reroll unless the set passes. Five-drop-two needs a
// highest roll of at least 15 and modifiers summing to at least 3; the others need at least 12 and
// -2. A highest roll of 13 with modifiers summing to 0 passes the second test but not the first.
// Methods without the check always read Reroll once rolls exist.
void CharRollDialog::UpdateRollCaption()
{
    if (!mHasRolls || !mRollMode)
        return;
    QString caption = tr("&Reroll");
    if (mLowRollCheck) {
        const int highest = *std::max_element(mRolls.begin(), mRolls.end());
        int modifiers = 0;
        for (int roll : mRolls)
            modifiers += DHandBook::GetAbilityModifier(roll);
        const bool acceptable = mRollMethod == kRollFiveDropTwoLowest ? highest >= 15 && modifiers >= 3
                                                                      : highest >= 12 && modifiers >= -2;
        if (acceptable)
            caption = tr("&Roll");
    }
    mRollButton->setText(caption);
}

// Enabled only with exactly two boxes checked and no switch used since the last roll set.
void CharRollDialog::UpdateSwitchButton()
{
    if (!mSwitchMode)
        return;
    int checked = 0;
    for (QCheckBox* box : mFrameSwitchBox)
        checked += box->isChecked() ? 1 : 0;
    mSwitchButton->setEnabled(checked == 2 && mHasRolls && !mSwitchUsed);
}

// Changing the user hit points, rolling hit points or changing the bonus lists always allows OK.
// Otherwise assign methods need an assignment, dice methods need rolls, and point buy and free
// entry always allow it.
void CharRollDialog::UpdateOkButton()
{
    bool enabled;
    if (mUserHP->value() != mUserHitPointsAtOpen || mHitPointsRolled || mBonusListChanged)
        enabled = true;
    else if (mAssignMode)
        enabled = mAssigned;
    else if (mRollMode)
        enabled = mHasRolls;
    else
        enabled = true;
    mOkButton->setEnabled(enabled);
}

// ---- Methods ----

void CharRollDialog::ChooseMethod(int id)
{
    // A pending assignment is dropped first, since a new method starts without rolls.
    if (mAssigned)
        Unassign();
    mRollMethod = id;
    mHasRolls = mRerollUsed = mSwitchUsed = false;
    // Dice methods are the id range from kRollFourDropLowest to kRollLastDiceMethod. The standard
    // array is in assign mode but not in roll mode.
    mRollMode = id >= kRollFourDropLowest && id <= kRollLastDiceMethod;
    mAssignMode = id == kRollFourDropLowest || id == kRollThree || id == kRollFiveDropTwoLowest ||
                  id == kRollFourDropLowestOrganic || id == kRollStandardArray;
    mRerollMode = id == kRollFourDropLowestInOrder || id == kRollFourDropLowestOrganic;
    mSwitchMode = id == kRollFourDropLowestInOrder;
    mLowRollCheck = id == kRollThree || id == kRollThreeInOrder || id == kRollFiveDropTwoLowest;
    if (mLowRollCheck)
        mRollButton->setText(tr("&Roll"));
    mFrameBasePoints_2->show();
    mFrameBasePoints->show();
    mFrameCost->show();
    // Default budget; for campaign point buy it is replaced below by the campaign combo's data.
    if (id == kRollPointBuy || id == kRollPointBuyCampaign)
        mPointBudget = 25;
    // The standard array counts as already rolled, so Assign is enabled at once. Its dice arrays
    // are emptied, which leaves the roll tooltips blank.
    if (id == kRollStandardArray) {
        mHasRolls = true;
        EmptyBonusLists();
        for (int i = 0; i < 6; ++i) {
            mRolls[size_t(i)] = kStandardArray[i];
            mRollDice[size_t(i)].RemoveAll();
            mFrameBaseValue[i]->setText(QString::number(kStandardArray[i]));
        }
        // No budget: no box for what is left of one.
        mFrameBasePoints->setText(QString());
        mFrameBasePoints->hide();
        mFrameBasePoints_2->hide();
    }
    if (id == kRollFreeEntry) {
        // Free entry gets a budget large enough never to limit the boxes, and no remaining-points
        // box is shown.
        mPointBudget = 10000;
        mFrameBasePoints->setText(QString());
        mFrameBasePoints->hide();
        mFrameBasePoints_2->hide();
    }

    ShowModeFrames();
    if (IsPointBuy(id)) {
        // The boxes add to a starting score, which the caption names: 16 typed gives 19.
        const int start = id == kRollFreeEntry ? 3 : 8;
        TextFrameRolled_2_3->setText(tr("Add to %1").arg(start));
        for (QSpinBox* box : mFrameAddBox)
            box->setToolTip(tr("The score is %1 plus the number entered here.").arg(start));
        mFrameBase->show();
        mFrameAdd->show();
        mFrameCost->setVisible(id != 9);
        ResetAdds();
    } else {
        mFrameBase->hide();
        mFrameAdd->hide();
        mFrameCost->hide();
    }
    // Whatever the branch above did, the base frame is finally shown only for ids from
    // kRollPointBuy to kRollFreeEntry.
    mFrameBase->setVisible(id >= kRollPointBuy && id <= kRollFreeEntry);

    mPointsSpent = 0;
    if (mRollMode)
        ClearNewBase();
    ResetRerollBoxes();
    ResetSwitchBoxes();
    UpdateRerollButton();
    UpdateRollCaption();
    UpdateSwitchButton();

    // Point-buy methods count as assigned from the start: RecomputePointBuy writes the box values
    // into mNewBase, so OK writes them with no Assign step.
    if (IsPointBuy(id)) {
        if (id == kRollPointBuyCampaign)
            mPointBudget = Util::GetCurrentItemData(mCampaignCombo);
        for (int i = 0; i < 6; ++i)
            mFrameBaseValue[i]->setText(Lacks(i) ? QStringLiteral("--") : QString::number(id == kRollFreeEntry ? 3 : 8));
        RecomputePointBuy();
        mAssigned = true;
        EmptyBonusLists();
    }

    RefreshAbilityTable();
    UpdateAssignButton();
    // Lacking abilities get disabled cells and a "--" total; the temp column is always disabled.
    for (int i = 0; i < 6; ++i) {
        const bool has = !Lacks(i);
        mTotal[i]->setEnabled(has);
        mRolled[i]->setEnabled(has);
        mAdj[i]->setEnabled(has);
        mMisc[i]->setEnabled(has);
        mTemp[i]->setEnabled(false);
        if (!has)
            mTotal[i]->setText(QStringLiteral("--"));
    }
    UpdateOkButton();
}

// The index argument is ignored and the item data is read instead. Choosing the current method
// again does nothing, which keeps the rolls, and a negative id is ignored.
void CharRollDialog::RollMethodChanged(int)
{
    const int id = Util::GetCurrentItemData(mRollMethodCombo);
    if (id >= 0 && id != mRollMethod)
        ChooseMethod(id);
    mCampaignCombo->setEnabled(id == kRollPointBuyCampaign);
}

// A budget below what is already spent zeroes every box rather than trimming one. Example: spent
// 22, new budget 15: all boxes go to 0 and the spending is recomputed from the starting scores
// alone.
void CharRollDialog::CampaignComboChanged(int)
{
    const int points = Util::GetCurrentItemData(mCampaignCombo);
    if (points < mPointsSpent) {
        mPointsSpent = 0;
        ResetAdds();
    }
    mPointBudget = points;
    RecomputePointBuy();
    RefreshAbilityTable();
}

// Each enabled box gives score = start + value, and its cost comes from DHandBook; remaining is
// budget minus total cost. Each box's maximum is then its value plus the largest step k that stays
// within 10 on the box and whose extra cost fits in remaining. Example: box at 4 (score 12) with
// remaining 3 may rise by the largest k up to 6 with cost(12+k) - cost(12) ≤ 3.
void CharRollDialog::RecomputePointBuy()
{
    const int start = mRollMethod == kRollFreeEntry ? 3 : 8;
    mPointsSpent = 0;
    for (int i = 0; i < 6; ++i) {
        if (!mFrameAddBox[i]->isEnabled())
            continue;
        mNewBase[size_t(i)] = mFrameAddBox[i]->value() + start;
        mFrameBaseValue[i]->setText(QString::number(mNewBase[size_t(i)]));
        const int cost = DHandBook::ComputeStatPointValue(mNewBase[size_t(i)]);
        mPointsSpent += cost;
        mFrameCostValue[i]->setText(QString::number(cost));
    }
    const int remaining = mPointBudget - mPointsSpent;
    if (mRollMethod != kRollFreeEntry) {
        mFrameBasePoints->setText(QString::number(remaining));
        mFrameBasePoints->show();
        mFrameBasePoints_2->show();
        mFrameCostPoints->setText(QString::number(mPointsSpent));
    }
    for (int i = 0; i < 6; ++i) {
        QSpinBox* box = mFrameAddBox[i];
        if (!box->isEnabled())
            continue;
        // Free entry is capped only at 996, a score of 999.
        int maximum = 996;
        if (mRollMethod != kRollFreeEntry) {
            const int base = mNewBase[size_t(i)];
            const int cost = DHandBook::ComputeStatPointValue(base);
            int steps = 0;
            // Every k is tried rather than stopping at the first that does not fit, so steps is
            // the largest fitting k even if costs do not rise steadily.
            for (int k = 1; box->value() + k <= 10; ++k)
                if (DHandBook::ComputeStatPointValue(base + k) - cost <= remaining)
                    steps = k;
            maximum = box->value() + steps;
        }
        // Blocked so the range change cannot re-enter AddChanged.
        const QSignalBlocker blocker(box);
        box->setRange(0, maximum);
    }
}

void CharRollDialog::AddChanged(int)
{
    RecomputePointBuy();
    RefreshAbilityTable();
}

// In assign mode before assigning, the table shows the character's current bases; otherwise it
// shows the pending scores. The total is base + racial + magic + user modifier, and the temp
// column shows the total less the other three, which is the user modifier. Example: 14 + 2 + 1 + 0
// shows total 17, temp 0.
void CharRollDialog::RefreshAbilityTable()
{
    const bool showCurrent = mAssignMode && !mAssigned;
    for (int i = 0; i < 6; ++i) {
        const int base = showCurrent ? mCharacter->GetAbilityStatBase(i) : mNewBase[size_t(i)];
        const int racial = mCharacter->GetAbilityStatBonus(i);
        const int magic = mCharacter->GetAbilityStatEquipBonus(i);
        mRolled[i]->setText(QString::number(base));
        mAdj[i]->setText(QString::number(racial));
        mMisc[i]->setText(QString::number(magic));
        if (Lacks(i)) {
            mShownTotal[size_t(i)] = -1;
            mTotal[i]->setText(QStringLiteral("--"));
            mTemp[i]->setText(QStringLiteral("--"));
        } else {
            const int total = base + racial + magic + mCharacter->GetAbilityStatUserMod(i);
            mShownTotal[size_t(i)] = total;
            mTotal[i]->setText(QString::number(total));
            mTemp[i]->setText(QString::number(total - racial - magic - base));
        }
    }
    // Misc is the total less the base and the user hit points at open; the shown total is rolled +
    // misc + the spin box now. Example: total 30, base 20, user 2 at open gives misc 8; with a
    // roll of 24 and the user box at 5 it shows 37.
    const int total = DHandBook::ComputeTotalHitPoints(mCharacter);
    // Until a roll is made, the rolled figure follows the stored base hit points.
    if (!mHitPointsRolled)
        mRolledHitPoints = mCharacter->GetCharacterStat(kStatBaseHitPoints);
    const int misc = total - mCharacter->GetCharacterStat(kStatBaseHitPoints) - mUserHitPointsAtOpen;
    mRolledHP->setText(QString::number(mRolledHitPoints));
    mMiscHP->setText(QString::number(misc));
    mTotalHP->setText(QString::number(mRolledHitPoints + misc + mUserHP->value()));
}

void CharRollDialog::UserChanged(int)
{
    RefreshAbilityTable();
    UpdateOkButton();
}

// ---- Rolling, assigning, rerolling, switching ----

void CharRollDialog::Roll()
{
    // Counts the roll on the character. RollAbilityStat then fills each slot's die array along
    // with its score.
    mCharacter->AdjustCharacterRKStat(kRollCounter, 1);
    for (int i = 0; i < 6; ++i)
        mRolls[size_t(i)] = DHandBook::RollAbilityStat(mRollMethod, &mRollDice[size_t(i)]);
    ShowRollsAgain();
}

// Out-of-range indexes are ignored. It changes no control; ShowRollsAgain is what shows a set and
// resets the state.
void CharRollDialog::SetRoll(int index, int value, const FCArray<int>& dice)
{
    if (index < 0 || index >= 6)
        return;
    mRolls[size_t(index)] = value;
    mRollDice[size_t(index)] = dice;
}

// Shared tail after a new roll set. It empties the bonus lists, makes one reroll and one switch
// available again, hides the point-buy frames, and for in-order methods assigns at once.
void CharRollDialog::ShowRollsAgain()
{
    ShowRolls();
    mHasRolls = true;
    EmptyBonusLists();
    mRerollUsed = mSwitchUsed = false;
    ShowModeFrames();
    mFrameBase->hide();
    mFrameAdd->hide();
    mFrameCost->hide();
    ClearNewBase();
    if (InOrder(mRollMethod))
        AssignInOrder();
    UpdateAssignButton();
    ResetRerollBoxes();
    ResetSwitchBoxes();
    UpdateRerollButton();
    UpdateRollCaption();
    UpdateSwitchButton();
    UpdateOkButton();
}

// The combos start holding each ability once. After the user picks chosen in one combo, two combos
// hold it and one ability is free, and the other holder gets the free one, a swap. Example: combos
// hold 0 to 5 in order; picking 3 in combo 1 leaves ability 1 free, so combo 3 gets 1. Picking the
// same ability again leaves none free and returns.
void CharRollDialog::AssignChanged(int combo, int)
{
    const int chosen = Util::GetCurrentItemData(mFrameAssignCombo[combo]);
    // The one ability no combo holds now is the one this combo held before.
    bool held[6] = {};
    for (int i = 0; i < 6; ++i) {
        const int ability = Util::GetCurrentItemData(mFrameAssignCombo[i]);
        if (ability >= 0 && ability < 6)
            held[ability] = true;
    }
    int free = -1;
    for (int a = 0; a < 6; ++a)
        if (!held[a])
            free = a;
    if (free < 0)
        return;
    for (int i = 0; i < 6; ++i) {
        if (i != combo && Util::GetCurrentItemData(mFrameAssignCombo[i]) == chosen) {
            const QSignalBlocker blocker(mFrameAssignCombo[i]);
            Util::SetCurrentItemWithData(mFrameAssignCombo[i], free);
            break;
        }
    }
}

// One slot per combo, each passing its own combo index.
void CharRollDialog::Assign0Changed(int index) { AssignChanged(0, index); }
void CharRollDialog::Assign1Changed(int index) { AssignChanged(1, index); }
void CharRollDialog::Assign2Changed(int index) { AssignChanged(2, index); }
void CharRollDialog::Assign3Changed(int index) { AssignChanged(3, index); }
void CharRollDialog::Assign4Changed(int index) { AssignChanged(4, index); }
void CharRollDialog::Assign5Changed(int index) { AssignChanged(5, index); }

// Writes the rolled base hit points first, so the recomputed total that sets current hit points
// includes them.
void CharRollDialog::WriteHitPoints()
{
    mCharacter->SetCharacterStat(kStatBaseHitPoints, mRolledHitPoints);
    DHandBook::SetCharacterHitPoints(mCharacter, DHandBook::ComputeTotalHitPoints(mCharacter), true);
}

// Toggles between assigning and unassigning. A pending hit-point roll is written into the
// character here rather than on OK. If the dialog is cancelled, reject's comparison of the saved
// base and current hit points puts them back.
void CharRollDialog::Assign()
{
    if (mAssigned) {
        Unassign();
    } else {
        if (mHitPointsRolled) {
            mHitPointsRolled = false;
            WriteHitPoints();
        }
        // Combo i's data names the ability that gets roll i; a lacking ability gets -1.
        for (int i = 0; i < 6; ++i) {
            const int ability = Util::GetCurrentItemData(mFrameAssignCombo[i]);
            if (ability < 0 || ability >= 6)
                continue;
            mNewBase[size_t(ability)] = Lacks(ability) ? -1 : mRolls[size_t(i)];
        }
        mAssigned = true;
        EmptyBonusLists();
        mAssignButton->setText(tr("Una&ssign"));
    }
    RefreshAbilityTable();
    UpdateOkButton();
}

void CharRollDialog::Reroll()
{
    // The first checked box is taken; RerollToggled keeps at most one checked.
    int checked = -1;
    for (int i = 0; i < 6 && checked < 0; ++i)
        if (mFrameRerollBox[i]->isChecked())
            checked = i;
    // In order, the whole score is rolled again and the higher of the two kept, and the in-order
    // assignment is redone. Example: a slot at 9 rerolled to 7 keeps 9, yet the reroll still
    // counts as used.
    if (mRollMethod == kRollFourDropLowestInOrder) {
        if (checked < 0)
            return;
        FCArray<int> dice;
        const int value = DHandBook::RollAbilityStat(mRollMethod, &dice);
        if (value > mRolls[size_t(checked)]) {
            mRolls[size_t(checked)] = value;
            mRollDice[size_t(checked)] = dice;
        }
        ShowRolls();
        AssignInOrder();
    } else if (mRollMethod == kRollFourDropLowestOrganic) {
        if (checked < 0)
            return;
        FCArray<int>& dice = mRollDice[size_t(checked)];
        if (dice.GetSize() > 0) {
            int lowest = 0;
            for (int d = 1; d < dice.GetSize(); ++d)
                if (dice.GetAt(d) < dice.GetAt(lowest))
                    lowest = d;
            dice.GetAt(lowest) = DDieRoller::RollDie(6);
            int sum = 0;
            int low = dice.GetAt(0);
            for (int d = 0; d < dice.GetSize(); ++d) {
                sum += dice.GetAt(d);
                low = std::min(low, dice.GetAt(d));
            }
            mRolls[size_t(checked)] = sum - low;
        }
        ShowRolls();
        // A changed score undoes an assignment, which has to be made again.
        if (mAssigned) {
            Unassign();
            RefreshAbilityTable();
            UpdateOkButton();
        }
    } else {
        // Other methods have no reroll, so nothing is marked used.
        return;
    }
    // One reroll per roll set; the frame stays hidden until the next roll.
    mRerollUsed = true;
    mFrameReroll->hide();
    UpdateAssignButton();
    UpdateOkButton();
}

// Swaps the first and last checked slots; SwitchToggled keeps at most two checked, so these are
// the two the user chose. The in-order assignment is then redone.
void CharRollDialog::Switch()
{
    int first = -1;
    int last = -1;
    for (int i = 0; i < 6; ++i) {
        if (mFrameSwitchBox[i]->isChecked()) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0 || last == first)
        return;
    std::swap(mRolls[size_t(first)], mRolls[size_t(last)]);
    std::swap(mRollDice[size_t(first)], mRollDice[size_t(last)]);
    ShowRolls();
    AssignInOrder();
    mSwitchUsed = true;
    mFrameSwitch->hide();
    UpdateOkButton();
}

void CharRollDialog::RerollToggled(bool on)
{
    // Keeps at most one reroll box checked. Others are unchecked with signals blocked, so this
    // slot does not run for them.
    if (on) {
        auto* sender = qobject_cast<QCheckBox*>(QObject::sender());
        for (QCheckBox* box : mFrameRerollBox) {
            if (box != sender) {
                const QSignalBlocker blocker(box);
                box->setChecked(false);
            }
        }
    }
    UpdateRerollButton();
    UpdateRollCaption();
}

void CharRollDialog::SwitchToggled(bool on)
{
    // Keeps the sender plus the first other checked box in slot order and unchecks the rest.
    // Example: with 1 and 4 checked, checking 5 keeps 5 and 1 and unchecks 4.
    if (on) {
        auto* sender = qobject_cast<QCheckBox*>(QObject::sender());
        bool keptOther = false;
        for (QCheckBox* box : mFrameSwitchBox) {
            if (box == sender || !box->isChecked())
                continue;
            if (!keptOther) {
                keptOther = true;
                continue;
            }
            const QSignalBlocker blocker(box);
            box->setChecked(false);
        }
    }
    UpdateSwitchButton();
}

// ---- Hit points ----

void CharRollDialog::RollHitPoints(bool maximum)
{
    // Total and base are read before RollBaseHitPoints runs, so misc uses the figures from before
    // this roll. The base stat itself is written only by WriteHitPoints, on Assign or OK.
    mCharacter->AdjustCharacterRKStat(kHitPointRollCounter, 1);
    const int total = DHandBook::ComputeTotalHitPoints(mCharacter);
    const int base = mCharacter->GetCharacterStat(kStatBaseHitPoints);
    mRolledHitPoints = DHandBook::RollBaseHitPoints(mCharacter, false, true, 0, maximum);
    const int misc = total - base - mUserHitPointsAtOpen;
    mRolledHP->setText(QString::number(mRolledHitPoints));
    mMiscHP->setText(QString::number(misc));
    mTotalHP->setText(QString::number(mRolledHitPoints + misc + mUserHP->value()));
    mHitPointsRolled = true;
    UpdateOkButton();
}

void CharRollDialog::RollHP() { RollHitPoints(false); }
void CharRollDialog::SetMaxHP() { RollHitPoints(true); }

// ---- Earned increases and inherent bonuses ----

void CharRollDialog::RefreshBonusGroup()
{
    // Remaining earned increases are the allowance less those taken. The level caption is 4 ×
    // taken + 4: two taken shows 12.
    const int allowed = mCharacter->GetCharacterStat(kStatEarnedAbilityPoints);
    const int remaining = allowed - mCharacter->GetTotalEarnedAbilityStats();
    mEarnedTotal->setText(QString::number(remaining));
    mEarnedLevel->setText(QStringLiteral(" ") + QString::number(4 * (allowed - remaining) + 4));
    mAddEarned->setEnabled(remaining > 0);
    mInherentTotal->setText(QString::number(0 - mCharacter->GetTotalInherentAbilityStats()));
    mAddInherent->setEnabled(mInherentBonus->value() > 0);
    DHandBook::BuildAbilityBonusesString(mCharacter, mBonusList);
    // The inherent level box always allows at least level 1.
    mInherentLevel->setMaximum(std::max(1, mCharacter->GetNonRaceCharacterLevel()));
}

void CharRollDialog::EarnedChanged(int) {}

void CharRollDialog::InherentChanged(int index)
{
    // Index out of 0 to 5 is treated as ability 0.
    const int ability = index >= 0 && index < 6 ? index : 0;
    // Room is 5 less the inherent bonus the ability already has. Example: 3 already gives a range
    // of 1 to 2, starting at 1.
    const int room = 5 - mCharacter->GetInherentAbilityStat(ability);
    // No room left shows 0 and leaves Add disabled.
    mInherentBonus->setRange(room > 0 ? 1 : 0, std::max(0, room));
    mInherentBonus->setValue(room > 0 ? 1 : 0);
    mAddInherent->setEnabled(mInherentBonus->value() > 0);
}

void CharRollDialog::AddEarned()
{
    // Racial levels are the total level less the non-race level. Each new earned entry, of amount
    // 1, is placed at racial + 4 × entries so far + 4: with 2 racial levels and 1 entry, level 10.
    const float racial = mCharacter->GetCharacterLevel() - float(mCharacter->GetNonRaceCharacterLevel());
    // A damaged document may hold any level: it is held within the range of int.
    const int level = DTruncate(racial + float(4 * qint64(mCharacter->GetTotalEarnedAbilityStats()) + 4));
    mCharacter->AddEarnedAbilityStat(std::max(0, mEarnedAbility->currentIndex()), level, 1);
    mBonusListChanged = true;
    UpdateOkButton();
    RefreshBonusGroup();
}

void CharRollDialog::AddInherent()
{
    const float racial = mCharacter->GetCharacterLevel() - float(mCharacter->GetNonRaceCharacterLevel());
    // The inherent entry's level is the chosen level plus the racial levels.
    const int level = DTruncate(racial + float(mInherentLevel->value()));
    const int ability = std::max(0, mInherentAbility->currentIndex());
    mCharacter->AddInherentAbilityStat(ability, level, mInherentBonus->value());
    mBonusListChanged = true;
    UpdateOkButton();
    // Refreshes the room for the ability just raised.
    InherentChanged(ability);
    RefreshBonusGroup();
}

void CharRollDialog::ClearBonusList()
{
    // The list counts as changed only if it held entries before clearing.
    EmptyBonusLists();
    UpdateOkButton();
}

// ---- OK and Cancel ----

bool CharRollDialog::ApplyListChange(int ability, const FCArray<int>& before, const FCArray<int>& now)
{
    // Applies the change between two packed lists for one ability to the character. It returns
    // true only for a Constitution change, so accept recomputes hit points once for all abilities.
    const int oldSum = SumFor(before, ability);
    const int newSum = SumFor(now, ability);
    // Intelligence is compared as a multiset. Each entry in now is taken out of a copy of before
    // if it is there, and otherwise counted as added; what is left in the copy has gone. Example:
    // before {A, B}, now {B, C} gives gone {A}, added {C}. Skill points are recomputed at the
    // entry's level less one, never below 0.
    if (ability == kAbilityIntelligence) {
        // Entry by entry, so that each brings the skill points of its own level: what is new
        // is added, what went is taken off.
        FCArray<int> gone = before;
        FCArray<int> added;
        for (int i = 0; i < now.GetSize(); ++i) {
            const int entry = now.GetAt(i);
            if (EntryAbility(entry) != ability)
                continue;
            if (!gone.Remove(entry))
                added.Add(entry);
        }
        auto apply = [this](int entry, int sign) {
            const int amount = sign * EntryAmount(entry);
            DHandBook::RecomputeAndSetSkillPoints(mCharacter, std::max(0, EntryLevel(entry) - 1), amount);
            DHandBook::SetCharacterAbilityStatBase(mCharacter, kAbilityIntelligence,
                                                   mCharacter->GetAbilityStatBase(kAbilityIntelligence) + amount, true);
        };
        for (int i = 0; i < gone.GetSize(); ++i)
            if (EntryAbility(gone.GetAt(i)) == ability)
                apply(gone.GetAt(i), -1);
        for (int i = 0; i < added.GetSize(); ++i)
            apply(added.GetAt(i), 1);
        return false;
    }
    // Other abilities only compare sums. Example: Strength entries +1 and +1 before and one +1 now
    // give a delta of -1.
    if (oldSum == newSum)
        return false;
    const int delta = newSum - oldSum;
    if (ability == kAbilityConstitution) {
        // Hit points are recomputed from the Constitution delta before the base moves.
        DHandBook::RecomputeAndSetHitPoints(mCharacter, 0, delta);
        DHandBook::SetCharacterAbilityStatBase(mCharacter, kAbilityConstitution,
                                               mCharacter->GetAbilityStatBase(kAbilityConstitution) + delta, true);
        return true;
    }
    DHandBook::SetCharacterAbilityStatBase(mCharacter, DAbilityStatType(ability), mCharacter->GetAbilityStatBase(ability) + delta,
                                           true);
    return false;
}

void CharRollDialog::accept()
{
    setFocus();
    // Asks only when rolls exist but are unassigned; answering No keeps the dialog open.
    if (mAssignMode && mAssignButton->isEnabled() && !mAssigned) {
        const auto answer = FCReport::Ask(this, QMessageBox::Information, QStringLiteral("Valtor"),
                                          tr("You have not assigned the stats you rolled. Continue?"),
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes)
            return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Captured here because it decides below whether the saved lists count as already applied.
    const bool newBases = mAssigned;
    if (mAssigned) {
        for (int i = 0; i < 6; ++i) {
            const int base = mNewBase[size_t(i)];
            // Hit points and skill points are recomputed from the difference to the old base,
            // which is read before SetCharacterAbilityStatBase replaces it.
            if (i == kAbilityConstitution)
                DHandBook::RecomputeAndSetHitPoints(mCharacter, 0, base - mCharacter->GetAbilityStatBase(i));
            if (i == kAbilityIntelligence)
                DHandBook::RecomputeAndSetSkillPoints(mCharacter, 0, base - mCharacter->GetAbilityStatBase(i));
            DHandBook::SetCharacterAbilityStatBase(mCharacter, DAbilityStatType(i), base, true);
            // Language points are recomputed only from level 2 up.
            if (i == kAbilityIntelligence && mCharacter->GetCharacterLevel() >= 2)
                DHandBook::ComputeAndSetLanguagePoints(mCharacter);
        }
        // Non-dice methods count their one set here; dice methods counted each roll in Roll.
        if (!mRollMode)
            mCharacter->AdjustCharacterRKStat(kRollCounter, 1);
        mCharacter->AddChangeFlag(DCharacter::kChangeAbilities);
    }
    // User hit points are written only when the box differs from the value at open.
    if (mUserHP->value() != mUserHitPointsAtOpen) {
        mCharacter->SetCharacterStat(kStatUserHitPoints, mUserHP->value());
        DHandBook::SetCharacterHitPoints(mCharacter, DHandBook::ComputeTotalHitPoints(mCharacter), true);
    }
    // A roll that Assign has not already written goes in now.
    if (mHitPointsRolled)
        WriteHitPoints();
    if (mBonusListChanged || newBases) {
        // New base scores hold none of the entries: every current entry goes on top of them.
        const FCArray<int> noEntries;
        const FCArray<int> earnedBefore = newBases ? noEntries : mSavedEarned;
        const FCArray<int> inherentBefore = newBases ? noEntries : mSavedInherent;
        const FCArray<int> earnedNow = mCharacter->GetEarnedAbilityStatByLevel();
        const FCArray<int> inherentNow = mCharacter->GetInherentAbilityStatByLevel();
        // OR-ed over all abilities and both lists, so hit points are recomputed at most once.
        bool hitPoints = false;
        for (int ability = 0; ability < 6; ++ability) {
            hitPoints |= ApplyListChange(ability, earnedBefore, earnedNow);
            hitPoints |= ApplyListChange(ability, inherentBefore, inherentNow);
        }
        if (hitPoints)
            DHandBook::SetCharacterHitPoints(mCharacter, DHandBook::ComputeTotalHitPoints(mCharacter), true);
    }
    QDialog::accept();
    QApplication::restoreOverrideCursor();
}

// Each history entry gets back its stashed hit points and, where a snapshot slot exists, its saved
// rolls. The user hit points and both bonus lists are restored too.
void CharRollDialog::reject()
{
    if (mCharacter != nullptr) {
        FCPointerArray<DCharHistory>& history = mCharacter->GetHistoryArray();
        for (int i = 0; i < history.GetSize(); ++i) {
            DCharHistory* entry = history.GetAt(i);
            if (entry == nullptr)
                continue;
            entry->setHitpoints(entry->GetCustomData());
            // The custom data is set back to 0 once the stashed value has been used.
            entry->SetCustomData(0);
            // The dice a hit-point roll wrote go back too.
            if (size_t(i) < mSavedHistory.size()) {
                entry->ClearAllRolls();
                const FCArray<int>& rolls = mSavedHistory[size_t(i)].rolls;
                for (int r = 0; r < rolls.GetSize(); ++r)
                    entry->AddRoll(rolls.GetAt(r));
            }
        }
        mCharacter->SetCharacterStat(kStatUserHitPoints, mUserHitPointsAtOpen);
        mCharacter->SetEarnedAbilityStatByLevel(mSavedEarned);
        mCharacter->SetInherentAbilityStatByLevel(mSavedInherent);
        // Assign after a hit-point roll wrote the base and current hit points at once.
        if (mCharacter->GetCharacterStat(kStatBaseHitPoints) != mSavedBaseHitPoints ||
            mCharacter->GetCharacterStat(kStatHitPoints) != mSavedHitPoints) {
            mCharacter->SetCharacterStat(kStatBaseHitPoints, mSavedBaseHitPoints);
            DHandBook::SetCharacterHitPoints(mCharacter, mSavedHitPoints, true);
        }
    }
    QDialog::reject();
}
