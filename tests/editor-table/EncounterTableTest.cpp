/*
 * Exercises the table editor and the table generator on the bundled road encounter table. One test
 * loads the table document into a TableWindow, checks the rules page rows, and checks that every
 * non-text row on the specification page finds its document. The others drive a TableFrame:
 * RoadLeaf selects the Road leaf, and rolls under a fixed seed repeat until every result kind, or
 * four result groups, is listed. Rolled files must load and be listed for clean-up, and shown
 * names must fit their column. Each test holds a ReportRecorder and expects no reports, and
 * pictures are saved only when VALTOR_SCREENSHOT_DIR is set.
 */
#include "tests/editor-table/EncounterTableTest.h"

#include "System/FCRandom.h"
#include "tests/common/CutCaptions.h"
#include "tests/common/Settle.h"
#include "tests/common/ReportRecorder.h"
#include "generator/TableFrame.h"
#include "core/character/DCharacter.h"
#include "editor/common/EditorListItems.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTableListItem.h"
#include "core/documents/DTreasure.h"
#include "core/records/DRulesGuids.h"
#include "editor/table/TableMainFrame.h"
#include "editor/table/TableSpecFrame.h"
#include "editor/table/TableWindow.h"
#include "editor/table/TableWindowFrame.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTest>

namespace {

// Looked up in the core tables set by both window tests, theWindowShowsEveryRowAndItsDocument and
// pictures.
const QString kEncounter = QStringLiteral("Random Encounter, Road");
// The encounter's own texts; any other text result came through its NPC table.
const QSet<QString> kOwnTexts = {QStringLiteral("A patrol of road wardens asks the party its business."),
                                 QStringLiteral("A lone traveller of that calling shares the road for a while."),
                                 QStringLiteral("The road lies quiet."),
                                 QStringLiteral("A cache lies hidden under a milestone.")};

// Searches only two levels, a top-level "Random Encounter" node and then its "Road" child; gives
// null when either is missing, which every caller checks with QVERIFY.
QTreeWidgetItem* RoadLeaf(QTreeWidget* tree)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tree->topLevelItem(i);
        if (node->text(0) != QStringLiteral("Random Encounter"))
            continue;
        for (int j = 0; j < node->childCount(); ++j)
            if (node->child(j)->text(0) == QStringLiteral("Road"))
                return node->child(j);
    }
    return nullptr;
}

} // namespace

void EncounterTableTest::theWindowShowsEveryRowAndItsDocument()
{
    ReportRecorder reports;
    DFileObject* entry = DObjectManager::FindObject(kObjectSetTables, FCString(kEncounter), kSetCore);
    QVERIFY(entry != nullptr);
    TableWindow window(nullptr, nullptr, false, {});
    QVERIFY(window.load(entry->GetAccessFilePath()));
    window.setupForModeType(UIDocumentMode);
    QCOMPARE(window.GetFrame()->mRollCount->value(), 1);

    auto* rules = static_cast<TableMainFrame*>(window.GetFrame()->GetPage(TableWindowFrame::kRulesPage));
    // Each row becomes range, count, kind and name joined by spaces; sorting only orders the
    // failure message, since contains needs no order.
    QStringList rows;
    for (int i = 0; i < rules->mList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = rules->mList->topLevelItem(i);
        rows << row->text(0) + QLatin1Char(' ') + row->text(1) + QLatin1Char(' ') + row->text(2) + QLatin1Char(' ') +
                    row->text(3);
    }
    rows.sort();
    // Two expected rows share the range 1-20, so one range can hold more than one result; counts
    // appear as written, such as "2d4", "2-5" or "/10".
    for (const QString& row :
         {QStringLiteral("1-20 2d4 Monster Goblin, 1st-Level Warrior"), QStringLiteral("1-20 1 Treasure Empty Hoard"),
          QStringLiteral("21-35 2-5 Monster Wolf"), QStringLiteral("46-55 /10 Monster Human Warrior Skeleton"),
          QStringLiteral("56-70 1d4+1 Character Human, Fighter, 1st Level"),
          QStringLiteral("71-85 1 Table Random NPC, Class - Neutral"),
          QStringLiteral("100 1 Text A cache lies hidden under a milestone.")})
        QVERIFY2(rows.contains(row), qPrintable(row + QStringLiteral(" not among\n") + rows.join(QLatin1Char('\n'))));

    // Every monster and character row reads its document: the page offers its fields.
    window.GetFrame()->mCategoryList->setCurrentRow(TableWindowFrame::kSpecificationPage);
    auto* details = static_cast<TableSpecFrame*>(window.GetFrame()->GetPage(TableWindowFrame::kSpecificationPage));
    // Both pages must list the same number of rows, which ties each detail row to a rules row.
    QCOMPARE(details->mList->topLevelItemCount(), rules->mList->topLevelItemCount());
    QSet<int> kinds;
    for (int i = 0; i < details->mList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<DTableListItem*>(details->mList->topLevelItem(i));
        QVERIFY(row != nullptr && row->Item() != nullptr);
        const DTableItem* item = row->Item();
        kinds.insert(item->Generate());
        details->mList->setCurrentItem(row);
        // The update button must be enabled for every kind but table rows.
        QCOMPARE(details->mUpdateButton->isEnabled(), item->Generate() != kTableGenerateTable);
        if (item->Generate() == kTableGenerateText)
            continue;
        // The lookup uses the row's own file object type, base name and set, so a row pointing at
        // a document that is not registered fails with its relative path.
        DFileObject* document = DObjectManager::FindObject(DFileObject::SetIdForType(item->getFileObject()->GetObjectType()),
                                                           item->getFileObject()->GetBaseFileName(),
                                                           item->getFileObject()->GetObjectSet());
        QVERIFY2(document != nullptr, qPrintable(item->getFileObject()->GetRelativeFilePath()));
    }
    // All five generate kinds must occur among the rows for this test to cover each branch above.
    QCOMPARE(kinds, (QSet<int>{kTableGenerateMonster, kTableGenerateCharacter, kTableGenerateTreasure, kTableGenerateTable,
                               kTableGenerateText}));
    // Selecting rows on the details page must not mark the document as changed.
    QVERIFY(!window.getHasChanged());
    QCOMPARE(reports.count(), 0);
}

