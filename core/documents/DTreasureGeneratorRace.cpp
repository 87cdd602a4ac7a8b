// The treasure of a creature race, by its challenge rating and its treasure amounts.
#include "core/documents/DTreasureGenerator.h"

#include "core/character/DDieRoller.h"
#include "core/character/DRace.h"
#include "core/documents/DTreasureQuery.h"

#include <cmath>
#include <limits>

namespace {

// The amounts of "[types Creature Treasure]" with a meaning of their own; any other amount v
// rolls its part v - 3 times (standard once, double twice, triple three times).
constexpr int kAmountOnce = 2;
constexpr int kAmountPercent = 3;
constexpr int kAmountChance = 4;
constexpr int kRunsOffset = 3;

// How often a part with amount v that has no meaning of its own is rolled. A damaged race
// could ask for billions of runs: they stop at the cap.
int Runs(int amount)
{
    const qint64 runs = qint64(amount) - kRunsOffset;
    return runs > 0 ? int(qMin<qint64>(runs, DTreasureGenerator::kMaxTreasureRuns)) : 0;
}

} // namespace

void DTreasureGenerator::GenerateTreasure(DTreasure* treasure, DRace* race)
{
    DTreasureQuery::Run run;
    if (treasure == nullptr || race == nullptr)
        return;
    const float rating = race->GetChallengeRating();
    int level = 1;
    if (rating >= 1.0f)
        level = rating >= 2147483520.0f ? std::numeric_limits<int>::max() : int(rating);
    int extra = 0;
    if (level > 20) {
        extra = qMin(level, 30);
        level = 20;
    }

    const int coins = race->GetTreasureType(kRaceTreasureCoins);
    if (coins == kAmountOnce)
        GenerateCoins(treasure, level, 100, 1);
    else if (coins == kAmountPercent)
        GenerateCoins(treasure, level, race->GetTreasureData(kRaceTreasureCoins), 1);
    else if (coins != kAmountChance)
        for (int i = Runs(coins); i > 0; --i)
            GenerateCoins(treasure, level, 100, 1);

    const int goods = race->GetTreasureType(kRaceTreasureGoods);
    if (goods == kAmountOnce) {
        GenerateGoods(treasure, level, 1);
    } else if (goods == kAmountChance) {
        if (DDieRoller::RollDie(100) <= race->GetTreasureData(kRaceTreasureGoods))
            GenerateGoods(treasure, level, 1);
    } else if (goods != kAmountPercent) {
        for (int i = Runs(goods); i > 0; --i)
            GenerateGoods(treasure, level, 1);
    }

    auto items = [&] {
        GenerateItems(treasure, level, 1);
        if (extra > 0)
            GenerateExtraItems(treasure, extra, 1);
    };
    const int kind = race->GetTreasureType(kRaceTreasureItems);
    if (kind == kAmountOnce) {
        items();
    } else if (kind == kAmountChance) {
        if (DDieRoller::RollDie(100) <= race->GetTreasureData(kRaceTreasureItems))
            items();
    } else if (kind != kAmountPercent) {
        for (int i = Runs(kind); i > 0; --i)
            items();
    }
}
