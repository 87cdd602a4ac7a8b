/*
 * Helpers shared by the benchmark programs. They take options out of the command line, pick the
 * staged installation folder and run count, default to the offscreen platform and send reports to
 * stderr. They also copy the bundled rules file into a folder of its own and start and stop the
 * rules database, either at a path or from an installation folder. StartRules must come before
 * TouchRules, and StopRules undoes it in reverse.
 */
#include "bench/common/BundledRules.h"

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "System/FCReport.h"
#include "core/database/DDatabase.h"
#include "core/odbc/DriverManager.h"
#include "core/odbc/Odbc.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace odbc {
struct DriverManagerTestAccess
{
    static void openSqliteDirectly(bool direct) { DriverManager::sDirectSqlite = direct; }
};
} // namespace odbc

namespace bench {

// Removes every argument starting with prefix, argv[0] included, and the last one wins; e.g.
// {"b","--x=1","-v"} with "--x=" gives "1", argc 2 and argv {"b","-v",nullptr}.
QString TakeOption(int& argc, char** argv, const char* prefix, const QString& fallback)
{
    QString value = fallback;
    const size_t length = std::strlen(prefix);
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, length) == 0)
            value = QString::fromLocal8Bit(argv[i] + length);
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return value;
}

// Here too the last occurrence wins; "--runs=abc" or "--runs=0" reads as 0 and becomes 1.
StageRuns ReadStageAndRuns(const QString& stage, int runs)
{
    StageRuns result{stage, runs};
    for (const QString& argument : QCoreApplication::arguments()) {
        if (argument.startsWith(QLatin1String("--app-dir=")))
            result.stage = argument.mid(10);
        else if (argument.startsWith(QLatin1String("--runs=")))
            result.runs = std::max(1, argument.mid(7).toInt());
    }
    return result;
}

void OffscreenByDefault()
{
    // A platform the caller set is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void MessagesToStderr(int* count)
{
    // Every report is answered Ok at once, so no dialog waits for input.
    FCReport::SetHook([count](const FCReport::Message& message) {
        if (count != nullptr)
            ++*count;
        std::fprintf(stderr, "%s: %s\n", qPrintable(message.title), qPrintable(message.text));
        return QMessageBox::Ok;
    });
}

QString StagedRulesFile(const QString& stage) { return stage + QStringLiteral("/Database/rules_v30e.sqlite"); }

BundledRulesCopy::BundledRulesCopy(const QString& source, const QString& fileName) : mPath(mFolder.filePath(fileName))
{
    // mValid is false when the folder is not valid or the copy fails.
    mValid = mFolder.isValid() && QFile::copy(source, mPath);
    if (!mValid)
        std::fprintf(stderr, "%s: cannot copy %s\n", program_invocation_short_name, qPrintable(source));
}

bool StartRules(const QString& path)
{
    // For comparing: the database read through the driver manager and the SQLite ODBC driver.
    if (qEnvironmentVariableIntValue("VALTOR_BENCH_THROUGH_DRIVER") != 0)
        odbc::DriverManagerTestAccess::openSqliteDirectly(false);
    FCClassInfo::InitializeClasses();
    // Classes must be known before the database starts.
    if (DDatabase::StartUp(FCString(path), nullptr))
        return true;
    std::fprintf(stderr, "%s: cannot start the database %s\n", program_invocation_short_name, qPrintable(path));
    return false;
}

void StopRules()
{
    DDatabase::ShutDown();
    FCClassInfo::CleanUpClasses();
}

bool StartInstalledRules(const QString& app)
{
    DOptions::SetAppPath(FCString(app));
    FCFileManager::StartUp();
    DDatabase::AddGameModes(FCString());
    return StartRules(DOptions::GetDatabasePath() + QLatin1Char('/') + DDatabase::ActiveGameModeDbName());
}

void StopInstalledRules()
{
    StopRules();
    FCFileManager::ShutDown();
}

// Takes its own copy, so the caller's values stay unsorted; an even count takes the upper middle,
// e.g. {1,2,3,4} gives 3, and an empty list gives 0.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

bool TouchRules(const QString& table)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        // A copy: no waiting for the disk, which would leave the processor slower for the next run.
        statement->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        // A write that changes nothing; true only when exactly one row was updated, so an empty
        // table, a missing connection or a thrown error gives false.
        return statement->executeUpdate(
                   QStringLiteral("UPDATE %1 SET rowid = rowid WHERE rowid = (SELECT min(rowid) FROM %1)").arg(table)) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace bench
