// Items of the bundled rules as the facts price and weigh them: masterwork tools, flat-priced
// armour abilities, the tower shield's maximum Dexterity, rods and staffs, spell items of spells
// that cost experience, the luck blades, the specific weapons' base weapons, and what the random
// mundane table and the art objects give.
#include "tests/bundled-content/StagedWorld.h"
#include "tests/common/FactsTable.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DTreasureGenerator.h"
#include "System/FCRandom.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DCoinData.h"
#include "core/records/DCurrency.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DItem.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DSpell.h"
#include "core/records/DWandInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

#include <gtest/gtest.h>

#include <memory>

namespace bundled_items_test {

namespace {


// The first column of the first row of a query with one text parameter; stored names keep
// apostrophes as backticks.
QString Scalar(const QString& sql, const QString& text)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(sql));
    statement->setString(1, QString(text).replace(QLatin1Char('\''), QLatin1Char('`')));
    odbc::ResultSet* row = statement->executeQuery();
    return row->next() ? row->getString(1) : QString();
}

QUuid GuidNamed(const char* table, const QString& name)
{
    return QUuid::fromString(Scalar(QStringLiteral("SELECT Guid FROM [%1] WHERE Name=?").arg(QLatin1String(table)), name));
}

FCRef<DItemInfo> Record(DItemType type, const char* table, const char* name)
{
    const QUuid guid = GuidNamed(table, QString::fromUtf8(name));
    EXPECT_FALSE(guid.isNull()) << name;
    return FCRef<DItemInfo>(DHandBook::BuildItemInfo(type, guid));
}

// A mundane item's price in gold, as a purchase or a treasure prices it.
double Gold(DItemInfo* record, unsigned flags)
{
    DCurrency price;
    DHandBook::ComputeItemCost(record, nullptr, flags, kSizeNone, price, true);
    return price.GetCopperCost() / 100.0;
}

// A spell of the bundled rules at a spell level and caster level.
DSpell* Spell(const char* name, int level, int casterLevel)
{
    auto* spell = new DSpell(GuidNamed("info Spell", QString::fromUtf8(name)), level);
    spell->SetCasterLevel(casterLevel);
    return spell;
}

class BundledItems : public StagedWorldTest
{
};

TEST_F(BundledItems, MasterworkToolsCostWhatTheRandomTableGivesThem)
{
    // mundane_items.csv "Tools and gear": artisan's tools, masterwork 55 gp; thieves' tools,
    // masterwork 50 gp; musical instrument, masterwork 100 gp. goods.csv: 5, 30 and 5 gp plain.
    const struct
    {
        const char* goods;
        double plain;
        double masterwork;
    } cases[] = {
        {"Artisan's Tools (Pottery)", 5, 55},
        {"Artisan's Tools (Weaponsmithing)", 5, 55},
        {"Thieves' Tools", 30, 50},
        {"Musical Instrument (Lute)", 5, 100},
        {"Musical Instrument (Drum)", 5, 100},
        // Goods that come in no masterwork quality keep their price.
        {"Backpack", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        FCRef<DItemInfo> record = Record(kItemGoods, "info Goods", c.goods);
        ASSERT_NE(record, nullptr);
        EXPECT_DOUBLE_EQ(Gold(record.get(), 0), c.plain);
        EXPECT_DOUBLE_EQ(Gold(record.get(), DItem::kFlagMasterwork), c.masterwork);
    }
}

TEST_F(BundledItems, FlatPricedArmorAbilitiesAddTheirGold)
{
    // magic_items.csv: heartening 720 gp, glamered 2,700 gp; shadow +3,750 gp.
    const struct
    {
        const char* ability;
        int gold;
    } cases[] = {{"Heartening", 720}, {"Glamered", 2700}, {"Shadow", 3750}};
    FCRef<DItemInfo> plate = Record(kItemArmor, "info Armor", "Full Plate");
    ASSERT_NE(plate, nullptr);
    const auto price = [&plate](const char* ability) {
        FCRef<DCustomMagicItemInfo> armor(new DCustomMagicItemInfo);
        armor->SetMagicType(kMagicCustomArmor);
        armor->SetItemInfo(plate.get());
        armor->AddItemFlag(DCustomMagicItemInfo::kFlagMasterwork);
        armor->SetEnhanceBonus(0, 1);
        // Added with its row's bonus, as the magic item dialog adds it.
        if (ability != nullptr) {
            const QString name = QString::fromLatin1(ability);
            const auto column = [&name](const char* what) {
                return Scalar(QStringLiteral("SELECT %1 FROM [Table 8-6 and 8-7 Special Abilities] WHERE Name=?")
                                  .arg(QLatin1String(what)),
                              name)
                    .toInt();
            };
            armor->AddSpecialAbility(column("Id"), column("Category"), column("Rank"), column("Bonus"));
        }
        DCurrency purse;
        DHandBook::ComputeCustomMagicItemCost(armor.get(), kSizeNone, &purse);
        return purse.GetCopperCost() / 100;
    };
    const int plain = price(nullptr);
    // Full plate 1,500 gp, masterwork 150 gp, +1 armour 1,000 gp.
    EXPECT_EQ(plain, 2650);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ability);
        EXPECT_EQ(price(c.ability) - plain, c.gold);
    }
}

