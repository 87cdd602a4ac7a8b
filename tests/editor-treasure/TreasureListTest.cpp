/*
 * Tests the treasure list against a shared test world by filling a DTreasure through the Contents
 * helper, calling FillGeneratedList, and then checking the tree rows, the total label, the Edit
 * and Remove buttons and the treasure's own coins and items. Dialogs are answered ahead of time
 * through the tworld modal hooks. init and cleanup bracket each test so that any report the world
 * records during a test makes it fail.
 */
#include "tests/editor-treasure/TreasureListTest.h"

#include "tests/common/ReportRecorder.h"
#include "tests/editor-treasure/TreasureTestSupport.h"
#include "tests/editor-treasure/TreasureWorld.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/MagicItemGenerator.h"
#include "editor/common/MagicItemL1.h"
#include "core/documents/DTreasure.h"
#include "core/records/DItem.h"
#include "core/rules/DHandBook.h"

#include <QSpinBox>
#include <QTest>
#include <memory>

namespace {
// A case of coins and items: what the list shows.
struct Contents
{
    // Indexed by coin type and cast to DCoinType in Fill, so there are exactly four slots; a zero
    // still gets written.
    int coins[4] = {0, 0, 0, 0};
    QList<DItem*> items;
};

// Sets all four coin amounts first, then adds the items in list order; the list order is the order
// the treasure's item array keeps.
void Fill(DTreasure* treasure, const Contents& contents)
{
    for (int type = 0; type < 4; ++type)
        treasure->SetCurrencyAmount(DCoinType(type), contents.coins[type]);
    for (DItem* item : contents.items) {
        // Each item is wrapped in an FCRef only for the span of its AddItem call.
        const FCRef<DItem> held(item);
        treasure->AddItem(item);
    }
}

// The report count taken in init; cleanup compares against it so that a stray report fails the
// test that caused it.
int gReportsBefore = 0;
} // namespace

void TreasureListTest::init() { gReportsBefore = tworld::Reports().count(); }

void TreasureListTest::cleanup() { QCOMPARE(tworld::Reports().count(), gReportsBefore); }

// The kind column picks the case built in rowsAndTotals: 0 is empty, 1 is copper only, 2 is
// platinum and gold, 3 is a cursed item and 4 is mixed groups.
void TreasureListTest::rowsAndTotals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("total");
    const QString copper15 = DHandBook::BuildCoinString(15, kCoinCopper);
    QTest::newRow("empty") << 0 << QStringList() << QStringLiteral("0 gp");
    // Fifteen copper is not a whole gold piece, so the group sum and the total read "0+ gp"
    // instead of 0.
    QTest::newRow("15 copper") << 1 << QStringList{QStringLiteral("Coins | 0+ gp"), QStringLiteral("  Copper | ") + copper15}
                               << QStringLiteral("0+ gp");
    // Gold is listed before Platinum, and the sum of 35 gp means each platinum counts as 10 gp: 3
    // × 10 + 5 = 35.
    QTest::newRow("3 platinum and 5 gold") << 2
                                           << QStringList{QStringLiteral("Coins | 35 gp"),
                                                          QStringLiteral("  Gold | ") + DHandBook::BuildCoinString(5, kCoinGold),
                                                          QStringLiteral("  Platinum | ") +
                                                              DHandBook::BuildCoinString(3, kCoinPlatinum)}
                                           << QStringLiteral("35 gp");
    // A cursed item with no cost shows "---" and adds 0 gp to its group.
    QTest::newRow("cursed item without cost")
        << 3 << QStringList{QStringLiteral("Magic Items | 0 gp"), QStringLiteral("  Cursed Wondrous: Stone of Ill Luck | ---")}
        << QStringLiteral("0 gp");
    // Groups come out alphabetically, and items within a group by name, so Gold Comb precedes
    // Silver Ewer although it was added last. The sums are 250 + 50 = 300, and 300 + 10 + 1 = 311
    // overall.
    QTest::newRow("groups sorted, each with its sum")
        << 4 << QStringList{QStringLiteral("Art Objects | 300 gp"),   QStringLiteral("  Gold Comb | 50 gp"),
                            QStringLiteral("  Silver Ewer | 250 gp"), QStringLiteral("Gems | 10 gp"),
                            QStringLiteral("  Eye Agate | 10 gp"),    QStringLiteral("Mundane Items | 1 gp"),
                            QStringLiteral("  Rope | 1 gp")}
        << QStringLiteral("311 gp");
}

