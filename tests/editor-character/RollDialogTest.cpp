/*
 * Drives the character roll dialog through its member widgets and accessors, one test slot per
 * behaviour, each on a fresh character from the shared test world. Small helpers open a dialog
 * bound to a character, pick a method by its combo data and fire the signal the dialog reacts to,
 * write fixed rolls so the rules can be checked without dice, and spell the visible frames as a
 * string of letters. Most tests never show the dialog. The last two show it and click real widgets
 * to check layout and typed entry, saving screenshots. One test opens the dialog from the
 * character window's roll button and answers it from a queued timer, because there the dialog runs
 * modally.
 */
#include "tests/editor-character/RollDialogTest.h"

#include "tests/common/Settle.h"
#include "tests/common/Shot.h"
#include "tests/common/ClickRow.h"
#include "tests/editor-character/EditorWorld.h"
#include "System/FCRandom.h"
#include "tests/common/ReportRecorder.h"
#include "editor/character/CharRollDialog.h"
#include "editor/character/CharWindow.h"
#include "editor/character/CharWindowFrame.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "editor/common/Util.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTest>
#include <memory>

namespace {

using namespace world;

// Builds a dialog with no parent and binds it to the character. The caller owns it through the
// unique_ptr, so each test's dialog is destroyed when the test's scope ends. Every test reads the
// dialog only after SetCharacter has filled it.
std::unique_ptr<CharRollDialog> OpenDialog(DCharacter* character)
{
    auto dialog = std::make_unique<CharRollDialog>(nullptr, "", true, 0x1b0, 1);
    dialog->SetCharacter(character);
    return dialog;
}

// The user picks a method in the combo box.
void ChooseMethod(CharRollDialog& dialog, int id)
{
    // Looks the method up by its item data rather than its position, so the ids used by the tests
    // do not depend on list order. A negative index means the method is absent and fails the test
    // here.
    const int index = Util::GetIndexOfItemWithData(dialog.mRollMethodCombo, id);
    QVERIFY(index >= 0);
    dialog.mRollMethodCombo->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices.
    // Emitting it by hand runs the dialog's handler as a click would.
    emit dialog.mRollMethodCombo->activated(index);
}

// Writes six fixed totals with empty dice lists in place of a random roll. rolls must hold at
// least six entries.
void SetRolls(CharRollDialog& dialog, const QList<int>& rolls)
{
    for (int i = 0; i < 6; ++i) {
        FCArray<int> dice;
        dialog.SetRoll(i, rolls.at(i), dice);
    }
    // Refreshes the display after all six values are in place, so captions and buttons are checked
    // against the whole injected set.
    dialog.ShowRollsAgain();
}

// Returns one letter for each frame that is not hidden, in the fixed order R, A, E, S, B, D, C;
// for example, the roll and assign frames alone give "RA". isHidden is used rather than isVisible,
// so the result does not depend on whether the dialog was shown.
QString Visible(CharRollDialog& dialog)
{
    QString shown;
    const QList<QPair<QChar, QFrame*>> frames{{'R', dialog.mFrameRoll},   {'A', dialog.mFrameAssign}, {'E', dialog.mFrameReroll},
                                              {'S', dialog.mFrameSwitch}, {'B', dialog.mFrameBase},   {'D', dialog.mFrameAdd},
                                              {'C', dialog.mFrameCost}};
    for (const auto& frame : frames)
        if (!frame.second->isHidden())
            shown += frame.first;
    return shown;
}

} // namespace