// Magic ammunition is priced per missile (weapons.csv, every kind and bundle of ammunition): its
// own price, 6 gp a missile for masterwork, and a missile's share of the enhancement, which the
// rules price for 50 missiles at 2,000 gp times the bonus squared. A +1 arrow costs 46 gp 5 cp,
// twenty 921 gp, fifty 2,302 gp 5 sp.
TEST_F(BundledItems, MagicAmmunitionIsPricedPerMissile)
{
    const FactsTable weapons(FactsFile(QStringLiteral("weapons.csv")));
    ASSERT_FALSE(weapons.IsEmpty()) << "database/facts/weapons.csv";
    int rows = 0;
    for (int row = 0; row < weapons.RowCount(); ++row) {
        if (weapons.Cell(row, QStringLiteral("kind")) != QLatin1String("ammunition"))
            continue;
        ++rows;
        const QString name = weapons.Cell(row, QStringLiteral("name"));
        const QString quantity = weapons.Cell(row, QStringLiteral("quantity"));
        const qint64 missiles = quantity.isEmpty() ? 1 : quantity.toInt();
        const qint64 ownCopper = qRound64(weapons.Cell(row, QStringLiteral("cost_gp")).toDouble() * 100);
        FCRef<DItemInfo> record = Record(kItemWeapon, "info Weapons", qPrintable(name));
        ASSERT_NE(record, nullptr) << name.toStdString();
        for (int bonus : {1, 2, 3}) {
            SCOPED_TRACE(QStringLiteral("+%1 %2").arg(bonus).arg(name).toStdString());
            FCRef<DCustomMagicItemInfo> ammunition(new DCustomMagicItemInfo);
            ammunition->SetMagicType(kMagicCustomWeapon);
            ammunition->SetItemInfo(record.get());
            ammunition->AddItemFlag(DCustomMagicItemInfo::kFlagMasterwork);
            ammunition->SetEnhanceBonus(0, bonus);
            DCurrency purse;
            DHandBook::ComputeCustomMagicItemCost(ammunition.get(), kSizeNone, &purse);
            const qint64 expected = ownCopper + missiles * 600 + 2000LL * bonus * bonus * 100 * missiles / 50;
            EXPECT_EQ(purse.GetCopperCost(), expected);
        }
    }
    EXPECT_EQ(rows, 12);

    const auto plusOne = [](const char* name) {
        FCRef<DItemInfo> record = Record(kItemWeapon, "info Weapons", name);
        FCRef<DCustomMagicItemInfo> ammunition(new DCustomMagicItemInfo);
        ammunition->SetMagicType(kMagicCustomWeapon);
        ammunition->SetItemInfo(record.get());
        ammunition->AddItemFlag(DCustomMagicItemInfo::kFlagMasterwork);
        ammunition->SetEnhanceBonus(0, 1);
        DCurrency purse;
        DHandBook::ComputeCustomMagicItemCost(ammunition.get(), kSizeNone, &purse);
        return purse.GetCopperCost();
    };
    EXPECT_EQ(plusOne("Arrow"), 4605);
    EXPECT_EQ(plusOne("Arrows (20)"), 92100);
    EXPECT_EQ(plusOne("Arrows (50)"), 230250);
}

