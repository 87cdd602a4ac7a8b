/*
 * Qt Test cases that drive UIDocWindow's close, save, save-as, load, exec and menu paths through a
 * TestWindow whose TestFrame holds one line of text and can be made to fail its save in several
 * ways. Each test first queues answers: message-box buttons in a ReportRecorder and chosen paths
 * in a FileDialogRecorder. It then calls the window and checks the files on disk, the window's
 * flags and counters, the RecordingManager's events and the recorded messages. All tests share one
 * temporary folder, made the program's path in initTestCase, and a process-wide file-dialog hook
 * that cancels every dialog unless a test installs its own. Tests that set a user path, TMPDIR,
 * the umask or a real-dialog hook put them back before they end, so later tests see the defaults
 * again.
 */
#include "System/DOptions.h"
#include "System/FCFile.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestMount.h"
#include "tests/common/SyncFaults.h"
#include "System/Style.h"
#include "System/UIDocFrame.h"
#include "System/UIDocWindow.h"
#include "System/UIFileDialog.h"
#include "System/UIWindowManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <vector>
#include <sys/stat.h>

namespace {
// A character-like document: its content is one line of text.
class TestFrame : public UIDocFrame
{
public:
    using UIDocFrame::UIDocFrame;
    // The extension, filter and folder are what the tests expect the window to append to chosen
    // names ('chr'), hand to the dialog ('Character (*.chr)') and create under the user's folder
    // ('Characters').
    QString getDefaultExtension() override { return QStringLiteral("chr"); }
    QString getDefaultFilter() override { return QStringLiteral("Character (*.chr)"); }
    QString getDefaultDirectory() override { return QStringLiteral("Characters"); }
    // documentName starts empty, which the window turns into its placeholder file name when it
    // proposes a name; folders are passed through as the dialog's places.
    QString getDocumentName() override { return documentName; }
    QStringList getDocumentFolders() override { return folders; }
    // Reads the whole file as the content and returns false only when the file can't be opened,
    // which the load tests use for a missing file.
    bool loadFromFile(const QString& path) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        content = file.readAll();
        return true;
    }
    // Three ways of writing, chosen in order: through FCFile when throughFCFile is set, a full
    // write followed by afterSave when that hook is set, otherwise a plain write that failSave
    // cuts short. The path is the one the window hands over, and the failure tests show it is not
    // the document's own file, since a failed write here leaves the old file whole.
    bool saveToFile(const QString& path) override
    {
        if (throughFCFile) {
            // A frame that looks at no result: its file tells the window what went wrong.
            FCFile file{FCString(path)};
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(content);
            file.close();
            return true;
        }
        // Success needs every byte written; afterSave runs whether the write worked or not, so a
        // test can change the disk's state between the frame's copy and the window's next step.
        if (afterSave) {
            QFile file(path);
            const bool written = file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
            file.close();
            afterSave();
            return written;
        }
        // Plain write: false if the file can't be opened, otherwise true only when the whole
        // content was written.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // A failing save has already written part of the document.
        if (failSave) {
            file.write("half");
            return false;
        }
        return file.write(content) == content.size();
    }
    // Records each requested export kind in order; the menu test expects XML to pass kind 0 and
    // HTML kind 1.
    void exportAs(int kind) override { exports.append(kind); }

    // Every save writes 'Valeros' unless a test changes it, so reading it back shows which save
    // reached the disk.
    QByteArray content = "Valeros";
    QString documentName;
    QStringList folders;
    // failSave makes the plain write leave 'half' in the file and report failure.
    bool failSave = false;
    // throughFCFile makes saveToFile return true once the file opened, whatever the write did, so
    // a failed write is not reported by the frame's result.
    bool throughFCFile = false;
    // Runs once the frame wrote its copy, before the window replaces the document.
    std::function<void()> afterSave;
    QList<int> exports;
};

class TestWindow : public UIDocWindow
{
public:
    // Flags default to 0x1B, which the menu test expects to enable every File entry but Save As.
    // The file name starts as the placeholder 'New Character', which the close question and
    // proposed names use.
    explicit TestWindow(unsigned flags = 0x1B, QWidget* parent = nullptr) : UIDocWindow(parent, "TestWindow")
    {
        createMenu(flags, 1);
        setFileName(QStringLiteral("New Character"));
        // setDocFrame is what the window saves and loads through; withoutAFrame shows the window's
        // own defaults when none is set. The frame is also the central widget so the window shows
        // it.
        frame = new TestFrame(this, "frame");
        setDocFrame(frame);
        setCentralWidget(frame);
        setStyle(GetStyle(1));
        centerInParent();
    }
    // Counters in place of real accept and reject work, so tests can tell which path a close or
    // exec took.
    void acceptData() override { ++accepted; }
    void rejectData() override { ++rejected; }
    // Counts each caption refresh before doing the base work; loadAndCaption uses it to show that
    // setting the same changed state twice refreshes once.
    void setCaptionWithFileName() override
    {
        ++captions;
        UIDocWindow::setCaptionWithFileName();
    }

    TestFrame* frame;
    int accepted = 0;
    int rejected = 0;
    int captions = 0;
};

// Records each manager callback as a name and window in arrival order, so tests can count events
// such as 'closed', 'file' or 'saveFailed'.
class RecordingManager : public UIWindowManager
{
public:
    void windowMinimized(UIDocWindowBase* w) override { events.append({QStringLiteral("minimized"), w}); }
    void windowClosed(UIDocWindowBase* w) override { events.append({QStringLiteral("closed"), w}); }
    void documentFileChanged(UIDocWindowBase* w) override { events.append({QStringLiteral("file"), w}); }
    void windowOpened(UIDocWindowBase* w) override { events.append({QStringLiteral("opened"), w}); }
    void windowActivated(UIDocWindowBase* w) override { events.append({QStringLiteral("activated"), w}); }
    // A failed save is recorded with no window and answered with 0.
    int saveFailed() override
    {
        events.append({QStringLiteral("saveFailed"), nullptr});
        return 0;
    }
    // Counts recorded events with the given name, whatever their order.
    int count(const QString& name) const
    {
        return int(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.first == name; }));
    }
    QList<QPair<QString, UIDocWindowBase*>> events;
};

// Answers file dialogs from a queue ("" cancels) and keeps what they were asked.
class FileDialogRecorder
{
public:
    // The hook captures this recorder: each request is kept in order, and answers are taken from
    // the front of the queue, a null answer or an empty queue meaning Cancel.
    FileDialogRecorder()
    {
        UIFileDialog::SetHook([this](const UIFileDialog::Request& request) {
            requests.append(request);
            if (answers.empty())
                return QString();
            const QString answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    // Tests never fall back to a real, blocking dialog.
    ~FileDialogRecorder()
    {
        UIFileDialog::SetHook([](const UIFileDialog::Request&) { return QString(); });
    }
    QList<UIFileDialog::Request> requests;
    std::deque<QString> answers;
};

// Returns '<missing>' when the file can't be opened, so a comparison with expected content fails
// with a visible marker rather than matching an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
}

// Test slots run in declaration order and share mDir; each test builds its own window, recorders
// and temporary folders and drops them when it ends.
class DocWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Makes the shared folder the program's path: the default document folder
    // (mDir/User/Characters) and the shipped 'Core' folders in later tests lie under it.
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        DOptions::SetAppPath(mDir.path());
        // Styles are started before any TestWindow is built because its constructor applies
        // GetStyle(1); cleanupTestCase ends them after the last test.
        StartUpStyles();
        // Default hook: every file dialog cancels, so no test can block on a real one.
        UIFileDialog::SetHook([](const UIFileDialog::Request&) { return QString(); });
    }

    void cleanupTestCase() { ShutDownStyles(); }

