#include "tests/editor-features/FeaturesWorld.h"

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "tests/common/ReportRecorder.h"
#include "core/character/DCharacter.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace fworld {
namespace {

struct World
{
    std::unique_ptr<QTemporaryDir> root;
    std::unique_ptr<ReportRecorder> reports;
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
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

bool Start(QString* why)
{
    World& world = TheWorld();
    FCClassInfo::InitializeClasses();
    const QString stage = qEnvironmentVariable("VALTOR_STAGE_DIR");
    world.root = std::make_unique<QTemporaryDir>();
    world.app = world.root->filePath(QStringLiteral("app"));
    world.database = world.root->filePath(QStringLiteral("rules.sqlite"));
    if (!QFile::copy(stage + QStringLiteral("/Database/rules_v30e.sqlite"), world.database)) {
        *why = QStringLiteral("no bundled rules database under ") + stage;
        return false;
    }
    // The style sheets too, for the Stat Block page.
    if (!CopyTree(stage + QStringLiteral("/Core"), world.app + QStringLiteral("/Core")) ||
        !CopyTree(stage + QStringLiteral("/Art"), world.app + QStringLiteral("/Art")) ||
        !CopyTree(stage + QStringLiteral("/xml"), world.app + QStringLiteral("/xml"))) {
        *why = QStringLiteral("the bundled documents could not be copied");
        return false;
    }
    for (const char* folder : {"/User/Characters", "/User/Monsters", "/User/Races"})
        QDir().mkpath(world.app + QString::fromLatin1(folder));
    // The user's own wolf, named with an apostrophe.
    if (!QFile::copy(world.app + QStringLiteral("/Core/Monsters/Fauna Register/Wolf.mon"),
                     world.app + QStringLiteral("/User/Monsters/Wolf's Pup.mon"))) {
        *why = QStringLiteral("the bundled wolf is missing");
        return false;
    }
    DOptions::SetAppPath(FCString(world.app));
    FCFileManager::StartUp();
    world.reports = std::make_unique<ReportRecorder>();
    if (!DDatabase::StartUp(FCString(world.database), nullptr)) {
        *why = QStringLiteral("the database did not start");
        return false;
    }
    Class::reloadMap();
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

ReportRecorder& Reports() { return *TheWorld().reports; }

QString AppPath() { return TheWorld().app; }

QString DatabasePath() { return TheWorld().database; }

DCharacter* Load(const QString& relativePath)
{
    return DCharacter::CreateFromFile(FCString(TheWorld().app + QLatin1Char('/') + relativePath), false, nullptr);
}

bool Execute(const QString& sql)
{
    try {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        statement->execute(sql);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int Count(const QString& sql)
{
    try {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        std::unique_ptr<odbc::ResultSet> rows(statement->executeQuery(sql));
        return rows->next() ? rows->getInt(1) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace fworld
