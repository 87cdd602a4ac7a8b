#include "ValtorHost.h"

#include "DOptions.h"
#include "MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

ValtorHost::ValtorHost() = default;

ValtorHost::~ValtorHost()
{
    ShutDown();
}

QString ValtorHost::AppDirFromArguments(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--app-dir") && i + 1 < arguments.size())
            return QDir(arguments.at(i + 1)).absolutePath();
        if (argument.startsWith(QLatin1String("--app-dir=")))
            return QDir(argument.mid(10)).absolutePath();
    }
    return QCoreApplication::applicationDirPath();
}

bool ValtorHost::StartUp(const QStringList& arguments)
{
    DOptions::SetAppPath(AppDirFromArguments(arguments));

    mMainWindow = std::make_unique<MainWindow>();
    mMainWindow->show();
    mStarted = true;
    return true;
}

void ValtorHost::ShutDown()
{
    if (!mStarted)
        return;
    mStarted = false;
    mMainWindow.reset();
}
