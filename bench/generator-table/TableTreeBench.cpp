// The table generator built over 500 table documents: the first panel reads every table once
// for its roll text, a second panel finds the rolls in the document entries and reads none.
// Prints both medians and their ratio. Then three Generates that nest tables 1,000 and 10,000
// times: a treasure of count 10,000 at encounter level 30 per nested roll, a table naming
// itself 10,000 times, a one-goblin table; each against its plain work (the same table rolls,
// one treasure of the runs one Generate allows, one document copy), the larger against the
// smaller (10 where the work grows with the rolls), and against the limit of 2 s.
// The staged installation folder lends its rules database and style sheets; the tables and
// the user's folders lie in a temporary installation folder beside them.
// Run: QT_QPA_PLATFORM=offscreen generator-table-bench [--app-dir=<stage>] [--runs=N]

#include "System/FCObject.h"
#include "System/FCReport.h"
#include "generator/TableFrame.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DTreasureGenerator.h"
#include "core/records/DRulesGuids.h"

#include "bench/common/BundledRules.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kTables = 500;

// Links everything of the stage but Core, whose folders are linked but Table.
bool MakeInstallation(const QString& stage, const QString& app)
{
    QDir source(stage);
    for (const QString& entry : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry == QLatin1String("Core") || entry == QLatin1String("User"))
            continue;
        if (!QFile::link(source.filePath(entry), app + QLatin1Char('/') + entry))
            return false;
    }
    // The generated documents go to folders of the benchmark's own.
    for (const char* kind : {"Characters", "Monsters", "Races", "Table", "Treasure"})
        QDir().mkpath(app + QStringLiteral("/User/") + QLatin1String(kind));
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

// One row of a bench table: what it generates, how many times.
DTableItem* Row(int generate, const DFileObject* file, int count, int level)
{
    auto* item = new DTableItem;
    item->setResult(kTableResultValue);
    item->setResultData(1, 0);
    item->setCount(kTableCountFixed);
    item->setCountData(count, 0, 0, 1);
    item->setGenerate(generate);
    item->setGenerateData(file, FCString());
    item->setMiscData(level, nullptr, 0, FCString());
    return item;
}

// A table of one die of one side with that one row, saved into Core/Table and entered.
bool SaveTable(const QString& app, const QString& name, DTableItem* row)
{
    auto* table = new DTable;
    table->setCount(1);
    table->setDie(1);
    table->AddItem(row);
    row->Release();
    const QString path = app + QStringLiteral("/Core/Table/") + name + QStringLiteral(".tbl");
    const bool saved = table->SaveToFile(FCString(path));
    table->Release();
    if (saved)
        DObjectManager::HandleTableSave(FCString(path));
    return saved;
}

// A table document entry of the name, as a row names it.
DFileObject TableFile(const QString& name)
{
    DFileObject file;
    file.SetObjectType(kObjectTypeTable);
    file.SetObjectSet(kSetCore);
    file.SetRelativeFilePath(FCString(name + QStringLiteral(".tbl")));
    return file;
}

