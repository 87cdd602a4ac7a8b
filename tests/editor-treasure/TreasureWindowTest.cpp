/*
 * Tests the treasure editor window: its three pages, the Edit and Remove buttons, save and reload,
 * failed saves and exports, modal windows, help topics and the stat block. File dialogs are
 * answered through the UIFileDialog hook, help requests through the EditorHelp hook, and modal
 * dialogs through tworld's Accept/RejectNextModal. cleanup clears both hooks and requires the
 * report count to match the one taken in init. A test that expects reports raises
 * gWindowReportsBefore to the new count before it ends. NewWindow builds each window on a given or
 * new treasure and lowers its changed flag, so every test starts unchanged.
 */
#include "tests/editor-treasure/TreasureWindowTest.h"

#include "tests/common/CutCaptions.h"
#include "tests/common/Settle.h"

#include "tests/common/Shot.h"
#include "tests/common/ClickRow.h"
#include "System/DOptions.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/ReportRecorder.h"
#include "tests/editor-treasure/TreasureTestSupport.h"
#include "tests/editor-treasure/TreasureWorld.h"
#include "System/UIFileDialog.h"
#include "editor/common/PrintStyleDialog.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTreasure.h"
#include "editor/help/EditorHelp.h"
#include "core/records/DItem.h"
#include "editor/treasure/TreasurePages.h"
#include "editor/treasure/TreasureWindow.h"
#include "editor/treasure/TreasureWindowFrame.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <memory>
#include <unistd.h>

namespace {
// Baseline report count, checked by cleanup; tests that expect a report move it forward.
int gWindowReportsBefore = 0;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, so a missing file compares as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The next file dialogs answer with these names, in order.
void AnswerFileDialogs(const QStringList& names)
{
    // The queue is shared, so every copy of the hook takes from the same list. Once it runs out,
    // each further dialog gets an empty name.
    auto queue = std::make_shared<QStringList>(names);
    UIFileDialog::SetHook([queue](const UIFileDialog::Request&) { return queue->isEmpty() ? QString() : queue->takeFirst(); });
}

// A hoard of coins, two items and notes.
DTreasure* SampleTreasure()
{
    auto* treasure = new DTreasure;
    // 120 gp plus a 10 gp gem and a 250 gp art item make 380 gp. The 7 silver adds the part shown
    // by the "+" in "380+ gp".
    treasure->SetCurrencyAmount(kCoinGold, 120);
    treasure->SetCurrencyAmount(kCoinSilver, 7);
    const FCRef<DItem> items[] = {FCRef<DItem>(MakeItem(kItemGem, QStringLiteral("Eye Agate"), 10)),
                                  FCRef<DItem>(MakeItem(kItemArt, QStringLiteral("Silver Ewer"), 250))};
    for (const FCRef<DItem>& item : items)
        treasure->AddItem(item.get());
    treasure->SetNotes(FCString(QStringLiteral("Under the altar")));
    return treasure;
}

std::unique_ptr<TreasureWindow> NewWindow(DTreasure* treasure = nullptr, bool modal = false)
{
    auto window = std::make_unique<TreasureWindow>(nullptr, nullptr, modal, Qt::Window);
    // The treasure is set before Setup. Without one, the window keeps its own new treasure.
    if (treasure != nullptr)
        window->SetTreasure(treasure);
    window->Setup();
    // Lowered after Setup, so building the pages does not count as a change.
    window->setHasChanged(false);
    return window;
}

TreasureMainFrame* MainPage(TreasureWindow* window)
{
    return static_cast<TreasureMainFrame*>(window->GetFrame()->GetPage(TreasureWindowFrame::kTreasurePage));
}

void Choose(TreasureWindow* window, int page) { window->GetFrame()->mCategoryList->setCurrentRow(page); }

bool IsDocument(const QString& name)
{
    // A name counts as a document when the object manager lists a treasure of that name.
    return DObjectManager::FindObject(kObjectSetTreasure, FCString(name), QUuid()) != nullptr;
}
} // namespace

void TreasureWindowTest::init() { gWindowReportsBefore = tworld::Reports().count(); }