TEST_F(BundledItems, TheTowerShieldCapsTheDexterityBonus)
{
    DFileObject* human = DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore);
    ASSERT_NE(human, nullptr);
    FCRef<DCharacter> fighter(new DCharacter);
    fighter->AddCharacterFlag(1);
    DHandBook::SetupCharacterWithRace(fighter.get(), human);
    fighter->AddHistory(GuidNamed("info Class", QStringLiteral("Fighter")), 1.0f);
    DHandBook::CharacterSetup(fighter.get(), true);
    DHandBook::SetCharacterAbilityStatBase(fighter.get(), kAbilityDexterity, 18, true);
    const auto dexterityToArmorClass = [&fighter] {
        DACValues values;
        DHandBook::GetArmorClassValues(fighter.get(), values);
        return values.ability;
    };
    ASSERT_EQ(dexterityToArmorClass(), 4);

    // armor.csv: the tower shield's maximum Dexterity bonus is +2; the other shields set none.
    const struct
    {
        const char* shield;
        int maxDex;
        int dexterity;
    } cases[] = {{"Shield, Tower Wood", 2, 2}, {"Shield, Heavy Wood", -1, 4}, {"Buckler", -1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shield);
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kItemShield, GuidNamed("info Shield", QString::fromLatin1(c.shield))));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetMaxDex(), c.maxDex);
        DChosenItem* shield = DHandBook::AddItemWithInfoToCharacter(fighter.get(), record.get(), 0, kSizeNone, true, true);
        ASSERT_NE(shield, nullptr);
        DHandBook::EquipItem(fighter.get(), shield, true);
        EXPECT_EQ(dexterityToArmorClass(), c.dexterity);
        DArmorShieldValues values;
        DHandBook::GetArmorShieldValues(shield, values);
        EXPECT_EQ(values.maxDex, c.maxDex);
        DHandBook::RemoveItem(fighter.get(), shield, true, true);
        EXPECT_EQ(dexterityToArmorClass(), 4);
    }
}

TEST_F(BundledItems, RodsStaffsAndArtObjectsWeighWhatTheFactsSay)
{
    // magic_items.csv weights; art_objects.csv names the idol's weight.
    const struct
    {
        DItemType type;
        const char* table;
        const char* name;
        float weight;
    } cases[] = {
        {kItemRod, "info Rods", "Rod of Alertness", 4.0f},
        {kItemRod, "info Rods", "Rod of Lordly Might", 10.0f},
        {kItemRod, "info Rods", "Metamagic Rod of Quicken/Lesser", 5.0f},
        {kItemStaff, "info Staffs", "Staff of Power", 4.0f},
        {kItemStaff, "info Staffs", "Staff of Fire", 5.0f},
        {kItemArt, "info Art Objects", "Solid gold idol (10 lb.)", 10.0f},
        {kItemArt, "info Art Objects", "Carved harp of exotic wood with ivory inlay and zircon gems", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FCRef<DItemInfo> record = Record(c.type, c.table, c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_FLOAT_EQ(record->GetWeight(), c.weight);
        EXPECT_FLOAT_EQ(DHandBook::ComputeItemWeight(record.get(), nullptr, kSizeNone), c.weight);
    }
}

TEST_F(BundledItems, SpellItemsOfSpellsThatCostExperienceIncludeIt)
{
    // magic_items.csv scroll prices: 25 gp x spell level x caster level, the material component
    // and 5 gp per experience point.
    const struct
    {
        const char* spell;
        int level;
        int casterLevel;
        int gold;
    } scrolls[] = {
        {"Wish", 9, 17, 28825},
        {"Limited Wish", 7, 13, 3775},
        {"Vision", 7, 13, 2775},
        {"Restoration (Greater)", 7, 13, 4775},
        {"Awaken", 5, 9, 2375},
        {"Commune", 5, 9, 1625},
        {"Planar Ally (Lesser)", 4, 7, 1200},
        // A material component alone, and a spell that costs neither.
        {"Identify", 1, 1, 125},
        {"Commune with Nature", 5, 9, 1125},
    };
    for (const auto& c : scrolls) {
        SCOPED_TRACE(c.spell);
        FCRef<DScrollInfo> scroll(new DScrollInfo);
        scroll->SetMagicType(kMagicScroll);
        FCRef<DSpell> spell(Spell(c.spell, c.level, c.casterLevel));
        scroll->AddSpell(spell.get());
        DCoinData price;
        DHandBook::ComputeMagicItemCost(scroll.get(), &price);
        EXPECT_EQ(price.GetCoinCount(), c.gold);
        EXPECT_EQ(price.GetCoinType(), kCoinGold);
    }

    // A wand holds 50 charges of the spell: 750 gp x 4 x 7 and 50 x (5 gp x 100 XP).
    FCRef<DWandInfo> wand(new DWandInfo);
    wand->SetMagicType(kMagicWand);
    wand->SetSpellGuid(GuidNamed("info Spell", QStringLiteral("Planar Ally (Lesser)")));
    wand->SetSpellLevel(4);
    wand->SetCasterLevel(7);
    wand->SetCharges(50);
    DCoinData price;
    DHandBook::ComputeMagicItemCost(wand.get(), &price);
    EXPECT_EQ(price.GetCoinCount(), 21000 + 25000);
    // Half the charges, half the price.
    wand->SetCharges(25);
    DHandBook::ComputeMagicItemCost(wand.get(), &price);
    EXPECT_EQ(price.GetCoinCount(), (21000 + 25000) / 2);

    // A potion of a spell is one casting: 50 gp x spell level x caster level and its component.
    FCRef<DPotionInfo> potion(new DPotionInfo);
    potion->SetMagicType(kMagicPotion);
    potion->SetTargetSpell(GuidNamed("info Spell", QStringLiteral("Continual Flame")));
    potion->SetSpellLevel(2);
    potion->SetCasterLevel(3);
    DHandBook::ComputeMagicItemCost(potion.get(), &price);
    EXPECT_EQ(price.GetCoinCount(), 300 + 50);
}

TEST_F(BundledItems, SpecificWeaponsCountAsTheirBaseWeapons)
{
    // Every specific weapon acts as a weapon of the mundane list: none is a weapon type of its own.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM [info Weapons] WHERE IsMagic<>0 AND (ActsAs=? OR ActsAs=Guid)"),
                     QStringLiteral("{00000000-0000-0000-0000-000000000000}")),
              QStringLiteral("0"));
    // The four luck blades of magic_items.csv, each at its price; the epic weapons' bases.
    const struct
    {
        const char* weapon;
        int gold;
        const char* base;
    } cases[] = {
        {"Luck Blade (0 Wishes)", 22060, "Sword, Short"},
        {"Luck Blade (1 Wish)", 62360, "Sword, Short"},
        {"Luck Blade (2 Wishes)", 102660, "Sword, Short"},
        {"Luck Blade (3 Wishes)", 142960, "Sword, Short"},
        {"Backstabber", 770310, "Sword, Short"},
        {"Souldrinker", 478335, "Sword, Bastard"},
        {"Stormbrand", 235350, "Greatsword"},
        {"Holy Devastator", 4620315, "Longsword"},
        {"Leshay Weapon", 4500300, "Longsword"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        const DWeaponInfo* weapon = DDatabase::GetWeaponInfo(GuidNamed("info Weapons", QString::fromLatin1(c.weapon)));
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->GetCost(), c.gold);
        EXPECT_EQ(weapon->GetActsAsWeaponId(), GuidNamed("info Weapons", QString::fromLatin1(c.base)));
    }
}

