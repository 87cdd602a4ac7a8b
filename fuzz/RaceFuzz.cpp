// Loads any bytes as a race (.rac), completely and header-only, with the repairs of older
// versions, with the staged rules database and bundled documents the program opens it with.
// What loads must save, read back and save again to the same bytes, copy, and answer
// its computed values; anything else fails cleanly. The sanitizers and libFuzzer's limits catch
// crashes, leaks and hangs.
#include "fuzz/DocumentFuzz.h"
#include "fuzz/FuzzInstallation.h"

#include "core/character/DRace.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

QString gPath;

DRace* Load(const QByteArray& bytes, bool headerOnly)
{
    QFile file(gPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    return DRace::CreateFromFile(FCString(gPath), headerOnly);
}

// The values computed from what a file holds, for any numbers in it.
void Compute(DRace& race)
{
    volatile int sink = race.GetEffectiveCharacterLevel();
    for (int ability = 0; ability < kAbilityCount; ++ability)
        sink = race.GetAbilityMod(ability);
    for (int age : {INT32_MIN, -1, 0, 20, 500, INT32_MAX}) {
        sink = race.GetAgeType(age, false);
        sink = race.GetAgeType(age, true);
    }
    sink = race.GetSizeForHitDie(race.GetHitDieCount());
    sink = race.GetSizeForHitDie(race.GetMaxHitDieCount());
    sink = race.HasTreasure();
    sink = race.GetNaturalAC();
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartInstallation();
    gPath = FuzzFolder().filePath(QStringLiteral("input.rac"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (bool headerOnly : {false, true}) {
        DRace* race = Load(bytes, headerOnly);
        if (race == nullptr)
            continue;
        Compute(*race);
        // A saved race reads back to a race that saves to the same bytes.
        const QByteArray saved = SaveDocument(*race);
        DRace* again = Load(saved, false);
        if (again == nullptr || SaveDocument(*again) != saved)
            std::abort();
        DRace copy(*race);
        SaveDocument(copy);
        race->AdjustAges();
        Compute(*race);
        again->Release();
        race->Release();
    }
    return 0;
}
