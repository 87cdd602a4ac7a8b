#include "tests/common/ClickRow.h"
#include "tests/common/CutCaptions.h"
#include "tests/common/Mnemonics.h"
#include "tests/common/OnScreen.h"
#include "app/host/MainWindow.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/Settle.h"
#include "tests/common/Shot.h"
#include "tests/common/TestRun.h"
#include "System/UIDocWindow.h"
#include "app/host/ValtorHost.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
QString shareDir() { return qEnvironmentVariable("VALTOR_STAGE_DIR"); }

// Run with VALTOR_CHECK=mnemonics, the same visits check the windows' Alt keys instead of their
// captions: every control and menu item with a key of its own.
bool CheckMnemonics() { return qEnvironmentVariable("VALTOR_CHECK") == QLatin1String("mnemonics"); }

// A document of the staged installation folder, found by its file name.
QString stagedDocument(const QString& fileName)
{
    QDirIterator it(shareDir() + QStringLiteral("/Core"), {fileName}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

void ClickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Lists whose cells, every column of every row, show whole: the end of the place's name, the
// list's.
bool WholeCells(const QString& where, const QTreeView* list)
{
    static const std::pair<const char*, const char*> kLists[] = {{".rac > Skills", "mFromList"},
                                                                 {".rac > Skills", "mToList"},
                                                                 {"> Feats", "mFromList"},
                                                                 {"> Feats", "mToList"},
                                                                 {"Known", "mFromList"},
                                                                 {"Known", "mToList"},
                                                                 {"Known", "mPerDay"},
                                                                 {"Known", "mCanKnow"},
                                                                 {"> Spells Prepared", "mFromList"},
                                                                 {"> Spells Prepared", "mToList"},
                                                                 {"> Spells Prepared", "mPerDay"},
                                                                 {"> Equip", "mToList"},
                                                                 {"> Purchase", "mFromList"},
                                                                 {"> Purchase", "mToList"},
                                                                 {"chr > Skills", "mList"},
                                                                 {"mon > Skills", "mList"},
                                                                 {"> XP & Level Up", "mHistoryList"},
                                                                 {"Details", "mDetailsList"},
                                                                 {"mNewCharacterAction", "mFromList"},
                                                                 {"mNewCharacterAction", "mToList"},
                                                                 {"Level-up dialog", "mFromList"},
                                                                 {"Level-up dialog", "mToList"},
                                                                 {"mNewMonsterAction", "mRaceList"},
                                                                 {"Pick Item Type", "mItemTypeList"},
                                                                 {"Pick Item Type 2", "mItemTypeList"},
                                                                 {"magic item", "mFromList"},
                                                                 {"magic item", "mToList"},
                                                                 {"magic item", "mItemList"},
                                                                 {"Favored enemy picker", "mFromList"},
                                                                 {"Favored enemy picker", "mToList"},
                                                                 {"Monster Generator", "mList"},
                                                                 {"Character Generator", "mList"}};
    return std::any_of(std::begin(kLists), std::end(kLists), [&](const auto& whole) {
        return where.endsWith(QLatin1String(whole.first)) && list->objectName() == QLatin1String(whole.second);
    });
}

// The captions and the cells of the lists named above the window cuts, within a part of it,
// and what of the window lies out of the user's reach on his screen.
QStringList CutTextsOf(QWidget* window, const QString& where, QWidget* within = nullptr)
{
    // A page's keys are shared with the rest of the window it shows in.
    if (CheckMnemonics())
        return mnemonics::Findings(window, where);
    QStringList cut = CutCaptions(window, where, within) + OffScreen(window, where);
    for (QTreeView* list : (within != nullptr ? within : window)->findChildren<QTreeView*>())
        if (list->isVisible() && list->window() == window && WholeCells(where, list))
            cut << CutCellsScrolled(list, where);
    return cut;
}

// The captions the window cuts with each tab of its tab widgets shown in turn.
QStringList CutOnEveryTab(QWidget* window, const QString& where)
{
    QStringList cut = CutTextsOf(window, where);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        const int shown = tabs->currentIndex();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tab == shown || !tabs->isTabEnabled(tab) || !tabs->isTabVisible(tab))
                continue;
            ClickTab(tabs, tab);
            cut << CutTextsOf(window, where + QStringLiteral(" > ") + tabs->tabText(tab), tabs->widget(tab));
        }
        ClickTab(tabs, shown);
    }
    return cut;
}