void TreasureWindowTest::cleanup()
{
    UIFileDialog::SetHook({});
    EditorHelp::SetHook({});
    QCOMPARE(tworld::Reports().count(), gWindowReportsBefore);
}

void TreasureWindowTest::aNewWindowShowsAnEmptyTreasurePage()
{
    auto window = NewWindow();
    // A new window starts on the treasure page with an empty list and a 0 gp total.
    QCOMPARE(window->getFileName(), QStringLiteral("New Treasure"));
    QCOMPARE(window->GetFrame()->GetCurrentPage(), int(TreasureWindowFrame::kTreasurePage));
    TreasureMainFrame* page = MainPage(window.get());
    QVERIFY(!page->isHidden());
    QCOMPARE(page->mList->topLevelItemCount(), 0);
    QCOMPARE(page->mValue->text(), QStringLiteral("0 gp"));
    // Layout checks: the page sits at (115, 30), the frame is 715 wide, and the help pane below
    // holds at least three lines. The frame ends 11 pixels below the pane's bottom.
    QCOMPARE(page->pos(), QPoint(115, 30));
    // The pages above a help pane of several lines.
    QCOMPARE(window->GetFrame()->width(), 715);
    const auto* help = window->GetFrame()->findChild<QTextBrowser*>(QStringLiteral("mHelpText"));
    QVERIFY(help != nullptr);
    QVERIFY(help->height() >= 3 * help->fontMetrics().lineSpacing());
    QCOMPARE(window->GetFrame()->height(), help->geometry().bottom() + 11);
}

