#pragma once

// The program's start-up for the document fuzz targets: the staged installation folder named
// by VALTOR_STAGE_DIR (its bundled races, monsters, tables and style sheets) with a copy of its
// rules database, started in the program's order, so that a document read by a target meets
// what it meets in the program.
#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "System/FCRandom.h"
#include "System/FCReport.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>

inline QTemporaryDir& FuzzFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// A file of the run's own folder, and the bytes written to one.
inline QString FuzzPath(const char* name) { return FuzzFolder().filePath(QLatin1String(name)); }

inline bool WriteFuzzFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Aborts with a line on standard error when no staged installation folder is named.
inline void StartInstallation()
{
    static int argc = 1;
    static char name[] = "valtor-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
    std::signal(SIGXFSZ, SIG_IGN);

    const QString stage = QString::fromLocal8Bit(qgetenv("VALTOR_STAGE_DIR"));
    const QString database = stage + QStringLiteral("/Database/rules_v30e.sqlite");
    if (stage.isEmpty() || !QFileInfo::exists(database)) {
        std::fprintf(stderr, "Set VALTOR_STAGE_DIR to a staged installation folder (the stage target of a normal "
                             "build, e.g. build/release/stage).\n");
        std::abort();
    }
    // Intermediate files of exports go to a cache folder of the run's own.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(FuzzFolder().filePath(QStringLiteral("cache"))));
    // Reports ("File not found" and their questions) are answered, not shown; the repairs of
    // older documents write debug lines that thousands of inputs a second need none of.
    FCReport::SetHook([](const FCReport::Message& message) {
        return message.defaultButton != QMessageBox::NoButton ? message.defaultButton : QMessageBox::Ok;
    });
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

    DOptions::SetAppPath(FCString(stage));
    FCFileManager::StartUp();
    FCClassInfo::InitializeClasses();
    FC::SeedRandom(1);
    // The rules database is copied: nothing a target does may change the staged one.
    const QString copy = FuzzFolder().filePath(QStringLiteral("rules.sqlite"));
    if (!QFile::copy(database, copy) || !DDatabase::StartUp(FCString(copy), nullptr)) {
        std::fprintf(stderr, "The rules database %s could not be started.\n", qPrintable(database));
        std::abort();
    }
    DObjectManager::StartUp(nullptr);
}
