/*
 * Tests the item customisation pages (magic items, goods, art, gems and special materials) against
 * the bundled rules database, which Begin starts for each test with optional extra SQL. Tests
 * change the page through its widgets and then compare the list rows, the box contents and the
 * tables that Rows and Count read back. Reports gather every message a page shows, and answerNext
 * primes the reply to the next question, so deletions need an answer set before the click. Some
 * tests show the page and click with real mouse or key events, because row heights and keyboard
 * search depend on a visible widget. One test builds a separate user database from a staged
 * bundled file to follow material links through an upgrade.
 */
#include "tests/customize/ItemPagesTest.h"

#include "tests/common/ClickRow.h"
#include "tests/common/Settle.h"
#include "tests/customize/CustomizeWorld.h"
#include "tests/common/ListRowHeights.h"
#include "Customize/DB_Window.h"
#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_CustomArt.h"
#include "Customize/D_UI/DB_CustomExotic.h"
#include "Customize/D_UI/DB_CustomGem.h"
#include "Customize/D_UI/DB_CustomGoods.h"
#include "Customize/D_UI/DB_CustomMagicItem.h"
#include "tests/common/ReportRecorder.h"
#include "Customize/D_UI/DB_Records.h"
#include "System/UIListItems.h"
#include "System/UISpinBoxFloat.h"
#include "editor/common/Util.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/MagicItemGenerator.h"
#include "editor/common/MagicItemL1.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DTreasureGenerator.h"
#include "core/records/DItem.h"
#include "core/records/DMagicItemInfo.h"
#include "tests/common/TestDatabase.h"
#include "core/database/DUserDatabase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTest>

#include <limits>

using namespace cw;
using DB_Records::Shown;

namespace {

// Extra SQL runs on the started database, so a test can add, drop or change rows before any page
// reads them.
void Begin(const QString& extraSql = QString())
{
    QString why;
    QVERIFY2(StartBundled(&why, extraSql), qPrintable(why));
}

// setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so it is
// emitted by hand to run the page's handlers. A text that is not in the box fails the test.
void PickEntry(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Same as PickEntry, but finds the entry by its item data rather than its text.
void PickEntryWithData(QComboBox* combo, int data)
{
    const int index = Util::GetIndexOfItemWithData(combo, data);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Counts the rows of a table that a page would list: those in a loaded set, with a coin type that
// exists in [info Coin], and not the row with the zero guid. extraJoin adds another required join,
// such as the subtype for wondrous items.
int Listed(const QString& table, const QString& extraJoin = QString())
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM [%1] t JOIN [types Set] s ON t.SetType=s.Guid JOIN [info Coin] c "
                                "ON t.CoinType=c.Id %2 WHERE t.Guid<>'{00000000-0000-0000-0000-000000000000}' AND "
                                "s.Load=1")
                     .arg(table, extraJoin));
}

} // namespace

// Only the recorded reports are cleared here; each test calls Begin itself, because several need
// their own extra SQL.
void ItemPagesTest::init()
{
    Reports().messages.clear();
    Reports().answers.clear();
}

void ItemPagesTest::cleanup() { Stop(); }

void ItemPagesTest::magicItemsListFiveKinds()
{
    Begin();
    DB_CustomMagicItem page;
    // Wondrous items count only when their subtype row exists, which the extra join enforces.
    const int wondrous =
        Listed(QStringLiteral("info Wondrous Items"), QStringLiteral("JOIN [types Magic Item Sub] m ON t.SubType=m.Id"));
    const int others = Listed(QStringLiteral("info Potions")) + Listed(QStringLiteral("info Rings")) +
                       Listed(QStringLiteral("info Rods")) + Listed(QStringLiteral("info Staffs"));
    // Guards against an empty table making the equality below pass.
    QVERIFY(wondrous > 100);
    // The page's list is the sum of the five kinds, each filtered as Listed filters it.
    QCOMPARE(page.mList->topLevelItemCount(), wondrous + others);
    QSet<QString> kinds;
    for (const QString& kind : Texts(page.mList, 3))
        kinds.insert(kind);
    QCOMPARE(kinds, QSet<QString>({QStringLiteral("Ring"), QStringLiteral("Rod"), QStringLiteral("Staff"),
                                   QStringLiteral("Potion"), QStringLiteral("Wondrous")}));
    // A shipped record is shown read-only, its kind locked; Bonus still opens.
    QTreeWidgetItem* first = page.mList->currentItem();
    QVERIFY(first != nullptr);
    QVERIFY(Greyed(first));
    QVERIFY(!page.GetRecordGuid().isNull());
    QVERIFY(!page.mType->isEnabled());
    QVERIFY(!page.mAcceptButton->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    QVERIFY(page.mBonusButton->isEnabled());
    QCOMPARE(page.mType->currentText(), first->text(3));
    // A wondrous row shows its weight read from the database.
    for (int i = 0; i < page.mList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = page.mList->topLevelItem(i);
        if (row->text(3) == QStringLiteral("Wondrous")) {
            QVERIFY(row->text(5).endsWith(QStringLiteral(" lb(s).")));
            break;
        }
    }
    // A page that loads cleanly reports nothing.
    QCOMPARE(Reports().count(), 0);
}

void ItemPagesTest::failingKindLeavesTheOthers()
{
    // With the rods table gone, its query fails once and the other four kinds still load.
    Begin(QStringLiteral("DROP TABLE [info Rods];"));
    ReportRecorder& reports = Reports();
    DB_CustomMagicItem page;
    QCOMPARE(reports.count(), 1);
    QVERIFY(reports.saw(QStringLiteral("Query failed")));
    const QStringList kinds = Texts(page.mList, 3);
    QVERIFY(!kinds.contains(QStringLiteral("Rod")));
    QVERIFY(kinds.contains(QStringLiteral("Ring")));
    QVERIFY(kinds.contains(QStringLiteral("Potion")));
    QVERIFY(kinds.contains(QStringLiteral("Staff")));
    QVERIFY(kinds.contains(QStringLiteral("Wondrous")));
}

void ItemPagesTest::newMagicItemPerKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("table");
    QTest::newRow("ring") << "Ring"
                          << "info Rings";
    QTest::newRow("rod") << "Rod"
                         << "info Rods";
    QTest::newRow("staff") << "Staff"
                           << "info Staffs";
    QTest::newRow("potion") << "Potion"
                            << "info Potions";
    QTest::newRow("wondrous") << "Wondrous"
                              << "info Wondrous Items";
}

