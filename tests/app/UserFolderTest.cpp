/*
 * Runs the host program against a copy of the staged installation with its write bits removed,
 * using a separate temporary user folder, and checks that feats, characters, monsters and
 * generated documents end up only in the user folder. init builds both folders for each test and
 * cleanup gives write access back so they can be deleted. Each test drives the real UI through
 * helpers such as openFeats, addFeat, takeFeatAndSave and generate. It then reads the SQLite files
 * directly through Rows and Run, and compares Listing snapshots of the installation taken before
 * and after. FileAnswer stands in for file dialogs, and the tests read message counts and texts
 * from ReportRecorder.
 */
#include "Customize/DB_Window.h"
#include "Customize/DB_WindowFrame.h"
#include "Customize/D_UI/DB_CustomFeat.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/Settle.h"
#include "app/host/MainWindow.h"
#include "tests/common/ReportRecorder.h"
#include "generator/TableFrame.h"
#include "tests/common/TestMount.h"
#include "System/UIDocWindowBase.h"
#include "System/UIFileDialog.h"
#include "app/host/ValtorHost.h"
#include "editor/character/CharFeatFrame.h"
#include "editor/character/CharWindow.h"
#include "editor/character/CharWindowFrame.h"
#include "core/character/DCharacter.h"
#include "core/database/DDatabase.h"
#include "core/database/DUserDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sqlite3.h>

