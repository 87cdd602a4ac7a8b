// The purchase catalogue: what is offered, prices and penalties for the buyer's terms, the
// purse, and buying and selling with a throwing weapon's thrown copy; sizes on the bundled rules.
#include "tests/core-rules/BundledRules.h"
#include "tests/core-rules/RulesEngineFixture.h"

#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/database/DDatabaseTables.h"
#include "core/records/DArmorShieldBaseInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DPurchaseCatalogue.h"

#include <gtest/gtest.h>

#include <climits>

namespace purchase_catalogue_test {

namespace {

using namespace rulesengine;
using Catalogue = DPurchaseCatalogue;

// Beside the engine's rows: weapons not for sale, a thrown weapon, goods with a mount, a
// potion of a set that is not loaded, and the empty tables a character's purchases read.
QString CatalogueSql()
{
    return EngineSql() + QStringLiteral(R"SQL(
CREATE TABLE [info Variable Names] (Id INTEGER PRIMARY KEY, Name TEXT, InitialValue INTEGER DEFAULT 0);
CREATE TABLE [info Load] (Id INTEGER PRIMARY KEY, Name TEXT, MaxDex INTEGER DEFAULT 0, CheckPenalty INTEGER DEFAULT 0,
 SpeedMultiplier REAL DEFAULT 1, RunMultiplier INTEGER DEFAULT 4);
CREATE TABLE [info Load Capacity] (Strength INTEGER PRIMARY KEY, LightLoad INTEGER DEFAULT 0, MediumLoad INTEGER DEFAULT 0,
 HeavyLoad INTEGER DEFAULT 0);
ALTER TABLE [info Weapons] ADD COLUMN CanBeThrown INTEGER DEFAULT 0;
INSERT INTO [info Weapons] (Id, Guid, Name, SetType, CoinCount, Weight, DmgDieCount1, DmgDieId1, IsMagic, CantBuy,
 CanBeThrown) VALUES
 (51, '{dddddddd-0000-4000-8000-000000000051}', 'Flame Tongue', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 20715, 4, 1, 8,
  1, 0, 0),
 (52, '{dddddddd-0000-4000-8000-000000000052}', 'Claw', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 0, 0, 1, 4, 0, 1, 0),
 (53, '{dddddddd-0000-4000-8000-000000000053}', 'Javelin', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 1, 2, 1, 6, 0, 0,
  1);
INSERT INTO [info Goods] (Id, Guid, Name, SetType, CoinCount, Weight, GoodsType) VALUES
 (61, '{dddddddd-3333-4000-8000-000000000061}', 'Rope, Hempen', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 1, 10, 1),
 (62, '{dddddddd-3333-4000-8000-000000000062}', 'Backpack', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 2, 2, 1),
 (63, '{dddddddd-3333-4000-8000-000000000063}', 'Horse, Riding', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 75, 0, 7);
INSERT INTO [info Potions] (Guid, Name, CoinCount, SetType) VALUES
 ('{ffffffff-0000-4000-8000-000000000109}', 'Potion of Elsewhere', 300, '{aaaaaaaa-0000-4000-8000-000000000001}');
)SQL");
}

const QUuid kJavelin = Guid("{dddddddd-0000-4000-8000-000000000053}");

template <class Record> QStringList Names(const std::vector<Record*>& records)
{
    QStringList names;
    for (const Record* record : records)
        names << QString(record->GetItemName());
    names.sort();
    return names;
}

class PurchaseCatalogueTest : public RulesEngineTest
{
protected:
    QString Sql() const override { return CatalogueSql(); }
    void SetUp() override
    {
        RulesEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        mCharacter.reset(new DCharacter);
        mCharacter->SetSizeInfo(DDatabase::GetSizeInfo(kSizeMedium));
    }
    void TearDown() override
    {
        mCharacter.reset();
        for (const auto& message : mReports.messages)
            ADD_FAILURE() << message.text.toStdString();
        RulesEngineTest::TearDown();
    }

    static FCRef<DItemInfo> Record(DItemType type, const QUuid& guid)
    {
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(type, guid));
        EXPECT_NE(record, nullptr);
        return record;
    }
    int Gold() const { return mCharacter->GetCurrency().GetConvertedToGoldAmount(); }
    int ItemCount() const { return mCharacter->GetItemMap().GetSize(); }