void EncounterTableTest::rollingYieldsEveryKind()
{
    ReportRecorder reports;
    TableFrame panel;
    QTreeWidgetItem* leaf = RoadLeaf(panel.mList);
    QVERIFY(leaf != nullptr);
    QCOMPARE(leaf->text(1), QStringLiteral("1d100"));
    panel.mList->setCurrentItem(leaf);

    // Every kind of result, each monster, character and treasure with a document that reads.
    QSet<QString> seen;
    // The fixed seed makes the rolls repeat from run to run; the loop ends after 200 rolls or as
    // soon as all five kinds have been seen.
    FC::SeedRandom(38);
    for (int roll = 0; roll < 200 && seen.size() < 5; ++roll) {
        panel.Generate();
        // Results are grouped under top-level items named by kind, and every child must be a
        // SortCountListItem with an item and a count of at least one.
        for (int g = 0; g < panel.mGenerateList->topLevelItemCount(); ++g) {
            QTreeWidgetItem* group = panel.mGenerateList->topLevelItem(g);
            for (int i = 0; i < group->childCount(); ++i) {
                auto* row = dynamic_cast<SortCountListItem*>(group->child(i));
                QVERIFY(row != nullptr && row->getItem() != nullptr);
                QVERIFY(row->Count() >= 1);
                const QString kind = group->text(0);
                // A text that is one of kOwnTexts counts as Text; any other text is a class name
                // from the NPC table and counts as Table, so "Fighter" must find "Human, Fighter,
                // 1st Level" among the characters, looked up with a null set.
                if (kind == QStringLiteral("Text")) {
                    if (kOwnTexts.contains(row->text(0))) {
                        seen.insert(kind);
                    } else {
                        // A class name from the NPC table: one of the classes with pre-built humans.
                        QVERIFY2(DObjectManager::FindObject(kObjectSetCharacters,
                                                            FCString(QStringLiteral("Human, %1, 1st Level").arg(row->text(0))),
                                                            QUuid()) != nullptr,
                                 qPrintable(row->text(0)));
                        seen.insert(QStringLiteral("Table"));
                    }
                    continue;
                }
                seen.insert(kind);
                QVERIFY(row->GetFileObject() != nullptr);
                const FCString path = row->GetFileObject()->GetAccessFilePath();
                // Every rolled file must be among the panel's files to clean up.
                QVERIFY2(panel.FilesToCleanUp().contains(QString(path)), qPrintable(path));
                if (kind == QStringLiteral("Treasure")) {
                    // The third column of a treasure row must begin with "EL ", and the file must
                    // load as a DTreasure.
                    QVERIFY(row->text(2).startsWith(QStringLiteral("EL ")));
                    const FCRef<DTreasure> hoard(DTreasure::CreateFromFile(path));
                    QVERIFY2(hoard != nullptr, qPrintable(path));
                } else {
                    // Monster and character files both load through DCharacter::CreateFromFile;
                    // FCRef releases each one after its check.
                    const FCRef<DCharacter> character(DCharacter::CreateFromFile(path, false, nullptr));
                    QVERIFY2(character != nullptr, qPrintable(path));
                }
            }
        }
    }
    QCOMPARE(seen, (QSet<QString>{QStringLiteral("Monster"), QStringLiteral("Character"), QStringLiteral("Treasure"),
                                  QStringLiteral("Table"), QStringLiteral("Text")}));
    QCOMPARE(reports.count(), 0);
}