// Runs once per kind, each time writing the new item to that kind's own table.
void ItemPagesTest::newMagicItemPerKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, table);
    Begin();
    DB_CustomMagicItem page;
    page.mNewButton->click();
    QVERIFY(page.mType->isEnabled());
    QVERIFY(!page.mDeleteButton->isEnabled());
    // A record that is not written yet has nothing to delete and no bonus to open.
    QVERIFY(!page.mBonusButton->isEnabled());
    PickEntry(page.mType, kind);
    const bool wondrous = kind == QStringLiteral("Wondrous");
    // Subtype and weight are enabled only for a wondrous item.
    QCOMPARE(page.mSubtype->isEnabled(), wondrous);
    QCOMPARE(page.mWeight->isEnabled(), wondrous);
    page.mName->setText(QStringLiteral("Xavier's Test ") + kind);
    page.mCoinValue->setValue(1234);
    PickEntry(page.mCoinType, QStringLiteral("gp"));
    page.mText->setPlainText(QStringLiteral("Made on the page"));
    if (wondrous) {
        // Index 1 is used so that a real subtype entry is chosen, whatever its name.
        PickEntry(page.mSubtype, page.mSubtype->itemText(1));
        page.mWeight->setFloatValue(2.5f);
    }
    page.mAcceptButton->click();
    QCOMPARE(Reports().count(), 0);
    // Only the wondrous table has the SubType and Weight columns, so they are selected only for
    // it.
    const QString columns = wondrous ? QStringLiteral("Name, CoinCount, HelpText, SetType, SubType, Weight")
                                     : QStringLiteral("Name, CoinCount, HelpText, SetType");
    // The apostrophe is stored as a backtick, and the name is matched with LIKE so the query needs
    // no quote inside.
    QStringList expected = {QStringLiteral("Xavier`s Test ") + kind, QStringLiteral("1234"), QStringLiteral("Made on the page"),
                            QStringLiteral("{ecf081c0-069d-4899-aae9-9b5a241c64c6}")};
    if (wondrous)
        expected << QString::number(Util::GetCurrentItemData(page.mSubtype)) << QStringLiteral("2.5");
    QCOMPARE(Rows(QStringLiteral("SELECT %1 FROM [%2] WHERE Name LIKE 'Xavier%'").arg(columns, table)),
             QStringList(expected.join(QLatin1Char('|'))));
    // The new row is current, shown and editable; its kind is locked again.
    QCOMPARE(page.GetMode(), 1);
    QVERIFY(!page.GetRecordGuid().isNull());
    QTreeWidgetItem* row = page.mList->currentItem();
    QVERIFY(row != nullptr);
    QCOMPARE(row->text(0), QStringLiteral("Xavier's Test ") + kind);
    QCOMPARE(row->text(1), QStringLiteral("User"));
    QCOMPARE(row->text(3), kind);
    // Only the new wondrous row shows a weight, written with two decimals.
    QCOMPARE(row->text(5), wondrous ? QStringLiteral("2.50 lb") : QString());
    QVERIFY(page.IsUserRecord());
    QVERIFY(!page.mType->isEnabled());
    QVERIFY(page.mDeleteButton->isEnabled());
    // A change writes its field and leaves the others.
    page.mCoinValue->setValue(99);
    page.mAcceptButton->click();
    // Count returns the query's first value, here the coin count itself.
    QCOMPARE(Count(QStringLiteral("SELECT CoinCount FROM [%1] WHERE Name LIKE 'Xavier%'").arg(table)), 99);
    QCOMPARE(row->text(2), QStringLiteral("99 gp"));
}

