/*
 * Tests the treasure generator panel and the dice roller by driving their widgets and slots, with
 * FC::SeedRandom fixing each roll so that results repeat. init stores how many reports exist.
 * cleanup closes every visible treasure window a test opened, clears the file-dialog hook and
 * requires the report count to be unchanged. The panel tests check the total label against a value
 * worked out from the treasure itself, not against fixed text, so they hold for any seed's hoard.
 * Helpers in the anonymous namespaces find open treasure windows, read totals in copper, click
 * list headers and check row order.
 */
#include "tests/editor-treasure/TreasureWindowTest.h"

#include "tests/common/CutCaptions.h"
#include "tests/common/Settle.h"
#include "tests/common/Shot.h"
#include "generator/DiceFrame.h"
#include "System/FCRandom.h"
#include "tests/common/ReportRecorder.h"
#include "generator/TreasureFrame.h"
#include "tests/editor-treasure/TreasureTestSupport.h"
#include "tests/editor-treasure/TreasureWorld.h"
#include "System/UIFileDialog.h"
#include "System/UIListItems.h"
#include "core/documents/DTreasure.h"
#include "core/records/DItem.h"
#include "core/records/DWondrousInfo.h"
#include "editor/common/EditorListItems.h"
#include "editor/treasure/TreasurePages.h"
#include "editor/treasure/TreasureWindow.h"
#include "editor/treasure/TreasureWindowFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidgetItemIterator>
#include <memory>

namespace {
// Report count taken in init; cleanup fails the test if any report arrived since.
int gPanelReportsBefore = 0;

// The value the list's total should read for the treasure.
QString ValueOf(DTreasure* treasure)
{
    // The total is filled by the treasure and balanced before its gold description is read. The
    // panel's label is compared with this string, so the string has to be built from the same
    // treasure at the same moment.
    DCurrency total;
    treasure->GetTotalCost(total);
    total.Balance();
    return total.GetGoldDescription();
}

QList<TreasureWindow*> TreasureWindows()
{
    // Only visible top-level widgets that are TreasureWindows count, so a closed window is not
    // returned even before it is deleted.
    QList<TreasureWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TreasureWindow*>(widget); window != nullptr && window->isVisible())
            windows << window;
    return windows;
}

void CloseTreasureWindows()
{
    for (TreasureWindow* window : TreasureWindows()) {
        // The changed flag is lowered before close, so each window closes as an unchanged one.
        window->setHasChanged(false);
        window->close();
    }
    // Windows marked WA_DeleteOnClose are deleted through deleteLater. Flushing DeferredDelete
    // events here deletes them before the next test runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int CopperOf(DTreasure* treasure)
{
    // Unlike ValueOf there is no Balance here: the raw copper count lets rolls be added and
    // compared as plain integers.
    DCurrency total;
    treasure->GetTotalCost(total);
    return total.GetCopperCost();
}

// The dice list is read with the same "name | cost" row format as the treasure lists.
QStringList RollRows(QTreeWidget* list) { return Rows(list); }
} // namespace

// Baseline for cleanup's check that a test raised no report.
void TreasurePanelTest::init() { gPanelReportsBefore = tworld::Reports().count(); }

void TreasurePanelTest::cleanup()
{
    // Closing windows comes before the report check, so a failed check does not leave windows open
    // for later tests.
    CloseTreasureWindows();
    UIFileDialog::SetHook({});
    QCOMPARE(tworld::Reports().count(), gPanelReportsBefore);
}