// A fresh dialog starts on the first method with nothing rolled, so Assign and OK stay disabled.
// The second half uses a character that lacks one ability, to check that row 3 is skipped by every
// action.
void RollDialogTest::opensOnMethodZero()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto dialog = OpenDialog(c.get());
    QCOMPARE(dialog->GetRollMethod(), 0);
    // Ten methods, matching the ten rows of methods_data.
    QCOMPARE(dialog->mRollMethodCombo->count(), 10);
    QVERIFY(!dialog->mCampaignCombo->isEnabled());
    // mRolled shows the character's current first score, 16, while the roll column reads 0 until
    // Roll is pressed.
    QCOMPARE(dialog->mRolled[0]->text(), QStringLiteral("16"));
    QCOMPARE(dialog->mFrameRollValue[0]->text(), QStringLiteral("0"));
    QCOMPARE(dialog->mAssignButton->text(), QStringLiteral("A&ssign"));
    QVERIFY(!dialog->mAssignButton->isEnabled());
    QVERIFY(!dialog->mOkButton->isEnabled());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Roll"));

    // A character without Intelligence: its row shows "--" and takes no roll, reroll or add.
    FCRef<DCharacter> ooze(Make(kOozeKind));
    auto blob = OpenDialog(ooze.get());
    QCOMPARE(blob->mTotal[3]->text(), QStringLiteral("--"));
    QCOMPARE(blob->mTemp[3]->text(), QStringLiteral("--"));
    QVERIFY(!blob->mRolled[3]->isEnabled() && blob->mRolled[2]->isEnabled());
    blob->mRollButton->click();
    QCOMPARE(blob->mFrameRollValue[3]->text(), QStringLiteral("--"));
    blob->mAssignButton->click();
    QCOMPARE(blob->GetNewBase(3), -1);
    // Method 5 offers rerolls and method 6 offers point-buy adds. Row 3 is compared with row 0 in
    // both, so a frame disabled as a whole would not pass.
    ChooseMethod(*blob, 5);
    blob->mRollButton->click();
    QVERIFY(!blob->mFrameRerollBox[3]->isEnabled() && blob->mFrameRerollBox[0]->isEnabled());
    ChooseMethod(*blob, 6);
    QVERIFY(!blob->mFrameAddBox[3]->isEnabled() && blob->mFrameAddBox[0]->isEnabled());
}

// One row per method id from 0 to 9. Each row gives the frames expected visible, whether OK is
// enabled before and after rolling, and whether the campaign combo is enabled; only method 7
// enables it.
void RollDialogTest::methods_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<bool>("okBeforeRoll");
    QTest::addColumn<bool>("okAfterRoll");
    QTest::addColumn<bool>("campaign");
    // Frames: R roll, A assign, E reroll, S switch, B base, D add, C cost.
    QTest::newRow("0 4d6 assign") << 0 << "RA" << false << false << false;
    QTest::newRow("1 4d6 in order") << 1 << "RES" << false << true << false;
    QTest::newRow("2 3d6 assign") << 2 << "RA" << false << false << false;
    QTest::newRow("3 3d6 in order") << 3 << "R" << false << true << false;
    QTest::newRow("4 5d6 assign") << 4 << "RA" << false << false << false;
    QTest::newRow("5 organic") << 5 << "RAE" << false << false << false;
    QTest::newRow("6 point buy") << 6 << "BDC" << true << true << false;
    QTest::newRow("7 campaign") << 7 << "BDC" << true << true << true;
    QTest::newRow("8 standard array") << 8 << "AB" << false << true << false;
    QTest::newRow("9 free entry") << 9 << "BD" << true << true << false;
}

