/*
 * Builds the main window: its menus, each wired to a slot, and a large title as the central
 * widget. Generator panels and the customisation window are top-level windows of their own. Panels
 * are tracked in mGenerators through QPointers, which turn null when a panel is deleted;
 * DB_Window::Instance keeps to one customisation window. Closing the main window first asks
 * mCloseGuard, then closes those tool windows, and Exit quits only if that close went through. The
 * Window menu is rebuilt from whatever list setWindowEntries receives.
 */
#include "app/host/MainWindow.h"

#include "generator/CharacterFrame.h"
#include "Customize/DB_Window.h"
#include "System/FCReport.h"
#include "System/UIPlacement.h"
#include "generator/DiceFrame.h"
#include "generator/MonsterFrame.h"
#include "generator/TableFrame.h"
#include "generator/TreasureFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Valtor"));
    resize(900, 640);

    mFileMenu = menuBar()->addMenu(tr("&File"));
    mFileMenu->setObjectName(QStringLiteral("mFileMenu"));
    // Exit goes through exitProgram, so the same close checks apply.
    QAction* exitAction = mFileMenu->addAction(tr("E&xit"), this, &MainWindow::exitProgram);
    exitAction->setObjectName(QStringLiteral("mExitAction"));
    exitAction->setShortcut(QKeySequence::Quit);

    mGeneratorsMenu = menuBar()->addMenu(tr("&Generators"));
    mGeneratorsMenu->setObjectName(QStringLiteral("mGeneratorsMenu"));
    mGeneratorsMenu->addAction(tr("&Character Generator\u2026"), this, &MainWindow::openCharacterGenerator)
        ->setObjectName(QStringLiteral("mCharacterGeneratorAction"));
    mGeneratorsMenu->addAction(tr("&Monster Generator\u2026"), this, &MainWindow::openMonsterGenerator)
        ->setObjectName(QStringLiteral("mMonsterGeneratorAction"));
    mGeneratorsMenu->addAction(tr("&Treasure Generator\u2026"), this, &MainWindow::openTreasureGenerator)
        ->setObjectName(QStringLiteral("mTreasureGeneratorAction"));
    mGeneratorsMenu->addAction(tr("Ta&ble Generator\u2026"), this, &MainWindow::openTableGenerator)
        ->setObjectName(QStringLiteral("mTableGeneratorAction"));
    mGeneratorsMenu->addAction(tr("&Die Roller\u2026"), this, &MainWindow::openDieRoller)
        ->setObjectName(QStringLiteral("mDieRollerAction"));

    mToolsMenu = menuBar()->addMenu(tr("&Tools"));
    mToolsMenu->setObjectName(QStringLiteral("mToolsMenu"));
    mToolsMenu->addAction(tr("&Customize\u2026"), this, &MainWindow::openCustomization)
        ->setObjectName(QStringLiteral("mCustomizeAction"));

    mWindowMenu = menuBar()->addMenu(tr("&Window"));
    mWindowMenu->setObjectName(QStringLiteral("mWindowMenu"));
    // Stays disabled until setWindowEntries receives a non-empty list.
    mWindowMenu->setEnabled(false);

    QMenu* helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->setObjectName(QStringLiteral("mHelpMenu"));
    helpMenu->addAction(tr("&About Valtor..."), this, &MainWindow::about)->setObjectName(QStringLiteral("mAboutAction"));

    auto* label = new QLabel(tr("Valtor"), this);
    label->setObjectName(QStringLiteral("mTitleLabel"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    // Three times the default point size.
    font.setPointSize(font.pointSize() * 3);
    font.setBold(true);
    label->setFont(font);
    setCentralWidget(label);
}

// Panels have no parent, so Qt does not delete them with this window. A QPointer to a panel
// already gone holds null, and deleting null does nothing.
MainWindow::~MainWindow()
{
    for (const QPointer<QWidget>& panel : std::as_const(mGenerators))
        delete panel.data();
}

// The panel deletes itself on close, which nulls its QPointer. Null entries are pruned before the
// open panels go to UIPlaceBeside, and the new panel joins the list only after it has been placed.
QWidget* MainWindow::showGenerator(QWidget* panel)
{
    panel->setAttribute(Qt::WA_DeleteOnClose);
    mGenerators.removeAll(nullptr);
    // Beside the open panels, not on top of them.
    QList<QWidget*> open;
    for (const QPointer<QWidget>& other : std::as_const(mGenerators))
        open.append(other.data());
    UIPlaceBeside(panel, open);
    mGenerators.append(panel);
    panel->show();
    return panel;
}

// Each call makes a new panel, so several of one kind may be open at once.
QWidget* MainWindow::openCharacterGenerator() { return showGenerator(new CharacterFrame(nullptr, nullptr, false, Qt::Window)); }

QWidget* MainWindow::openMonsterGenerator() { return showGenerator(new MonsterFrame(nullptr, nullptr, false, Qt::Window)); }

QWidget* MainWindow::openTreasureGenerator() { return showGenerator(new TreasureFrame(nullptr, nullptr, false, Qt::Window)); }

QWidget* MainWindow::openTableGenerator() { return showGenerator(new TableFrame(nullptr, nullptr, false, Qt::Window)); }

QWidget* MainWindow::openDieRoller() { return showGenerator(new DiceFrame(nullptr, nullptr, false, Qt::Window)); }

QWidget* MainWindow::openCustomization()
{
    // An open customisation window is reused: restored if minimised, raised, focused and returned.
    if (DB_Window* open = DB_Window::Instance()) {
        if (open->isMinimized())
            open->showNormal();
        else
            open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    // A window of its own, but a child of the main window: it goes before the skins it wears.
    auto* window = new DB_Window(this, nullptr, false, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->PostShowSetup();
    return window;
}

// The menu is rebuilt on each call. Entries 1 to 9 get an accelerator, so a third entry titled
// "Orc" reads "&3 Orc", while the tenth shows its bare title. Each action copies its entry's
// activate, so the list need not outlive the call.
void MainWindow::setWindowEntries(const QList<WindowEntry>& entries)
{
    mWindowMenu->clear();
    int number = 1;
    for (const WindowEntry& entry : entries) {
        // The first nine get a keyboard number, as window lists usually do.
        const QString text = number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(entry.title) : entry.title;
        QAction* action = mWindowMenu->addAction(text);
        action->setObjectName(QStringLiteral("mWindowAction%1").arg(number));
        connect(action, &QAction::triggered, this, [activate = entry.activate] { activate(); });
        ++number;
    }
    mWindowMenu->setEnabled(!entries.isEmpty());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // mCloseGuard is optional. When it is set and returns false, or a tool window refuses to
    // close, the event is ignored and the main window stays open.
    if ((mCloseGuard && !mCloseGuard()) || !closeToolWindows()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool MainWindow::closeToolWindows()
{
    // The panels and the customisation window are windows of their own; they go with the program.
    mGenerators.removeAll(nullptr);
    // A copy is walked. The first visible panel that refuses to close stops the loop and leaves
    // the rest open.
    const QList<QPointer<QWidget>> panels = mGenerators;
    for (const QPointer<QWidget>& panel : panels)
        if (!panel.isNull() && panel->isVisible() && !panel->close())
            return false;
    // The customisation window is asked only when it is visible, and its answer decides.
    if (DB_Window* customization = DB_Window::Instance(); customization != nullptr && customization->isVisible())
        return customization->close();
    return true;
}

void MainWindow::exitProgram()
{
    // Every window was asked; the program ends even when something else still shows.
    if (close())
        QCoreApplication::quit();
}

void MainWindow::about()
{
    // The version shown comes from QApplication::applicationVersion.
    FCReport::Information(this, tr("About Valtor"),
                          tr("Valtor %1\nCharacters, monsters, tables and treasure for the R&V game, third edition.")
                              .arg(QApplication::applicationVersion()));
}