void TreasurePanelTest::levelsRunFromOneToThirty()
{
    TreasureFrame panel;
    // The level box runs 1 to 30 and starts at 1. Setting 31 clamps to 30.
    QCOMPARE(panel.mLevel->minimum(), 1);
    QCOMPARE(panel.mLevel->maximum(), 30);
    QCOMPARE(panel.mLevel->value(), 1);
    panel.mLevel->setValue(31);
    QCOMPARE(panel.mLevel->value(), 30);
    // With seed 11 the thirty rolls are fixed, so the count checked below is the same on every
    // run.
    FC::SeedRandom(11);
    int filled = 0;
    for (int level = 1; level <= 30; ++level) {
        panel.mLevel->setValue(level);
        // Generate is clicked with Append off, so each roll replaces the last.
        QTest::mouseClick(panel.mGenerateButton, Qt::LeftButton);
        // Each roll replaces the last; the value is the treasure's.
        QCOMPARE(panel.mValue->text(), ValueOf(panel.GetTreasure()));
        // A roll counts as filled when it gives at least one item or any coins.
        if (panel.GetTreasure()->GetItemArray().GetSize() > 0 || CopperOf(panel.GetTreasure()) > 0)
            ++filled;
    }
    // At least 25 of the 30 levels must give something.
    QVERIFY(filled >= 25);
}

void TreasurePanelTest::appendedRollsSum()
{
    TreasureFrame panel;
    panel.mLevel->setValue(12);
    // Seeds 101 and 202 are each rolled alone first, to learn each hoard's copper and item count.
    FC::SeedRandom(101);
    panel.GenerateTreasure_Slot();
    const int first = CopperOf(panel.GetTreasure());
    const int firstItems = panel.GetTreasure()->GetItemArray().GetSize();
    FC::SeedRandom(202);
    panel.GenerateTreasure_Slot();
    const int second = CopperOf(panel.GetTreasure());
    const int secondItems = panel.GetTreasure()->GetItemArray().GetSize();
    // Both hoards must hold coins, or the sum check below could pass with an empty roll.
    QVERIFY(first > 0 && second > 0);

    // Reseeding 101 with Append still off replaces the 202 hoard, so the treasure is the first
    // hoard again.
    FC::SeedRandom(101);
    panel.GenerateTreasure_Slot();
    QCOMPARE(CopperOf(panel.GetTreasure()), first);
    // With Append on, the 202 roll is added to the 101 hoard. The copper and item counts must be
    // exact sums, e.g. 500 copper and 2 items plus 300 copper and 1 item read 800 and 3.
    panel.mAppendBox->setChecked(true);
    FC::SeedRandom(202);
    panel.GenerateTreasure_Slot();
    QCOMPARE(CopperOf(panel.GetTreasure()), first + second);
    QCOMPARE(panel.GetTreasure()->GetItemArray().GetSize(), firstItems + secondItems);
    QCOMPARE(panel.mValue->text(), ValueOf(panel.GetTreasure()));
}

namespace {
// Clicks the list's header over the column.
void ClickHeader(QTreeWidget* list, int column)
{
    // The click lands mid-section in viewport coordinates. For example, a section at x 200 that is
    // 100 wide is clicked at x 250, halfway down the header.
    QHeaderView* header = list->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
}

// Whether every row's sub rows stand in the order the column and order say: names without
// regard to case and numbers by the reader's collation, costs by their copper value.
bool InOrder(QTreeWidgetItem* row, int column, Qt::SortOrder order, QString* why)
{
    // Each adjacent pair of children is compared, and equal neighbours never fail.
    for (int i = 1; i < row->childCount(); ++i) {
        QTreeWidgetItem* a = row->child(i - 1);
        QTreeWidgetItem* b = row->child(i);
        const auto* costA = dynamic_cast<ChosenItem*>(a);
        const auto* costB = dynamic_cast<ChosenItem*>(b);
        int compared = 0;
        // Column 1 compares copper values when both rows are ChosenItems. Every other case,
        // including group rows in column 1, uses locale-aware text comparison.
        if (column == 1 && costA != nullptr && costB != nullptr)
            compared =
                costA->GetCopperCost() < costB->GetCopperCost() ? -1 : (costA->GetCopperCost() > costB->GetCopperCost() ? 1 : 0);
        else
            compared = QString::localeAwareCompare(a->text(column), b->text(column));
        // Ascending order fails on a positive comparison and descending on a negative one. The
        // reason names both rows by column 0.
        if (order == Qt::AscendingOrder ? compared > 0 : compared < 0) {
            *why = a->text(0) + QStringLiteral(" before ") + b->text(0);
            return false;
        }
    }
    // After the siblings, each child's own children are checked, so every level of the tree is
    // covered.
    for (int i = 0; i < row->childCount(); ++i)
        if (!InOrder(row->child(i), column, order, why))
            return false;
    return true;
}

int ItemRows(QTreeWidget* list)
{
    // Only rows one level below a group whose data is kRowItem are counted, so group headers and
    // other kinds of row are left out.
    int rows = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        for (int j = 0; j < list->topLevelItem(i)->childCount(); ++j)
            if (const auto* row = dynamic_cast<UIItemBase*>(list->topLevelItem(i)->child(j));
                row->GetData() == TreasureUtil::kRowItem)
                ++rows;
    return rows;
}
} // namespace