// Switches a fresh dialog to one method and checks frames, OK and the campaign combo. Dice methods
// (ids 0 to 5) are then rolled once, the standard array (8) is assigned, and free entry (9) is
// checked for its limits.
void RollDialogTest::methods()
{
    QFETCH(int, id);
    QFETCH(QString, frames);
    QFETCH(bool, okBeforeRoll);
    QFETCH(bool, okAfterRoll);
    QFETCH(bool, campaign);
    FCRef<DCharacter> c(Make(kFighterKind));
    auto dialog = OpenDialog(c.get());
    ChooseMethod(*dialog, id);
    QCOMPARE(dialog->GetRollMethod(), id);
    QCOMPARE(Visible(*dialog), frames);
    QCOMPARE(dialog->mCampaignCombo->isEnabled(), campaign);
    // Point buy and free entry hold new scores at once; dice and the standard array wait.
    QCOMPARE(dialog->mOkButton->isEnabled(), okBeforeRoll);
    if (id <= 5) {
        // Reading the counter before the click makes the check depend only on this one Roll click.
        const int rolls = c->GetCharacterRKStat(0);
        dialog->mRollButton->click();
        QCOMPARE(c->GetCharacterRKStat(0), rolls + 1);
        for (int i = 0; i < 6; ++i) {
            const int roll = dialog->GetRoll(i);
            // The total stays in the three-die range 3 to 18 for every method. The dice list keeps
            // every die rolled: 3 for methods 2 and 3, 5 for method 4, and 4 otherwise.
            QVERIFY(roll >= 3 && roll <= 18);
            QCOMPARE(dialog->GetRollDice(i).GetSize(), id == 2 || id == 3 ? 3 : id == 4 ? 5 : 4);
        }
        // Methods that place in roll order have new scores now; the others wait for Assign.
        QCOMPARE(dialog->mOkButton->isEnabled(), okAfterRoll);
        // IsAssigned tracks OK here, so the in-order methods 1 and 3 count as assigned as soon as
        // they are rolled.
        QCOMPARE(dialog->IsAssigned(), okAfterRoll);
    }
    if (id == 8) {
        // The standard array fills the Base column before any roll, from 15 in the first row down
        // to 8 in the last.
        QCOMPARE(dialog->mFrameBaseValue[0]->text(), QStringLiteral("15"));
        QCOMPARE(dialog->mFrameBaseValue[5]->text(), QStringLiteral("8"));
        QVERIFY(dialog->mAssignButton->isEnabled());
        dialog->mAssignButton->click();
        QCOMPARE(dialog->mOkButton->isEnabled(), okAfterRoll);
    }
    if (id == 9) {
        // Free entry has no budget: the add box goes up to 996 and the points label stays empty.
        QCOMPARE(dialog->mFrameAddBox[0]->maximum(), 996);
        QCOMPARE(dialog->mFrameBasePoints->text(), QString());
    }
}

// Point buy starts each score at 8 with 25 points. Adding 10 to the first score makes 18, whose
// table cost of 16 leaves 9 points.
void RollDialogTest::pointBuyCostsAndMaxima()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto dialog = OpenDialog(c.get());
    ChooseMethod(*dialog, 6);
    QCOMPARE(dialog->mFrameBasePoints->text(), QStringLiteral("25"));
    QCOMPARE(dialog->mFrameCostPoints->text(), QStringLiteral("0"));
    // With all 25 points left, the first box can reach 10, which gives a score of 18.
    QCOMPARE(dialog->mFrameAddBox[0]->maximum(), 10);
    dialog->mFrameAddBox[0]->setValue(10);
    QCOMPARE(dialog->mFrameBaseValue[0]->text(), QStringLiteral("18"));
    QCOMPARE(dialog->mFrameCostValue[0]->text(), QStringLiteral("16"));
    QCOMPARE(dialog->mFrameBasePoints->text(), QStringLiteral("9"));
    QCOMPARE(dialog->mFrameCostPoints->text(), QStringLiteral("16"));
    // 9 points left buy a 15 (8 points) but not a 16 (10).
    QCOMPARE(dialog->mFrameAddBox[1]->maximum(), 7);
    // mRolled previews the new score as soon as the add box changes, before any Assign.
    QCOMPARE(dialog->mRolled[0]->text(), QStringLiteral("18"));
    // Costs of the table: 14 costs 6, 17 costs 13.
    QCOMPARE(DHandBook::ComputeStatPointValue(14), 6);
    QCOMPARE(DHandBook::ComputeStatPointValue(17), 13);
}

// Choosing a campaign budget below what is already spent clears every add. Here 10 + 8 = 18 points
// are spent, and then the budget drops to 15.
void RollDialogTest::campaignBelowSpentResetsAdds()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto dialog = OpenDialog(c.get());
    ChooseMethod(*dialog, 7);
    // Campaign budgets are found by their point value, which is stored as the item data.
    const int standard = Util::GetIndexOfItemWithData(dialog->mCampaignCombo, 25);
    dialog->mCampaignCombo->setCurrentIndex(standard);
    emit dialog->mCampaignCombo->activated(standard);
    QCOMPARE(dialog->GetPointBudget(), 25);
    dialog->mFrameAddBox[0]->setValue(8); // 16 costs 10
    dialog->mFrameAddBox[1]->setValue(7); // 15 costs 8
    QCOMPARE(dialog->GetPointsSpent(), 18);
    const int low = Util::GetIndexOfItemWithData(dialog->mCampaignCombo, 15);
    dialog->mCampaignCombo->setCurrentIndex(low);
    emit dialog->mCampaignCombo->activated(low);
    QCOMPARE(dialog->GetPointBudget(), 15);
    QCOMPARE(dialog->mFrameAddBox[0]->value(), 0);
    QCOMPARE(dialog->mFrameAddBox[1]->value(), 0);
    // With the adds cleared, the whole new budget of 15 is left.
    QCOMPARE(dialog->mFrameBasePoints->text(), QStringLiteral("15"));
}

