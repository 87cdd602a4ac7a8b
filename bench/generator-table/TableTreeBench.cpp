// The table generator built over 500 table documents: the first panel reads every table once
// for its roll text, a second panel finds the rolls in the document entries and reads none.
// Prints both medians and their ratio. The staged installation folder lends its rules
// database and style sheets; the tables lie in a temporary installation folder beside them.
// Run: QT_QPA_PLATFORM=offscreen generator-table-bench [--app-dir=<stage>] [--runs=N]

#include "FCObject.h"
#include "FCReport.h"
#include "TableFrame.h"
#include "documents/DFileObject.h"
#include "documents/DObjectManager.h"
#include "documents/DTable.h"
#include "documents/DTableItem.h"

#include "../common/BundledRules.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTables = 500;

// Links everything of the stage but Core, whose folders are linked but Table.
bool MakeInstallation(const QString& stage, const QString& app)
{
    QDir source(stage);
    for (const QString& entry : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry == QLatin1String("Core"))
            continue;
        if (!QFile::link(source.filePath(entry), app + QLatin1Char('/') + entry))
            return false;
    }
    QDir core(stage + QStringLiteral("/Core"));
    QDir().mkpath(app + QStringLiteral("/Core/Table"));
    for (const QString& entry : core.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("Table") && !QFile::link(core.filePath(entry), app + QStringLiteral("/Core/") + entry))
            return false;
    for (int i = 0; i < kTables; ++i) {
        auto* table = new DTable;
        table->setCount(1 + i % 3);
        table->setDie(6 + i % 15);
        table->setModifier(i % 4 - 1);
        for (int row = 1; row <= 20; ++row) {
            auto* item = new DTableItem;
            item->setResult(kTableResultRange);
            item->setResultData(row, row + 2);
            item->setGenerate(kTableGenerateText);
            item->setGenerateData(nullptr, FCString(QStringLiteral("Result %1 of table %2").arg(row).arg(i)));
            table->AddItem(item);
            item->Release();
        }
        const QString name = QStringLiteral("/Core/Table/Bench, Group %1, Table %2.tbl").arg(i / 25).arg(i);
        const bool saved = table->SaveToFile(FCString(app + name));
        table->Release();
        if (!saved)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const auto [stage, runs] = bench::ReadStageAndRuns(QStringLiteral(VALTOR_STAGE), 10);
    int messages = 0;
    bench::MessagesToStderr(&messages);
    // The tables are written before the database starts.
    FCClassInfo::InitializeClasses();
    QTemporaryDir root;
    const QString app = root.path();
    if (!root.isValid() || !MakeInstallation(stage, app)) {
        std::fprintf(stderr, "The installation folder could not be made from %s.\n", qPrintable(stage));
        return 1;
    }
    if (!bench::StartInstalledRules(app))
        return 1;
    DObjectManager::StartUp(nullptr);
    int tables = 0;
    FCObject* object = nullptr;
    while (DObjectManager::NextObject(kObjectSetTables, object))
        ++tables;

    std::vector<double> firsts;
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        // Forget the rolls learned by the run before.
        DObjectManager::Cursor cursor;
        DObjectManager::InitializeIterator(kObjectSetTables, cursor);
        object = nullptr;
        while (DObjectManager::NextObject(kObjectSetTables, object, cursor))
            if (auto* entry = dynamic_cast<DTableFileObject*>(object))
                entry->SetCount(DTableFileObject::kUnknown);

        QElapsedTimer timer;
        timer.start();
        delete new TableFrame;
        firsts.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        delete new TableFrame;
        seconds.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double first = bench::Median(firsts);
    const double second = bench::Median(seconds);
    std::printf("tables             %9d\nfirst panel        %9.3f ms\nsecond panel       %9.3f ms\nratio              %9.2f\n",
                tables, first, second, second > 0 ? first / second : 0.0);
    DObjectManager::ShutDown();
    bench::StopInstalledRules();
    FCReport::SetHook({});
    return messages == 0 && tables >= kTables ? 0 : 1;
}