// Only a wondrous item has a subtype and a weight: a ring shown after an amulet, or a new ring,
// shows none, not the amulet's "Neck".
void ItemPagesTest::onlyAWondrousItemShowsASubtype()
{
    // The page is shown so that ClickRow can click with the mouse, as a user does.
    Begin();
    DB_CustomMagicItem page;
    page.resize(900, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Returns the first row whose kind column matches, or null when there is none.
    const auto firstOf = [&page](const char* kind) -> QTreeWidgetItem* {
        for (int i = 0; i < page.mList->topLevelItemCount(); ++i)
            if (page.mList->topLevelItem(i)->text(3) == QLatin1String(kind))
                return page.mList->topLevelItem(i);
        return nullptr;
    };
    QVERIFY(ClickRow(page.mList, firstOf("Wondrous")));
    QVERIFY(!page.mSubtype->currentText().isEmpty());
    QVERIFY(ClickRow(page.mList, firstOf("Ring")));
    QCOMPARE(page.mType->currentText(), QStringLiteral("Ring"));
    QCOMPARE(page.mSubtype->currentText(), QString());
    // The amulet's weight is cleared, not carried over to the ring.
    QCOMPARE(page.mWeight->floatValue(), 0.0f);

    QVERIFY(ClickRow(page.mList, firstOf("Wondrous")));
    // New clicked while a wondrous item is shown must not keep its subtype once Ring is chosen.
    QTest::mouseClick(page.mNewButton, Qt::LeftButton);
    QVERIFY(ClickComboEntry(page.mType, QStringLiteral("Ring")));
    QCOMPARE(page.mSubtype->currentText(), QString());
    QVERIFY(!page.mSubtype->isEnabled());
}

void ItemPagesTest::magicItemDeletedOnYesOnly()
{
    // A user ring is inserted so there is a record that may be deleted.
    Begin(QStringLiteral("INSERT INTO [info Rings] (Guid, Name, SetType, CoinCount, CoinType, HelpText) VALUES ('%1', "
                         "'Ring of Tests', '{ecf081c0-069d-4899-aae9-9b5a241c64c6}', 5, 2, '');")
              .arg(G(900).toString()));
    ReportRecorder& reports = Reports();
    DB_CustomMagicItem page;
    page.mList->setCurrentItem(RowNamed(page.mList, QStringLiteral("Ring of Tests")));
    QVERIFY(page.mDeleteButton->isEnabled());
    const int rows = page.mList->topLevelItemCount();
    // Closing the question (no button) and No delete nothing.
    reports.answerNext(QMessageBox::NoButton);
    page.mDeleteButton->click();
    reports.answerNext(QMessageBox::No);
    page.mDeleteButton->click();
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Rings] WHERE Name='Ring of Tests'")), 1);
    QCOMPARE(page.mList->topLevelItemCount(), rows);
    // Only Yes deletes, and it takes both the row in the table and the row in the list.
    reports.answerNext(QMessageBox::Yes);
    page.mDeleteButton->click();
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Rings] WHERE Name='Ring of Tests'")), 0);
    QCOMPARE(page.mList->topLevelItemCount(), rows - 1);
    QVERIFY(RowNamed(page.mList, QStringLiteral("Ring of Tests")) == nullptr);
}

void ItemPagesTest::magicItemRowsAsHighAsTheirTexts_data()
{
    QTest::addColumn<bool>("twoLines");
    QTest::newRow("stored with two lines") << true;
    QTest::newRow("typed with two lines") << false;
}