// Each row sets six fixed totals for one method and expects a Roll button caption: "&Reroll" when
// the set counts as low, "&Roll" otherwise. For 3d6, a set whose highest score is 11 is low and
// one whose highest is 12 is not. For 5d6, the row names give the sum of the set's modifiers: 15
// gives +2, 10 gives 0 and 8 gives -1, for a total of 1, which is low. Method 0 is never checked,
// so even six 18s read Reroll.
void RollDialogTest::lowRollCaptions_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QList<int>>("rolls");
    QTest::addColumn<QString>("caption");
    QTest::newRow("3d6 highest 11") << 2 << QList<int>{11, 11, 10, 10, 9, 9} << "&Reroll";
    QTest::newRow("3d6 highest 12") << 3 << QList<int>{12, 10, 10, 10, 10, 8} << "&Roll";
    QTest::newRow("5d6 modifiers 1") << 4 << QList<int>{15, 10, 10, 10, 10, 8} << "&Reroll";
    QTest::newRow("5d6 modifiers 5") << 4 << QList<int>{15, 13, 12, 12, 11, 10} << "&Roll";
    QTest::newRow("4d6 never checked") << 0 << QList<int>{18, 18, 18, 18, 18, 18} << "&Reroll";
}

// Whatever the caption, the button stays enabled, so a low set can always be rolled again.
void RollDialogTest::lowRollCaptions()
{
    QFETCH(int, id);
    QFETCH(QList<int>, rolls);
    QFETCH(QString, caption);
    FCRef<DCharacter> c(Make(kFighterKind));
    auto dialog = OpenDialog(c.get());
    ChooseMethod(*dialog, id);
    SetRolls(*dialog, rolls);
    QCOMPARE(dialog->mRollButton->text(), caption);
    QVERIFY(dialog->mRollButton->isEnabled());
}

// In-order rolling (method 1) allows exactly two abilities to be swapped. A third check box is
// refused, and the frame hides after the swap.
void RollDialogTest::switchAndAssignKeepTheirRules()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto dialog = OpenDialog(c.get());
    ChooseMethod(*dialog, 1);
    SetRolls(*dialog, {10, 11, 12, 13, 14, 15});
    QVERIFY(dialog->IsAssigned());
    dialog->mFrameSwitchBox[0]->setChecked(true);
    // Two boxes are already checked, so this third one stays unchecked, as the next lines confirm
    // for row 3.
    dialog->mFrameSwitchBox[3]->setChecked(true);
    dialog->mFrameSwitchBox[5]->setChecked(true);
    QVERIFY(dialog->mFrameSwitchBox[0]->isChecked());
    QVERIFY(!dialog->mFrameSwitchBox[3]->isChecked());
    QVERIFY(dialog->mFrameSwitchBox[5]->isChecked());
    QVERIFY(dialog->mSwitchButton->isEnabled());
    // Swapping rows 0 and 5 exchanges the 10 and the 15 in the new bases.
    dialog->mSwitchButton->click();
    QCOMPARE(dialog->GetNewBase(0), 15);
    QCOMPARE(dialog->GetNewBase(5), 10);
    QVERIFY(dialog->mFrameSwitch->isHidden());

    // Assign-to stays a permutation: roll 3's combo takes Strength, roll 0's gets Intelligence.
    ChooseMethod(*dialog, 0);
    SetRolls(*dialog, {18, 8, 9, 10, 11, 12});
    QComboBox* third = dialog->mFrameAssignCombo[3];
    third->setCurrentIndex(0);
    emit third->activated(0);
    QCOMPARE(Util::GetCurrentItemData(dialog->mFrameAssignCombo[0]), 3);
    QCOMPARE(Util::GetCurrentItemData(third), 0);
    // Roll 3, worth 10, now fills ability 0, and roll 0, worth 18, fills ability 3. After the
    // click, Assign turns into Unassign.
    dialog->mAssignButton->click();
    QCOMPARE(dialog->mAssignButton->text(), QStringLiteral("Una&ssign"));
    QCOMPARE(dialog->GetNewBase(0), 10);
    QCOMPARE(dialog->GetNewBase(3), 18);
    QCOMPARE(dialog->mTotal[3]->text(), QStringLiteral("18"));
    QVERIFY(dialog->mOkButton->isEnabled());
}