namespace {

// Relative path of the rules database, joined to both install() and user(); the tests expect the
// user's copy at the same relative path inside the user folder.
const QString kDatabase = QStringLiteral("Database/rules_v30e.sqlite");

// The staged installation, less the program and its libraries.
bool CopyInstallation(const QString& to)
{
    // Relative paths are cut as the stage path plus one separator, so with stage "/s" the file
    // "/s/Core/x.mon" becomes "Core/x.mon".
    const QString stage = qEnvironmentVariable("VALTOR_STAGE_DIR");
    QDirIterator it(stage, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = from.mid(stage.size() + 1);
        // Leaves out the top-level file named valtor and everything under lib/. Only files are
        // iterated, so a folder is created only when it holds a copied file.
        if (relative == QLatin1String("valtor") || relative.startsWith(QLatin1String("lib/")))
            continue;
        // QFile::copy does not create parent folders, so each file's folder is made first.
        QDir().mkpath(QFileInfo(to + QLatin1Char('/') + relative).path());
        if (!QFile::copy(from, to + QLatin1Char('/') + relative))
            return false;
    }
    // Reports success only if the rules database arrived, so a stage without it fails in init
    // instead of in a later step.
    return QFileInfo::exists(to + QLatin1Char('/') + kDatabase);
}

// As installed for all users: nothing in it may be written. Root passes over the bits, so
// the tests also compare the listing of the folder before and after.
void SetWritable(const QString& folder, bool writable)
{
    const QFileDevice::Permissions write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Collects the folder itself and every entry below it before any permission is changed.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths{folder};
    while (it.hasNext())
        paths << it.next();
    for (const QString& path : std::as_const(paths)) {
        const QFileDevice::Permissions now = QFile::permissions(path);
        // Making writable adds back only the owner's write bit; making read-only clears the owner,
        // group and other write bits and keeps every other bit.
        QFile::setPermissions(path, writable ? now | QFileDevice::WriteOwner : now & ~write);
    }
}

// Every file and folder below the folder with its size and time of change.
QStringList Listing(const QString& folder)
{
    QStringList entries;
    // Paths are made relative by cutting the folder prefix, so they keep their leading slash.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QStringLiteral("%1 %2 %3")
                       .arg(info.filePath().mid(folder.size()))
                       .arg(info.isDir() ? 0 : info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // Sorted so that iteration order cannot make two identical trees compare unequal.
    entries.sort();
    return entries;
}

// Returns column 0 of every result row as text, with bound used as parameter 1 only when it is not
// null. If the open or the prepare fails, the result is an empty list, which looks the same as no
// match.
QStringList Rows(const QString& path, const QString& sql, const QString& bound = QString())
{
    QStringList rows;
    sqlite3* db = nullptr;
    // The file is opened read-only, so these queries cannot change the database under test.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK) {
            // The UTF-8 bytes are kept alive across the bind; SQLITE_TRANSIENT makes SQLite take
            // its own copy as well.
            const QByteArray text = bound.toUtf8();
            if (!bound.isNull())
                sqlite3_bind_text(statement, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(statement) == SQLITE_ROW)
                rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        // Finalize and close run on every path, including the failed ones; SQLite accepts a null
        // statement here.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

// Runs one or more semicolon-separated statements read-write. Returns true only if both the open
// and every statement succeed.
bool Run(const QString& path, const QString& sql)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QTreeWidgetItem* Row(QTreeWidget* list, const QString& text)
{
    // The search covers every level of the tree and takes the first exact match; it returns null
    // if nothing matches.
    const QList<QTreeWidgetItem*> found = list->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Scrolls first so that the row's rectangle lies inside the viewport. It then clicks the row's
// centre, so selection happens through the same mouse path a user takes.
void ClickRow(QTreeWidget* list, QTreeWidgetItem* row)
{
    list->scrollToItem(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
}

void ClickEntry(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // Exactly one entry must carry the text. QVERIFY returns only from this helper and records the
    // failure, naming the text.
    QVERIFY2(found.size() == 1, qPrintable(text));
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    // Confirms that the click actually made the entry current before the caller reads the page it
    // selects.
    QCOMPARE(list->currentItem(), found.first());
}

// Answers the next file dialogs with the names made of their start folders.
struct FileAnswer
{
    // names is captured by value and used up in order. Each request is recorded first, then
    // answered with its start folder, a slash and the next name. After the names run out, every
    // answer is an empty string, so FileAnswer({}) answers every dialog with an empty string.
    explicit FileAnswer(QStringList names)
    {
        UIFileDialog::SetHook([this, names](const UIFileDialog::Request& request) mutable {
            requests.append(request);
            return names.isEmpty() ? QString() : request.directory + QLatin1Char('/') + names.takeFirst();
        });
    }
    // Clearing the hook here limits the answers to this object's lifetime. The lambda captures
    // this, so requests fill in this object.
    ~FileAnswer() { UIFileDialog::SetHook({}); }
    QList<UIFileDialog::Request> requests;
};

} // namespace

class UserFolderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mInstall;
    // Both temporary folders are created anew in init and released in cleanup, so each test starts
    // from an untouched copy.
    std::unique_ptr<QTemporaryDir> mUser;

    QString install() const { return mInstall->path(); }
    QString user() const { return mUser->path(); }

    // Starts the host with the copied installation as app folder and the temporary folder as user
    // folder. It reloads the feat map whether or not the start succeeded, then returns StartUp's
    // result.
    bool startUp(ValtorHost& host)
    {
        // The feat records outlive a session in one process; a new program reads them anew.
        const bool started = host.StartUp(
            {QStringLiteral("valtor"), QStringLiteral("--app-dir"), install(), QStringLiteral("--user-dir"), user()});
        Feat::reloadMap();
        return started;
    }

    // Tools > Customize..., Feats, New, the name typed, Accept: the feat's page.
    QPointer<DB_CustomFeat> addFeat(ValtorHost& host, const QString& name)
    {
        // A null page from openFeats is passed straight back. Otherwise the steps are New, focus
        // the name field, type the name, then Accept. The page is returned even if Accept was
        // refused, so callers check reports themselves.
        QPointer<DB_CustomFeat> page = openFeats(host);
        if (page == nullptr)
            return page;
        QTest::mouseClick(page->mNewButton, Qt::LeftButton);
        page->mFeatName->setFocus();
        QTest::keyClicks(page->mFeatName, name);
        QTest::mouseClick(page->mAcceptButton, Qt::LeftButton);
        return page;
    }

    // Tools > Customize..., Feats: the feats page.
    QPointer<DB_CustomFeat> openFeats(ValtorHost& host)
    {
        auto* customize = host.mainWindow()->findChild<QAction*>(QStringLiteral("mCustomizeAction"));
        // QVERIFY returns void, so it sits in an immediately called lambda to be usable in a
        // function that returns a pointer.
        [&] { QVERIFY(customize != nullptr); }();
        customize->trigger();
        DB_Window* window = DB_Window::Instance();
        [&] { QVERIFY(window != nullptr && QTest::qWaitForWindowExposed(window)); }();
        DB_WindowFrame* frame = window->GetFrame();
        ClickEntry(frame->mFrameList, QStringLiteral("Feats"));
        // The page shown after clicking "Feats" is fetched by the frame's current index;
        // qobject_cast yields null if it is not the feats page.
        auto* page = qobject_cast<DB_CustomFeat*>(frame->GetPage(frame->GetCurrentPage()));
        [&] { QVERIFY(page != nullptr); }();
        return page;
    }

    // A bundled pre-built character with the feat taken on its Feats page, saved as name in
    // the folder Save As offers; the path it was saved to.
    QString takeFeatAndSave(ValtorHost& host, const QString& feat, const QString& name)
    {
        QString path;
        // The body runs in a lambda so that QVERIFY can return from it; on any failure, path stays
        // empty.
        [&] {
            // Takes the first .chr file in name order from the installation's Core/Characters
            // folder.
            const QStringList characters = QDir(install() + QStringLiteral("/Core/Characters"))
                                               .entryList({QStringLiteral("*.chr")}, QDir::Files, QDir::Name);
            QVERIFY(!characters.isEmpty());
            auto* window = dynamic_cast<CharWindow*>(
                host.openDocument(install() + QStringLiteral("/Core/Characters/") + characters.first()));
            QVERIFY(window != nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            ClickEntry(window->GetFrame()->mCategoryList, QStringLiteral("Feats"));
            auto* page = qobject_cast<CharFeatFrame*>(window->GetFrame()->GetPage(window->GetFrame()->GetCurrentPage()));
            QVERIFY(page != nullptr);
            // Ticks the box only if it is not already ticked, clicking six pixels from its left
            // edge at half its height rather than at its centre.
            if (!page->chkAllowNegative->isChecked())
                QTest::mouseClick(page->chkAllowNegative, Qt::LeftButton, {}, QPoint(6, page->chkAllowNegative->height() / 2));
            QVERIFY(page->chkAllowNegative->isChecked());
            // The feat must be listed in mFromList; it is selected, added with Add, and must then
            // appear in mToList.
            QTreeWidgetItem* row = Row(page->mFromList, feat);
            QVERIFY2(row != nullptr, qPrintable(feat));
            ClickRow(page->mFromList, row);
            QTest::mouseClick(page->mAddButton, Qt::LeftButton);
            QVERIFY(Row(page->mToList, feat) != nullptr);
            // The answer carries no extension. The caller expects the saved file to end in .chr,
            // and the next check requires exactly one dialog.
            FileAnswer answer({name});
            QCOMPARE(window->saveAs(), FCResultSuccess);
            QCOMPARE(answer.requests.size(), 1);
            // Save As opens in the user's own folder.
            QCOMPARE(answer.requests.first().directory, user() + QStringLiteral("/User/Characters"));
            // The file name is read before the window is deleted, so the next open starts without
            // this window.
            path = window->getFileName();
            delete window;
        }();
        return path;
    }

    // Generators > Table Generator..., the road encounters, Generate: the documents it made.
    QStringList generate(ValtorHost& host)
    {
        QStringList made;
        [&] {
            QPointer<QWidget> panel = host.mainWindow()->openTableGenerator();
            auto* frame = qobject_cast<TableFrame*>(panel.data());
            QVERIFY(frame != nullptr && QTest::qWaitForWindowExposed(frame));
            QTreeWidgetItem* road = nullptr;
            // Keeps the last item named Road whose parent is "Random Encounter", skipping any Road
            // row elsewhere in the tree.
            for (QTreeWidgetItem* item : frame->mList->findItems(QStringLiteral("Road"), Qt::MatchExactly | Qt::MatchRecursive))
                if (item->parent() != nullptr && item->parent()->text(0) == QStringLiteral("Random Encounter"))
                    road = item;
            QVERIFY(road != nullptr);
            // The parent is expanded so that the row has a visible rectangle for ClickRow.
            road->parent()->setExpanded(true);
            ClickRow(frame->mList, road);
            // Presses Generate up to 50 times and stops as soon as FilesToCleanUp lists a file; if
            // all 50 rolls produce none, the next check fails.
            for (int roll = 0; roll < 50 && frame->FilesToCleanUp().isEmpty(); ++roll)
                QTest::mouseClick(frame->mGenerateButton, Qt::LeftButton);
            made = frame->FilesToCleanUp();
            QVERIFY(!made.isEmpty());
            // Every listed file must exist now. The restart test later checks that the same paths
            // are gone.
            for (const QString& file : std::as_const(made))
                QVERIFY2(QFileInfo::exists(file), qPrintable(file));
            panel->close();
        }();
        return made;
    }

private slots:
    void init()
    {
        // Each test gets a fresh installation copy and user folder, and the installation loses its
        // write bits before any host starts.
        mInstall = std::make_unique<QTemporaryDir>();
        mUser = std::make_unique<QTemporaryDir>();
        QVERIFY(mInstall->isValid() && mUser->isValid());
        QVERIFY(CopyInstallation(install()));
        SetWritable(install(), false);
    }

    void cleanup()
    {
        // The owner's write bit is restored first so that QTemporaryDir can remove the read-only
        // tree when reset.
        SetWritable(install(), true);
        mInstall.reset();
        mUser.reset();
    }

    void readOnlyInstallationKeepsTheUsersFeatAndCharacter()
    {
        // The snapshot is taken before any host starts, so writes made during start-up also count.
        const QStringList before = Listing(install());
        ReportRecorder reports;
        QString saved;
        QStringList generated;
        {
            // The block scope destroys the first host before the installation is compared and the
            // second host starts.
            ValtorHost host;
            QVERIFY(startUp(host));
            QPointer<DB_CustomFeat> page = addFeat(host, QStringLiteral("Hearth Warden"));
            QVERIFY(page != nullptr);
            // No report may appear while adding the feat; on failure, the first message's text is
            // printed.
            QVERIFY2(reports.count() == 0, qPrintable(reports.messages.value(0).text));
            QVERIFY(page->GetEditable());
            DB_Window::Instance()->close();
            // The customisation window is closed first; the character then takes the new feat and
            // is saved as Warden.
            saved = takeFeatAndSave(host, QStringLiteral("Hearth Warden"), QStringLiteral("Warden"));
            QCOMPARE(saved, user() + QStringLiteral("/User/Characters/Warden.chr"));
            generated = generate(host);
            for (const QString& file : std::as_const(generated))
                QVERIFY2(file.startsWith(user() + QStringLiteral("/User/")), qPrintable(file));
            QVERIFY2(reports.count() == 0,
                     qPrintable(reports.messages.value(0).title + QLatin1Char(' ') + reports.messages.value(0).text));
            host.ShutDown();
        }
        // Nothing was written below the installation folder: no file, no folder, no time.
        QCOMPARE(Listing(install()), before);
        // The new feat must not have reached the bundled database.
        QVERIFY(Rows(install() + QLatin1Char('/') + kDatabase, QStringLiteral("SELECT Name FROM [info Feat] WHERE Name=?"),
                     QStringLiteral("Hearth Warden"))
                    .isEmpty());

        // Started again: the feat and the character are there.
        ValtorHost host;
        QVERIFY(startUp(host));
        // After restart, the user's copy holds exactly one row for the feat, and its Guid is used
        // for the character check below.
        const QStringList feat = Rows(user() + QLatin1Char('/') + kDatabase,
                                      QStringLiteral("SELECT Guid FROM [info Feat] WHERE Name=?"),
                                      QStringLiteral("Hearth Warden"));
        QCOMPARE(feat.size(), 1);
        // The object manager must list Warden among the user's characters, at the path it was
        // saved to.
        DFileObject* entry = DObjectManager::FindObject(kObjectSetCharacters, FCString("Warden"), kSetUser);
        QVERIFY(entry != nullptr);
        QCOMPARE(QString(entry->GetAccessFilePath()), saved);
        auto* window = dynamic_cast<CharWindow*>(host.openDocument(saved));
        QVERIFY(window != nullptr);
        // The reopened character must hold the feat under the Guid stored in the user's database,
        // with the other three keys null.
        QVERIFY(static_cast<DCharRaceBase*>(window->GetCharacter())
                    ->HasFeat(QUuid::fromString(feat.first()), QUuid(), QUuid(), QUuid()));
        delete window;
        QPointer<DB_CustomFeat> page = openFeats(host);
        QVERIFY(page != nullptr);
        QTreeWidgetItem* row = Row(page->mFeatList, QStringLiteral("Hearth Warden"));
        QVERIFY(row != nullptr);
        ClickRow(page->mFeatList, row);
        QVERIFY(page->GetEditable());
        QCOMPARE(page->mFeatName->text(), QStringLiteral("Hearth Warden"));
        // A screenshot is taken only when VALTOR_SCREENSHOT_DIR is set. The window is resized and
        // allowed to settle first, so the image does not catch a half-drawn layout.
        if (const QString shots = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR"); !shots.isEmpty()) {
            page->window()->resize(900, 640);
            QVERIFY(Settled(page->window()));
            QVERIFY(page->window()->grab().save(shots + QStringLiteral("/user-feat-after-restart.png")));
        }
        // The documents generated last time were cleaned up in the user's folder.
        for (const QString& file : std::as_const(generated))
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
        host.ShutDown();
        // Compared again after the second session, so that start-up clean-up also leaves the
        // installation untouched.
        QCOMPARE(Listing(install()), before);
    }

    // A shipped monster changed and saved with Ctrl+S goes to the user's monsters, proposed
    // under its own name; the installation stays as it was. File > Open offers the user's and
    // the shipped folders of every kind.
    void aShippedDocumentIsSavedInTheUsersFolder()
    {
        const QStringList before = Listing(install());
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(startUp(host));
        const QString shipped = install() + QStringLiteral("/Core/Monsters/Fauna Register/Troll.mon");
        QVERIFY(QFileInfo::exists(shipped));
        {
            // With no names, the Open dialog is answered with an empty string; only the offered
            // places are checked.
            FileAnswer answer({});
            host.mainWindow()->findChild<QAction*>(QStringLiteral("mOpenAction"))->trigger();
            QCOMPARE(answer.requests.size(), 1);
            const QStringList places = answer.requests.first().places;
            // The places must include the user's two folders and four shipped ones.
            for (const QString& folder :
                 {user() + QStringLiteral("/User/Characters"), user() + QStringLiteral("/User/Monsters"),
                  install() + QStringLiteral("/Core/Monsters"), install() + QStringLiteral("/Core/Characters"),
                  install() + QStringLiteral("/Core/Races"), install() + QStringLiteral("/Core/Table")})
                QVERIFY2(places.contains(folder), qPrintable(folder + QStringLiteral(" in ") + places.join(QLatin1Char(','))));
            // The user's own folders come first.
            QVERIFY(places.indexOf(user() + QStringLiteral("/User/Monsters")) <
                    places.indexOf(install() + QStringLiteral("/Core/Monsters")));
        }
        auto* window = dynamic_cast<CharWindow*>(host.openDocument(shipped));
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Marked as changed so that Ctrl+S saves instead of doing nothing.
        window->setHasChanged(true);
        FileAnswer answer({QStringLiteral("Troll.mon")});
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        // Exactly one dialog, starting in the user's Monsters folder, proposing the shipped file's
        // own name and still offering the shipped folder.
        QCOMPARE(answer.requests.size(), 1);
        QCOMPARE(answer.requests.first().directory, user() + QStringLiteral("/User/Monsters"));
        QCOMPARE(answer.requests.first().proposedName, QStringLiteral("Troll.mon"));
        QVERIFY(answer.requests.first().places.contains(install() + QStringLiteral("/Core/Monsters")));
        const QString mine = user() + QStringLiteral("/User/Monsters/Troll.mon");
        // The window now points at the user's copy, which is non-empty, and no longer counts as
        // changed.
        QCOMPARE(window->getFileName(), mine);
        QVERIFY(QFileInfo(mine).size() > 0);
        QVERIFY(!window->getHasChanged());
        QVERIFY2(reports.count() == 0, qPrintable(reports.messages.value(0).text));
        delete window;
        host.ShutDown();
        QCOMPARE(Listing(install()), before);
    }

    void newerBundledDatabaseCarriesTheUsersFeatOver()
    {
        ReportRecorder reports;
        {
            ValtorHost host;
            QVERIFY(startUp(host));
            QVERIFY(addFeat(host, QStringLiteral("Hearth Warden")) != nullptr);
            host.ShutDown();
        }
        QVERIFY2(reports.count() == 0, qPrintable(reports.messages.value(0).text));
        const QString copy = user() + QLatin1Char('/') + kDatabase;
        const QStringList feat =
            Rows(copy, QStringLiteral("SELECT Guid FROM [info Feat] WHERE Name=?"), QStringLiteral("Hearth Warden"));
        QCOMPARE(feat.size(), 1);

        // A new release: a higher content version with a feat more.
        SetWritable(install(), true);
        const QString bundled = install() + QLatin1Char('/') + kDatabase;
        // Write access is restored only for this edit. Row kContentVersionRowId's LData is raised
        // by one and a feat under a new Guid is added.
        QVERIFY(Run(bundled, QStringLiteral("UPDATE [Valtor Internal] SET LData = LData + 1 WHERE Id = %1;"
                                            "INSERT INTO [info Feat] (Guid, Name, SetType) VALUES "
                                            "('{5e1ea5ed-0000-4000-8000-000000000001}', 'Shipped Later', %2);")
                                 .arg(DUserDatabase::kContentVersionRowId)
                                 .arg(QStringLiteral("'{dd525952-4cd0-40f7-8a23-922ae7f297cb}'"))));
        SetWritable(install(), false);
        // The snapshot is taken after the edit and with the write bits removed again, so only the
        // next session is judged.
        const QStringList before = Listing(install());

        ValtorHost host;
        QVERIFY(startUp(host));
        QVERIFY2(reports.count() == 0, qPrintable(reports.messages.value(0).text));
        // The user's feat keeps its Guid, and the shipped feat appears once in the user's copy.
        QCOMPARE(Rows(copy, QStringLiteral("SELECT Guid FROM [info Feat] WHERE Name=?"), QStringLiteral("Hearth Warden")), feat);
        QCOMPARE(Rows(copy, QStringLiteral("SELECT Name FROM [info Feat] WHERE Name=?"), QStringLiteral("Shipped Later")).size(),
                 1);
        // No rules_v30e-* file appears in the user's Database folder, because nothing had to be
        // set aside here.
        QVERIFY(QDir(user() + QStringLiteral("/Database")).entryList({QStringLiteral("rules_v30e-*")}).isEmpty());
        // Both in the customisation window: the user's to change, the shipped one read-only.
        QPointer<DB_CustomFeat> page = openFeats(host);
        QVERIFY(page != nullptr);
        // Each feat is selected in turn; only the user's may be edited.
        for (const auto& [name, editable] :
             {std::pair{QStringLiteral("Hearth Warden"), true}, std::pair{QStringLiteral("Shipped Later"), false}}) {
            QTreeWidgetItem* row = Row(page->mFeatList, name);
            QVERIFY2(row != nullptr, qPrintable(name));
            ClickRow(page->mFeatList, row);
            QCOMPARE(page->GetEditable(), editable);
        }
        host.ShutDown();
        QCOMPARE(Listing(install()), before);
    }

    // A new release ships a feat under the key of one of the user's: his copy is set aside with
    // both his feats. The next start offers to carry them over, and carries the one it can.
    void aCopySetAsideIsOfferedAtTheNextStart()
    {
        ReportRecorder reports;
        {
            ValtorHost host;
            QVERIFY(startUp(host));
            QVERIFY(addFeat(host, QStringLiteral("Hearth Warden")) != nullptr);
            QVERIFY(addFeat(host, QStringLiteral("Zealot Strike")) != nullptr);
            host.ShutDown();
        }
        QVERIFY2(reports.count() == 0, qPrintable(reports.messages.value(0).text));
        const QString copy = user() + QLatin1Char('/') + kDatabase;
        // The Guid of Zealot Strike is taken so that the new release can reuse it.
        const QStringList taken =
            Rows(copy, QStringLiteral("SELECT Guid FROM [info Feat] WHERE Name=?"), QStringLiteral("Zealot Strike"));
        QCOMPARE(taken.size(), 1);
        SetWritable(install(), true);
        // The bundled feat "Shipped Strike" reuses that Guid, so the two records now collide on
        // their key.
        QVERIFY(Run(install() + QLatin1Char('/') + kDatabase,
                    QStringLiteral("UPDATE [Valtor Internal] SET LData = LData + 1 WHERE Id = %1;"
                                   "INSERT INTO [info Feat] (Guid, Name, SetType) VALUES ('%2', 'Shipped Strike', %3);")
                        .arg(DUserDatabase::kContentVersionRowId)
                        .arg(taken.first(), QStringLiteral("'{dd525952-4cd0-40f7-8a23-922ae7f297cb}'"))));
        SetWritable(install(), false);
        // Counts rows with the given name in the user's copy.
        const auto feat = [&copy](const QString& name) {
            return Rows(copy, QStringLiteral("SELECT Name FROM [info Feat] WHERE Name=?"), name).size();
        };
        {
            ValtorHost host;
            QVERIFY(startUp(host));
            host.ShutDown();
        }
        // The session that finds the collision reports once, saying it will offer to carry the
        // feats over.
        QCOMPARE(reports.count(), 1);
        QVERIFY2(reports.messages.first().text.contains(QStringLiteral("offers to carry them over again")),
                 qPrintable(reports.messages.first().text));
        // Hearth Warden is gone from the new copy, and exactly one rules_v30e-*.sqlite file holds
        // the set-aside copy.
        QCOMPARE(feat(QStringLiteral("Hearth Warden")), 0);
        const QStringList aside = QDir(user() + QStringLiteral("/Database")).entryList({QStringLiteral("rules_v30e-*.sqlite")});
        QCOMPARE(aside.size(), 1);

        reports.messages.clear();
        // The next question is answered Yes, so the carry-over runs during start-up.
        reports.answerNext(QMessageBox::Yes);
        ValtorHost host;
        QVERIFY(startUp(host));
        // Two reports: first the question, with Yes and No and the set-aside file's name, then the
        // result counting one carried and one left out.
        QCOMPARE(reports.count(), 2);
        const FCReport::Message question = reports.messages.first();
        QCOMPARE(question.icon, QMessageBox::Question);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY2(question.text.contains(aside.first()), qPrintable(question.text));
        QVERIFY2(reports.messages.last().text.contains(QStringLiteral("1 of your own records was carried over")) &&
                     reports.messages.last().text.contains(QStringLiteral("1 was left out")),
                 qPrintable(reports.messages.last().text));
        // Hearth Warden comes back; Zealot Strike stays out because its key now belongs to the
        // shipped feat.
        QCOMPARE(feat(QStringLiteral("Hearth Warden")), 1);
        QCOMPARE(feat(QStringLiteral("Zealot Strike")), 0);
        // His again, in the customisation window.
        QPointer<DB_CustomFeat> page = openFeats(host);
        QVERIFY(page != nullptr);
        QTreeWidgetItem* row = Row(page->mFeatList, QStringLiteral("Hearth Warden"));
        QVERIFY(row != nullptr);
        ClickRow(page->mFeatList, row);
        QVERIFY(page->GetEditable());
        host.ShutDown();

        // Asked once.
        reports.messages.clear();
        ValtorHost again;
        QVERIFY(startUp(again));
        // A third start asks nothing, so the offer is made once.
        QVERIFY2(reports.count() == 0, qPrintable(reports.messages.value(0).text));
        again.ShutDown();
    }

    void aFullUserDiskLeavesTheInstallationAsItWas_data()
    {
        // Two rows: a 2 MB tmpfs mounted on the user folder, or a file size limit.
        QTest::addColumn<bool>("tmpfs");
        QTest::newRow("2 MB tmpfs") << true;
        QTest::newRow("file size limit") << false;
    }

    // No room for the copy: the user is told why, and the session reads the bundled rules
    // without ever writing to them.
    void aFullUserDiskLeavesTheInstallationAsItWas()
    {
        QFETCH(bool, tmpfs);
        const QStringList before = Listing(install());
        QFile bundled(install() + QLatin1Char('/') + kDatabase);
        QVERIFY(bundled.open(QIODevice::ReadOnly));
        const QByteArray bundledBytes = bundled.readAll();
        bundled.close();
        // The bundled database must exceed 2 MiB, so that its copy fits under neither limit.
        QVERIFY(bundledBytes.size() > 2 * 1024 * 1024);
        std::unique_ptr<TestMount> disk;
        // Under the size limit the failure is expected to be EFBIG; on the full tmpfs it is
        // ENOSPC.
        int reason = EFBIG;
        if (tmpfs) {
            QString why;
            // If the mount cannot be made, the row is skipped with the reason TestMount gives.
            disk = TestMount::Tmpfs(user(), "size=2m", false, &why);
            if (disk == nullptr)
                QSKIP(qPrintable(why));
            reason = ENOSPC;
        }
        ReportRecorder reports;
        ValtorHost host;
        {
            // The limit of 2,000,000 bytes exists only in this block around start-up and is
            // destroyed when the block ends.
            std::optional<FileSizeLimit> limit;
            if (!tmpfs)
                limit.emplace(2000 * 1000);
            QVERIFY(startUp(host));
        }
        QCOMPARE(reports.count(), 1);
        const QString told = reports.messages.first().text;
        // The message must carry the system's text for the expected error, followed by the
        // sentence about this session.
        QVERIFY2(told.contains(QString::fromLocal8Bit(std::strerror(reason)) +
                               QStringLiteral(". Your own records cannot be saved in this session.")),
                 qPrintable(told));
        // No copy and no file at all may be left in the user's Database folder.
        QVERIFY(!QFileInfo::exists(user() + QLatin1Char('/') + kDatabase));
        QVERIFY(QDir(user() + QStringLiteral("/Database")).entryList(QDir::Files).isEmpty());
        // The bundled rules are there to read; a feat of the user's cannot be kept.
        QVERIFY(DDatabase::GetConnection() != nullptr);
        QVERIFY(Feat::getMap()->GetSize() > 100);
        reports.messages.clear();
        QPointer<DB_CustomFeat> page = addFeat(host, QStringLiteral("Hearth Warden"));
        QVERIFY(page != nullptr);
        // Adding a feat must produce at least one report, and the last one must say the record
        // cannot be saved.
        QVERIFY(reports.count() >= 1);
        QVERIFY2(reports.messages.last().text.contains(QStringLiteral("cannot be saved")),
                 qPrintable(reports.messages.last().text));
        host.ShutDown();
        QCOMPARE(Listing(install()), before);
        // The bytes are compared as well as the listing, because the listing covers only sizes and
        // times.
        QVERIFY(bundled.open(QIODevice::ReadOnly));
        QVERIFY(bundled.readAll() == bundledBytes);
    }

    void aWriteThatLosesTheRaceToASecondProgramSaysSoAndLosesNothing()
    {
        ReportRecorder reports;
        ValtorHost host;
        QVERIFY(startUp(host));
        const QString copy = user() + QLatin1Char('/') + kDatabase;
        QPointer<DB_CustomFeat> page = openFeats(host);
        QVERIFY(page != nullptr);
        // New and typing happen before the lock is taken; only Accept runs while the lock is held.
        QTest::mouseClick(page->mNewButton, Qt::LeftButton);
        QTest::keyClicks(page->mFeatName, QStringLiteral("Hearth Warden"));
        // Meanwhile the other program is in the middle of its own write.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(copy).constData(), &other), SQLITE_OK);
        // A second connection takes an exclusive lock on the user's copy, so the program's write
        // cannot proceed.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QTest::mouseClick(page->mAcceptButton, Qt::LeftButton);
        QVERIFY(reports.count() >= 1);
        // The last report must mention the lock.
        QVERIFY2(reports.messages.last().text.contains(QStringLiteral("locked")), qPrintable(reports.messages.last().text));
        // The typed feat waits for another Accept.
        QCOMPARE(page->mFeatName->text(), QStringLiteral("Hearth Warden"));
        QCOMPARE(page->GetEditMode(), 0);
        // Committing and closing the other connection releases the lock before the second Accept.
        QCOMPARE(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        QTest::mouseClick(page->mAcceptButton, Qt::LeftButton);
        // The second Accept stores the feat exactly once and moves the page's edit mode to 1.
        QCOMPARE(Rows(copy, QStringLiteral("SELECT Name FROM [info Feat] WHERE Name=?"), QStringLiteral("Hearth Warden")).size(),
                 1);
        QCOMPARE(page->GetEditMode(), 1);
        host.ShutDown();
    }
};

// QTEST_MAIN supplies main(); because QApplication is included, it creates a widgets application,
// which these UI tests need.
QTEST_MAIN(UserFolderTest)
#include "UserFolderTest.moc"