// Edit and Remove act on the clicked row: off in an empty window and in a filled one until a
// row is clicked.
void TreasureWindowTest::editAndRemoveFollowTheClickedRow()
{
    for (const bool filled : {false, true}) {
        // For the empty case, the FCRef holds null and the window makes its own treasure.
        FCRef<DTreasure> treasure(filled ? SampleTreasure() : nullptr);
        auto window = NewWindow(treasure.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        TreasureMainFrame* page = MainPage(window.get());
        QCOMPARE(page->mList->topLevelItemCount() > 0, filled);
        // Both buttons stay off until a row is clicked, whether the list is empty or filled, while
        // Add is always on.
        QVERIFY2(!page->mEditButton->isEnabled(), filled ? "filled" : "empty");
        QVERIFY2(!page->mRemoveButton->isEnabled(), filled ? "filled" : "empty");
        QVERIFY(page->mAddButton->isEnabled());
        SaveShot(window.get(), filled ? QStringLiteral("treasure-filled-nothing-chosen") : QStringLiteral("treasure-empty"));
        if (filled) {
            QTreeWidgetItem* row = page->mList->topLevelItem(0);
            // The first top-level row is followed down to a leaf, and expandAll makes that leaf
            // visible so it can be clicked.
            while (row->childCount() > 0)
                row = row->child(0);
            page->mList->expandAll();
            QVERIFY(ClickRow(page->mList, row));
            QVERIFY(page->mRemoveButton->isEnabled());
        }
    }
}

void TreasureWindowTest::switchingPagesKeepsTheList()
{
    FCRef<DTreasure> treasure(SampleTreasure());
    auto window = NewWindow(treasure.get());
    TreasureMainFrame* page = MainPage(window.get());
    QTreeWidgetItem* first = page->mList->topLevelItem(0);
    QVERIFY(first != nullptr);
    // Choosing a page hides the treasure page and shows that one, and choosing back reverses it.
    Choose(window.get(), TreasureWindowFrame::kNotesPage);
    QVERIFY(page->isHidden());
    QVERIFY(!window->GetFrame()->GetPage(TreasureWindowFrame::kNotesPage)->isHidden());
    Choose(window.get(), TreasureWindowFrame::kTreasurePage);
    QVERIFY(!page->isHidden());
    QVERIFY(window->GetFrame()->GetPage(TreasureWindowFrame::kNotesPage)->isHidden());
    // The same row object is still first after the switch, so the list was not rebuilt.
    QCOMPARE(page->mList->topLevelItem(0), first);
    QCOMPARE(page->mValue->text(), QStringLiteral("380+ gp"));
}

void TreasureWindowTest::anIndexOutsideThePagesShowsNoPage()
{
    auto window = NewWindow();
    EditorHelp::SetHook([](const QString&, int) { QFAIL("help without a page"); });
    // -1, 3 and 7 all lie outside the pages. The Notes page is shown first each time, so every
    // index must move away from a visible page.
    for (int index : {-1, 3, 7}) {
        window->GetFrame()->ShowPage(TreasureWindowFrame::kNotesPage);
        window->GetFrame()->ShowPage(index);
        QCOMPARE(window->GetFrame()->GetCurrentPage(), -1);
        for (int page = 0; page < TreasureWindowFrame::kPageCount; ++page)
            QVERIFY(window->GetFrame()->GetPage(page)->isHidden());
        // With no page shown, help must not reach the hook, which fails the test if called.
        window->GetFrame()->DisplayHelp();
    }
}

void TreasureWindowTest::saveReloadSaveIsByteIdentical()
{
    const QString folder = tworld::AppPath() + QStringLiteral("/User/Treasure/");
    FCRef<DTreasure> treasure(SampleTreasure());
    auto window = NewWindow(treasure.get());
    // Notes typed before the save are committed with it.
    Choose(window.get(), TreasureWindowFrame::kNotesPage);
    auto* notes = static_cast<TreasureNotesFrame*>(window->GetFrame()->GetPage(TreasureWindowFrame::kNotesPage));
    notes->mNotes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes->mNotes, QStringLiteral(", left side"));
    AnswerFileDialogs({folder + QStringLiteral("Altar Hoard.trs")});
    QCOMPARE(window->saveAs(), FCResultSuccess);
    QVERIFY(!window->getHasChanged());
    // A save into the user treasure folder registers the file as a document under its base name.
    QVERIFY(IsDocument(QStringLiteral("Altar Hoard")));
    const QByteArray first = ReadAll(folder + QStringLiteral("Altar Hoard.trs"));
    QVERIFY(!first.isEmpty());

    TreasureWindow reloaded(nullptr, nullptr, false, Qt::Window);
    QVERIFY(reloaded.load(folder + QStringLiteral("Altar Hoard.trs")));
    QCOMPARE(QString(reloaded.GetTreasure()->GetNotes()), QStringLiteral("Under the altar, left side"));
    QCOMPARE(MainPage(&reloaded)->mValue->text(), QStringLiteral("380+ gp"));
    // Every page shown, so every page commits.
    for (int page : {1, 2, 0})
        Choose(&reloaded, page);
    AnswerFileDialogs({folder + QStringLiteral("Altar Hoard 2.trs")});
    QCOMPARE(reloaded.saveAs(), FCResultSuccess);
    QCOMPARE(ReadAll(folder + QStringLiteral("Altar Hoard 2.trs")), first);
}

void TreasureWindowTest::aFailedSaveKeepsTheOldFileAndAddsNoEntry()
{
    const QString folder = tworld::AppPath() + QStringLiteral("/Core/Treasure/");
    const QString path = folder + QStringLiteral("Locked Hoard.trs");
    FCRef<DTreasure> old(SampleTreasure());
    // The old file is written straight to the core folder, and it is not registered as a document.
    QVERIFY(old->SaveToFile(FCString(path)));
    const QByteArray before = ReadAll(path);
    QVERIFY(!IsDocument(QStringLiteral("Locked Hoard")));

    auto window = NewWindow();
    // The folder is made read-only and execute-only for its owner, so the save cannot write into
    // it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    AnswerFileDialogs({path});
    FCResult result = FCResultSuccess;
    {
        // Permissions do not stop the superuser; a full disk stops everyone.
        std::unique_ptr<FileSizeLimit> full;
        // The superuser ignores permissions, so for that user an 8-byte file size limit is set
        // around the save as well.
        if (geteuid() == 0)
            full = std::make_unique<FileSizeLimit>(8);
        result = window->saveAs();
    }
    // Write permission is given back before the checks, because a failing QCOMPARE returns at once
    // and would otherwise leave the folder locked.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The save fails, the old bytes stay, no document is added, and at least one report is raised.
    QCOMPARE(result, FCResultFailure);
    QCOMPARE(ReadAll(path), before);
    QVERIFY(!IsDocument(QStringLiteral("Locked Hoard")));
    QVERIFY(tworld::Reports().count() > gWindowReportsBefore);
    // The reports this test expects are taken into the baseline, so cleanup passes.
    gWindowReportsBefore = tworld::Reports().count();
}