// Waits until the window's widgets keep their places and sizes; a window still moving then
// shows in the captions checked after it.
void Settle(QWidget* window) { (void)Settled(window); }

// Runs act on the next modal dialog once it is open; the dialog is rejected after act unless
// act closed it.
QTimer* WhenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++*tries < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog != nullptr && dialog == modal)
            dialog->done(QDialog::Rejected);
    });
    timer->start(5);
    return timer;
}

// The lines not yet seen, whatever page they were seen on: a caption outside the pages shows
// on each of them alike.
void AddNew(QStringList& cut, const QStringList& lines)
{
    for (const QString& line : lines) {
        const QString what = line.section(QStringLiteral(": "), 1);
        if (std::none_of(cut.cbegin(), cut.cend(),
                         [&what](const QString& seen) { return seen.section(QStringLiteral(": "), 1) == what; }))
            cut << line;
    }
}

// Fails with every cut caption on a line of its own.
bool NoneCut(const QStringList& cut)
{
    for (const QString& line : cut)
        fprintf(stderr, "  %s: %s\n", CheckMnemonics() ? "key" : "cut", qPrintable(line));
    return cut.isEmpty();
}

// With VALTOR_SCREENSHOT_DIR set, the window as shown, named after what it shows.
void Picture(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QString file = QStringLiteral("captions-") + name.toLower();
    file.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    WindowPicture(window).save(QDir(folder).filePath(file + QStringLiteral(".png")));
}


// Under a window manager (VALTOR_WINDOW_MANAGER set, as with-window-manager.sh runs the test)
// a window is measured against the title bar the manager draws: it must get one.
bool HasTitleBar(QWidget* window)
{
    if (!qEnvironmentVariableIsSet("VALTOR_WINDOW_MANAGER"))
        return true;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int line = QFontMetrics(font).height();
    return QTest::qWaitFor([window, line] { return cutcaptions::FrameMargins(window).top() >= line; }, 5000);
}

// Opens a dialog with open; checks the captions of the modal dialog it shows on every tab,
// then runs then on it (which may answer it, opening the next) or rejects it. A dialog that
// follows the one answering open comes once that one is gone: next.
enum class Opens { Now, Next };
void Visit(QStringList& cut, const QString& name, const std::function<bool()>& open,
           const std::function<void(QWidget*)>& then = {}, Opens when = Opens::Now)
{
    auto fired = std::make_shared<bool>(false);
    QTimer* timer = WhenModal([&cut, name, then, fired](QWidget* modal) {
        *fired = true;
        if (modal == nullptr) {
            cut << name + QStringLiteral(": no dialog opened");
            return;
        }
        Settle(modal);
        if (!HasTitleBar(modal))
            cut << name + QStringLiteral(": no title bar from the window manager");
        Picture(modal, name);
        AddNew(cut, CutOnEveryTab(modal, name));
        if (then)
            then(modal);
    });
    const bool opened = open();
    // A dialog has come and gone by now; the check waits for nothing else.
    if (!*fired && (!opened || when == Opens::Now)) {
        delete timer;
        cut << name + (opened ? QStringLiteral(": opened no dialog") : QStringLiteral(": cannot be opened"));
    }
}

// Clicks the shown button of that name; false when none is shown and enabled.
bool Click(QWidget* window, const char* button)
{
    for (QAbstractButton* found : window->findChildren<QAbstractButton*>(QString::fromLatin1(button)))
        if (found->isVisible() && found->isEnabled()) {
            QTest::mouseClick(found, Qt::LeftButton);
            return true;
        }
    return false;
}

// Clicks the entry of the window's page list with that label.
bool ShowPage(QWidget* window, const QString& label, const QString& listName = QStringLiteral("mCategoryList"))
{
    auto* list = window->findChild<QListWidget*>(listName);
    const QList<QListWidgetItem*> found = list != nullptr ? list->findItems(label, Qt::MatchExactly) : QList<QListWidgetItem*>();
    return !found.isEmpty() && ClickRow(list, found.first()) && Settled(window);
}

