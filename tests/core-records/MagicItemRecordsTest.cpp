// Magic item records of every kind, custom magic items and their special abilities.
#include "tests/core-records/ItemArchive.h"
#include "tests/core-records/MagicItemFixture.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DCursedData.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DExoticMaterialInfo.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DRingInfo.h"
#include "core/records/DRodInfo.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DStaffInfo.h"
#include "core/records/DTargetData.h"
#include "core/records/DWandInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"

#include <gtest/gtest.h>

#include <functional>

namespace magic_item_records_test {

using namespace magicitems;

namespace {

using MagicItemRecordsTest = MagicItemTest;

// Returns a new target with TargetLong 7 and the given text. The caller owns it, and every use
// here wraps it in FCRef. The 7 comes back in CustomItemsReadBackWhatTheyStored as proof that a
// stored target survived the round trip.
DTargetData* MakeTarget(const char* text)
{
    auto* target = new DTargetData;
    target->SetTargetLong(7);
    target->SetTargetString(FCString(text));
    return target;
}

// Reads exactly one object from bytes written at the given object version, which must match the
// version Stored used. It expects the archive to stay ok and every byte to be consumed. If the
// object is not a T, the FCRef drops it and nullptr comes back, so callers ASSERT_NE before use.
template <class T> T* ReadBack(const QByteArray& bytes, int version = 27)
{
    itemarchive::Reader reader(bytes, version);
    FCRef<FCObject> object(reader.archive.ReadObject(nullptr));
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_TRUE(reader.AtEnd());
    auto* typed = dynamic_cast<T*>(object.get());
    if (typed != nullptr)
        object.release(); // the caller takes the record
    return typed;
}

// Class names are stored as big-endian UTF-16.
QByteArray Utf16(const char* text)
{
    QByteArray bytes;
    // Each ASCII character becomes a zero byte followed by the character, so "DCursedData" (11
    // characters) takes 22 bytes.
    for (const char* c = text; *c != 0; ++c)
        bytes.append('\0').append(*c);
    return bytes;
}

// Writes one object through ItemArchive with the archive version set to 2 and the given object
// version; the default 27 pairs with ReadBack's default.
QByteArray Stored(FCObject* object, int version = 27)
{
    return itemarchive::Store([&](FCArchive& a) {
        a.SetVersion(2, version);
        a.WriteObject(object);
    });
}

// Each case gives the description with and without the kind prefix, and GetPrintName(true) must
// equal the prefixed form. The names come from the fixture's rows, found through the Guid set on
// each record.
TEST_F(MagicItemRecordsTest, KindsDescribeThemselvesFromTheirRows)
{
    FCRef<DPotionInfo> spellPotion(new DPotionInfo);
    spellPotion->SetTargetSpell(kMagicMissile);
    spellPotion->SetCasterLevel(3);
    FCRef<DPotionInfo> listedPotion(new DPotionInfo);
    listedPotion->SetCasterLevel(3);
    listedPotion->SetSpellGuid(kBless);
    // Set after the spell and the caster level. Choosing a listed potion clears both, as the
    // checks after the loop show (both levels -1, target spell null), so the description uses only
    // the potion row's name.
    listedPotion->SetTargetPotion(kCureLight);
    FCRef<DRingInfo> ring(new DRingInfo);
    ring->SetItemGuid(kRingProtection);
    // The FCRef temporary dies at the end of the statement, so the ring must hold its own
    // reference. The intelligent and cursed data together give the "Intelligent Cursed" prefix.
    ring->SetIntelligentData(FCRef<DIntelligentData>(new DIntelligentData).get());
    ring->SetCursedData(FCRef<DCursedData>(new DCursedData).get());
    FCRef<DRodInfo> rod(new DRodInfo);
    rod->SetItemGuid(kRodWonder);
    FCRef<DStaffInfo> staff(new DStaffInfo);
    staff->SetItemGuid(kStaffFire);
    // Zero charges leave the "(Charges: n)" suffix off; the charged staff below shows it with 12.
    staff->SetCharges(0);
    FCRef<DStaffInfo> chargedStaff(new DStaffInfo);
    chargedStaff->SetItemGuid(kStaffFire);
    chargedStaff->SetCharges(12);
    // No charges are set, so the description shows the default of 50.
    FCRef<DWandInfo> wand(new DWandInfo);
    wand->SetSpellGuid(kMagicMissile);
    wand->SetCasterLevel(5);
    FCRef<DWandInfo> lostWand(new DWandInfo);
    // rules::kNowhere names no spell row, so the name part of the description is empty and only
    // the kind prefix "Wand of " remains.
    lostWand->SetSpellGuid(rules::kNowhere);
    lostWand->SetCasterLevel(5);
    FCRef<DScrollInfo> scroll(new DScrollInfo);
    FCRef<DWondrousInfo> wondrous(new DWondrousInfo);
    wondrous->SetItemName(FCString("Cloak of Resistance +1"));

    struct Case
    {
        const char* what;
        DMagicItemInfo* record;
        const char* withPrefix;
        const char* without;
    };
    const Case cases[] = {
        {"potion of a spell", spellPotion.get(), "Potion: Magic Missile (3)", "Magic Missile (3)"},
        {"listed potion", listedPotion.get(), "Potion: Potion of Cure Light Wounds", "Potion of Cure Light Wounds"},
        {"intelligent cursed ring", ring.get(), "Intelligent Cursed Ring: Ring of Protection +1",
         "Intelligent Cursed Ring of Protection +1"},
        {"rod", rod.get(), "Rod: Rod of Wonder", "Rod of Wonder"},
        {"staff without charges", staff.get(), "Staff: Staff of Fire", "Staff of Fire"},
        {"staff with charges", chargedStaff.get(), "Staff: Staff of Fire (Charges: 12)", "Staff of Fire (Charges: 12)"},
        {"wand", wand.get(), "Wand of Magic Missile (5) (Charges: 50)", "Magic Missile (5) (Charges: 50)"},
        {"wand of a missing spell", lostWand.get(), "Wand of ", ""},
        {"scroll", scroll.get(), "Scroll: ", ""},
        {"wondrous item", wondrous.get(), "Wondrous: Cloak of Resistance +1", "Cloak of Resistance +1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.record->GetDescription(true), QString::fromUtf8(c.withPrefix)) << c.what;
        EXPECT_EQ(c.record->GetPrintName(true), QString::fromUtf8(c.withPrefix)) << c.what;
        EXPECT_EQ(c.record->GetDescription(false), QString::fromUtf8(c.without)) << c.what;
    }
    EXPECT_EQ(listedPotion->GetSpellLevel(), -1);
    EXPECT_EQ(listedPotion->GetCasterLevel(), -1);
    EXPECT_TRUE(listedPotion->GetTargetSpell().isNull());
    EXPECT_TRUE(spellPotion->GetTargetPotion().isNull());
}

// BuildItemInfo picks the record class from the item type and fills the name and cost from the
// table row for the Guid. Scroll and wand have no table of their own, so they come back as bare
// new records with no name and cost 0.
TEST_F(MagicItemRecordsTest, NewRecordsCarryTheirKindAndRowsFillThem)
{
    struct Case
    {
        DItemType type;
        QUuid guid;
        DMagicType magic;
        DMagicQualityType quality;
        const char* name;
        int cost;
    };
    const Case cases[] = {
        {kItemPotion, kCureLight, kMagicPotion, kMagicQualityMinor, "Potion of Cure Light Wounds", 50},
        {kItemRing, kRingProtection, kMagicRing, kMagicQualityMinor, "Ring of Protection +1", 2000},
        {kItemRod, kRodWonder, kMagicRod, kMagicQualityMinor, "Rod of Wonder", 12000},
        {kItemStaff, kStaffFire, kMagicStaff, kMagicQualityMinor, "Staff of Fire", 17750},
        // Quality, sub type and pick target come from the wondrous item's row.
        {kItemWondrous, kBracers, kMagicWondrous, kMagicQualityMinor, "Bracers of Archery, Lesser", 5000},
        // No table: the new record as it is.
        {kItemScroll, kCureLight, kMagicScroll, kMagicQualityMinor, "", 0},
        {kItemWand, kCureLight, kMagicWand, kMagicQualityMinor, "", 0},
    };
    for (const Case& c : cases) {
        FCRef<DItemInfo> built(DHandBook::BuildItemInfo(c.type, c.guid));
        auto* record = dynamic_cast<DMagicItemInfo*>(built.get());
        ASSERT_NE(record, nullptr) << c.type;
        EXPECT_EQ(record->GetItemType(), c.type);
        EXPECT_EQ(record->GetMagicType(), c.magic) << c.type;
        EXPECT_EQ(record->GetMagicQuality(), c.quality) << c.type;
        EXPECT_EQ(record->GetItemName(), QString::fromUtf8(c.name)) << c.type;
        EXPECT_EQ(record->GetCost(), c.cost) << c.type;
        // The coin type follows the price: rows with a cost read back as gold, while the unpriced
        // scroll and wand keep copper.
        EXPECT_EQ(record->GetCostCoinType(), c.cost > 0 ? kCoinGold : kCoinCopper) << c.type;
    }
    FCRef<DItemInfo> bracers(DHandBook::BuildItemInfo(kItemWondrous, kBracers));
    auto* wondrous = static_cast<DWondrousInfo*>(bracers.get());
    EXPECT_EQ(wondrous->GetMagicSubType(), kMagicSubArms);
    EXPECT_EQ(wondrous->GetPickTargetType(), kPickTargetOne);
    EXPECT_FLOAT_EQ(wondrous->GetWeight(), 1.0f);
    // A default wondrous item is medium quality; the bracers above read back as minor only because
    // their row gives QualityType 0. A new staff starts with 50 charges and a new scroll is
    // arcane.
    EXPECT_EQ(DWondrousInfo().GetMagicQuality(), kMagicQualityMedium);
    EXPECT_EQ(DStaffInfo().GetCharges(), 50);
    EXPECT_EQ(DScrollInfo().GetCastingType(), kSpellCasterArcane);

    // The shared map reads wondrous items on demand.
    DWondrousInfo* shared = DDatabase::GetWondrousInfo(kBracers);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetItemName(), QStringLiteral("Bracers of Archery, Lesser"));
    // A second lookup returns the same pointer, so the map keeps the record after the first read
    // instead of building another.
    EXPECT_EQ(DDatabase::GetWondrousInfo(kBracers), shared);
}

// The price is the spell row's WandCost, 750 for Magic Missile, in gold, and a spell with no row
// gives 0 in copper. The same DCoinData is reused, so GetTotalCost must overwrite both the count
// and the type.
TEST_F(MagicItemRecordsTest, WandPriceComesFromItsSpell)
{
    DWandInfo wand;
    wand.SetSpellGuid(kMagicMissile);
    DCoinData cost;
    wand.GetTotalCost(&cost);
    EXPECT_EQ(cost.GetCoinCount(), 750);
    EXPECT_EQ(cost.GetCoinType(), kCoinGold);
    wand.SetSpellGuid(rules::kNowhere);
    wand.GetTotalCost(&cost);
    EXPECT_EQ(cost.GetCoinCount(), 0);
    EXPECT_EQ(cost.GetCoinType(), kCoinCopper);
}

// Clone copies the spells, the intelligent data, the cursed data and the wondrous targets rather
// than sharing them, so changing the copy leaves the source as it was.
TEST_F(MagicItemRecordsTest, CopiesShareNothingWithTheirSource)
{
    FCRef<DScrollInfo> scroll(new DScrollInfo);
    FCRef<DSpell> missile(new DSpell(kMagicMissile, 1));
    missile->SetCasterLevel(1);
    FCRef<DSpell> bless(new DSpell(kBless, 1));
    scroll->AddSpell(missile.get());
    scroll->AddSpell(bless.get());
    scroll->SetIntelligentData(FCRef<DIntelligentData>(new DIntelligentData).get());
    scroll->SetCursedData(FCRef<DCursedData>(new DCursedData).get());

    FCRef<DScrollInfo> copy(static_cast<DScrollInfo*>(scroll->Clone()));
    ASSERT_EQ(copy->GetSubItemCount(), 2);
    EXPECT_NE(copy->GetSpellArray().GetAt(0), missile.get());
    EXPECT_NE(copy->GetIntelligentData(), scroll->GetIntelligentData());
    EXPECT_NE(copy->GetCursedData(), scroll->GetCursedData());
    EXPECT_EQ(copy->GetSubItemDescription(0), QStringLiteral("Magic Missile (1)"));
    // Bless had no caster level set, so it prints "(-)" where Magic Missile prints its 1.
    EXPECT_EQ(copy->GetSubItemDescription(1), QStringLiteral("Bless (-)"));
    // An index past the last sub item gives an empty string rather than failing.
    EXPECT_EQ(copy->GetSubItemDescription(2), QString());
    copy->RemoveSpell(copy->GetSpellArray().GetAt(0));
    copy->GetIntelligentData()->SetAbilityStat(kAbilityIntelligence, 18);
    EXPECT_EQ(copy->GetSubItemCount(), 1);
    EXPECT_EQ(scroll->GetSubItemCount(), 2);
    EXPECT_EQ(scroll->GetSpellArray().GetAt(0), missile.get());
    // 8 is the untouched default, so the copy's 18 never reached the source.
    EXPECT_EQ(scroll->GetIntelligentData()->GetAbilityStat(kAbilityIntelligence), 8);
    // Two references: this test's FCRef and the source scroll's array. The copy holds a clone, not
    // the original.
    EXPECT_EQ(missile->GetReferenceCount(), 2);

    FCRef<DWondrousInfo> wondrous(new DWondrousInfo);
    wondrous->AddTargetData(FCRef<DTargetData>(MakeTarget("Orcs")).get());
    FCRef<DWondrousInfo> wondrousCopy(static_cast<DWondrousInfo*>(wondrous->Clone()));
    ASSERT_NE(wondrousCopy->GetTargetDataArray(), nullptr);
    EXPECT_NE(wondrousCopy->GetTargetDataArray()->GetAt(0), wondrous->GetTargetDataArray()->GetAt(0));
    wondrousCopy->GetTargetDataArray()->GetAt(0)->SetTargetString(FCString("Goblins"));
    EXPECT_EQ(wondrous->GetSubItemDescription(0), QStringLiteral("Orcs"));
    EXPECT_EQ(wondrousCopy->GetSubItemDescription(0), QStringLiteral("Goblins"));

    // A deep copy of its own targets is safe too.
    wondrousCopy->CopyDeepTargetDataArray(*wondrousCopy->GetTargetDataArray());
    // Copying the array onto itself keeps its one target.
    EXPECT_EQ(wondrousCopy->GetSubItemCount(), 1);
    DWondrousInfo::TargetArray empty;
    // An empty source leaves no array at all rather than an empty one, so the pointer becomes
    // nullptr.
    wondrousCopy->CopyDeepTargetDataArray(empty);
    EXPECT_EQ(wondrousCopy->GetTargetDataArray(), nullptr);
}

// A copy keeps the grade the record had (a hoard's items are copied into an editor window and a
// character's possessions); only the kind is fixed.
TEST_F(MagicItemRecordsTest, CopiesKeepTheGrade)
{
    FCRef<DMagicItemInfo> records[] = {FCRef<DMagicItemInfo>(new DPotionInfo), FCRef<DMagicItemInfo>(new DStaffInfo)};
    // Each kind is cloned at every grade, so a Clone that put back the kind's default grade would
    // fail at least one case.
    for (const FCRef<DMagicItemInfo>& record : records)
        for (const DMagicQualityType quality : {kMagicQualityMinor, kMagicQualityMedium, kMagicQualityMajor}) {
            SCOPED_TRACE(record->GetClassInfo()->GetClassName());
            record->SetMagicQuality(quality);
            FCRef<DMagicItemInfo> copy(static_cast<DMagicItemInfo*>(record->Clone()));
            EXPECT_EQ(copy->GetMagicQuality(), quality);
            EXPECT_EQ(copy->GetMagicType(), record->GetMagicType());
        }
}

// Each record is written with Stored and read back with ReadBack, and the read record must
// describe itself as the original did. Curse type 5 matches a row of [types Curses].
TEST_F(MagicItemRecordsTest, RecordsReadBackWhatTheyStored)
{
    FCRef<DRingInfo> ring(new DRingInfo);
    ring->SetItemGuid(kRingProtection);
    ring->SetCost(2000);
    ring->SetCostCoinType(kCoinGold);
    FCRef<DIntelligentData> mind(new DIntelligentData);
    mind->SetAbilityStat(kAbilityWisdom, 14);
    ring->SetIntelligentData(mind.get());
    FCRef<DCursedData> curse(new DCursedData);
    curse->SetCurseType(5);
    ring->SetCursedData(curse.get());

    FCRef<DRingInfo> readRing(ReadBack<DRingInfo>(Stored(ring.get())));
    ASSERT_NE(readRing.get(), nullptr);
    EXPECT_EQ(readRing->GetDescription(true), QStringLiteral("Intelligent Cursed Ring: Ring of Protection +1"));
    EXPECT_EQ(readRing->GetIntelligentData()->GetAbilityStat(kAbilityWisdom), 14);
    EXPECT_EQ(readRing->GetCursedData()->GetCurseType(), 5);
    EXPECT_EQ(readRing->GetCost(), 2000);

    FCRef<DWandInfo> wand(new DWandInfo);
    wand->SetSpellGuid(kMagicMissile);
    wand->SetCasterLevel(5);
    // 17 charges replace the default 50 and must survive the round trip into the description.
    wand->SetCharges(17);
    FCRef<DWandInfo> readWand(ReadBack<DWandInfo>(Stored(wand.get())));
    ASSERT_NE(readWand.get(), nullptr);
    EXPECT_EQ(readWand->GetDescription(true), QStringLiteral("Wand of Magic Missile (5) (Charges: 17)"));

    FCRef<DPotionInfo> potion(new DPotionInfo);
    potion->SetTargetSpell(kBless);
    potion->SetCasterLevel(2);
    FCRef<DPotionInfo> readPotion(ReadBack<DPotionInfo>(Stored(potion.get())));
    ASSERT_NE(readPotion.get(), nullptr);
    EXPECT_EQ(readPotion->GetDescription(false), QStringLiteral("Bless (2)"));
    EXPECT_EQ(readPotion->GetMagicType(), kMagicPotion);

    FCRef<DScrollInfo> scroll(new DScrollInfo);
    // Divine is set because a new scroll is arcane, so reading back divine shows the field was
    // stored.
    scroll->SetCastingType(kSpellCasterDivine);
    scroll->AddSpell(FCRef<DSpell>(new DSpell(kBless, 1)).get());
    FCRef<DScrollInfo> readScroll(ReadBack<DScrollInfo>(Stored(scroll.get())));
    ASSERT_NE(readScroll.get(), nullptr);
    EXPECT_EQ(readScroll->GetCastingType(), kSpellCasterDivine);
    ASSERT_EQ(readScroll->GetSubItemCount(), 1);
    EXPECT_EQ(readScroll->GetSpellArray().GetAt(0)->GetSpellGuid(), kBless);
}

TEST_F(MagicItemRecordsTest, WondrousTargetsAreStoredOnlyWhenTheArrayExists)
{
    DWondrousInfo none;
    // Serialize is called directly rather than through WriteObject, so only the record's own
    // fields are written; with 4-byte ints, the last 8 bytes are the two values checked.
    const QByteArray noArray = itemarchive::Store([&](FCArchive& a) { none.Serialize(a); });
    // Pick-target type 0, flag 0, and nothing after them.
    EXPECT_EQ(noArray.right(8), itemarchive::Ints({0, 0}));
    {
        itemarchive::Reader reader(noArray);
        DWondrousInfo read;
        // The record being read already has a target, so the test can show that reading flag 0
        // throws the existing array away rather than keeping it.
        read.AddTargetData(FCRef<DTargetData>(new DTargetData).get());
        read.Serialize(reader.archive);
        EXPECT_TRUE(reader.archive.IsOk());
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_EQ(read.GetTargetDataArray(), nullptr);
    }

    DWondrousInfo kept;
    FCRef<DTargetData> target(MakeTarget("Orcs"));
    kept.AddTargetData(target.get());
    // Adding and then removing leaves an array that exists but is empty. The count of 1 shows the
    // record let go of its reference to the target.
    kept.RemoveTargetData(target.get());
    EXPECT_EQ(target->GetReferenceCount(), 1);
    const QByteArray emptyArray = itemarchive::Store([&](FCArchive& a) { kept.Serialize(a); });
    // Flag 1, then the container: mode 2, count 0.
    EXPECT_EQ(emptyArray.right(16), itemarchive::Ints({0, 1, 2, 0}));
    itemarchive::Reader reader(emptyArray);
    DWondrousInfo read;
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    // Flag 1 makes the reader create the array even when it holds nothing.
    ASSERT_NE(read.GetTargetDataArray(), nullptr);
    EXPECT_EQ(read.GetSubItemCount(), 0);
}

// Corrupts stored bytes in two ways and expects each load to fail cleanly: ReadObject returns
// nullptr and the archive reports not ok.
TEST_F(MagicItemRecordsTest, DamagedMagicItemsFailTheLoad)
{
    FCRef<DScrollInfo> scroll(new DScrollInfo);
    scroll->AddSpell(FCRef<DSpell>(new DSpell(kBless, 1)).get());
    const QByteArray bytes = Stored(scroll.get());
    // The spell count is the last but one int before the spell: find it from the end.
    const QByteArray spell = itemarchive::Store([&](FCArchive& a) {
        a.SetVersion(2, 27);
        a.WriteObject(scroll->GetSpellArray().GetAt(0));
    });
    const qsizetype countAt = bytes.size() - spell.size() - 4;
    // Checks that the offset really holds the count 1 before damaging it, so a change in the
    // layout fails here instead of corrupting some other field.
    ASSERT_EQ(bytes.mid(countAt, 4), itemarchive::Ints({1}));
    // -1 is negative, 2 claims a spell that was never written, and 1000000000 asks for far more
    // data than the bytes hold.
    for (int count : {-1, 2, 1000000000}) {
        // Each count damages a fresh copy of the stored bytes.
        QByteArray damaged = bytes;
        damaged.replace(countAt, 4, itemarchive::Ints({count}));
        itemarchive::Reader reader(damaged);
        FCObject* object = reader.archive.ReadObject(nullptr);
        EXPECT_EQ(object, nullptr) << count;
        EXPECT_FALSE(reader.archive.IsOk()) << count;
    }

    // A curse slot that holds some other class.
    FCRef<DRingInfo> ring(new DRingInfo);
    ring->SetCursedData(FCRef<DCursedData>(new DCursedData).get());
    QByteArray ringBytes = Stored(ring.get());
    // Finds the curse record's class name in the stored ring and swaps in another class name of
    // the same 11 characters. Every later offset stays valid, and only the class in the curse slot
    // is wrong.
    const qsizetype at = ringBytes.indexOf(Utf16("DCursedData"));
    ASSERT_GT(at, 0);
    ringBytes.replace(at, 22, Utf16("DTargetData"));
    itemarchive::Reader reader(ringBytes);
    // The reader must refuse the whole ring rather than return one with a target where its curse
    // belongs.
    EXPECT_EQ(reader.archive.ReadObject(nullptr), nullptr);
    EXPECT_FALSE(reader.archive.IsOk());
}

// A custom magic item on a base record of the rules database.
DCustomMagicItemInfo* MakeCustom(DItemInfo* base, DMagicType type, int bonus0, int bonus1 = 0, unsigned flags = 0)
{
    auto* item = new DCustomMagicItemInfo;
    item->SetItemInfo(base);
    item->SetMagicType(type);
    // Index 0 is the bonus of the first head and index 1 that of the second, as the quarterstaff
    // cases show.
    item->SetEnhanceBonus(0, bonus0);
    item->SetEnhanceBonus(1, bonus1);
    item->AddItemFlag(flags);
    return item;
}

// Every case builds a custom item on a database base and checks one naming rule.
// GetDescription(true) and GetPrintName(false) must agree, so the prefix flag changes nothing for
// custom items.
TEST_F(MagicItemRecordsTest, CustomItemDescriptions)
{
    DWeaponInfo* longsword = DDatabase::GetWeaponInfo(kLongsword);
    DWeaponInfo* quarterstaff = DDatabase::GetWeaponInfo(kQuarterstaff);
    DWeaponInfo* flameTongue = DDatabase::GetWeaponInfo(kFlameTongue);
    DArmorInfo* chainmail = DDatabase::GetArmorInfo(kChainmail);
    ASSERT_TRUE(longsword && quarterstaff && flameTongue && chainmail);
    const unsigned masterwork = DCustomMagicItemInfo::kFlagMasterwork;
    const unsigned specific = DCustomMagicItemInfo::kFlagSpecific;

    struct Case
    {
        const char* what;
        DItemInfo* base;
        DMagicType type;
        int bonus0;
        int bonus1;
        unsigned flags;
        QUuid material;
        // Optional last step, run after the material is set, for abilities or curse, intelligent
        // or target data.
        std::function<void(DCustomMagicItemInfo&)> extra;
        const char* expected;
    };
    // Rules shown by the cases: ", Masterwork" appears in the plain masterwork case but not once a
    // bonus, an ability or a material is added. "+1/+1" appears only when the second head has a
    // bonus. A specific item shows its base name alone even with a material. A material goes
    // between the bonus and the name. A negative bonus adds "Cursed" with or without curse data.
    // Without a base, only the bonus remains.
    const Case cases[] = {
        {"+1 weapon", longsword, kMagicCustomWeapon, 1, 0, 0, {}, {}, "+1 Longsword"},
        {"masterwork", longsword, kMagicCustomWeapon, 0, 0, masterwork, {}, {}, "Longsword, Masterwork"},
        {"masterwork with an ability",
         longsword,
         kMagicCustomWeapon,
         0,
         0,
         masterwork,
         {},
         [](DCustomMagicItemInfo& i) { i.AddSpecialAbility(2, 2, 0, 1); },
         "Longsword"},
        {"+1 masterwork", longsword, kMagicCustomWeapon, 1, 0, masterwork, {}, {}, "+1 Longsword"},
        {"double weapon", quarterstaff, kMagicCustomWeapon, 1, 1, 0, {}, {}, "+1/+1 Quarterstaff"},
        {"double weapon, one head", quarterstaff, kMagicCustomWeapon, 2, 0, 0, {}, {}, "+2 Quarterstaff"},
        {"specific item", flameTongue, kMagicCustomWeapon, 1, 0, specific, kColdIron, {}, "Flame Tongue"},
        {"material", longsword, kMagicCustomWeapon, 1, 0, 0, kColdIron, {}, "+1 Cold Iron Longsword"},
        {"magic material", longsword, kMagicCustomWeapon, 0, 0, 0, kLuckySteel, {}, "Lucky Steel Longsword"},
        {"masterwork material", chainmail, kMagicCustomArmor, 0, 0, masterwork, kMithral, {}, "Mithral Chainmail"},
        {"cursed by its bonus", longsword, kMagicCustomWeapon, -2, 0, 0, {}, {}, "-2 Cursed Longsword"},
        {"cursed with curse data",
         longsword,
         kMagicCustomWeapon,
         -2,
         0,
         0,
         {},
         [](DCustomMagicItemInfo& i) { i.SetCursedData(FCRef<DCursedData>(new DCursedData).get()); },
         "-2 Cursed Longsword"},
        {"intelligent",
         longsword,
         kMagicCustomWeapon,
         1,
         0,
         0,
         {},
         [](DCustomMagicItemInfo& i) { i.SetIntelligentData(FCRef<DIntelligentData>(new DIntelligentData).get()); },
         "+1 Intelligent Longsword"},
        {"target",
         longsword,
         kMagicCustomWeapon,
         1,
         0,
         0,
         {},
         [](DCustomMagicItemInfo& i) { i.SetTargetData(FCRef<DTargetData>(MakeTarget("Orcs")).get()); },
         "+1 Longsword: Orcs"},
        {"no base record", nullptr, kMagicCustomWeapon, 1, 0, masterwork, {}, {}, "+1"},
    };
    for (const Case& c : cases) {
        FCRef<DCustomMagicItemInfo> item(MakeCustom(c.base, c.type, c.bonus0, c.bonus1, c.flags));
        // A null material Guid means the case sets no material.
        if (!c.material.isNull())
            item->SetBaseMaterial(c.material);
        if (c.extra)
            c.extra(*item.get());
        EXPECT_EQ(item->GetDescription(true), QString::fromUtf8(c.expected)) << c.what;
        EXPECT_EQ(item->GetPrintName(false), QString::fromUtf8(c.expected)) << c.what;
    }

    // Lucky Steel's MagicEnhancement 1 lifts enhancement bonus 0 to 1, and the magic bonus with
    // it, yet the description above shows no "+1". Its WeightMultiple 0.5 halves the longsword's 4
    // to 2.
    FCRef<DCustomMagicItemInfo> lucky(MakeCustom(longsword, kMagicCustomWeapon, 0));
    lucky->SetBaseMaterial(kLuckySteel);
    EXPECT_EQ(lucky->GetEnhanceBonus(0), 1);
    EXPECT_EQ(lucky->GetMagicBonus(), 1);
    EXPECT_FLOAT_EQ(lucky->GetWeight(), 2.0f);
}

TEST_F(MagicItemRecordsTest, SpecialAbilityFiguresAndTexts)
{
    FCRef<DCustomMagicItemInfo> item(MakeCustom(DDatabase::GetWeaponInfo(kLongsword), kMagicCustomWeapon, 1));
    // The arguments are type, category, rank and bonus, as the later lookups show: category 11
    // finds Bane, and in CustomItemsReadBackWhatTheyStored the third argument reads back as the
    // rank.
    item->AddSpecialAbility(2, 10, 0, 1);
    DMagicSpecialAbility* bane = item->AddSpecialAbility(1, 11, 0, 2);
    item->AddSpecialAbility(9, 12, 0, 3000);
    bane->SetTargetData(FCRef<DTargetData>(MakeTarget("Undead")).get());
    // The returned pointer is borrowed: its single reference belongs to the item.
    EXPECT_EQ(bane->GetReferenceCount(), 1);
    // Worked: the special bonus is 1 (Flaming) + 2 (Bane) = 3. The 3000 of type 9 counts as cost,
    // not bonus, so the total bonus is enhancement 1 + 3 = 4, and the highest enchantment is
    // Bane's 2.
    EXPECT_EQ(item->GetSpecialBonus(), 3);
    EXPECT_EQ(item->GetNonEnchantmentCost(), 3000);
    EXPECT_EQ(item->GetTotalBonus(), 4);
    EXPECT_EQ(item->GetHighestEnchantment(), 2);
    EXPECT_TRUE(item->HasSpecialAbility(1));
    EXPECT_FALSE(item->HasSpecialAbility(3));
    EXPECT_EQ(item->GetSpecialAbilityWithCategory(11), bane);
    EXPECT_EQ(item->GetSubItemCount(), 3);
    EXPECT_EQ(item->GetSubItemDescription(0), QStringLiteral("Flaming"));
    EXPECT_EQ(item->GetSubItemDescription(1), QStringLiteral("Bane: Undead"));
    // No row for type 9.
    EXPECT_EQ(item->GetSubItemDescription(2), QString());
    // Two abilities compare equal by type alone; category, rank and bonus are ignored.
    EXPECT_EQ(DMagicSpecialAbility(1, 0, 0, 1), DMagicSpecialAbility(1, 5, 2, 4)) << "same type, same ability";

    item->RemoveSpecialAbility(1);
    EXPECT_EQ(item->GetSpecialAbility(1), nullptr);
    // Removing a type that is no longer there does nothing, so the count drops only once, from 3
    // to 2.
    item->RemoveSpecialAbility(1);
    EXPECT_EQ(item->GetSubItemCount(), 2);

    // Armour and shields name their abilities from their own table.
    FCRef<DCustomMagicItemInfo> shield(MakeCustom(DDatabase::GetShieldInfo(kBuckler), kMagicCustomShield, 1));
    // Type 2 in the armour and shield table is Bashing, where the weapon table would give Flaming.
    shield->AddSpecialAbility(2, 0, 0, 1);
    EXPECT_EQ(shield->GetSubItemDescription(0), QStringLiteral("Bashing"));

    // The ego counts the enhancement and the abilities' bonuses of an intelligent item only.
    EXPECT_EQ(item->GetEgo(), 0);
    item->SetIntelligentData(FCRef<DIntelligentData>(new DIntelligentData).get());
    // Worked: with Bane removed, the ego is the intelligent data's own ego + 1 for the enhancement
    // + 1 for Flaming; type 9's 3000 is cost and adds nothing.
    EXPECT_EQ(item->GetEgo(), item->GetIntelligentData()->GetEgo() + 1 + 1);
}

TEST_F(MagicItemRecordsTest, MaterialChangesTheBaseValues)
{
    FCRef<DCustomMagicItemInfo> armor(MakeCustom(DDatabase::GetArmorInfo(kChainmail), kMagicCustomArmor, 1));
    // Before a material, these are the chainmail row's own -5, 2 and weight type 1.
    EXPECT_EQ(armor->GetArmorCheckPenalty(false), -5);
    EXPECT_EQ(armor->GetMaxDex(), 2);
    EXPECT_EQ(armor->GetWeightType(), 1);
    armor->SetBaseMaterial(kMithral);
    ASSERT_NE(armor->GetBaseMaterialInfo(), nullptr);
    EXPECT_EQ(armor->GetBaseMaterialGuid(), kMithral);
    // Worked: -5 + 3 = -2, and asking with true gives -1, one lighter again. Max dex 2 + 2 = 4,
    // spell failure 30 - 10 = 20, weight type 1 becomes 0, and weight 40 × 0.5 = 20.
    EXPECT_EQ(armor->GetArmorCheckPenalty(false), -2);
    EXPECT_EQ(armor->GetArmorCheckPenalty(true), -1);
    EXPECT_EQ(armor->GetMaxDex(), 4);
    EXPECT_EQ(armor->GetArcaneSpellFailure(), 20);
    EXPECT_EQ(armor->GetWeightType(), 0);
    EXPECT_FLOAT_EQ(armor->GetWeight(), 20.0f);

    // A material lightens a penalty but never turns it into a bonus.
    FCRef<DCustomMagicItemInfo> shield(MakeCustom(DDatabase::GetShieldInfo(kBuckler), kMagicCustomShield, 1));
    shield->SetBaseMaterial(kMithral);
    // The buckler's -1 + 3 and its spell failure 5 - 10 both stop at 0.
    EXPECT_EQ(shield->GetArmorCheckPenalty(true), 0);
    EXPECT_EQ(shield->GetArcaneSpellFailure(), 0);

    // The weapon's head decides the row: 1d8 takes the row for damage 8.
    FCRef<DCustomMagicItemInfo> sword(MakeCustom(DDatabase::GetWeaponInfo(kLongsword), kMagicCustomWeapon, 1));
    sword->SetBaseMaterial(kColdIron);
    ASSERT_NE(sword->GetBaseMaterialInfo(), nullptr);
    // Cold Iron rows sit at DamageDice -1, 8 and 12; the longsword's d8 head takes the 8 row, at
    // 20 coins.
    EXPECT_EQ(sword->GetBaseMaterialInfo()->GetCoinCount(), 20);
    // A material that has no row for this kind leaves the item without one.
    sword->SetBaseMaterial(kMithral);
    // Setting an unusable material also clears the earlier Cold Iron rather than keeping it.
    EXPECT_EQ(sword->GetBaseMaterialInfo(), nullptr);
    EXPECT_TRUE(sword->GetBaseMaterialGuid().isNull());

    // Without a base record the values are neutral.
    DCustomMagicItemInfo bare;
    bare.SetMagicType(kMagicCustomArmor);
    bare.SetBaseMaterial(kMithral);
    EXPECT_EQ(bare.GetBaseMaterialInfo(), nullptr);
    // 9999 is the max dex given when there is no base armour; size none and weight 0 come back the
    // same way.
    EXPECT_EQ(bare.GetMaxDex(), 9999);
    EXPECT_EQ(bare.GetSizeType(), kSizeNone);
    EXPECT_FLOAT_EQ(bare.GetWeight(), 0.0f);
}

TEST_F(MagicItemRecordsTest, CustomItemsCopyDeepButShareTheDatabaseBase)
{
    DWeaponInfo* longsword = DDatabase::GetWeaponInfo(kLongsword);
    ASSERT_NE(longsword, nullptr);
    FCRef<DCustomMagicItemInfo> item(MakeCustom(longsword, kMagicCustomWeapon, 1));
    item->AddSpecialAbility(1, 0, 0, 1)->SetTargetData(FCRef<DTargetData>(MakeTarget("Orcs")).get());
    item->SetBaseMaterial(kColdIron);
    item->SetTargetData(FCRef<DTargetData>(MakeTarget("Giants")).get());
    // Counted after setup, so the clone's own reference shows as exactly one more.
    const int shared = longsword->GetReferenceCount();

    FCRef<DCustomMagicItemInfo> copy(static_cast<DCustomMagicItemInfo*>(item->Clone()));
    // The database base is shared, not copied: the same pointer with one extra reference.
    EXPECT_EQ(copy->GetItemInfo(), longsword);
    EXPECT_EQ(longsword->GetReferenceCount(), shared + 1);
    EXPECT_NE(copy->GetBaseMaterialInfo(), item->GetBaseMaterialInfo());
    EXPECT_NE(copy->GetTargetData(), item->GetTargetData());
    // The ability's target and bonus belong to the copy: Elves and 3 leave the source's "Bane:
    // Orcs" and its special bonus of 1.
    copy->GetSpecialAbility(1)->GetTargetData()->SetTargetString(FCString("Elves"));
    copy->GetSpecialAbility(1)->SetBonus(3);
    EXPECT_EQ(item->GetSubItemDescription(0), QStringLiteral("Bane: Orcs"));
    EXPECT_EQ(item->GetSpecialBonus(), 1);

    // A changed copy of a base record belongs to its item.
    FCRef<DWeaponInfo> resized(static_cast<DWeaponInfo*>(longsword->Clone()));
    // The changed flag makes the base belong to the item, so the next Clone copies it instead of
    // sharing it: a new pointer with the same name.
    resized->AddInfoFlag(DItemInfo::kInfoFlagChanged);
    item->SetItemInfo(resized.get());
    FCRef<DCustomMagicItemInfo> second(static_cast<DCustomMagicItemInfo*>(item->Clone()));
    EXPECT_NE(second->GetItemInfo(), resized.get());
    EXPECT_EQ(second->GetItemInfo()->GetItemName(), QStringLiteral("Longsword"));
}

TEST_F(MagicItemRecordsTest, CustomItemsReadBackWhatTheyStored)
{
    // Bonuses 2 and 1 on the two quarterstaff heads, plus masterwork, a ranked Bane with a target,
    // a type 9 cost ability, Lucky Steel and a target with empty text, so the one item fills each
    // field checked below.
    FCRef<DCustomMagicItemInfo> item(MakeCustom(DDatabase::GetWeaponInfo(kQuarterstaff), kMagicCustomWeapon, 2, 1));
    item->AddItemFlag(DCustomMagicItemInfo::kFlagMasterwork);
    item->AddSpecialAbility(1, 4, 1, 1)->SetTargetData(FCRef<DTargetData>(MakeTarget("Orcs")).get());
    item->AddSpecialAbility(9, 5, 0, 4000);
    item->SetBaseMaterial(kLuckySteel);
    item->SetTargetData(FCRef<DTargetData>(MakeTarget("")).get());

    FCRef<DCustomMagicItemInfo> read(ReadBack<DCustomMagicItemInfo>(Stored(item.get())));
    ASSERT_NE(read.get(), nullptr);
    EXPECT_EQ(read->GetItemInfo(), DDatabase::GetWeaponInfo(kQuarterstaff)) << "the base is stored by reference";
    EXPECT_EQ(read->GetEnhanceBonus(0), 2);
    EXPECT_EQ(read->GetEnhanceBonus(1), 1);
    EXPECT_TRUE(read->HasItemFlag(DCustomMagicItemInfo::kFlagMasterwork));
    ASSERT_EQ(read->GetSubItemCount(), 2);
    EXPECT_EQ(read->GetSpecialAbility(1)->GetRank(), 1);
    // TargetLong 7 from MakeTarget shows the ability's target was stored and read back along with
    // the ability.
    EXPECT_EQ(read->GetSpecialAbility(1)->GetTargetData()->GetTargetLong(), 7);
    EXPECT_EQ(read->GetNonEnchantmentCost(), 4000);
    EXPECT_EQ(read->GetBaseMaterialGuid(), kLuckySteel);
    ASSERT_NE(read->GetTargetData(), nullptr);
    // The material's enhancement covers the second head's +1.
    EXPECT_EQ(read->GetDescription(true), QStringLiteral("+2 Lucky Steel Quarterstaff"));

    // Before object version 5 no material was stored.
    const QByteArray old = Stored(item.get(), 4);
    // The old form leaves out the material, so it must be shorter.
    EXPECT_LT(old.size(), Stored(item.get()).size());
    // Read at the same old version 4, so the reader expects no material either, while the
    // abilities are still read.
    FCRef<DCustomMagicItemInfo> oldRead(ReadBack<DCustomMagicItemInfo>(old, 4));
    ASSERT_NE(oldRead.get(), nullptr);
    EXPECT_EQ(oldRead->GetBaseMaterialInfo(), nullptr);
    EXPECT_EQ(oldRead->GetSubItemCount(), 2);

    // A damaged ability count fails the load.
    QByteArray bytes = Stored(item.get());
    // Bonuses 2 and 1, the reserved word, then the abilities' mode and count.
    const qsizetype at = bytes.indexOf(itemarchive::Ints({2, 1, 0, kFCCounting, 2}));
    // indexOf gives -1 when the pattern is missing, which ASSERT_GT stops before any bytes are
    // replaced.
    ASSERT_GT(at, 0);
    // The fifth int of the pattern, at + 16 with 4 bytes per int, is the ability count 2; -3
    // replaces it.
    bytes.replace(at + 16, 4, itemarchive::Ints({-3}));
    itemarchive::Reader reader(bytes);
    EXPECT_EQ(reader.archive.ReadObject(nullptr), nullptr);
    EXPECT_FALSE(reader.archive.IsOk());
}

} // namespace

} // namespace magic_item_records_test
