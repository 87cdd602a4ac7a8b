#pragma once

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "System/FCString.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestDatabase.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/records/Class.h"
#include "core/records/Feat.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QTemporaryDir>

#include <initializer_list>
#include <memory>
#include <string>

// The start of every test world, in the program's own order: the classes registered, a
// recorder of the messages (none ever blocks a test), a temporary folder holding a rules
// database (a copy of the bundled one, or the program's schema with a fixture's rows) and an
// installation folder; then Open sets the installation folder and starts the file manager, the
// database, its class map and the document manager. Close stops them in reverse.
class TestWorld
{
public:
    // What Open starts.
    enum Services {
        kDatabaseOnly, // the database and its class map
        kNoDocuments, // also the installation folder and the file manager
        kEverything, // also the document manager
    };

    TestWorld() : mReports(std::make_unique<ReportRecorder>()) { FCClassInfo::InitializeClasses(); }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // The test program's world: Begin makes it anew, End closes and removes it.
    static TestWorld& Begin()
    {
        Slot() = std::make_unique<TestWorld>();
        return *Slot();
    }
    static TestWorld& Current() { return *Slot(); }
    static void End()
    {
        if (Slot() != nullptr)
            Slot()->Close();
        Slot().reset();
    }

    // The staged installation the build made, and its rules database.
    static QString Stage() { return qEnvironmentVariable("VALTOR_STAGE_DIR"); }
    static QString BundledDatabase() { return Stage() + QStringLiteral("/Database/rules_v30e.sqlite"); }

    // Copies the files below from into to, keeping their relative paths and the placeholders
    // that keep empty folders; false at the first that cannot be copied.
    static bool CopyTree(const QString& from, const QString& to)
    {
        QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            const QString target = to + source.mid(from.size());
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
                return false;
        }
        return true;
    }

    // A copy of the bundled rules database made once for the test program (one for each set of
    // added rows), so nothing a test does reaches the build's file; empty, with the reason, when
    // it cannot be made.
    static QString BundledCopy(const QString& rows = QString(), QString* why = nullptr)
    {
        static QTemporaryDir folder;
        static QHash<QString, QPair<QString, QString>> copies; // rows: the path, or why there is none
        auto copy = copies.constFind(rows);
        if (copy == copies.constEnd()) {
            QString path = folder.filePath(QStringLiteral("%1/rules.sqlite").arg(copies.size()));
            QString error;
            if (Stage().isEmpty() || !QDir().mkpath(QFileInfo(path).path()) || !QFile::copy(BundledDatabase(), path))
                error = QStringLiteral("no staged rules database at ") + BundledDatabase();
            else if (!QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
                     (!rows.isEmpty() && !TestDatabase::Build(path, rows, &error)))
                error = QStringLiteral("the copy of the bundled rules database could not be changed: ") + error;
            copy = copies.insert(rows, {error.isEmpty() ? path : QString(), error});
        }
        if (why != nullptr)
            *why = copy->second;
        return copy->first;
    }

    // The temporary folder; the installation folder is "app" below it unless set otherwise.
    QString Root() const { return mRoot.path(); }
    QString AppPath() const { return mApp; }
    void SetAppPath(const QString& app) { mApp = app; }
    QString DatabasePath() const { return mDatabasePath; }
    ReportRecorder& Reports() { return *mReports; }

    // A copy of the bundled rules database in the temporary folder, which tests may change.
    bool CopyBundledDatabase(QString* why)
    {
        mDatabasePath = mRoot.filePath(QStringLiteral("rules.sqlite"));
        if (Stage().isEmpty() || !QFile::copy(BundledDatabase(), mDatabasePath)) {
            *why = QStringLiteral("no staged rules database at ") + BundledDatabase();
            return false;
        }
        QFile(mDatabasePath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }

    // The program's schema with the fixture's rows.
    bool BuildDatabase(const QString& rows, QString* why)
    {
        mDatabase = TestDatabase::WithSchema(rows, why);
        if (mDatabase == nullptr)
            return false;
        mDatabasePath = mDatabase->path();
        return true;
    }

    // Copies these folders of the staged installation into the installation folder.
    bool CopyStaged(std::initializer_list<const char*> folders, QString* why)
    {
        for (const char* folder : folders) {
            const QString name = QLatin1Char('/') + QLatin1String(folder);
            if (!CopyTree(Stage() + name, mApp + name)) {
                *why = QStringLiteral("the staged %1 folder could not be copied").arg(QLatin1String(folder));
                return false;
            }
        }
        return true;
    }

    // Makes these folders below the installation folder.
    bool MakeFolders(std::initializer_list<const char*> folders) const
    {
        for (const char* folder : folders)
            if (!QDir(mApp).mkpath(QLatin1String(folder)))
                return false;
        return true;
    }

    // Starts what is not running yet, so a world opened on its database alone can open the rest.
    bool Open(QString* why, Services services = kEverything)
    {
        if (services != kDatabaseOnly && !mFiles) {
            DOptions::SetAppPath(FCString(mApp));
            FCFileManager::StartUp();
            mFiles = true;
        }
        if (!mOpen) {
            if (!DDatabase::StartUp(FCString(mDatabasePath), nullptr)) {
                *why = QStringLiteral("the database did not start");
                return false;
            }
            mOpen = true;
            Class::reloadMap();
        }
        if (services == kEverything && !mDocuments) {
            DObjectManager::StartUp(nullptr);
            mDocuments = true;
        }
        return true;
    }

    // The rules database opened again, for a world whose rows changed under it.
    bool Reopen()
    {
        DDatabase::ShutDown();
        mOpen = DDatabase::StartUp(FCString(mDatabasePath), nullptr);
        Class::reloadMap();
        return mOpen;
    }

    // More rows in the world's database, opened again to read them.
    bool AddRows(const QString& rows, QString* why)
    {
        if (!TestDatabase::Build(mDatabasePath, rows, why))
            return false;
        if (!Reopen()) {
            *why = QStringLiteral("the database did not start again");
            return false;
        }
        return true;
    }

    void Close()
    {
        if (mDocuments)
            DObjectManager::ShutDown();
        if (mOpen)
            DDatabase::ShutDown();
        if (mFiles)
            FCFileManager::ShutDown();
        mDocuments = mOpen = mFiles = false;
        mReports.reset();
        mDatabase.reset();
    }

private:
    static std::unique_ptr<TestWorld>& Slot()
    {
        static std::unique_ptr<TestWorld> world;
        return world;
    }

    QTemporaryDir mRoot;
    QString mApp = mRoot.filePath(QStringLiteral("app"));
    QString mDatabasePath;
    std::unique_ptr<TestDatabase> mDatabase;
    std::unique_ptr<ReportRecorder> mReports;
    bool mFiles = false;
    bool mOpen = false;
    bool mDocuments = false;
};