void TreasureWindowTest::exportWritesOnlyTheExport()
{
    QTemporaryDir dir;
    FCRef<DTreasure> treasure(SampleTreasure());
    auto window = NewWindow(treasure.get());
    Choose(window.get(), TreasureWindowFrame::kNotesPage);
    auto* notes = static_cast<TreasureNotesFrame*>(window->GetFrame()->GetPage(TreasureWindowFrame::kNotesPage));
    notes->mNotes->setPlainText(QStringLiteral("Typed before the export"));

    // The first dialog answer has no extension and must be written as hoard.xml. The second keeps
    // its given ".txt" name.
    AnswerFileDialogs({dir.filePath(QStringLiteral("hoard")), dir.filePath(QStringLiteral("hoard.txt"))});
    window->exportAs(0);
    window->exportAs(0);
    const QByteArray xml = ReadAll(dir.filePath(QStringLiteral("hoard.xml")));
    QVERIFY(xml.startsWith("<?xml"));
    QVERIFY(xml.contains("Stat Block.xsl"));
    QVERIFY(xml.contains("Typed before the export"));
    QVERIFY(ReadAll(dir.filePath(QStringLiteral("hoard.txt"))).startsWith("<?xml"));
    // No file named plain "hoard" is left behind.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("hoard"))));

    // HTML: a refused style dialog writes nothing; an accepted one the page.
    AnswerFileDialogs({dir.filePath(QStringLiteral("refused")), dir.filePath(QStringLiteral("page"))});
    // A refused style dialog writes nothing: only the two earlier exports are in the folder.
    tworld::RejectNextModal();
    window->exportAs(1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("hoard.txt"), QStringLiteral("hoard.xml")}));
    QString style;
    // The accepted style dialog records its style file, which must not be empty.
    tworld::AcceptNextModal([&style](QDialog* dialog) {
        if (auto* styles = qobject_cast<PrintStyleDialog*>(dialog))
            style = styles->GetStyleFile();
    });
    window->exportAs(1);
    QVERIFY(!style.isEmpty());
    QVERIFY(ReadAll(dir.filePath(QStringLiteral("page.html"))).contains("Eye Agate"));
    // Exports add no documents and leave the window's name at "New Treasure".
    QVERIFY(!IsDocument(QStringLiteral("hoard")) && !IsDocument(QStringLiteral("page")));
    QCOMPARE(window->getFileName(), QStringLiteral("New Treasure"));
}

void TreasureWindowTest::failedSavesAndExportsSayWhy_data()
{
    // Each row gives save or export, an optional file size limit (0 for none), a file name that is
    // relative to a temporary folder unless it starts with '/', and the text the reason must
    // contain.
    QTest::addColumn<bool>("exporting");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // A full disk stands in for any write the system refuses. No one, not even the superuser,
    // makes a file in /sys, so the temporary file beside the target cannot be made there; the
    // reason is then the system's text, whatever it is (empty column).
    QTest::newRow("save onto a full disk") << false << 8 << "Hoard.trs"
                                           << "File too large";
    QTest::newRow("save where no temporary file can be made") << false << 0 << "/sys/Hoard.trs"
                                                              << "";
    QTest::newRow("export onto a full disk") << true << 8 << "Hoard.xml"
                                             << "File too large";
    QTest::newRow("export where no temporary file can be made") << true << 0 << "/sys/Hoard.xml"
                                                                << "";
}

