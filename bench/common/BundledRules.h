#pragma once

// What the benchmark programs do around the rules database before and after they measure:
// their own options taken from the command line, messages written to stderr instead of boxes,
// the database copied to a temporary folder and started.
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace bench {

// The value of the argument "<prefix><value>", or the fallback without one. Such arguments are
// taken out of argv so that Qt and the benchmark library see only theirs.
QString TakeOption(int& argc, char** argv, const char* prefix, const QString& fallback);

// The installation folder (--app-dir=, the given stage by default) and the number of runs
// (--runs=, at least one) of a program timed with a clock; read from the application's arguments.
struct StageRuns
{
    QString stage;
    int runs;
};
StageRuns ReadStageAndRuns(const QString& stage, int runs);

// Widgets draw offscreen unless QT_QPA_PLATFORM names a platform.
void OffscreenByDefault();

// A message that would open a box goes to stderr, answered Ok; counted when a counter is given.
void MessagesToStderr(int* count = nullptr);

// The rules database file of a staged installation folder.
QString StagedRulesFile(const QString& stage);

// A copy of a rules database in a temporary folder of its own, removed with it: the benchmarks
// add rows and fill caches without touching the staged file. A failed copy is said on stderr.
class BundledRulesCopy
{
public:
    explicit BundledRulesCopy(const QString& source, const QString& fileName = QStringLiteral("rules.sqlite"));

    bool IsValid() const { return mValid; }
    const QString& Path() const { return mPath; }

private:
    QTemporaryDir mFolder;
    QString mPath;
    bool mValid = false;
};

// The record classes set up and the rules database at path started; false, said on stderr,
// when it does not start. StopRules shuts both down again. With VALTOR_BENCH_THROUGH_DRIVER=1
// in the environment the database is read through the SQLite ODBC driver, for comparing.
bool StartRules(const QString& path);
void StopRules();
// Rewrites the first row of a table of the started rules as it is: the rules changed for what
// keeps rows read from them until they change, which reads them anew. False when nothing was
// written.
bool TouchRules(const QString& table);

// The rules database of an installation folder started as the program starts it: the folder
// made the application's, its file layer started, the game modes read and the active mode's
// database started. StopInstalledRules shuts all of it down again.
bool StartInstalledRules(const QString& app);
void StopInstalledRules();

// The middle one of the times measured (the upper middle of an even count); 0 for none.
double Median(std::vector<double> values);

} // namespace bench