// Clicks the first row of the named list in the window with that text in column 0.
bool ClickRowNamed(QWidget* window, const char* listName, const QString& text)
{
    const QList<QTreeWidget*> lists = window->findChildren<QTreeWidget*>(QString::fromLatin1(listName));
    for (QTreeWidget* list : lists) {
        if (!list->isVisible())
            continue;
        const QList<QTreeWidgetItem*> rows = list->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        if (!rows.isEmpty())
            return ClickRow(list, rows.first());
    }
    qWarning("no row %s in %s", qPrintable(text), listName);
    return false;
}

// A document window's help pane shows a help text of a few lines whole, not one line of it.
QStringList ShortHelpPane(QWidget* window, const QString& where)
{
    const auto* help = window->findChild<QTextBrowser*>(QStringLiteral("mHelpText"));
    if (help == nullptr || !help->isVisible() || help->viewport()->height() >= 3 * help->fontMetrics().lineSpacing())
        return {};
    return {QStringLiteral("%1: the help pane is %2 px high, less than three lines").arg(where).arg(help->viewport()->height())};
}

// Every page of a document window, reached through its page list, on every tab.
QStringList CutOnEveryPage(QWidget* window, const QString& where, const QString& listName)
{
    QStringList cut;
    auto* list = window->findChild<QListWidget*>(listName);
    if (list == nullptr)
        return {where + QStringLiteral(": no page list")};
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* entry = list->item(row);
        if (!ClickRow(list, entry))
            cut << where + QStringLiteral(": page entry cannot be clicked: ") + entry->text();
        // The window's layout settles once the event loop comes back; a window that grows
        // for the page is resized by the window system a moment later.
        Settle(window);
        // A window that stays too small shows in the captions checked below.
        (void)QTest::qWaitFor(
            [window] {
                // The window's own least size follows its body's a moment later.
                auto* main = qobject_cast<QMainWindow*>(window);
                for (QWidget* part : {window, main != nullptr ? main->centralWidget() : window}) {
                    const QSize least = part->minimumSizeHint().expandedTo(part->minimumSize());
                    if (part->width() < least.width() || part->height() < least.height())
                        return false;
                }
                return true;
            },
            1000);
        Settle(window);
        Picture(window, where + QStringLiteral(" ") + entry->text());
        AddNew(cut, CutOnEveryTab(window, where + QStringLiteral(" > ") + entry->text()));
    }
    return cut;
}
} // namespace

class CaptionsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mUserDir;
    std::unique_ptr<ValtorHost> mHost;
    std::unique_ptr<ReportRecorder> mReports;

