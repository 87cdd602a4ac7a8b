// Carrying capacity and load of a character.
#include "character/DCharacter.h"
#include "character/DChosenItem.h"
#include "character/DRace.h"
#include "database/DDatabase.h"
#include "records/DItemInfo.h"
#include "records/DLoadInfo.h"
#include "records/DSizeInfo.h"
#include "rules/DHandBook.h"
#include "rules/DHandBookHelpers.h"

#include <algorithm>

namespace {

constexpr int kStrengthOfTableEnd = 30;
constexpr int kNoLimit = 100;
constexpr int kRunMultiplier = 4;
constexpr int kHeavyArmor = 2;

} // namespace

void DHandBook::ComputeCarryingCapcity(int strength, int sizeId, DCarryInfo& limits)
{
    limits = DCarryInfo();
    // The table ends at Strength 29; above it every ten points multiply the loads by four.
    const int row = strength >= kStrengthOfTableEnd ? 20 + strength % 10 : strength;
    handbook::FirstRow(
        QStringLiteral("SELECT * FROM %1 WHERE (Strength=?)").arg(handbook::TableName(kTableInfoLoadCapacity)),
        [row](odbc::PreparedStatement& statement) { statement.setInt(1, row); },
        [&limits](odbc::ResultSet* result) {
            limits.light = float(result->getLong(QStringLiteral("LightLoad")));
            limits.medium = float(result->getLong(QStringLiteral("MediumLoad")));
            limits.heavy = float(result->getLong(QStringLiteral("HeavyLoad")));
        });
    if (strength >= kStrengthOfTableEnd) {
        float factor = 1.0f;
        for (int tens = (strength - 20) / 10; tens > 0; --tens)
            factor *= 4.0f;
        limits.light *= factor;
        limits.medium *= factor;
        limits.heavy *= factor;
        limits.extra *= factor;
    }
    const DSizeInfo* size = DDatabase::GetSizeInfo(sizeId);
    const float multiplier = size != nullptr ? size->GetSizeCapacityMod() : 1.0f;
    limits.light *= multiplier;
    limits.medium *= multiplier;
    limits.heavy *= multiplier;
    limits.extra *= multiplier;
}

DLoadType DHandBook::ComputeCharacterLoad(DCharacter* character)
{
    if (character == nullptr)
        return kLoadLight;
    const int strength = character->IsNullAbility(kAbilityStrength) ? 10 : character->GetAbilityStat(kAbilityStrength);
    if (strength < 0)
        return kLoadOverloaded;
    DCarryInfo limits;
    ComputeCarryingCapcity(strength, character->GetRace() != nullptr ? character->GetRace()->GetSizeId() : kSizeMedium,
                           limits);
    const float weight = character->GetCarriedWeight();
    if (weight <= limits.light)
        return kLoadLight;
    if (weight <= limits.medium)
        return kLoadMedium;
    if (weight <= limits.heavy)
        return kLoadHeavy;
    return kLoadOverloaded;
}

void DHandBook::ComputeAndSetCharacterEncumberance(DCharacter* character)
{
    if (character == nullptr)
        return;
    int maxDex = kNoLimit;
    int run = kRunMultiplier;
    const DLoadType load = ComputeCharacterLoad(character);
    DLoadInfo row;
    if (DDatabase::GetInfo(kTableInfoLoad, int(load), &row)) {
        maxDex = std::min(maxDex, row.GetMaxDex());
        run = std::min(run, row.GetRunMultiplier());
    }
    const DChosenItem* worn = character->GetEquipment(kEquipArmor);
    if (const DItemInfo* armor = worn != nullptr ? worn->GetItemInfo() : nullptr) {
        maxDex = std::min(maxDex, armor->GetMaxDex());
        if (armor->GetWeightType() >= kHeavyArmor)
            run = std::min(run, 3);
    }
    character->SetCharacterStat(kStatLoad, load);
    character->SetCharacterStat(kStatMaxDex, maxDex);
    character->SetCharacterStat(kStatRunMultiplier, run);
    character->AddChangeFlag(0x100 | 0x80);
}

int DHandBook::GetArmorWeightType(DCharacter* character)
{
    if (character == nullptr)
        return 0;
    const DChosenItem* worn = character->GetEquipment(kEquipArmor);
    const DItemInfo* base = worn != nullptr ? worn->GetBaseItemInfo() : nullptr;
    return base != nullptr ? base->GetWeightType() : 0;
}