// One-line rows are taken to be as high as the first; a text of two lines, read or typed,
// still makes its row higher.
void ItemPagesTest::magicItemRowsAsHighAsTheirTexts()
{
    QFETCH(bool, twoLines);
    // The help text is stored either with a newline between two lines or as one line, which is
    // then extended by typing.
    Begin(QStringLiteral("INSERT INTO [info Rings] (Guid, Name, SetType, CoinCount, CoinType, HelpText) VALUES ('%1', "
                         "'Ring of Tests', '{ecf081c0-069d-4899-aae9-9b5a241c64c6}', 5, 2, %2);")
              .arg(G(901).toString(), twoLines ? QStringLiteral("'first' || char(10) || 'second'") : QStringLiteral("'first'")));
    DB_CustomMagicItem page;
    page.resize(760, 640);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTreeWidget* list = page.mList;
    QTreeWidgetItem* ring = RowNamed(list, QStringLiteral("Ring of Tests"));
    QVERIFY(ring != nullptr);
    // The list keeps uniform row heights only while no text runs to two lines.
    QCOMPARE(list->uniformRowHeights(), !twoLines);
    QCOMPARE(RowsOfAnotherHeight(list), 0);
    if (!twoLines) {
        QVERIFY(ClickRow(list, ring));
        QVERIFY(page.mText->isEnabled());
        // Ctrl+End puts the cursor after the text, so Return and the typed word add a second line.
        QTest::mouseClick(page.mText->viewport(), Qt::LeftButton);
        QTest::keyClick(page.mText, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(page.mText, Qt::Key_Return);
        QTest::keyClicks(page.mText, QStringLiteral("second"));
        QTest::mouseClick(page.mAcceptButton, Qt::LeftButton);
        // Column 6 shows the accepted text, and uniform heights are then turned off.
        QCOMPARE(ring->text(6), QStringLiteral("first\nsecond"));
        QVERIFY(!list->uniformRowHeights());
    }
    // Waits for the layout to finish before row heights are measured.
    QVERIFY(Settled(&page));
    QCOMPARE(RowsOfAnotherHeight(list), 0);
    // Any row that is not the ring, to compare heights with.
    QTreeWidgetItem* other = list->topLevelItem(list->topLevelItem(0) == ring ? 1 : 0);
    QVERIFY(list->visualItemRect(ring).height() > list->visualItemRect(other).height());
    QCOMPARE(Reports().count(), 0);
}

void ItemPagesTest::goodsTextsAndRounding()
{
    // A user flask with a fractional weight and capacity, so the list's number formats can be
    // checked.
    Begin(QStringLiteral("INSERT INTO [info Goods] (Guid, Name, SetType, GoodsType, CoinCount, CoinType, Weight, Capacity, "
                         "CapacityUnit, Masterwork, HelpText) VALUES ('%1', 'Test Flask', "
                         "'{ecf081c0-069d-4899-aae9-9b5a241c64c6}', 1, 15, 1, 2.5, 0.25, 3, 0, 'Keeps water');")
              .arg(G(901).toString()));
    DB_CustomGoods page;
    QTreeWidgetItem* flask = RowNamed(page.mList, QStringLiteral("Test Flask"));
    QVERIFY(flask != nullptr);
    QCOMPARE(flask->text(4), QStringLiteral("2.50 lb"));
    QCOMPARE(flask->text(5), QStringLiteral("0.250 pt."));
    QCOMPARE(flask->text(3), QStringLiteral("15 sp"));
    QCOMPARE(flask->text(1), QStringLiteral("User"));
    page.mList->setCurrentItem(flask);
    QVERIFY(page.IsUserRecord());
    QCOMPARE(page.mCapacityUnits->currentText(), QStringLiteral("pt."));

    // Typed values are cut down to the step: 1.23 lb is 1.20, 0.012 is 0.010.
    page.mWeight->findChild<QLineEdit*>()->setText(QStringLiteral("1.23"));
    page.mWeight->interpretText();
    page.mCapacity->findChild<QLineEdit*>()->setText(QStringLiteral("0.012"));
    page.mCapacity->interpretText();
    page.mAcceptButton->click();
    // The database holds the rounded values, and the list shows them with the box's decimals.
    QCOMPARE(Rows(QStringLiteral("SELECT Weight, Capacity, HelpText FROM [info Goods] WHERE Name='Test Flask'")),
             QStringList(QStringLiteral("1.2|0.01|Keeps water")));
    QCOMPARE(flask->text(4), QStringLiteral("1.20 lb"));
    QCOMPARE(flask->text(5), QStringLiteral("0.010 pt."));

    // New keeps the shown values but the name; Accept refills and selects the new row.
    page.mNewButton->click();
    QVERIFY(!page.mDeleteButton->isEnabled());
    QVERIFY(page.mName->text().isEmpty());
    page.mName->setText(QStringLiteral("Test Flask, Large"));
    // The copied weight, price and capacity unit are written for the new name.
    page.mAcceptButton->click();
    QCOMPARE(Rows(QStringLiteral("SELECT Weight, CoinCount, CapacityUnit FROM [info Goods] WHERE Name='Test Flask, Large'")),
             QStringList(QStringLiteral("1.2|15|3")));
    QCOMPARE(page.mList->currentItem()->text(0), QStringLiteral("Test Flask, Large"));
    const int rows = page.mList->topLevelItemCount();
    // Clean-up through the page: Yes deletes the new row.
    Reports().answerNext(QMessageBox::Yes);
    page.mDeleteButton->click();
    QCOMPARE(page.mList->topLevelItemCount(), rows - 1);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Goods] WHERE Name='Test Flask, Large'")), 0);
}