// Each Generate with Append checked keeps the rows there and puts the new hoard's rows in the
// list's order, by name and, after a click on its header, by cost either way: the list reads as
// the same treasure listed afresh.
void TreasurePanelTest::appendedRollsKeepTheRowsInTheListsOrder()
{
    // Level 14 is used so that most rolls give items.
    TreasureFrame panel;
    panel.mLevel->setValue(14);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Append is set by a click, through the same path a user takes.
    QTest::mouseClick(panel.mAppendBox, Qt::LeftButton);
    QVERIFY(panel.mAppendBox->isChecked());
    // A second panel lists a clone of each result from scratch, as the reference for how the
    // appended list should read.
    TreasureFrame afresh;
    int rollsWithItems = 0;
    for (int roll = 0; roll < 9; ++roll) {
        // By cost from the fourth roll on, most costly first from the seventh.
        if (roll == 3 || roll == 6)
            ClickHeader(panel.mList, 1);
        const int column = panel.mList->header()->sortIndicatorSection();
        const Qt::SortOrder order = panel.mList->header()->sortIndicatorOrder();
        QCOMPARE(column, roll < 3 ? 0 : 1);
        QCOMPARE(order, roll < 6 ? Qt::AscendingOrder : Qt::DescendingOrder);
        const int itemsBefore = panel.GetTreasure()->GetItemArray().GetSize();
        // Seeds 700 to 708, one per roll, so the rolls are fixed.
        FC::SeedRandom(700 + roll);
        QTest::mouseClick(panel.mGenerateButton, Qt::LeftButton);
        QVERIFY(Settled(&panel));
        const int items = panel.GetTreasure()->GetItemArray().GetSize();
        if (items > itemsBefore)
            ++rollsWithItems;
        // One item row for each item in the treasure: appended rows are neither lost nor doubled.
        QCOMPARE(ItemRows(panel.mList), items);
        QString why;
        QVERIFY2(InOrder(panel.mList->invisibleRootItem(), column, order, &why), qPrintable(why));
        QCOMPARE(panel.mValue->text(), ValueOf(panel.GetTreasure()));

        // The clone gives the reference panel its own treasure, held by the FCRef.
        FCRef<DTreasure> copy(static_cast<DTreasure*>(panel.GetTreasure()->Clone()));
        // The sort is set before the fill, so the reference list is built in the same column and
        // order as the appended one.
        afresh.mList->sortItems(column, order);
        afresh.SetTreasure(copy.get());
        // Text for text, the appended list must equal the freshly built one.
        QCOMPARE(Rows(panel.mList), Rows(afresh.mList));
    }
    // At least 6 of the 9 rolls must add items, so the order checks run on real item rows.
    QVERIFY(rollsWithItems >= 6);
}

