/*
 * Drives the character window's Purchase, Funds and Equip pages and the monster treasure dialog
 * through a CharPageHarness, and checks what each does to the character's purse, items, offense
 * groups and Dexterity limit. It also checks the rows, texts, column widths and enabled buttons
 * the pages show. Most tests make a fighter with some gold or load a monster, open a page by its
 * label, choose a type with ChooseType or real clicks, pick or click a row, press a button, and
 * then read the character back. Some tests write to the shared database's tables through ODBC and
 * delete or restore those rows with their own statements. init seeds the random generator before
 * each test, so treasure rolls repeat. The picture tests run only when a screenshot folder is set
 * in the environment.
 */
#include "tests/editor-equipment/EquipmentTest.h"

#include "tests/common/Shot.h"
#include "tests/common/Settle.h"
#include "tests/common/CharPageHarness.h"
#include "tests/common/ClickRow.h"
#include "tests/editor-equipment/EquipmentWorld.h"
#include "System/FCRandom.h"
#include "tests/common/ListRowHeights.h"
#include "tests/common/ReportRecorder.h"
#include "editor/character/CharEquipFrame.h"
#include "editor/character/CharFeatFrame.h"
#include "editor/character/CharFundsFrame.h"
#include "editor/character/CharInvFrame.h"
#include "editor/character/CharTreasureDialog.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/documents/DOutput.h"
#include "core/documents/DTreasure.h"
#include "core/records/DItemInfo.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesTypes.h"
#include "core/rules/DHandBook.h"
#include "System/FCReport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTest>

#include <climits>
#include <memory>
#include <vector>

using namespace eworld;

namespace {

// Values the whole purse in copper, with 10 cp to the silver, 100 to the gold and 1000 to the
// platinum. For example, 1000 gp is 100000. qint64 keeps counts near INT_MAX from overflowing.
qint64 Copper(DCharacter* c)
{
    return qint64(c->GetCurrencyAmount(kCoinCopper)) + 10 * qint64(c->GetCurrencyAmount(kCoinSilver)) +
           100 * qint64(c->GetCurrencyAmount(kCoinGold)) + 1000 * qint64(c->GetCurrencyAmount(kCoinPlatinum));
}

// Searches only the top-level rows, by exact text in column 0, and returns the first match or
// null.
QTreeWidgetItem* TopRow(QTreeWidget* view, const QString& text)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(0) == text)
            return view->topLevelItem(i);
    return nullptr;
}

// A row at any depth.
QTreeWidgetItem* AnyRow(QTreeWidget* view, const QString& text)
{
    // The iterator walks every row depth first, children right after their parent, so a coin row
    // under its group is found.
    QTreeWidgetItemIterator it(view);
    for (; *it != nullptr; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

// Clears the selection first, so the page sees this row as the only selected row. A null row
// leaves nothing selected.
void Pick(QTreeWidget* view, QTreeWidgetItem* row)
{
    view->clearSelection();
    view->setCurrentItem(row);
    if (row != nullptr)
        row->setSelected(true);
}

bool Unusable(QTreeWidgetItem* row)
{
    // Rows that are not UIItemBase items, such as group headers, count as usable.
    auto* base = dynamic_cast<UIItemBase*>(row);
    return base != nullptr && (base->GetItemState() & UIItemBase::StateUnusable) != 0;
}

int ItemCount(DCharacter* c) { return c->GetItemMap().GetSize(); }

void ChooseType(CharInvFrame* page, int type, int subType = -1)
{
    // The page's handler is called directly with the new index, so the page refills its list for
    // that type. The subtype is set only afterwards, because the second box's entries depend on
    // the type.
    Util::SetCurrentItemWithData(page->mCombo1, type);
    page->ItemTypeChanged(page->mCombo1->currentIndex());
    if (subType >= 0) {
        Util::SetCurrentItemWithData(page->mCombo2, subType);
        page->ItemSubTypeChanged(page->mCombo2->currentIndex());
    }
}

void ChooseType(CharEquipFrame* page, int type)
{
    Util::SetCurrentItemWithData(page->mCombo1, type);
    page->ItemTypeChanged(page->mCombo1->currentIndex());
}

int GroupCount(DCharacter* c) { return c->GetOffenseGroupArray().GetSize(); }

// Chooses in a box as the user does: a click opens its list, a click on the row of that text
// chooses it. False when the box has no such row or the list did not open.
bool ChooseInBox(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    // A hidden box cannot be opened by a click, so the caller must have shown and exposed the
    // window first.
    if (index < 0 || !box->isVisible())
        return false;
    // The open list takes no release within a double click's time of opening: a short one.
    const int interval = QApplication::doubleClickInterval();
    // The shortened interval applies only to the opening click and is restored right after it, so
    // later tests keep the normal interval.
    QApplication::setDoubleClickInterval(20);
    QTest::mouseClick(box, Qt::LeftButton);
    QApplication::setDoubleClickInterval(interval);
    QAbstractItemView* view = box->view();
    if (!view->isVisible() || !QTest::qWaitForWindowExposed(view->window()))
        return false;
    const QModelIndex item = box->model()->index(index, box->modelColumn());
    view->scrollTo(item);
    // Limited to the visible viewport: an empty rectangle means the row could not be scrolled into
    // view, and clicking its centre would miss.
    const QRect row = view->visualRect(item) & view->viewport()->rect();
    if (row.isEmpty())
        return false;
    // Nothing tells when the opened list starts taking a release (a loaded machine may deliver
    // the click before its short guard has run out): the click is made again until one is taken.
    const bool taken = QTest::qWaitFor([&] {
        if (view->isVisible())
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        return !view->isVisible();
    });
    // qWaitFor gives up after its default timeout, and a closed list whose current index is not
    // the wanted row still counts as failure.
    return taken && box->currentIndex() == index;
}

QStringList BoxTexts(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

// Runs before each test. Anything random that a test does not reseed itself, such as treasure
// rolls, starts from the same seed every run.
void EquipmentTest::init() { FC::SeedRandom(11); }

// ---- Purchase ----

void EquipmentTest::buyThenSellRestoresThePurse_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("masterwork");
    QTest::addColumn<bool>("humanoid");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("free");
    QTest::addColumn<int>("price");
    QTest::addColumn<QString>("bought");
    // Prices in gold: a masterwork longsword is 15 + 300 = 315, non-humanoid armour is 2 × 100 =
    // 200, a Large longsword is 2 × 15 = 30, and a free purchase is 0. An empty `bought` skips the
    // inventory name check.
    QTest::newRow("plain") << 0 << "Longsword" << false << true << -1 << false << 15 << "Longsword";
    QTest::newRow("masterwork") << 0 << "Longsword" << true << true << -1 << false << 315 << "Masterwork";
    QTest::newRow("non-humanoid armour doubles") << 1 << "Chain Shirt" << false << false << -1 << false << 200 << "Chain Shirt";
    QTest::newRow("large") << 0 << "Longsword" << false << true << 5 << false << 30 << "";
    QTest::newRow("free") << 1 << "Chain Shirt" << false << true << -1 << true << 0 << "Chain Shirt";
}

void EquipmentTest::buyThenSellRestoresThePurse()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(bool, masterwork);
    QFETCH(bool, humanoid);
    QFETCH(int, size);
    QFETCH(bool, free);
    QFETCH(int, price);
    QFETCH(QString, bought);
    FCRef<DCharacter> c(MakeFighter(1000));
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    // A character's Purchase page labels its button Buy and hides the treasure button. A monster's
    // page differs, as monsterTradesForFreeAndSellsItsCoins shows.
    QCOMPARE(page->mAddButton->text(), QStringLiteral("&Buy"));
    QVERIFY(page->mTreasureButton->isHidden());
    ChooseType(page, type);
    page->mMasterwork->setChecked(masterwork);
    page->mHumanoid->setChecked(humanoid);
    if (size >= 0) {
        // The size is overridden by data 5 and SizeChanged is called directly, so the list's
        // prices are recomputed before the row is picked.
        page->mOverrideSize->setChecked(true);
        Util::SetCurrentItemWithData(page->mSize, size);
        page->SizeChanged(page->mSize->currentIndex());
    }
    page->mBuyForFree->setChecked(free);
    // Choosing Masterwork renames the rows with a ", Masterwork" suffix, so the row is looked up
    // by that name.
    const QString rowName = masterwork ? name + QStringLiteral(", Masterwork") : name;
    QTreeWidgetItem* row = TopRow(page->mFromList, rowName);
    QVERIFY2(row != nullptr, qPrintable(rowName));
    const qint64 before = Copper(c.get());
    Pick(page->mFromList, row);
    QVERIFY(page->mAddButton->isEnabled());
    page->mAddButton->click();
    // The purse falls by exactly the price: 315 gp is 31500 cp.
    QCOMPARE(Copper(c.get()), before - 100 * qint64(price));
    QVERIFY(ItemCount(c.get()) >= 1);
    QCOMPARE(h.words.last(), kNoChange);
    // The inventory row of what was bought.
    QTreeWidgetItem* held = nullptr;
    // The first inventory row at any depth, skipping group rows such as "Weapons", which are not
    // EquipInventoryItems.
    QTreeWidgetItemIterator it(page->mToList);
    for (; *it != nullptr && held == nullptr; ++it)
        if (dynamic_cast<EquipInventoryItem*>(*it) != nullptr)
            held = *it;
    QVERIFY(held != nullptr);
    if (!bought.isEmpty())
        QVERIFY2(held->text(0).contains(bought), qPrintable(held->text(0)));
    Pick(page->mToList, held);
    QVERIFY(page->mRemoveButton->isEnabled());
    page->mRemoveButton->click();
    // Selling refunds the full price, so the purse returns exactly to its starting copper and 1000
    // gold. With the inventory empty, Clear is off.
    QCOMPARE(Copper(c.get()), before);
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 1000);
    QCOMPARE(ItemCount(c.get()), 0);
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
    QVERIFY(!page->mClearButton->isEnabled());
}

