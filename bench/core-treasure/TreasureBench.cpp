// Treasure for every encounter level 1 to 20, a hundred hoards each, on the bundled rules
// database: the time per level and in all, against the plain work of reading every row of the
// tables the hoards are rolled on once (coins, goods, items, gems, art objects and the random
// item tables). Prints a digest of every hoard as its document holds it, so that a change can
// show it made the same hoards from the same seed.
// Run: core-treasure-bench [--database=<file>] [--hoards=<n>] [--seed=<n>].
#include "System/FCArchive.h"
#include "System/FCRandom.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DTreasureGenerator.h"
#include "core/records/DCurrency.h"

#include "bench/common/BundledRules.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <cstring>
#include <vector>

namespace {

// Milliseconds to read every column of every row of the random-generation tables with plain
// sqlite3, and how many rows they hold; -1 when the database does not open.
double PlainTableReads(const QString& database, long& rows)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    QStringList tables = {DDatabase::GetTableName(kTableInfoGem), DDatabase::GetTableName(kTableInfoArtObjects)};
    sqlite3_stmt* names = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name FROM sqlite_master WHERE (type='table') AND ((name LIKE 'Table 7-%') OR "
                       "(name LIKE 'Master Random %') OR (name LIKE 'Random %'))",
                       -1, &names, nullptr);
    while (names != nullptr && sqlite3_step(names) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
    sqlite3_finalize(names);
    rows = 0;
    for (QString table : tables) {
        if (!table.startsWith(QLatin1Char('[')))
            table = QLatin1Char('[') + table + QLatin1Char(']');
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM %1").arg(table).toUtf8().constData(), -1, &statement, nullptr);
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                sqlite3_column_text(statement, column);
        }
        sqlite3_finalize(statement);
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    sqlite3_close(db);
    return ms;
}

// Adds the hoard's document bytes to the digest.
void AddToDigest(QCryptographicHash& digest, const DTreasure& hoard)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        FCArchive archive(&stream, FCArchive::Storing, false);
        archive.WriteObject(&hoard);
    }
    digest.addData(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    QString database = QStringLiteral(VALTOR_BUNDLED_DATABASE);
    int hoards = 100;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--database=", 11) == 0)
            database = QString::fromLocal8Bit(argv[i] + 11);
        else if (std::strncmp(argv[i], "--hoards=", 9) == 0)
            hoards = std::atoi(argv[i] + 9);
        else if (std::strncmp(argv[i], "--seed=", 7) == 0)
            seed = unsigned(std::strtoul(argv[i] + 7, nullptr, 10));
    }
    int messages = 0;
    // Query warnings go to stderr instead of a box.
    bench::MessagesToStderr(&messages);
    if (!bench::StartRules(database))
        return 1;
    FC::SeedRandom(seed);
    QElapsedTimer total;
    total.start();
    const std::clock_t cpuStart = std::clock();
    long items = 0;
    qint64 copper = 0;
    QCryptographicHash digest(QCryptographicHash::Sha1);
    QCryptographicHash epicDigest(QCryptographicHash::Sha1);
    std::printf("level  ms for %d hoards  items\n", hoards);
    for (int level = 1; level <= 20; ++level) {
        QElapsedTimer timer;
        timer.start();
        long levelItems = 0;
        for (int i = 0; i < hoards; ++i) {
            DTreasure hoard;
            DTreasureGenerator::GenerateTreasure(&hoard, level, 1);
            levelItems += hoard.GetItemArray().GetSize();
            DCurrency value;
            hoard.GetTotalCost(value);
            copper += value.GetCopperCost();
            AddToDigest(digest, hoard);
        }
        items += levelItems;
        std::printf("%5d  %16.1f  %5ld\n", level, double(timer.nsecsElapsed()) / 1e6, levelItems);
    }
    const double ms = double(total.nsecsElapsed()) / 1e6;
    // Processor time as well: on a busy machine the clock on the wall runs ahead of it.
    const double cpu = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("all 20 levels: %.1f ms (%.1f ms of processor time), %.3f ms per hoard, %ld items, %d messages\n", ms, cpu,
                ms / (20.0 * hoards), items, messages);
    std::printf("all 20 levels: %lld copper in all, digest %s\n", static_cast<long long>(copper),
                digest.result().toHex().constData());
    // Encounter level 30, the deepest the tables go.
    QElapsedTimer epic;
    epic.start();
    long epicItems = 0;
    for (int i = 0; i < hoards; ++i) {
        DTreasure hoard;
        DTreasureGenerator::GenerateTreasure(&hoard, 30, 1);
        epicItems += hoard.GetItemArray().GetSize();
    }
    const double epicMs = double(epic.nsecsElapsed()) / 1e6;
    // The digest is taken afterwards, outside the time.
    FC::SeedRandom(seed + 1);
    for (int i = 0; i < hoards; ++i) {
        DTreasure hoard;
        DTreasureGenerator::GenerateTreasure(&hoard, 30, 1);
        AddToDigest(epicDigest, hoard);
    }
    std::printf("level 30: %.1f ms for %d hoards, %ld items; digest of %d more %s\n", epicMs, hoards, epicItems, hoards,
                epicDigest.result().toHex().constData());
    long rows = 0;
    std::vector<double> plains;
    for (int run = 0; run < 5; ++run)
        plains.push_back(PlainTableReads(database, rows));
    const double plain = bench::Median(plains);
    std::printf("plain work (every row of the treasure tables read once): %.1f ms, %ld rows\n", plain, rows);
    if (plain > 0)
        std::printf("x plain: %d hoards a level %.1f, %d hoards at level 30 %.1f\n", hoards, ms / 20.0 / plain, hoards,
                    epicMs / plain);
    bench::StopRules();
    return messages == 0 ? 0 : 1;
}
