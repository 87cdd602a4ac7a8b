#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class MainWindow;

// Starts the libraries in their fixed order, owns the main window, shuts down in reverse.
class ValtorHost
{
public:
    ValtorHost();
    ~ValtorHost();

    // The installation folder: --app-dir, otherwise the executable's folder.
    static QString AppDirFromArguments(const QStringList& arguments);

    bool StartUp(const QStringList& arguments);
    void ShutDown();
    MainWindow* mainWindow() const { return mMainWindow.get(); }

private:
    std::unique_ptr<MainWindow> mMainWindow;
    bool mStarted = false;
};