void TreasureListTest::rowsAndTotals()
{
    QFETCH(int, kind);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    Contents contents;
    switch (kind) {
    case 1: contents.coins[kCoinCopper] = 15; break;
    case 2:
        contents.coins[kCoinPlatinum] = 3;
        contents.coins[kCoinGold] = 5;
        break;
    case 3: contents.items << MakeCursedItem(QStringLiteral("Stone of Ill Luck")); break;
    case 4:
        contents.items << MakeItem(kItemArt, QStringLiteral("Silver Ewer"), 250)
                       << MakeItem(kItemGoods, QStringLiteral("Rope"), 1) << MakeItem(kItemGem, QStringLiteral("Eye Agate"), 10)
                       << MakeItem(kItemArt, QStringLiteral("Gold Comb"), 50);
        break;
    default: break;
    }
    TestList list;
    Fill(list.GetTreasure(), contents);
    list.FillGeneratedList();
    QStringList shown = Rows(list.mList);
    // The curse's own rows under the item are not part of this case.
    if (kind == 3)
        shown = shown.mid(0, 2);
    QCOMPARE(shown, rows);
    QCOMPARE(list.mTotal->text(), total);
}

void TreasureListTest::anItemOfAGroupWithoutRecordIsLeftOut()
{
    // Deletes the record for group Id 1, which the INSERT further down restores as Art Objects.
    QVERIFY(tworld::Exec(QStringLiteral("DELETE FROM [types Treasure Groups] WHERE [Id]=1;")));
    TestList list;
    Contents contents;
    contents.items << MakeItem(kItemArt, QStringLiteral("Silver Ewer"), 250)
                   << MakeItem(kItemGem, QStringLiteral("Eye Agate"), 10);
    Fill(list.GetTreasure(), contents);
    list.FillGeneratedList();
    const QStringList rows = Rows(list.mList);
    // The record is put back before any comparison, so a failing QCOMPARE cannot leave the shared
    // world without the group.
    QVERIFY(tworld::Exec(QStringLiteral("INSERT INTO [types Treasure Groups] ([Id], [Name]) VALUES (1, 'Art Objects');")));
    QCOMPARE(rows, (QStringList{QStringLiteral("Gems | 10 gp"), QStringLiteral("  Eye Agate | 10 gp")}));
    QCOMPARE(list.mTotal->text(), QStringLiteral("10 gp"));
    // The Silver Ewer is hidden from the rows and from the total, but it stays in the treasure.
    QCOMPARE(list.GetTreasure()->GetItemArray().GetSize(), 2);
}

void TreasureListTest::buttonsFollowTheSelectedRow()
{
    TestList list;
    Contents contents;
    contents.coins[kCoinGold] = 12;
    contents.items << MakeCursedItem(QStringLiteral("Stone of Ill Luck"));
    Fill(list.GetTreasure(), contents);
    list.FillGeneratedList();
    QTreeWidgetItem* item = FindRow(list.mList, QStringLiteral("Cursed Wondrous: Stone of Ill Luck"));
    QVERIFY(item != nullptr);
    QVERIFY(item->childCount() > 0);
    // Only a coin row or a top-level item row enables Edit and Remove. Group headers, a cursed
    // item's child rows and no selection all disable them.
    const struct
    {
        QTreeWidgetItem* row;
        bool enabled;
    } cases[] = {{nullptr, false},
                 {FindRow(list.mList, QStringLiteral("Coins")), false},
                 {FindRow(list.mList, QStringLiteral("Gold")), true},
                 {item, true},
                 {item->child(0), false},
                 {FindRow(list.mList, QStringLiteral("Magic Items")), false}};
    for (const auto& c : cases) {
        Select(list.mList, c.row);
        list.UpdateActionButtons();
        QCOMPARE(list.mEdit->isEnabled(), c.enabled);
        QCOMPARE(list.mRemove->isEnabled(), c.enabled);
    }
    // Edit and Remove without a selection change nothing and only turn the buttons off.
    Select(list.mList, nullptr);
    // Edit is forced on so the check can show that RemoveItem with no selection switches Remove
    // off.
    list.mEdit->setEnabled(true);
    QVERIFY(!list.EditItem(5));
    QVERIFY(!list.RemoveItem());
    QVERIFY(!list.mRemove->isEnabled());
    QCOMPARE(list.GetTreasure()->GetCurrencyAmount(kCoinGold), 12);
    QCOMPARE(list.GetTreasure()->GetItemArray().GetSize(), 1);
}