void TreasureWindowTest::failedSavesAndExportsSayWhy()
{
    QFETCH(bool, exporting);
    QFETCH(int, limit);
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Absolute names are used as given, and relative ones are placed in the temporary folder.
    const QString path = name.startsWith(QLatin1Char('/')) ? name : dir.filePath(name);
    if (name.startsWith(QLatin1Char('/')) && !QFileInfo(QFileInfo(name).path()).isDir())
        QSKIP("no /sys on this system");
    FCRef<DTreasure> treasure(SampleTreasure());
    auto window = NewWindow(treasure.get());
    // The changed flag is raised first, so the test can check that a failure leaves it raised.
    window->setHasChanged(true);
    AnswerFileDialogs({path});
    {
        // The size limit covers only the save or export inside this block.
        std::unique_ptr<FileSizeLimit> full;
        if (limit > 0)
            full = std::make_unique<FileSizeLimit>(rlim_t(limit));
        if (exporting)
            window->findChild<QAction*>(QStringLiteral("mExportXmlAction"))->trigger();
        else
            QCOMPARE(window->saveAs(), FCResultFailure);
    }
    // No file is left at the target, and exactly one report was raised.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(tworld::Reports().count(), gWindowReportsBefore + 1);
    const FCReport::Message& report = tworld::Reports().messages.last();
    QCOMPARE(report.title, exporting ? QStringLiteral("Export") : QStringLiteral("Save"));
    // The report must begin with the stated wording followed by the full path.
    QVERIFY2(report.text.startsWith((exporting ? QStringLiteral("Couldn't export to ") : QStringLiteral("Couldn't save file ")) +
                                    path),
             qPrintable(report.text));
    // The reason follows the first line: the given words, or any that are not the toolkit's
    // empty "Unknown error".
    const QString why = report.text.section(QStringLiteral("\n\n"), 1);
    QVERIFY2(!why.isEmpty() && !why.contains(QStringLiteral("Unknown error")), qPrintable(report.text));
    QVERIFY2(why.contains(reason), qPrintable(report.text));
    QCOMPARE(window->getHasChanged(), true);
    gWindowReportsBefore = tworld::Reports().count();
}

void TreasureWindowTest::exportNeverReplacesTheDocumentOrAFileUnasked()
{
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("hoard.trs"));
    const QString existing = dir.filePath(QStringLiteral("rep.xml"));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old export");
    }
    FCRef<DTreasure> treasure(SampleTreasure());
    auto window = NewWindow(treasure.get());
    AnswerFileDialogs({document});
    QCOMPARE(window->saveAs(), FCResultSuccess);
    const QByteArray saved = ReadAll(document);
    QAction* exportXml = window->findChild<QAction*>(QStringLiteral("mExportXmlAction"));
    QVERIFY(exportXml != nullptr);

    // The document's own file is refused, whatever the dialog asked; the dialog is told the
    // extension, so that it asks about replacing the name that is really written.
    QList<UIFileDialog::Request> requests;
    // Each call installs a hook that records the dialog's request and answers with the given name.
    // requests outlives the hook because cleanup clears the hook.
    const auto answer = [&requests](const QString& name) {
        UIFileDialog::SetHook([&requests, name](const UIFileDialog::Request& request) {
            requests.append(request);
            return name;
        });
    };
    // Answering with the document's own path is refused with a report, and the saved document
    // keeps its bytes.
    answer(document);
    exportXml->trigger();
    QCOMPARE(requests.size(), 1);
    // The dialog was told the "xml" extension.
    QCOMPARE(requests.last().defaultSuffix, QStringLiteral("xml"));
    QCOMPARE(ReadAll(document), saved);
    QCOMPARE(tworld::Reports().count(), gWindowReportsBefore + 1);
    QCOMPARE(tworld::Reports().messages.last().title, QStringLiteral("Export"));
    QVERIFY2(tworld::Reports().messages.last().text.startsWith(document + QStringLiteral(" is this document's own file")),
             qPrintable(tworld::Reports().messages.last().text));

    // A dialog that hands back "rep" without the extension: the window asks about rep.xml,
    // and No writes nothing.
    answer(dir.filePath(QStringLiteral("rep")));
    // The answer "rep" is extended to rep.xml, which already exists. The question defaults to No,
    // and No keeps the old bytes.
    tworld::Reports().answerNext(QMessageBox::No);
    exportXml->trigger();
    QCOMPARE(tworld::Reports().count(), gWindowReportsBefore + 2);
    QCOMPARE(tworld::Reports().messages.last().text, existing + QStringLiteral(" already exists.\nDo you want to replace it?"));
    QCOMPARE(tworld::Reports().messages.last().defaultButton, QMessageBox::No);
    QCOMPARE(ReadAll(existing), QByteArray("old export"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("hoard.trs"), QStringLiteral("rep.xml")}));

    // Yes replaces it with the export.
    tworld::Reports().answerNext(QMessageBox::Yes);
    exportXml->trigger();
    QVERIFY(ReadAll(existing).startsWith("<?xml"));
    QCOMPARE(ReadAll(document), saved);
    QCOMPARE(window->getFileName(), document);
    gWindowReportsBefore = tworld::Reports().count();
}