private slots:
    void initTestCase()
    {
        mUserDir = std::make_unique<QTemporaryDir>();
        QVERIFY(mUserDir->isValid());
        qputenv("VALTOR_USER_DIR", mUserDir->path().toLocal8Bit());
        mReports = std::make_unique<ReportRecorder>();
        mHost = std::make_unique<ValtorHost>();
        QVERIFY(mHost->StartUp({QStringLiteral("valtor"), QStringLiteral("--app-dir"), shareDir()}));
    }

    void cleanupTestCase()
    {
        for (UIDocWindowBase* window : mHost->openWindows())
            window->setHasChanged(false);
        mHost->ShutDown();
        mHost.reset();
    }

    // The program's own window, its menus with it.
    void mainWindow()
    {
        QWidget* window = mHost->mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        Settle(window);
        QVERIFY2(NoneCut(CutTextsOf(window, QStringLiteral("Valtor"))), "main window");
    }

    void characterWindows_data()
    {
        QTest::addColumn<QString>("document");
        // The psychic warrior's class has the longest name of the classes with levels here.
        for (const char* name :
             {"Human, Cleric, 7th Level.chr", "Human, Wizard, 7th Level.chr", "Human, Druid, 7th Level.chr",
              "Human, Psion, 14th Level.chr", "Human, Ranger, 9th Level.chr", "Human, Psychic Warrior, 11th Level.chr"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void characterWindows()
    {
        QFETCH(QString, document);
        const QString path = stagedDocument(document);
        QVERIFY2(!path.isEmpty(), qPrintable(document));
        UIDocWindowBase* opened = mHost->openDocument(path);
        QVERIFY(opened != nullptr);
        QWidget* window = opened->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList cut = CutOnEveryPage(window, document, QStringLiteral("mCategoryList"));
        // The feats' names show whole in both lists, the ones in view.
        QVERIFY(ShowPage(window, QStringLiteral("Feats")));
        for (const char* name : {"mFromList", "mToList"})
            for (QTreeWidget* list : window->findChildren<QTreeWidget*>(QString::fromLatin1(name)))
                if (list->isVisible())
                    cut << CutNames(list, document + QStringLiteral(" > Feats"));
        // Grown for its pages, the window is still whole on its screen.
        const QRect frame = window->geometry().marginsAdded(cutcaptions::FrameMargins(window));
        const QRect screen = window->screen()->availableGeometry();
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("window at %1,%2 %3x%4 on a screen %5x%6")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())
                                                        .arg(screen.width())
                                                        .arg(screen.height())));
        window->close();
        QVERIFY2(NoneCut(cut), qPrintable(QStringLiteral("%1 captions cut").arg(cut.size())));
    }

    // Shipped documents of every kind but characters, each in its window, page by page.
    void documentWindows_data()
    {
        QTest::addColumn<QString>("document");
        for (const char* name :
             {"Troll.mon", "Angel, Astral Deva.mon", "Dragon, Red, Adult.mon", "Human.rac", "Troll.rac", "Angel, Astral Deva.rac",
              "Random Encounter, Road.tbl", "Random NPC, Alignment.tbl", "Empty Hoard.trs"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void documentWindows()
    {
        QFETCH(QString, document);
        const QString path = stagedDocument(document);
        QVERIFY2(!path.isEmpty(), qPrintable(document));
        UIDocWindowBase* opened = mHost->openDocument(path);
        QVERIFY(opened != nullptr);
        QWidget* window = opened->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QStringList cut =
            CutOnEveryPage(window, document, QStringLiteral("mCategoryList")) + ShortHelpPane(window, document);
        window->close();
        QVERIFY2(NoneCut(cut), qPrintable(QStringLiteral("%1 captions cut").arg(cut.size())));
    }

    void newDocumentWindows()
    {
        QStringList cut;
        for (const char* action : {"mNewTreasureAction", "mNewTableAction"}) {
            const qsizetype before = mHost->openWindows().size();
            mHost->mainWindow()->findChild<QAction*>(QString::fromLatin1(action))->trigger();
            QCOMPARE(mHost->openWindows().size(), before + 1);
            QWidget* window = mHost->openWindows().last()->getWidget();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            AddNew(cut, CutOnEveryPage(window, QString::fromLatin1(action), QStringLiteral("mCategoryList")));
            cut << ShortHelpPane(window, QString::fromLatin1(action));
            mHost->openWindows().last()->setHasChanged(false);
            window->close();
        }
        QVERIFY2(NoneCut(cut), qPrintable(QStringLiteral("%1 captions cut").arg(cut.size())));
    }

    void generatorPanels()
    {
        QStringList cut;
        MainWindow* main = mHost->mainWindow();
        const std::pair<const char*, QWidget* (MainWindow::*)()> panels[] = {
            {"Character Generator", &MainWindow::openCharacterGenerator},
            {"Monster Generator", &MainWindow::openMonsterGenerator},
            {"Treasure Generator", &MainWindow::openTreasureGenerator},
            {"Table Generator", &MainWindow::openTableGenerator},
            {"Die Roller", &MainWindow::openDieRoller}};
        for (const auto& [name, open] : panels) {
            QPointer<QWidget> panel = (main->*open)();
            QVERIFY(panel != nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(panel));
            if (QLatin1String(name) == QLatin1String("Character Generator")) {
                // A character of the race with the longest name, generated: its row whole.
                QVERIFY(Click(panel, "mRandomRace"));
                QVERIFY(ClickComboEntry(panel->findChild<QComboBox*>(QStringLiteral("mRaceCombo")),
                                        QStringLiteral("Gnome (Svirfneblin)")));
                QVERIFY(Click(panel, "mGenerateButton"));
                auto* list = panel->findChild<QTreeWidget*>(QStringLiteral("mList"));
                QTRY_VERIFY(list->topLevelItemCount() == 1);
                QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Gnome (Svirfneblin)"));
            }
            // Looked at once its lists have fitted their columns to the rows.
            Settle(panel);
            Picture(panel, QString::fromLatin1(name));
            AddNew(cut, CutOnEveryTab(panel, QString::fromLatin1(name)));
            panel->close();
        }
        QVERIFY2(NoneCut(cut), qPrintable(QStringLiteral("%1 captions cut").arg(cut.size())));
    }

    void customization()
    {
        QPointer<QWidget> window = mHost->mainWindow()->openCustomization();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList cut = CutOnEveryPage(window, QStringLiteral("Customize"), QStringLiteral("mFrameList"));
        // The bonuses of a feat that gives power points and of an armour: every kind, skill and
        // variable whole ("Base Power Points").
        QVERIFY(ShowPage(window, QStringLiteral("Feats"), QStringLiteral("mFrameList")));
        QVERIFY(ClickRowNamed(window, "mFeatList", QStringLiteral("Wild Talent")));
        Visit(cut, QStringLiteral("Feat bonuses"), [&] { return Click(window, "mBonusButton"); });
        QVERIFY(ShowPage(window, QStringLiteral("Armor"), QStringLiteral("mFrameList")));
        QVERIFY(ClickRowNamed(window, "mList", QStringLiteral("Chain Shirt")));
        Visit(cut, QStringLiteral("Armor bonuses"), [&] { return Click(window, "mBonusButton"); });
        // The favored weapons of a god of the user's own, named and accepted.
        QVERIFY(ShowPage(window, QStringLiteral("Gods"), QStringLiteral("mFrameList")));
        QVERIFY(Click(window, "mNewButton"));
        QLineEdit* godName = nullptr;
        for (auto* field : window->findChildren<QLineEdit*>(QStringLiteral("mName")))
            if (field->isVisible())
                godName = field;
        QVERIFY(godName != nullptr);
        TypeText(godName, QStringLiteral("Sulvane of the Long Road"));
        QVERIFY(Click(window, "mAcceptButton"));
        Visit(cut, QStringLiteral("Favored weapons"), [&] { return Click(window, "mFavoredWeapon"); });
        // A feat of the user's own, named and accepted, takes as its prerequisite the feat of
        // the longest name: the data box shows it whole.
        QVERIFY(ShowPage(window, QStringLiteral("Feats"), QStringLiteral("mFrameList")));
        QVERIFY(Click(window, "mNewButton"));
        QLineEdit* name = nullptr;
        for (auto* field : window->findChildren<QLineEdit*>(QStringLiteral("mFeatName")))
            if (field->isVisible())
                name = field;
        QVERIFY(name != nullptr);
        TypeText(name, QStringLiteral("Zealous Scholar"));
        QVERIFY(Click(window, "mAcceptButton"));
        const auto shown = [window](const char* name) {
            for (auto* combo : window->findChildren<QComboBox*>(QString::fromLatin1(name)))
                if (combo->isVisible())
                    return combo;
            return static_cast<QComboBox*>(nullptr);
        };
        QVERIFY(ClickComboEntry(shown("mReqType"), QStringLiteral("Feat")));
        QVERIFY(ClickComboEntry(shown("mReqDataCombo"), QStringLiteral("Additional Loremaster Secret (Epic Loremaster)")));
        Settle(window);
        AddNew(cut, CutTextsOf(window, QStringLiteral("Customize > Feats > new prerequisite")));
        window->close();
        while (QApplication::overrideCursor() != nullptr)
            QApplication::restoreOverrideCursor();
        QVERIFY2(NoneCut(cut), qPrintable(QStringLiteral("%1 captions cut").arg(cut.size())));
    }

    // The spell list shows fifteen of the thousand spells at least at the size the window opens
    // at, and takes whatever height the window gains: the fields keep theirs.
    void customizationSpellList()
    {
        QPointer<QWidget> window = mHost->mainWindow()->openCustomization();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(ShowPage(window, QStringLiteral("Spells"), QStringLiteral("mFrameList")));
        QTreeWidget* list = nullptr;
        QWidget* fields = nullptr;
        for (QTreeWidget* found : window->findChildren<QTreeWidget*>(QStringLiteral("mList")))
            if (found->isVisible())
                list = found;
        for (QWidget* found : window->findChildren<QWidget*>(QStringLiteral("mDataFrame")))
            if (found->isVisible())
                fields = found;
        QVERIFY(list != nullptr && fields != nullptr);
        QVERIFY(list->topLevelItemCount() > 1000);
        // Rows shown whole between the header and the list's bottom.
        const auto rowsInView = [list] {
            const QRect viewport = list->viewport()->rect();
            int rows = 0;
            for (QModelIndex index = list->indexAt(viewport.topLeft() + QPoint(1, 1));
                 index.isValid() && list->visualRect(index).bottom() <= viewport.bottom(); index = list->indexBelow(index))
                ++rows;
            return rows;
        };
        QVERIFY2(QTest::qWaitFor([&] { return rowsInView() >= 15; }, 2000), qPrintable(QString::number(rowsInView())));
        const int listHeight = list->height();
        const int fieldsHeight = fields->height();
        window->resize(window->width(), window->height() + 200);
        QVERIFY2(QTest::qWaitFor([&] { return list->height() == listHeight + 200; }, 2000),
                 qPrintable(QStringLiteral("%1 to %2").arg(listHeight).arg(list->height())));
        QCOMPARE(fields->height(), fieldsHeight);
        window->close();
        while (QApplication::overrideCursor() != nullptr)
            QApplication::restoreOverrideCursor();
    }

    // The dialogs of the File menu that make a new character or monster.
    void newDocumentDialogs()
    {
        QStringList cut;
        for (const char* action : {"mNewCharacterAction", "mNewMonsterAction", "mNewRaceAction"})
            Visit(cut, QString::fromLatin1(action), [&] {
                mHost->mainWindow()->findChild<QAction*>(QString::fromLatin1(action))->trigger();
                return true;
            });
        QVERIFY2(NoneCut(cut), qPrintable(QStringLiteral("%1 captions cut").arg(cut.size())));
    }

    // The dialogs of a monster's window: advancement by hit dice, with the size at each.
    void monsterDialogs()
    {
        // The deva advances by hit dice (the troll by class levels).
        UIDocWindowBase* opened = mHost->openDocument(stagedDocument(QStringLiteral("Angel, Astral Deva.mon")));
        QVERIFY(opened != nullptr);
        QWidget* window = opened->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList cut;
        Visit(cut, QStringLiteral("Monster Advancement"), [&] { return Click(window, "mAdvanceButton"); });
        opened->setHasChanged(false);
        window->close();
        // A troll's treasure, rolled for it on its Purchase page.
        opened = mHost->openDocument(stagedDocument(QStringLiteral("Troll.mon")));
        QVERIFY(opened != nullptr);
        window = opened->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(ShowPage(window, QStringLiteral("Purchase")));
        Visit(cut, QStringLiteral("Monster treasure"), [&] { return Click(window, "mTreasureButton"); });
        opened->setHasChanged(false);
        window->close();
        QVERIFY2(NoneCut(cut), qPrintable(QStringLiteral("%1 captions cut").arg(cut.size())));
    }

    // The favored enemy picker of a ranger's Features page: each enemy with its bonus whole.
    void rangerDialogs()
    {
        UIDocWindowBase* opened = mHost->openDocument(stagedDocument(QStringLiteral("Human, Ranger, 9th Level.chr")));
        QVERIFY(opened != nullptr);
        QWidget* window = opened->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(ShowPage(window, QStringLiteral("Features")));
        QStringList cut;
        Visit(cut, QStringLiteral("Favored enemy picker"), [&] { return Click(window, "mRangerEnemyButton"); });
        opened->setHasChanged(false);
        window->close();
        QVERIFY2(NoneCut(cut), qPrintable(QStringLiteral("%1 captions cut").arg(cut.size())));
    }

    // The dialogs a character's pages open, on a 7th-level wizard.
    void characterDialogs()
    {
        UIDocWindowBase* opened = mHost->openDocument(stagedDocument(QStringLiteral("Human, Wizard, 7th Level.chr")));
        QVERIFY(opened != nullptr);
        QWidget* window = opened->getWidget();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList cut;
        Visit(cut, QStringLiteral("Roll"), [&] { return Click(window, "mRollStats"); });
        QVERIFY(ShowPage(window, QStringLiteral("Stats")));
        Visit(cut, QStringLiteral("Stats Details"), [&] { return Click(window, "mDetailsButton"); });
        QVERIFY(ShowPage(window, QStringLiteral("Feats")));
        QVERIFY(ClickRowNamed(window, "mFromList", QStringLiteral("Weapon Focus")));
        // A wizard of his level has spent his feats: the add asks for a target only beyond them.
        QVERIFY(Click(window, "chkAllowNegative"));
        Visit(cut, QStringLiteral("Feat targets"), [&] { return Click(window, "mAddButton"); });
        // The requirements box as the program shows it: the report hook, which would keep the
        // box from showing, set aside meanwhile.
        QVERIFY(ClickRowNamed(window, "mFromList", QStringLiteral("Ability Focus")));
        mReports.reset();
        Visit(cut, QStringLiteral("Feat requirements"), [&] { return Click(window, "mRequirementButton"); });
        mReports = std::make_unique<ReportRecorder>();
        QVERIFY(ShowPage(window, QStringLiteral("Purchase")));
        // Every kind of goods the page sells, and every sub-kind of it, chosen in its boxes:
        // the list's names and columns whole (a weapon's Crit, an armour's Sp. Fail), or scrolled.
        const auto shownCombo = [window](const char* name) {
            for (auto* combo : window->findChildren<QComboBox*>(QString::fromLatin1(name)))
                if (combo->isVisible())
                    return combo;
            return static_cast<QComboBox*>(nullptr);
        };
        QComboBox* kinds = shownCombo("mCombo1");
        QVERIFY(kinds != nullptr && kinds->count() > 3);
        for (int kind = 0; kind < kinds->count(); ++kind) {
            const QString kindName = kinds->itemText(kind);
            QVERIFY2(ClickComboEntry(kinds, kindName), qPrintable(kindName));
            // The kind alone where it has no sub-kinds.
            QStringList subNames;
            if (QComboBox* sub = shownCombo("mCombo2"))
                for (int row = 0; row < sub->count(); ++row)
                    subNames << sub->itemText(row);
            if (subNames.isEmpty())
                subNames << QString();
            for (const QString& subName : subNames) {
                if (!subName.isEmpty())
                    QVERIFY2(ClickComboEntry(shownCombo("mCombo2"), subName), qPrintable(subName));
                Settle(window);
                const QString kindShown = subName.isEmpty() ? kindName : kindName + QStringLiteral(", ") + subName;
                AddNew(cut, CutTextsOf(window, kindShown + QStringLiteral(" > Purchase")));
            }
        }
        QVERIFY(ClickComboEntry(kinds, kinds->itemText(0)));
        Visit(
            cut, QStringLiteral("Pick Item Type"), [&] { return Click(window, "mAddItem"); },
            [&cut](QWidget* pick) {
                if (!ClickRowNamed(pick, "mItemTypeList", QStringLiteral("Special Material Weapon (Melee)")))
                    return;
                Visit(
                    cut, QStringLiteral("Magic item"), [pick] { return Click(pick, "mOkButton"); }, {}, Opens::Next);
            });
        Visit(
            cut, QStringLiteral("Pick Item Type 2"), [&] { return Click(window, "mAddItem"); },
            [&cut](QWidget* pick) {
                if (!ClickRowNamed(pick, "mItemTypeList", QStringLiteral("Weapons")))
                    return;
                Visit(
                    cut, QStringLiteral("Mundane item"), [pick] { return Click(pick, "mOkButton"); }, {}, Opens::Next);
            });
        // The magic item dialog of every kind of magic item, its lists' names whole (a greater,
        // an improved and a plain resistance told apart by their names, not their prices).
        for (const char* kind : {"Armor",
                                 "Shields",
                                 "Goods",
                                 "Coins",
                                 "Mundane Items",
                                 "Art Objects",
                                 "Gems",
                                 "Special Material Weapon (Ranged)",
                                 "Special Material Armor",
                                 "Special Material Shield",
                                 "Potion",
                                 "Ring",
                                 "Rod",
                                 "Scroll",
                                 "Staff",
                                 "Wand",
                                 "Wondrous Item",
                                 "Specific Weapon (Melee)",
                                 "Specific Weapon (Ranged)",
                                 "Specific Armor",
                                 "Specific Shield",
                                 "Magic Weapon (Melee)",
                                 "Magic Weapon (Ranged)",
                                 "Magic Armor",
                                 "Magic Shield"})
            Visit(
                cut, QStringLiteral("Pick %1").arg(QLatin1String(kind)), [&] { return Click(window, "mAddItem"); },
                [&cut, kind](QWidget* pick) {
                    if (!ClickRowNamed(pick, "mItemTypeList", QString::fromLatin1(kind)))
                        return;
                    const bool magic =
                        QLatin1String(kind).contains(QLatin1String("Material")) ||
                        !QStringList{"Armor", "Shields", "Goods", "Coins", "Mundane Items", "Art Objects", "Gems"}.contains(
                            QLatin1String(kind));
                    Visit(
                        cut,
                        QStringLiteral("%1 %2").arg(QLatin1String(kind),
                                                    magic ? QStringLiteral("magic item") : QStringLiteral("dialog")),
                        [pick] { return Click(pick, "mOkButton"); }, {}, Opens::Next);
                });
        QVERIFY(ShowPage(window, QStringLiteral("Equip")));
        // The gear of his level's value holds a masterwork staff.
        QVERIFY(ClickRowNamed(window, "mToList", QStringLiteral("Quarterstaff, Masterwork")));
        Visit(cut, QStringLiteral("Equip Details"), [&] { return Click(window, "mDetailsButton"); });
        // A second weapon in the staff's group: an attack of the off hand, with its hand and
        // order modifier.
        QVERIFY(ClickRowNamed(window, "mFromList", QStringLiteral("Unarmed Strike")));
        QVERIFY(Click(window, "mAddButton"));
        QVERIFY(ClickRowNamed(window, "mToList", QStringLiteral("Unarmed Strike")));
        Visit(cut, QStringLiteral("Off-hand Details"), [&] { return Click(window, "mDetailsButton"); });
        QVERIFY(ShowPage(window, QStringLiteral("Spells Known")));
        QVERIFY(ShowPage(window, QStringLiteral("Spells Prepared")));
        QVERIFY(ShowPage(window, QStringLiteral("XP & Level Up")));
        // A level up: the 7,000 experience points the 8th level needs beyond the 21,000 of the
        // 7th, typed and added; the dialog lists every class, prestige and epic ones too.
        auto* amount = window->findChild<QSpinBox*>(QStringLiteral("mAmount"));
        QVERIFY(amount != nullptr && amount->isVisible());
        RetypeText(amount, QStringLiteral("7000"));
        QVERIFY(Click(window, "mAdjustXPButton"));
        Visit(cut, QStringLiteral("Level-up dialog"), [&] { return Click(window, "mLevelUpButton"); });
        Visit(cut, QStringLiteral("Print"), [&] {
            window->findChild<QAction*>(QStringLiteral("mPrintAction"))->trigger();
            return true;
        });
        opened->setHasChanged(false);
        window->close();
        QVERIFY2(NoneCut(cut), qPrintable(QStringLiteral("%1 captions cut").arg(cut.size())));
    }
};

VALTOR_TEST_MAIN(CaptionsTest)
#include "CaptionsTest.moc"
