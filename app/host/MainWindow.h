#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QMenu;

// The program's main window: File, Window and Help menus; later windows add their entries.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    struct WindowEntry
    {
        QString title;
        std::function<void()> activate;
    };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    QMenu* fileMenu() const { return mFileMenu; }
    QMenu* windowMenu() const { return mWindowMenu; }
    QMenu* generatorsMenu() const { return mGeneratorsMenu; }
    QMenu* toolsMenu() const { return mToolsMenu; }

    // Generators > Character Generator... and Monster Generator...: a panel in a window of
    // its own, deleted when closed.
    QWidget* openCharacterGenerator();
    QWidget* openMonsterGenerator();
    // Generators > Treasure Generator... and Die Roller...: the same.
    QWidget* openTreasureGenerator();
    // Generators > Table Generator...: the same.
    QWidget* openTableGenerator();
    QWidget* openDieRoller();
    // Tools > Customize...: opens the one customisation window, or raises it when it is open.
    QWidget* openCustomization();

    // One Window-menu entry per open document window; the menu is disabled when none is open.
    void setWindowEntries(const QList<WindowEntry>& entries);
    // Asked before the main window closes; false keeps it open (a document refused to close).
    // Closing it closes the generator panels and the customisation window as well.
    void setCloseGuard(std::function<bool()> guard) { mCloseGuard = std::move(guard); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void about();
    QWidget* showGenerator(QWidget* panel);
    // File > Exit: closes every window, asking about unsaved documents, then ends the program.
    void exitProgram();
    // False when one of them refused to close.
    bool closeToolWindows();

    QMenu* mFileMenu = nullptr;
    QMenu* mWindowMenu = nullptr;
    QMenu* mGeneratorsMenu = nullptr;
    QMenu* mToolsMenu = nullptr;
    // The open generator panels; they go with the main window, before the skins they wear.
    QList<QPointer<QWidget>> mGenerators;
    std::function<bool()> mCloseGuard;
};