// The lists' weights read as the rounded weight written with two decimals, however they are
// worked out.
void ItemPagesTest::weightTextsAsTwoDecimalsWriteThem()
{
    const QString unit = QStringLiteral(" lb(s).");
    // The values include negative zero, halves that binary doubles cannot hold exactly, large
    // numbers, infinity and NaN.
    for (const double pounds :
         {0.0, -0.0, 0.004, 0.005, 0.015, 1.005, 2.675, 2.5, 6.0, 0.1 + 0.2, 99.995, 12345.678, 1e9 + 0.125, 9999999999.995, 1e13,
          -0.004, -1.5, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        QCOMPARE(DB_Records::WeightText(pounds, unit), QString::number(DB_Records::Weight(pounds), 'f', 2) + unit);
}

void ItemPagesTest::goodsRefusesAnEmptyLookup()
{
    // Without masterwork kinds the box is empty: a record written with -1 would vanish.
    Begin(QStringLiteral("DELETE FROM [types Masterwork];"));
    ReportRecorder& reports = Reports();
    DB_CustomGoods page;
    QCOMPARE(page.mList->topLevelItemCount(), 0);
    page.mNewButton->click();
    page.mName->setText(QStringLiteral("Lost Goods"));
    page.mAcceptButton->click();
    // The refusal is reported, and its text names masterwork.
    QVERIFY(reports.saw(QStringLiteral("masterwork")));
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM [info Goods] WHERE Name='Lost Goods'")), 0);
    // The typed values stay for another try.
    QCOMPARE(page.GetMode(), 0);
    QCOMPARE(page.mName->text(), QStringLiteral("Lost Goods"));
}

void ItemPagesTest::artAndGemCategories_data()
{
    QTest::addColumn<bool>("gem");
    QTest::newRow("art") << false;
    QTest::newRow("gem") << true;
}

// Art and gems share one page type, so each case runs the same checks against its own table.
void ItemPagesTest::artAndGemCategories()
{
    QFETCH(bool, gem);
    const QString table = gem ? QStringLiteral("info Gem") : QStringLiteral("info Art Objects");
    const QString categories = gem ? QStringLiteral("Table 7-5 Gems") : QStringLiteral("Table 7-6 Art Objects");
    // A "None" category 0 and a user record in it.
    Begin(QStringLiteral("INSERT INTO [%1] (Category, Min, Max, DieCount, DieType, CoinCount, CoinType) VALUES "
                         "(0, 0, 0, 0, 1, 0, 2); UPDATE [%1] SET Min=1, Max=10 WHERE Category=1;"
                         "INSERT INTO [%2] (Guid, Name, SetType, Category, CoinCount, CoinType) VALUES ('%3', "
                         "'Nobody`s Trinket', '{ecf081c0-069d-4899-aae9-9b5a241c64c6}', 0, 3, 1);")
              .arg(categories, table, G(902).toString()));
    // DB_CustomGem is held as a DB_CustomArt, so both pages share the members used below.
    std::unique_ptr<DB_CustomArt> page(gem ? new DB_CustomGem : new DB_CustomArt);
    QCOMPARE(page->mTableCategory->itemText(0), QStringLiteral("None"));
    QCOMPARE(page->mTableValue->itemText(0), QStringLiteral("None"));
    // Category entries show their percentile range; the last shows a single value.
    QCOMPARE(page->mTableCategory->itemText(1), QStringLiteral(" 1 - 10"));
    QCOMPARE(page->mTableCategory->itemText(page->mTableCategory->count() - 1), QStringLiteral("100"));
    QCOMPARE(page->mTableValue->itemText(1), gem ? QStringLiteral("4d4 x 1 gp") : QStringLiteral("1d10 x 10 gp"));
    QTreeWidgetItem* trinket = RowNamed(page->mList, QStringLiteral("Nobody's Trinket"));
    QVERIFY(trinket != nullptr);
    QCOMPARE(trinket->text(2), QStringLiteral("None"));
    QCOMPARE(trinket->text(3), QStringLiteral("3 sp"));

    // The Category column sorts by category number, not by text.
    page->mList->sortItems(2, Qt::AscendingOrder);
    // Sorting must put the stored category numbers in order; text order would not.
    int last = -1;
    for (int i = 0; i < page->mList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewCompositeItem*>(page->mList->topLevelItem(i));
        QVERIFY(row != nullptr);
        QVERIFY2(row->getStore(0) >= last, qPrintable(row->text(0)));
        last = row->getStore(0);
    }
    // The trinket comes first because it is the only row in category 0.
    QCOMPARE(page->mList->topLevelItem(0)->text(0), QStringLiteral("Nobody's Trinket"));

    // The two boxes follow each other; the category stored is that of "%:".
    page->mList->setCurrentItem(trinket);
    QVERIFY(page->IsUserRecord());
    QCOMPARE(Util::GetCurrentItemData(page->mTableCategory), 0);
    // Picking a value entry moves the category box to the same data, and the other way round.
    PickEntryWithData(page->mTableValue, 3);
    QCOMPARE(Util::GetCurrentItemData(page->mTableCategory), 3);
    PickEntryWithData(page->mTableCategory, 2);
    QCOMPARE(Util::GetCurrentItemData(page->mTableValue), 2);
    page->mAcceptButton->click();
    // The category stored is the one chosen last, 2.
    QCOMPARE(Count(QStringLiteral("SELECT Category FROM [%1] WHERE Guid='%2'").arg(table, G(902).toString())), 2);
    // The row moves under its new category when sorted again.
    QCOMPARE(trinket->text(2), page->mTableCategory->itemText(page->mTableCategory->currentIndex()));
    page->mList->sortItems(2, Qt::AscendingOrder);
    QVERIFY(page->mList->indexOfTopLevelItem(trinket) > 0);
    // A gem never shows on the art page, nor art on the gem page.
    const QString other = gem ? QStringLiteral("info Art Objects") : QStringLiteral("info Gem");
    // Names that exist only in the other kind's table; at least one is needed for the check to
    // mean anything.
    const QStringList strangers =
        Rows(QStringLiteral("SELECT Name FROM [%1] WHERE Name NOT IN (SELECT Name FROM [%2])").arg(other, table));
    QVERIFY(!strangers.isEmpty());
    for (const QString& name : strangers)
        QVERIFY2(RowNamed(page->mList, Shown(name)) == nullptr, qPrintable(name));
}

void ItemPagesTest::userGemTurnsUpInTreasure()
{
    // Every roll lands in a category of its own that holds no shipped gem.
    Begin(QStringLiteral("UPDATE [Table 7-5 Gems] SET Min=0, Max=0; INSERT INTO [Table 7-5 Gems] (Category, Min, Max, "
                         "DieCount, DieType, CoinCount, CoinType) VALUES (7, 1, 100, 1, 4, 1, 2);"));
    DB_CustomGem page;
    page.mNewButton->click();
    page.mName->setText(QStringLiteral("Star of Xavier"));
    page.mValue->setValue(500);
    PickEntryWithData(page.mTableCategory, 7);
    PickEntry(page.mUnits, QStringLiteral("gp"));
    page.mAcceptButton->click();
    QCOMPARE(Reports().count(), 0);
    QCOMPARE(page.mList->currentItem()->text(0), QStringLiteral("Star of Xavier"));
    // The list shows the category by its range, " 1 - 100".
    QCOMPARE(page.mList->currentItem()->text(2), QStringLiteral(" 1 - 100"));
    DTreasure hoard;
    // Six gems are drawn, and each must be the user gem, as it is the only gem in category 7.
    DTreasureGenerator::PickGoods(&hoard, 6, kTreasureTypeGems);
    const DItemCollection::ItemArray& items = hoard.GetItemArray();
    QCOMPARE(items.GetSize(), 6);
    for (int i = 0; i < items.GetSize(); ++i)
        QCOMPARE(QString(items.GetAt(i)->GetItemDescription()), QStringLiteral("Star of Xavier"));
}

namespace {
// The special materials page on weapons and a material: the first whose links are few.
void ShowWeaponMaterial(DB_CustomExotic& page, const QString& material)
{
    // ActivatePage fills the boxes before entries are picked from them.
    page.ActivatePage();
    PickEntry(page.mTypeList, QStringLiteral("Weapon"));
    PickEntry(page.mExoticType, material);
}

// Names of the weapons that the database links to the material, in name order, read without the
// page.
QStringList Linked(const QString& material)
{
    return Rows(QStringLiteral("SELECT w.Name FROM [info Exotic Objects] o JOIN [info Weapons] w ON w.Guid=o.ItemGuid "
                               "JOIN [info Exotic Material] m ON m.Guid=o.ExoticGuid WHERE m.Name='%1' ORDER BY w.Name")
                    .arg(material));
}

// Replaces the selection with the named rows; a missing name fails the test.
void Select(QTreeWidget* view, const QStringList& names)
{
    view->clearSelection();
    for (const QString& name : names) {
        QTreeWidgetItem* row = RowNamed(view, name);
        QVERIFY2(row != nullptr, qPrintable(name));
        row->setSelected(true);
    }
}
} // namespace

void ItemPagesTest::materialLinks()
{
    // Adamantine's links are removed first, so the test starts with none.
    Begin(QStringLiteral("DELETE FROM [info Exotic Objects] WHERE ExoticGuid IN (SELECT Guid FROM [info Exotic "
                         "Material] WHERE Name='Adamantine');"));
    DB_CustomExotic page;
    ShowWeaponMaterial(page, QStringLiteral("Adamantine"));
    QCOMPARE(page.mToList->topLevelItemCount(), 0);
    // Magic arms are never offered.
    QCOMPARE(page.mFromList->topLevelItemCount(),
             Count(QStringLiteral("SELECT COUNT(*) FROM [info Weapons] w JOIN [types Set] s ON w.SetType=s.Guid WHERE "
                                  "w.IsMagic=0 AND s.Load=1 AND w.Guid<>'{00000000-0000-0000-0000-000000000000}'")));
    Select(page.mFromList, {QStringLiteral("Dagger"), QStringLiteral("Longsword"), QStringLiteral("Warhammer")});
    QVERIFY(page.mAddButton->isEnabled());
    page.mAddButton->click();
    QCOMPARE(Linked(QStringLiteral("Adamantine")),
             QStringList({QStringLiteral("Dagger"), QStringLiteral("Longsword"), QStringLiteral("Warhammer")}));
    QCOMPARE(Texts(page.mToList).size(), 3);
    QVERIFY(Greyed(RowNamed(page.mFromList, QStringLiteral("Dagger"))));
    // A linked weapon cannot be selected again, so the selection is emptied and Add turns off.
    QVERIFY(!(RowNamed(page.mFromList, QStringLiteral("Dagger"))->flags() & Qt::ItemIsSelectable));
    QVERIFY(!page.mAddButton->isEnabled());
    // Shown again, the links come from the database.
    DB_CustomExotic again;
    ShowWeaponMaterial(again, QStringLiteral("Adamantine"));
    QCOMPARE(again.mToList->topLevelItemCount(), 3);
    QVERIFY(Greyed(RowNamed(again.mFromList, QStringLiteral("Longsword"))));
    // Unlinking frees the item again.
    Select(page.mToList, {QStringLiteral("Longsword")});
    QVERIFY(page.mRemoveButton->isEnabled());
    page.mRemoveButton->click();
    QCOMPARE(Linked(QStringLiteral("Adamantine")), QStringList({QStringLiteral("Dagger"), QStringLiteral("Warhammer")}));
    QVERIFY(!Greyed(RowNamed(page.mFromList, QStringLiteral("Longsword"))));
    QVERIFY(RowNamed(page.mToList, QStringLiteral("Longsword")) == nullptr);
    QCOMPARE(Reports().count(), 0);
}

void ItemPagesTest::failingLinkLeavesTheOthers()
{
    // The trigger aborts only the insert for Longsword, so the other two links can be written.
    Begin(QStringLiteral("DELETE FROM [info Exotic Objects] WHERE ExoticGuid IN (SELECT Guid FROM [info Exotic "
                         "Material] WHERE Name='Adamantine');"
                         "CREATE TRIGGER refuse_longsword BEFORE INSERT ON [info Exotic Objects] WHEN NEW.ItemGuid = "
                         "(SELECT Guid FROM [info Weapons] WHERE Name='Longsword') BEGIN SELECT RAISE(ABORT, "
                         "'no longswords'); END;"));
    ReportRecorder& reports = Reports();
    DB_CustomExotic page;
    ShowWeaponMaterial(page, QStringLiteral("Adamantine"));
    Select(page.mFromList, {QStringLiteral("Dagger"), QStringLiteral("Longsword"), QStringLiteral("Warhammer")});
    page.mAddButton->click();
    // One failure is reported for the three links.
    QCOMPARE(reports.count(), 1);
    QVERIFY(reports.saw(QStringLiteral("Query failed")));
    QCOMPARE(Linked(QStringLiteral("Adamantine")), QStringList({QStringLiteral("Dagger"), QStringLiteral("Warhammer")}));
    QCOMPARE(Texts(page.mToList), QStringList({QStringLiteral("Dagger"), QStringLiteral("Warhammer")}));
    QVERIFY(!Greyed(RowNamed(page.mFromList, QStringLiteral("Longsword"))));
    // The refused weapon stays selected and Add stays on, so the user can try again.
    QVERIFY(RowNamed(page.mFromList, QStringLiteral("Longsword"))->isSelected());
    QVERIFY(page.mAddButton->isEnabled());
}

void ItemPagesTest::linkedItemOfferedByMagicItemDialog()
{
    Begin(QStringLiteral("DELETE FROM [info Exotic Objects] WHERE ExoticGuid IN (SELECT Guid FROM [info Exotic "
                         "Material] WHERE Name='Adamantine');"));
    DB_CustomExotic page;
    ShowWeaponMaterial(page, QStringLiteral("Adamantine"));
    Select(page.mFromList, {QStringLiteral("Sickle")});
    page.mAddButton->click();

    // Values for the magic item dialog's custom weapon path, set up without a treasure document.
    DItemGeneratorValues values;
    values.mIsMagic = true;
    values.mItemType = kItemMagic;
    values.mMagicId = kMagicCustomWeapon;
    values.mRangeId = 0;
    MagicItemGenerator dialog(nullptr, "MagicItemGen", true, DialogFlags::kCloseButtonOnly, 5);
    dialog.Setup(&values);
    MagicItemL1* l1 = dialog.GetL1Page();
    QVERIFY(l1 != nullptr);
    const int index = l1->mBaseMaterial->findText(QStringLiteral("Adamantine"));
    QVERIFY(index >= 0);
    l1->mBaseMaterial->setCurrentIndex(index);
    // The material handler is called directly, as setCurrentIndex does not emit activated.
    l1->BaseMaterialItemSelected(index);
    // Only the weapon linked to Adamantine on the page is offered.
    QCOMPARE(Texts(l1->mItemList), QStringList(QStringLiteral("Sickle")));
    // Setup may have made an item; it is released if so.
    if (values.mItem != nullptr)
        values.mItem->Release();
}

namespace {
// Chooses a box's entry as the user does with the keyboard: the box focused, the first letter
// of the entry's name typed (one entry's alone: a slow refill between keys would start a new
// search with the second).
bool TypeEntry(QComboBox* combo, const QString& text)
{
    // The box needs focus for the key to reach its keyboard search.
    combo->setFocus();
    QTest::keyClick(combo, text.at(0).toLatin1());
    return combo->currentText() == text;
}

// The customisation window on the special materials page, showing a kind's items and a material.
bool ShowMaterialInWindow(DB_Window& window, const QString& kind, const QString& material)
{
    // PostShowSetup runs only once the window is exposed, and the page change is a real click.
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    // value(0) gives null when the row is missing, and ClickRow then fails.
    if (!ClickRow(frame->mFrameList,
                  frame->mFrameList->findItems(QStringLiteral("Special Materials"), Qt::MatchExactly).value(0)))
        return false;
    auto* page = qobject_cast<DB_CustomExotic*>(frame->GetPage(frame->GetCurrentPage()));
    return page != nullptr && TypeEntry(page->mTypeList, kind) && TypeEntry(page->mExoticType, material);
}

// Sorts a copy, leaving the caller's list as it was.
QStringList Sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

DB_CustomExotic* ShownMaterials(DB_Window& window)
{
    return qobject_cast<DB_CustomExotic*>(window.GetFrame()->GetPage(window.GetFrame()->GetCurrentPage()));
}
} // namespace

// The user's links between shipped weapons and a shipped material, made on the page, are
// still there after the bundled rules are upgraded, beside what the new content changed.
void ItemPagesTest::materialLinksSurviveAnUpgrade()
{
    Stop();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The staged bundled file is copied into a temporary install folder, and Prepare makes the
    // user copy from it.
    const QString staged = qEnvironmentVariable("VALTOR_STAGE_DIR") + QStringLiteral("/Database/rules_v30e.sqlite");
    const QString bundled = dir.filePath(QStringLiteral("install/rules_v30e.sqlite"));
    const QString copy = dir.filePath(QStringLiteral("user/rules_v30e.sqlite"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("install"))));
    QVERIFY(QFile::copy(staged, bundled));
    QCOMPARE(DUserDatabase::Prepare(bundled, copy, nullptr).kind, DUserDatabase::Outcome::Made);
    QString why;
    QVERIFY2(StartAt(copy, &why), qPrintable(why));
    // The links before any user change, read from the new user copy.
    QStringList expected = Linked(QStringLiteral("Darkwood"));
    QVERIFY(expected.contains(QStringLiteral("Club")));
    QVERIFY(expected.contains(QStringLiteral("Nunchaku")));
    QVERIFY(!expected.contains(QStringLiteral("Flail")));
    {
        DB_Window window;
        window.resize(980, 700);
        QVERIFY(ShowMaterialInWindow(window, QStringLiteral("Weapon"), QStringLiteral("Darkwood")));
        DB_CustomExotic* page = ShownMaterials(window);
        // Flail is linked and Club unlinked, changing the shipped links in both directions.
        QVERIFY(ClickRow(page->mFromList, RowNamed(page->mFromList, QStringLiteral("Flail"))));
        QTest::mouseClick(page->mAddButton, Qt::LeftButton);
        QVERIFY(ClickRow(page->mToList, RowNamed(page->mToList, QStringLiteral("Club"))));
        QTest::mouseClick(page->mRemoveButton, Qt::LeftButton);
        QCOMPARE(Reports().count(), 0);
    }
    expected.removeAll(QStringLiteral("Club"));
    expected.append(QStringLiteral("Flail"));
    expected.sort();
    QCOMPARE(Sorted(Linked(QStringLiteral("Darkwood"))), expected);
    // The database is closed before the bundled file under it is replaced.
    Stop();

    // The next release drops the darkwood nunchaku, as its build records it.
    QVERIFY(QFile::remove(bundled));
    QVERIFY(QFile::copy(staged, bundled));
    // The fresh copy is made writable so that Build can change it.
    QVERIFY(QFile::setPermissions(bundled, QFile::ReadOwner | QFile::WriteOwner));
    // The release changes the internal row, drops the darkwood nunchaku link and rebuilds the
    // shipped link table from the links left.
    const QString release = QStringLiteral(
        "UPDATE [Valtor Internal] SET LData=LData+1 WHERE Id=22;"
        "DELETE FROM [info Exotic Objects] WHERE ItemGuid=(SELECT Guid FROM [info Weapons] WHERE Name='Nunchaku') AND "
        "ExoticGuid=(SELECT Guid FROM [info Exotic Material] WHERE Name='Darkwood');"
        "DELETE FROM [shipped info Exotic Objects];"
        "INSERT INTO [shipped info Exotic Objects] SELECT ItemGuid, ExoticGuid FROM [info Exotic Objects];");
    QVERIFY2(TestDatabase::Build(bundled, release, &why), qPrintable(why));
    // Prepare must see the rebuilt bundled file as an upgrade for the existing user copy.
    const auto upgrade = DUserDatabase::Prepare(bundled, copy, nullptr);
    QCOMPARE(upgrade.kind, DUserDatabase::Outcome::Upgraded);
    expected.removeAll(QStringLiteral("Nunchaku"));

    QVERIFY2(StartAt(copy, &why), qPrintable(why));
    // Expected links: the user's Flail added, the user's Club still gone, and the release's
    // Nunchaku gone.
    QCOMPARE(Sorted(Linked(QStringLiteral("Darkwood"))), expected);
    DB_Window window;
    window.resize(980, 700);
    QVERIFY(ShowMaterialInWindow(window, QStringLiteral("Weapon"), QStringLiteral("Darkwood")));
    DB_CustomExotic* page = ShownMaterials(window);
    QCOMPARE(Sorted(Texts(page->mToList)), expected);
    QVERIFY(Greyed(RowNamed(page->mFromList, QStringLiteral("Flail"))));
    QVERIFY(!Greyed(RowNamed(page->mFromList, QStringLiteral("Club"))));
    // The screenshot is taken only when a folder is given.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QVERIFY(ClickRow(page->mToList, RowNamed(page->mToList, QStringLiteral("Flail"))));
        QVERIFY(Settled(&window));
        QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("customize-exotic-upgraded.png"))));
    }
    QCOMPARE(Reports().count(), 0);
}

