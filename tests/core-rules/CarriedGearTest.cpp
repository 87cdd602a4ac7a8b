// What a character buys he carries: its weight counts toward his load until he marks it left
// behind, on the bundled rules with the weights of the facts.
#include "tests/common/FactsTable.h"
#include "tests/core-rules/BundledRules.h"

#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DPurchaseCatalogue.h"

#include <gtest/gtest.h>

namespace carried_gear_test {

namespace {

class CarriedGear : public bundled::BundledRulesTest
{
};

// The weight of a facts row of that name.
double FactsWeight(const char* file, const char* name)
{
    const FactsTable table(FactsFile(QLatin1String(file)));
    for (int row = 0; row < table.RowCount(); ++row)
        if (table.Cell(row, QStringLiteral("name")) == QLatin1String(name))
            return table.Cell(row, QStringLiteral("weight_lb")).toDouble();
    ADD_FAILURE() << "no " << name << " in " << file;
    return -1;
}

TEST_F(CarriedGear, WhatIsBoughtCountsTowardTheLoadUntilLeftBehind)
{
    FCRef<DCharacter> fighter(NewCharacterOfClass("Fighter", 1));
    ASSERT_NE(fighter, nullptr);
    ASSERT_EQ(fighter->GetCarriedWeight(), 0.0f);
    DPurchaseCatalogue catalogue(fighter.get());
    DPurchaseCatalogue::Terms terms;
    terms.free = true;
    // Full plate and a longsword: 50 lb and 4 lb (armor.csv, weapons.csv).
    const double plate = FactsWeight("armor.csv", "Full Plate");
    const double sword = FactsWeight("weapons.csv", "Longsword");
    ASSERT_EQ(plate + sword, 54.0);
    DChosenItem* armor = catalogue.Buy(kItemArmor, GuidOf("[info Armor]", "Full Plate"), 0, terms);
    DChosenItem* weapon = catalogue.Buy(kItemWeapon, GuidOf("[info Weapons]", "Longsword"), 0, terms);
    ASSERT_NE(armor, nullptr);
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(armor->HasItemFlag(DItem::kFlagCarried));
    EXPECT_TRUE(weapon->HasItemFlag(DItem::kFlagCarried));
    EXPECT_DOUBLE_EQ(fighter->GetCarriedWeight(), plate + sword);
    // Worn, it still weighs; marked left behind, it does not; sold, it is gone from the load.
    DHandBook::EquipItem(fighter.get(), armor, true);
    EXPECT_DOUBLE_EQ(fighter->GetCarriedWeight(), plate + sword);
    DHandBook::ToggleItemCarryingStatus(fighter.get(), armor, true);
    EXPECT_DOUBLE_EQ(fighter->GetCarriedWeight(), sword);
    catalogue.Sell(weapon, true);
    EXPECT_DOUBLE_EQ(fighter->GetCarriedWeight(), 0.0);
    // A copy of a carried item bought brings its own weight once.
    DHandBook::ToggleItemCarryingStatus(fighter.get(), armor, true);
    ASSERT_DOUBLE_EQ(fighter->GetCarriedWeight(), plate);
    DChosenItem* again = catalogue.Buy(static_cast<DItem*>(armor), 0, terms);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->HasItemFlag(DItem::kFlagCarried));
    EXPECT_DOUBLE_EQ(fighter->GetCarriedWeight(), 2 * plate);
}

} // namespace

} // namespace carried_gear_test