void EquipmentTest::unaffordableRowsAreGreyed()
{
    // Ten gold: the 15 gp longsword is greyed and the dagger is not.
    FCRef<DCharacter> c(MakeFighter(10));
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    ChooseType(page, 0);
    QTreeWidgetItem* longsword = TopRow(page->mFromList, QStringLiteral("Longsword"));
    QTreeWidgetItem* dagger = TopRow(page->mFromList, QStringLiteral("Dagger"));
    QVERIFY(longsword != nullptr && dagger != nullptr);
    QVERIFY(Unusable(longsword));
    QVERIFY(!Unusable(dagger));
    Pick(page->mFromList, longsword);
    QVERIFY(!page->mAddButton->isEnabled());
    // Exactly the price is affordable.
    c->SetCurrencyAmount(kCoinGold, 15);
    // The purse was changed behind the page, so HandleChanges is called to make it regrey the
    // rows.
    page->HandleChanges();
    QVERIFY(!Unusable(longsword));
    c->SetCurrencyAmount(kCoinGold, 14);
    // 14 gp 9 sp is 1490 cp, one silver short of the longsword's 1500.
    c->SetCurrencyAmount(kCoinSilver, 9);
    page->HandleChanges();
    QVERIFY(Unusable(longsword));
    page->mBuyForFree->setChecked(true);
    // Checking Buy for Free ungreys the row with no extra refresh call.
    QVERIFY(!Unusable(longsword));
    Pick(page->mFromList, longsword);
    QVERIFY(page->mAddButton->isEnabled());
}

// Buy follows the row the mouse chose: the first click's purchase happens.
void EquipmentTest::buyFollowsTheClickedItem()
{
    // 110 gp: the 100 gp chain shirt leaves 10 gp.
    FCRef<DCharacter> c(MakeFighter(110));
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    ChooseType(page, 1);
    QVERIFY(ClickRow(page->mFromList, TopRow(page->mFromList, QStringLiteral("Chain Shirt"))));
    QVERIFY(page->mAddButton->isEnabled());
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    QCOMPARE(ItemCount(c.get()), 1);
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 10);
    // Ten gold left: the longsword is out of reach, the dagger is not.
    ChooseType(page, 0);
    QTreeWidgetItem* longsword = TopRow(page->mFromList, QStringLiteral("Longsword"));
    QTreeWidgetItem* dagger = TopRow(page->mFromList, QStringLiteral("Dagger"));
    // Clicks alternate between an affordable row and an unaffordable one, so a button state left
    // over from the previous click would fail the check.
    const std::pair<QTreeWidgetItem*, bool> clicks[] = {{dagger, true}, {longsword, false}, {dagger, true}, {longsword, false}};
    for (const auto& [row, buy] : clicks) {
        QVERIFY(ClickRow(page->mFromList, row));
        QVERIFY2(page->mAddButton->isEnabled() == buy, qPrintable(row->text(0)));
    }
}

void EquipmentTest::throwingWeaponBringsItsHiddenCopy()
{
    FCRef<DCharacter> c(MakeFighter(100));
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    ChooseType(page, 0);
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Dagger")));
    page->mAddButton->click();
    // The dagger costs 2 gp, yet two items are added: the dagger and its copy.
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 98);
    QCOMPARE(ItemCount(c.get()), 2);
    DChosenItem* dagger = nullptr;
    DChosenItem* copy = nullptr;
    c->GetItemMap();
    DChosenItem* item = nullptr;
    // GetNextItem walks the items from a null start. An item with flag 256 is taken as the copy
    // and any other as the dagger.
    while (c->GetNextItem(&item))
        (item->HasItemFlag(256) ? copy : dagger) = item;
    QVERIFY(dagger != nullptr && copy != nullptr);
    // The copy is numbered right after the dagger.
    QCOMPARE(copy->GetItemId(), dagger->GetItemId() + 1);
    // Only the dagger is shown.
    QTreeWidgetItem* weapons = TopRow(page->mToList, QStringLiteral("Weapons"));
    QVERIFY(weapons != nullptr);
    QCOMPARE(weapons->childCount(), 1);
    // The Equip page lists the copy among the ranged weapons only.
    auto* equip = h.show<CharEquipFrame>(QStringLiteral("Equip"));
    ChooseType(equip, 0);
    QCOMPARE(equip->mFromList->topLevelItemCount(), 1);
    // Subtype data 2, then back to 0, so the Equip page is left on its first subtype.
    Util::SetCurrentItemWithData(equip->mCombo2, 2);
    equip->ItemSubTypeChanged(equip->mCombo2->currentIndex());
    QCOMPARE(equip->mFromList->topLevelItemCount(), 1);
    Util::SetCurrentItemWithData(equip->mCombo2, 0);
    equip->ItemSubTypeChanged(equip->mCombo2->currentIndex());
    page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    Pick(page->mToList, TopRow(page->mToList, QStringLiteral("Weapons"))->child(0));
    // Selling the dagger's row removes its copy too, and the 2 gp come back.
    page->mRemoveButton->click();
    QCOMPARE(ItemCount(c.get()), 0);
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 100);
}

void EquipmentTest::monsterTradesForFreeAndSellsItsCoins()
{
    FCRef<DCharacter> c(LoadMonster(QStringLiteral("Ogre")));
    QVERIFY(c != nullptr);
    // The monster's purse is emptied first, so only the 100 gp and 4 sp set here are in it.
    c->GetCurrency().ClearAll();
    c->SetCurrencyAmount(kCoinGold, 100);
    c->SetCurrencyAmount(kCoinSilver, 4);
    CharPageHarness h(c.get(), Reports());
    // A monster gets no Funds page, and its Purchase page trades for free with no gold shown.
    // Instead it offers treasure and titles the price column Value.
    QVERIFY(!h.labels().contains(QStringLiteral("Funds")));
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    QVERIFY(page->mBuyForFree->isChecked());
    QVERIFY(page->mBuyForFree->isHidden());
    QVERIFY(page->mGP->isHidden());
    QVERIFY(!page->mTreasureButton->isHidden());
    QCOMPARE(page->mFromList->headerItem()->text(1), QStringLiteral("Value"));
    const int itemsBefore = ItemCount(c.get());
    ChooseType(page, 0);
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Longsword")));
    page->mAddButton->click();
    QCOMPARE(ItemCount(c.get()), itemsBefore + 1);
    // The longsword was free, so the purse keeps its 100 gp.
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 100);
    QTreeWidgetItem* coins = TopRow(page->mToList, QStringLiteral("Coins"));
    QVERIFY(coins != nullptr);
    // One row each for the gold and the silver. The gold row's second column uses the same coin
    // text as DHandBook::BuildCoinString.
    QCOMPARE(coins->childCount(), 2);
    QTreeWidgetItem* gold = AnyRow(page->mToList, QStringLiteral("Gold"));
    QVERIFY(gold != nullptr);
    QCOMPARE(gold->text(1), QString(DHandBook::BuildCoinString(100, kCoinGold)));
    Pick(page->mToList, gold);
    QVERIFY(page->mRemoveButton->isEnabled());
    page->mRemoveButton->click();
    // Selling a coin row removes that whole coin amount and leaves the other coins alone.
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 0);
    QCOMPARE(c->GetCurrencyAmount(kCoinSilver), 4);
    QCOMPARE(TopRow(page->mToList, QStringLiteral("Coins"))->childCount(), 1);
    // Selling the last coin row drops its group.
    Pick(page->mToList, AnyRow(page->mToList, QStringLiteral("Silver")));
    page->mRemoveButton->click();
    QVERIFY(TopRow(page->mToList, QStringLiteral("Coins")) == nullptr);
    // Clear All, once the user says yes, empties a monster's purse too.
    c->SetCurrencyAmount(kCoinCopper, 7);
    // The Yes answer must be queued before the action, because Clear All asks first.
    Reports().answerNext(QMessageBox::Yes);
    page->PerformAction(2);
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
    QCOMPARE(Copper(c.get()), qint64(0));
}