void TreasureListTest::removingACoinRowClearsThatCoinOnly()
{
    TestList list;
    Contents contents;
    contents.coins[kCoinCopper] = 15;
    contents.coins[kCoinGold] = 7;
    contents.items << MakeItem(kItemGoods, QStringLiteral("Rope"), 1);
    Fill(list.GetTreasure(), contents);
    list.FillGeneratedList();
    Select(list.mList, FindRow(list.mList, QStringLiteral("Copper")));
    QVERIFY(list.RemoveItem());
    QCOMPARE(list.GetTreasure()->GetCurrencyAmount(kCoinCopper), 0);
    QCOMPARE(list.GetTreasure()->GetCurrencyAmount(kCoinGold), 7);
    QCOMPARE(list.GetTreasure()->GetItemArray().GetSize(), 1);
    QVERIFY(FindRow(list.mList, QStringLiteral("Copper")) == nullptr);
    // The 15 copper go and 7 gold plus the 1 gp rope remain, so the total is 8 gp.
    QCOMPARE(list.mTotal->text(), QStringLiteral("8 gp"));
    QVERIFY(!list.mRemove->isEnabled());
}

void TreasureListTest::removingAnItemRowRemovesExactlyThatItem()
{
    TestList list;
    Contents contents;
    // The two ropes share a name and a cost, so only the pointer can tell their rows apart.
    contents.items << MakeItem(kItemGoods, QStringLiteral("Rope"), 1) << MakeItem(kItemGoods, QStringLiteral("Rope"), 1)
                   << MakeItem(kItemGem, QStringLiteral("Eye Agate"), 10);
    DItem* second = contents.items[1];
    DItem* first = contents.items[0];
    Fill(list.GetTreasure(), contents);
    list.FillGeneratedList();
    QTreeWidgetItem* mundane = FindRow(list.mList, QStringLiteral("Mundane Items"));
    QVERIFY(mundane != nullptr && mundane->childCount() == 2);
    QTreeWidgetItem* secondRow = nullptr;
    // The row is matched through TreasureItem::GetItem by pointer rather than by text, so the test
    // proves that removal deletes that exact object.
    for (int i = 0; i < mundane->childCount(); ++i)
        if (static_cast<TreasureItem*>(mundane->child(i))->GetItem() == second)
            secondRow = mundane->child(i);
    QVERIFY(secondRow != nullptr);
    Select(list.mList, secondRow);
    QVERIFY(list.RemoveItem());
    const DItemCollection::ItemArray& items = list.GetTreasure()->GetItemArray();
    QCOMPARE(items.GetSize(), 2);
    // The first rope survives at index 0, and the total becomes 1 + 10 = 11 gp.
    QCOMPARE(items.GetAt(0), first);
    QCOMPARE(list.mTotal->text(), QStringLiteral("11 gp"));
}

void TreasureListTest::generationReplacesOrAppends()
{
    TestList list;
    int rolls = 0;
    // Replaces the generator with a fixed roll that adds 10 gold and one 10 gp gem, so the results
    // can be counted.
    list.mGenerate = [&rolls](DTreasure* treasure) {
        ++rolls;
        treasure->AdjustCurrencyAmount(kCoinGold, 10);
        FCRef<DItem> item(MakeItem(kItemGem, QStringLiteral("Eye Agate"), 10));
        treasure->AddItem(item.get());
    };
    Contents contents;
    contents.coins[kCoinSilver] = 4;
    contents.items << MakeItem(kItemGoods, QStringLiteral("Rope"), 1);
    Fill(list.GetTreasure(), contents);

    // Without append, generating first empties the treasure. The 4 silver and the rope are gone,
    // leaving 10 gold plus the gem, which is 20 gp.
    list.GenerateTreasure();
    QCOMPARE(list.GetTreasure()->GetItemArray().GetSize(), 1);
    QCOMPARE(list.GetTreasure()->GetCurrencyAmount(kCoinSilver), 0);
    QCOMPARE(list.mTotal->text(), QStringLiteral("20 gp"));

    // With append, each roll adds to what is there. After three rolls there are 30 gold and three
    // gems, which is 60 gp.
    list.mAppend = true;
    list.GenerateTreasure();
    list.GenerateTreasure();
    QCOMPARE(rolls, 3);
    QCOMPARE(list.GetTreasure()->GetItemArray().GetSize(), 3);
    QCOMPARE(list.GetTreasure()->GetCurrencyAmount(kCoinGold), 30);
    QCOMPARE(list.mTotal->text(), QStringLiteral("60 gp"));
    QCOMPARE(FindRow(list.mList, QStringLiteral("Gems"))->childCount(), 3);
}