// Method 1 gives one reroll, and its result is kept only if it beats the old total.
void RollDialogTest::inOrderRerollKeepsTheHigher()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto dialog = OpenDialog(c.get());
    ChooseMethod(*dialog, 1);
    dialog->mRollButton->click();
    FCArray<int> dice;
    for (int die : {6, 6, 6, 6})
        dice.Add(die);
    // Overwriting roll 0 with a perfect 18 makes the keep-the-higher rule testable without fixing
    // the random source, because no reroll can beat 18.
    dialog->SetRoll(0, 18, dice);
    dialog->mFrameRerollBox[0]->setChecked(true);
    dialog->mRerollButton->click();
    // No roll beats 18: the old value and dice stay, and the one reroll is used.
    QCOMPARE(dialog->GetRoll(0), 18);
    QCOMPARE(dialog->GetRollDice(0).GetSize(), 4);
    QCOMPARE(dialog->GetNewBase(0), 18);
    QVERIFY(dialog->mFrameReroll->isHidden());
}

void RollDialogTest::organicRerollReplacesTheLowestDie()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto dialog = OpenDialog(c.get());
    ChooseMethod(*dialog, 5);
    // The seed fixes the dice drawn here, yet the checks below only use facts that hold for any
    // value of the rerolled die.
    FC::SeedRandom(23);
    dialog->mRollButton->click();
    FCArray<int> dice;
    for (int die : {1, 1, 4, 6})
        dice.Add(die);
    // Roll 2 is replaced with the known dice 1, 1, 4, 6, totalling 11 once the lowest 1 is
    // dropped.
    dialog->SetRoll(2, 11, dice);
    dialog->mFrameRerollBox[2]->setChecked(true);
    QVERIFY(dialog->mRerollButton->isEnabled());
    dialog->mRerollButton->click();
    const FCArray<int>& after = dialog->GetRollDice(2);
    QCOMPARE(after.GetSize(), 4);
    // The first of the two lowest dice was rolled again; the roll drops the lowest die.
    QCOMPARE(after.GetAt(1), 1);
    QCOMPARE(after.GetAt(2), 4);
    QCOMPARE(after.GetAt(3), 6);
    QVERIFY(after.GetAt(0) >= 1 && after.GetAt(0) <= 6);
    // The new total is the four dice minus the lowest. A reroll gives at least 1, so the lowest
    // die is the untouched 1 at position 1.
    QCOMPARE(dialog->GetRoll(2), after.GetAt(0) + 1 + 4 + 6 - 1);
    QVERIFY(dialog->mFrameReroll->isHidden());
    // The tool tip lists the dice from the last rolled to the first.
    QCOMPARE(dialog->mFrameRollValue[2]->toolTip(), QStringLiteral("6, 4, 1, %1").arg(after.GetAt(0)));
}

