// Checks the weapons, armour, shields, goods, coins and special materials of the rules
// database the build stages, and the item maps its preload fills.
#include "core/database/DDatabase.h"
#include "tests/common/FactsTable.h"
#include "tests/common/ReportRecorder.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DCoinInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DSpecialCostInfo.h"
#include "core/records/DWeaponInfo.h"
#include "tests/core-schema/StagedRules.h"

#include <QFile>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace item_content_test {

namespace {

// special_materials.csv: one row per material and kind of base item, armour per weight
// category: Adamantine 6, Mithral 6, Darkwood 3, Dragonhide 4, Cold Iron 2, Alchemical Silver 2.
constexpr int kMaterialRows = 23;

class StagedItems : public StagedRulesTest
{
};

// The goods of the facts less the coins and gems, which have tables of their own.
qint64 FactsGoods()
{
    const QStringList goods = FactsColumn("goods.csv", "category");
    return goods.size() - goods.count(QStringLiteral("coin")) - goods.count(QStringLiteral("gem"));
}

TEST_F(StagedItems, ItemCountsMatchTheFacts)
{
    const QStringList weapons = FactsColumn("weapons.csv", "name");
    const QStringList armorTypes = FactsColumn("armor.csv", "type");
    const QStringList goods = FactsColumn("goods.csv", "category");
    const QStringList materials = FactsColumn("special_materials.csv", "material");
    ASSERT_FALSE(weapons.isEmpty() || armorTypes.isEmpty() || goods.isEmpty() || materials.isEmpty())
        << "the facts are not in database/facts";
    // The specific magic weapons, armour and shields sit in the same tables. Armour and barding
    // are of type light, medium or heavy.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Weapons] WHERE IsMagic=0")), weapons.size());
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Armor] WHERE IsMagic=0")),
              armorTypes.size() - armorTypes.count(QStringLiteral("shield")));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Shield] WHERE IsMagic=0")),
              armorTypes.count(QStringLiteral("shield")));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Goods]")), FactsGoods());
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Coin]")), goods.count(QStringLiteral("coin")));
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Exotic Material]")),
              QSet<QString>(materials.begin(), materials.end()).size());
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Exotic Material Properties]")), kMaterialRows);
    // Every material row belongs to a shipped material.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [info Exotic Material Properties] WHERE Guid NOT IN"
                                    " (SELECT Guid FROM [info Exotic Material])")),
              0);
    // Old integer ids stay unique within each table.
    for (const char* table : {"[info Weapons]", "[info Armor]", "[info Shield]", "[info Goods]"})
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID FROM %1 WHERE ID>0 GROUP BY ID"
                                        " HAVING COUNT(*)>1)")
                             .arg(QLatin1String(table))),
                  0)
            << table;
}

// A user's copy keeps this record of the links as shipped, so that an upgrade tells his own
// link changes from the content's.
TEST_F(StagedItems, TheShippedMaterialLinksAreRecordedEachOnce)
{
    const int links = Number(QStringLiteral("SELECT COUNT(*) FROM [info Exotic Objects]"));
    EXPECT_GT(links, 0);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM [shipped info Exotic Objects]")), links);
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM (SELECT ItemGuid, ExoticGuid FROM [info Exotic Objects] EXCEPT "
                                    "SELECT ItemGuid, ExoticGuid FROM [shipped info Exotic Objects])")),
              0);
}