void EquipmentTest::carryingMovesTheWeight()
{
    FCRef<DCharacter> c(MakeFighter(100));
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    ChooseType(page, 0);
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Longsword")));
    page->mAddButton->click();
    // After buying the longsword, toggling its row's check moves its 4 lb between carried and not
    // carried.
    const float before = c->GetCarriedWeight();
    auto* row = dynamic_cast<EquipInventoryItem*>(TopRow(page->mToList, QStringLiteral("Weapons"))->child(0));
    QVERIFY(row != nullptr);
    const bool wasOn = row->isOn();
    // Clears the records, so the toggle's change word is the only one compared.
    h.clearRecords();
    row->setOn(!wasOn);
    QCOMPARE(c->GetCarriedWeight(), before + (wasOn ? -4.0f : 4.0f));
    // The total weight label is the carried weight with up to six significant digits, followed by
    // " lb.".
    QCOMPARE(page->mTotalWeight->text(), QString::number(double(c->GetCarriedWeight()), 'g', 6) + QStringLiteral(" lb."));
    QCOMPARE(h.words, ChangeList({kNoChange}));
    row->setOn(wasOn);
    QCOMPARE(c->GetCarriedWeight(), before);
    QVERIFY(!page->mLoad->text().isEmpty());
}

void EquipmentTest::magicItemsAndTheirTypes()
{
    // 100000 gp, so no magic item is greyed out for price.
    FCRef<DCharacter> c(MakeFighter(100000));
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    ChooseType(page, 3);
    QVERIFY(!page->mCombo2->isHidden());
    // Subtype data 7 is offered under type 4 but not under type 3, so the second box's entries
    // depend on the type.
    QCOMPARE(Util::GetIndexOfItemWithData(page->mCombo2, 7), -1);
    ChooseType(page, 4, 7);
    QCOMPARE(page->GetSubType(), 7);
    QVERIFY(page->mFromList->topLevelItemCount() > 100);
    QTreeWidgetItem* bag = TopRow(page->mFromList, QStringLiteral("Bag of Holding Type I"));
    // Falls back to the first row, so the purchase does not rest on one item's name.
    if (bag == nullptr)
        bag = page->mFromList->topLevelItem(0);
    QVERIFY(!bag->text(1).isEmpty());
    Pick(page->mFromList, bag);
    const qint64 before = Copper(c.get());
    page->mAddButton->click();
    QVERIFY(Copper(c.get()) < before);
    QTreeWidgetItem* magic = TopRow(page->mToList, QStringLiteral("Magic Items"));
    QVERIFY(magic != nullptr);
    QCOMPARE(magic->childCount(), 1);
    ChooseType(page, 4, 2);
    // The ring rows are named with a "Ring: " prefix.
    QVERIFY(AnyRow(page->mFromList, QStringLiteral("Ring: Ring of Protection +1")) != nullptr);
    // Art and gems are read by SQL with their prices.
    ChooseType(page, 15);
    // Type 15 fills its list without a second box.
    QVERIFY(page->mFromList->topLevelItemCount() > 10);
    QVERIFY(page->mCombo2->isHidden());
    // No reports were raised while the lists were filled.
    QVERIFY(h.reports().isEmpty());
}

// Purchase > Goods offers only the kinds there are goods of, and opens on the first: mounts are
// not sold here, coins are the purse's and gems are bought as gems.
void EquipmentTest::goodsOfferOnlyKindsThereAreGoodsOf()
{
    FCRef<DCharacter> c(MakeFighter(1000));
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    // A real click opens the box. The page then opens Goods on its first kind.
    QVERIFY(ChooseInBox(page->mCombo1, QStringLiteral("Goods")));
    QVERIFY(!page->mCombo2->isHidden());
    QCOMPARE(page->mCombo2->currentText(), QStringLiteral("Adventuring Gear"));
    QVERIFY(TopRow(page->mFromList, QStringLiteral("Bedroll")) != nullptr);
    const QStringList kinds = BoxTexts(page->mCombo2);
    for (const char* none : {"Miscellaneous", "Coin", "Gem", "Mounts and Related Gear"})
        QVERIFY2(!kinds.contains(QLatin1String(none)), none);
    // goods.csv: goods of fourteen kinds, eleven besides coins, gems and mounts.
    QCOMPARE(kinds.size(), 11);
    // Each offered kind fills the list with at least one row.
    for (const QString& kind : kinds) {
        QVERIFY2(ChooseInBox(page->mCombo2, kind), qPrintable(kind));
        QVERIFY2(page->mFromList->topLevelItemCount() > 0, qPrintable(kind));
    }
    QVERIFY(ChooseInBox(page->mCombo1, QStringLiteral("Gems")));
    QVERIFY(page->mCombo2->isHidden());
    QVERIFY(page->mFromList->topLevelItemCount() > 10);
    QVERIFY(h.reports().isEmpty());
}

// The widths the header gives the list's columns after the name when it sizes them to their
// contents itself, against those shown: -1 when all agree, else the first column that differs.
int ColumnSizedOtherwise(QTreeWidget* list)
{
    // Records the widths shown, then has the header size every column to its contents. The header
    // keeps those content widths afterwards.
    QHeaderView* header = list->header();
    QList<int> shown;
    for (int column = 0; column < header->count(); ++column)
        shown.append(header->sectionSize(column));
    header->resizeSections(QHeaderView::ResizeToContents);
    // The last column stretches over what is left, and the name keeps its own width.
    for (int column = 1; column + 1 < header->count(); ++column)
        if (header->sectionSize(column) != shown.at(column))
            return column;
    return -1;
}

void EquipmentTest::columnsAsWideAsTheirTexts()
{
    FCRef<DCharacter> c(MakeFighter(100000));
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    QTreeWidget* list = page->mFromList;
    int lists = 0;
    // As a user steps through the closed boxes with the keyboard: each step is an activation.
    const auto step = [](QComboBox* combo, int index) {
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), index);
    };
    for (int type = 0; type < page->mCombo1->count(); ++type) {
        step(page->mCombo1, type);
        // When the second box is hidden, each type is visited once.
        const int subTypes = page->mCombo2->isHidden() ? 1 : page->mCombo2->count();
        for (int sub = 0; sub < subTypes; ++sub) {
            if (!page->mCombo2->isHidden())
                step(page->mCombo2, sub);
            const QString which = page->mCombo1->currentText() + QLatin1Char('/') + page->mCombo2->currentText();
            QCOMPARE_GE(list->header()->count(), 2);
            QVERIFY2(ColumnSizedOtherwise(list) < 0, qPrintable(which));
            // Every shipped row is one line: the list measures one row for all, and rightly.
            QVERIFY2(list->uniformRowHeights(), qPrintable(which));
            // Uniform heights are right only when every row really has the same height, which
            // RowsOfAnotherHeight counts.
            QVERIFY2(RowsOfAnotherHeight(list) == 0, qPrintable(which));
            // Rows are aligned as their column's title.
            if (const QTreeWidgetItem* first = list->topLevelItem(0))
                for (int column = 0; column < list->columnCount(); ++column)
                    QVERIFY2(qvariant_cast<Qt::Alignment>(first->data(column, Qt::TextAlignmentRole)) ==
                                 qvariant_cast<Qt::Alignment>(list->headerItem()->data(column, Qt::TextAlignmentRole)),
                             qPrintable(which + QStringLiteral(" column %1").arg(column)));
            ++lists;
        }
    }
    // More than ten type and subtype lists were visited.
    QVERIFY(lists > 10);
    // Texts that change after the fill: masterwork names and checks, a larger size's prices.
    ChooseType(page, 1);
    QVERIFY(list->topLevelItemCount() > 5);
    // Masterwork renames the rows after the list was filled, so the widths must follow the longer
    // texts.
    page->mMasterwork->setChecked(true);
    QCOMPARE(ColumnSizedOtherwise(list), -1);
    page->mOverrideSize->setChecked(true);
    Util::SetCurrentItemWithData(page->mSize, 5);
    // Size data 5 changes the prices, and with them the price column's texts.
    page->SizeChanged(page->mSize->currentIndex());
    QCOMPARE(ColumnSizedOtherwise(list), -1);
    // A larger font: the columns follow once the event loop comes back, as Qt's own sizing does.
    QFont font = list->font();
    // 1.6 times the point size. QTRY_COMPARE keeps the event loop running until the widths match
    // or its timeout passes.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    ChooseType(page, 0);
    list->setFont(font);
    QTRY_COMPARE(ColumnSizedOtherwise(list), -1);
    QVERIFY(h.reports().isEmpty());
}