    FCRef<DCharacter> mCharacter;
};

TEST_F(PurchaseCatalogueTest, OffersWhatMayBeBought)
{
    const Catalogue catalogue(mCharacter.get());
    // A magic weapon is offered with the magic items only; one that may not be bought, never.
    const QStringList mundane = Names(catalogue.Weapons(false, false));
    EXPECT_TRUE(mundane.contains(QStringLiteral("Longsword")));
    EXPECT_TRUE(mundane.contains(QStringLiteral("Javelin")));
    EXPECT_FALSE(mundane.contains(QStringLiteral("Flame Tongue")));
    EXPECT_FALSE(mundane.contains(QStringLiteral("Claw")));
    EXPECT_EQ(Names(catalogue.Weapons(true, false)), QStringList{QStringLiteral("Flame Tongue")});
    EXPECT_EQ(Names(Catalogue::ArmorOrShields(true, false)), QStringList{QStringLiteral("Chainmail")});
    EXPECT_EQ(Names(Catalogue::ArmorOrShields(false, false)), QStringList{QStringLiteral("Buckler")});
    EXPECT_TRUE(Catalogue::ArmorOrShields(true, true).empty());

    // Mounts are not sold here, and a kind without goods is not offered.
    EXPECT_EQ(Names(Catalogue::Goods(1)), (QStringList{QStringLiteral("Backpack"), QStringLiteral("Rope, Hempen")}));
    EXPECT_EQ(Catalogue::GoodsKinds(), QSet<int>{1});

    // A table's rows at its prices, of the loaded sets only.
    const auto potions = Catalogue::TableOffers(kTableInfoPotions);
    ASSERT_EQ(potions->size(), 1u);
    EXPECT_EQ(potions->front().guid, kPotionCure);
    EXPECT_EQ(potions->front().name, QStringLiteral("Potion of Cure Light Wounds"));
    EXPECT_EQ(potions->front().price, QStringLiteral("50 gp"));
    EXPECT_EQ(potions->front().copper, 5000);
    // Read once while the rules are unchanged.
    EXPECT_EQ(Catalogue::TableOffers(kTableInfoPotions), potions);
}

TEST_F(PurchaseCatalogueTest, PricesAndPenaltiesForTheTerms)
{
    const Catalogue catalogue(mCharacter.get());
    const struct
    {
        const char* name;
        DItemType type;
        QUuid guid;
        bool masterwork;
        DSizeType size;
        bool humanoid;
        int copper;
        int checkPenalty;
    } cases[] = {
        {"longsword", kItemWeapon, kLongsword, false, kSizeNone, true, 1500, 0},
        {"longsword for a large wielder", kItemWeapon, kLongsword, false, kSizeLarge, true, 3000, 0},
        {"masterwork longsword", kItemWeapon, kLongsword, true, kSizeNone, true, 31500, 0},
        {"chainmail", kItemArmor, kChainmail, false, kSizeNone, true, 15000, -5},
        {"masterwork chainmail", kItemArmor, kChainmail, true, kSizeNone, true, 30000, -4},
        {"chainmail barding", kItemArmor, kChainmail, false, kSizeNone, false, 30000, -5},
        // Masterwork lightens the buckler's penalty to nothing, never into a bonus.
        {"masterwork buckler", kItemShield, kBuckler, true, kSizeNone, true, 16500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FCRef<DItemInfo> record = Record(c.type, c.guid);
        Catalogue::Terms terms;
        terms.size = c.size;
        terms.humanoid = c.humanoid;
        const DCurrency price = catalogue.Price(record.get(), c.masterwork ? Catalogue::kMasterwork : 0u, terms);
        EXPECT_EQ(price.GetCopperCost(), c.copper);
        EXPECT_EQ(Catalogue::CheckPenalty(record.get(), c.masterwork), c.checkPenalty);
    }
    EXPECT_EQ(Catalogue::MasterworkCheckPenalty(-1), 0);
    EXPECT_EQ(Catalogue::MasterworkCheckPenalty(0), 0);
}

TEST_F(PurchaseCatalogueTest, ThePursePaysWhatItHolds)
{
    const Catalogue catalogue(mCharacter.get());
    DCurrency& purse = mCharacter->GetCurrency();
    purse.SetAmount(kCoinGold, 14);
    purse.SetAmount(kCoinSilver, 9);
    purse.SetAmount(kCoinCopper, 10);
    EXPECT_EQ(Catalogue::PurseCopper(purse), 1500);
    Catalogue::Terms terms;
    EXPECT_TRUE(catalogue.CanPay(1500, terms));
    EXPECT_FALSE(catalogue.CanPay(1501, terms));
    terms.free = true;
    EXPECT_TRUE(catalogue.CanPay(1501, terms));

    // A purse worth more than an int of copper is counted whole.
    DCurrency rich;
    rich.SetAmount(kCoinPlatinum, INT_MAX);
    rich.SetAmount(kCoinGold, INT_MAX);
    EXPECT_EQ(Catalogue::PurseCopper(rich), 1100 * qint64(INT_MAX));
}

TEST_F(PurchaseCatalogueTest, BuyingAndSellingAgainstThePurse)
{
    Catalogue catalogue(mCharacter.get());
    mCharacter->GetCurrency().SetAmount(kCoinGold, 500);
    Catalogue::Terms terms;

    // A throwing weapon comes with its thrown copy, which costs nothing.
    DChosenItem* javelin = catalogue.Buy(kItemWeapon, kJavelin, 0, terms);
    ASSERT_NE(javelin, nullptr);
    EXPECT_EQ(Gold(), 499);
    ASSERT_EQ(ItemCount(), 2);
    DChosenItem* copy = mCharacter->GetItem(javelin->GetItemId() + 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Catalogue::IsThrownCopy(copy));
    EXPECT_FALSE(Catalogue::IsThrownCopy(javelin));
    // Sold, it goes with its copy and refunds its price.
    catalogue.Sell(javelin, false);
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_EQ(Gold(), 500);

    // Masterwork chainmail for another build: the armour doubles, the masterwork does not.
    FCRef<DItemInfo> chainmail = Record(kItemArmor, kChainmail);
    terms.humanoid = false;
    DChosenItem* armor = catalogue.Buy(chainmail.get(), Catalogue::kMasterwork, terms);
    ASSERT_NE(armor, nullptr);
    EXPECT_TRUE(armor->HasItemFlag(DItem::kFlagMasterwork));
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(ItemCount(), 1);

    // Bought for free, nothing is paid, and sold for free nothing comes back.
    terms.humanoid = true;
    terms.free = true;
    DChosenItem* longsword = catalogue.Buy(kItemWeapon, kLongsword, 0, terms);
    ASSERT_NE(longsword, nullptr);
    EXPECT_EQ(Gold(), 50);
    catalogue.Sell(longsword, true);
    EXPECT_EQ(Gold(), 50);

    // Selling all refunds the rest; a character keeps his coins.
    catalogue.SellAll(false);
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_EQ(Gold(), 500);

    // A monster trades for free and loses its coins with its goods.
    mCharacter->AddInfoFlag(DCharacter::kInfoMonster);
    ASSERT_NE(catalogue.Buy(kItemWeapon, kLongsword, 0, terms), nullptr);
    mCharacter->SetCurrencyAmount(kCoinSilver, 7);
    catalogue.SellCoins(kCoinSilver);
    EXPECT_EQ(mCharacter->GetCurrencyAmount(kCoinSilver), 0);
    catalogue.SellAll(true);
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_EQ(Catalogue::PurseCopper(mCharacter->GetCurrency()), 0);
}

// ---- Sizes on the bundled rules ----

class PurchaseSizes : public bundled::BundledRulesTest
{
};

TEST_F(PurchaseSizes, DamageArmourAndSizeFollowTheChosenSize)
{
    DWeaponInfo* longsword = DDatabase::GetWeaponInfo(GuidOf("[info Weapons]", "Longsword"));
    ASSERT_NE(longsword, nullptr);
    // A Medium longsword: 1d8; for a Large wielder 2d6, for a Small one 1d6.
    const struct
    {
        DSizeType size;
        int dieCount;
        int dieId;
        DSizeType shown;
    } cases[] = {{kSizeNone, 1, 8, kSizeMedium}, {kSizeLarge, 2, 6, kSizeLarge}, {kSizeSmall, 1, 6, kSizeSmall}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.size));
        const Catalogue::Sized sized = Catalogue::AtSize(longsword, c.size);
        ASSERT_TRUE(sized.resizable);
        EXPECT_EQ(sized.type, kItemWeapon);
        EXPECT_EQ(sized.damage.dieCount[0], c.dieCount);
        EXPECT_EQ(sized.damage.dieId[0], c.dieId);
        EXPECT_EQ(sized.shown, c.shown);
    }
    // The price follows the size's cost multiplier: 15 gp, twice that for Large.
    const Catalogue catalogue(nullptr);
    Catalogue::Terms terms;
    terms.size = kSizeLarge;
    EXPECT_EQ(catalogue.Price(longsword, 0, terms).GetConvertedToGoldAmount(), 30);

    // Chainmail keeps its armour bonus of 5 at its own size.
    const FCRef<DArmorShieldBaseInfo> chainmail(
        dynamic_cast<DArmorShieldBaseInfo*>(DHandBook::BuildItemInfo(kItemArmor, GuidOf("[info Armor]", "Chainmail"))));
    ASSERT_NE(chainmail, nullptr);
    const Catalogue::Sized armor = Catalogue::AtSize(chainmail.get(), kSizeNone);
    EXPECT_EQ(armor.type, kItemArmor);
    EXPECT_EQ(armor.armorBonus, 5);
    EXPECT_EQ(Catalogue::CheckPenalty(chainmail.get(), true), -4);
}

} // namespace

} // namespace purchase_catalogue_test
