// The treasure generator's rolls into a treasure document, on the staged installation's rules
// database: the bytes are the seed of the rolls and then the steps the user takes — the Treasure
// Generator's Generate at an encounter level (with its Append, into the hoard so far), a
// creature's treasure by its race (a character's Treasure dialog), and the single picks the
// generator makes of coins, goods, mundane and magic items of each grade — with the hoard saved
// and opened again between steps, as a user saves and reopens it.
//
// What the rolls make must save to bytes that open to the same bytes again, with every item
// and coin; copy and clone alike; total its value; write item XML that parses; and export (XML
// that parses, the stat block through its style sheet).
// The sanitizers and libFuzzer's limits catch crashes, leaks and hangs.
#include "fuzz/DocumentFuzz.h"
#include "fuzz/FuzzInstallation.h"

#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DTreasureGenerator.h"
#include "core/records/DCurrency.h"
#include "core/records/DItem.h"
#include "core/character/DRace.h"

#include <QDirIterator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The bundled races a creature's treasure is rolled for.
QStringList& Races()
{
    static QStringList races;
    return races;
}

// A hoard read back from what it saved to; aborts when it does not read, or reads otherwise.
DTreasure* Reopened(const DTreasure& hoard)
{
    const QByteArray saved = SaveDocument(hoard);
    DTreasure* again = ReadDocument<DTreasure>(saved);
    if (again == nullptr) {
        std::fprintf(stderr, "fuzz-treasure-roll: the generated hoard does not open again\n");
        std::abort();
    }
    if (SaveDocument(*again) != saved || again->GetItemArray().GetSize() != hoard.GetItemArray().GetSize()) {
        std::fprintf(stderr, "fuzz-treasure-roll: the generated hoard opens as another\n");
        std::abort();
    }
    return again;
}

void Check(DTreasure* hoard)
{
    DTreasure* again = Reopened(*hoard);
    auto* clone = static_cast<DTreasure*>(hoard->Clone());
    DTreasure assigned;
    assigned = *hoard;
    const QByteArray saved = SaveDocument(*hoard);
    if (SaveDocument(*clone) != saved || SaveDocument(assigned) != saved) {
        std::fprintf(stderr, "fuzz-treasure-roll: a copy of the generated hoard saves otherwise\n");
        std::abort();
    }
    DCurrency total;
    hoard->GetTotalCost(total);
    CheckXML([hoard](QTextStream& stream) {
        startXMLElement(stream, "items");
        const DItemCollection::ItemArray& items = hoard->GetItemArray();
        for (int i = 0; i < items.GetSize(); ++i) {
            const DItem* item = items.GetAt(i);
            (void)item->GetItemDescription();
            for (int sub = 0; sub < item->GetSubItemCount(); ++sub)
                (void)item->GetSubItemDescription(sub);
            item->writeXML(stream);
        }
        endXMLElement(stream, "items");
    });
    CheckXML([hoard](QTextStream& stream) { writeTreasureXML(hoard, stream, FCString(), false); });
    QString block;
    (void)DOutput::ExportToText(hoard, block);
    clone->Release();
    again->Release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartInstallation();
    QDirIterator races(QString::fromLocal8Bit(qgetenv("VALTOR_STAGE_DIR")) + QStringLiteral("/Core/Races"),
                       {QStringLiteral("*.rac")}, QDir::Files, QDirIterator::Subdirectories);
    while (races.hasNext())
        Races().append(races.next());
    Races().sort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    size_t at = 0;
    const auto next = [&]() -> int { return at < size ? data[at++] : 0; };
    unsigned seed = 0;
    for (int i = 0; i < 4; ++i)
        seed = seed << 8 | unsigned(next());
    const FC::ScopedRandomSeed rolls(seed);
    FCRef<DTreasure> hoard(new DTreasure);
    // A few steps: a level-30 hoard takes milliseconds.
    for (int step = 0; step < 12 && at < size; ++step) {
        const int grade = kTreasureTypeMinor + next() % 3;
        switch (next() % 10) {
        case 0: DTreasureGenerator::GenerateTreasure(hoard.get(), 1 + next() % 30, 1 + next() % 2); break;
        case 1:
            if (!Races().isEmpty()) {
                FCRef<DRace> race(DRace::CreateFromFile(FCString(Races().at(next() % Races().size())), false));
                if (race != nullptr)
                    DTreasureGenerator::GenerateTreasure(hoard.get(), race.get());
            }
            break;
        case 2: DTreasureGenerator::GenerateCoins(hoard.get(), 1 + next() % 20, 1 + next() % 100, 1 + next() % 3); break;
        case 3: DTreasureGenerator::PickGoods(hoard.get(), 1 + next() % 3, kTreasureTypeGems + next() % 2); break;
        case 4: DTreasureGenerator::PickItems(hoard.get(), 1 + next() % 3, grade); break;
        case 5: DTreasureGenerator::PickMundaneItem(hoard.get()); break;
        case 6: DTreasureGenerator::PickMagicItem(hoard.get(), grade); break;
        case 7: DTreasureGenerator::GenerateExtraItems(hoard.get(), 21 + next() % 10, 1); break;
        case 8: DTreasureGenerator::GenerateItems(hoard.get(), 1 + next() % 20, 1); break;
        default:
            // Saved and opened again: later rolls append to the hoard read back.
            hoard.reset(Reopened(*hoard));
            break;
        }
    }
    Check(hoard.get());
    return 0;
}