// The test fighter has two earned ability increases due, at levels 4 and 8. Each Add Earned click
// spends one on the selected ability and shows the next level, and OK enables once none are left.
void RollDialogTest::earnedLevelsAndInherentCap()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto dialog = OpenDialog(c.get());
    QCOMPARE(dialog->mEarnedTotal->text(), QStringLiteral("2"));
    QCOMPARE(dialog->mEarnedLevel->text(), QStringLiteral(" 4"));
    dialog->mAddEarned->click();
    QCOMPARE(dialog->mEarnedTotal->text(), QStringLiteral("1"));
    QCOMPARE(dialog->mEarnedLevel->text(), QStringLiteral(" 8"));
    // The earned entries hold the level in their bits above 16, so shifting right by 16 reads the
    // 4 shown before the click.
    QCOMPARE(c->GetEarnedAbilityStatByLevel().GetAt(0) >> 16, 4);
    dialog->mAddEarned->click();
    QCOMPARE(dialog->mEarnedTotal->text(), QStringLiteral("0"));
    QVERIFY(!dialog->mAddEarned->isEnabled());
    QVERIFY(dialog->mOkButton->isEnabled());

    // Inherent bonuses stop at +5 per ability.
    dialog->mInherentBonus->setValue(5);
    dialog->mAddInherent->click();
    QCOMPARE(c->GetInherentAbilityStat(0), 5);
    QCOMPARE(dialog->mInherentTotal->text(), QStringLiteral("-5"));
    QCOMPARE(dialog->mInherentBonus->value(), 0);
    QVERIFY(!dialog->mAddInherent->isEnabled());
    // Switching to ability 1, which has no bonus yet, raises the box maximum back to 5 and enables
    // Add.
    dialog->mInherentAbility->setCurrentIndex(1);
    emit dialog->mInherentAbility->activated(1);
    QCOMPARE(dialog->mInherentBonus->maximum(), 5);
    QVERIFY(dialog->mAddInherent->isEnabled());

    // With two racial levels the first increase comes at level 6.
    FCRef<DCharacter> raced(Make(kFighterKind));
    if (DCharacterClass* racial = raced->AddClass(kHumanClass))
        racial->SetLevel(2);
    raced->SetCharacterLevel(12);
    auto second = OpenDialog(raced.get());
    second->mAddEarned->click();
    QCOMPARE(raced->GetEarnedAbilityStatByLevel().GetAt(0) >> 16, 6);
}

// Reject must undo every write the dialog made while open: the earned level, the hit-point rolls,
// the assigned scores and the user hit points.
void RollDialogTest::cancelPutsBackWhatWasWritten()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    DCharacter* ch = c.get();
    DCharHistory* entry = ch->GetHistoryAtPosition(0);
    // The 50 base and this stored roll of 7 are what give the 57 total hit points expected after
    // cancel.
    entry->setHitpoints(50);
    entry->AddRoll(7);
    auto dialog = OpenDialog(ch);
    dialog->mAddEarned->click();
    dialog->mRollHPButton->click();
    dialog->mMaxHPButton->click();
    dialog->mRollButton->click();
    // Assign after a hit-point roll writes the hit points at once.
    dialog->mAssignButton->click();
    dialog->mUserHP->setValue(4);
    dialog->reject();
    QCOMPARE(entry->getHitpoints(), 50);
    QCOMPARE(entry->GetCustomData(), 0);
    QCOMPARE(entry->GetRollCount(), 1);
    QCOMPARE(entry->GetRoll(0), 7);
    QCOMPARE(ch->GetCharacterStat(kStatBaseHitPoints), 50);
    QCOMPARE(ch->GetCharacterStat(kStatHitPoints), 57);
    QCOMPARE(ch->GetCharacterStat(kStatUserHitPoints), 0);
    QCOMPARE(ch->GetEarnedAbilityStatByLevel().GetSize(), 0);
    QCOMPARE(ch->GetAbilityStatBase(0), 16);
    // The counters keep counting.
    QCOMPARE(ch->GetCharacterRKStat(0), 1);
    QCOMPARE(ch->GetCharacterRKStat(1), 2);
}

