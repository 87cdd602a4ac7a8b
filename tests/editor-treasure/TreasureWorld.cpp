#include "tests/editor-treasure/TreasureWorld.h"

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "System/FCRandom.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestDatabase.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace tworld {
namespace {

struct World
{
    std::unique_ptr<ReportRecorder> reports;
    std::unique_ptr<QTemporaryDir> root;
    QString app;
    QString database;
};

World& TheWorld()
{
    static World world;
    return world;
}

bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

bool Start(QString* why)
{
    World& world = TheWorld();
    const QString stage = qEnvironmentVariable("VALTOR_STAGE_DIR");
    const QString bundled = stage + QStringLiteral("/Database/rules_v30e.sqlite");
    if (!QFileInfo::exists(bundled)) {
        *why = QStringLiteral("no staged rules database at ") + bundled;
        return false;
    }
    world.root = std::make_unique<QTemporaryDir>();
    world.app = world.root->path() + QStringLiteral("/app");
    world.database = world.root->path() + QStringLiteral("/rules.sqlite");
    if (!QFile::copy(bundled, world.database) || !CopyTree(stage + QStringLiteral("/xml"), world.app + QStringLiteral("/xml")) ||
        !CopyTree(stage + QStringLiteral("/Art"), world.app + QStringLiteral("/Art"))) {
        *why = QStringLiteral("the installation could not be copied");
        return false;
    }
    QFile(world.database).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const char* folder : {"Core/Treasure", "User/Treasure"})
        QDir().mkpath(world.app + QLatin1Char('/') + QLatin1String(folder));

    FCClassInfo::InitializeClasses();
    DOptions::SetAppPath(FCString(world.app));
    FCFileManager::StartUp();
    world.reports = std::make_unique<ReportRecorder>();
    if (!DDatabase::StartUp(FCString(world.database), nullptr)) {
        *why = QStringLiteral("the database did not start");
        return false;
    }
    DObjectManager::StartUp(nullptr);
    return true;
}

void Stop()
{
    World& world = TheWorld();
    DObjectManager::ShutDown();
    DDatabase::ShutDown();
    FCFileManager::ShutDown();
    world.reports.reset();
    world.root.reset();
}

QString AppPath() { return TheWorld().app; }

QString DatabasePath() { return TheWorld().database; }

ReportRecorder& Reports() { return *TheWorld().reports; }

bool Exec(const QString& sql) { return TestDatabase::Build(TheWorld().database, sql); }

void OnNextModal(std::function<void(QDialog*)> act, bool accept)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act), accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        if (act)
            act(dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    timer->start();
}

} // namespace tworld
