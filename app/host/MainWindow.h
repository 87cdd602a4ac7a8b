#pragma once

#include <QMainWindow>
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

    QMenu* fileMenu() const { return mFileMenu; }
    QMenu* windowMenu() const { return mWindowMenu; }

    // One Window-menu entry per open document window; the menu is disabled when none is open.
    void setWindowEntries(const QList<WindowEntry>& entries);
    // Asked before the main window closes; false keeps it open (a document refused to close).
    void setCloseGuard(std::function<bool()> guard) { mCloseGuard = std::move(guard); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void about();

    QMenu* mFileMenu = nullptr;
    QMenu* mWindowMenu = nullptr;
    std::function<bool()> mCloseGuard;
};