// A table's row of two lines keeps the list's rows measured one by one; the next category of
// one-line rows has them uniform again.
void EquipmentTest::twoLineRowsKeepTheirHeight()
{
    odbc::Connection* connection = DDatabase::GetConnection();
    QVERIFY(connection != nullptr);
    std::unique_ptr<odbc::Statement> statement(connection->createStatement());
    // char(10) puts a line break into the stored name, giving a two-line row. The row's text is
    // therefore "Bag of Tests\nsecond line".
    statement->executeUpdate(QStringLiteral("INSERT INTO [info Wondrous Items] (Guid, Name, CoinCount, CoinType) VALUES "
                                            "('{5e1d0c3a-8d0f-4c51-9a43-0d7f0f1e2a01}', 'Bag of Tests' || char(10) || 'second "
                                            "line', 7, 2)"));
    // The shipped table as the other tests know it, however this one ends.
    const std::shared_ptr<void> restore(nullptr, [&statement](void*) {
        statement->executeUpdate(
            QStringLiteral("DELETE FROM [info Wondrous Items] WHERE Guid = '{5e1d0c3a-8d0f-4c51-9a43-0d7f0f1e2a01}'"));
    });
    FCRef<DCharacter> c(MakeFighter(100000));
    {
        // The block closes the harness and its window before the row is deleted.
        CharPageHarness h(c.get(), Reports());
        auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
        h.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window()));
        QTreeWidget* list = page->mFromList;
        ChooseType(page, 4, 7);
        QTreeWidgetItem* bag = TopRow(list, QStringLiteral("Bag of Tests\nsecond line"));
        QVERIFY(bag != nullptr);
        // With a two-line row present, the list measures each row instead of assuming uniform
        // heights.
        QVERIFY(!list->uniformRowHeights());
        QVERIFY(Settled(h.window()));
        QCOMPARE(RowsOfAnotherHeight(list), 0);
        // Any row that is not the bag: the second row if the bag is first.
        QTreeWidgetItem* other = list->topLevelItem(list->topLevelItem(0) == bag ? 1 : 0);
        QVERIFY(list->visualItemRect(bag).height() > list->visualItemRect(other).height());
        QVERIFY(ClickRow(list, bag));
        QVERIFY(page->mAddButton->isEnabled());
        ChooseType(page, 4, 2);
        // A list of one-line rows measures uniform heights again.
        QVERIFY(list->uniformRowHeights());
        QCOMPARE(RowsOfAnotherHeight(list), 0);
        QVERIFY(h.reports().isEmpty());
    }
}

// A table's rows are read once for many fills, yet a row the program or another one wrote
// since shows at the next choice, priced for the character looking at it.
void EquipmentTest::tableRowsFollowTheRules()
{
    odbc::Connection* connection = DDatabase::GetConnection();
    QVERIFY(connection != nullptr);
    std::unique_ptr<odbc::Statement> statement(connection->createStatement());
    const QString guid = QStringLiteral("{7c2e1d4b-9a0f-4d62-8b54-1e8f0a2b3c02}");
    // Same restore as in twoLineRowsKeepTheirHeight. `guid` is declared before the deleter, so it
    // is still alive when the deleter runs.
    const std::shared_ptr<void> restore(nullptr, [&statement, &guid](void*) {
        statement->executeUpdate(QStringLiteral("DELETE FROM [info Wondrous Items] WHERE Guid = '%1'").arg(guid));
    });
    FCRef<DCharacter> rich(MakeFighter(100000));
    CharPageHarness h(rich.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    QTreeWidget* list = page->mFromList;
    const auto chooseWondrousAgain = [page] {
        ChooseType(page, 4, 2);
        // Another subtype first, then the wondrous items again, so the list is really refilled.
        ChooseType(page, 4, 7);
    };
    ChooseType(page, 4, 7);
    const int shipped = list->topLevelItemCount();
    chooseWondrousAgain();
    // A second fill of the unchanged table lists exactly the same number of rows.
    QCOMPARE(list->topLevelItemCount(), shipped);

    statement->executeUpdate(QStringLiteral("INSERT INTO [info Wondrous Items] (Guid, Name, CoinCount, CoinType) VALUES "
                                            "('%1', 'Lamp of Tests', 30, 2)")
                                 .arg(guid));
    chooseWondrousAgain();
    QCOMPARE(list->topLevelItemCount(), shipped + 1);
    QTreeWidgetItem* lamp = TopRow(list, QStringLiteral("Lamp of Tests"));
    QVERIFY(lamp != nullptr);
    // The new row is priced from its CoinCount and CoinType, shown here as "30 gp".
    QCOMPARE(lamp->text(1), QStringLiteral("30 gp"));

    std::unique_ptr<odbc::Connection> other(
        odbc::DriverManager::getConnection(QStringLiteral("Driver=SQLite3;Database=") + QString(DDatabase::GetPath())));
    QVERIFY(other != nullptr);
    std::unique_ptr<odbc::Statement> otherStatement(other->createStatement());
    QCOMPARE(otherStatement->executeUpdate(
                 QStringLiteral("UPDATE [info Wondrous Items] SET Name = 'Lantern of Tests' WHERE Guid = '%1'").arg(guid)),
             1);
    chooseWondrousAgain();
    QVERIFY(TopRow(list, QStringLiteral("Lamp of Tests")) == nullptr);
    QTreeWidgetItem* lantern = TopRow(list, QStringLiteral("Lantern of Tests"));
    QVERIFY(lantern != nullptr);
    // The rich fighter can afford 30 gp.
    QVERIFY(!Unusable(lantern));

    FCRef<DCharacter> poor(MakeFighter(10));
    CharPageHarness poorH(poor.get(), Reports());
    auto* poorPage = poorH.show<CharInvFrame>(QStringLiteral("Purchase"));
    ChooseType(poorPage, 4, 7);
    lantern = TopRow(poorPage->mFromList, QStringLiteral("Lantern of Tests"));
    QVERIFY(lantern != nullptr);
    // The same row is greyed for a fighter with 10 gp, so affordability is judged for the
    // character looking at the list.
    QVERIFY(Unusable(lantern));
    QVERIFY(h.reports().isEmpty());
    QVERIFY(poorH.reports().isEmpty());
}

void EquipmentTest::staleRowsAreRefilled()
{
    FCRef<DCharacter> c(MakeFighter(100));
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    ChooseType(page, 0);
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Longsword")));
    page->mAddButton->click();
    Pick(page->mToList, TopRow(page->mToList, QStringLiteral("Weapons"))->child(0));
    QVERIFY(page->mRemoveButton->isEnabled());
    // The character is reshaped behind the page's back.
    DHandBook::RemoveAllItems(c.get(), true);
    c->AddChangeFlag(DCharacter::kChangeEverything);
    c->HandleHasChanged();
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
    QVERIFY(!page->mRemoveButton->isEnabled());
    page->PerformAction(1);
    // An action after the refill refunds nothing for the vanished row: the purse stays at 100 - 15
    // = 85 gp.
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 85);
}

void EquipmentTest::unnamedGroupStillGetsItsRow()
{
    odbc::Connection* connection = DDatabase::GetConnection();
    QVERIFY(connection != nullptr);
    std::unique_ptr<odbc::Statement> statement(connection->createStatement());
    // Without a name for group 7, the coins' group row falls back to the number "7".
    statement->executeUpdate(QStringLiteral("DELETE FROM [types Inventory Groups] WHERE Id = 7"));
    FCRef<DCharacter> c(LoadMonster(QStringLiteral("Ogre")));
    QVERIFY(c != nullptr);
    c->SetCurrencyAmount(kCoinGold, 12);
    {
        // The block closes the page before the group's name is put back.
        CharPageHarness h(c.get(), Reports());
        auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
        QTreeWidgetItem* group = TopRow(page->mToList, QStringLiteral("7"));
        QVERIFY(group != nullptr);
        QCOMPARE(group->childCount(), 1);
        Pick(page->mToList, group->child(0));
        page->mRemoveButton->click();
        QCOMPARE(c->GetCurrencyAmount(kCoinGold), 0);
        QVERIFY(TopRow(page->mToList, QStringLiteral("7")) == nullptr);
    }
    // Puts group 7 back under the name Coins.
    statement->executeUpdate(QStringLiteral("INSERT INTO [types Inventory Groups] (Id, Name) VALUES (7, 'Coins')"));
}

