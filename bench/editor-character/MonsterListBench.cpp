// New Monster's race list over 500 race documents: the first fill, which loads every
// document once to learn its category and class, against the second, which reads what the
// document entries learned. On the staged rules database, in a temporary installation
// folder whose race documents this program writes. Prints both medians and their ratio.
// Run: QT_QPA_PLATFORM=offscreen editor-monster-bench [--app-dir=<stage>] [--runs=N]

#include "System/FCObject.h"
#include "core/character/DRace.h"
#include "core/character/DRaceAdvance.h"
#include "editor/character/MonsterDialog.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Odbc.h"

#include "bench/common/BundledRules.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kDocuments = 500;

// The racial classes of the rules database: the creature types the documents name.
std::vector<QUuid> CreatureTypes()
{
    std::vector<QUuid> types;
    try {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        odbc::ResultSet* rows =
            statement->executeQuery(QStringLiteral("SELECT Guid FROM %1 WHERE (ClassType=2)").arg(DDatabase::GetTableName(209)));
        while (rows->next())
            types.push_back(rows->getGUID(1));
    } catch (const std::exception&) {
    }
    if (types.empty())
        types.push_back(QUuid());
    return types;
}

class BenchDialog : public MonsterDialog
{
public:
    BenchDialog() : MonsterDialog(nullptr, nullptr, true, 432) {}
    void Fill() { FillRaceList(); }
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const auto [stage, runs] = bench::ReadStageAndRuns(QStringLiteral(VALTOR_STAGE), 10);
    QTemporaryDir app;
    // The rules database of the stage; race documents of this program's own.
    if (!QFile::link(QDir(stage).absoluteFilePath(QStringLiteral("Database")), app.filePath(QStringLiteral("Database")))) {
        std::fprintf(stderr, "The database folder of %s could not be linked.\n", qPrintable(stage));
        return 1;
    }
    if (!bench::StartInstalledRules(app.path()))
        return 1;
    const std::vector<QUuid> types = CreatureTypes();
    const QString folder = app.filePath(QStringLiteral("Core/Races/Bench"));
    QDir().mkpath(folder);
    // Kinds of ten variants in five ages: names of one, two and three parts.
    for (int i = 0; i < kDocuments; ++i) {
        QString name = QStringLiteral("Kind %1").arg(i / 50, 2, 10, QLatin1Char('0'));
        if (i % 50 != 0)
            name += QStringLiteral(", Variant %1").arg((i % 50) / 5);
        if (i % 5 != 0)
            name += QStringLiteral(", Age %1").arg(i % 5);
        auto* race = new DRace;
        race->SetRaceName(FCString(name));
        race->SetRaceClassGuid(types[size_t(i) % types.size()]);
        race->SetRaceCategoryId(2);
        race->SetHitDieCount(float(1 + i % 12));
        race->SetMaxHitDieCount(float(13 + i % 12));
        race->AddAdvance(FCRef<DRaceAdvance>(new DRaceAdvance(13, 24, 5)).get());
        const bool saved = race->SaveToFile(FCString(folder + QLatin1Char('/') + name + QStringLiteral(".rac")));
        race->Release();
        if (!saved) {
            std::fprintf(stderr, "Race document %d could not be written.\n", i);
            return 1;
        }
    }

    std::vector<double> firsts;
    std::vector<double> seconds;
    int rows = 0;
    DObjectManager::StartUp(nullptr);
    for (int run = 0; run < runs; ++run) {
        // As after start-up: no document entry knows its category yet.
        FCPointerSet<FCObject>& races = DObjectManager::GetRaceFileSet();
        DObjectManager::Cursor cursor;
        races.InitializeIterator(cursor);
        FCObject* object = nullptr;
        while (races.NextObject(object, cursor))
            if (auto* file = dynamic_cast<DRaceFileObject*>(object))
                file->SetRaceCategoryId(DRaceFileObject::kUnknown);
        BenchDialog dialog;
        QElapsedTimer timer;
        timer.start();
        dialog.Fill();
        firsts.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        dialog.Fill();
        seconds.push_back(double(timer.nsecsElapsed()) / 1e6);
        rows = dialog.mRaceList->topLevelItemCount();
    }
    const double first = bench::Median(firsts);
    const double second = bench::Median(seconds);
    std::printf("documents    %8d (%d top-level rows)\nfirst fill   %8.3f ms\nsecond fill  %8.3f ms\nratio        %8.2f\n",
                kDocuments, rows, first, second, second > 0 ? first / second : 0.0);
    DObjectManager::ShutDown();
    bench::StopInstalledRules();
    return 0;
}
