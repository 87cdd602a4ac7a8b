#pragma once

#include <QMainWindow>

class QMenu;

// The program's main window: File, Window and Help menus; later windows add their entries.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    QMenu* fileMenu() const { return mFileMenu; }
    QMenu* windowMenu() const { return mWindowMenu; }

private:
    void about();

    QMenu* mFileMenu = nullptr;
    QMenu* mWindowMenu = nullptr;
};