void TreasurePanelTest::jumpBeforeGeneratingOpensAnEmptyTreasure()
{
    TreasureFrame panel;
    // Jump before any Generate must open exactly one window on an empty treasure that is not the
    // panel's object. The window is titled "Generated Treasure", shows page 0, is deleted on close
    // and has an icon.
    QTest::mouseClick(panel.mJumpButton, Qt::LeftButton);
    const QList<TreasureWindow*> windows = TreasureWindows();
    QCOMPARE(windows.size(), 1);
    TreasureWindow* window = windows.first();
    QCOMPARE(window->getFileName(), QStringLiteral("Generated Treasure"));
    QVERIFY(window->windowTitle().contains(QStringLiteral("Generated Treasure")));
    QVERIFY(window->GetTreasure() != panel.GetTreasure());
    QCOMPARE(window->GetTreasure()->GetItemArray().GetSize(), 0);
    QCOMPARE(window->GetFrame()->GetCurrentPage(), 0);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!window->windowIcon().isNull());
}

void TreasurePanelTest::theJumpedWindowsEditsLeaveThePanelAlone()
{
    // The panel is held by a unique_ptr so that it can be destroyed partway through, while the
    // window stays open.
    auto panel = std::make_unique<TreasureFrame>();
    panel->mLevel->setValue(15);
    FC::SeedRandom(7);
    panel->GenerateTreasure_Slot();
    const int items = panel->GetTreasure()->GetItemArray().GetSize();
    const QString value = panel->mValue->text();
    const QStringList rows = Rows(panel->mList);
    QVERIFY(items > 0);
    panel->Jump();
    TreasureWindow* window = TreasureWindows().value(0);
    QVERIFY(window != nullptr);
    QCOMPARE(window->GetTreasure()->GetItemArray().GetSize(), items);

    auto* page = static_cast<TreasureMainFrame*>(window->GetFrame()->GetPage(TreasureWindowFrame::kTreasurePage));
    // The first item is selected by its description and removed until the window's treasure is
    // empty.
    while (window->GetTreasure()->GetItemArray().GetSize() > 0) {
        DItem* item = window->GetTreasure()->GetItemArray().GetAt(0);
        Select(page->mList, FindRow(page->mList, item->GetItemDescription()));
        page->slotRemoveItem();
    }
    const QString path = tworld::AppPath() + QStringLiteral("/User/Treasure/Jumped.trs");
    // The Save As dialog is answered with a file under the application's user treasure folder.
    UIFileDialog::SetHook([path](const UIFileDialog::Request&) { return path; });
    QCOMPARE(window->saveAs(), FCResultSuccess);
    // The panel's items, total and rows are still as they were before the jump, so removals and
    // the save in the window did not reach the panel.
    QCOMPARE(panel->GetTreasure()->GetItemArray().GetSize(), items);
    QCOMPARE(panel->mValue->text(), value);
    QCOMPARE(Rows(panel->mList), rows);
    // The window outlives the panel.
    panel.reset();
    QVERIFY(TreasureWindows().contains(window));
}

void TreasurePanelTest::diceRollAnExpressionAsOften()
{
    DiceFrame dice;
    // The defaults are one die, one set and Append off.
    QCOMPARE(dice.mNumber->value(), 1);
    QCOMPARE(dice.mSets->value(), 1);
    QVERIFY(!dice.mAppendCheck->isChecked());
    FC::SeedRandom(5);
    dice.mNumber->setValue(2);
    dice.mDieCombo->setCurrentIndex(dice.mDieCombo->findText(QStringLiteral("d6")));
    dice.mModifier->setValue(1);
    // 2d6+1 in three sets makes one group named "2d6+1" with three rolls, each between 2+1=3 and
    // 12+1=13.
    dice.mSets->setValue(3);
    QTest::mouseClick(dice.mRollButton, Qt::LeftButton);
    QCOMPARE(dice.mList->topLevelItemCount(), 1);
    QTreeWidgetItem* group = dice.mList->topLevelItem(0);
    QCOMPARE(group->text(0), QStringLiteral("2d6+1"));
    QCOMPARE(group->childCount(), 3);
    QVERIFY(group->isExpanded());
    for (int i = 0; i < 3; ++i) {
        auto* roll = dynamic_cast<UIListViewOrderedItem*>(group->child(i));
        QVERIFY(roll != nullptr);
        // order() is the roll's position in its set: 0, 1, 2.
        QCOMPARE(roll->order(), i);
        const int total = roll->text(0).toInt();
        QVERIFY(total >= 3 && total <= 13);
    }
    // The same seed rolls the same totals.
    const QStringList first = RollRows(dice.mList);
    // Rolling again with seed 5 and Append off replaces the group with the same totals.
    FC::SeedRandom(5);
    dice.slotRoll();
    QCOMPARE(RollRows(dice.mList), first);

    // The stat block lists the rolls.
    dice.mMainTabs->setCurrentIndex(1);
    QVERIFY(dice.mBlock->toPlainText().contains(QStringLiteral("2d6+1")));
    QVERIFY(dice.mPrintButton->isEnabled());
}

