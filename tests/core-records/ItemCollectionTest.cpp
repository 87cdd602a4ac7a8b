// Items (texts, costs, kinds, copies, archive form, XML) and item collections.
#include "core/character/DChosenLanguage.h"
#include "core/documents/DXMLWriter.h"
#include "tests/core-records/ItemArchive.h"
#include "tests/core-records/ItemDataSupport.h"
#include "tests/core-records/MagicItemFixture.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DCursedData.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DItem.h"
#include "core/records/DItemCollection.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DRingInfo.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DTargetData.h"
#include "core/records/DWandInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"
#include "System/UIListItems.h"

#include <QTextStream>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace item_collection_test {

using namespace magicitems;

namespace {

using ItemTest = MagicItemTest;

// Wraps a record in a new item with the given flags and count. Callers adopt the new item into an
// FCRef.
DItem* MakeItem(DItemInfo* record, unsigned flags = 0, int count = 1)
{
    auto* item = new DItem;
    item->SetItemInfo(record);
    item->SetItemFlags(flags);
    item->SetCount(count);
    return item;
}

// A ring record that only names kRingProtection. Its name, Ring of Protection +1, comes from the
// fixture's rows.
DRingInfo* MakeRing()
{
    auto* ring = new DRingInfo;
    ring->SetItemGuid(kRingProtection);
    return ring;
}

// A cure light wounds potion carrying a curse of type 1, which the texts below show as Delusion,
// with a curse description.
DPotionInfo* MakeCursedPotion()
{
    auto* potion = new DPotionInfo;
    potion->SetTargetPotion(kCureLight);
    // The local reference ends at return, after SetCursedData has taken the potion's own
    // reference.
    FCRef<DCursedData> curse(new DCursedData);
    curse->SetCurseType(1);
    curse->SetCurseDescription(FCString("Believes it heals"));
    potion->SetCursedData(curse.get());
    return potion;
}

// The bonus goes in slot 0, which is the one names such as +1 Longsword and GetMagicBonus read.
DCustomMagicItemInfo* MakeCustom(DItemInfo* base, DMagicType type, int bonus)
{
    auto* item = new DCustomMagicItemInfo;
    item->SetItemInfo(base);
    item->SetMagicType(type);
    item->SetEnhanceBonus(0, bonus);
    return item;
}

DTargetData* MakeTarget(const char* text)
{
    auto* target = new DTargetData;
    target->SetTargetString(FCString(text));
    return target;
}

QString Xml(const DItem& item)
{
    QString text;
    QTextStream stream(&text);
    // Depth 0 starts <item> without tabs and indents its fields by one. Setting it on each call
    // keeps the expected strings independent of earlier writes.
    xmlSetDepth(0);
    item.writeXML(stream);
    // Flushing moves the buffered text into the string before it is returned.
    stream.flush();
    return text;
}

TEST_F(ItemTest, DescriptionsAddSizeMasterworkAndCount)
{
    DWeaponInfo* longsword = DDatabase::GetWeaponInfo(kLongsword);
    ASSERT_NE(longsword, nullptr);
    FCRef<DRingInfo> ring(MakeRing());
    // BuildItemInfo makes a new wondrous record for the guid, and the FCRef adopts it.
    FCRef<DWondrousInfo> bracers(static_cast<DWondrousInfo*>(DHandBook::BuildItemInfo(kItemWondrous, kBracers)));
    // Each temporary FCRef keeps its target alive only until AddTargetData has taken its own
    // reference.
    bracers->AddTargetData(FCRef<DTargetData>(MakeTarget("Orcs")).get());
    bracers->AddTargetData(FCRef<DTargetData>(MakeTarget("Elves")).get());
    FCRef<DScrollInfo> scroll(new DScrollInfo);
    FCRef<DSpell> missile(new DSpell(kMagicMissile, 1));
    // Only Magic Missile gets a caster level. Bless has none and prints as (-).
    missile->SetCasterLevel(1);
    scroll->AddSpell(missile.get());
    scroll->AddSpell(FCRef<DSpell>(new DSpell(kBless, 1)).get());
    FCRef<DCustomMagicItemInfo> flaming(MakeCustom(longsword, kMagicCustomWeapon, 1));
    // Abilities 2 and 3 print as Flaming and Keen.
    flaming->AddSpecialAbility(2, 0, 0, 1);
    flaming->AddSpecialAbility(3, 1, 0, 1);

    struct Case
    {
        const char* what;
        DItemInfo* record;
        unsigned flags;
        int count;
        const char* description;
        const char* printName;
        const char* printDescription;
    };
    // A count above 1 adds " (n)". The masterwork flag adds ", Masterwork" only for the mundane
    // weapon, and the resized flag adds the size in brackets. Descriptions of magic records carry
    // a kind prefix such as "Ring: ", which print names drop. Print descriptions add targets or
    // abilities after ": ", while a scroll, whose name is empty, lists only its spells. Without a
    // record only the count remains.
    const Case cases[] = {
        {"plain", longsword, 0, 1, "Longsword", "Longsword", "Longsword"},
        {"count", longsword, 0, 3, "Longsword (3)", "Longsword (3)", "Longsword (3)"},
        {"masterwork and count", longsword, DItem::kFlagMasterwork, 3, "Longsword, Masterwork (3)", "Longsword, Masterwork (3)",
         "Longsword, Masterwork (3)"},
        {"resized", longsword, DItem::kFlagResized, 1, "Longsword (Medium)", "Longsword (Medium)", "Longsword (Medium)"},
        {"magic item with the masterwork flag", ring.get(), DItem::kFlagMasterwork, 2, "Ring: Ring of Protection +1 (2)",
         "Ring of Protection +1 (2)", "Ring of Protection +1 (2)"},
        {"wondrous targets", bracers.get(), 0, 1, "Wondrous: Bracers of Archery, Lesser", "Bracers of Archery, Lesser",
         "Bracers of Archery, Lesser: Orcs, Elves"},
        {"scroll spells", scroll.get(), 0, 1, "Scroll: ", "", "Magic Missile (1), Bless (-)"},
        {"custom abilities", flaming.get(), 0, 1, "+1 Longsword", "+1 Longsword", "+1 Longsword: Flaming, Keen"},
        {"no record", nullptr, DItem::kFlagMasterwork, 2, " (2)", " (2)", " (2)"},
    };
    for (const Case& c : cases) {
        FCRef<DItem> item(MakeItem(c.record, c.flags, c.count));
        EXPECT_EQ(item->GetItemDescription(), QString::fromUtf8(c.description)) << c.what;
        FCString text;
        // The same FCString is reused, and each print call replaces its content.
        item->GetItemPrintName(text, false);
        EXPECT_EQ(text, QString::fromUtf8(c.printName)) << c.what;
        item->GetItemPrintDescription(text, false);
        EXPECT_EQ(text, QString::fromUtf8(c.printDescription)) << c.what;
    }
    FCRef<DItem> withPrefix(MakeItem(bracers.get()));
    FCString text;
    // With the prefix flag, the kind label appears again in front of the name.
    withPrefix->GetItemPrintDescription(text, true);
    EXPECT_EQ(text, QStringLiteral("Wondrous: Bracers of Archery, Lesser: Orcs, Elves"));
}

TEST_F(ItemTest, CostWeightAndSizeTexts)
{
    FCRef<DItem> item(MakeItem(DDatabase::GetWeaponInfo(kLongsword)));
    struct Case
    {
        int amounts[kCoinTypeCount];
        const char* text;
    };
    // Amounts are indexed by coin type: 0 copper, 1 silver, 2 gold, 3 platinum. Texts list larger
    // coins first and skip zero amounts, and an all-zero cost gives 0 gp.
    const Case cases[] = {
        {{3, 0, 5, 0}, "5 gp 3 cp"},
        {{0, 4, 0, 2}, "2 pp 4 sp"},
        {{0, 0, 0, 0}, "0 gp"},
    };
    for (const Case& c : cases) {
        DCurrency cost;
        for (int type = 0; type < kCoinTypeCount; ++type)
            cost.SetAmount(DCoinType(type), c.amounts[type]);
        item->SetMarketCost(cost);
        EXPECT_EQ(item->GetCostDescription(), QString::fromUtf8(c.text));
    }
    // 15 gp and 150 sp are the same value, so the first compare checks the equal case. Against 149
    // sp the item costs more, and the answer is false.
    item->SetMarketCost(15, kCoinGold);
    DCurrency same;
    same.SetAmount(kCoinSilver, 150);
    EXPECT_TRUE(item->CostsLessThan(same)) << "an equal cost counts";
    same.SetAmount(kCoinSilver, 149);
    EXPECT_FALSE(item->CostsLessThan(same));
    // Adding an empty coin entry leaves the primary cost at 15 gp.
    item->AddMarketCost(DCoinData());
    DCoinData primary;
    item->GetPrimaryCostCoinData(primary);
    EXPECT_EQ(primary.GetCoinCount(), 15);
    EXPECT_EQ(primary.GetCoinType(), kCoinGold);

    // Weights print without trailing zeros: 4, 0.5 and 12.
    EXPECT_EQ(item->GetWeightDescription(), QStringLiteral("4 lb."));
    EXPECT_EQ(item->GetSizeDescription(), QStringLiteral("Medium"));
    // A clone of the database longsword is changed, so the shared record stays untouched for other
    // tests.
    FCRef<DWeaponInfo> light(static_cast<DWeaponInfo*>(DDatabase::GetWeaponInfo(kLongsword)->Clone()));
    light->SetWeight(0.5f);
    light->SetSizeType(kSizeSmall);
    item->SetItemInfo(light.get());
    EXPECT_EQ(item->GetWeightDescription(), QStringLiteral("0.5 lb."));
    EXPECT_EQ(item->GetSizeDescription(), QString()) << "no row for Small";
    light->SetWeight(12.0f);
    EXPECT_EQ(item->GetWeightDescription(), QStringLiteral("12 lb."));
    // ClearAll drops the record, so weight and size have nothing to show, the cost is zero and the
    // count goes back to 1.
    item->ClearAll();
    EXPECT_EQ(item->GetWeightDescription(), QString());
    EXPECT_EQ(item->GetSizeDescription(), QString());
    EXPECT_EQ(item->GetCostDescription(), QStringLiteral("0 gp"));
    EXPECT_EQ(item->GetCount(), 1);

    // A cursed item without a cost is worth nothing, whatever it stores.
    FCRef<DPotionInfo> potion(MakeCursedPotion());
    FCRef<DItem> cursed(MakeItem(potion.get()));
    // The 50 gp is stored but not used: the cost text is --- and GetMarketCost writes zero over
    // the 7 gp passed in.
    cursed->SetMarketCost(50, kCoinGold);
    EXPECT_TRUE(cursed->GetIsCursedItemWithNoCost());
    EXPECT_EQ(cursed->GetCostDescription(), QStringLiteral("---"));
    DCurrency cost;
    cost.SetAmount(kCoinGold, 7);
    cursed->GetMarketCost(cost);
    EXPECT_EQ(cost.GetCopperCost(), 0);
    // A custom item cursed only by a negative bonus keeps its price.
    FCRef<DCustomMagicItemInfo> minus(MakeCustom(DDatabase::GetWeaponInfo(kLongsword), kMagicCustomWeapon, -2));
    minus->SetCursedData(FCRef<DCursedData>(new DCursedData).get());
    EXPECT_FALSE(FCRef<DItem>(MakeItem(minus.get()))->GetIsCursedItemWithNoCost());
    minus->SetEnhanceBonus(0, 0);
    EXPECT_TRUE(FCRef<DItem>(MakeItem(minus.get()))->GetIsCursedItemWithNoCost());
}

TEST_F(ItemTest, KindsAndGroups)
{
    FCRef<DRingInfo> ring(MakeRing());
    // A magic record of the weapon magic type that has no base weapon.
    FCRef<DMagicItemInfo> magicWeapon(new DMagicItemInfo);
    magicWeapon->SetMagicType(kMagicWeapon);
    // A custom record reports its base record's kind as the base type and takes that kind's
    // inventory group, but it stays magic and keeps its bonus.
    FCRef<DCustomMagicItemInfo> custom(MakeCustom(DDatabase::GetArmorInfo(kChainmail), kMagicCustomArmor, 2));
    FCRef<DCustomMagicItemInfo> bare(MakeCustom(nullptr, kMagicCustomWeapon, 1));
    FCRef<DSimpleItemInfo> gem(new DSimpleItemInfo);
    gem->SetSimpleItemType(kItemGem);

    struct Case
    {
        const char* what;
        DItemInfo* record;
        DItemType type;
        DItemType baseType;
        DInventoryGroupType inventory;
        DTreasureGroupType treasure;
        bool magic;
        int magicBonus;
    };
    // A custom record with no base stays custom magic. A null record is generic, falls in the
    // magic inventory group and has no treasure group.
    const Case cases[] = {
        {"weapon", DDatabase::GetWeaponInfo(kLongsword), kItemWeapon, kItemWeapon, kInventoryWeapons, kTreasureMundane, false, 0},
        {"shield", DDatabase::GetShieldInfo(kBuckler), kItemShield, kItemShield, kInventoryArmor, kTreasureMundane, false, 0},
        {"ring", ring.get(), kItemRing, kItemRing, kInventoryMagic, kTreasureMagic, true, 0},
        {"custom armour", custom.get(), kItemCustomMagic, kItemArmor, kInventoryArmor, kTreasureMagic, true, 2},
        {"custom item without base", bare.get(), kItemCustomMagic, kItemCustomMagic, kInventoryMagic, kTreasureMagic, true, 1},
        {"gem", gem.get(), kItemGem, kItemGem, kInventoryGems, kTreasureGems, false, 0},
        {"no record", nullptr, kItemGeneric, kItemGeneric, kInventoryMagic, kTreasureNone, false, 0},
    };
    for (const Case& c : cases) {
        FCRef<DItem> item(MakeItem(c.record));
        EXPECT_EQ(item->GetItemType(), c.type) << c.what;
        EXPECT_EQ(item->GetBaseItemType(), c.baseType) << c.what;
        EXPECT_EQ(item->GetInventoryGroupType(), c.inventory) << c.what;
        EXPECT_EQ(item->GetTreasureGroupType(), c.treasure) << c.what;
        EXPECT_EQ(item->GetIsMagicItem(), c.magic) << c.what;
        EXPECT_EQ(item->GetMagicBonus(), c.magicBonus) << c.what;
    }
    FCRef<DItem> weapon(MakeItem(magicWeapon.get()));
    // The argument selects the custom form of the magic type (true) or the stored one (false).
    EXPECT_EQ(weapon->GetMagicItemType(true), kMagicCustomWeapon);
    EXPECT_EQ(weapon->GetMagicItemType(false), kMagicWeapon);
    EXPECT_TRUE(weapon->GetIsMagicItemType(kMagicWeapon, false));
    EXPECT_TRUE(weapon->GetIsBaseMagic());
    FCRef<DItem> armor(MakeItem(custom.get()));
    // GetBaseItemInfo returns the database chainmail that the custom record was built on.
    EXPECT_EQ(armor->GetBaseItemInfo(), DDatabase::GetArmorInfo(kChainmail));
    EXPECT_TRUE(armor->GetIsBaseArmorOrShield());
    EXPECT_FALSE(armor->GetIsBaseMagic());
    // Special abilities are read from the record, so one added after the item was made is seen. A
    // ring has none.
    custom->AddSpecialAbility(2, 0, 0, 1);
    EXPECT_TRUE(armor->HasSpecialAbility(2));
    EXPECT_FALSE(FCRef<DItem>(MakeItem(ring.get()))->HasSpecialAbility(2));
    ring->SetIntelligentData(FCRef<DIntelligentData>(new DIntelligentData).get());
    // Intelligent data makes the item intelligent but does not make it cursed.
    EXPECT_TRUE(FCRef<DItem>(MakeItem(ring.get()))->GetIsIntelligentItem());
    EXPECT_FALSE(FCRef<DItem>(MakeItem(ring.get()))->GetIsCursedItem());
}

TEST_F(ItemTest, XmlOfAWeapon)
{
    // The carried flag is written as true.
    FCRef<DItem> item(MakeItem(DDatabase::GetWeaponInfo(kLongsword), DItem::kFlagCarried));
    item->SetMarketCost(15, kCoinGold);
    EXPECT_EQ(Xml(*item.get()), QStringLiteral("<item>\n"
                                               "\t<name>Longsword</name>\n"
                                               "\t<damage>1d8</damage>\n"
                                               "\t<damage-type>Slashing</damage-type>\n"
                                               "\t<size>Medium</size>\n"
                                               "\t<type>Weapon</type>\n"
                                               "\t<carried>true</carried>\n"
                                               "\t<cost name=\"gp\" value=\"15\"/>\n"
                                               "\t<weight>4 lb.</weight>\n"
                                               "</item>\n"));
}

TEST_F(ItemTest, XmlOfAnArmor)
{
    FCRef<DCustomMagicItemInfo> armor(MakeCustom(DDatabase::GetArmorInfo(kChainmail), kMagicCustomArmor, 1));
    // Masterwork adds nothing to a magic item's name: it is only +1 Chainmail.
    FCRef<DItem> item(MakeItem(armor.get(), DItem::kFlagMasterwork));
    item->SetMarketCost(1300, kCoinGold);
    EXPECT_EQ(Xml(*item.get()), QStringLiteral("<item>\n"
                                               "\t<name>+1 Chainmail</name>\n"
                                               "\t<size>Medium</size>\n"
                                               "\t<bonus>+6</bonus>\n"
                                               "\t<max-dex>2</max-dex>\n"
                                               "\t<check-penalty>-4</check-penalty>\n"
                                               "\t<spell-failure>30</spell-failure>\n"
                                               "\t<speed>0</speed>\n"
                                               "\t<type>Armor</type>\n"
                                               "\t<carried>false</carried>\n"
                                               "\t<cost name=\"gp\" value=\"1300\"/>\n"
                                               "\t<weight>40 lb.</weight>\n"
                                               "</item>\n"));
}

TEST_F(ItemTest, XmlOfAnIntelligentItem)
{
    FCRef<DRingInfo> ring(MakeRing());
    FCRef<DIntelligentData> mind(new DIntelligentData);
    mind->SetAbilityStat(kAbilityIntelligence, 12);
    mind->SetAbilityStat(kAbilityWisdom, 14);
    mind->SetAbilityStat(kAbilityCharisma, 10);
    // In this fixture alignment 1 shows as Lawful Good and purpose 1 as Slay arcane spellcasters.
    mind->SetAlignmentId(1);
    mind->AddCommunication(2);
    // Communication 9 has no row and is left out of the output.
    mind->AddCommunication(9);
    mind->AddCommunication(4);
    mind->AddLanguage(FCRef<DChosenLanguage>(new DChosenLanguage(magicitems::kLanguageCommon)).get());
    mind->SetCanReadLanguages(true);
    mind->SetPurposeId(1);
    mind->AddPurposePower(1);
    mind->AddPower(1, kFrequencyPerDay, 3);
    mind->AddAbility(1);
    ring->SetIntelligentData(mind.get());
    FCRef<DItem> item(MakeItem(ring.get(), DItem::kFlagCarried));
    item->SetMarketCost(2000, kCoinGold);
    // Ego 12: modifiers 1, 2 and 0, telepathy 1, reading languages 1, purpose 4, one power 2 and
    // one primary ability 1.
    EXPECT_EQ(mind->GetEgo(), 12);
    // The name gains "Intelligent", and ego is written as a fourth ability with its total as base
    // and a mod of 0.
    EXPECT_EQ(Xml(*item.get()), QStringLiteral("<item>\n"
                                               "\t<name>Intelligent Ring of Protection +1</name>\n"
                                               "\t<type>Ring</type>\n"
                                               "\t<carried>true</carried>\n"
                                               "\t<cost name=\"gp\" value=\"2000\"/>\n"
                                               "\t<weight>0 lb.</weight>\n"
                                               "\t<intelligent>\n"
                                               "\t\t<alignment>Lawful Good</alignment>\n"
                                               "\t\t<abilities>\n"
                                               "\t\t\t<ability>\n"
                                               "\t\t\t\t<name>Intelligence</name>\n"
                                               "\t\t\t\t<abbr>Int</abbr>\n"
                                               "\t\t\t\t<base>12</base>\n"
                                               "\t\t\t\t<mod>+1</mod>\n"
                                               "\t\t\t</ability>\n"
                                               "\t\t\t<ability>\n"
                                               "\t\t\t\t<name>Wisdom</name>\n"
                                               "\t\t\t\t<abbr>Wis</abbr>\n"
                                               "\t\t\t\t<base>14</base>\n"
                                               "\t\t\t\t<mod>+2</mod>\n"
                                               "\t\t\t</ability>\n"
                                               "\t\t\t<ability>\n"
                                               "\t\t\t\t<name>Charisma</name>\n"
                                               "\t\t\t\t<abbr>Cha</abbr>\n"
                                               "\t\t\t\t<base>10</base>\n"
                                               "\t\t\t\t<mod>+0</mod>\n"
                                               "\t\t\t</ability>\n"
                                               "\t\t\t<ability>\n"
                                               "\t\t\t\t<name>Ego</name>\n"
                                               "\t\t\t\t<abbr>Ego</abbr>\n"
                                               "\t\t\t\t<base>12</base>\n"
                                               "\t\t\t\t<mod>0</mod>\n"
                                               "\t\t\t</ability>\n"
                                               "\t\t</abilities>\n"
                                               "\t\t<communication>Speech, Telepathy</communication>\n"
                                               "\t\t<languages>Common</languages>\n"
                                               "\t\t<read-languages>true</read-languages>\n"
                                               "\t\t<read-magic>false</read-magic>\n"
                                               "\t\t<special-purpose>Slay arcane spellcasters</special-purpose>\n"
                                               "\t\t<purpose-powers>\n"
                                               "\t\t\t<purpose-power>Blindness</purpose-power>\n"
                                               "\t\t</purpose-powers>\n"
                                               "\t\t<extraordinary-powers>\n"
                                               "\t\t\t<extraordinary-power>Haste (3/day)</extraordinary-power>\n"
                                               "\t\t</extraordinary-powers>\n"
                                               "\t\t<primary-abilities>\n"
                                               "\t\t\t<primary-ability>Detect magic at will</primary-ability>\n"
                                               "\t\t</primary-abilities>\n"
                                               "\t</intelligent>\n"
                                               "</item>\n"));

    // Without a purpose neither the purpose nor its powers are written.
    mind->SetPurposeId(-1);
    const QString noPurpose = Xml(*item.get());
    // The purpose powers are still held but are skipped together with the purpose.
    EXPECT_FALSE(noPurpose.contains(QStringLiteral("special-purpose")));
    EXPECT_FALSE(noPurpose.contains(QStringLiteral("purpose-power")));
}

TEST_F(ItemTest, XmlOfACursedItem)
{
    FCRef<DPotionInfo> potion(MakeCursedPotion());
    FCRef<DItem> item(MakeItem(potion.get()));
    item->SetMarketCost(50, kCoinGold);
    // The curse shows as "Cursed" in the name and as its own element, where the curse type's name
    // leads the description.
    EXPECT_EQ(Xml(*item.get()), QStringLiteral("<item>\n"
                                               "\t<name>Cursed Potion of Cure Light Wounds</name>\n"
                                               "\t<type>Potion</type>\n"
                                               "\t<carried>false</carried>\n"
                                               "\t<cost name=\"gp\" value=\"50\"/>\n"
                                               "\t<weight>0 lb.</weight>\n"
                                               "\t<cursed>\n"
                                               "\t\t<description>Delusion: Believes it heals</description>\n"
                                               "\t</cursed>\n"
                                               "</item>\n"));
}

TEST_F(ItemTest, XmlOfItemsThatCannotBeBoughtOrHaveNoKind)
{
    // Natural weapons are no items of their own, also when made magic.
    FCRef<DItem> claw(MakeItem(DDatabase::GetWeaponInfo(kClaw)));
    // The claw gives no XML at all, not even an empty <item>.
    EXPECT_EQ(Xml(*claw.get()), QString());
    FCRef<DCustomMagicItemInfo> magicClaw(MakeCustom(DDatabase::GetWeaponInfo(kClaw), kMagicCustomWeapon, 1));
    EXPECT_EQ(Xml(*FCRef<DItem>(MakeItem(magicClaw.get())).get()), QString());

    FCRef<DCustomMagicItemInfo> noBase(MakeCustom(nullptr, kMagicCustomArmor, 1));
    // A custom item without its base is of no kind the output knows; a silver price shows in silver.
    FCRef<DItem> unknown(MakeItem(noBase.get()));
    unknown->SetMarketCost(25, kCoinSilver);
    EXPECT_EQ(Xml(*unknown.get()), QStringLiteral("<item>\n"
                                                  "\t<name>+1</name>\n"
                                                  "\t<type>??"
                                                  "?</type>\n"
                                                  "\t<carried>false</carried>\n"
                                                  "\t<cost name=\"sp\" value=\"25\"/>\n"
                                                  "\t<weight>0 lb.</weight>\n"
                                                  "</item>\n"));
    FCRef<DItem> empty(new DItem);
    // An item with no record is still written, with type Generic.
    EXPECT_TRUE(Xml(*empty.get()).contains(QStringLiteral("\t<type>Generic</type>\n")));
    FCRef<DItem> shield(MakeItem(DDatabase::GetShieldInfo(kBuckler), DItem::kFlagMasterwork));
    // Masterwork shows in a mundane shield's name, and a cost that was never set is written as 0
    // gp.
    EXPECT_EQ(Xml(*shield.get()), QStringLiteral("<item>\n"
                                                 "\t<name>Buckler, Masterwork</name>\n"
                                                 "\t<bonus>+1</bonus>\n"
                                                 "\t<check-penalty>0</check-penalty>\n"
                                                 "\t<spell-failure>5</spell-failure>\n"
                                                 "\t<type>Shield</type>\n"
                                                 "\t<carried>false</carried>\n"
                                                 "\t<cost name=\"gp\" value=\"0\"/>\n"
                                                 "\t<weight>5 lb.</weight>\n"
                                                 "</item>\n"));
}

TEST_F(ItemTest, CopiesShareOnlyUnchangedDatabaseRecords)
{
    DWeaponInfo* longsword = DDatabase::GetWeaponInfo(kLongsword);
    ASSERT_NE(longsword, nullptr);
    FCRef<DItem> item(MakeItem(longsword, DItem::kFlagCarried, 2));
    item->SetMarketCost(30, kCoinGold);
    // Cloning an item whose record came unchanged from the database adds a reference to that
    // record instead of copying it.
    const int references = longsword->GetReferenceCount();
    FCRef<DItem> copy(static_cast<DItem*>(item->Clone()));
    EXPECT_EQ(copy->GetItemInfo(), longsword);
    EXPECT_EQ(longsword->GetReferenceCount(), references + 1);
    EXPECT_EQ(copy->GetCount(), 2);
    EXPECT_TRUE(copy->HasItemFlag(DItem::kFlagCarried));
    EXPECT_EQ(copy->GetCostDescription(), QStringLiteral("30 gp"));

    FCRef<DWeaponInfo> resized(static_cast<DWeaponInfo*>(longsword->Clone()));
    // A record flagged as changed, or one not taken from the database such as the ring, is copied
    // into a new object of the same class, so renaming the copy leaves the source's name alone.
    resized->AddInfoFlag(DItemInfo::kInfoFlagChanged);
    FCRef<DRingInfo> ring(MakeRing());
    for (DItemInfo* record : {static_cast<DItemInfo*>(resized.get()), static_cast<DItemInfo*>(ring.get())}) {
        FCRef<DItem> owner(MakeItem(record));
        FCRef<DItem> clone(static_cast<DItem*>(owner->Clone()));
        ASSERT_NE(clone->GetItemInfo(), nullptr);
        EXPECT_NE(clone->GetItemInfo(), record);
        EXPECT_EQ(clone->GetItemInfo()->GetClassInfo(), record->GetClassInfo());
        clone->GetItemInfo()->SetItemName(FCString("Changed"));
        EXPECT_NE(record->GetItemName(), QStringLiteral("Changed"));
    }
}

TEST_F(ItemTest, CollectionCopiesHoldClones)
{
    FCRef<DItemCollection> collection(new DItemCollection);
    FCRef<DRingInfo> ring(MakeRing());
    FCRef<DItem> ringItem(MakeItem(ring.get()));
    FCRef<DItem> sword(MakeItem(DDatabase::GetWeaponInfo(kLongsword)));
    collection->AddItem(ringItem.get());
    collection->AddItem(sword.get());
    // AddItem takes a reference of its own.
    EXPECT_EQ(ringItem->GetReferenceCount(), 2);

    // The collection clone holds new items, each referenced only by the copy and each with its own
    // record copy. Changing count or curse on a copied item does not reach the original.
    FCRef<DItemCollection> copy(static_cast<DItemCollection*>(collection->Clone()));
    ASSERT_EQ(copy->GetItemArray().GetSize(), 2);
    DItem* copiedRing = copy->GetItemArray().GetAt(0);
    EXPECT_NE(copiedRing, ringItem.get());
    EXPECT_EQ(copiedRing->GetReferenceCount(), 1);
    copiedRing->SetCount(5);
    static_cast<DMagicItemInfo*>(copiedRing->GetItemInfo())->SetCursedData(FCRef<DCursedData>(new DCursedData).get());
    EXPECT_EQ(ringItem->GetCount(), 1);
    EXPECT_EQ(ring->GetCursedData(), nullptr);

    // RemoveItem matches by pointer, so the copy's item is not found in the original collection.
    // Removing the real item releases the collection's reference.
    EXPECT_EQ(collection->RemoveItem(copiedRing), kFCNotPresent);
    EXPECT_EQ(collection->GetItemArray().GetSize(), 2);
    EXPECT_EQ(collection->RemoveItem(ringItem.get()), kFCSuccess);
    EXPECT_EQ(ringItem->GetReferenceCount(), 1);
    collection->RemoveAllItems();
    EXPECT_EQ(collection->GetItemArray().GetSize(), 0);
}

TEST_F(ItemTest, CollectionArchiveRoundTrip)
{
    FCRef<DItemCollection> collection(new DItemCollection);
    FCRef<DItem> sword(MakeItem(DDatabase::GetWeaponInfo(kLongsword), DItem::kFlagCarried, 2));
    sword->SetMarketCost(30, kCoinGold);
    FCRef<DPotionInfo> potion(MakeCursedPotion());
    FCRef<DItem> cursed(MakeItem(potion.get()));
    FCRef<DItem> empty(new DItem);
    for (DItem* item : {sword.get(), cursed.get(), empty.get()})
        collection->AddItem(item);
    // WriteObject stores the collection with its class, so ReadObject can build it without being
    // given a class.
    const QByteArray bytes = itemarchive::Store([&](FCArchive& a) { a.WriteObject(collection.get()); });

    itemarchive::Reader reader(bytes);
    FCRef<DItemCollection> read(static_cast<DItemCollection*>(reader.archive.ReadObject(nullptr)));
    ASSERT_NE(read.get(), nullptr);
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_TRUE(reader.AtEnd());
    ASSERT_EQ(read->GetItemArray().GetSize(), 3);
    DItem* readSword = read->GetItemArray().GetAt(0);
    // A database record is read back as the shared database object, not as a copy.
    EXPECT_EQ(readSword->GetItemInfo(), DDatabase::GetWeaponInfo(kLongsword));
    EXPECT_EQ(readSword->GetItemDescription(), QStringLiteral("Longsword (2)"));
    EXPECT_EQ(readSword->GetCostDescription(), QStringLiteral("30 gp"));
    EXPECT_EQ(readSword->GetReferenceCount(), 1);
    DItem* readPotion = read->GetItemArray().GetAt(1);
    // The potion's record is read into a new object, and its description now reads Cursed Potion:
    // Potion of Cure Light Wounds.
    EXPECT_NE(readPotion->GetItemInfo(), potion.get());
    EXPECT_EQ(readPotion->GetItemDescription(), QStringLiteral("Cursed Potion: Potion of Cure Light Wounds"));
    // An item stored without a record is read back without one.
    EXPECT_EQ(read->GetItemArray().GetAt(2)->GetItemInfo(), nullptr);
}

TEST_F(ItemTest, CollectionLoadsFailOnBadCountsAndKeepWhatTheyHeld)
{
    FCRef<DItem> sword(MakeItem(DDatabase::GetWeaponInfo(kLongsword)));
    // One stored longsword item, reused for the objects in each body.
    const QByteArray item = itemarchive::Store([&](FCArchive& a) { a.WriteObject(sword.get()); });
    // Two zero bytes read as a null object entry.
    const QByteArray nullTag(2, '\0');
    // A stored object of a class that is not an item.
    const QByteArray target = itemarchive::Store([&](FCArchive& a) { a.WriteObject(FCRef<DTargetData>(new DTargetData).get()); });

    struct Case
    {
        const char* what;
        QByteArray body;
        bool ok;
        int items;
    };
    // Each body is an ownership mode and a count, followed by the objects. A good load adds to
    // what the collection holds, so two items read give 3. A failed load (negative or too-large
    // count, unknown mode, or an object that is no item) adds none, not even items read before the
    // error.
    const Case cases[] = {
        {"two items", itemarchive::Ints({2, 2}) + item + item, true, 3},
        {"a null entry is passed over", itemarchive::Ints({2, 2}) + nullTag + item, true, 2},
        {"negative count", itemarchive::Ints({2, -1}), false, 1},
        {"count beyond the data", itemarchive::Ints({2, 3}) + item + item, false, 1},
        {"huge count", itemarchive::Ints({2, 0x7FFFFFFF}) + item, false, 1},
        {"unknown ownership mode", itemarchive::Ints({9, 1}) + item, false, 1},
        {"an object that is no item", itemarchive::Ints({2, 2}) + item + target, false, 1},
    };
    for (const Case& c : cases) {
        DItemCollection collection;
        FCRef<DItem> held(MakeItem(DDatabase::GetWeaponInfo(kLongsword)));
        collection.AddItem(held.get());
        itemarchive::Reader reader(c.body);
        collection.Serialize(reader.archive);
        EXPECT_EQ(reader.archive.IsOk(), c.ok) << c.what;
        EXPECT_EQ(collection.GetItemArray().GetSize(), c.items) << c.what;
        // The item held before the load stays first in every case.
        EXPECT_EQ(collection.GetItemArray().GetAt(0), held.get()) << c.what;
    }
}

TEST_F(ItemTest, ListRowsOfSubItemsAndMagic)
{
    itemdata::EnsureApplication();
    FCRef<DScrollInfo> scroll(new DScrollInfo);
    // Spells without a caster level list as (-).
    scroll->AddSpell(FCRef<DSpell>(new DSpell(kMagicMissile, 1)).get());
    scroll->AddSpell(FCRef<DSpell>(new DSpell(kBless, 1)).get());
    FCRef<DIntelligentData> mind(new DIntelligentData);
    scroll->SetIntelligentData(mind.get());
    FCRef<DCursedData> curse(new DCursedData);
    curse->SetCurseType(1);
    curse->SetCurseDescription(FCString("Reads backwards"));
    scroll->SetCursedData(curse.get());
    FCRef<DItem> item(MakeItem(scroll.get()));

    QTreeWidget view;
    auto* parent = new UIListViewItem(&view);
    // AddSubItems adds the scroll's spells as children and, with true, expands the parent.
    item->AddSubItems(parent, true);
    ASSERT_EQ(parent->childCount(), 2);
    EXPECT_EQ(parent->child(0)->text(0), QStringLiteral("Magic Missile (-)"));
    EXPECT_EQ(parent->child(1)->text(0), QStringLiteral("Bless (-)"));
    EXPECT_TRUE(parent->isExpanded());

    auto* magic = new UIListViewItem(&view);
    // Magic rows come in order: intelligence first, then the curse with its description as a
    // child. Passing false leaves the row closed.
    item->AddMagicSubItems(magic, false);
    ASSERT_EQ(magic->childCount(), 2);
    EXPECT_EQ(magic->child(0)->text(0), QStringLiteral("Intelligent Stats"));
    EXPECT_EQ(magic->child(1)->text(0), QStringLiteral("Cursed: Delusion"));
    ASSERT_EQ(magic->child(1)->childCount(), 1);
    EXPECT_EQ(magic->child(1)->child(0)->text(0), QStringLiteral("Reads backwards"));
    EXPECT_FALSE(magic->isExpanded());

    // Items without sub items or magic add nothing.
    auto* plain = new UIListViewItem(&view);
    FCRef<DItem> sword(MakeItem(DDatabase::GetWeaponInfo(kLongsword)));
    sword->AddSubItems(plain, true);
    sword->AddMagicSubItems(plain, true);
    // A plain weapon has neither spells nor magic, so neither call adds a row.
    EXPECT_EQ(plain->childCount(), 0);
}

TEST_F(ItemTest, SortingByPrintName)
{
    FCRef<DRingInfo> ring(MakeRing());
    FCRef<DWandInfo> wand(new DWandInfo);
    wand->SetSpellGuid(kBless);
    wand->SetCharges(0);
    FCRef<DItem> ringItem(MakeItem(ring.get()));
    FCRef<DItem> wandItem(MakeItem(wand.get()));
    // The compare functions take FCPointer wrappers, so the items are wrapped without taking them
    // over.
    const FCPointer<DItem> a(ringItem.get());
    const FCPointer<DItem> b(wandItem.get());
    // "Bless" before "Ring of ...", but "Ring: ..." before "Wand of ...".
    EXPECT_TRUE(CompareDItemByPrintName(b, a));
    EXPECT_FALSE(CompareDItemByPrintName(a, b));
    EXPECT_TRUE(CompareDItemByPrintNameWithPrefix(a, b));
    EXPECT_FALSE(CompareDItemByPrintNameWithPrefix(b, a));
}

TEST_F(ItemTest, RulesEngineItemTexts)
{
    struct DamageCase
    {
        DWeaponDamageValues values;
        bool bothEnds;
        int bonus;
        const char* text;
    };
    // Each value holds the dice counts of the two ends, then their die sizes. bothEnds false
    // writes only the first end, and the bonus follows each end written. A die size of 1 writes
    // just the count, so 3 with -1 becomes 3-1.
    const DamageCase damages[] = {
        {{{1, 0}, {8, 0}}, true, 0, "1d8"},         {{{1, 1}, {6, 6}}, true, 0, "1d6/1d6"}, {{{1, 1}, {6, 6}}, false, 0, "1d6"},
        {{{2, 1}, {4, 8}}, true, 1, "2d4+1/1d8+1"}, {{{3, 0}, {1, 0}}, true, -1, "3-1"},
    };
    for (const DamageCase& c : damages)
        EXPECT_EQ(DHandBook::BuildWeaponDamageString(c.values, c.bothEnds, c.bonus), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(DHandBook::BuildCoinString(5, kCoinGold), QStringLiteral("5 gp"));
    // A coin type past the known ones is written as Unknown.
    EXPECT_EQ(DHandBook::BuildCoinString(5, DCoinType(7)), QStringLiteral("5 Unknown"));
    // Any count is written as Qt writes the number, sign and all.
    for (const int amount : {0, -35, 1620000, INT_MAX, INT_MIN})
        EXPECT_EQ(DHandBook::BuildCoinString(amount, kCoinSilver), QString::number(amount) + QStringLiteral(" sp")) << amount;
    EXPECT_EQ(DHandBook::BuildSizeTypeString(kSizeMedium), QStringLiteral("Medium"));
    EXPECT_EQ(DHandBook::BuildSizeTypeString(kSizeNone), QString());
    // An id with no row under helper 5 gives an empty name.
    EXPECT_EQ(DHandBook::BuildHelperInfoName(5, 1), QStringLiteral("Bludgeoning"));
    EXPECT_EQ(DHandBook::BuildHelperInfoName(5, 99), QString());

    DArmorShieldValues values;
    values.speed = 9;
    // An item without a record resets the values, so the 9 left in speed becomes 0.
    DHandBook::GetArmorShieldValues(FCRef<DItem>(new DItem).get(), values);
    EXPECT_EQ(values.speed, 0);
    FCRef<DItem> shield(MakeItem(DDatabase::GetShieldInfo(kBuckler), DItem::kFlagMasterwork));
    DHandBook::GetArmorShieldValues(shield.get(), values);
    EXPECT_EQ(values.armorBonus, 1);
    EXPECT_EQ(values.maxDex, DShieldInfo::kNoMaxDex) << "a buckler sets no limit";
    EXPECT_EQ(values.checkPenalty, 0) << "masterwork lightens it to 0, not beyond";
    EXPECT_EQ(values.spellFailure, 5);
    EXPECT_EQ(values.size, int(kSizeMedium));
}

TEST_F(ItemTest, TheDatabaseKeepsOneSharedCollection)
{
    DItemCollection* shared = DDatabase::GetItemCollection();
    ASSERT_NE(shared, nullptr);
    // The shared collection starts empty for each test.
    EXPECT_EQ(shared->GetItemArray().GetSize(), 0);
    shared->AddItem(FCRef<DItem>(new DItem).get());
    // ShutDown drops the shared collection even though it holds an item, and later calls return
    // null.
    DDatabase::ShutDown();
    EXPECT_EQ(DDatabase::GetItemCollection(), nullptr);
}

} // namespace

} // namespace item_collection_test