// The bundled rules store an apostrophe as a backtick: the lists, the inventory and the stat
// block show the apostrophe. Kinds and items chosen by clicks.
void EquipmentTest::storedBackticksShowAsApostrophes()
{
    FCRef<DCharacter> c(MakeFighter(100000));
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    // Returns the first column-0 text, at any depth, that still holds a backtick, or an empty
    // string when none does.
    const auto backticked = [](QTreeWidget* list) {
        for (QTreeWidgetItemIterator it(list); *it != nullptr; ++it)
            if ((*it)->text(0).contains(QLatin1Char('`')))
                return (*it)->text(0);
        return QString();
    };
    const struct
    {
        const char* kind;
        const char* subKind;
        const char* name;
    } lists[] = {{"Magic Items", "Weapons", "Assassin's Dagger"},
                 {"Magic Items", "Potions", "Potion: Potion of Owl's Wisdom"},
                 {"Goods", "Clothing", "Monk's Outfit"}};
    for (const auto& shown : lists) {
        QVERIFY2(ClickComboEntry(page->mCombo1, QString::fromLatin1(shown.kind)), shown.kind);
        QVERIFY2(ClickComboEntry(page->mCombo2, QString::fromLatin1(shown.subKind)), shown.subKind);
        QVERIFY2(TopRow(page->mFromList, QString::fromLatin1(shown.name)) != nullptr, shown.name);
        QCOMPARE(backticked(page->mFromList), QString());
        // Saves a picture of each list as it was checked.
        SaveShot(page, QStringLiteral("purchase-%1-%2").arg(QLatin1String(shown.kind), QLatin1String(shown.subKind)));
    }
    QVERIFY(ClickRow(page->mFromList, TopRow(page->mFromList, QStringLiteral("Monk's Outfit"))));
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    QVERIFY(AnyRow(page->mToList, QStringLiteral("Monk's Outfit")) != nullptr);
    QCOMPARE(backticked(page->mToList), QString());
    SaveShot(page, QStringLiteral("purchase-inventory-monks-outfit"));
    h.show(QStringLiteral("Stat Block"));
    SaveShot(h.window(), QStringLiteral("stat-block-monks-outfit"));
    QString block;
    QVERIFY(DOutput::ExportToText(c.get(), block));
    // The exported stat block shows the apostrophe and holds no backtick anywhere.
    QVERIFY2(block.contains(QStringLiteral("Monk's Outfit")) && !block.contains(QLatin1Char('`')), qPrintable(block));
    h.window()->setHasChanged(false);
}

// ---- Funds ----

void EquipmentTest::fundsExchangeAndLimits()
{
    // 20 gp and 12 sp. The boxes open on adding gold and on exchanging silver into gold.
    FCRef<DCharacter> c(MakeFighter(20));
    c->SetCurrencyAmount(kCoinSilver, 12);
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharFundsFrame>(QStringLiteral("Funds"));
    QVERIFY(page != nullptr);
    QCOMPARE(Util::GetCurrentItemData(page->mAddType), int(kCoinGold));
    QCOMPARE(Util::GetCurrentItemData(page->mConvertType), int(kCoinSilver));
    QCOMPARE(Util::GetCurrentItemData(page->mConvertToType), int(kCoinGold));
    QCOMPARE(page->mGP->text(), QStringLiteral("20"));
    // One silver gives no gold: not offered, and a click takes nothing.
    QCOMPARE(page->mConvertToAmount->text(), QStringLiteral("0"));
    QVERIFY(!page->mConvertButton->isEnabled());
    page->ConvertMoney();
    QCOMPARE(c->GetCurrencyAmount(kCoinSilver), 12);
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 20);
    // Ten silver give exactly one gold.
    Util::SetCurrentItemWithData(page->mConvertAmount, 10);
    page->ConvertAmountChanged(page->mConvertAmount->currentIndex());
    QCOMPARE(page->mConvertToAmount->text(), QStringLiteral("1"));
    QVERIFY(page->mConvertButton->isEnabled());
    h.clearRecords();
    page->mConvertButton->click();
    // 12 - 10 = 2 sp and 20 + 1 = 21 gp, and the silver label follows.
    QCOMPARE(c->GetCurrencyAmount(kCoinSilver), 2);
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 21);
    QCOMPARE(page->mSP->text(), QStringLiteral("2"));
    QCOMPARE(h.words, ChangeList({kNoChange}));
    // Not enough silver left for another ten.
    QVERIFY(!page->mConvertButton->isEnabled());
    // A hundred copper at their rate give one gold too.
    c->SetCurrencyAmount(kCoinCopper, 100);
    Util::SetCurrentItemWithData(page->mConvertType, kCoinCopper);
    Util::SetCurrentItemWithData(page->mConvertAmount, 100);
    // ConvertTypeChanged is called directly so the page recomputes the exchange: 100 cp is 1 gp,
    // and 21 + 1 = 22 gp.
    page->ConvertTypeChanged(0);
    QCOMPARE(page->mConvertToAmount->text(), QStringLiteral("1"));
    page->mConvertButton->click();
    QCOMPARE(c->GetCurrencyAmount(kCoinCopper), 0);
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 22);

    // Add and subtract.
    page->mAddAmount->setValue(30);
    // 30 cannot be taken from 22 gp, so Subtract is off, and PerformAddAction(1) changes nothing.
    QVERIFY(!page->mSubMoneyButton->isEnabled());
    page->PerformAddAction(1);
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 22);
    page->mAddMoneyButton->click();
    // 22 + 30 = 52 gp, and subtracting 30 brings it back to 22.
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 52);
    QVERIFY(page->mSubMoneyButton->isEnabled());
    page->mSubMoneyButton->click();
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), 22);

    // A count never wraps: the add is refused with a message.
    c->SetCurrencyAmount(kCoinGold, INT_MAX - 5);
    h.clearRecords();
    page->mAddAmount->setValue(10);
    page->mAddMoneyButton->click();
    // INT_MAX - 5 plus 10 would pass INT_MAX, so the purse is unchanged, one report is shown and
    // no change word is recorded.
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), INT_MAX - 5);
    QCOMPARE(h.reports().size(), 1);
    QVERIFY(h.words.isEmpty());
    page->mAddAmount->setValue(5);
    page->mAddMoneyButton->click();
    // Adding 5 reaches INT_MAX exactly and is allowed.
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), INT_MAX);
    // Nor does an exchange into a full purse.
    c->SetCurrencyAmount(kCoinPlatinum, 1000);
    Util::SetCurrentItemWithData(page->mConvertType, kCoinPlatinum);
    Util::SetCurrentItemWithData(page->mConvertAmount, 1000);
    page->ConvertTypeChanged(0);
    // 1000 pp would be 10000 gp on top of INT_MAX gold, so the exchange is refused and both coin
    // counts stay.
    QCOMPARE(page->mConvertToAmount->text(), QStringLiteral("10000"));
    h.clearRecords();
    page->mConvertButton->click();
    QCOMPARE(c->GetCurrencyAmount(kCoinPlatinum), 1000);
    QCOMPARE(c->GetCurrencyAmount(kCoinGold), INT_MAX);
    QCOMPARE(h.reports().size(), 1);
}

// ---- Equip ----

void EquipmentTest::equipArmorAndShields()
{
    // No gold needed: the armour and shields are handed straight to the character.
    FCRef<DCharacter> c(MakeFighter(0));
    for (const char* armor : {"Chain Shirt", "Leather"})
        QVERIFY(Give(c.get(), Armor(QString::fromLatin1(armor))) != nullptr);
    for (const char* shield : {"Buckler", "Shield, Light Wood", "Shield, Heavy Wood"})
        QVERIFY(Give(c.get(), Shield(QString::fromLatin1(shield))) != nullptr);
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharEquipFrame>(QStringLiteral("Equip"));
    QVERIFY(page != nullptr);
    ChooseType(page, 1);
    // The two armours and three shields are all listed. Type 1 has no weapon group box.
    QCOMPARE(page->mFromList->topLevelItemCount(), 5);
    QVERIFY(page->mGroup->isHidden());
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Chain Shirt")));
    page->mAddButton->click();
    // Slot 0 holds the worn armour.
    QVERIFY(c->GetEquipment(0) != nullptr);
    QVERIFY(TopRow(page->mToList, QStringLiteral("Chain Shirt")) != nullptr);
    // With armour on, both armour rows are greyed, the worn one included.
    QVERIFY(Unusable(TopRow(page->mFromList, QStringLiteral("Chain Shirt"))));
    QVERIFY(Unusable(TopRow(page->mFromList, QStringLiteral("Leather"))));
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Buckler")));
    page->mAddButton->click();
    // After the buckler, a light shield can still go on. With two shields on, the heavy shield is
    // greyed.
    QVERIFY(!Unusable(TopRow(page->mFromList, QStringLiteral("Shield, Light Wood"))));
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Shield, Light Wood")));
    page->mAddButton->click();
    QCOMPARE(c->GetShieldCount(), 2);
    QVERIFY(Unusable(TopRow(page->mFromList, QStringLiteral("Shield, Heavy Wood"))));
    QCOMPARE(page->mToList->topLevelItemCount(), 3);
    QVERIFY(!page->mDetailsButton->isEnabled());
    // Taking the armour off frees the slot.
    Pick(page->mToList, TopRow(page->mToList, QStringLiteral("Chain Shirt")));
    QVERIFY(page->mRemoveButton->isEnabled());
    page->mRemoveButton->click();
    QVERIFY(c->GetEquipment(0) == nullptr);
    QVERIFY(!Unusable(TopRow(page->mFromList, QStringLiteral("Leather"))));
    QCOMPARE(h.words.last(), kNoChange);
}