    // Each row gives the window mode, the button answering the close question, the name the file
    // dialog returns (empty cancels) and whether the frame's save fails. It also gives the
    // expected outcome: whether the window closes, its close result, the accept and reject counts
    // and how many file dialogs were asked.
    void closeQuestion_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("closeResult");
        QTest::addColumn<int>("accepted");
        QTest::addColumn<int>("rejected");
        QTest::addColumn<int>("dialogs");
        // Worked row: mode 0 answered Yes with 'hero' asks one file dialog, saves mDir/hero.chr,
        // closes with result 1 and accepts once; with a failing save it stays open with result 0.
        // In the mode 1 rows Yes accepts and No rejects without any file dialog.
        const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel, escape = QMessageBox::Escape;
        QTest::newRow("document yes saves") << 0 << yes << "hero" << false << true << 1 << 1 << 0 << 1;
        QTest::newRow("document yes, dialog cancelled") << 0 << yes << "" << false << false << 0 << 0 << 0 << 1;
        QTest::newRow("document yes, save fails") << 0 << yes << "hero" << true << false << 0 << 0 << 0 << 1;
        QTest::newRow("document no") << 0 << no << "" << false << true << 0 << 0 << 1 << 0;
        QTest::newRow("document cancel") << 0 << cancel << "" << false << false << 0 << 0 << 0 << 0;
        QTest::newRow("document escape") << 0 << escape << "" << false << false << 0 << 0 << 0 << 0;
        QTest::newRow("dialog yes accepts") << 1 << yes << "" << false << true << 1 << 1 << 0 << 0;
        QTest::newRow("dialog no rejects") << 1 << no << "" << false << true << 0 << 0 << 1 << 0;
        QTest::newRow("dialog cancel") << 1 << cancel << "" << false << false << 0 << 0 << 0 << 0;
        QTest::newRow("other dialog mode yes") << 2 << yes << "" << false << true << 1 << 1 << 0 << 0;
    }

    void closeQuestion()
    {
        QFETCH(int, mode);
        QFETCH(int, answer);
        QFETCH(QString, fileName);
        QFETCH(bool, saveFails);
        QFETCH(bool, closes);
        QFETCH(int, closeResult);
        QFETCH(int, accepted);
        QFETCH(int, rejected);
        QFETCH(int, dialogs);

        ReportRecorder reports;
        reports.answerNext(QMessageBox::StandardButton(answer));
        FileDialogRecorder files;
        // A null answer makes the dialog cancel; otherwise the chosen name lies in mDir without
        // extension, so the window has to add '.chr'.
        files.answers.push_back(fileName.isEmpty() ? QString() : mDir.filePath(fileName));
        RecordingManager manager;
        TestWindow window;
        window.setWindowManager(&manager);
        // The mode comes from the row: 0 in the 'document' rows, 1 in the 'dialog' rows, 2 in the
        // last row.
        window.setupForModeType(UIDocWindowModeType(mode));
        window.frame->failSave = saveFails;
        // Shown and exposed first, so close() goes through the window's close event and isVisible
        // afterwards tells whether the close was refused.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        window.close();
        QCOMPARE(window.isVisible(), !closes);
        QCOMPARE(int(window.getCloseResult()), closeResult);
        QCOMPARE(window.accepted, accepted);
        QCOMPARE(window.rejected, rejected);
        QCOMPARE(int(files.requests.size()), dialogs);
        // The manager hears of a close only when the window really closed.
        QCOMPARE(manager.count(QStringLiteral("closed")), closes ? 1 : 0);

        // In every row the first message is the close question; it names the placeholder file name
        // and has Yes as its default.
        const FCReport::Message& question = reports.messages.first();
        QCOMPARE(question.title, QStringLiteral("Save"));
        QCOMPARE(question.text, QStringLiteral("Save Changes to New Character?"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(question.defaultButton, QMessageBox::Yes);
        // A failed save adds a second message naming the chosen path with '.chr' added, tells the
        // manager once and keeps the changed flag. It leaves no hero.chr, since the frame's
        // half-written copy never became the document's file.
        if (saveFails) {
            QCOMPARE(reports.count(), 2);
            QVERIFY(reports.saw(QStringLiteral("Couldn't save file ") + mDir.filePath(QStringLiteral("hero.chr"))));
            QCOMPARE(manager.count(QStringLiteral("saveFailed")), 1);
            QVERIFY(window.getHasChanged());
            QVERIFY(!QFile::exists(mDir.filePath(QStringLiteral("hero.chr"))));
        }
        // A successful save wrote the frame's content; the file is removed so later rows start
        // without hero.chr.
        if (mode == 0 && closes && answer == QMessageBox::Yes) {
            QCOMPARE(readAll(mDir.filePath(QStringLiteral("hero.chr"))), QByteArray("Valeros"));
            QVERIFY(QFile::remove(mDir.filePath(QStringLiteral("hero.chr"))));
        }
    }

    // A window without a file name asks the shorter 'Save Changes?'; once unchanged it closes with
    // no question, so the message count stays at one.
    void closeQuestionTexts()
    {
        ReportRecorder reports;
        reports.answerNext(QMessageBox::Cancel);
        TestWindow window;
        window.setFileName(QString());
        QCOMPARE(window.closeWindow(), FCResultCancelled);
        QCOMPARE(reports.messages.last().text, QStringLiteral("Save Changes?"));

        window.setHasChanged(false);
        QCOMPARE(window.closeWindow(), FCResultSuccess);
        QCOMPARE(reports.count(), 1);
    }

    void windowDeletedDuringTheQuestion()
    {
        ReportRecorder reports;
        auto* window = new TestWindow;
        QPointer<TestWindow> guard(window);
        // The hook queues the window's deletion and answers Yes. guard is checked right after
        // closeWindow returns, so the deletion runs while closeWindow is still working; the test
        // expects it to end with Cancelled and leave the deleted window alone.
        FCReport::SetHook([window](const FCReport::Message&) {
            QMetaObject::invokeMethod(
                qApp, [window] { delete window; }, Qt::QueuedConnection);
            return QMessageBox::Yes;
        });
        QCOMPARE(window->closeWindow(), FCResultCancelled);
        QVERIFY(guard.isNull());
    }

    // Each row pairs the name chosen in the dialog with the name expected on disk: '.chr' is added
    // unless the name already ends in it, in any letter case, and a point inside the name or in a
    // folder name does not count as its extension.
    void saveAsAppendsTheExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "hero"
                                      << "hero.chr";
        QTest::newRow("own extension") << "hero.chr"
                                       << "hero.chr";
        // File > Open knows a document by its extension alone.
        QTest::newRow("other extension gets the kind's") << "hero.txt"
                                                         << "hero.txt.chr";
        QTest::newRow("version in the name") << "Bob.v2"
                                             << "Bob.v2.chr";
        QTest::newRow("own extension in capitals") << "hero.CHR"
                                                   << "hero.CHR";
        QTest::newRow("point only in the folder") << "v1.0/hero"
                                                  << "v1.0/hero.chr";
    }

    void saveAsAppendsTheExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QTemporaryDir target;
        // The 'v1.0' folder exists so the last row's path points into a real folder whose name
        // holds a point.
        QDir(target.path()).mkpath(QStringLiteral("v1.0"));
        ReportRecorder reports;
        FileDialogRecorder files;
        files.answers.push_back(target.filePath(chosen));
        RecordingManager manager;
        TestWindow window;
        window.setWindowManager(&manager);

        // After the save the window takes the saved path, extension included, as its file name. It
        // clears its changed and never-saved flags, titles itself with the file's name and tells
        // the manager once.
        QCOMPARE(window.saveAs(), FCResultSuccess);
        QCOMPARE(window.getFileName(), target.filePath(saved));
        QCOMPARE(readAll(target.filePath(saved)), QByteArray("Valeros"));
        QVERIFY(!window.getHasChanged());
        QVERIFY(!window.getHasNeverBeenSaved());
        QCOMPARE(window.windowTitle(), QFileInfo(saved).fileName());
        QCOMPARE(manager.count(QStringLiteral("file")), 1);
        // The dialog was given the frame's filter and opened in the user folder for its kind,
        // mDir/User/Characters, which saveAs created.
        QCOMPARE(files.requests.first().filter, QStringLiteral("Character (*.chr)"));
        QCOMPARE(files.requests.first().directory, mDir.path() + QStringLiteral("/User/Characters"));
        QVERIFY(QFileInfo(mDir.path() + QStringLiteral("/User/Characters")).isDir());
        QCOMPARE(reports.count(), 0);

        // Save writes to the same file again, without asking.
        window.frame->content = "Ezren";
        QCOMPARE(window.save(), FCResultSuccess);
        // Save with a known file opens no dialog, so the request count stays at one.
        QCOMPARE(files.requests.size(), 1);
        QCOMPARE(readAll(target.filePath(saved)), QByteArray("Ezren"));
    }

    void failedSaveKeepsTheOldFile()
    {
        QTemporaryDir target;
        const QString path = target.filePath(QStringLiteral("hero.chr"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old hero");
        }
        ReportRecorder reports;
        TestWindow window;
        window.setFileName(path);
        window.setHasNeverBeenSaved(false);
        window.frame->failSave = true;
        // failSave makes the frame write 'half' and fail, yet the file still reads 'old hero': the
        // frame wrote somewhere other than the document's file.
        QCOMPARE(window.save(), FCResultFailure);
        QCOMPARE(readAll(path), QByteArray("old hero"));
        QVERIFY(window.getHasChanged());
        QVERIFY(window.windowTitle().endsWith(QStringLiteral(" *")) || window.windowTitle().isEmpty());
        QCOMPARE(reports.messages.last().title, QStringLiteral("Save"));
        QCOMPARE(reports.messages.last().text, QStringLiteral("Couldn't save file ") + path);

        // A read-only file is not replaced, and the message says why. Root writes past permission
        // bits: the folder mounted read-only over itself refuses it too.
        window.frame->failSave = false;
        // Owner read only. If the file is still writable, as when running as root, the folder is
        // mounted read-only too. The mount is undone and the permission given back before the test
        // ends so QTemporaryDir can remove the folder.
        QFile::setPermissions(path, QFile::ReadOwner);
        std::unique_ptr<TestMount> readOnly;
        if (QFileInfo(path).isWritable()) {
            QString why;
            readOnly = TestMount::ReadOnly(target.path(), &why);
            QVERIFY2(readOnly != nullptr, qPrintable(why));
        }
        QCOMPARE(window.save(), FCResultFailure);
        QCOMPARE(readAll(path), QByteArray("old hero"));
        QVERIFY(reports.messages.last().text.startsWith(
            path + QStringLiteral("\n\nThis file is read only.  You must save to a different file name.")));
        readOnly.reset();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void saveIntoAFileInPlaceOfTheFolderIsRefused()
    {
        // A file where the document's folder should be: no user, root neither, can write there.
        QTemporaryDir target;
        // A plain file named 'Characters' stands where the document's folder would be, so no path
        // under it can be created.
        const QString blocker = target.filePath(QStringLiteral("Characters"));
        {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a folder");
        }
        const QString path = blocker + QStringLiteral("/hero.chr");
        ReportRecorder reports;
        TestWindow window;
        window.setFileName(path);
        window.setHasNeverBeenSaved(false);
        window.frame->content = "Ezren";
        // Save fails; the blocker keeps its bytes and the folder holds nothing else, so no scratch
        // or partial file was left beside it.
        QCOMPARE(window.save(), FCResultFailure);
        QCOMPARE(readAll(blocker), QByteArray("not a folder"));
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Characters"});
        QCOMPARE(reports.messages.last().title, QStringLiteral("Save"));
        // The message names the path and gives a reason after a blank line.
        QVERIFY(reports.messages.last().text.startsWith(QStringLiteral("Couldn't save file ") + path + QStringLiteral("\n\n")));
    }

    void saveOntoAFullDiskKeepsTheOldFile()
    {
        QTemporaryDir target;
        QTemporaryDir scratchRoot;
        const QString path = target.filePath(QStringLiteral("hero.chr"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old hero");
        }
        // Scratch folders are made under TMPDIR; this test looks at what is left there.
        const QByteArray oldTemp = qgetenv("TMPDIR");
        // TMPDIR points at an empty folder of the test's own, so after the save the test can check
        // that the scratch folder was removed.
        qputenv("TMPDIR", QFile::encodeName(scratchRoot.path()));
        ReportRecorder reports;
        RecordingManager manager;
        TestWindow window;
        window.setWindowManager(&manager);
        window.setFileName(path);
        window.setHasNeverBeenSaved(false);
        // Through FCFile the frame returns true even when its write fails, so the expected failure
        // has to come from the window's own check and not the frame's result.
        window.frame->throughFCFile = true;
        // 100000 bytes against a 4096-byte limit, so the write overflows long before its end.
        window.frame->content = QByteArray(100000, 'x');
        FCResult result;
        {
            // The disk fills up while the frame writes its copy.
            FileSizeLimit limit(4096);
            // The limit ends with this block, before TMPDIR is restored and before the retry
            // below.
            result = window.save();
        }
        // TMPDIR is set back, and removed if it was unset before, so later tests make scratch
        // folders in the usual place.
        qputenv("TMPDIR", oldTemp);
        if (oldTemp.isEmpty())
            qunsetenv("TMPDIR");
        QCOMPARE(result, FCResultFailure);
        QCOMPARE(readAll(path), QByteArray("old hero"));
        QVERIFY(window.getHasChanged());
        QCOMPARE(manager.count(QStringLiteral("saveFailed")), 1);
        // The message starts with the document's path, then gives the system's reason and the
        // scratch folder (valtor-save- under TMPDIR) that could not take the copy.
        const QString text = reports.messages.last().text;
        QVERIFY2(text.startsWith(QStringLiteral("Couldn't save file ") + path), qPrintable(text));
        // The system's own words, and the scratch folder that could not take the copy.
        QVERIFY2(text.contains(QStringLiteral("File too large")), qPrintable(text));
        QVERIFY2(text.contains(scratchRoot.path() + QStringLiteral("/valtor-save-")), qPrintable(text));
        // Nothing is left under TMPDIR: the failed scratch folder was removed.
        QVERIFY(QDir(scratchRoot.path()).isEmpty());

        // With room again the same save goes through.
        QCOMPARE(window.save(), FCResultSuccess);
        // With the limit gone the 100000 bytes reach the document's file in full.
        QCOMPARE(readAll(path), QByteArray(100000, 'x'));
    }

    // Ctrl+S while the disk loses the write: the document is not called saved, and the good
    // file stays.
    void aSaveTheDiskLostKeepsTheOldFileAndSaysWhy()
    {
        QTemporaryDir target;
        const QString path = target.filePath(QStringLiteral("hero.chr"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old hero");
        }
        ReportRecorder reports;
        RecordingManager manager;
        TestWindow window;
        window.setWindowManager(&manager);
        window.setFileName(path);
        window.setHasNeverBeenSaved(false);
        // Marked changed so Ctrl+S has something to save; the window is shown so the key reaches
        // its Save shortcut.
        window.setHasChanged(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            // The fault makes syncing report EIO; Calls() >= 1 shows the save synced at least once
            // while the fault was in place.
            SyncFault lost(EIO);
            QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(SyncFault::Calls() >= 1);
        }
        QCOMPARE(readAll(path), QByteArray("old hero"));
        // Hidden files are listed too, so a scratch copy left beside the document would show.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("hero.chr")});
        QVERIFY(window.getHasChanged());
        QCOMPARE(manager.count(QStringLiteral("saveFailed")), 1);
        QCOMPARE(reports.count(), 1);
        // The message is exactly the path and the system's text for EIO after a blank line.
        QCOMPARE(reports.messages.last().text,
                 QStringLiteral("Couldn't save file %1\n\n%2").arg(path, QString::fromLocal8Bit(std::strerror(EIO))));

        // Saved once the disk keeps it.
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        // The second Ctrl+S runs without the fault and writes the frame's content.
        QCOMPARE(readAll(path), QByteArray("Valeros"));
        QVERIFY(!window.getHasChanged());
    }

    void diskFillingUpBeforeTheCopyKeepsTheOldFile()
    {
        QTemporaryDir target;
        const QString path = target.filePath(QStringLiteral("hero.chr"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old hero");
        }
        ReportRecorder reports;
        TestWindow window;
        window.setFileName(path);
        window.setHasNeverBeenSaved(false);
        window.frame->content = QByteArray(100000, 'x');
        // The scratch copy is complete; then the disk is full for the document's own file.
        std::optional<FileSizeLimit> limit;
        // afterSave runs once the frame's scratch copy is written in full, and the limit starts
        // then, so only the step that brings the copy to the document's file meets it. The
        // optional lets the lambda start the limit and the test end it right after the save.
        window.frame->afterSave = [&limit] { limit.emplace(4096); };
        const FCResult result = window.save();
        limit.reset();
        QCOMPARE(result, FCResultFailure);
        QCOMPARE(readAll(path), QByteArray("old hero"));
        // Only hero.chr remains, hidden files included, so the interrupted step left no partial
        // file in the folder.
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("hero.chr")});
        const QString text = reports.messages.last().text;
        QVERIFY2(text.contains(QStringLiteral("File too large")), qPrintable(text));
        // The reason given is the system's 'File too large', not a generic 'Unknown error'.
        QVERIFY2(!text.contains(QStringLiteral("Unknown error")), qPrintable(text));
    }

    void saveAsNeverReplacesAFileUnasked()
    {
        QTemporaryDir target;
        const QString existing = target.filePath(QStringLiteral("hero.chr"));
        {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old hero");
        }
        ReportRecorder reports;
        FileDialogRecorder files;
        TestWindow window;
        // The dialog gets the extension, so it adds it to a typed name before it asks about
        // replacing a file of that name.
        files.answers.push_back(target.filePath(QStringLiteral("other.chr")));
        QCOMPARE(window.saveAs(), FCResultSuccess);
        // The dialog gets 'chr' as its default suffix, and a chosen name that does not exist yet
        // draws no replace question from the window.
        QCOMPARE(files.requests.first().defaultSuffix, QStringLiteral("chr"));
        QCOMPARE(reports.count(), 0);

        // A dialog that hands back the typed name without extension: the window asks first.
        files.answers.push_back(target.filePath(QStringLiteral("hero")));
        // 'hero' gets '.chr' added by the window and then matches the existing file, so the window
        // asks; No cancels, keeping the old file and the window's earlier name other.chr.
        reports.answerNext(QMessageBox::No);
        QCOMPARE(window.saveAs(), FCResultCancelled);
        QCOMPARE(readAll(existing), QByteArray("old hero"));
        QCOMPARE(window.getFileName(), target.filePath(QStringLiteral("other.chr")));
        QCOMPARE(reports.count(), 1);
        const FCReport::Message& question = reports.messages.last();
        QCOMPARE(question.title, QStringLiteral("Save"));
        QCOMPARE(question.text, existing + QStringLiteral(" already exists.\nDo you want to replace it?"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // No is the default button, so Return alone keeps the existing file.
        QCOMPARE(question.defaultButton, QMessageBox::No);

        files.answers.push_back(target.filePath(QStringLiteral("hero")));
        // Yes replaces hero.chr with the frame's content and the window takes its name.
        reports.answerNext(QMessageBox::Yes);
        QCOMPARE(window.saveAs(), FCResultSuccess);
        QCOMPARE(readAll(existing), QByteArray("Valeros"));
        QCOMPARE(window.getFileName(), existing);
    }

    // A save replaces a regular file or makes a new one; a pipe or device behind the name,
    // even through a link, stays as it is and the window stays unsaved.
    void saveAsRefusesWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("link to a pipe") << "linked.chr";
        QTest::newRow("pipe") << "pipe.chr";
    }

    void saveAsRefusesWhatIsNoRegularFile()
    {
        QFETCH(QString, chosen);
        QTemporaryDir target;
        const QString pipe = target.filePath(QStringLiteral("pipe.chr"));
        // pipe.chr is a FIFO and linked.chr a symbolic link to it; each row picks one of them in
        // the dialog.
        QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
        QVERIFY(QFile::link(pipe, target.filePath(QStringLiteral("linked.chr"))));
        ReportRecorder reports;
        FileDialogRecorder files;
        files.answers.push_back(target.filePath(chosen));
        RecordingManager manager;
        TestWindow window;
        window.setWindowManager(&manager);

        // The save fails before writing: the window stays changed, never saved and named 'New
        // Character', and the manager hears of the failure but of no file change.
        QCOMPARE(window.saveAs(), FCResultFailure);
        QVERIFY(window.getHasChanged());
        QVERIFY(window.getHasNeverBeenSaved());
        QCOMPARE(window.getFileName(), QStringLiteral("New Character"));
        QCOMPARE(manager.count(QStringLiteral("saveFailed")), 1);
        QCOMPARE(manager.count(QStringLiteral("file")), 0);
        struct stat info;
        // stat follows the link, so this checks the FIFO itself is still a FIFO.
        QVERIFY(::stat(QFile::encodeName(pipe).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
        QCOMPARE(reports.count(), 1);
        const QString text = reports.messages.last().text;
        QVERIFY2(text.startsWith(QStringLiteral("Couldn't save file ") + target.filePath(chosen)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("is not a regular file")), qPrintable(text));
    }

    // Closing a changed document names it; a shipped one says that Save puts the user's version
    // in his own folder of its kind, and names no file of the installation as the one to save.
    void closingNamesTheDocumentAndWhereSaveGoes()
    {
        QTemporaryDir user;
        DOptions::SetUserPath(user.path());
        // The user path is cleared when the test ends so later tests fall back to the program's
        // path.
        const auto restore = qScopeGuard([] { DOptions::SetUserPath(FCString()); });
        // The shipped file lies under mDir/Core, inside the program's path set in initTestCase;
        // the own file lies in the user's folder for characters.
        const QString shippedFolder = mDir.filePath(QStringLiteral("Core/Monsters/Fauna Register"));
        QVERIFY(QDir().mkpath(shippedFolder));
        const QString shipped = shippedFolder + QStringLiteral("/Minotaur.chr");
        const QString own = user.filePath(QStringLiteral("User/Characters/Bob.chr"));
        QVERIFY(QDir().mkpath(QFileInfo(own).path()));
        for (const QString& path : {shipped, own}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("a document");
        }
        // Native separators, as the question shows the folder.
        const QString userFolder = QDir::toNativeSeparators(user.path() + QStringLiteral("/User/Characters"));
        const struct
        {
            QString path;
            QString question;
        } cases[] = {{shipped, QStringLiteral("Save Changes to \"Minotaur\"?\n\n\"Minotaur\" is a shipped document, which the "
                                              "program only reads: Save keeps your version in your own folder (%1).")
                                   .arg(userFolder)},
                     {own, QStringLiteral("Save Changes to \"Bob\"?\n\n%1").arg(QDir::toNativeSeparators(own))}};
        // For each case: load, mark changed, answer Cancel. The shipped case names the document by
        // its base name and points to the user's folder; the own case shows its full native path.
        for (const auto& c : cases) {
            ReportRecorder reports;
            reports.answerNext(QMessageBox::Cancel);
            TestWindow window;
            QVERIFY(window.load(c.path));
            window.setHasChanged(true);
            QCOMPARE(window.closeWindow(), FCResultCancelled);
            QCOMPARE(reports.messages.last().text, c.question);
        }
    }

    // A document opened from the installation folder is the installation's: Save goes through
    // Save As into the user's folder of its kind, proposing its name there, and a name in the
    // installation folder is refused. The shipped file stays as it was.
    void savingAShippedDocumentGoesToTheUserFolder()
    {
        QTemporaryDir user;
        DOptions::SetUserPath(user.path());
        const auto restore = qScopeGuard([] { DOptions::SetUserPath(FCString()); });
        const QString shippedFolder = mDir.filePath(QStringLiteral("Core/Characters"));
        QVERIFY(QDir().mkpath(shippedFolder));
        const QString shipped = shippedFolder + QStringLiteral("/Hero.chr");
        {
            QFile file(shipped);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("shipped hero");
        }
        ReportRecorder reports;
        FileDialogRecorder files;
        TestWindow window;
        // The first folder is where the dialog is expected to open; the whole list is also passed
        // as the dialog's places.
        window.frame->folders = {user.filePath(QStringLiteral("User/Characters")), shippedFolder};
        QVERIFY(window.load(shipped));
        window.frame->content = "changed hero";
        window.setHasChanged(true);

        // A name in the installation folder is refused, with the reason.
        files.answers.push_back(shipped);
        // Save on a shipped document opens the dialog; choosing the shipped file itself is refused
        // with a message naming the installation folder, and Save returns Cancelled.
        QCOMPARE(window.save(), FCResultCancelled);
        QCOMPARE(readAll(shipped), QByteArray("shipped hero"));
        QCOMPARE(reports.count(), 1);
        QVERIFY2(reports.messages.last().text.contains(QStringLiteral("installation folder")),
                 qPrintable(reports.messages.last().text));
        // The dialog opened in the user's folder of this kind, proposing the shipped file's name,
        // with the frame's folders as places.
        const UIFileDialog::Request& asked = files.requests.first();
        QCOMPARE(asked.directory, user.path() + QStringLiteral("/User/Characters"));
        QCOMPARE(asked.proposedName, QStringLiteral("Hero.chr"));
        QCOMPARE(asked.places, window.frame->folders);

        const QString mine = user.filePath(QStringLiteral("User/Characters/Hero.chr"));
        files.answers.push_back(mine);
        // A name in the user's folder is accepted; the shipped file is untouched and is no longer
        // the window's file.
        QCOMPARE(window.save(), FCResultSuccess);
        QCOMPARE(readAll(mine), QByteArray("changed hero"));
        QCOMPARE(readAll(shipped), QByteArray("shipped hero"));
        QCOMPARE(window.getFileName(), mine);

        // From then on Save writes the user's file without asking.
        window.frame->content = "again";
        // The window's file is now the user's own, so Save writes it with no dialog: still two
        // requests.
        QCOMPARE(window.save(), FCResultSuccess);
        QCOMPARE(files.requests.size(), 2);
        QCOMPARE(readAll(mine), QByteArray("again"));
        QCOMPARE(readAll(shipped), QByteArray("shipped hero"));
    }

    // A document without a file proposes its own name, made fit for a file name; one without
    // a name of its own (a treasure) its placeholder, the window's "New Character".
    void saveAsProposesTheDocumentsName_data()
    {
        QTest::addColumn<QString>("documentName");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("plain") << "Valeros"
                               << "Valeros.chr";
        QTest::newRow("parts of a name") << "Dragon, Red, Adult"
                                         << "Dragon, Red, Adult.chr";
        // The expected 'A B C.chr' shows separators turned into blanks and the leading '..'
        // dropped, so the proposed name holds no folder part.
        QTest::newRow("folder separators") << "../A/B\\C"
                                           << "A B C.chr";
        // The dialog reads a quoted name as a list of names, and * and ? as wildcards.
        QTest::newRow("quotes") << "Grug \"Smasher\" Orcson"
                                << "Grug Smasher Orcson.chr";
        QTest::newRow("wildcards") << "Who? *Me*"
                                   << "Who Me.chr";
        // An empty document name falls back to the window's file name, the placeholder.
        QTest::newRow("nothing") << ""
                                 << "New Character.chr";
        // Bidirectional controls and marks would show another name than the file's:
        // "Mal<U+202E>gnp.exe.chr" reads "Malrhc.exe.png".
        for (const char16_t control : {u'\u202A', u'\u202B', u'\u202C', u'\u202D', u'\u202E', u'\u2066', u'\u2067', u'\u2068',
                                       u'\u2069', u'\u200E', u'\u200F', u'\u061C'})
            QTest::addRow("bidirectional U+%04X", unsigned(control))
                << QStringLiteral("Mal") + QChar(control) + QStringLiteral("gnp.exe") << "Mal gnp.exe.chr";
        // The system takes names of 255 bytes (UTF-8): a longer one is cut between characters as
        // the user sees them, the extension kept.
        QTest::newRow("300 letters") << QString(300, QLatin1Char('x')) << QString(251, QLatin1Char('x')) + QStringLiteral(".chr");
        // Worked limits: 251 'x' plus '.chr' is 255 bytes. Each é takes two bytes in UTF-8, so 125
        // of them (250 bytes) plus '.chr' fit, and a 126th would make 256.
        QTest::newRow("two-byte letters") << QString(300, QChar(0x00E9)) << QString(125, QChar(0x00E9)) + QStringLiteral(".chr");
        // 250 'x' and 'e' make 251 bytes, but the combining accent's two more bytes would not fit,
        // so the 'e' and its accent are dropped together and never split.
        QTest::newRow("a letter with its accent")
            << QString(250, QLatin1Char('x')) + QStringLiteral("e\u0301") + QString(9, QLatin1Char('x'))
            << QString(250, QLatin1Char('x')) + QStringLiteral(".chr");
        // The four-byte character would bring 249 bytes to 253, past 251, so it is dropped whole.
        QTest::newRow("a four-byte character")
            << QString(249, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F409") + QStringLiteral("x")
            << QString(249, QLatin1Char('x')) + QStringLiteral(".chr");
        // Cut at 251 bytes the name ends in a blank, which is removed: 250 'x' then '.chr'.
        QTest::newRow("no blank before the extension") << QString(250, QLatin1Char('x')) + QStringLiteral(" yyyy")
                                                       << QString(250, QLatin1Char('x')) + QStringLiteral(".chr");
        // Exactly 255 bytes with the extension, so nothing is cut.
        QTest::newRow("255 bytes whole") << QString(251, QLatin1Char('x'))
                                         << QString(251, QLatin1Char('x')) + QStringLiteral(".chr");
    }

    void saveAsProposesTheDocumentsName()
    {
        QFETCH(QString, documentName);
        QFETCH(QString, proposed);
        FileDialogRecorder files;
        TestWindow window;
        window.frame->documentName = documentName;
        // The default hook cancels, so only the name proposed to the dialog is checked.
        QCOMPARE(window.saveAs(), FCResultCancelled);
        QCOMPARE(files.requests.first().proposedName, proposed);
    }

    // The real dialog takes the proposed name of a character with a quoted nickname as it shows
    // it: Return saves that file, not the quoted word alone.
    void theProposedQuotedNameIsTheFileSaved()
    {
        QTemporaryDir user;
        DOptions::SetUserPath(user.path());
        // Also puts back the cancelling dialog hook, since this test installs the real dialog.
        const auto restore = qScopeGuard([] {
            DOptions::SetUserPath(FCString());
            UIFileDialog::SetHook([](const UIFileDialog::Request&) { return QString(); });
        });
        const QString folder = user.filePath(QStringLiteral("User/Characters"));
        QVERIFY(QDir().mkpath(folder));
        // The word the dialog would have read alone is a file already.
        {
            // Smasher.chr exists so that, had the dialog read only the quoted word, the save would
            // land on it and change its content.
            QFile other(folder + QStringLiteral("/Smasher.chr"));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("another");
        }
        ReportRecorder reports;
        // An empty hook makes UIFileDialog show the real QFileDialog, which the timer below finds
        // as the active modal widget.
        UIFileDialog::SetHook({});
        TestWindow window;
        window.frame->documentName = QStringLiteral("Grug \"Smasher\" Orcson");
        QString shown;
        QTimer driver;
        driver.setInterval(20);
        // Every 20 ms the timer looks for the modal file dialog; once its line edit is found it
        // reads the proposed name (shown stays null until then) and presses Return on a later turn
        // of the event loop.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !shown.isNull())
                return;
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (edit == nullptr)
                return;
            shown = edit->text();
            edit->setFocus();
            QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
        });
        driver.start();
        const FCResult result = window.saveAs();
        driver.stop();
        QCOMPARE(shown, QStringLiteral("Grug Smasher Orcson.chr"));
        QCOMPARE(result, FCResultSuccess);
        QCOMPARE(window.getFileName(), folder + QStringLiteral("/Grug Smasher Orcson.chr"));
        QCOMPARE(readAll(folder + QStringLiteral("/Grug Smasher Orcson.chr")), QByteArray("Valeros"));
        // The other file still reads 'another', so the quoted word alone was never taken as the
        // name.
        QCOMPARE(readAll(folder + QStringLiteral("/Smasher.chr")), QByteArray("another"));
        QCOMPARE(reports.count(), 0);
    }

    // The real dialog with the proposed name of a character named with 300 letters, or with a
    // right-to-left override: Return saves under the name shown, within the system's limit and
    // showing the name the file has.
    void theRealDialogSavesTheProposedName_data()
    {
        QTest::addColumn<QString>("documentName");
        QTest::addColumn<QString>("saved");
        QTest::newRow("300 letters") << QString(300, QLatin1Char('x')) << QString(251, QLatin1Char('x')) + QStringLiteral(".chr");
        QTest::newRow("right-to-left override") << QStringLiteral("Mal\u202Egnp.exe") << QStringLiteral("Mal gnp.exe.chr");
    }

    void theRealDialogSavesTheProposedName()
    {
        QFETCH(QString, documentName);
        QFETCH(QString, saved);
        QTemporaryDir user;
        DOptions::SetUserPath(user.path());
        const auto restore = qScopeGuard([] {
            DOptions::SetUserPath(FCString());
            UIFileDialog::SetHook([](const UIFileDialog::Request&) { return QString(); });
        });
        const QString folder = user.filePath(QStringLiteral("User/Characters"));
        ReportRecorder reports;
        UIFileDialog::SetHook({});
        TestWindow window;
        window.frame->documentName = documentName;
        QString shown;
        QTimer driver;
        driver.setInterval(20);
        // Any message box, such as a replace or refusal question, is cancelled so the test can't
        // hang on it.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->done(QMessageBox::Cancel);
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr)
                return;
            // Still open after Return: the dialog did not take the name.
            if (!shown.isNull()) {
                // Rejecting lets saveAs return, and the comparisons below then report the name
                // that was not taken.
                dialog->reject();
                return;
            }
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (edit == nullptr)
                return;
            shown = edit->text();
            edit->setFocus();
            QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
        });
        driver.start();
        const FCResult result = window.saveAs();
        driver.stop();
        QCOMPARE(shown, saved);
        QCOMPARE(result, FCResultSuccess);
        // In the override row the saved and shown name is the cleaned one, with a blank in place
        // of U+202E.
        QCOMPARE(window.getFileName(), folder + QLatin1Char('/') + saved);
        QCOMPARE(readAll(folder + QLatin1Char('/') + saved), QByteArray("Valeros"));
        QCOMPARE(reports.count(), 0);
    }

    // Another program (or another copy of this one) saved the document since this window read or
    // last wrote it: Save asks before replacing that file, No keeps it and the window's changes,
    // Yes replaces it. A save over the window's own last save, or over a file gone, asks nothing.
    void aSaveOverAFileChangedOnDiskAsksFirst()
    {
        struct Case
        {
            const char* name;
            // How the other program writes: anew under a temporary name then renamed, or in place.
            bool renamed;
            bool viaClose;
        };
        // Three runs: the other program's copy renamed over the file, the file rewritten in place,
        // and the same rename met from the close question.
        const Case cases[] = {{"saved anew", true, false}, {"written in place", false, false}, {"on closing", true, true}};
        for (const Case& c : cases) {
            QTemporaryDir target;
            const QString path = target.filePath(QStringLiteral("hero.chr"));
            {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("as opened");
            }
            ReportRecorder reports;
            FileDialogRecorder files;
            TestWindow window;
            window.show();
            QVERIFY(window.load(path));
            window.frame->content = "mine";
            window.setHasChanged(true);
            // The window's own save comes first: it asks nothing and becomes the version the
            // window knows.
            QCOMPARE(window.save(), FCResultSuccess);
            QCOMPARE(reports.count(), 0);
            QCOMPARE(readAll(path), QByteArray("mine"));

            // The other program's save, of another length.
            if (c.renamed) {
                QFile file(path + QStringLiteral(".other"));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("theirs, saved");
                file.close();
                // rename puts the other copy in place in one step, replacing the file.
                QVERIFY(::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) == 0);
            } else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write("theirs, written");
            }
            // Kept to check that their version survives the No below.
            const QByteArray theirs = readAll(path);
            window.frame->content = "mine again";
            window.setHasChanged(true);
            if (c.viaClose) {
                // Yes to saving the changes, No to replacing the other's file: the window stays.
                reports.answerNext(QMessageBox::Yes);
                reports.answerNext(QMessageBox::No);
                window.close();
                QVERIFY2(window.isVisible(), c.name);
                QCOMPARE(reports.count(), 2);
            } else {
                reports.answerNext(QMessageBox::No);
                QCOMPARE(window.save(), FCResultCancelled);
                QCOMPARE(reports.count(), 1);
            }
            // After No the other program's content stays and the window keeps its changes.
            QCOMPARE(readAll(path), theirs);
            QVERIFY(window.getHasChanged());
            const FCReport::Message& question = reports.messages.last();
            // The question names the path, offers only Yes and No, and defaults to No.
            QVERIFY2(question.text.startsWith(path + QStringLiteral(" has been changed on disk")), qPrintable(question.text));
            QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(question.defaultButton, QMessageBox::No);

            // Yes replaces their file. The next save is over the window's own write and asks
            // nothing; after the file is removed, the save writes it anew without asking either,
            // as the unchanged report count shows.
            reports.answerNext(QMessageBox::Yes);
            QCOMPARE(window.save(), FCResultSuccess);
            QCOMPARE(readAll(path), QByteArray("mine again"));
            const int asked = reports.count();
            window.frame->content = "mine once more";
            QCOMPARE(window.save(), FCResultSuccess);
            // A file gone meanwhile is written anew.
            QVERIFY(QFile::remove(path));
            QCOMPARE(window.save(), FCResultSuccess);
            QCOMPARE(readAll(path), QByteArray("mine once more"));
            QCOMPARE(reports.count(), asked);
            // No run opened a file dialog: the window kept its file name throughout.
            QCOMPARE(files.requests.size(), 0);
        }
    }

    // The other program writes again while the user is asked whether to replace its version:
    // his Yes was about the version he was asked about, so Save asks again about the newer one
    // and writes nothing over it without a second Yes.
    void aFileChangedAgainWhileAskedIsAskedAboutAgain()
    {
        struct Case
        {
            const char* name;
            // The other program's writes, one during each of the first questions.
            int writes;
            // The answers, in order.
            std::vector<QMessageBox::StandardButton> answers;
            bool replaced;
        };
        const Case cases[] = {
            {"written during the question, then No", 1, {QMessageBox::Yes, QMessageBox::No}, false},
            {"written during the question, then Yes", 1, {QMessageBox::Yes, QMessageBox::Yes}, true},
            {"written during both questions, then No", 2, {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::No}, false},
        };
        for (const Case& c : cases) {
            QTemporaryDir target;
            const QString path = target.filePath(QStringLiteral("hero.chr"));
            {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("as opened");
            }
            ReportRecorder reports;
            TestWindow window;
            QVERIFY(window.load(path));
            // Writes their version under a side name and renames it over the file; returns false
            // if any step fails, so the test can report it.
            const auto writeTheirs = [&path](const QByteArray& text) {
                QFile file(path + QStringLiteral(".other"));
                if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
                    return false;
                file.close();
                return ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
            };
            // Their first write comes after the window loaded, so the first Save already finds the
            // file changed.
            QVERIFY(writeTheirs("theirs, first"));
            QList<QString> questions;
            int written = 0;
            bool writeFailed = false;
            std::deque<QMessageBox::StandardButton> answers(c.answers.begin(), c.answers.end());
            // The box is open: the other program saves again before the user answers.
            FCReport::SetHook([&](const FCReport::Message& message) {
                questions.append(message.text);
                if (written < c.writes)
                    writeFailed |= !writeTheirs("theirs, written while asked " + QByteArray::number(++written));
                if (answers.empty())
                    return QMessageBox::No;
                const auto answer = answers.front();
                answers.pop_front();
                return answer;
            });
            window.frame->content = "mine";
            window.setHasChanged(true);
            // Trace of the third case: question 1 ('since'), write 1, Yes; the window finds the
            // file changed again and asks question 2 ('again'), write 2, Yes; it finds another
            // change and asks question 3, No; the result is Cancelled and the file holds 'theirs,
            // written while asked 2'.
            const FCResult result = window.save();
            // Puts the recorder's hook back in place of the one set above.
            reports.install();
            QVERIFY2(!writeFailed, c.name);
            // Every answer was used, so the window asked exactly as many questions as the case
            // lists.
            QVERIFY2(answers.empty(), c.name);
            QCOMPARE(questions.size(), int(c.answers.size()));
            QVERIFY2(questions.first().startsWith(path + QStringLiteral(" has been changed on disk since")), c.name);
            for (qsizetype i = 1; i < questions.size(); ++i)
                QVERIFY2(questions.at(i).startsWith(path + QStringLiteral(" has been changed on disk again")),
                         qPrintable(questions.at(i)));
            if (c.replaced) {
                QCOMPARE(result, FCResultSuccess);
                QCOMPARE(readAll(path), QByteArray("mine"));
                QVERIFY(!window.getHasChanged());
            } else {
                QCOMPARE(result, FCResultCancelled);
                // The file holds the last of their writes.
                QCOMPARE(readAll(path), "theirs, written while asked " + QByteArray::number(c.writes));
                QVERIFY(window.getHasChanged());
            }
        }
    }

    // A document folder Save As makes again, and the folders above it, are the user's alone, as
    // the program makes his folders at its start.
    void saveAsMakesTheDocumentFolderTheUsersAlone()
    {
        QTemporaryDir user;
        DOptions::SetUserPath(user.path());
        const auto restore = qScopeGuard([] { DOptions::SetUserPath(FCString()); });
        // With umask 022 a folder made with the usual 0777 mode would come out 0755; both folders
        // are still expected at 0700. The old umask is restored when the test ends.
        const mode_t mask = ::umask(022);
        const auto unmask = qScopeGuard([mask] { ::umask(mask); });
        ReportRecorder reports;
        FileDialogRecorder files;
        TestWindow window;
        // The default hook cancels, yet the folders were already made before the dialog was asked.
        QCOMPARE(window.saveAs(), FCResultCancelled);
        for (const char* folder : {"User", "User/Characters"}) {
            struct stat info;
            QVERIFY2(::stat(QFile::encodeName(user.filePath(QLatin1String(folder))).constData(), &info) == 0, folder);
            // 07777 keeps the set-id and sticky bits too, so any bit beyond 0700 fails the check.
            QCOMPARE(info.st_mode & 07777, 0700u);
        }
    }

    // The real dialog refuses a name it is told to refuse before it asks about replacing the
    // file: the user meets one question, not a question and then a refusal.
    void theDialogRefusesBeforeItAsksAboutReplacing()
    {
        QTemporaryDir target;
        const QString existing = target.filePath(QStringLiteral("own.xml"));
        {
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("own");
        }
        ReportRecorder reports;
        UIFileDialog::SetHook({});
        const auto restore = qScopeGuard([] { UIFileDialog::SetHook([](const UIFileDialog::Request&) { return QString(); }); });
        QStringList modalsSeen;
        bool typed = false;
        QTimer driver;
        driver.setInterval(50);
        // Every 50 ms: a message box is recorded and answered No (or closed); the file dialog gets
        // 'own' typed and Return pressed once, and on a later tick is rejected so getSaveFileName
        // returns.
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                modalsSeen.append(box->text());
                if (QAbstractButton* no = box->button(QMessageBox::No))
                    no->click();
                else
                    box->done(0);
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr)
                return;
            if (!typed) {
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(edit != nullptr);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("own"));
                // Pressed from outside this tick: a question the dialog asks then runs its own loop.
                QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
                typed = true;
                return;
            }
            dialog->reject();
        });
        driver.start();
        // An export dialog with 'xml' as default suffix, so typing 'own' means own.xml; the last
        // argument refuses that one path with a message and accepts any other by returning an
        // empty string.
        const QString name = UIFileDialog::getSaveFileName(
            nullptr, QStringLiteral("Export"), target.path(), QStringLiteral("XML (*.xml)"), QStringLiteral("xml"), QString(), {},
            [&existing](const QString& chosen) {
                return QFileInfo(chosen).absoluteFilePath() == existing ? QStringLiteral("refused: own file") : QString();
            });
        driver.stop();
        QVERIFY(typed);
        QVERIFY(name.isEmpty());
        // No message box reached the driver: the refusal came as a report and no replace question
        // was asked.
        QVERIFY2(modalsSeen.isEmpty(), qPrintable(modalsSeen.join(QLatin1Char('|'))));
        QCOMPARE(reports.count(), 1);
        QCOMPARE(reports.messages.last().text, QStringLiteral("refused: own file"));
        // The refused file keeps its content.
        QCOMPARE(readAll(existing), QByteArray("own"));
    }

    void loadAndCaption()
    {
        QTemporaryDir target;
        const QString path = target.filePath(QStringLiteral("Seoni.chr"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Seoni");
        }
        ReportRecorder reports;
        RecordingManager manager;
        TestWindow window;
        window.setWindowManager(&manager);
        // Loading reads the file into the frame, sets the file name and title, clears both flags
        // and tells the manager of a file change once.
        QVERIFY(window.load(path));
        QCOMPARE(window.frame->content, QByteArray("Seoni"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Seoni.chr"));
        QVERIFY(!window.getHasChanged());
        QVERIFY(!window.getHasNeverBeenSaved());
        QCOMPARE(manager.count(QStringLiteral("file")), 1);

        const int before = window.captions;
        // Setting the same state twice refreshes the caption once, and the title gains ' *'.
        window.setHasChanged(true);
        window.setHasChanged(true);
        QCOMPARE(window.captions, before + 1);
        QCOMPARE(window.windowTitle(), QStringLiteral("Seoni.chr *"));

        const QString missing = target.filePath(QStringLiteral("none.chr"));
        // A missing file fails with a critical message titled with the error and naming the path.
        // The window keeps its file name and changed flag, and no wait cursor is left behind.
        QVERIFY(!window.load(missing));
        QCOMPARE(reports.messages.last().icon, QMessageBox::Critical);
        QCOMPARE(reports.messages.last().title, QStringLiteral("File not found, or error loading file"));
        QCOMPARE(reports.messages.last().text, missing);
        QCOMPARE(window.getFileName(), path);
        QVERIFY(window.getHasChanged());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void createdFromTemplate()
    {
        TestWindow window;
        window.setWindowTitle(QStringLiteral("Kyra"));
        window.setHasNeverBeenSaved(false);
        // The window's title 'Kyra' becomes the file name 'New Kyra'; the window counts as never
        // saved and changed, so its title gets ' *'.
        window.setupForCreatedFromTemplate();
        QCOMPARE(window.getFileName(), QStringLiteral("New Kyra"));
        QVERIFY(window.getHasNeverBeenSaved());
        QCOMPARE(window.windowTitle(), QStringLiteral("New Kyra *"));
    }

    void execAcceptedReturnsOne()
    {
        RecordingManager manager;
        TestWindow window;
        window.setWindowManager(&manager);
        // Runs once exec's loop is going: a nested exec is refused with a warning and returns 0
        // while the outer one keeps the window modal; Accept then ends the outer exec.
        QTimer::singleShot(0, &window, [&window] {
            QTest::ignoreMessage(QtWarningMsg, "UIDocWindow::exec: Recursive call detected.");
            QCOMPARE(window.exec(), 0);
            QVERIFY(window.isInExec());
            QVERIFY(window.isModal());
            window.Accept();
        });
        // Accept ends exec with 1, hides the window, drops modality and tells the manager of the
        // close, without calling acceptData.
        QCOMPARE(window.exec(), 1);
        QVERIFY(!window.isInExec());
        QVERIFY(!window.isVisible());
        QVERIFY(!window.isModal());
        QCOMPARE(window.accepted, 0);
        QCOMPARE(manager.count(QStringLiteral("closed")), 1);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void execRejectAsksAndCancelKeepsRunning()
    {
        ReportRecorder reports;
        // The first Reject is answered Cancel and exec keeps running; the second is answered No,
        // which calls rejectData once and ends exec with 2.
        reports.answerNext(QMessageBox::Cancel);
        reports.answerNext(QMessageBox::No);
        TestWindow window;
        window.setupForModeType(UIDialogMode);
        int stillRunning = -1;
        QTimer::singleShot(0, &window, [&] {
            window.Reject();
            stillRunning = window.isInExec() && window.isVisible();
            window.Reject();
        });
        QCOMPARE(window.exec(), 2);
        QCOMPARE(stillRunning, 1);
        QCOMPARE(reports.count(), 2);
        QCOMPARE(window.rejected, 1);
    }

    void execDeletesADestructiveWindow()
    {
        auto* window = new TestWindow;
        // With WA_DeleteOnClose and no changes, close ends exec with 0 and deletes the window, as
        // the guard shows.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setHasChanged(false);
        QPointer<TestWindow> guard(window);
        QTimer::singleShot(0, window, [window] { window->close(); });
        QCOMPARE(window->exec(), 0);
        QVERIFY(guard.isNull());
    }

    void menuFlags_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<QList<bool>>("enabled");
        // Save, Save As, Export, Print, Print Preview, Close.
        QTest::newRow("0x1B") << 0x1Bu << QList<bool>{true, false, true, true, true, true};
        QTest::newRow("none") << 0x00u << QList<bool>{false, false, false, false, false, true};
        QTest::newRow("save") << 0x01u << QList<bool>{true, true, false, false, false, true};
        QTest::newRow("no save as alone") << 0x10u << QList<bool>{false, false, false, false, false, true};
        QTest::newRow("print") << 0x02u << QList<bool>{false, false, false, true, true, true};
        QTest::newRow("unused bit") << 0x04u << QList<bool>{false, false, false, false, false, true};
        QTest::newRow("export") << 0x08u << QList<bool>{false, false, true, false, false, true};
    }

    void menuFlags()
    {
        QFETCH(unsigned, flags);
        QFETCH(QList<bool>, enabled);
        TestWindow window(flags);
        QMenu* file = window.menuBar()->findChild<QMenu*>(QStringLiteral("mFileMenu"));
        QVERIFY(file != nullptr);
        QCOMPARE(file->title(), QStringLiteral("&File"));
        QStringList texts;
        QList<bool> states;
        for (QAction* action : file->actions()) {
            if (action->isSeparator())
                continue;
            texts << action->text();
            // Export is a submenu, so its state is read from the submenu.
            states << (action->menu() != nullptr ? action->menu()->isEnabled() : action->isEnabled());
        }
        QCOMPARE(texts,
                 (QStringList{QStringLiteral("&Save"), QStringLiteral("Save &As..."), QStringLiteral("&Export"),
                              QStringLiteral("&Print..."), QStringLiteral("Print Pre&view..."), QStringLiteral("&Close")}));
        QCOMPARE(states, enabled);
        auto* exportMenu = file->findChild<QMenu*>(QStringLiteral("mExportMenu"));
        // Export offers XML then HTML in every row, whatever the flags.
        QCOMPARE(exportMenu->actions().size(), 2);
        QCOMPARE(exportMenu->actions().at(0)->text(), QStringLiteral("&XML"));
        QCOMPARE(exportMenu->actions().at(1)->text(), QStringLiteral("&HTML"));
    }

    void menuEntriesReachTheDocument()
    {
        ReportRecorder reports;
        reports.answerNext(QMessageBox::No);
        RecordingManager manager;
        TestWindow window;
        window.setWindowManager(&manager);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* exportMenu = window.findChild<QMenu*>(QStringLiteral("mExportMenu"));
        // HTML then XML: the recorded kinds {1, 0} show that each entry passes its index.
        exportMenu->actions().at(1)->trigger();
        exportMenu->actions().at(0)->trigger();
        QCOMPARE(window.frame->exports, (QList<int>{1, 0}));
        QCOMPARE(window.findChild<QAction*>(QStringLiteral("mSaveAction"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        // Close on the changed new document asks; the queued No rejects the data once and the
        // window hides.
        window.findChild<QAction*>(QStringLiteral("mCloseAction"))->trigger();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.rejected, 1);
    }

    void minimizeTellsTheManager()
    {
        RecordingManager manager;
        TestWindow window;
        window.setWindowManager(&manager);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(Qt::WindowMinimized);
        QCOMPARE(manager.count(QStringLiteral("minimized")), 1);
        // The manager is told once and given this window.
        QCOMPARE(manager.events.last().second, static_cast<UIDocWindowBase*>(&window));
    }

    void castsToTheDocumentPart()
    {
        TestWindow window;
        // The window's QObject casts to UIDocWindowBase at the same address, and the class name is
        // UIDocWindow because TestWindow declares no Q_OBJECT of its own.
        QObject* object = window.qObject();
        UIDocWindowBase* base = qobject_cast<UIDocWindowBase*>(object);
        QCOMPARE(base, static_cast<UIDocWindowBase*>(&window));
        QCOMPARE(object->qt_metacast("UIDocWindowBase"), static_cast<void*>(base));
        QCOMPARE(QString::fromLatin1(window.metaObject()->className()), QStringLiteral("UIDocWindow"));
        QCOMPARE(base->getWidget(), static_cast<QWidget*>(&window));
    }

    void withoutAFrame()
    {
        ReportRecorder reports;
        FileDialogRecorder files;
        UIDocWindow window;
        // Without a frame the window falls back to 'tmp' defaults, load fails, and saveAs fails
        // without writing x.tmp; print and exportAs are called to show they return without a
        // frame.
        QCOMPARE(window.getDefaultExtension(), QStringLiteral("tmp"));
        QCOMPARE(window.getDefaultFilter(), QStringLiteral("Temp (*.tmp)"));
        QCOMPARE(window.getDefaultDirectory(), QString());
        QVERIFY(!window.load(mDir.filePath(QStringLiteral("x"))));
        files.answers.push_back(mDir.filePath(QStringLiteral("x")));
        QCOMPARE(window.saveAs(), FCResultFailure);
        QVERIFY(!QFile::exists(mDir.filePath(QStringLiteral("x.tmp"))));
        window.print(nullptr);
        window.exportAs(0);

        // A bare UIDocFrame's defaults, exactly as the frame returns them.
        UIDocFrame frame;
        QCOMPARE(frame.getDefaultExtension(), QStringLiteral("???"));
        QCOMPARE(frame.getDefaultFilter(), QStringLiteral("Unknown (*.?]"));
        QCOMPARE(frame.getDefaultDirectory(), QStringLiteral("Unknown"));
    }

    void centerInParent()
    {
        QWidget parent;
        parent.setGeometry(100, 100, 800, 600);
        QWidget child(&parent);
        child.setFixedSize(200, 100);
        UICenterInParent(&child);
        // (800-200)/2 = 300 and (600-100)/2 = 250, in the parent's coordinates.
        QCOMPARE(child.pos(), QPoint(300, 250));
        child.setFixedSize(1000, 100);
        UICenterInParent(&child);
        // A child wider than the parent would get (800-1000)/2 = -100; it is held at 0 instead.
        QCOMPARE(child.pos(), QPoint(0, 250));
    }

private:
    // Shared by all tests and removed after the last; initTestCase makes it the program's path.
    QTemporaryDir mDir;
};

QTEST_MAIN(DocWindowTest)
#include "DocWindowTest.moc"