// The standard array is assigned, then earned +1 to ability 0 and inherent +2 to ability 3 are
// added before accept.
void RollDialogTest::okAppliesNewScoresWithTheirEntries()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    DCharacter* ch = c.get();
    auto dialog = OpenDialog(ch);
    ChooseMethod(*dialog, 8);
    dialog->mAssignButton->click();
    // Earned +1 to Strength and inherent +2 to Intelligence on top of the new scores.
    dialog->mAddEarned->click();
    dialog->mInherentAbility->setCurrentIndex(3);
    emit dialog->mInherentAbility->activated(3);
    dialog->mInherentBonus->setValue(2);
    dialog->mAddInherent->click();
    dialog->accept();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The base scores include the bonuses: 15 + 1 earned = 16 for ability 0, and 12 + 2 inherent =
    // 14 for ability 3.
    const int expected[6] = {16, 14, 13, 14, 10, 8};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(ch->GetAbilityStatBase(i), expected[i]);
    // The standard array counts one ability-score roll.
    QCOMPARE(ch->GetCharacterRKStat(0), 1);
    QCOMPARE(ch->GetEarnedAbilityStat(0), 1);
    QCOMPARE(ch->GetInherentAbilityStat(3), 2);

    // Rolled but unassigned: No keeps the dialog open with nothing applied.
    FCRef<DCharacter> other(Make(kFighterKind));
    auto second = OpenDialog(other.get());
    second->mRollButton->click();
    // The reply is queued before accept runs, because accept asks its question through the report
    // recorder.
    Reports().answerNext(QMessageBox::No);
    const int messages = Reports().count();
    second->accept();
    QCOMPARE(Reports().count(), messages + 1);
    QVERIFY(Reports().messages.last().text.contains(QStringLiteral("You have not assigned")));
    // The result keeps its initial 0, and the character keeps its old 16.
    QCOMPARE(second->result(), 0);
    QCOMPARE(other->GetAbilityStatBase(0), 16);
}

// The window's roll button runs the dialog modally, so its answer is queued first. The zero timer
// fires inside the dialog's event loop, waits until the dialog is the active modal widget, then
// picks the standard array, assigns and presses OK.
void RollDialogTest::rollButtonOpensTheDialog()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    CharWindow window(nullptr, nullptr, false, {}, 1);
    window.SetCharacter(c.get());
    window.setupForModeType(UIDocumentMode);
    window.Setup();
    // Clearing the flag after Setup makes the last check see only the dialog's change.
    window.setHasChanged(false);
    QTimer::singleShot(0, [] {
        CharRollDialog* dialog = nullptr;
        // If no dialog appears within qWaitFor's timeout, the lambda does nothing.
        if (!QTest::qWaitFor([&dialog] { return (dialog = qobject_cast<CharRollDialog*>(QApplication::activeModalWidget())); }))
            return;
        const int index = Util::GetIndexOfItemWithData(dialog->mRollMethodCombo, 8);
        dialog->mRollMethodCombo->setCurrentIndex(index);
        emit dialog->mRollMethodCombo->activated(index);
        dialog->mAssignButton->click();
        dialog->mOkButton->click();
    });
    window.GetFrame()->mRollStats->click();
    // OK writes 15, the array's first value, to ability 0 and refreshes the frame's label.
    QCOMPARE(c->GetAbilityStatBase(0), 15);
    QCOMPARE(window.GetFrame()->AbilityLabel(0)->text(), QStringLiteral("15"));
    QVERIFY(window.getHasChanged());
}