TEST_F(BundledItems, EveryMundaneRollYieldsAPricedItem)
{
    // mundane_items.csv: the alchemical items' 63-74 band is the everburning torch (a wondrous
    // item of 110 gp), and the masterwork tools are priced as such.
    FC::SeedRandom(7);
    FCRef<DTreasure> treasure(new DTreasure);
    constexpr int kRolls = 3000;
    for (int i = 0; i < kRolls; ++i)
        DTreasureGenerator::PickMundaneItem(treasure.get());
    const auto& items = treasure->GetItemArray();
    EXPECT_EQ(items.GetSize(), kRolls);
    int torches = 0;
    int tools = 0;
    for (int i = 0; i < items.GetSize(); ++i) {
        DItem* item = items.GetAt(i);
        ASSERT_NE(item, nullptr);
        DItemInfo* record = item->GetItemInfo();
        ASSERT_NE(record, nullptr);
        const QString name = record->GetItemName();
        DCurrency cost;
        item->GetMarketCost(cost);
        if (name == QLatin1String("Everburning Torch")) {
            ++torches;
            EXPECT_EQ(record->GetItemType(), kItemWondrous);
            EXPECT_EQ(cost.GetCopperCost(), 110 * 100);
        }
        if (item->HasItemFlag(DItem::kFlagMasterwork) && record->GetItemType() == kItemGoods) {
            const int each = cost.GetCopperCost() / 100 / std::max(item->GetCount(), 1);
            const int expected = name.startsWith(QLatin1String("Artisan"))   ? 55
                                 : name.startsWith(QLatin1String("Thieves")) ? 50
                                 : name.startsWith(QLatin1String("Musical")) ? 100
                                                                             : each;
            EXPECT_EQ(each, expected) << name.toStdString();
            ++tools;
        }
    }
    // 17% alchemical items, 12 of 100 of them torches: about 2% of the rolls.
    EXPECT_GT(torches, kRolls / 100);
    EXPECT_GT(tools, 0);
}

} // namespace

} // namespace bundled_items_test
