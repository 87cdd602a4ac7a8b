/*
 * Drives the table editor window through its widgets the way a user would, then checks both the
 * DTable the window edits and what each page shows. The helpers build a window, optionally on an
 * existing table, and return its Rules or Specification page. They choose kinds and counts by
 * setting the combo index and then emitting activated, so the page's handlers run. They add rows
 * through the Add button and hand back the new DTableItem only when the table grew by one. Tests
 * that need a document find it by name in the document tree or in the object manager's monster
 * set, so they depend on the installation that the test run copies and opens beforehand. File menu
 * entries are clicked with the mouse, and UIFileDialog's hook supplies the paths so that no file
 * dialog waits for input.
 */
#include "tests/editor-table/TableTest.h"

#include "tests/common/Settle.h"
#include "System/DOptions.h"
#include "System/UIFileDialog.h"
#include "System/UIListItems.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTableListItem.h"
#include "core/documents/DTreasure.h"
#include "editor/table/TableMainFrame.h"
#include "editor/table/TableNotesFrames.h"
#include "editor/table/TableSpecFrame.h"
#include "editor/table/TableWindow.h"
#include "editor/table/TableWindowFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QStyle>
#include <QTest>

#include <memory>

namespace {

// Makes a parentless window. The third argument is false here, while helpTopicsAndPageBounds
// passes true for a modal window.
std::unique_ptr<TableWindow> NewWindow(DTable* table = nullptr)
{
    // The unique_ptr owns the window and destroys it at the end of the test's scope. Tests that
    // need the table to outlive the window take their own reference first.
    auto window = std::make_unique<TableWindow>(nullptr, nullptr, false, Qt::WindowFlags());
    // SetTable has to come before Setup so that the pages are filled from the given table. With no
    // table, the window works on a new table of its own.
    if (table != nullptr)
        window->SetTable(table);
    window->Setup();
    return window;
}

TableMainFrame* Rules(TableWindow* window)
{
    // The static_cast is unchecked. It is right only because the page stored at kRulesPage is a
    // TableMainFrame.
    return static_cast<TableMainFrame*>(window->GetFrame()->GetPage(TableWindowFrame::kRulesPage));
}

TableSpecFrame* Spec(TableWindow* window)
{
    return static_cast<TableSpecFrame*>(window->GetFrame()->GetPage(TableWindowFrame::kSpecificationPage));
}

// Setting the category list's current row is how the frame switches pages. Several tests depend on
// that switch to refill a page from the table, for example the Specification page after rows were
// added on Rules.
void Choose(TableWindow* window, int page) { window->GetFrame()->mCategoryList->setCurrentRow(page); }

// QComboBox::setCurrentIndex does not emit activated, which Qt raises only on a user's choice.
// Emitting it by hand runs the page's handler that swaps the text box and the document list for
// the chosen kind.
void ChooseKind(TableMainFrame* page, int kind)
{
    page->mGenerate->setCurrentIndex(kind);
    emit page->mGenerate->activated(kind);
}

// Same pattern as ChooseKind: setting the index alone would leave the count fields (die, modifier,
// end) shown or hidden as before.
void ChooseCount(TableMainFrame* page, int kind)
{
    page->mCount->setCurrentIndex(kind);
    emit page->mCount->activated(kind);
}

// The first leaf of the document list whose name starts with prefix.
FileObjectItem* Leaf(QTreeWidget* list, const QString& prefix)
{
    // The iterator walks the whole tree in display order, depth first, so the match returned is
    // the first one in tree order. Entries that have children are name parts and are skipped,
    // which means a returned leaf is always a selectable document.
    for (QTreeWidgetItemIterator it(list); *it != nullptr; ++it) {
        auto* entry = dynamic_cast<FileObjectItem*>(*it);
        if (entry != nullptr && entry->childCount() == 0 && entry->GetFileObject() != nullptr &&
            QString(entry->GetFileObject()->GetBaseFileName()).startsWith(prefix))
            return entry;
    }
    // Null when no leaf has the prefix. AddRow passes this on as null without clicking Add.
    return nullptr;
}

// Null both when the index is out of range (topLevelItem gives null) and when the row is not a
// DTableListItem.
DTableListItem* Row(QTreeWidget* list, int index) { return dynamic_cast<DTableListItem*>(list->topLevelItem(index)); }

DTableListItem* RowNamed(QTreeWidget* list, const QString& name)
{
    // Column 3 holds the row's name: a document's base file name, or a text row's own text. That
    // is why tests can find text rows by the text they typed.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(3) == name)
            return dynamic_cast<DTableListItem*>(list->topLevelItem(i));
    return nullptr;
}

// A row made on the Rules page: a value, a fixed count of one, and the kind's first document
// starting with prefix, or a text.
DTableItem* AddRow(TableMainFrame* page, int value, int kind, const QString& what)
{
    // Result index 0 is a single value. Index 1 is the range that shows the end box, as
    // rangeRowsKeepTheirEndAboveTheStart shows.
    page->mResult->setCurrentIndex(0);
    page->mResultNumber->setValue(value);
    ChooseCount(page, 0);
    page->mCountNumber->setValue(1);
    ChooseKind(page, kind);
    // A text row takes the string. Every other kind needs a selected leaf in the document list, so
    // without one the function returns null before Add is clicked.
    if (kind == kTableGenerateText) {
        page->mString->setText(what);
    } else {
        FileObjectItem* leaf = Leaf(page->mGenerateList, what);
        if (leaf == nullptr)
            return nullptr;
        page->mGenerateList->setCurrentItem(leaf);
    }
    DTable* table = page->GetDocument();
    // Counting rows before and after the click tells whether Add took effect. A disabled button,
    // or an Add that refuses, leaves the size unchanged and gives null. The new row is read at the
    // old size, which assumes Add appends at the end.
    const int before = table->GetItemArray().GetSize();
    page->mAddButton->click();
    return table->GetItemArray().GetSize() == before + 1 ? table->GetItemArray().GetAt(before) : nullptr;
}

// A staged monster whose race may advance; its own and greatest hit dice.
QString AdvancingMonster(int& hitDice, int& maxHitDice)
{
    // Walks the monster set with the object manager's cursor. For each document it reads only the
    // header, which is enough to reach the race's hit dice.
    DObjectManager::Cursor cursor;
    DObjectManager::InitializeIterator(kObjectSetMonsters, cursor);
    FCObject* object = nullptr;
    while (DObjectManager::NextObject(kObjectSetMonsters, object, cursor)) {
        auto* file = dynamic_cast<DFileObject*>(object);
        if (file == nullptr)
            continue;
        // EnsureLoaded returns the previous load status. RestoreLoadStatus puts it back, so each
        // file is left as loaded as the scan found it, including the one that matches.
        const unsigned previous = file->EnsureLoaded(kFileObjectHeaderOnly);
        auto* monster = dynamic_cast<DCharacter*>(file->GetCoreObjectRaw());
        QString name;
        // Needs at least one hit die and a maximum at least four above it. For example, 2 and 6
        // qualifies, while 2 and 5 does not. This leaves room for the advanced value
        // monsterRowsStoreTheirHitDice picks.
        if (monster != nullptr && monster->GetRace() != nullptr && monster->GetRace()->GetHitDieCount() >= 1 &&
            monster->GetRace()->GetMaxHitDieCount() >= monster->GetRace()->GetHitDieCount() + 4) {
            hitDice = int(monster->GetRace()->GetHitDieCount());
            maxHitDice = int(monster->GetRace()->GetMaxHitDieCount());
            name = file->GetBaseFileName();
        }
        file->RestoreLoadStatus(previous);
        // The name is set only in the matching branch and only read after the restore, so the
        // first match returns with its status already put back.
        if (!name.isEmpty())
            return name;
    }
    // Empty when no monster qualifies. monsterRowsStoreTheirHitDice fails on that, and screenshot
    // leaves the monster row out.
    return QString();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file. Callers
    // check isEmpty to catch either.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A File menu entry chosen as the user does: File clicked in the menu bar, then each entry
// down to the last (a submenu opened by its click).
bool ChooseFileEntry(UIDocWindow* window, const QStringList& entries)
{
    // Clicks the File title at the centre of its geometry in the menu bar, as a user would, so the
    // menu opens through its normal popup path.
    QMenu* menu = window->fileMenu();
    QMenuBar* bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    for (const QString& name : entries) {
        // Each step waits for the current menu to be visible before it looks anything up. A menu
        // that never opens within QTest's default wait makes the whole choice fail.
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
            return false;
        // Entries are found by object name. A submenu with that name takes precedence, and its
        // menuAction is the thing clicked.
        QAction* action = menu->findChild<QAction*>(name);
        if (auto* submenu = menu->findChild<QMenu*>(name))
            action = submenu->menuAction();
        // findChild also searches nested menus. The contains check makes sure the entry sits on
        // the menu level that is open now.
        if (action == nullptr || !menu->actions().contains(action))
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        // The next level is the clicked action's submenu. The function returns as soon as the last
        // click is sent, so callers use QTRY to wait for its effect.
        menu = action->menu();
    }
    return true;
}

} // namespace

void TableTest::init() {}

void TableTest::cleanup() {}

// A range row keeps its end strictly above its start, and a value row hides the end box.
void TableTest::rangeRowsKeepTheirEndAboveTheStart()
{
    auto window = NewWindow();
    TableMainFrame* page = Rules(window.get());
    page->mResult->setCurrentIndex(1);
    emit page->mResult->activated(1);
    QVERIFY(!page->mResultNumberTo->isHidden());
    page->mResultNumber->setValue(10);
    page->mResultNumberTo->setValue(15);
    ChooseKind(page, kTableGenerateText);
    page->mString->setText(QStringLiteral("Bats"));
    page->mAddButton->click();
    // A range of 10 to 15 shows as "10-15" in the first column and is stored as kTableResultRange
    // with end 15.
    QCOMPARE(page->mList->topLevelItem(0)->text(0), QStringLiteral("10-15"));
    DTableItem* item = window->GetTable()->GetItemArray().GetAt(0);
    QCOMPARE(item->Result(), kTableResultRange);
    QCOMPARE(item->ResultTo(), 15);
    // Raising the start to 20 pushes both the end and its minimum to 21, one above the start.
    page->mResultNumber->setValue(20);
    QCOMPARE(page->mResultNumberTo->value(), 21);
    QCOMPARE(page->mResultNumberTo->minimum(), 21);
    // A value row hides the end.
    page->mResult->setCurrentIndex(0);
    emit page->mResult->activated(0);
    QVERIFY(page->mResultNumberTo->isHidden());
}

// Each count kind is checked both in the list right after Add and after a new window refills the
// list from the same table.
void TableTest::countTextsAfterAddAndAfterRefill()
{
    auto window = NewWindow();
    TableMainFrame* page = Rules(window.get());
    ChooseKind(page, kTableGenerateText);
    struct Case
    {
        int kind;
        int number;
        int to;
        QString text;
    };
    // Each case adds a text row whose text equals the count column it should produce. RowNamed can
    // then find the row by that text, and column 1 must show the same string.
    const Case cases[] = {{kTableCountPercent, 50, 0, QStringLiteral("50%")},
                          {kTableCountBetween, 3, 7, QStringLiteral("3-7")},
                          {kTableCountPerPoints, 5, 0, QStringLiteral("/5")},
                          {kTableCountFixed, 4, 0, QStringLiteral("4")}};
    // The result value goes up with each case so that every row has its own result.
    int value = 1;
    for (const Case& c : cases) {
        ChooseCount(page, c.kind);
        page->mCountNumber->setValue(c.number);
        if (c.kind == kTableCountBetween)
            page->mCountNumberTo->setValue(c.to);
        if (c.kind == kTableCountPercent) {
            QCOMPARE(page->mCountNumber->suffix(), QStringLiteral(" %"));
            // A percent count shows " %" after the number and hides the die, modifier and end
            // boxes.
            QVERIFY(page->mCountDie->isHidden() && page->mCountModifier->isHidden() && page->mCountNumberTo->isHidden());
        }
        page->mResultNumber->setValue(value);
        page->mString->setText(c.text);
        page->mAddButton->click();
        DTableListItem* row = RowNamed(page->mList, c.text);
        QVERIFY(row != nullptr);
        QCOMPARE(row->text(1), c.text);
        ++value;
    }
    // A roll reads as the user writes it, count, die, modifier and multiplier: right after Add and after a refill.
    ChooseCount(page, kTableCountDice);
    QVERIFY(!page->mCountDie->isHidden());
    page->mCountNumber->setValue(2);
    // The die is picked by its item data (6), not by its text. The check that the result is at
    // least zero proves the box offers a d6.
    QVERIFY(Util::SetCurrentItemWithData(page->mCountDie, 6) >= 0);
    page->mCountModifier->setValue(-1);
    page->mCountMultiplier->setValue(10);
    page->mString->setText(QStringLiteral("roll"));
    page->mAddButton->click();
    // Count 2, d6, modifier -1 and multiplier 10 read as "2d6+-1*10". The plus sign is written
    // even before a negative modifier.
    QCOMPARE(RowNamed(page->mList, QStringLiteral("roll"))->text(1), QStringLiteral("2d6+-1*10"));
    DTableItem* roll = RowNamed(page->mList, QStringLiteral("roll"))->Item();
    QCOMPARE(roll->CountDie(), 6);
    QCOMPARE(roll->CountModifier(), -1);
    QCOMPARE(roll->CountMultiplier(), 10);

    // FCRetain keeps a reference so that the table outlives the first window, which reset
    // destroys. The second window then refills its lists from the same rows.
    const FCRef<DTable> table = FCRetain(window->GetTable());
    window.reset();
    auto again = NewWindow(table.get());
    QTreeWidget* list = Rules(again.get())->mList;
    // Five rows: the four cases plus the dice roll.
    QCOMPARE(list->topLevelItemCount(), 5);
    QCOMPARE(RowNamed(list, QStringLiteral("roll"))->text(1), QStringLiteral("2d6+-1*10"));
    for (const Case& c : cases)
        QCOMPARE(RowNamed(list, c.text)->text(1), c.text);
}

// Checks the count column's sort order on both the Rules and the Specification page.
void TableTest::rollCountsSortByDieThenDice()
{
    FCRef<DTable> table(new DTable);
    // Die first: 1d6 before 2d6, and both before 1d20; the dice break a tie of the die only.
    const int dice[][2] = {{3, 4}, {1, 20}, {2, 6}, {1, 6}};
    for (const auto& d : dice) {
        FCRef<DTableItem> item(new DTableItem);
        item->setGenerate(kTableGenerateText);
        item->setCount(kTableCountDice);
        // The first two arguments become CountNumber and CountDie, which is what the Specification
        // check below reads back.
        item->setCountData(d[0], d[1], 0, 1);
        item->setGenerateData(nullptr, FCString(QStringLiteral("%1d%2").arg(d[0]).arg(d[1])));
        table->AddItem(item.get());
    }
    const QStringList sorted{QStringLiteral("3d4"), QStringLiteral("1d6"), QStringLiteral("2d6"), QStringLiteral("1d20")};
    const auto countColumn = [](QTreeWidget* list) {
        list->sortItems(1, Qt::AscendingOrder);
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(1);
        return texts;
    };
    auto window = NewWindow(table.get());
    QCOMPARE(countColumn(Rules(window.get())->mList), sorted);
    // The Specification page sorts its counts alike.
    Choose(window.get(), TableWindowFrame::kSpecificationPage);
    QTreeWidget* spec = Spec(window.get())->mList;
    QCOMPARE(spec->topLevelItemCount(), 4);
    QStringList specSorted;
    spec->sortItems(1, Qt::AscendingOrder);
    // The roll is rebuilt from each row's item rather than from its column text, so the check
    // tests only the order.
    for (int i = 0; i < spec->topLevelItemCount(); ++i) {
        const DTableItem* item = Row(spec, i)->Item();
        specSorted << QStringLiteral("%1d%2").arg(item->CountNumber()).arg(item->CountDie());
    }
    QCOMPARE(specSorted, sorted);
}

// A comma splits a document name into a parent node and a child, so names with the same head
// gather under one top entry.
void TableTest::documentNamesFormATree()
{
    auto window = NewWindow();
    TableMainFrame* page = Rules(window.get());
    page->mGenerateList->clear();
    QTreeWidgetItem* warrior = page->InsertDocumentName(QStringLiteral("Goblin, Warrior"));
    QTreeWidgetItem* archer = page->InsertDocumentName(QStringLiteral("Goblin, Archer"));
    // "Goblin" inserted after its children joins the existing "Goblin" node as a child named
    // "Goblin". The top node therefore ends up with 3 children.
    QTreeWidgetItem* goblin = page->InsertDocumentName(QStringLiteral("Goblin"));
    QCOMPARE(page->mGenerateList->topLevelItemCount(), 1);
    QTreeWidgetItem* top = page->mGenerateList->topLevelItem(0);
    QCOMPARE(top->text(0), QStringLiteral("Goblin"));
    QCOMPARE(top->childCount(), 3);
    QCOMPARE(warrior->parent(), top);
    QCOMPARE(archer->text(0), QStringLiteral("Archer"));
    QCOMPARE(goblin->parent(), top);
    QCOMPARE(goblin->text(0), QStringLiteral("Goblin"));

    // A leaf listed first makes room for the names under it; a second of the same name too.
    page->mGenerateList->clear();
    // A leaf inserted before its siblings is moved under a new "Orc" node once "Orc, Chief"
    // arrives. The second "Orc" becomes a third child, so the node has 3 children, not one merged
    // entry.
    QTreeWidgetItem* first = page->InsertDocumentName(QStringLiteral("Orc"));
    page->InsertDocumentName(QStringLiteral("Orc, Chief"));
    page->InsertDocumentName(QStringLiteral("Orc"));
    QCOMPARE(page->mGenerateList->topLevelItemCount(), 1);
    QCOMPARE(page->mGenerateList->topLevelItem(0)->childCount(), 3);
    QCOMPARE(first->parent(), page->mGenerateList->topLevelItem(0));

    // No blank after the comma: the character after it is skipped. A trailing comma ends the name.
    page->mGenerateList->clear();
    // In "A,BC" the character after the comma is always skipped, so the child reads "C" under "A".
    QTreeWidgetItem* abc = page->InsertDocumentName(QStringLiteral("A,BC"));
    QCOMPARE(abc->text(0), QStringLiteral("C"));
    QCOMPARE(abc->parent()->text(0), QStringLiteral("A"));
    QTreeWidgetItem* trailing = page->InsertDocumentName(QStringLiteral("Kobold,"));
    QCOMPARE(trailing->text(0), QStringLiteral("Kobold"));

    // Name parts disable Add, leaves enable it.
    page->mGenerateList->clear();
    // The list was cleared, so choosing the Table kind has to refill it; the search below relies
    // on that refill.
    ChooseKind(page, kTableGenerateTable);
    QTreeWidgetItem* inner = nullptr;
    for (QTreeWidgetItemIterator it(page->mGenerateList); *it != nullptr; ++it)
        if ((*it)->childCount() > 0) {
            inner = *it;
            break;
        }
    QVERIFY(inner != nullptr);
    page->mGenerateList->setCurrentItem(inner);
    QVERIFY(!page->mAddButton->isEnabled());
    // Takes the first child if it is a leaf, otherwise its first child. The check reaches only two
    // levels deep.
    page->mGenerateList->setCurrentItem(inner->child(0)->childCount() == 0 ? inner->child(0) : inner->child(0)->child(0));
    QVERIFY(page->mAddButton->isEnabled());
}

// Document rows need a document: an update that names a name part changes nothing, and an empty
// list blocks Add.
void TableTest::documentRowsNeedADocument()
{
    auto window = NewWindow();
    TableMainFrame* page = Rules(window.get());
    // "Random NPC" is matched by prefix against the table documents of the installation.
    QVERIFY(AddRow(page, 1, kTableGenerateTable, QStringLiteral("Random NPC")) != nullptr);
    DTableItem* item = window->GetTable()->GetItemArray().GetAt(0);
    const QString path = item->getFileObject()->GetRelativeFilePath();
    QCOMPARE(page->mList->topLevelItem(0)->text(3), QString(item->getFileObject()->GetBaseFileName()));
    // Select the row; a name part selected instead of a document: Update keeps the row.
    page->mList->setCurrentItem(page->mList->topLevelItem(0));
    QVERIFY(page->mUpdateButton->isEnabled());
    // Selecting a row also preselects its document in the document list.
    QCOMPARE(QString(static_cast<FileObjectItem*>(page->mGenerateList->currentItem())->GetFileObject()->GetRelativeFilePath()),
             path);
    QTreeWidgetItem* inner = page->mGenerateList->currentItem()->parent();
    QVERIFY(inner != nullptr);
    page->mGenerateList->setCurrentItem(inner);
    page->mResultNumber->setValue(9);
    // With a name part selected, Update is refused as a whole. The result typed as 9 is not stored
    // either, and the row keeps 1.
    page->mUpdateButton->click();
    QCOMPARE(item->ResultFrom(), 1);
    QCOMPARE(QString(item->getFileObject()->GetRelativeFilePath()), path);
    // An empty document list: Add is off and adds nothing.
    page->mGenerateList->clear();
    // The handler is called by hand with no item, to set the buttons as an empty selection does.
    page->GenerateItemSelected(nullptr);
    QVERIFY(!page->mAddButton->isEnabled());
    // Add is called directly, bypassing the disabled button, to show that the method itself adds
    // nothing.
    page->Add();
    QCOMPARE(window->GetTable()->GetItemArray().GetSize(), 1);
}

void TableTest::textRowsAndRemove()
{
    auto window = NewWindow();
    TableMainFrame* page = Rules(window.get());
    ChooseKind(page, kTableGenerateText);
    // The text kind shows the string box and hides the document list. Add is enabled even with an
    // empty string, so the first AddRow below succeeds.
    QVERIFY(!page->mString->isHidden());
    QVERIFY(page->mGenerateList->isHidden());
    QVERIFY(page->mAddButton->isEnabled());
    QVERIFY(AddRow(page, 1, kTableGenerateText, QString()) != nullptr);
    QVERIFY(AddRow(page, 2, kTableGenerateText, QStringLiteral("Fog")) != nullptr);
    // Column 2 shows the row's kind.
    QCOMPARE(page->mList->topLevelItem(0)->text(2), QStringLiteral("Text"));
    page->mList->setCurrentItem(RowNamed(page->mList, QStringLiteral("Fog")));
    // Selecting a row copies its text back into the box.
    QCOMPARE(page->mString->text(), QStringLiteral("Fog"));
    page->mRemoveButton->click();
    QCOMPARE(window->GetTable()->GetItemArray().GetSize(), 1);
    QCOMPARE(page->mList->topLevelItemCount(), 1);
    // After Remove no row is selected, so Remove and Update are both disabled.
    QVERIFY(!page->mRemoveButton->isEnabled());
    QVERIFY(!page->mUpdateButton->isEnabled());
}

void TableTest::updateKeepsTheSpecification()
{
    auto window = NewWindow();
    TableMainFrame* page = Rules(window.get());
    DTableItem* item = AddRow(page, 3, kTableGenerateCharacter, QStringLiteral("Human"));
    QVERIFY(item != nullptr);
    DFileObject* race = DObjectManager::FindObject(kObjectSetRaces, FCString("Elf"), QUuid());
    QVERIFY(race != nullptr);
    // The arguments are level, race and alignment as MiscLevel, MiscRace and MiscAlignment read
    // them back. These are details that only the Specification page edits.
    item->setMiscData(7, race, 3, FCString("Chaotic Good"));
    page->mList->setCurrentItem(page->mList->topLevelItem(0));
    page->mResultNumber->setValue(4);
    // An Update from Rules changes the result (3 to 4) and must leave those details alone.
    page->mUpdateButton->click();
    QCOMPARE(item->ResultFrom(), 4);
    QCOMPARE(item->MiscLevel(), 7);
    QVERIFY(item->MiscRace() != nullptr);
    QCOMPARE(QString(item->MiscRace()->GetBaseFileName()), QStringLiteral("Elf"));
    QCOMPARE(item->MiscAlignment(), 3);
}

// The Specification page offers a level for treasure and text rows and nothing for table rows.
void TableTest::treasureTextAndTableRows()
{
    auto window = NewWindow();
    TableMainFrame* page = Rules(window.get());
    DTableItem* treasure = AddRow(page, 1, kTableGenerateTreasure, QString());
    DTableItem* text = AddRow(page, 2, kTableGenerateText, QStringLiteral("Rain"));
    DTableItem* table = AddRow(page, 3, kTableGenerateTable, QStringLiteral("Random NPC"));
    QVERIFY(treasure != nullptr && text != nullptr && table != nullptr);
    Choose(window.get(), TableWindowFrame::kSpecificationPage);
    TableSpecFrame* spec = Spec(window.get());
    QCOMPARE(spec->mList->topLevelItemCount(), 3);
    // Until a row is selected, Update is off and the level box is hidden.
    QVERIFY(!spec->mUpdateButton->isEnabled());
    QVERIFY(spec->mLevel->isHidden());

    // Selects the row that shows the given item. If none matches, the previous current row is
    // returned.
    auto select = [spec](DTableItem* item) {
        for (int i = 0; i < spec->mList->topLevelItemCount(); ++i)
            if (Row(spec->mList, i)->Item() == item)
                spec->mList->setCurrentItem(spec->mList->topLevelItem(i));
        return dynamic_cast<DTableListItem*>(spec->mList->currentItem());
    };
    DTableListItem* row = select(treasure);
    // For treasure the level reads as EL and may go down to -999.
    QCOMPARE(spec->TextLevel->text(), QStringLiteral("EL:"));
    QCOMPARE(spec->mLevel->minimum(), -999);
    spec->mLevel->setValue(3);
    spec->mUpdateButton->click();
    QCOMPARE(row->text(4), QStringLiteral("EL 3"));
    QCOMPARE(treasure->MiscLevel(), 3);
    // A level of 0 stores nothing, and the details column goes blank.
    spec->mLevel->setValue(0);
    spec->mUpdateButton->click();
    QCOMPARE(row->text(4), QString());

    row = select(text);
    // For text rows the same box is labelled Order. The kind column still shows Text.
    QCOMPARE(spec->TextLevel->text(), QStringLiteral("Order:"));
    spec->mLevel->setValue(2);
    spec->mUpdateButton->click();
    QCOMPARE(row->text(4), QStringLiteral("Order 2"));
    QCOMPARE(row->text(2), QStringLiteral("Text"));

    row = select(table);
    QVERIFY(spec->mLevel->isHidden());
    QVERIFY(spec->mRace->isHidden());
    QVERIFY(!spec->mUpdateButton->isEnabled());

    // Rows made on Rules show here when the page is shown again.
    Choose(window.get(), TableWindowFrame::kRulesPage);
    AddRow(page, 4, kTableGenerateText, QStringLiteral("Hail"));
    Choose(window.get(), TableWindowFrame::kSpecificationPage);
    QCOMPARE(spec->mList->topLevelItemCount(), 4);
}

// A monster row keeps its hit dice only when they differ from the monster's own.
void TableTest::monsterRowsStoreTheirHitDice()
{
    int hitDice = 0;
    int maxHitDice = 0;
    const QString monster = AdvancingMonster(hitDice, maxHitDice);
    if (monster.isEmpty())
        QFAIL("no monster of the staged installation advances by hit dice");
    auto window = NewWindow();
    DTableItem* item = AddRow(Rules(window.get()), 1, kTableGenerateMonster, monster);
    QVERIFY(item != nullptr);
    Choose(window.get(), TableWindowFrame::kSpecificationPage);
    TableSpecFrame* spec = Spec(window.get());
    spec->mList->setCurrentItem(spec->mList->topLevelItem(0));
    QCOMPARE(spec->TextLevel->text(), QStringLiteral("HD:"));
    // The hit-dice box runs from the monster's own hit dice up to its race's maximum, and starts
    // at its own.
    QCOMPARE(spec->mLevel->minimum(), hitDice);
    QCOMPARE(spec->mLevel->maximum(), maxHitDice);
    QCOMPARE(spec->mLevel->value(), hitDice);
    // Clamps 8 between one above the own hit dice and the maximum. For example, own 2 and maximum
    // 6 give 6, while own 1 and maximum 20 give 8.
    const int advanced = qBound(hitDice + 1, 8, maxHitDice);
    spec->mLevel->setValue(advanced);
    spec->mUpdateButton->click();
    QCOMPARE(item->MiscLevel(), advanced);
    QCOMPARE(spec->mList->topLevelItem(0)->text(4), QStringLiteral("HD %1").arg(advanced));
    // Its own hit dice store nothing.
    spec->mLevel->setValue(hitDice);
    spec->mUpdateButton->click();
    // Going back to the monster's own hit dice stores 0 and blanks the column.
    QCOMPARE(item->MiscLevel(), 0);
    QCOMPARE(spec->mList->topLevelItem(0)->text(4), QString());
}

// A character row stores only the level, race and alignment that differ from the character's own.
void TableTest::characterRowsStoreWhatDiffers()
{
    auto window = NewWindow();
    // The name is matched by prefix against the installation's character documents.
    DTableItem* item = AddRow(Rules(window.get()), 1, kTableGenerateCharacter, QStringLiteral("Human, Fighter, 1st Level"));
    QVERIFY(item != nullptr);
    Choose(window.get(), TableWindowFrame::kSpecificationPage);
    TableSpecFrame* spec = Spec(window.get());
    spec->mList->setCurrentItem(spec->mList->topLevelItem(0));
    QCOMPARE(spec->TextLevel->text(), QStringLiteral("Level:"));
    QVERIFY(!spec->mRace->isHidden());
    QVERIFY(spec->mRace->count() > 0);
    QVERIFY(spec->mAlignment->count() > 0);
    const int ownLevel = spec->mLevel->value();
    const QString ownRace = spec->mRace->currentText();
    const int ownAlignment = Util::GetCurrentItemData(spec->mAlignment);
    // Character levels stop at 20.
    QCOMPARE(spec->mLevel->maximum(), 20);

    // The character's own values store nothing.
    spec->mUpdateButton->click();
    QCOMPARE(item->MiscLevel(), 0);
    QVERIFY(item->MiscRace() == nullptr);
    QCOMPARE(item->MiscAlignment(), 0);
    QCOMPARE(spec->mList->topLevelItem(0)->text(4), QString());

    // Level 5 and another alignment.
    spec->mLevel->setValue(5);
    // Tries each alignment until one's data differs from the character's own, leaving that one
    // selected.
    int other = -1;
    for (int i = 0; i < spec->mAlignment->count(); ++i) {
        spec->mAlignment->setCurrentIndex(i);
        if (Util::GetCurrentItemData(spec->mAlignment) != ownAlignment) {
            other = i;
            break;
        }
    }
    QVERIFY(other >= 0);
    const QString alignment = spec->mAlignment->currentText();
    spec->mUpdateButton->click();
    // A level equal to the character's own stores 0, so the expected value depends on the level
    // being 5 already.
    QCOMPARE(item->MiscLevel(), ownLevel == 5 ? 0 : 5);
    QCOMPARE(spec->mList->topLevelItem(0)->text(4), QStringLiteral("Lvl 5; ") + alignment);
    // The alignment is stored as the text shown in the box.
    QCOMPARE(QString(item->AlignmentText()), alignment);

    // Only another race: its name alone; selecting the row again presets it.
    spec->mLevel->setValue(ownLevel);
    Util::SetCurrentItemWithData(spec->mAlignment, ownAlignment);
    int race = -1;
    for (int i = 0; i < spec->mRace->count(); ++i)
        if (spec->mRace->itemText(i) != ownRace) {
            race = i;
            break;
        }
    QVERIFY(race >= 0);
    spec->mRace->setCurrentIndex(race);
    const QString raceName = spec->mRace->currentText();
    spec->mUpdateButton->click();
    QCOMPARE(spec->mList->topLevelItem(0)->text(4), raceName);
    QVERIFY(item->MiscRace() != nullptr);
    // Clearing the selection and selecting again makes the page reload the row, which shows that
    // the stored race is read back into the box.
    spec->mList->setCurrentItem(nullptr);
    spec->mList->setCurrentItem(spec->mList->topLevelItem(0));
    QCOMPARE(spec->mRace->currentText(), raceName);
}

// A row whose document cannot be read keeps the details it carries.
void TableTest::unreadableDocumentsKeepTheirDetails()
{
    FCRef<DTable> table(new DTable);
    FCRef<DTableItem> item(new DTableItem);
    item->setGenerate(kTableGenerateCharacter);
    // A file object made here for a character file that the test never writes.
    FCRef<DFileObject> missing(DObjectManager::CreateFileObject(kObjectTypeCharacter, QUuid(), FCString("Nobody.chr")));
    item->setGenerateData(missing.get(), FCString());
    item->setMiscData(6, nullptr, 5, FCString("Lawful Neutral"));
    table->AddItem(item.get());
    auto window = NewWindow(table.get());
    Choose(window.get(), TableWindowFrame::kSpecificationPage);
    TableSpecFrame* spec = Spec(window.get());
    // The column is built from the stored details alone, so "Lvl 6;" shows without the document.
    QCOMPARE(spec->mList->topLevelItem(0)->text(4).left(6), QStringLiteral("Lvl 6;"));
    spec->mList->setCurrentItem(spec->mList->topLevelItem(0));
    // Without the document there is nothing to compare against, so the level box hides and Update
    // is off.
    QVERIFY(spec->mLevel->isHidden());
    QVERIFY(!spec->mUpdateButton->isEnabled());
    // Calling Update directly still leaves level 6 and alignment 5 as they were.
    spec->Update();
    QCOMPARE(item->MiscLevel(), 6);
    QCOMPARE(item->MiscAlignment(), 5);
    // On Rules the row loads without a document of its own selected.
    Choose(window.get(), TableWindowFrame::kRulesPage);
    Rules(window.get())->mList->setCurrentItem(Rules(window.get())->mList->topLevelItem(0));
    // On Rules, such a row can still be selected and updated.
    QVERIFY(Rules(window.get())->mUpdateButton->isEnabled());
}

// At the window's size the documents to pick from show ten rows at least.
void TableTest::theDocumentListShowsTenRows()
{
    auto window = NewWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    TableMainFrame* page = Rules(window.get());
    page->mGenerateList->clear();
    // Thirty names without a comma give thirty top-level leaves. The two-digit padding keeps them
    // in numeric order.
    for (int i = 0; i < 30; ++i)
        page->InsertDocumentName(QStringLiteral("Monster %1").arg(i, 2, 10, QLatin1Char('0')));
    // processEvents lets the list lay out its items before their rectangles are measured.
    QApplication::processEvents();
    QTreeWidget* list = page->mGenerateList;
    const QRect viewport = list->viewport()->rect();
    int whole = 0;
    // Counts only rows whose whole rectangle lies inside the viewport. A row that is partly cut
    // off does not count.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (viewport.contains(list->visualItemRect(list->topLevelItem(i))))
            ++whole;
    QVERIFY2(whole >= 10, qPrintable(QString::number(whole)));
}

// A text row's box, at the window's size, shows a sentence: it reaches to the right edge of
// the fields and holds thirty letters at least.
void TableTest::theTextBoxTakesTheWidth()
{
    auto window = NewWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    TableMainFrame* page = Rules(window.get());
    ChooseKind(page, kTableGenerateText);
    QTRY_VERIFY(page->mString->isVisible());
    // Settled waits for the layout to finish before any widths are read.
    QVERIFY(Settled(window.get()));
    const QString sentence = QStringLiteral("A wandering merchant and his mule");
    QVERIFY2(page->mString->width() >= page->mString->fontMetrics().horizontalAdvance(sentence),
             qPrintable(QString::number(page->mString->width())));
    const QWidget* fields = page->mString->parentWidget();
    const int right = page->mString->geometry().right();
    // The gap to the right edge of the parent may be at most twice the style's right layout margin
    // plus one pixel.
    QVERIFY2(fields->width() - right <= 2 * fields->style()->pixelMetric(QStyle::PM_LayoutRightMargin) + 1,
             qPrintable(QStringLiteral("%1 of %2").arg(right).arg(fields->width())));
}

// A new window opens on Rules with a roll of one die and no modifier, and a loaded table shows its
// own roll.
void TableTest::aNewWindowShowsRulesAndTheRoll()
{
    auto window = NewWindow();
    TableWindowFrame* frame = window->GetFrame();
    QCOMPARE(frame->GetCurrentPage(), int(TableWindowFrame::kRulesPage));
    QCOMPARE(frame->mRollCount->value(), 1);
    QCOMPARE(frame->mRollModifier->value(), 0);
    QVERIFY(frame->mRollDie->count() > 1);
    // A new table counts as changed until it is saved.
    QVERIFY(window->getHasChanged());
    // A loaded table's roll shows.
    FCRef<DTable> table(new DTable);
    table->setCount(3);
    table->setDie(6);
    table->setModifier(-2);
    auto second = NewWindow(table.get());
    // Setup runs again after the flag is lowered. The check below shows that filling the roll
    // widgets from the table does not count as a change.
    second->setHasChanged(false);
    second->Setup();
    QCOMPARE(second->GetFrame()->mRollCount->value(), 3);
    QCOMPARE(Util::GetCurrentItemData(second->GetFrame()->mRollDie), 6);
    QCOMPARE(second->GetFrame()->mRollModifier->value(), -2);
    QVERIFY(!second->getHasChanged());
}

// Switching pages leaves the flag down; each edit of the roll or the notes raises it and writes
// through to the table.
void TableTest::theChangedFlagRisesOnlyOnAChange()
{
    auto window = NewWindow();
    TableWindowFrame* frame = window->GetFrame();
    window->setHasChanged(false);
    // The Notes page is visited twice, so showing a page that was already built is covered too.
    for (int page : {TableWindowFrame::kNotesPage, TableWindowFrame::kSpecificationPage, TableWindowFrame::kNotesPage,
                     TableWindowFrame::kStatBlockPage}) {
        Choose(window.get(), page);
        QVERIFY2(!window->getHasChanged(), qPrintable(QString::number(page)));
    }
    frame->mRollCount->setValue(2);
    QVERIFY(window->getHasChanged());
    QCOMPARE(window->GetTable()->Count(), 2);

    window->setHasChanged(false);
    // The die box lists dice as "d" followed by the number of sides.
    const int index = frame->mRollDie->findText(QStringLiteral("d20"));
    QVERIFY(index >= 0);
    frame->mRollDie->setCurrentIndex(index);
    // activated is emitted by hand because setCurrentIndex alone does not run the frame's die
    // handler.
    emit frame->mRollDie->activated(index);
    QVERIFY(window->getHasChanged());
    QCOMPARE(window->GetTable()->Die(), 20);

    window->setHasChanged(false);
    frame->mRollModifier->setValue(5);
    QVERIFY(window->getHasChanged());

    window->setHasChanged(false);
    Choose(window.get(), TableWindowFrame::kNotesPage);
    auto* notes = static_cast<TableNotesFrame*>(frame->GetPage(TableWindowFrame::kNotesPage));
    notes->mNotes->insertPlainText(QStringLiteral("x"));
    QVERIFY(window->getHasChanged());
    QCOMPARE(QString(window->GetTable()->Notes()), QStringLiteral("x"));
}

// A saved table loads back whole, and saving it again gives the same bytes.
void TableTest::saveAndReloadKeepTheTable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Encounters.tbl"));
    QByteArray first;
    {
        auto window = NewWindow();
        TableMainFrame* page = Rules(window.get());
        QVERIFY(AddRow(page, 1, kTableGenerateText, QStringLiteral("Wolves")) != nullptr);
        QVERIFY(AddRow(page, 2, kTableGenerateTable, QStringLiteral("Random NPC")) != nullptr);
        window->GetFrame()->mRollCount->setValue(2);
        window->GetFrame()->mRollModifier->setValue(1);
        Choose(window.get(), TableWindowFrame::kNotesPage);
        static_cast<TableNotesFrame*>(window->GetFrame()->GetPage(TableWindowFrame::kNotesPage))
            ->mNotes->setPlainText(QStringLiteral("Night only"));
        QVERIFY(window->GetFrame()->saveToFile(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        first = file.readAll();
    }
    TableWindow window(nullptr, nullptr, false, {});
    QVERIFY(window.load(path));
    DTable* table = window.GetTable();
    QCOMPARE(table->GetItemArray().GetSize(), 2);
    QCOMPARE(table->Count(), 2);
    QCOMPARE(table->Modifier(), 1);
    QCOMPARE(QString(table->Notes()), QStringLiteral("Night only"));
    QCOMPARE(window.GetFrame()->mRollCount->value(), 2);
    QCOMPARE(Rules(&window)->mList->topLevelItemCount(), 2);
    // Loading does not raise the changed flag.
    QVERIFY(!window.getHasChanged());
    const QString again = QDir(dir.path()).filePath(QStringLiteral("Again.tbl"));
    QVERIFY(window.GetFrame()->saveToFile(again));
    QFile file(again);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Byte equality shows the round trip loses nothing the file holds.
    QCOMPARE(file.readAll(), first);
    // A file of another kind does not load and leaves the window as it was.
    QFile bad(dir.filePath(QStringLiteral("Bad.tbl")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a table");
    bad.close();
    // A file with the wrong content fails to load, and the window keeps the same table object.
    QVERIFY(!window.GetFrame()->loadFromFile(bad.fileName()));
    QCOMPARE(window.GetTable(), table);
    // A folder that cannot be written fails the save.
    QVERIFY(!window.GetFrame()->saveToFile(dir.filePath(QStringLiteral("missing/None.tbl"))));
}

// A table rolling a die the die box does not list (a file may hold any) shows that die, and
// Save and Export keep it: saved unchanged, the file is the same to the byte.
void TableTest::aDieTheBoxDoesNotListIsKept_data()
{
    QTest::addColumn<int>("sides");
    // 7 and 10000 are dice the box does not list. d20 is listed and serves as the control case.
    QTest::newRow("d7") << 7;
    QTest::newRow("d10000") << 10000;
    QTest::newRow("a listed d20") << 20;
}

void TableTest::aDieTheBoxDoesNotListIsKept()
{
    QFETCH(int, sides);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Odd Dice.tbl"));
    {
        // The fixture is written by DTable itself rather than through the window, so the
        // comparisons below measure the window against it.
        FCRef<DTable> table(new DTable);
        table->setName(FCString("Odd Dice"));
        table->setCount(2);
        table->setDie(sides);
        table->setModifier(1);
        QVERIFY(table->SaveToFile(FCString(path)));
    }
    const QByteArray fixture = ReadFile(path);
    QVERIFY(!fixture.isEmpty());

    TableWindow window(nullptr, nullptr, false, {});
    QVERIFY(window.load(path));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QComboBox* die = window.GetFrame()->mRollDie;
    // The odd die becomes the box's current entry.
    QCOMPARE(die->currentText(), QStringLiteral("d%1").arg(sides));
    QCOMPARE(die->findText(QStringLiteral("d%1").arg(sides)), die->currentIndex());
    // The listed dice are all still there.
    QVERIFY(die->findText(QStringLiteral("d6")) >= 0 && die->findText(QStringLiteral("d100")) >= 0);

    QVERIFY(ChooseFileEntry(&window, {QStringLiteral("mSaveAction")}));
    // The menu click takes effect through events, so QTRY waits for the file to match.
    QTRY_COMPARE(ReadFile(path), fixture);
    QCOMPARE(window.GetTable()->Die(), sides);

    const QString exported = dir.filePath(QStringLiteral("Odd Dice.xml"));
    UIFileDialog::SetHook([exported](const UIFileDialog::Request&) { return exported; });
    // The guard clears the hook even when a check returns early, so later tests get the real
    // dialog back.
    const auto restore = qScopeGuard([] { UIFileDialog::SetHook({}); });
    QVERIFY(ChooseFileEntry(&window, {QStringLiteral("mExportMenu"), QStringLiteral("mExportXmlAction")}));
    QTRY_VERIFY(QFile::exists(exported));
    const QByteArray xml = ReadFile(exported);
    // The export writes the roll as count, die and signed modifier.
    QVERIFY2(xml.contains(QStringLiteral("<roll>2d%1+1</roll>").arg(sides).toUtf8()), xml.constData());
    // Exporting leaves the saved table file untouched.
    QCOMPARE(ReadFile(path), fixture);
}

void TableTest::exportWritesOnlyTheExport()
{
    QTemporaryDir dir;
    auto window = NewWindow();
    QVERIFY(AddRow(Rules(window.get()), 1, kTableGenerateText, QStringLiteral("Owlbear")) != nullptr);
    const QString base = dir.filePath(QStringLiteral("goblins"));
    UIFileDialog::SetHook([base](const UIFileDialog::Request&) { return base; });
    // Export 0 is given a name with no extension; the check below expects goblins.xml to appear.
    window->GetFrame()->exportAs(0);
    // A name with an extension keeps it; a refused style dialog writes no HTML.
    UIFileDialog::SetHook([&dir](const UIFileDialog::Request&) { return dir.filePath(QStringLiteral("goblins.txt")); });
    window->GetFrame()->exportAs(0);
    UIFileDialog::SetHook([&dir](const UIFileDialog::Request&) { return dir.filePath(QStringLiteral("refused")); });
    // The single-shot timer runs once exportAs(1) has entered its dialog's event loop. It waits
    // for the modal style dialog and rejects it.
    QTimer::singleShot(0, [] {
        QDialog* style = nullptr;
        if (QTest::qWaitFor([&style] { return (style = qobject_cast<QDialog*>(QApplication::activeModalWidget())); }))
            style->reject();
    });
    window->GetFrame()->exportAs(1);
    UIFileDialog::SetHook({});
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("goblins.txt"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("refused.html"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("refused"))));
    // Exporting never saves the table itself.
    QVERIFY(!QFile::exists(base + QStringLiteral(".tbl")));
    QFile file(base + QStringLiteral(".xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    QVERIFY(xml.startsWith("<?xml"));
    QVERIFY(xml.contains("Owlbear"));
    // The XML export refers to the stat block stylesheet.
    QVERIFY(xml.contains("Stat Block.xsl"));
}

void TableTest::statBlockFollowsTheTable()
{
    auto window = NewWindow();
    window->GetFrame()->mRollCount->setValue(1);
    // The stat block is rebuilt whenever its page is shown, so the row added on Rules must appear
    // after switching back.
    Choose(window.get(), TableWindowFrame::kStatBlockPage);
    auto* block = static_cast<TableStatblockFrame*>(window->GetFrame()->GetPage(TableWindowFrame::kStatBlockPage));
    QVERIFY(!block->mStatBlock->toPlainText().contains(QStringLiteral("Owlbear")));
    Choose(window.get(), TableWindowFrame::kRulesPage);
    QVERIFY(AddRow(Rules(window.get()), 7, kTableGenerateText, QStringLiteral("Owlbear")) != nullptr);
    Choose(window.get(), TableWindowFrame::kStatBlockPage);
    QVERIFY(block->mStatBlock->toPlainText().contains(QStringLiteral("Owlbear")));
    // BlockText drops tabs and newlines: "a\tb\nc" becomes "abc".
    QCOMPARE(TableStatblockFrame::BlockText(QStringLiteral("a\tb\nc")), QStringLiteral("abc"));
}

void TableTest::helpTopicsAndPageBounds()
{
    auto window = NewWindow();
    TableWindowFrame* frame = window->GetFrame();
    // Each page's help id, listed in page order.
    const int topics[] = {5022, 5023, 5024, 5025};
    for (int page = 0; page < TableWindowFrame::kPageCount; ++page)
        QCOMPARE(frame->GetPage(page)->GetHelpId(), topics[page]);
    // Showing a page past the last one leaves no page current (-1) and hides every page.
    frame->ShowPage(7);
    QCOMPARE(frame->GetCurrentPage(), -1);
    for (int page = 0; page < TableWindowFrame::kPageCount; ++page)
        QVERIFY(frame->GetPage(page)->isHidden());
    // Asked for help with no page current, the frame only has to return.
    frame->DisplayHelp();
    frame->ShowPage(-1);
    QCOMPARE(frame->GetCurrentPage(), -1);
    // A modal window has no Save.
    TableWindow modal(nullptr, nullptr, true, {});
    bool save = false;
    // Only an entry that is both enabled and visible counts as a Save.
    for (QAction* action : modal.fileMenu()->actions())
        if (action->text().contains(QStringLiteral("Save")) && action->isEnabled() && action->isVisible())
            save = true;
    QVERIFY(!save);
}

void TableTest::screenshot()
{
    const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    // Without the screenshot folder variable the test is skipped, not failed.
    if (shots.isEmpty())
        QSKIP("no screenshot folder");
    auto window = NewWindow();
    window->setFileName(QStringLiteral("Forest Encounters"));
    window->setCaptionWithFileName();
    TableMainFrame* page = Rules(window.get());
    window->GetFrame()->mRollCount->setValue(1);
    Util::SetCurrentItemWithData(window->GetFrame()->mRollDie, 20);
    // Runs the frame's die handler directly once the box has been set by its data.
    window->GetFrame()->TableRollDieChanged(0);
    AddRow(page, 1, kTableGenerateText, QStringLiteral("Tracks of a large cat"));
    AddRow(page, 2, kTableGenerateCharacter, QStringLiteral("Human, Fighter, 1st Level"));
    AddRow(page, 3, kTableGenerateTable, QStringLiteral("Random NPC"));
    int hitDice = 0;
    int maxHitDice = 0;
    const QString monster = AdvancingMonster(hitDice, maxHitDice);
    // The monster row is added only when a monster qualifies, so the pictures do not fail for lack
    // of one.
    if (!monster.isEmpty())
        AddRow(page, 4, kTableGenerateMonster, monster);
    // The Wolves row gets a 2d6 count and a range result of 5 to 20.
    ChooseCount(page, kTableCountDice);
    page->mCountNumber->setValue(2);
    Util::SetCurrentItemWithData(page->mCountDie, 6);
    page->mResult->setCurrentIndex(1);
    emit page->mResult->activated(1);
    page->mResultNumber->setValue(5);
    page->mResultNumberTo->setValue(20);
    ChooseKind(page, kTableGenerateText);
    page->mString->setText(QStringLiteral("Wolves"));
    page->mAddButton->click();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    page->mList->setCurrentItem(RowNamed(page->mList, QStringLiteral("Wolves")));
    QVERIFY(Settled(window.get()));
    QVERIFY(window->grab().save(shots + QStringLiteral("/table-window-rules.png")));
    Choose(window.get(), TableWindowFrame::kSpecificationPage);
    TableSpecFrame* spec = Spec(window.get());
    // The loop continues past a match, so the last character row is the one that stays selected.
    for (int i = 0; i < spec->mList->topLevelItemCount(); ++i)
        if (Row(spec->mList, i)->Item()->Generate() == kTableGenerateCharacter)
            spec->mList->setCurrentItem(spec->mList->topLevelItem(i));
    spec->mLevel->setValue(5);
    spec->mUpdateButton->click();
    // Each grab waits for the layout to settle first, so the picture shows the finished page.
    QVERIFY(Settled(window.get()));
    QVERIFY(window->grab().save(shots + QStringLiteral("/table-window-details.png")));
    Choose(window.get(), TableWindowFrame::kNotesPage);
    static_cast<TableNotesFrame*>(window->GetFrame()->GetPage(TableWindowFrame::kNotesPage))
        ->mNotes->setPlainText(QStringLiteral("Roll once per hour of travel in the forest, twice at night."));
    QVERIFY(Settled(window.get()));
    QVERIFY(window->grab().save(shots + QStringLiteral("/table-window-notes.png")));
    Choose(window.get(), TableWindowFrame::kStatBlockPage);
    QVERIFY(Settled(window.get()));
    QVERIFY(window->grab().save(shots + QStringLiteral("/table-window-statblock.png")));
}