// The dialog as the user sees it, each method picked from the list by clicks, in the usual font
// and in a large one: it keeps its width, and every cell of the frames beside the ability rows
// stands level with its ability's row.
void RollDialogTest::everyMethodOneWidthRowsAligned()
{
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPixelSize(30);
    for (const QFont& font : {usual, large}) {
        QApplication::setFont(font);
        FCRef<DCharacter> c(Make(kFighterKind));
        auto dialog = OpenDialog(c.get());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // The window system sizes the dialog a moment after it shows.
        QVERIFY(Settled(dialog.get()));
        // The width after settling on the first method is the reference that every method must
        // keep.
        const int width = dialog->width();
        // Vertical centre in dialog coordinates, so widgets in different frames are compared on
        // one axis.
        const auto middle = [&dialog](const QWidget* widget) { return widget->mapTo(dialog.get(), widget->rect().center()).y(); };
        for (int index = 0; index < dialog->mRollMethodCombo->count(); ++index) {
            const QString method = dialog->mRollMethodCombo->itemText(index) + QStringLiteral(" (%1 px)").arg(font.pixelSize());
            QVERIFY2(ClickComboEntry(dialog->mRollMethodCombo, dialog->mRollMethodCombo->itemText(index)), qPrintable(method));
            // The standard array is assigned, so the shot and the checks see it in its assigned
            // state.
            if (Util::GetCurrentItemData(dialog->mRollMethodCombo) == 8)
                QTest::mouseClick(dialog->mAssignButton, Qt::LeftButton);
            QVERIFY2(Settled(dialog.get()), qPrintable(method));
            SaveShot(dialog.get(), QStringLiteral("roll-method-%1-%2")
                                       .arg(Util::GetCurrentItemData(dialog->mRollMethodCombo))
                                       .arg(font == usual ? QStringLiteral("usual") : QStringLiteral("large")));
            QVERIFY2(dialog->width() == width,
                     qPrintable(method + QStringLiteral(": %1 wide, not %2").arg(dialog->width()).arg(width)));
            for (int i = 0; i < 6; ++i) {
                const int row = middle(dialog->mRolled[i]);
                const QList<QWidget*> cells{dialog->mFrameRollValue[i], dialog->mFrameAssignCombo[i], dialog->mFrameRerollBox[i],
                                            dialog->mFrameSwitchBox[i], dialog->mFrameBaseValue[i],   dialog->mFrameAddBox[i],
                                            dialog->mFrameCostValue[i]};
                // Only visible cells are compared, since a hidden frame's cells have no place on
                // screen.
                for (QWidget* cell : cells)
                    if (cell->isVisible())
                        QVERIFY2(middle(cell) == row, qPrintable(QStringLiteral("%1: %2 at %3, its row at %4")
                                                                     .arg(method, cell->objectName())
                                                                     .arg(middle(cell))
                                                                     .arg(row)));
            }
        }
    }
    // Restores the application font so later tests run at the usual size.
    QApplication::setFont(usual);
}

// Point buy and free entry add the typed number to a starting score (8 and 3), and their column
// says so; a method without a budget shows no box for one beneath the Base column.
void RollDialogTest::typedAddsSayWhatTheyAddTo()
{
    FCRef<DCharacter> c(Make(kFighterKind));
    auto dialog = OpenDialog(c.get());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // typed is the text entered in the first add box, caption the expected column heading, base
    // the score shown, and left the points label, or nullptr where that label must be hidden.
    // Method 8 types nothing.
    struct Method
    {
        int id;
        const char* typed;
        const char* caption;
        const char* base;
        const char* left;
    };
    // Point buy: 8 + 6 = 14, which costs 6 of the 25 points; free entry: 3 + 16 = 19, no budget.
    const Method methods[] = {
        {6, "6", "Add to 8", "14", "19"}, {9, "16", "Add to 3", "19", nullptr}, {8, nullptr, nullptr, "15", nullptr}};
    for (const Method& method : methods) {
        const QString name = QStringLiteral("method %1").arg(method.id);
        const int index = Util::GetIndexOfItemWithData(dialog->mRollMethodCombo, method.id);
        QVERIFY2(ClickComboEntry(dialog->mRollMethodCombo, dialog->mRollMethodCombo->itemText(index)), qPrintable(name));
        if (method.typed != nullptr) {
            QSpinBox* box = dialog->mFrameAddBox[0];
            // The click lands in the left quarter of the box, in its text, and Ctrl+A selects the
            // old value so the typed digits replace it.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 4, box->height() / 2));
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QString::fromLatin1(method.typed));
            // The column heading above the add boxes is found by its object name.
            const auto* caption = dialog->findChild<QLabel*>(QStringLiteral("TextFrameRolled_2_3"));
            QVERIFY(caption != nullptr);
            QCOMPARE(caption->text(), QString::fromLatin1(method.caption));
        }
        QCOMPARE(dialog->mFrameBaseValue[0]->text(), QString::fromLatin1(method.base));
        // Point buy leaves 19 points (25 - 6); free entry and the standard array hide the label.
        QVERIFY2(dialog->mFrameBasePoints->isVisible() == (method.left != nullptr), qPrintable(name));
        if (method.left != nullptr)
            QCOMPARE(dialog->mFrameBasePoints->text(), QString::fromLatin1(method.left));
        SaveShot(dialog.get(), QStringLiteral("roll-typed-%1").arg(method.id));
    }
}