void TreasurePanelTest::diceLabels()
{
    // A modifier of 0 is left out and a negative one keeps its minus sign. RollLabel always writes
    // the count, while QuickLabel drops a count of 1 ("Quick d20") and keeps any other count.
    QCOMPARE(DiceFrame::RollLabel(1, 20, 0), QStringLiteral("1d20"));
    QCOMPARE(DiceFrame::RollLabel(3, 6, -2), QStringLiteral("3d6-2"));
    QCOMPARE(DiceFrame::RollLabel(2, 6, 1), QStringLiteral("2d6+1"));
    QCOMPARE(DiceFrame::QuickLabel(1, 20, 0), QStringLiteral("Quick d20"));
    QCOMPARE(DiceFrame::QuickLabel(2, 6, 1), QStringLiteral("Quick 2d6+1"));
    QCOMPARE(DiceFrame::QuickLabel(3, 4, -1), QStringLiteral("Quick 3d4-1"));
}

void TreasurePanelTest::diceAppendGroups()
{
    DiceFrame dice;
    const auto roll = [&dice](const QString& die) {
        dice.mDieCombo->setCurrentIndex(dice.mDieCombo->findText(die));
        dice.slotRoll();
    };
    // With Append on, a second d20 roll joins the existing 1d20 group as its child with order 1,
    // and a d6 roll starts a second group.
    dice.mAppendCheck->setChecked(true);
    roll(QStringLiteral("d20"));
    roll(QStringLiteral("d20"));
    QCOMPARE(dice.mList->topLevelItemCount(), 1);
    QTreeWidgetItem* group = dice.mList->topLevelItem(0);
    QCOMPARE(group->childCount(), 2);
    QCOMPARE(dynamic_cast<UIListViewOrderedItem*>(group->child(1))->order(), 1);
    roll(QStringLiteral("d6"));
    QCOMPARE(dice.mList->topLevelItemCount(), 2);
    // With Append off, the next roll clears the list down to its own single group.
    dice.mAppendCheck->setChecked(false);
    roll(QStringLiteral("d6"));
    QCOMPARE(dice.mList->topLevelItemCount(), 1);
    QCOMPARE(dice.mList->topLevelItem(0)->text(0), QStringLiteral("1d6"));
    QCOMPARE(dice.mList->topLevelItem(0)->childCount(), 1);
}