void TreasureListTest::editingAMagicItemReplacesItOrLeavesIt()
{
    FCRef<DItem> sword(MakeMagicLongsword(1));
    QVERIFY(sword.get() != nullptr);
    const QString before = sword->GetItemDescription();
    QVERIFY(before.contains(QStringLiteral("+1")));
    TestList list;
    list.GetTreasure()->AddItem(sword.get());
    list.FillGeneratedList();

    // Refused: the same item, unchanged, and nothing reported as changed.
    Select(list.mList, FindRow(list.mList, before));
    // The refused edit must return false and keep the same object with its +1 description.
    tworld::RejectNextModal();
    QVERIFY(!list.EditItem(5));
    QCOMPARE(list.GetTreasure()->GetItemArray().GetSize(), 1);
    QCOMPARE(list.GetTreasure()->GetItemArray().GetAt(0), sword.get());
    QCOMPARE(sword->GetItemDescription(), before);

    // Accepted: the edited copy takes the item's place.
    Select(list.mList, FindRow(list.mList, before));
    QString dialogName;
    // The accepting hook raises the bonus to 2 on the generator's first page before the dialog is
    // accepted.
    tworld::AcceptNextModal([&dialogName](QDialog* dialog) {
        dialogName = dialog->objectName();
        if (auto* magic = qobject_cast<MagicItemGenerator*>(dialog))
            magic->GetL1Page()->mBonus->setValue(2);
    });
    QVERIFY(list.EditItem(5));
    QCOMPARE(dialogName, QStringLiteral("MagicItemGen"));
    QCOMPARE(list.GetTreasure()->GetItemArray().GetSize(), 1);
    DItem* edited = list.GetTreasure()->GetItemArray().GetAt(0);
    // The accepted edit puts a new object in place of the sword rather than changing the sword
    // itself.
    QVERIFY(edited != sword.get());
    QVERIFY(edited->GetItemDescription().contains(QStringLiteral("+2")));
    QVERIFY(FindRow(list.mList, edited->GetItemDescription()) != nullptr);
    QVERIFY(FindRow(list.mList, before) == nullptr);
}

void TreasureListTest::refusedDialogsChangeNothing()
{
    TestList list;
    Contents contents;
    contents.coins[kCoinGold] = 5;
    contents.items << MakeItem(kItemGoods, QStringLiteral("Rope"), 1);
    Fill(list.GetTreasure(), contents);
    list.FillGeneratedList();

    QString name;
    // Each hook records the object name of the dialog it refuses, which shows which dialog the
    // action opened: ItemPick for adding, CurrencyPick for a coin row, EditMundane for a mundane
    // item.
    tworld::OnNextModal([&name](QDialog* dialog) { name = dialog->objectName(); }, false);
    QVERIFY(!list.AddCustomItem(5));
    QCOMPARE(name, QStringLiteral("ItemPick"));

    Select(list.mList, FindRow(list.mList, QStringLiteral("Gold")));
    tworld::OnNextModal([&name](QDialog* dialog) { name = dialog->objectName(); }, false);
    QVERIFY(!list.EditItem(5));
    QCOMPARE(name, QStringLiteral("CurrencyPick"));

    Select(list.mList, FindRow(list.mList, QStringLiteral("Rope")));
    tworld::OnNextModal([&name](QDialog* dialog) { name = dialog->objectName(); }, false);
    QVERIFY(!list.EditItem(5));
    QCOMPARE(name, QStringLiteral("EditMundane"));

    QCOMPARE(list.GetTreasure()->GetCurrencyAmount(kCoinGold), 5);
    QCOMPARE(list.GetTreasure()->GetItemArray().GetSize(), 1);
    // After all three refusals the treasure still holds 5 gold and the rope, so the total stays at
    // 6 gp.
    QCOMPARE(list.mTotal->text(), QStringLiteral("6 gp"));
}