void TreasureWindowTest::modalWindowsOnlyPrintAndExport()
{
    for (bool modal : {false, true}) {
        auto window = NewWindow(nullptr, modal);
        const auto enabled = [&window](const char* name) {
            auto* action = window->findChild<QAction*>(QLatin1String(name));
            return action != nullptr && action->isEnabled();
        };
        // A modal window has Save and Save As off. Print, Print Preview and the Export menu stay
        // on either way.
        QCOMPARE(enabled("mSaveAction"), !modal);
        QCOMPARE(enabled("mSaveAsAction"), !modal);
        QVERIFY(enabled("mPrintAction"));
        QVERIFY(enabled("mPrintPreviewAction"));
        QVERIFY(window->findChild<QMenu*>(QStringLiteral("mExportMenu"))->isEnabled());
    }
}

void TreasureWindowTest::typedNotesShowOnTheStatBlock()
{
    auto window = NewWindow();
    Choose(window.get(), TreasureWindowFrame::kNotesPage);
    auto* notes = static_cast<TreasureNotesFrame*>(window->GetFrame()->GetPage(TreasureWindowFrame::kNotesPage));
    // Typing marks the window changed and reaches the treasure's notes straight away. The angle
    // brackets and ampersand must read as text on the stat block.
    QTest::keyClicks(notes->mNotes, QStringLiteral("Guarded by <three> ogres & a dog"));
    QVERIFY(window->getHasChanged());
    QCOMPARE(QString(window->GetTreasure()->GetNotes()), QStringLiteral("Guarded by <three> ogres & a dog"));
    Choose(window.get(), TreasureWindowFrame::kStatBlockPage);
    auto* block = static_cast<TreasureStatblockFrame*>(window->GetFrame()->GetPage(TreasureWindowFrame::kStatBlockPage));
    QVERIFY(block->mStatBlock->toPlainText().contains(QStringLiteral("Guarded by <three> ogres & a dog")));
}

void TreasureWindowTest::theChangedFlagRisesOnlyOnAChange()
{
    FCRef<DTreasure> treasure(SampleTreasure());
    auto window = NewWindow(treasure.get());
    // Moving between pages must not mark the window changed.
    for (int page : {1, 0, 1, 2, 1, 0})
        Choose(window.get(), page);
    QVERIFY(!window->getHasChanged());

    TreasureMainFrame* page = MainPage(window.get());
    // Each modal dialog is refused in turn, for Add, for editing the Gold row and for editing Eye
    // Agate, and none of these marks a change.
    tworld::RejectNextModal();
    page->slotAddItem();
    Select(page->mList, FindRow(page->mList, QStringLiteral("Gold")));
    tworld::RejectNextModal();
    page->slotEditItem();
    Select(page->mList, FindRow(page->mList, QStringLiteral("Eye Agate")));
    tworld::RejectNextModal();
    page->slotEditItem();
    QVERIFY(!window->getHasChanged());

    // Eye Agate is still selected, so Remove takes it out. The window is marked changed and one
    // item remains.
    page->slotRemoveItem();
    QVERIFY(window->getHasChanged());
    QCOMPARE(window->GetTreasure()->GetItemArray().GetSize(), 1);
}