void EncounterTableTest::resultNamesShowWholeAtTheDefaultSize()
{
    ReportRecorder reports;
    TableFrame panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTreeWidgetItem* leaf = RoadLeaf(panel.mList);
    QVERIFY(leaf != nullptr);
    // The parent is expanded and the list scrolled so that the leaf has an on-screen rect to click
    // at its centre.
    leaf->parent()->setExpanded(true);
    panel.mList->scrollToItem(leaf);
    QTest::mouseClick(panel.mList->viewport(), Qt::LeftButton, {}, panel.mList->visualItemRect(leaf).center());
    QTest::mouseClick(panel.mAppendBox, Qt::LeftButton);
    // Appended rolls until pre-built characters, monsters and treasure are all listed.
    FC::SeedRandom(38);
    // Stops after 200 clicks or at four groups; the comparison that follows requires exactly four.
    for (int roll = 0; roll < 200 && panel.mGenerateList->topLevelItemCount() < 4; ++roll)
        QTest::mouseClick(panel.mGenerateButton, Qt::LeftButton);
    QCOMPARE(panel.mGenerateList->topLevelItemCount(), 4);
    // Waits for the layout to settle before any column width or font width is measured.
    QVERIFY(Settled(&panel));
    QTreeWidget* list = panel.mGenerateList;
    // A rolled text longer than the list is wide reads whole, on further lines.
    bool longText = false;
    // longText turns true if any text row is wider than column 0, so the check for cut cells below
    // really covers wrapped text.
    for (int g = 0; g < list->topLevelItemCount(); ++g)
        if (list->topLevelItem(g)->text(0) == QStringLiteral("Text"))
            for (int i = 0; i < list->topLevelItem(g)->childCount(); ++i)
                longText = longText ||
                           list->fontMetrics().horizontalAdvance(list->topLevelItem(g)->child(i)->text(0)) > list->columnWidth(0);
    QVERIFY(longText);
    // Every cell whose text would be cut, even after scrolling, is returned; the list must be
    // empty.
    const QStringList cut = CutCellsScrolled(list, QStringLiteral("Table Generator"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // The names of monsters, characters and treasure.
    for (int g = 0; g < list->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = list->topLevelItem(g);
        if (group->text(0) == QStringLiteral("Text"))
            continue;
        for (int i = 0; i < group->childCount(); ++i) {
            const QString name = group->child(i)->text(0);
            // Needs two indentation steps, one for the group and one for the child, plus the text
            // width: an indentation of 20 and a name 150 wide need 190.
            const int needed = 2 * list->indentation() + list->fontMetrics().horizontalAdvance(name);
            QVERIFY2(list->columnWidth(0) >= needed, qPrintable(name));
        }
    }
    QCOMPARE(reports.count(), 0);
    // The default-size picture is saved only when the folder is given; the checks above run either
    // way.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(panel.grab().save(folder + QStringLiteral("/encounter-table-generator-default.png")));
}

void EncounterTableTest::pictures()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    // Without a folder this whole test is skipped, as it does nothing but save pictures.
    if (folder.isEmpty())
        QSKIP("no screenshot folder");
    ReportRecorder reports;
    DFileObject* entry = DObjectManager::FindObject(kObjectSetTables, FCString(kEncounter), kSetCore);
    QVERIFY(entry != nullptr);
    TableWindow window(nullptr, nullptr, false, {});
    QVERIFY(window.load(entry->GetAccessFilePath()));
    window.setupForModeType(UIDocumentMode);
    // Fixed sizes keep the saved pictures the same from run to run.
    window.resize(820, 520);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.grab().save(folder + QStringLiteral("/encounter-table.png")));
    window.GetFrame()->mCategoryList->setCurrentRow(TableWindowFrame::kSpecificationPage);
    QVERIFY(Settled(&window));
    QVERIFY(window.grab().save(folder + QStringLiteral("/encounter-table-details.png")));
    window.close();

    // Appended rolls until monsters, characters, treasure and texts are all listed.
    TableFrame panel;
    QTreeWidgetItem* leaf = RoadLeaf(panel.mList);
    QVERIFY(leaf != nullptr);
    panel.mList->setCurrentItem(leaf);
    // Checked directly rather than clicked, as this panel is not shown until after the rolls.
    panel.mAppendBox->setChecked(true);
    FC::SeedRandom(38);
    for (int roll = 0; roll < 200 && panel.mGenerateList->topLevelItemCount() < 4; ++roll)
        panel.Generate();
    QCOMPARE(panel.mGenerateList->topLevelItemCount(), 4);
    // Expanded before the grab so that the child rows appear in the picture.
    panel.mGenerateList->expandAll();
    panel.resize(760, 520);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(panel.grab().save(folder + QStringLiteral("/encounter-table-generator.png")));
    // The second main tab is saved as the block picture once it has settled.
    panel.mMainTabs->setCurrentIndex(1);
    QVERIFY(Settled(&panel));
    QVERIFY(panel.grab().save(folder + QStringLiteral("/encounter-table-generator-block.png")));
    QCOMPARE(reports.count(), 0);
}