// Saves two page screenshots for inspection; the test is skipped unless the folder variable is
// set.
void ItemPagesTest::screenshots()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    // A user art object among the bundled ones, and mithral linked to a few weapons.
    Begin(QStringLiteral("INSERT INTO [info Art Objects] (Guid, Name, SetType, Category, CoinCount, CoinType) VALUES "
                         "('%1', 'Carved Whalebone Horn', '{ecf081c0-069d-4899-aae9-9b5a241c64c6}', 4, 350, 2);")
              .arg(G(903).toString()));
    DB_Window window;
    window.resize(980, 700);
    window.move(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.PostShowSetup();
    DB_WindowFrame* frame = window.GetFrame();
    frame->mFrameList->setCurrentItem(frame->mFrameList->findItems(QStringLiteral("Art Objects"), Qt::MatchExactly).value(0));
    auto* art = qobject_cast<DB_CustomArt*>(frame->GetPage(DB_WindowFrame::kPageArtObjects));
    QVERIFY(art != nullptr);
    // Sorting by category puts the user horn among the bundled objects of its category.
    art->mList->sortItems(2, Qt::AscendingOrder);
    QTreeWidgetItem* horn = RowNamed(art->mList, QStringLiteral("Carved Whalebone Horn"));
    QVERIFY(horn != nullptr);
    art->mList->setCurrentItem(horn);
    art->mList->scrollToItem(horn);
    QVERIFY(Settled(&window));
    QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("customize-art-page.png"))));

    frame->mFrameList->setCurrentItem(
        frame->mFrameList->findItems(QStringLiteral("Special Materials"), Qt::MatchExactly).value(0));
    auto* exotic = qobject_cast<DB_CustomExotic*>(frame->GetPage(DB_WindowFrame::kPageSpecialMaterials));
    QVERIFY(exotic != nullptr);
    PickEntry(exotic->mTypeList, QStringLiteral("Weapon"));
    PickEntry(exotic->mExoticType, QStringLiteral("Mithral"));
    // Selects the first weapon that is not linked yet, so the screenshot shows a selection that
    // can be added.
    for (int i = 0; i < exotic->mFromList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = exotic->mFromList->topLevelItem(i);
        if (!Greyed(row)) {
            exotic->mFromList->scrollToItem(row);
            row->setSelected(true);
            break;
        }
    }
    QVERIFY(Settled(&window));
    QVERIFY(window.grab().save(QDir(folder).filePath(QStringLiteral("customize-exotic-page.png"))));
}