// The milliseconds of one Generate of the named table in a new panel, documents cleaned up.
double TimeGenerate(const QString& name)
{
    TableFrame panel;
    QTreeWidgetItem* leaf = nullptr;
    for (QTreeWidgetItemIterator it(panel.mList); *it != nullptr && leaf == nullptr; ++it)
        if ((*it)->childCount() == 0 && (*it)->parent() != nullptr &&
            (*it)->parent()->text(0) + QStringLiteral(", ") + (*it)->text(0) == name)
            leaf = *it;
    if (leaf == nullptr) {
        std::fprintf(stderr, "No table %s.\n", qPrintable(name));
        return -1;
    }
    panel.mList->setCurrentItem(leaf);
    QElapsedTimer timer;
    timer.start();
    panel.Generate();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The table rolls a Generate makes, on their own.
double TimeRolls(const QString& name, int rolls)
{
    DFileObject* entry = DObjectManager::FindObject(kObjectSetTables, FCString(name), kSetCore);
    auto* table = entry != nullptr ? dynamic_cast<DTable*>(entry->GetCoreObject(0)) : nullptr;
    if (table == nullptr)
        return -1;
    QElapsedTimer timer;
    timer.start();
    int sum = 0;
    for (int i = 0; i < rolls; ++i)
        sum += table->Roll();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return sum == rolls ? ms : -1;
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

    // The three Generates, each at 1,000 and 10,000 nested rolls.
    FCObject* monster = nullptr;
    DObjectManager::InitializeIterator(kObjectSetMonsters);
    DObjectManager::NextObject(kObjectSetMonsters, monster);
    auto* goblin = dynamic_cast<DFileObject*>(monster);
    const QString goblinPath = goblin != nullptr ? QString(goblin->GetAccessFilePath()) : QString();
    DFileObject self = TableFile(QStringLiteral("Bench Nest, Self"));
    DFileObject hoard = TableFile(QStringLiteral("Bench Nest, Hoard"));
    DFileObject one = TableFile(QStringLiteral("Bench Nest, One Monster"));
    bool made = goblin != nullptr &&
                SaveTable(app, QStringLiteral("Bench Nest, Self"), Row(kTableGenerateTable, &self, 10000, 0)) &&
                SaveTable(app, QStringLiteral("Bench Nest, Hoard"), Row(kTableGenerateTreasure, nullptr, 10000, 30)) &&
                SaveTable(app, QStringLiteral("Bench Nest, One Monster"), Row(kTableGenerateMonster, goblin, 1, 1));
    for (int rolls : {1000, 9999}) {
        made = made &&
               SaveTable(app, QStringLiteral("Bench Nest, Treasure %1").arg(rolls), Row(kTableGenerateTable, &hoard, rolls, 0)) &&
               SaveTable(app, QStringLiteral("Bench Nest, Monsters %1").arg(rolls), Row(kTableGenerateTable, &one, rolls, 0));
    }
    if (!made) {
        std::fprintf(stderr, "The nesting tables could not be written.\n");
        return 1;
    }
    // Plain work: the rolls alone, one treasure of the runs one Generate allows, one copy.
    const auto plainTreasure = [&] {
        QElapsedTimer timer;
        timer.start();
        auto* treasure = new DTreasure;
        DTreasureGenerator::GenerateTreasure(treasure, 30, TableFrame::kMaxTreasureRuns);
        const bool saved = treasure->SaveToFile(FCString(app + QStringLiteral("/User/Treasure/plain.trs")));
        treasure->Release();
        QFile::remove(app + QStringLiteral("/User/Treasure/plain.trs"));
        return saved ? double(timer.nsecsElapsed()) / 1e6 : -1;
    };
    const auto plainCopy = [&] {
        QElapsedTimer timer;
        timer.start();
        QFile in(goblinPath);
        QSaveFile out(app + QStringLiteral("/User/Monsters/plain.mon"));
        const bool copied = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly) && out.write(in.readAll()) >= 0 &&
                            out.commit();
        QFile::remove(app + QStringLiteral("/User/Monsters/plain.mon"));
        return copied ? double(timer.nsecsElapsed()) / 1e6 : -1;
    };
    struct Case
    {
        const char* label;
        QString small;
        QString large;
        int rolls;
        std::function<double()> plain;
    };
    const Case cases[] = {
        {"treasure", QStringLiteral("Bench Nest, Treasure 1000"), QStringLiteral("Bench Nest, Treasure 9999"), 10000,
         [&] { return TimeRolls(QStringLiteral("Bench Nest, Hoard"), 10000) + plainTreasure(); }},
        {"itself", QString(), QStringLiteral("Bench Nest, Self"), 10000,
         [&] { return TimeRolls(QStringLiteral("Bench Nest, Self"), 10000); }},
        {"one monster", QStringLiteral("Bench Nest, Monsters 1000"), QStringLiteral("Bench Nest, Monsters 9999"), 10000,
         [&] { return TimeRolls(QStringLiteral("Bench Nest, One Monster"), 10000) + plainCopy(); }},
    };
    bool withinLimit = true;
    std::printf("\n%-12s %12s %12s %8s %12s %9s\n", "Generate", "1,000 rolls", "10,000 rolls", "growth", "plain work", "x plain");
    for (const Case& c : cases) {
        std::vector<double> smalls;
        std::vector<double> larges;
        std::vector<double> plains;
        for (int run = 0; run < runs; ++run) {
            if (!c.small.isEmpty())
                smalls.push_back(TimeGenerate(c.small));
            larges.push_back(TimeGenerate(c.large));
            plains.push_back(c.plain());
        }
        const double small = bench::Median(smalls);
        const double large = bench::Median(larges);
        const double plain = bench::Median(plains);
        withinLimit = withinLimit && large >= 0 && large <= 2000;
        std::printf("%-12s %9.1f ms %9.1f ms %8s %9.1f ms %9.2f\n", c.label, small, large,
                    small > 0 ? qPrintable(QString::number(large / small, 'f', 2)) : "-", plain, plain > 0 ? large / plain : 0.0);
    }
    std::printf("every Generate within 2 s: %s\n", withinLimit ? "yes" : "no");
    const int left = QDir(app + QStringLiteral("/User/Monsters")).entryList(QDir::Files).size() +
                     QDir(app + QStringLiteral("/User/Treasure")).entryList(QDir::Files).size();
    if (left != 0)
        std::fprintf(stderr, "%d generated documents were left behind.\n", left);
    DObjectManager::ShutDown();
    bench::StopInstalledRules();
    FCReport::SetHook({});
    return messages == 0 && tables >= kTables && withinLimit && left == 0 ? 0 : 1;
}