void EquipmentTest::towerShieldCapsTheDexterityOnTheEquipPage()
{
    FCRef<DCharacter> c(MakeFighter(0));
    // Dexterity 18 is a +4 bonus, above the tower shield's limit.
    DHandBook::SetCharacterAbilityStatBase(c.get(), kAbilityDexterity, 18, true);
    for (const char* shield : {"Shield, Tower Wood", "Buckler"})
        QVERIFY(Give(c.get(), Shield(QString::fromLatin1(shield))) != nullptr);
    CharPageHarness h(c.get(), Reports());
    h.window()->resize(1000, 640);
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* page = h.show<CharEquipFrame>(QStringLiteral("Equip"));
    QVERIFY(page != nullptr);
    ChooseType(page, 1);
    // armor.csv: the tower shield allows a Dexterity bonus of +2 at most, the buckler any.
    for (const char* shield : {"Buckler", "Shield, Tower Wood"}) {
        QVERIFY(ClickRow(page->mFromList, TopRow(page->mFromList, QString::fromLatin1(shield))));
        QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    }
    QCOMPARE(c->GetShieldCount(), 2);
    // Column 2 of the worn rows shows each shield's Dexterity limit, "-" for none.
    QCOMPARE(TopRow(page->mToList, QStringLiteral("Buckler"))->text(2), QStringLiteral("-"));
    QCOMPARE(TopRow(page->mToList, QStringLiteral("Shield, Tower Wood"))->text(2), QStringLiteral("2"));
    QCOMPARE(c->GetCharacterStat(kStatMaxDex), 2);
    // Taking it off lifts the limit.
    QVERIFY(ClickRow(page->mToList, TopRow(page->mToList, QStringLiteral("Shield, Tower Wood"))));
    QTest::mouseClick(page->mRemoveButton, Qt::LeftButton);
    // Above 4 means the +4 from Dexterity 18 is no longer cut.
    QVERIFY(c->GetCharacterStat(kStatMaxDex) > 4);
}

void EquipmentTest::masterworkToolsArePricedAsMasterwork()
{
    FCRef<DCharacter> c(MakeFighter(1000));
    CharPageHarness h(c.get(), Reports());
    h.window()->resize(1000, 640);
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    // Goods, tools and skill kits; a stored name keeps an apostrophe as a backtick.
    ChooseType(page, 3, 12);
    // Looks a row up by its name, then by the same name with apostrophes stored as backticks.
    const auto row = [page](const char* name) {
        const QString text = QString::fromLatin1(name);
        QTreeWidgetItem* found = TopRow(page->mFromList, text);
        return found != nullptr ? found : TopRow(page->mFromList, QString(text).replace(QLatin1Char('\''), QLatin1Char('`')));
    };
    QVERIFY(row("Thieves' Tools") != nullptr);
    // Plain thieves' tools cost 30 gp.
    QCOMPARE(row("Thieves' Tools")->text(1), QStringLiteral("30 gp"));
    // On the box's indicator: the box may be wider than its label.
    QTest::mouseClick(page->mMasterwork, Qt::LeftButton, {}, QPoint(6, page->mMasterwork->height() / 2));
    QVERIFY(page->mMasterwork->isChecked());
    // mundane_items.csv: masterwork artisan's tools 55 gp, thieves' tools 50 gp, instruments 100 gp;
    // tools that come in no masterwork quality keep their name and price.
    const struct
    {
        const char* row;
        const char* price;
    } rows[] = {{"Artisan's Tools (Pottery), Masterwork", "55 gp"},
                {"Thieves' Tools, Masterwork", "50 gp"},
                {"Musical Instrument (Lute), Masterwork", "100 gp"},
                {"Climber's Kit", "80 gp"}};
    for (const auto& r : rows) {
        QTreeWidgetItem* tools = row(r.row);
        QVERIFY2(tools != nullptr, r.row);
        QCOMPARE(tools->text(1), QString::fromLatin1(r.price));
    }
    const qint64 before = Copper(c.get());
    QVERIFY(ClickRow(page->mFromList, row("Thieves' Tools, Masterwork")));
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    // 50 gp is 5000 cp.
    QCOMPARE(Copper(c.get()), before - 50 * 100);
}

void EquipmentTest::equipMagicItemsUpToTheLimit()
{
    // Three rings are given. Only two can be worn.
    FCRef<DCharacter> c(MakeFighter(0));
    for (const char* ring : {"Ring of Protection +1", "Ring of Protection +2", "Ring of Feather Falling"}) {
        FCRef<DItemInfo> record(
            DHandBook::BuildItemInfo(kItemRing, GuidOf(QStringLiteral("info Rings"), QString::fromLatin1(ring))));
        QVERIFY2(record.get() != nullptr, ring);
        QVERIFY(Give(c.get(), record.get()) != nullptr);
    }
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharEquipFrame>(QStringLiteral("Equip"));
    ChooseType(page, 4);
    QCOMPARE(page->mFromList->topLevelItemCount(), 3);
    int equipped = 0;
    // Equips every row still usable at its turn, so the third ring is greyed once two are on.
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* row = page->mFromList->topLevelItem(i);
        if (Unusable(row))
            continue;
        Pick(page->mFromList, row);
        page->mAddButton->click();
        ++equipped;
    }
    QCOMPARE(equipped, 2);
    QCOMPARE(page->mToList->topLevelItemCount(), 2);
    int unusable = 0;
    for (int i = 0; i < 3; ++i)
        unusable += Unusable(page->mFromList->topLevelItem(i)) ? 1 : 0;
    // Afterwards every row is greyed: two are worn, and the third no longer fits.
    QCOMPARE(unusable, 3);
}

void EquipmentTest::weaponGroups()
{
    FCRef<DCharacter> c(MakeFighter(0));
    DChosenItem* longsword = Give(c.get(), Weapon(QStringLiteral("Longsword")));
    DChosenItem* dagger = Give(c.get(), Weapon(QStringLiteral("Dagger")));
    QVERIFY(longsword != nullptr && dagger != nullptr);
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharEquipFrame>(QStringLiteral("Equip"));
    ChooseType(page, 0);
    QVERIFY(!page->mGroup->isHidden());
    // The group box goes one past the existing groups, so its top value starts a new group.
    QCOMPARE(page->mGroup->maximum(), GroupCount(c.get()) + 1);
    const int groupsBefore = GroupCount(c.get());
    page->mGroup->setValue(groupsBefore + 1);
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Longsword")));
    page->mAddButton->click();
    QCOMPARE(GroupCount(c.get()), groupsBefore + 1);
    // Putting a weapon in a group marks it worn.
    QCOMPARE(longsword->GetItemLocation(), kLocationWorn);
    // Already in the group: not offered again there.
    QVERIFY(Unusable(TopRow(page->mFromList, QStringLiteral("Longsword"))));
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Dagger")));
    page->mAddButton->click();
    // Groups are titled by their 1-based number.
    const QString groupName = QStringLiteral("Group %1").arg(groupsBefore + 1);
    QTreeWidgetItem* group = TopRow(page->mToList, groupName);
    QVERIFY(group != nullptr);
    QCOMPARE(group->childCount(), 2);
    QCOMPARE(group->child(0)->text(0), QStringLiteral("Longsword"));
    // Column 4 of an entry row is filled in.
    QVERIFY(!group->child(0)->text(4).isEmpty());
    // Move Up is off on the first entry, Move Down on the last.
    Pick(page->mToList, group->child(0));
    QVERIFY(!page->mUpGroup->isEnabled());
    QVERIFY(page->mDownGroup->isEnabled());
    QVERIFY(page->mDetailsButton->isEnabled());
    page->mDownGroup->click();
    // The rows were rebuilt by the move, so the group row is looked up again.
    group = TopRow(page->mToList, groupName);
    QCOMPARE(group->child(0)->text(0), QStringLiteral("Dagger"));
    Pick(page->mToList, group->child(1));
    QVERIFY(page->mUpGroup->isEnabled());
    QVERIFY(!page->mDownGroup->isEnabled());
    // A new group for the dagger alone.
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Dagger")));
    // The second add button starts a new group holding just the picked weapon.
    page->mAddButton_2->click();
    QCOMPARE(GroupCount(c.get()), groupsBefore + 2);
    QTreeWidgetItem* last = TopRow(page->mToList, QStringLiteral("Group %1").arg(groupsBefore + 2));
    QVERIFY(last != nullptr);
    QCOMPARE(last->childCount(), 1);
    // Its last entry removed, the group goes.
    Pick(page->mToList, last->child(0));
    page->mRemoveButton->click();
    // Removing the last entry removes the group itself.
    QCOMPARE(GroupCount(c.get()), groupsBefore + 1);
    QVERIFY(TopRow(page->mToList, QStringLiteral("Group %1").arg(groupsBefore + 2)) == nullptr);
    // The dagger is still in the first group: still equipped.
    QCOMPARE(dagger->GetItemLocation(), kLocationWorn);
    QCOMPARE(h.words.last(), kNoChange);
}