TEST_F(StagedItems, PreloadFillsTheItemMapsWithTheirRecords)
{
    ReportRecorder reports;
    ASSERT_TRUE(DDatabase::StartUp(FCString(StagedDatabase()), nullptr));
    EXPECT_EQ(reports.count(), 0);
    EXPECT_EQ(DDatabase::GetWeaponInfoMap().GetSize(), Number(QStringLiteral("SELECT COUNT(*) FROM [info Weapons]")));
    EXPECT_EQ(DDatabase::GetArmorInfoMap().GetSize(), Number(QStringLiteral("SELECT COUNT(*) FROM [info Armor]")));
    EXPECT_EQ(DDatabase::GetShieldInfoMap().GetSize(), Number(QStringLiteral("SELECT COUNT(*) FROM [info Shield]")));
    EXPECT_EQ(DDatabase::GetGoodsInfoMap().GetSize(), FactsGoods());
    EXPECT_EQ(DDatabase::mCoinInfoMap.GetSize(), FactsColumn("goods.csv", "category").count(QStringLiteral("coin")));
    // The three kinds of the facts, the one the customisation pages give the user's armour and
    // the masterwork tools (artisan's tools, thieves' tools, musical instruments).
    EXPECT_EQ(DDatabase::mMasterworkCostInfoMap.GetSize(), 4 + 3);

    // Weapons the program knows by name, under their constants' GUIDs.
    const struct
    {
        const QUuid& guid;
        const char* name;
    } known[] = {{kWeaponBastardSword, "Sword, Bastard"},
                 {kWeaponDwarvenWaraxe, "Waraxe, Dwarven"},
                 {kWeaponDwarvenUrgrosh, "Urgrosh, Dwarven"},
                 {kWeaponUnarmed, "Unarmed Strike"},
                 {kWeaponRapier, "Rapier"},
                 {kWeaponSpikedChain, "Chain, Spiked"},
                 {kWeaponWhip, "Whip"}};
    for (const auto& weapon : known) {
        const DWeaponInfo* record = DDatabase::GetWeaponInfo(weapon.guid);
        ASSERT_NE(record, nullptr) << weapon.name;
        EXPECT_EQ(record->GetItemName(), QString::fromLatin1(weapon.name));
    }
    EXPECT_TRUE(DDatabase::GetWeaponInfo(kWeaponUnarmed)->GetIsMonkUnarmed());
    EXPECT_TRUE(DDatabase::GetWeaponInfo(kWeaponUnarmed)->GetIsSubdualDamage());
    EXPECT_TRUE(DDatabase::GetWeaponInfo(kWeaponUnarmed)->HasWeaponFlag(DWeaponInfo::kFlagCantBuy));
    // A double weapon has two heads.
    EXPECT_EQ(DDatabase::GetWeaponInfo(kWeaponDwarvenUrgrosh)->GetDamageDieId(1), 8);
    EXPECT_EQ(DDatabase::GetWeaponInfo(kWeaponDwarvenUrgrosh)->GetCriticalMultiplier(1), 3);

    // Values of a few rows, as the game's tables give them.
    DWeaponInfo dagger;
    ASSERT_TRUE(DDatabase::GetInfo(QStringLiteral("SELECT * FROM [info Weapons] WHERE Name='Dagger'"), &dagger));
    EXPECT_EQ(dagger.GetCost(), 2);
    EXPECT_EQ(dagger.GetCostCoinType(), kCoinGold);
    EXPECT_EQ(dagger.GetDamageDieCount(0), 1);
    EXPECT_EQ(dagger.GetDamageDieId(0), 4);
    EXPECT_EQ(dagger.GetCriticalMin(), 19);
    EXPECT_EQ(dagger.GetCriticalMultiplier(0), 2);
    EXPECT_EQ(dagger.GetRangeIncrement(), 10);
    EXPECT_EQ(dagger.GetDamageType(), 6);
    EXPECT_EQ(dagger.GetWieldType(), 0);
    EXPECT_TRUE(dagger.GetCanBeThrown());
    DWeaponInfo arrows;
    ASSERT_TRUE(DDatabase::GetInfo(QStringLiteral("SELECT * FROM [info Weapons] WHERE Name='Arrows (20)'"), &arrows));
    EXPECT_EQ(arrows.GetOffenseCount(), 20);
    EXPECT_EQ(arrows.GetRangeType(), 1);
    DWeaponInfo shuriken;
    ASSERT_TRUE(DDatabase::GetInfo(QStringLiteral("SELECT * FROM [info Weapons] WHERE Name='Shuriken'"), &shuriken));
    EXPECT_EQ(shuriken.GetCost(), 2);
    EXPECT_EQ(shuriken.GetCostCoinType(), kCoinSilver);

    DArmorInfo plate;
    ASSERT_TRUE(DDatabase::GetInfo(QStringLiteral("SELECT * FROM [info Armor] WHERE Name='Full Plate'"), &plate));
    EXPECT_EQ(plate.GetCost(), 1500);
    EXPECT_EQ(plate.GetArmorBonus(), 8);
    EXPECT_EQ(plate.GetMaxDex(), 1);
    EXPECT_EQ(plate.GetArmorCheckPenalty(false), -6);
    EXPECT_EQ(plate.GetArcaneSpellFailure(), 35);
    EXPECT_EQ(plate.GetWeightType(), 2);
    EXPECT_FLOAT_EQ(plate.GetWeight(), 50.0f);
    DShieldInfo tower;
    ASSERT_TRUE(DDatabase::GetInfo(QStringLiteral("SELECT * FROM [info Shield] WHERE Name='Shield, Tower Wood'"), &tower));
    EXPECT_EQ(tower.GetArmorBonus(), 4);
    EXPECT_FALSE(tower.GetCanBash());

    const DCoinInfo* gold = DDatabase::GetCoinInfo(kCoinGold);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->GetShortName(), QStringLiteral("gp"));
    EXPECT_FLOAT_EQ(gold->GetExchange(kCoinCopper), 100.0f);
    EXPECT_EQ(reports.count(), 0);
    DDatabase::ShutDown();
}

// The engine compares these bonus kinds by number, so the names shown must sit at those ids.
TEST_F(StagedItems, MagicBonusKindsTheRulesCompareHaveTheirIds)
{
    const struct
    {
        int id;
        const char* name;
    } kinds[] = {{0, "None"}, {1, "Armor"}, {2, "Dodge"}, {6, "Enhancement"}, {12, "Natural Armor"}};
    for (const auto& kind : kinds)
        EXPECT_EQ(Text(QStringLiteral("SELECT [Name] FROM [lookup Magic Bonus Type] WHERE [Id] = %1").arg(kind.id)),
                  QString::fromLatin1(kind.name))
            << kind.id;
}

} // namespace

} // namespace item_content_test
