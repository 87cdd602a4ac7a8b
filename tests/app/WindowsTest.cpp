/*
 * Drives a started Valtor host through its menus, dialogs and document windows with simulated
 * mouse and key input, then checks titles, proposed file names, window sizes and places,
 * requirement text and the Open dialog's side bar. Each test gets a fresh temporary user folder
 * and a new host in init, and cleanup tears both down. Modal dialogs block the menu click that
 * opens them, so a test first arms WhenModal with the steps to take inside the dialog, and only
 * then chooses the menu entry. File dialogs never show: UIFileDialog::SetHook answers each request
 * with a path, and cleanup clears it.
 */
#include "tests/common/ClickRow.h"
#include "tests/common/FactsTable.h"
#include "tests/common/OnScreen.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/Settle.h"
#include "tests/common/Shot.h"
#include "app/host/MainWindow.h"
#include "app/host/ValtorHost.h"
#include "System/DOptions.h"
#include "System/UIDocWindow.h"
#include "System/UIFileDialog.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/records/DRulesGuids.h"
#include "editor/character/CharRequirementsBox.h"
#include "editor/character/CharWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {
// The staged installation folder. Both the document lookups and the host's --app-dir argument rest
// on this environment variable.
QString shareDir() { return qEnvironmentVariable("VALTOR_STAGE_DIR"); }

// A document of the staged installation folder, found by its file name.
QString stagedDocument(const QString& fileName)
{
    // Searches Core and all its subfolders for the exact file name. When several files match, the
    // first one the iterator yields is taken. An empty string means none was found, and callers
    // check for that with isEmpty.
    QDirIterator it(shareDir() + QStringLiteral("/Core"), {fileName}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// Runs act on the next modal dialog once it is open; a dialog act leaves open is rejected.
void WhenModal(std::function<void(QWidget*)> act)
{
    // Polls every 5 ms from inside the event loop that the dialog's exec runs. The call that opens
    // the dialog does not return until the dialog closes, so this must be armed before that call.
    // The timer has no parent and deletes itself with deleteLater from its own slot.
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        // Gives up after 1000 empty polls, about five seconds at 5 ms each, and then calls act
        // with nullptr. That is why every act begins by checking modal against null.
        if (modal == nullptr && ++*tries < 1000)
            return;
        // The timer is stopped before act runs. act may open nested modal loops, such as a
        // requirements box, and a timer still running would fire again inside them.
        timer->stop();
        timer->deleteLater();
        // A failing QVERIFY inside act returns from act only. The failure is still recorded, and
        // the rejection below then lets the outer exec return so the test does not hang.
        act(modal);
        // The dialog is rejected only if it is still the active modal one. A dialog that act
        // already closed with OK, or one that a later modal has replaced, is left alone.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog != nullptr && dialog == modal)
            dialog->done(QDialog::Rejected);
    });
    timer->start(5);
}

