// Reading a 10th-level fighter's document carrying 0, 10, 100, 1,000 and 3,000 items of the
// rules' own records (mundane goods, potions, rings, rods, staffs and wondrous items, each
// document keeping the record by its GUID) against a plain read of the same file's bytes, on
// the staged installation folder's rules database. Prints the medians, the time per item over
// the document without items, and the ratio at each size.
// Run: core-read-bench [--app-dir=<stage>] [--runs=N]

#include "System/FCReport.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/records/DItemInfo.h"
#include "core/rules/DHandBook.h"

#include "bench/common/BundledRules.h"
#include "bench/common/PlainSqlite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The class each document takes and levels to 10; when AddClass gives no class, only the history
// and the character level still say 10.
const QUuid kFighter = QUuid::fromString(QStringLiteral("{d8ad7abd-86dc-5437-b3d1-07d7af67f437}"));

// The first race document of the loaded source sets.
DFileObject* FirstRace()
{
    // The iterator is reset first, so the walk starts at the set's first object; objects that are
    // not DFileObject are passed over, and nullptr comes back when none is one, which main reports
    // and stops on.
    DObjectManager::InitializeIterator(kObjectSetRaces);
    FCObject* object = nullptr;
    while (DObjectManager::NextObject(kObjectSetRaces, object))
        if (auto* file = dynamic_cast<DFileObject*>(object))
            return file;
    return nullptr;
}

// The items the documents carry, in turn: every record of these kinds.
std::vector<std::pair<DItemType, QUuid>> ItemRecords(const QString& rules)
{
    std::vector<std::pair<DItemType, QUuid>> records;
    const bench::PlainSqlite db(rules);
    // The records are gathered kind by kind and by name within each kind, so the small documents
    // carry only the first kind's leading records: 10 items are the first 10 goods when there are
    // that many.
    for (const DItemType type : {kItemGoods, kItemPotion, kItemRing, kItemRod, kItemStaff, kItemWondrous}) {
        const QByteArray sql = QStringLiteral("SELECT Guid FROM %1 ORDER BY Name")
                                   .arg(DDatabase::GetTableName(DDatabase::GetItemTypeTableId(type)))
                                   .toUtf8();
        db.ForEachRow(sql.constData(), [&](sqlite3_stmt* row) {
            const QUuid guid = QUuid::fromString(QLatin1String(bench::Text(row, 0)));
            // A Guid text that does not parse gives the null QUuid and is left out, as is the null
            // GUID itself.
            if (!guid.isNull())
                records.emplace_back(type, guid);
        });
    }
    return records;
}

// A fighter carrying count items, saved at path.
bool MakeDocument(const QString& path, int count, DFileObject* race, const std::vector<std::pair<DItemType, QUuid>>& records)
{
    FCRef<DCharacter> character(new DCharacter);
    character->SetRaceFileObject(race);
    // The race document is read again into a DRace and released once handed to SetRace; a race
    // that does not read leaves only the file object set.
    if (auto* loaded = DRace::CreateFromFile(race->GetAccessFilePath(), false)) {
        character->SetRace(loaded);
        loaded->Release();
    }
    if (DCharacterClass* fighter = character->AddClass(kFighter))
        fighter->SetLevel(10);
    // One history entry per level, ten in all, matching SetLevel(10) and SetCharacterLevel(10).
    for (int level = 0; level < 10; ++level)
        character->AddHistory(kFighter, 1);
    character->SetCharacterLevel(10);
    const int scores[6] = {16, 12, 14, 10, 13, 8};
    for (int i = 0; i < 6; ++i)
        character->SetAbilityStatBase(i, scores[i]);
    // The empty check keeps the modulo below from dividing by zero. With 1,200 records, item 1,200
    // takes records[0] again, so the 3,000-item document holds repeats.
    for (int i = 0; i < count && !records.empty(); ++i) {
        const auto& [type, guid] = records[size_t(i) % records.size()];
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(type, guid));
        // Any item that cannot be built or added stops the document; main then says so and exits
        // with 1.
        if (record == nullptr ||
            DHandBook::AddItemWithInfoToCharacter(character.get(), record.get(), 0, kSizeNone, true, true) == nullptr)
            return false;
    }
    return character->SaveToFile(FCString(path));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const auto [app, runs] = bench::ReadStageAndRuns(QStringLiteral(VALTOR_STAGE), 20);
    int messages = 0;
    // Every message counts; main exits with 1 when any was shown, even after printing all the
    // timings.
    bench::MessagesToStderr(&messages);
    if (!bench::StartInstalledRules(app))
        return 1;
    DObjectManager::StartUp(nullptr);
    DFileObject* race = FirstRace();
    // The item GUIDs come from the staged file through plain sqlite3, not through the started
    // rules.
    const std::vector<std::pair<DItemType, QUuid>> records = ItemRecords(bench::StagedRulesFile(app));
    if (race == nullptr || records.empty()) {
        std::fprintf(stderr, "No race document or no item records in %s.\n", qPrintable(app));
        return 1;
    }
    // Holds the five documents and removes them with itself when main returns.
    QTemporaryDir folder;
    std::printf("%6s %9s %12s %15s %12s %8s\n", "items", "bytes", "plain (ms)", "document (ms)", "us per item", "ratio");
    double empty = 0;
    // Zero comes first so that empty holds the bare document's median before any larger count uses
    // it.
    for (const int count : {0, 10, 100, 1000, 3000}) {
        const QString path = folder.filePath(QStringLiteral("Fighter %1.chr").arg(count));
        if (!MakeDocument(path, count, race, records)) {
            std::fprintf(stderr, "The document of %d items could not be made.\n", count);
            return 1;
        }
        std::vector<double> plain;
        std::vector<double> documents;
        qint64 bytes = 0;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll().size();
            plain.push_back(double(timer.nsecsElapsed()) / 1e6);

            timer.restart();
            FCRef<DCharacter> read(DCharacter::CreateFromFile(FCString(path), false, nullptr));
            documents.push_back(double(timer.nsecsElapsed()) / 1e6);
            // A document that reads back with more or fewer items than were saved stops the
            // program.
            if (read == nullptr || read->GetItemMap().GetSize() != count) {
                std::fprintf(stderr, "The document of %d items did not read back.\n", count);
                return 1;
            }
        }
        const double plainMs = bench::Median(plain);
        const double documentMs = bench::Median(documents);
        if (count == 0)
            empty = documentMs;
        // Per item, with the bare document at 2.0 ms and 100 items at 4.5 ms: (4.5 - 2.0) * 1000 /
        // 100 = 25 us; the ratio is document time over plain time.
        std::printf("%6d %9lld %12.3f %15.3f %12.2f %8.1f\n", count, static_cast<long long>(bytes), plainMs, documentMs,
                    count > 0 ? (documentMs - empty) * 1000 / count : 0.0, plainMs > 0 ? documentMs / plainMs : 0.0);
    }
    DObjectManager::ShutDown();
    bench::StopInstalledRules();
    // MessagesToStderr was given the address of the local count; the hook is emptied before that
    // count goes away.
    FCReport::SetHook({});
    return messages == 0 ? 0 : 1;
}
