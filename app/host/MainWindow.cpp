#include "MainWindow.h"

#include "FCReport.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Valtor"));
    resize(900, 640);

    mFileMenu = menuBar()->addMenu(tr("&File"));
    mFileMenu->setObjectName(QStringLiteral("mFileMenu"));
    QAction* exitAction = mFileMenu->addAction(tr("E&xit"), this, &QWidget::close);
    exitAction->setObjectName(QStringLiteral("mExitAction"));
    exitAction->setShortcut(QKeySequence::Quit);

    mWindowMenu = menuBar()->addMenu(tr("&Window"));
    mWindowMenu->setObjectName(QStringLiteral("mWindowMenu"));

    QMenu* helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->setObjectName(QStringLiteral("mHelpMenu"));
    helpMenu->addAction(tr("&About Valtor..."), this, &MainWindow::about)->setObjectName(QStringLiteral("mAboutAction"));

    auto* label = new QLabel(tr("Valtor"), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
}

void MainWindow::about()
{
    FCReport::Information(this, tr("About Valtor"),
                          tr("Valtor %1\nCharacters, monsters, tables and treasure for the R&V game, third edition.")
                              .arg(QApplication::applicationVersion()));
}