void EquipmentTest::weaponInTwoGroupsStaysEquipped()
{
    FCRef<DCharacter> c(MakeFighter(0));
    DChosenItem* longsword = Give(c.get(), Weapon(QStringLiteral("Longsword")));
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharEquipFrame>(QStringLiteral("Equip"));
    ChooseType(page, 0);
    const int groupsBefore = GroupCount(c.get());
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Longsword")));
    // Two new groups, each holding the same longsword.
    page->mAddButton_2->click();
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Longsword")));
    page->mAddButton_2->click();
    QCOMPARE(GroupCount(c.get()), groupsBefore + 2);
    QCOMPARE(longsword->GetItemLocation(), kLocationWorn);
    // Removing the first entry removes its group, and the second group takes its number.
    Pick(page->mToList, TopRow(page->mToList, QStringLiteral("Group %1").arg(groupsBefore + 1))->child(0));
    page->mRemoveButton->click();
    QCOMPARE(GroupCount(c.get()), groupsBefore + 1);
    QCOMPARE(longsword->GetItemLocation(), kLocationWorn);
    Pick(page->mToList, TopRow(page->mToList, QStringLiteral("Group %1").arg(groupsBefore + 1))->child(0));
    page->mRemoveButton->click();
    QCOMPARE(GroupCount(c.get()), groupsBefore);
    // Only when the weapon leaves its last group does it go back to carried.
    QCOMPARE(longsword->GetItemLocation(), kLocationCarried);
}

// A weapon greyed for the chosen use goes into no group, a new one neither.
void EquipmentTest::newGroupObeysTheChosenUse()
{
    FCRef<DCharacter> c(MakeFighter(0));
    QVERIFY(Give(c.get(), Weapon(QStringLiteral("Quarterstaff"))) != nullptr);
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharEquipFrame>(QStringLiteral("Equip"));
    QVERIFY(page != nullptr);
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    ChooseType(page, 0);
    const int groupsBefore = GroupCount(c.get());
    const struct
    {
        int use;
        bool usable;
    } uses[] = {{1, false}, {2, true}};
    for (const auto& use : uses) {
        QVERIFY(ClickComboEntry(page->mHands, page->mHands->itemText(Util::GetIndexOfItemWithData(page->mHands, use.use))));
        QTreeWidgetItem* staff = TopRow(page->mFromList, QStringLiteral("Quarterstaff"));
        QVERIFY(staff != nullptr);
        QCOMPARE(Unusable(staff), !use.usable);
        QVERIFY(ClickRow(page->mFromList, staff));
        QCOMPARE(page->mAddButton->isEnabled(), use.usable);
        QCOMPARE(page->mAddButton_2->isEnabled(), use.usable);
        QTest::mouseClick(page->mAddButton_2, Qt::LeftButton);
        QCOMPARE(GroupCount(c.get()), groupsBefore + (use.usable ? 1 : 0));
    }
}

void EquipmentTest::flurryOfBlowsMarksTheDocument()
{
    FCRef<DCharacter> c(MakeFighter(0));
    Give(c.get(), Weapon(QStringLiteral("Longsword")));
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharEquipFrame>(QStringLiteral("Equip"));
    ChooseType(page, 0);
    QCOMPARE(page->mUseAsMonk->text(), QStringLiteral("Flurry of &Blows"));
    Pick(page->mFromList, TopRow(page->mFromList, QStringLiteral("Longsword")));
    page->mAddButton_2->click();
    // The new group is the last one, index count - 1, and its row is titled with count.
    const int last = GroupCount(c.get()) - 1;
    QTreeWidgetItem* entry = TopRow(page->mToList, QStringLiteral("Group %1").arg(last + 1))->child(0);
    Pick(page->mToList, entry);
    // A longsword is no unarmed strike: the box stays off.
    QVERIFY(!page->mUseAsMonk->isEnabled());
    // Where it is offered, the choice is kept in the group and marks the document changed.
    page->mUseAsMonk->setEnabled(true);
    h.clearRecords();
    page->mUseAsMonk->setChecked(true);
    // Checking the box sets flag 8192 on the group's entry and records one change word.
    QVERIFY(c->GetOffenseGroup(last)->GetOffenseItem(0)->HasOffenseFlag(8192));
    QCOMPARE(h.words, ChangeList({kNoChange}));
    page->mUseAsMonk->setChecked(false);
    QVERIFY(!c->GetOffenseGroup(last)->GetOffenseItem(0)->HasOffenseFlag(8192));
    // Unchecking clears the flag and records a second word.
    QCOMPARE(h.words.size(), 2);
}

// A monk's Flurry of Blows box works on the row of the attack group holding his unarmed strike
// as on the strike's own row: clicked there, it marks every strike of the group and says so on
// the strike's row too.
void EquipmentTest::flurryOfBlowsOnTheGroupRow()
{
    FCRef<DCharacter> monk(MakeCharacter(QStringLiteral("Human"), QStringLiteral("Monk"), 0, 2));
    QVERIFY(monk != nullptr);
    CharPageHarness h(monk.get(), Reports());
    auto* page = h.show<CharEquipFrame>(QStringLiteral("Equip"));
    QVERIFY(page != nullptr);
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    ChooseType(page, 0);
    // The group holding the unarmed strike, and the strike's row in it.
    QTreeWidgetItem* group = nullptr;
    QTreeWidgetItem* strike = nullptr;
    // The first group holding a row with "Unarmed Strike" in its name, and that row.
    for (int i = 0; strike == nullptr && i < page->mToList->topLevelItemCount(); ++i)
        for (int e = 0; e < page->mToList->topLevelItem(i)->childCount(); ++e)
            if (page->mToList->topLevelItem(i)->child(e)->text(0).contains(QStringLiteral("Unarmed Strike"))) {
                group = page->mToList->topLevelItem(i);
                strike = group->child(e);
            }
    QVERIFY2(strike != nullptr, "no unarmed strike listed");
    // The group row's position is used as the offense group's index.
    const int index = page->mToList->indexOfTopLevelItem(group);
    // True only when the group exists, has entries and every one of them has the flurry flag.
    const auto flurry = [&] {
        DOffenseGroup* held = monk->GetOffenseGroup(index);
        bool all = held != nullptr && held->GetOffenseItemArray().GetSize() > 0;
        for (int e = 0; held != nullptr && e < held->GetOffenseItemArray().GetSize(); ++e)
            all = all && held->GetOffenseItem(e)->HasOffenseFlag(DOffenseItem::kFlagFlurry);
        return all;
    };
    QVERIFY(!flurry());
    QVERIFY(ClickRow(page->mToList, group));
    QVERIFY(page->mUseAsMonk->isEnabled());
    QVERIFY(!page->mUseAsMonk->isChecked());
    h.clearRecords();
    // One click on the group row's box flags every entry of the group and records one change word.
    QVERIFY(ClickCheckBox(page->mUseAsMonk));
    QVERIFY(flurry());
    QCOMPARE(h.words, ChangeList({kNoChange}));
    // The strike's own row shows the choice, and takes it back.
    QVERIFY(ClickRow(page->mToList, strike));
    QVERIFY(page->mUseAsMonk->isEnabled() && page->mUseAsMonk->isChecked());
    QVERIFY(ClickCheckBox(page->mUseAsMonk));
    QVERIFY(!flurry());
    // Unchecked from the strike's row, the group row shows the box off again.
    QVERIFY(ClickRow(page->mToList, group));
    QVERIFY(!page->mUseAsMonk->isChecked());
}

// ---- Monster Treasure ----

namespace {

// A treasure's item count and its four coin amounts, indexed by DCoinType value, compared all at
// once.
struct Snapshot
{
    int items = 0;
    int coins[4] = {};
    bool operator==(const Snapshot& other) const { return items == other.items && std::equal(coins, coins + 4, other.coins); }
};

Snapshot Take(DTreasure* treasure)
{
    Snapshot s;
    s.items = treasure->GetItemArray().GetSize();
    for (int i = 0; i < 4; ++i)
        s.coins[i] = treasure->GetCurrencyAmount(DCoinType(i));
    return s;
}

} // namespace

void EquipmentTest::monsterTreasureGenerateReplaces()
{
    FCRef<DCharacter> c(LoadMonster(QStringLiteral("Ogre")));
    QVERIFY(c != nullptr);
    QVERIFY(c->GetRace() != nullptr && c->GetRace()->HasTreasure());
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    QVERIFY(page->mTreasureButton->isEnabled());
    Snapshot first;
    Snapshot second;
    bool seen = false;
    // The callback handles the dialog when it opens. With false, the dialog is closed without
    // accepting, as the Cancel case below shows.
    CharPageHarness::onNextModal(
        [&](QDialog* dialog) {
            auto* treasure = qobject_cast<CharTreasureDialog*>(dialog);
            if (treasure == nullptr)
                return;
            seen = true;
            QCOMPARE(treasure->windowTitle(), QStringLiteral("Monster Treasure"));
            QVERIFY(treasure->mCoins->text() != QStringLiteral("None") || treasure->mItems->text() != QStringLiteral("None"));
            QVERIFY(!treasure->mEditButton->isEnabled());
            // The same seed before each Generate rolls the same treasure. The two snapshots can
            // only be equal if the second roll replaces the first rather than adding to it.
            FC::SeedRandom(5);
            treasure->mGenerateButton->click();
            first = Take(treasure->GetTreasure());
            FC::SeedRandom(5);
            treasure->mGenerateButton->click();
            second = Take(treasure->GetTreasure());
            QVERIFY(treasure->mGeneratedList->topLevelItemCount() > 0);
            QVERIFY(treasure->mTotalGP->text() != QStringLiteral("0 gp") || first.items > 0);
        },
        false);
    page->mTreasureButton->click();
    QVERIFY(seen);
    QVERIFY(first.items > 0 || first.coins[0] + first.coins[1] + first.coins[2] + first.coins[3] > 0);
    QVERIFY(first == second);
}