void TreasureWindowTest::helpAsksForThePagesTopic()
{
    QList<int> topics;
    EditorHelp::SetHook([&topics](const QString&, int topic) { topics << topic; });
    TreasureWindow window(nullptr, nullptr, false, Qt::Window);
    // Before Setup there is no page, so help must not be asked for.
    window.GetFrame()->DisplayHelp();
    QVERIFY(topics.isEmpty());
    window.Setup();
    // Clicking Help on pages 0, 1 and 2 asks for one topic each, in that order.
    for (int page : {0, 1, 2}) {
        Choose(&window, page);
        QTest::mouseClick(window.GetFrame()->mHelpButton, Qt::LeftButton);
    }
    QCOMPARE(topics, (QList<int>{5019, 5020, 5021}));
    // Each topic must have its page among the help files in the source tree.
    for (int topic : topics)
        QVERIFY(QFile::exists(QStringLiteral(VALTOR_SOURCE_DIR "/app/share/Help/ValtorHelp/%1.html").arg(topic)));
}

void TreasureWindowTest::blockTextDropsLineFeedsAndBreaksAtAtSigns()
{
    // The tab, carriage return and line feed are dropped, "@" becomes "<br>", and the HTML tags
    // stay: "<b>a</b>\tb@c\r\n" reads "<b>a</b>b<br>c". The 200 x's pass through unchanged.
    QCOMPARE(TreasureStatblockFrame::BlockText(QStringLiteral("<b>a</b>\tb@c\r\n") + QString(200, QLatin1Char('x'))),
             QStringLiteral("<b>a</b>b<br>c") + QString(200, QLatin1Char('x')));
}

// A curse's description longer than the list's column is wide reads whole, on further lines.
void TreasureWindowTest::aCurseDescriptionReadsWhole()
{
    FCRef<DTreasure> treasure(SampleTreasure());
    FCRef<DItem> cursed(MakeCursedItem(QStringLiteral("Stone of Ill Luck"), kLongDrawback));
    treasure->AddItem(cursed.get());
    auto window = NewWindow(treasure.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTreeWidget* list = MainPage(window.get())->mList;
    // The description is its own row, found by its full text, and is wider than column 0 before
    // the cut check runs.
    QTreeWidgetItem* description = FindRow(list, kLongDrawback);
    QVERIFY(description != nullptr);
    QVERIFY(list->fontMetrics().horizontalAdvance(kLongDrawback) > list->columnWidth(0));
    const QStringList cut = CutCellsScrolled(list, QStringLiteral("Treasure"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    QVERIFY(SaveShot(window.get(), QStringLiteral("treasure-window-curse")));
}

void TreasureWindowTest::screenshot()
{
    const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (shots.isEmpty())
        QSKIP("no screenshot folder");
    FCRef<DTreasure> treasure(SampleTreasure());
    // The sword can be null if the dialog offers no Longsword, and it is then left out of the
    // picture.
    const FCRef<DItem> sword(MakeMagicLongsword(2));
    if (sword != nullptr)
        treasure->AddItem(sword.get());
    FCRef<DItem> cursed(MakeCursedItem(QStringLiteral("Stone of Ill Luck")));
    treasure->AddItem(cursed.get());
    treasure->SetCurrencyAmount(kCoinCopper, 340);
    auto window = NewWindow(treasure.get());
    window->setFileName(QStringLiteral("Dragon Hoard"));
    window->setCaptionWithFileName();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    Select(MainPage(window.get())->mList, FindRow(MainPage(window.get())->mList, QStringLiteral("Eye Agate")));
    QVERIFY(Settled(window.get()));
    QVERIFY(window->grab().save(shots + QStringLiteral("/treasure-window.png")));
    Choose(window.get(), TreasureWindowFrame::kStatBlockPage);
    QVERIFY(Settled(window.get()));
    QVERIFY(window->grab().save(shots + QStringLiteral("/treasure-window-block.png")));
}
