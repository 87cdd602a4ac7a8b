// The table editor on a copy of the bundled rules and documents.
#include "tests/common/TestRun.h"
#include "tests/editor-table/EncounterTableTest.h"
#include "tests/editor-table/TableTest.h"

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "tests/common/ReportRecorder.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTreasure.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

// True when the command line names none of the test functions of any test, or one of this one's.
bool Names(const QObject& test, int argc, char* argv[])
{
    bool named = false;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        named = true;
        const QByteArray function = QByteArray(argv[i]).split(':').first() + "()";
        if (test.metaObject()->indexOfMethod(function.constData()) >= 0)
            return true;
    }
    return !named;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QString stage = qEnvironmentVariable("VALTOR_STAGE_DIR");
    QTemporaryDir root;
    const QString app = root.path() + QStringLiteral("/app");
    const QString database = root.path() + QStringLiteral("/rules.sqlite");
    if (!QFile::copy(stage + QStringLiteral("/Database/rules_v30e.sqlite"), database)) {
        qCritical("no staged rules database under %s", qPrintable(stage));
        return 1;
    }
    QFile(database).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const char* folder : {"xml", "Art", "Core"})
        if (!CopyTree(stage + QLatin1Char('/') + QLatin1String(folder), app + QLatin1Char('/') + QLatin1String(folder))) {
            qCritical("the installation could not be copied");
            return 1;
        }
    for (const char* folder : {"User/Table", "User/Treasure", "User/Characters", "User/Monsters", "User/Races"})
        QDir().mkpath(app + QLatin1Char('/') + QLatin1String(folder));

    FCClassInfo::InitializeClasses();
    DOptions::SetAppPath(FCString(app));
    // A hoard for the treasure rows.
    auto* hoard = new DTreasure;
    const bool saved = hoard->SaveToFile(FCString(app + QStringLiteral("/Core/Treasure/Dragon Hoard.trs")));
    hoard->Release();
    if (!saved) {
        qCritical("the hoard could not be written");
        return 1;
    }
    FCFileManager::StartUp();
    int failures = 0;
    {
        ReportRecorder reports;
        if (!DDatabase::StartUp(FCString(database), nullptr)) {
            qCritical("the database did not start");
            return 1;
        }
        DObjectManager::StartUp(nullptr);
        TableTest test;
        EncounterTableTest encounter;
        for (QObject* object : {static_cast<QObject*>(&test), static_cast<QObject*>(&encounter)})
            if (Names(*object, argc, argv))
                failures += ExecTests(object, argc, argv);
        DObjectManager::ShutDown();
        DDatabase::ShutDown();
    }
    FCFileManager::ShutDown();
    return failures == 0 ? 0 : 1;
}