void EquipmentTest::monsterTreasureOkAndCancel()
{
    FCRef<DCharacter> c(LoadMonster(QStringLiteral("Ogre")));
    QVERIFY(c != nullptr);
    // An empty purse, so after OK the coins equal exactly what was rolled.
    c->GetCurrency().ClearAll();
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    const int itemsBefore = ItemCount(c.get());
    // Cancel leaves the monster as it was.
    CharPageHarness::onNextModal(
        [](QDialog* dialog) {
            if (auto* treasure = qobject_cast<CharTreasureDialog*>(dialog))
                treasure->mGenerateButton->click();
        },
        false);
    h.clearRecords();
    page->mTreasureButton->click();
    QCOMPARE(ItemCount(c.get()), itemsBefore);
    QCOMPARE(Copper(c.get()), qint64(0));
    // Cancel leaves the items and coins as they were and records no change word.
    QVERIFY(h.words.isEmpty());
    // OK gives the monster what was rolled.
    Snapshot rolled;
    CharPageHarness::onNextModal(
        [&](QDialog* dialog) {
            if (auto* treasure = qobject_cast<CharTreasureDialog*>(dialog)) {
                FC::SeedRandom(5);
                treasure->mGenerateButton->click();
                rolled = Take(treasure->GetTreasure());
            }
        },
        true);
    page->mTreasureButton->click();
    // Items grow by the rolled count, and each coin amount equals the roll.
    QCOMPARE(ItemCount(c.get()), itemsBefore + rolled.items);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(c->GetCurrencyAmount(DCoinType(i)), rolled.coins[i]);
    QCOMPARE(h.words, ChangeList({kNoChange}));
    if (rolled.coins[2] > 0)
        QVERIFY(AnyRow(page->mToList, QStringLiteral("Gold")) != nullptr);
}

// ---- Pictures ----

void EquipmentTest::screenshots()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    // Without a folder to save into, the test is skipped.
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    {
        FCRef<DCharacter> c(MakeFighter(30000));
        c->SetCharacterName(FCString(QStringLiteral("Brannoc")));
        CharPageHarness h(c.get(), Reports());
        h.window()->resize(1000, 640);
        h.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window()));
        auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
        ChooseType(page, 0);
        for (const char* weapon : {"Longsword", "Dagger"}) {
            Pick(page->mFromList, TopRow(page->mFromList, QString::fromLatin1(weapon)));
            page->mAddButton->click();
        }
        ChooseType(page, 4, 7);
        QTreeWidgetItem* bag = TopRow(page->mFromList, QStringLiteral("Bag of Holding Type I"));
        // The bag is bought only if a row of that name exists.
        if (bag != nullptr) {
            Pick(page->mFromList, bag);
            page->mAddButton->click();
            page->mFromList->scrollToItem(bag);
        }
        QVERIFY(Settled(h.window()));
        QVERIFY(h.window()->grab().save(folder + QStringLiteral("/purchase-page.png")));
        // Goods open on the first kind there are goods of.
        ChooseType(page, 3);
        QVERIFY(Settled(h.window()));
        QVERIFY(h.window()->grab().save(folder + QStringLiteral("/purchase-goods.png")));
    }
    FCRef<DCharacter> c(LoadMonster(QStringLiteral("Ogre")));
    QVERIFY(c != nullptr);
    CharPageHarness h(c.get(), Reports());
    auto* page = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    bool saved = false;
    CharPageHarness::onNextModal(
        [&](QDialog* dialog) {
            if (auto* treasure = qobject_cast<CharTreasureDialog*>(dialog)) {
                FC::SeedRandom(5);
                treasure->mGenerateButton->click();
                // False if the dialog never settled or the picture could not be written.
                saved = Settled(treasure) && treasure->grab().save(folder + QStringLiteral("/monster-treasure.png"));
            }
        },
        false);
    page->mTreasureButton->click();
    QVERIFY(saved);
}

void EquipmentTest::itemAndFeatPictures()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    FCRef<DCharacter> c(MakeFighter(1000));
    c->SetCharacterName(FCString(QStringLiteral("Brannoc")));
    DHandBook::SetCharacterAbilityStatBase(c.get(), kAbilityDexterity, 16, true);
    QVERIFY(Give(c.get(), Shield(QStringLiteral("Shield, Tower Wood"))) != nullptr);
    QVERIFY(Give(c.get(), Armor(QStringLiteral("Chain Shirt"))) != nullptr);
    CharPageHarness h(c.get(), Reports());
    h.window()->resize(1000, 640);
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* equip = h.show<CharEquipFrame>(QStringLiteral("Equip"));
    ChooseType(equip, 1);
    for (const char* item : {"Chain Shirt", "Shield, Tower Wood"}) {
        QVERIFY(ClickRow(equip->mFromList, TopRow(equip->mFromList, QString::fromLatin1(item))));
        QTest::mouseClick(equip->mAddButton, Qt::LeftButton);
    }
    QVERIFY(Settled(h.window()));
    QVERIFY(h.window()->grab().save(folder + QStringLiteral("/equip-tower-shield.png")));

    auto* purchase = h.show<CharInvFrame>(QStringLiteral("Purchase"));
    ChooseType(purchase, 3, 12);
    QTest::mouseClick(purchase->mMasterwork, Qt::LeftButton, {}, QPoint(6, purchase->mMasterwork->height() / 2));
    // The stored backtick form is tried first, then the apostrophe.
    QTreeWidgetItem* thieves = TopRow(purchase->mFromList, QStringLiteral("Thieves` Tools, Masterwork"));
    if (thieves == nullptr)
        thieves = TopRow(purchase->mFromList, QStringLiteral("Thieves' Tools, Masterwork"));
    QVERIFY(ClickRow(purchase->mFromList, thieves));
    QVERIFY(Settled(h.window()));
    QVERIFY(h.window()->grab().save(folder + QStringLiteral("/purchase-masterwork-tools.png")));

    // The Requirements box of a feat a fighter cannot take, as the program shows it.
    auto* feats = h.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(feats != nullptr);
    QTreeWidgetItem* multiweapon = AnyRow(feats->mFromList, QStringLiteral("Multiweapon Fighting"));
    QVERIFY(ClickRow(feats->mFromList, multiweapon));
    QVERIFY(Settled(h.window()));
    QVERIFY(h.window()->grab().save(folder + QStringLiteral("/feats-multiweapon.png")));
    ReportRecorder& reports = Reports();
    // With the hook emptied, the Requirements report is not taken by the test recorder.
    // acceptNextModal captures and accepts the box, and install puts the recorder back.
    FCReport::SetHook({});
    CharPageHarness::acceptNextModal([&folder](QDialog* box) {
        if (Settled(box))
            box->grab().save(folder + QStringLiteral("/feats-multiweapon-requirements.png"));
    });
    QTest::mouseClick(feats->mRequirementButton, Qt::LeftButton);
    reports.install();

    // The character sheet's feats, as printing lays the page out.
    DHandBook::SetCharacterAbilityStatBase(c.get(), kAbilityStrength, 13, true);
    for (const char* name : {"Alertness", "Power Attack", "Dodge"}) {
        // Each feat is built from its database GUID, with empty extra ids.
        const FCRef<DChosenFeat> feat(
            new DChosenFeat(GuidOf(QStringLiteral("info Feat"), QString::fromLatin1(name)), QUuid(), QUuid(), QUuid()));
        DHandBook::AddFeat(c.get(), true, feat);
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sheet = dir.filePath(QStringLiteral("sheet.html"));
    // Exports HTML through the "Character Sheet.xsl" style sheet into a temporary folder.
    QVERIFY(DOutput::ExportToHTML(c.get(), FCString(sheet), FCString("Character Sheet.xsl")));
    QFile file(sheet);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextBrowser browser;
    browser.setHtml(QString::fromUtf8(file.readAll()));
    browser.resize(760, 520);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    // find selects the first heading found and scrolls it into view, so the picture shows that
    // part of the sheet.
    QVERIFY(browser.find(QStringLiteral("Special abilities")) || browser.find(QStringLiteral("Possessions")));
    QVERIFY(Settled(&browser));
    QVERIFY(browser.grab().save(folder + QStringLiteral("/sheet-feats.png")));
}