void TreasurePanelTest::quickRollSets()
{
    // Quick-button rows 3 and 8 are rewritten and row 9 is deleted before the frame is built, so
    // the frame reads those values.
    QVERIFY(tworld::Exec(QStringLiteral("UPDATE [info Die Quick Buttons] SET [DieCount]=1, [DieId]=20, [Modifier]=0 WHERE [Id]=3;"
                                        "UPDATE [info Die Quick Buttons] SET [DieCount]=2, [DieId]=6, [Modifier]=-1 WHERE [Id]=8;"
                                        "DELETE FROM [info Die Quick Buttons] WHERE [Id]=9;")));
    DiceFrame dice;
    // Row 9 is inserted only after the frame is built, so the test requires button 9 to keep its
    // bare "&9" text.
    QVERIFY(tworld::Exec(
        QStringLiteral("INSERT INTO [info Die Quick Buttons] ([Id], [DieCount], [DieId], [Modifier]) VALUES (9, 3, 6, 0);")));
    // Button captions take the form "&N. Quick " plus the QuickLabel text.
    QCOMPARE(dice.mQuick[2]->text(), QStringLiteral("&3. Quick d20"));
    QCOMPARE(dice.mQuick[7]->text(), QStringLiteral("&8. Quick 2d6-1"));
    // A set without a row keeps its form text and rolls nothing.
    QCOMPARE(dice.mQuick[8]->text(), QStringLiteral("&9"));
    QTest::mouseClick(dice.mQuick[2], Qt::LeftButton);
    QCOMPARE(dice.mList->topLevelItem(0)->text(0), QStringLiteral("1d20"));
    const int roll = dice.mList->topLevelItem(0)->child(0)->text(0).toInt();
    QVERIFY(roll >= 1 && roll <= 20);
    // Clicking button 9 gives a "0d0" group with a single roll of 0.
    QTest::mouseClick(dice.mQuick[8], Qt::LeftButton);
    QCOMPARE(dice.mList->topLevelItem(0)->text(0), QStringLiteral("0d0"));
    QCOMPARE(dice.mList->topLevelItem(0)->child(0)->text(0), QStringLiteral("0"));
    // Rows 3 and 8 are set to 1d8 and 2d6 with no modifier once the test is done. Row 9 stays as
    // inserted.
    QVERIFY(
        tworld::Exec(QStringLiteral("UPDATE [info Die Quick Buttons] SET [DieCount]=1, [DieId]=8, [Modifier]=0 WHERE [Id]=3;"
                                    "UPDATE [info Die Quick Buttons] SET [DieCount]=2, [DieId]=6, [Modifier]=0 WHERE [Id]=8;")));
}

void TreasurePanelTest::theModifierFloorFollowsTheDie()
{
    DiceFrame dice;
    // Before any die is chosen, the modifier's floor is -999, and the combo starts at d2.
    QCOMPARE(dice.mModifier->minimum(), -999);
    QCOMPARE(dice.mDieCombo->itemText(0), QStringLiteral("d2"));
    const int d10 = dice.mDieCombo->findText(QStringLiteral("d10"));
    QVERIFY(d10 >= 0);
    dice.mDieCombo->setCurrentIndex(d10);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the frame's
    // handler for the chosen die.
    emit dice.mDieCombo->activated(d10);
    QCOMPARE(dice.mModifier->minimum(), -9);
    // A modifier below the floor clamps to the floor: -50 reads as -9.
    dice.mModifier->setValue(-50);
    QCOMPARE(dice.mModifier->value(), -9);
}