// A menu entry chosen as the user does: the menu bar's title clicked, then the entry.
void ChooseMenu(QMainWindow* window, const char* menuName, const char* actionName)
{
    // Both objects are looked up by object name anywhere under the window. If either is missing,
    // QVERIFY2 returns from this helper only, and no click happens.
    auto* menu = window->findChild<QMenu*>(QString::fromLatin1(menuName));
    auto* action = window->findChild<QAction*>(QString::fromLatin1(actionName));
    QVERIFY2(menu != nullptr && action != nullptr, actionName);
    QMenuBar* bar = window->menuBar();
    // Clicks the menu's title at the centre of its place in the bar, then waits until the popup is
    // visible before clicking the entry. The entry's geometry only counts once the popup is shown.
    // If the entry opens a modal dialog, the second click returns only when that dialog closes.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QVERIFY(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// The first row without children named text, in any list of that name in the window.
QTreeWidgetItem* Leaf(QWidget* window, const char* listName, const QString& text)
{
    // Searches every tree widget of that name, recursively and by exact text. A parent row with
    // the same text is passed over because it has children. Returns nullptr when no leaf matches.
    for (auto* list : window->findChildren<QTreeWidget*>(QString::fromLatin1(listName)))
        for (QTreeWidgetItem* row : list->findItems(text, Qt::MatchExactly | Qt::MatchRecursive))
            if (row->childCount() == 0)
                return row;
    return nullptr;
}

// Clicks the named leaf row the way a user would. Returns false when no such row exists.
bool ClickLeaf(QWidget* window, const char* listName, const QString& text)
{
    QTreeWidgetItem* row = Leaf(window, listName, text);
    if (row == nullptr)
        return false;
    // Each ancestor is expanded so the row is shown before ClickRow aims at it.
    for (QTreeWidgetItem* parent = row->parent(); parent != nullptr; parent = parent->parent())
        parent->setExpanded(true);
    return ClickRow(row->treeWidget(), row);
}

// Clicks a button by its object name.
bool Click(QWidget* window, const char* name)
{
    // Several pages can carry buttons of the same name, for example each page's own mAddButton.
    // Only the first one that is visible and enabled gets clicked. Returns false when none
    // qualifies, and callers wrap that in QVERIFY.
    for (auto* button : window->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
        if (button->isVisible() && button->isEnabled()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    return false;
}

// The window's page list entry of that label, clicked.
bool ShowPage(QWidget* window, const QString& label)
{
    // Returns false when the window has no mCategoryList, when no item matches the label exactly,
    // or when ClickRow fails.
    auto* list = window->findChild<QListWidget*>(QStringLiteral("mCategoryList"));
    const QList<QListWidgetItem*> found = list != nullptr ? list->findItems(label, Qt::MatchExactly) : QList<QListWidgetItem*>();
    return !found.isEmpty() && ClickRow(list, found.first());
}

// File > New Character...: the race and the class clicked in the dialog, then OK.
UIDocWindowBase* NewCharacter(ValtorHost& host, const QString& race, const QString& className)
{
    // The new window is found by counting. The last open window is returned only when exactly one
    // more window is open after the dialog, and nullptr otherwise, for example when the dialog was
    // rejected. Capturing race and className by reference works only because act runs while
    // ChooseMenu is still on the stack.
    const qsizetype before = host.openWindows().size();
    WhenModal([&](QWidget* modal) {
        QVERIFY(modal != nullptr);
        QVERIFY(ClickComboEntry(modal->findChild<QComboBox*>(QStringLiteral("mRaceCombo")), race));
        QVERIFY2(ClickLeaf(modal, "mFromList", className), qPrintable(className));
        // The class row is moved into the chosen list with mAddButton before OK is clicked.
        QVERIFY(Click(modal, "mAddButton"));
        QVERIFY(Click(modal, "mOkButton"));
    });
    ChooseMenu(host.mainWindow(), "mFileMenu", "mNewCharacterAction");
    return host.openWindows().size() == before + 1 ? host.openWindows().last() : nullptr;
}

// File > New Monster...: the monster's row clicked, then OK.
UIDocWindowBase* NewMonster(ValtorHost& host, const QString& name)
{
    const qsizetype before = host.openWindows().size();
    WhenModal([&](QWidget* modal) {
        QVERIFY(modal != nullptr);
        QVERIFY2(ClickLeaf(modal, "mRaceList", name), qPrintable(name));
        QVERIFY(Click(modal, "mOkButton"));
    });
    ChooseMenu(host.mainWindow(), "mFileMenu", "mNewMonsterAction");
    return host.openWindows().size() == before + 1 ? host.openWindows().last() : nullptr;
}

// Each Window menu entry's text with its first space-separated word dropped. section(' ', 1) keeps
// everything from the second word on, so "1 Monster: Troll *" gives "Monster: Troll *". The menu
// is dereferenced unchecked, so it must exist.
QStringList WindowMenuTexts(ValtorHost& host)
{
    QStringList texts;
    for (QAction* action : host.mainWindow()->findChild<QMenu*>(QStringLiteral("mWindowMenu"))->actions())
        texts << action->text().section(QLatin1Char(' '), 1);
    return texts;
}

// availableGeometry leaves out the space that taskbars and panels reserve, so "whole on the
// screen" means within what windows may use.
QRect Screen(QWidget* window) { return window->screen()->availableGeometry(); }

// How long a test waits for what a loaded machine and its window manager do late.
constexpr int kSlowWait = 30000;

// File > Save As by its keys (Ctrl+A) in the window, brought to the front first; false when the
// window never became the active one. A busy window manager takes its time to hand it the focus.
[[nodiscard]] bool SaveAsKeys(QWidget* window)
{
    // activateWindow only asks for the focus. The wait below is what proves the window got it
    // before the shortcut is sent.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, kSlowWait))
        return false;
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    return true;
}
} // namespace

// Each private slot is one test. Qt Test calls init before each test and cleanup after it. Every
// test therefore starts with no open document window and an empty user folder.
class WindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mUserDir;
    // Created anew in init, and swapped out for a while in requirementsReadAsTheRulesWriteThem
    // when screenshots are wanted.
    std::unique_ptr<ReportRecorder> mReports;
    // Declared last, so on destruction it goes first, matching the order that cleanup uses.
    std::unique_ptr<ValtorHost> mHost;

private slots:
    // Runs before every test.
    void init()
    {
        // The fresh folder is set as VALTOR_USER_DIR before the host is built and started, so it
        // is already in the environment when StartUp runs. Files that tests save under the user
        // data path land in this folder.
        mUserDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mUserDir->isValid());
        qputenv("VALTOR_USER_DIR", mUserDir->path().toLocal8Bit());
        mReports = std::make_unique<ReportRecorder>();
        mHost = std::make_unique<ValtorHost>();
        // StartUp gets an argument list shaped like a command line: the program name first, then
        // --app-dir pointing at the staged folder.
        QVERIFY(mHost->StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
    }

    void cleanup()
    {
        // Hooks often capture a test's local variables by reference, as with proposed, so they
        // must not outlive that test.
        UIFileDialog::SetHook(nullptr);
        if (mHost)
            for (UIDocWindowBase* window : mHost->openWindows())
                window->setHasChanged(false);
        // The host goes while its user folder still exists. Deleting the temporary folder last
        // removes whatever the test saved.
        mHost.reset();
        mReports.reset();
        mUserDir.reset();
    }

    // A new race plays as a bundled player race starts: scores of 10 and a land speed of 30 ft.
    void newRaceMakesAPlayableCharacter()
    {
        // The bundled Human race is read straight from its staged file, to serve as the reference
        // for what a new race starts with.
        const QString human = stagedDocument(QStringLiteral("Human.rac"));
        FCRef<DRace> bundled(DRace::CreateFromFile(FCString(human), false));
        QVERIFY2(bundled != nullptr, qPrintable(human));
        // Keeps the value of the last land-speed entry, or 0 when there is none. The result is
        // then checked against the base_speed cell of row 0 of races.csv.
        int bundledLand = 0;
        for (int i = 0; i < bundled->GetSpeedArray().GetSize(); ++i)
            if (bundled->GetSpeedArray().GetAt(i)->GetSpeedId() == DChosenSpeed::kLandSpeed)
                bundledLand = bundled->GetSpeedArray().GetAt(i)->GetSpeedValue();
        QCOMPARE(bundledLand, FactsTable(FactsFile(QStringLiteral("races.csv"))).Cell(0, QStringLiteral("base_speed")).toInt());

        // The New Race dialog: the class combo is set to Humanoid, then OK.
        WhenModal([](QWidget* modal) {
            QVERIFY(modal != nullptr);
            QVERIFY(ClickComboEntry(modal->findChild<QComboBox*>(QStringLiteral("mClass")), QStringLiteral("Humanoid")));
            QVERIFY(Click(modal, "mOkButton"));
        });
        ChooseMenu(mHost->mainWindow(), "mFileMenu", "mNewRaceAction");
        // The new race must be the only open window.
        QCOMPARE(mHost->openWindows().size(), 1);
        UIDocWindowBase* race = mHost->openWindows().constFirst();
        QWidget* window = race->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The Stats page: the race's scores, said to be scores.
        const char* const boxes[] = {"mSTR0", "mDEX1", "mCON2", "mINT3", "mWIS4", "mCHA5"};
        for (int ability = 0; ability < 6; ++ability) {
            auto* box = window->findChild<QSpinBox*>(QString::fromLatin1(boxes[ability]));
            QVERIFY(box != nullptr && box->isVisible());
            QCOMPARE(box->value(), bundled->GetAbility(ability));
            QVERIFY2(box->toolTip().contains(QStringLiteral("score, not an adjustment")), qPrintable(box->toolTip()));
        }
        SaveShot(window, QStringLiteral("new-race-stats"));
        // The Speed page must list exactly one speed, Land, whose value in column 2 equals the
        // bundled land speed.
        QVERIFY(ShowPage(window, QStringLiteral("Speed")));
        auto* speeds = window->findChild<QTreeWidget*>(QStringLiteral("mToList"));
        QVERIFY(speeds != nullptr && speeds->isVisible());
        QCOMPARE(speeds->topLevelItemCount(), 1);
        QCOMPARE(speeds->topLevelItem(0)->text(0), QStringLiteral("Land"));
        QCOMPARE(speeds->topLevelItem(0)->text(2).toInt(), bundledLand);
        // The category is set to Player Races, which the test relies on for the race to be offered
        // in New Character.
        QVERIFY(ShowPage(window, QStringLiteral("Misc.")));
        QVERIFY(
            ClickComboEntry(window->findChild<QComboBox*>(QStringLiteral("mRaceCategoryCombo")), QStringLiteral("Player Races")));

        // Saved with Save As (Ctrl+A) where the user keeps races.
        const QString path = QString(DOptions::GetUserDataPath()) + QStringLiteral("/Races/Skyfolk.rac");
        // The hook answers every file request with this path, so Ctrl+A writes there without any
        // dialog. QTRY then waits up to kSlowWait for the file to appear.
        UIFileDialog::SetHook([path](const UIFileDialog::Request&) { return path; });
        QVERIFY(SaveAsKeys(window));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), kSlowWait);
        // Cleared before New Character, so that no later file request is answered with the race's
        // path.
        UIFileDialog::SetHook(nullptr);

        // The race combo must offer the saved race as Skyfolk, the base name of its file, and a
        // fighter made from it must start with the bundled scores and land speed.
        UIDocWindowBase* opened = NewCharacter(*mHost, QStringLiteral("Skyfolk"), QStringLiteral("Fighter"));
        QVERIFY(opened != nullptr);
        // Unchecked cast: the window NewCharacter returns must be a CharWindow.
        DCharacter* fighter = dynamic_cast<CharWindow*>(opened)->GetCharacter();
        for (int ability = 0; ability < 6; ++ability)
            QCOMPARE(fighter->GetAbilityStat(ability), bundled->GetAbility(ability));
        int land = 0;
        for (int i = 0; i < fighter->GetSpeedArray().GetSize(); ++i)
            if (fighter->GetSpeedArray().GetAt(i)->GetSpeedId() == DChosenSpeed::kLandSpeed)
                land = fighter->GetSpeedArray().GetAt(i)->GetSpeedValue();
        QCOMPARE(land, bundledLand);
    }

    // Titles name the documents: a new one by its kind and name, " *" while changed, then the file.
    void windowTitlesNameTheirDocuments()
    {
        // Two Trolls are opened so that the Window menu has to tell windows of the same monster
        // apart. Only the first Troll's title is compared.
        UIDocWindowBase* troll = NewMonster(*mHost, QStringLiteral("Troll"));
        UIDocWindowBase* ogre = NewMonster(*mHost, QStringLiteral("Ogre"));
        UIDocWindowBase* second = NewMonster(*mHost, QStringLiteral("Troll"));
        QVERIFY(troll != nullptr && ogre != nullptr && second != nullptr);
        QCOMPARE(troll->getWidget()->windowTitle(), QStringLiteral("Monster: Troll *"));
        QCOMPARE(ogre->getWidget()->windowTitle(), QStringLiteral("Monster: Ogre *"));
        // The Window menu tells every window apart.
        const QStringList entries = WindowMenuTexts(*mHost);
        // Three entries, and a set of three distinct texts, mean that no two entries read alike.
        QCOMPARE(entries.size(), 3);
        QCOMPARE(QSet<QString>(entries.begin(), entries.end()).size(), 3);

        UIDocWindowBase* fighter = NewCharacter(*mHost, QStringLiteral("Human"), QStringLiteral("Fighter"));
        QVERIFY(fighter != nullptr);
        QWidget* window = fighter->getWidget();
        QCOMPARE(window->windowTitle(), QStringLiteral("Character: Human Fighter *"));
        // Never named, he is proposed under his race and class, not the placeholder "Unknown".
        QString proposed;
        // The hook records the proposed name and returns an empty path. Only the proposal is
        // checked here.
        UIFileDialog::SetHook([&proposed](const UIFileDialog::Request& request) {
            proposed = request.proposedName;
            return QString();
        });
        QVERIFY(SaveAsKeys(window));
        QCOMPARE(proposed, QStringLiteral("Human Fighter.chr"));
        // Named on the Bio page, the title and the Window menu follow the name.
        QVERIFY(ShowPage(window, QStringLiteral("Bio")));
        auto* name = window->findChild<QLineEdit*>(QStringLiteral("mCharName"));
        QVERIFY(name != nullptr && name->isVisible());
        // Home, then Shift+End, selects the whole field, so the typed name replaces its text. The
        // title is compared right after typing, so it must follow the edit without a save.
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_Home);
        QTest::keyClick(name, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(name, QStringLiteral("Thorgrim"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Character: Thorgrim *"));
        QVERIFY(WindowMenuTexts(*mHost).contains(QStringLiteral("Character: Thorgrim *")));

        // Save As proposes the name; saved, the title is the file's name.
        const QString path = QString(DOptions::GetUserDataPath()) + QStringLiteral("/Characters/Thorgrim.chr");
        // This time the hook returns a real path in the user's Characters folder, so the save
        // writes a file.
        UIFileDialog::SetHook([&proposed, path](const UIFileDialog::Request& request) {
            proposed = request.proposedName;
            return path;
        });
        QVERIFY(SaveAsKeys(window));
        // QTRY because the title may change only after the save completes. Once saved, the title
        // is the bare file name, with no kind prefix and no " *".
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Thorgrim.chr"), kSlowWait);
        QCOMPARE(proposed, QStringLiteral("Thorgrim.chr"));

        // A monster proposes its kind; a treasure, which has no name, its placeholder.
        UIFileDialog::SetHook([&proposed](const UIFileDialog::Request& request) {
            proposed = request.proposedName;
            return QString();
        });
        QVERIFY(SaveAsKeys(ogre->getWidget()));
        QCOMPARE(proposed, QStringLiteral("Ogre.mon"));
        ChooseMenu(mHost->mainWindow(), "mFileMenu", "mNewTreasureAction");
        // Taken as the newest window, which must be the treasure that the menu entry just opened.
        UIDocWindowBase* treasure = mHost->openWindows().last();
        QCOMPARE(treasure->getWidget()->windowTitle(), QStringLiteral("New Treasure *"));
        QVERIFY(SaveAsKeys(treasure->getWidget()));
        QCOMPARE(proposed, QStringLiteral("New Treasure.trs"));
        // The Window menu as the user opens it.
        auto* windowMenu = mHost->mainWindow()->findChild<QMenu*>(QStringLiteral("mWindowMenu"));
        QMenuBar* bar = mHost->mainWindow()->menuBar();
        // Opened by clicking its title in the bar, then captured while visible. Escape closes it
        // so no popup outlasts the test.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(windowMenu->menuAction()).center());
        QVERIFY(QTest::qWaitFor([windowMenu] { return windowMenu->isVisible(); }));
        SaveShot(windowMenu, QStringLiteral("window-menu"));
        QTest::keyClick(windowMenu, Qt::Key_Escape);
    }

    // New Character > Mystic Theurge > Requirements: the class's needs as the rules write them,
    // each marked: a new human has none of them.
    void requirementsReadAsTheRulesWriteThem()
    {
        // Builds the expected lines from the facts table. Each req_skills entry keeps all words
        // but its last as the skill name, then adds the last word and " ranks". For example,
        // "Knowledge (Arcana) 6" becomes "Knowledge (Arcana) 6 ranks". Each req_spellcasting entry
        // is prefixed with "Able to cast ".
        const FactsTable classes(FactsFile(QStringLiteral("classes.csv")));
        // indexOf gives -1 when no row is named Mystic Theurge, and the check below catches that.
        const int theurge = int(classes.Column(QStringLiteral("name")).indexOf(QStringLiteral("Mystic Theurge")));
        QVERIFY(theurge >= 0);
        QStringList wanted;
        for (const QString& skill : classes.Cell(theurge, QStringLiteral("req_skills")).split(QLatin1Char(';')))
            wanted << skill.section(QLatin1Char(' '), 0, -2) + QLatin1Char(' ') + skill.section(QLatin1Char(' '), -1) +
                          QStringLiteral(" ranks");
        for (const QString& spells : classes.Cell(theurge, QStringLiteral("req_spellcasting")).split(QLatin1Char(';')))
            wanted << QStringLiteral("Able to cast ") + spells;
        // Exactly four needs are expected from the two columns together.
        QCOMPARE(wanted.size(), 4);

        QString shown;
        WhenModal([&](QWidget* modal) {
            QVERIFY(modal != nullptr);
            QVERIFY(ClickComboEntry(modal->findChild<QComboBox*>(QStringLiteral("mRaceCombo")), QStringLiteral("Human")));
            QVERIFY(ClickLeaf(modal, "mFromList", QStringLiteral("Mystic Theurge")));
            // The box goes through the report hook, which keeps what it would show.
            const int before = mReports->count();
            QVERIFY(Click(modal, "mRequirementButton"));
            QCOMPARE(mReports->count(), before + 1);
            QCOMPARE(mReports->messages.last().title, QStringLiteral("Requirements for class: Mystic Theurge"));
            shown = QTextDocumentFragment::fromHtml(mReports->messages.last().text).toPlainText();
            SaveShot(modal, QStringLiteral("new-character-mystic-theurge"));
            // Only when screenshots are requested: the recorder is dropped so the real box
            // appears, and a nested WhenModal is armed before the click that opens it. That act
            // runs inside the box, and WhenModal rejects the box afterwards. The outer timer is
            // already stopped, so the two do not collide.
            if (!qEnvironmentVariableIsEmpty("VALTOR_SCREENSHOT_DIR")) {
                // The box as the program shows it, the report hook set aside meanwhile.
                mReports.reset();
                bool drawn = false;
                WhenModal([&drawn](QWidget* box) {
                    QVERIFY(box != nullptr);
                    QVERIFY(QTest::qWaitForWindowExposed(box));
                    drawn = SaveShot(box, QStringLiteral("requirements-mystic-theurge"));
                });
                QVERIFY(Click(modal, "mRequirementButton"));
                // A new recorder is in place again before the outer act returns.
                mReports = std::make_unique<ReportRecorder>();
                QVERIFY(drawn);
            }
        });
        ChooseMenu(mHost->mainWindow(), "mFileMenu", "mNewCharacterAction");
        // Splits on both newline and the Unicode line separator, dropping empty pieces. Each
        // wanted need must appear as a whole line after "✘ ". The raw rule forms ">=" and "School
        // Level" must not appear anywhere.
        const QStringList lines = shown.split(QRegularExpression(QStringLiteral("[\n\u2028]")), Qt::SkipEmptyParts);
        for (const QString& need : wanted)
            QVERIFY2(lines.contains(QStringLiteral("\u2718 ") + need), qPrintable(need + QStringLiteral(" in:\n") + shown));
        QVERIFY2(!shown.contains(QStringLiteral(">=")) && !shown.contains(QStringLiteral("School Level")), qPrintable(shown));
    }

    // The rules checks' lines, as the box shows them.
    void requirementLinesInWords_data()
    {
        // Each row pairs the lines as the rules checks give them with the words Readable must turn
        // them into. met wraps a text in the <2> FONT tag and unmet in the <3> one, so each
        // expected line keeps the same wrapper as the line it comes from, unless lines merge.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("words");
        const auto met = [](const char* text) {
            return QStringLiteral("<FONT color=<2>>%1</FONT>").arg(QString::fromUtf8(text));
        };
        const auto unmet = [](const char* text) {
            return QStringLiteral("<FONT color=<3>>%1</FONT>").arg(QString::fromUtf8(text));
        };
        // Skill checks become ranks, feats gain a space after the colon, and BAB becomes a signed
        // base attack bonus.
        QTest::newRow("skill, feat, attack")
            << QStringList{unmet("Skill:Knowledge (Arcana) >= 6"), met("Feat:Dodge"), unmet("BAB >= 6")}
            << QStringList{unmet("Knowledge (Arcana) 6 ranks"), met("Feat: Dodge"), unmet("Base attack bonus +6")};
        QTest::newRow("spellcasting") << QStringList{unmet("Spellcasting:2nd-level divine"), met("Spellcasting:1st-level arcane")}
                                      << QStringList{unmet("Able to cast 2nd-level divine spells"),
                                                     met("Able to cast 1st-level arcane spells")};
        // Two alignment lines merge into one joined by "or". It reads as met because one of the
        // alternatives, Neutral Good, is met, although Lawful Good is not.
        QTest::newRow("alignments are alternatives")
            << QStringList{unmet("Alignment:Lawful Good"), met("Alignment:Neutral Good"), unmet("Feat:Iron Will")}
            << QStringList{met("Alignment: Lawful Good or Neutral Good"), unmet("Feat: Iron Will")};
        // The two level-3 schools merge into one line with "or", while the level-5 school stays on
        // its own line. The levels read as ordinals: 3 gives "3rd" and 5 gives "5th".
        QTest::newRow("schools of one level are alternatives")
            << QStringList{unmet("School Level:Telepathy,3"), unmet("School Level:Psychokinesis,3"),
                           unmet("School Level:Divination,5")}
            << QStringList{unmet("Able to cast 3rd-level spells of Telepathy or Psychokinesis"),
                           unmet("Able to cast 5th-level Divination spells")};
        // A line that starts with "or" keeps that word in front of its rewritten text.
        QTest::newRow("abilities, levels, saves")
            << QStringList{met("Ability:Strength >= 13"), unmet("Class:Fighter >= 4"), unmet("or Class:Fighter >= 4"),
                           unmet("Base Fort >= 5"), unmet("Spell Caster >= 1")}
            << QStringList{met("Strength 13"), unmet("Fighter level 4"), unmet("or Fighter level 4"),
                           unmet("Base Fortitude save +5"), unmet("Caster level 1")};
        QTest::newRow("a skill of any kind, a race, a template")
            << QStringList{unmet("Skill:Knowledge (any) >= 5"), unmet("Racial Family:Elf"), met("Not Template:Lich")}
            << QStringList{unmet("Knowledge (any kind) 5 ranks"), unmet("Race: Elf"), met("Without the Lich template")};
        // A line in no recognised form passes through unchanged, wrapper included.
        QTest::newRow("a condition keeps its text")
            << QStringList{unmet("Leadership score 9")} << QStringList{unmet("Leadership score 9")};
    }

    void requirementLinesInWords()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, words);
        // Whole lists are compared, so the number, order and merging of lines all count.
        QCOMPARE(CharRequirementsBox::Readable(lines), words);
    }

    // The Treasure Generator and the Die Roller open side by side, both on the screen.
    void generatorsOpenBesideEachOther()
    {
        // Both generators are opened from the Generators menu one after the other.
        ChooseMenu(mHost->mainWindow(), "mGeneratorsMenu", "mTreasureGeneratorAction");
        ChooseMenu(mHost->mainWindow(), "mGeneratorsMenu", "mDieRollerAction");
        QList<QWidget*> panels;
        // Visible top-level widgets other than the main window, with menu popups left out, must be
        // exactly the two generator windows.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != mHost->mainWindow() && qobject_cast<QMenu*>(top) == nullptr)
                panels << top;
        QCOMPARE(panels.size(), 2);
        for (QWidget* panel : panels) {
            QVERIFY(QTest::qWaitForWindowExposed(panel));
            QVERIFY(Settled(panel));
        }
        // The two frames must not overlap, and each must lie inside its screen's available area.
        QVERIFY2(!panels.at(0)->frameGeometry().intersects(panels.at(1)->frameGeometry()),
                 qPrintable(QStringLiteral("%1 over %2").arg(panels.at(0)->objectName(), panels.at(1)->objectName())));
        for (QWidget* panel : panels)
            QVERIFY(Screen(panel).contains(panel->frameGeometry()));
        // Closed by hand before cleanup.
        for (QWidget* panel : panels)
            panel->close();
    }

    // Eight characters opened one after another: each whole on the screen, none on another.
    void documentWindowsCascadeOnTheScreen()
    {
        // The same three documents are opened a second time, so copies of a document must also be
        // given places of their own. That makes eight windows in all.
        const char* const names[] = {"Human, Cleric, 7th Level.chr", "Human, Wizard, 7th Level.chr",
                                     "Human, Druid, 7th Level.chr",  "Human, Psion, 14th Level.chr",
                                     "Human, Ranger, 9th Level.chr", "Human, Cleric, 7th Level.chr",
                                     "Human, Wizard, 7th Level.chr", "Human, Druid, 7th Level.chr"};
        QList<QWidget*> windows;
        for (const char* name : names) {
            const QString path = stagedDocument(QString::fromLatin1(name));
            QVERIFY2(!path.isEmpty(), name);
            // The hook answers the Open request with the next path. It stays set until the next
            // iteration replaces it, and cleanup clears it.
            UIFileDialog::SetHook([path](const UIFileDialog::Request&) { return path; });
            ChooseMenu(mHost->mainWindow(), "mFileMenu", "mOpenAction");
            // Each Open must add exactly one window.
            QCOMPARE(mHost->openWindows().size(), windows.size() + 1);
            windows << mHost->openWindows().last()->getWidget();
            QVERIFY(QTest::qWaitForWindowExposed(windows.last()));
        }
        for (QWidget* window : windows)
            QVERIFY(Settled(window));
        SaveShot(windows.last(), QStringLiteral("cascaded-documents"));
        for (qsizetype i = 0; i < windows.size(); ++i) {
            const QRect frame = windows.at(i)->frameGeometry();
            QVERIFY2(Screen(windows.at(i)).contains(frame), qPrintable(QStringLiteral("window %1 at %2,%3 %4x%5")
                                                                           .arg(i)
                                                                           .arg(frame.x())
                                                                           .arg(frame.y())
                                                                           .arg(frame.width())
                                                                           .arg(frame.height())));
            // Each window's top-left corner must differ from that of every earlier window. Frames
            // may still overlap.
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY(frame.topLeft() != windows.at(j)->frameGeometry().topLeft());
        }
    }

    // A character a table names, opened with the Table Generator's Jump, comes in a window as
    // large as File > Open gives him, whole on the screen: his pages show whole or scroll.
    void characterOfATableOpensAsFromAFile()
    {
        // The size File > Open gives the cleric is recorded first, then that window is closed.
        const QString path = stagedDocument(QStringLiteral("Human, Cleric, 7th Level.chr"));
        QVERIFY(!path.isEmpty());
        UIFileDialog::SetHook([path](const UIFileDialog::Request&) { return path; });
        ChooseMenu(mHost->mainWindow(), "mFileMenu", "mOpenAction");
        UIFileDialog::SetHook(nullptr);
        QCOMPARE(mHost->openWindows().size(), 1);
        QWidget* opened = mHost->openWindows().constFirst()->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        const QSize fromFile = opened->size();
        opened->close();

        // A table of one row: the cleric, whatever the roll.
        DFileObject* cleric = DObjectManager::FindObject(kObjectSetCharacters, FCString("Human, Cleric, 7th Level"), kSetCore);
        QVERIFY(cleric != nullptr);
        FCRef<DTable> table(new DTable);
        table->setCount(1);
        // The range 1 to 100 on a 100-sided die covers every roll, so Generate always gives the
        // cleric.
        table->setDie(100);
        {
            FCRef<DTableItem> row(new DTableItem);
            row->setResult(kTableResultRange);
            row->setResultData(1, 100);
            row->setGenerate(kTableGenerateCharacter);
            row->setGenerateData(cleric, FCString());
            table->AddItem(row.get());
        }
        const QString tablePath =
            QString(DObjectManager::GetObjectPath(kObjectTypeTable, kSetUser)) + QStringLiteral("/Patrol.tbl");
        // The user folder is fresh for every test, so the tables folder may not exist yet.
        QVERIFY(QDir().mkpath(QFileInfo(tablePath).path()));
        QVERIFY(table->SaveToFile(FCString(tablePath)));
        // After this, the generator's list must offer the table as Patrol.
        DObjectManager::HandleTableSave(FCString(tablePath));

        ChooseMenu(mHost->mainWindow(), "mGeneratorsMenu", "mTableGeneratorAction");
        QWidget* panel = nullptr;
        // The panel is found by having a Jump button. If several visible top-level widgets have
        // one, the last found is kept.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->findChild<QPushButton*>(QStringLiteral("mJumpButton")) != nullptr)
                panel = top;
        QVERIFY(panel != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QVERIFY(ClickLeaf(panel, "mList", QStringLiteral("Patrol")));
        QVERIFY(Click(panel, "mGenerateButton"));
        auto* results = panel->findChild<QTreeWidget*>(QStringLiteral("mGenerateList"));
        // One top-level result holding one child row is required, and that child is selected
        // before Jump.
        QVERIFY(results != nullptr && results->topLevelItemCount() == 1 && results->topLevelItem(0)->childCount() == 1);
        QVERIFY(ClickRow(results, results->topLevelItem(0)->child(0)));

        QSize fromTable;
        QStringList out;
        // The jumped character window opens modally. Its top-level window is measured, and every
        // page is shown in turn. OffScreen must report nothing for any page.
        WhenModal([&](QWidget* modal) {
            QVERIFY(modal != nullptr);
            QWidget* window = modal->window();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            fromTable = window->size();
            auto* pages = window->findChild<QListWidget*>(QStringLiteral("mCategoryList"));
            QVERIFY(pages != nullptr);
            for (int row = 0; row < pages->count(); ++row) {
                QVERIFY(ClickRow(pages, pages->item(row)));
                out << OffScreen(window, pages->item(row)->text());
            }
            SaveShot(window, QStringLiteral("table-jump-character"));
            // Closing the window ends its modal loop. If the modal is gone by then, WhenModal has
            // nothing left to reject.
            window->close();
        });
        QVERIFY(Click(panel, "mJumpButton"));
        // The size must match the one File > Open gave the same character.
        QCOMPARE(fromTable, fromFile);
        QVERIFY2(out.isEmpty(), qPrintable(out.join(QLatin1Char('\n'))));
        panel->close();
    }

    // A character's window keeps its size and place from page to page: sized as it opened for
    // its largest page, it neither grows nor slides as the user goes through them, so no button
    // moves from under the mouse.
    void characterWindowKeepsItsPlace_data()
    {
        // Five shipped characters, one test row each, all opened from their staged files.
        QTest::addColumn<QString>("document");
        for (const char* name : {"Human, Cleric, 7th Level.chr", "Human, Wizard, 7th Level.chr", "Human, Psion, 14th Level.chr",
                                 "Human, Ranger, 9th Level.chr", "Human, Psychic Warrior, 11th Level.chr"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void characterWindowKeepsItsPlace()
    {
        QFETCH(QString, document);
        const QString path = stagedDocument(document);
        QVERIFY2(!path.isEmpty(), qPrintable(document));
        UIFileDialog::SetHook([path](const UIFileDialog::Request&) { return path; });
        ChooseMenu(mHost->mainWindow(), "mFileMenu", "mOpenAction");
        UIFileDialog::SetHook(nullptr);
        QCOMPARE(mHost->openWindows().size(), 1);
        QWidget* window = mHost->openWindows().constFirst()->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(Settled(window));
        const QRect opened = window->geometry();
        auto* pages = window->findChild<QListWidget*>(QStringLiteral("mCategoryList"));
        // More than ten pages are required, so that the walk goes through a long list.
        QVERIFY(pages != nullptr && pages->count() > 10);
        for (int row = 0; row < pages->count(); ++row) {
            QVERIFY(ClickRow(pages, pages->item(row)));
            // Laid out for the page, as the window is before the user's next click.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QVERIFY2(window->geometry() == opened, qPrintable(QStringLiteral("%1: %2,%3 %4x%5 on %6, opened at %7,%8 %9x%10")
                                                                  .arg(document)
                                                                  .arg(window->x())
                                                                  .arg(window->y())
                                                                  .arg(window->width())
                                                                  .arg(window->height())
                                                                  .arg(pages->item(row)->text())
                                                                  .arg(opened.x())
                                                                  .arg(opened.y())
                                                                  .arg(opened.width())
                                                                  .arg(opened.height())));
            const QStringList out = OffScreen(window, pages->item(row)->text());
            QVERIFY2(out.isEmpty(), qPrintable(out.join(QLatin1Char('\n'))));
        }
    }

    // The Feats page's buttons stay where they are when the class's bonus points run out: a
    // click where Add was, after the fighter's bonus feat, still adds the feat chosen.
    void featButtonsStayWhenTheBonusPointsGo()
    {
        UIDocWindowBase* fighter = NewCharacter(*mHost, QStringLiteral("Human"), QStringLiteral("Fighter"));
        QVERIFY(fighter != nullptr);
        QWidget* window = fighter->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(ShowPage(window, QStringLiteral("Feats")));
        // Of the several buttons named mAddButton, the last visible one is kept. The same goes for
        // the mBonusPoints label below.
        QPushButton* add = nullptr;
        for (auto* button : window->findChildren<QPushButton*>(QStringLiteral("mAddButton")))
            if (button->isVisible())
                add = button;
        QVERIFY(add != nullptr);
        QLabel* bonus = nullptr;
        for (auto* label : window->findChildren<QLabel*>(QStringLiteral("mBonusPoints")))
            if (label->isVisible())
                bonus = label;
        QVERIFY(bonus != nullptr);
        // The centre of Add, in window coordinates, is recorded before the bonus feat is taken.
        const QPoint where = add->mapTo(window, add->rect().center());
        // True when any visible chosen list holds the feat, at any depth.
        const auto chosen = [window](const QString& feat) {
            for (auto* list : window->findChildren<QTreeWidget*>(QStringLiteral("mToList")))
                if (list->isVisible() && !list->findItems(feat, Qt::MatchExactly | Qt::MatchRecursive).isEmpty())
                    return true;
            return false;
        };
        // The first level's bonus feat of the fighter: his bonus points are spent and shown no more.
        QVERIFY(ClickLeaf(window, "mFromList", QStringLiteral("Improved Initiative")));
        QVERIFY(Click(window, "mAddBonusButton"));
        QVERIFY(chosen(QStringLiteral("Improved Initiative")));
        // QTRY because the label may hide only after further events.
        QTRY_VERIFY(!bonus->isVisible());
        // Laid out again, as the window is before the user's next click.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The user clicks where he found Add, on whatever lies there now.
        QVERIFY(ClickLeaf(window, "mFromList", QStringLiteral("Alertness")));
        // Whatever widget now lies at the recorded spot gets the click. The test passes only if
        // that click adds Alertness. The name of the widget that was hit goes into the failure
        // message.
        QWidget* under = window->childAt(where);
        QVERIFY(under != nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window, where));
        QVERIFY2(chosen(QStringLiteral("Alertness")), qPrintable(under->objectName()));
    }

    // The help window opens beside the window that asked, not in the screen's corner.
    void helpOpensBesideItsWindow()
    {
        // The New Race dialog is accepted as it opens.
        WhenModal([](QWidget* modal) {
            QVERIFY(modal != nullptr);
            QVERIFY(Click(modal, "mOkButton"));
        });
        ChooseMenu(mHost->mainWindow(), "mFileMenu", "mNewRaceAction");
        QCOMPARE(mHost->openWindows().size(), 1);
        QWidget* race = mHost->openWindows().constFirst()->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(race));
        // Brought to the front, so it is the window that asks for help.
        race->activateWindow();
        QVERIFY(Click(race, "mHelpButton"));
        QPointer<QTextBrowser> help;
        // The help window is found among the top-level widgets by its object name. The QPointer
        // becomes null if the widget is deleted.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("mHelpWindow"))
                help = qobject_cast<QTextBrowser*>(top);
        QVERIFY(help != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY(Settled(help));
        // The frame must not sit at the top-left corner of the available area, and must lie wholly
        // inside it.
        QVERIFY(help->frameGeometry().topLeft() != Screen(help).topLeft());
        QVERIFY(Screen(help).contains(help->frameGeometry()));
        // Beside it: where the screen has no room beside it, it covers less than half of itself.
        const QRect common = help->frameGeometry() & race->frameGeometry();
        QVERIFY2(2 * common.width() * common.height() < help->width() * help->height(),
                 qPrintable(QStringLiteral("%1x%2 of the race window covered").arg(common.width()).arg(common.height())));
        help->close();
    }

    // File > Open: the side bar names the user's folders and the shipped ones apart, each whole,
    // and the file list shows its columns whole.
    void openDialogTellsFoldersApart()
    {
        QStringList places;
        bool checked = false;
        // The dialog must be Qt's own widget QFileDialog, whose inner views are looked up by their
        // object names sidebar and treeView.
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            auto* side = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
            QVERIFY(side != nullptr);
            // Looked at once the dialog has laid out its side bar and file list.
            QVERIFY(QTest::qWaitFor([side] { return side->isVisible() && side->model()->rowCount() > 0; }));
            QVERIFY(Settled(dialog));
            for (int row = 0; row < side->model()->rowCount(); ++row) {
                const QModelIndex index = side->model()->index(row, 0);
                places << index.data().toString();
                // Each place must fit from its left edge to the viewport's right edge at its
                // hinted width.
                const int needed = side->sizeHintForIndex(index).width();
                QVERIFY2(
                    side->visualRect(index).left() + needed <= side->viewport()->width(),
                    qPrintable(
                        QStringLiteral("%1 needs %2 px of %3").arg(places.last()).arg(needed).arg(side->viewport()->width())));
            }
            auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(files != nullptr);
            QHeaderView* header = files->header();
            for (int column = 0; column < header->count(); ++column)
                QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                         qPrintable(header->model()->headerData(column, Qt::Horizontal).toString()));
            SaveShot(dialog, QStringLiteral("open-dialog"));
            // The shipped characters, reached by a click on their place: each file's type is its
            // kind as the dialog's filter names it, "Character", not the desktop's "unknown".
            int shipped = -1;
            for (int row = 0; row < side->model()->rowCount(); ++row)
                if (side->model()->index(row, 0).data().toString() == QLatin1String("Characters (shipped)"))
                    shipped = row;
            QVERIFY(shipped >= 0);
            const QRect place = side->visualRect(side->model()->index(shipped, 0));
            QTest::mouseClick(side->viewport(), Qt::LeftButton, {}, place.center());
            // Returns the first .chr row under the list's current root, or an invalid index when
            // there is none. QTRY polls it because the folder's contents arrive after the click.
            const auto characterRow = [files]() -> QModelIndex {
                QAbstractItemModel* model = files->model();
                const QModelIndex root = files->rootIndex();
                for (int row = 0; row < model->rowCount(root); ++row)
                    if (model->index(row, 0, root).data().toString().endsWith(QLatin1String(".chr")))
                        return model->index(row, 0, root);
                return {};
            };
            QTRY_VERIFY(characterRow().isValid());
            const QModelIndex chr = characterRow();
            QString type;
            // The Type column is found by its header text. If there is no such column, type stays
            // empty and the compare fails.
            for (int column = 0; column < header->count(); ++column)
                if (header->model()->headerData(column, Qt::Horizontal).toString() == QLatin1String("Type"))
                    type = chr.siblingAtColumn(column).data().toString();
            QCOMPARE(type, QStringLiteral("Character"));
            // Set only at the end of act, so it stays false when act stopped early or never ran.
            checked = true;
        });
        ChooseMenu(mHost->mainWindow(), "mFileMenu", "mOpenAction");
        QVERIFY(checked);
        // Place names must all be distinct, and must include both the user's characters and the
        // shipped ones.
        QVERIFY2(QSet<QString>(places.begin(), places.end()).size() == places.size(),
                 qPrintable(places.join(QStringLiteral(", "))));
        QVERIFY2(places.contains(QStringLiteral("Characters (yours)")) && places.contains(QStringLiteral("Characters (shipped)")),
                 qPrintable(places.join(QStringLiteral(", "))));
    }
};

// QTEST_MAIN builds the QApplication and runs the private slots. The moc output is included here
// because the Q_OBJECT class is defined in this file.
QTEST_MAIN(WindowsTest)
#include "WindowsTest.moc"