// A test suite's own rules database, started in place of the one running (if any) and, with
// kStagedRaces, with the staged installation's races as the program finds them. When it ends the
// database that ran before starts again, with the installation folder it had, and the preloaded
// maps are read again from it.
class SuiteDatabase
{
public:
    enum Races { kNoRaces, kStagedRaces };

    explicit SuiteDatabase(const QString& path, Races races = kNoRaces, DDatabase::ProgressCallback progress = nullptr)
        : mAppPath(DOptions::GetAppPath()), mPath(path)
    {
        FCClassInfo::InitializeClasses();
        if (DDatabase::GetConnection() != nullptr) {
            mPrevious = DDatabase::GetPath();
            DDatabase::ShutDown();
        }
        mStarted = !path.isEmpty() && DDatabase::StartUp(FCString(path), progress);
        if (!mStarted)
            mWhy = path.isEmpty() ? QStringLiteral("no rules database") : QStringLiteral("the rules database did not start");
        Class::reloadMap();
        Feat::reloadMap();
        if (mStarted && races == kStagedRaces) {
            DOptions::SetAppPath(FCString(TestWorld::Stage()));
            DObjectManager::StartUp(nullptr);
            mRaces = true;
        }
    }
    SuiteDatabase(const SuiteDatabase&) = delete;
    SuiteDatabase& operator=(const SuiteDatabase&) = delete;
    ~SuiteDatabase()
    {
        if (mRaces)
            DObjectManager::ShutDown();
        if (mStarted)
            DDatabase::ShutDown();
        DOptions::SetAppPath(mAppPath);
        if (!mPrevious.isEmpty())
            DDatabase::StartUp(mPrevious, nullptr);
        Class::reloadMap();
        Feat::reloadMap();
    }

    // The test program's copy of the bundled rules database with these rows added.
    static std::unique_ptr<SuiteDatabase> OnBundledCopy(Races races, const QString& rows = QString())
    {
        QString why;
        const QString path = TestWorld::BundledCopy(rows, &why);
        auto database = std::make_unique<SuiteDatabase>(path, races);
        if (path.isEmpty())
            database->mWhy = why;
        return database;
    }

    // A database made from the SQL text for the suite (removed when it ends).
    static std::unique_ptr<SuiteDatabase> OnNewDatabase(const QString& sql, DDatabase::ProgressCallback progress = nullptr)
    {
        auto made = std::make_unique<TestDatabase>(sql);
        if (!made->isValid()) {
            auto database = std::make_unique<SuiteDatabase>(QString());
            database->mWhy = made->error();
            return database;
        }
        auto database = std::make_unique<SuiteDatabase>(made->path(), kNoRaces, progress);
        database->mMade = std::move(made);
        return database;
    }

    bool Started() const { return mStarted; }
    // The database file.
    QString Path() const { return mPath; }
    // Why it did not start.
    const QString& Why() const { return mWhy; }

private:
    FCString mAppPath;
    FCString mPrevious;
    QString mPath;
    QString mWhy;
    std::unique_ptr<TestDatabase> mMade; // ends after the database stops
    bool mStarted = false;
    bool mRaces = false;
};

// The program's schema with a test's rows (in one transaction, much faster), started as the rules
// database for one test and stopped when it ends.
class TestRulesDatabase
{
public:
    explicit TestRulesDatabase(const QString& rows)
        : mDatabase(QStringLiteral("BEGIN;\n") + TestDatabase::Schema() + QLatin1Char('\n') + rows +
                    QStringLiteral("\nCOMMIT;\n"))
    {
        FCClassInfo::InitializeClasses();
        if (mDatabase.isValid())
            mStarted = DDatabase::StartUp(FCString(mDatabase.path()), nullptr);
    }
    ~TestRulesDatabase() { DDatabase::ShutDown(); }
    TestRulesDatabase(const TestRulesDatabase&) = delete;
    TestRulesDatabase& operator=(const TestRulesDatabase&) = delete;

    bool ok() const { return mStarted; }
    std::string error() const { return mDatabase.error().toStdString(); }
    // The rules database file, for rows written as another program would.
    QString path() const { return mDatabase.path(); }
    bool exec(const QString& sql) { return mDatabase.exec(sql); }

private:
    TestDatabase mDatabase;
    bool mStarted = false;
};