// A curse's description in a generated treasure reads whole at the generator's size, on
// further lines.
void TreasurePanelTest::aCurseDescriptionReadsWhole()
{
    TreasureFrame panel;
    // The cursed item is added straight to the panel's treasure, and FillGeneratedList redraws the
    // list from it.
    FCRef<DItem> cursed(MakeCursedItem(QStringLiteral("Stone of Ill Luck"), kLongDrawback));
    panel.GetTreasure()->AddItem(cursed.get());
    panel.FillGeneratedList();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(FindRow(panel.mList, kLongDrawback) != nullptr);
    // Precondition: the description is wider than column 0, so it can only read whole if it wraps.
    QVERIFY(panel.mList->fontMetrics().horizontalAdvance(kLongDrawback) > panel.mList->columnWidth(0));
    // Any cell found cut while the list is scrolled through fails the test, with the cut cells
    // listed in the message.
    const QStringList cut = CutCellsScrolled(panel.mList, QStringLiteral("Treasure Generator"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    QVERIFY(SaveShot(&panel, QStringLiteral("treasure-generator-curse")));
}

void TreasurePanelTest::screenshot()
{
    // Only runs when VALTOR_SCREENSHOT_DIR names a folder, and the pictures are saved there.
    const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (shots.isEmpty())
        QSKIP("no screenshot folder");
    {
        TreasureFrame panel;
        panel.mLevel->setValue(9);
        FC::SeedRandom(9);
        panel.GenerateTreasure_Slot();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(Settled(&panel));
        QVERIFY(panel.grab().save(shots + QStringLiteral("/treasure-generator.png")));
        // The second picture shows tab 1, the stat block.
        panel.mMainTabs->setCurrentIndex(1);
        QVERIFY(Settled(&panel));
        QVERIFY(panel.grab().save(shots + QStringLiteral("/treasure-generator-block.png")));
    }
    {
        DiceFrame dice;
        FC::SeedRandom(3);
        // The die-roller picture holds a 2d6+1 group of three rolls and, with Append on, a group
        // from quick button 6 beside it.
        dice.mAppendCheck->setChecked(true);
        dice.mNumber->setValue(2);
        dice.mDieCombo->setCurrentIndex(dice.mDieCombo->findText(QStringLiteral("d6")));
        dice.mModifier->setValue(1);
        dice.mSets->setValue(3);
        dice.slotRoll();
        dice.slotQuickButton(6);
        dice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dice));
        QVERIFY(Settled(&dice));
        QVERIFY(dice.grab().save(shots + QStringLiteral("/die-roller.png")));
    }
}

// The generator is a window the user sizes; at first it shows a hoard of 40 lines whole.
void TreasurePanelTest::aFortyLineHoardShowsWithoutScrolling()
{
    TreasureFrame panel;
    // QTreeWidgetItemIterator visits every row, collapsed or not, so this counts lines, not
    // visible rows.
    const auto lines = [&panel] {
        int count = 0;
        for (QTreeWidgetItemIterator it(panel.mList); *it != nullptr; ++it)
            ++count;
        return count;
    };
    // A cursed item is two lines, itself and its curse; the group's header one more.
    for (int i = 0; lines() < 39 && i < 200; ++i) {
        FCRef<DItem> item(MakeCursedItem(QStringLiteral("Stone %1").arg(i, 3, 10, QLatin1Char('0'))));
        panel.GetTreasure()->AddItem(item.get());
        panel.FillGeneratedList();
    }
    // A plain wondrous item without a curse adds one more line, and the total must then be exactly
    // 40.
    FCRef<DWondrousInfo> record(new DWondrousInfo);
    record->SetItemName(FCString(QStringLiteral("Plain Stone")));
    FCRef<DItem> plain(new DItem);
    plain->SetItemInfo(record.get());
    panel.GetTreasure()->AddItem(plain.get());
    panel.FillGeneratedList();
    QCOMPARE(lines(), 40);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(Settled(&panel));
    // Shown at its first size, the whole window fits the screen's available height. The message
    // gives both heights.
    QVERIFY2(panel.frameGeometry().height() <= panel.screen()->availableGeometry().height(),
             qPrintable(QStringLiteral("%1 on a screen of %2")
                            .arg(panel.frameGeometry().height())
                            .arg(panel.screen()->availableGeometry().height())));
    // QTRY keeps waiting until the layout settles and no vertical scroll bar shows.
    QTRY_VERIFY(!panel.mList->verticalScrollBar()->isVisible());
    QVERIFY(SaveShot(&panel, QStringLiteral("treasure-generator-40-lines")));

    // The user makes it larger, and smaller again down to its least size.
    const QSize first = panel.size();
    // Growing by 200 by 100 is taken exactly.
    panel.resize(first + QSize(200, 100));
    QTRY_COMPARE(panel.size(), first + QSize(200, 100));
    // A resize to 100 by 100 is held at no less than 555 by 500, and must still differ from the
    // larger size.
    panel.resize(100, 100);
    QTRY_VERIFY(panel.width() >= 555 && panel.height() >= 500 && panel.size() != first + QSize(200, 100));
}
