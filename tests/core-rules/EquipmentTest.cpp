// Items, money and equipment on the bundled rules: buying and taking back items with the purse,
// resizing, magic-bonus stacking, armour against armour bonuses, worn-ring limits and armour
// values and texts, and the prestige classes' defences.
#include "tests/core-rules/BundledRules.h"

#include "tests/common/FactsTable.h"

#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/records/DItemInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

#include <QRegularExpression>

namespace equipment_test {

namespace {

using bundled::BundledRulesTest;

class Equipment : public BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        if (HasFatalFailure())
            return;
        mCharacter.reset(new DCharacter);
        mCharacter->SetSizeInfo(DDatabase::GetSizeInfo(kSizeMedium));
        for (int ability = 0; ability < kAbilityCount; ++ability)
            mCharacter->SetAbilityStatBase(ability, 10);
    }

    // A new item of the record, given for free unless a price is to be paid.
    DChosenItem* Give(DItemType type, const char* table, const char* name, bool free = true)
    {
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(type, GuidOf(table, name)));
        return DHandBook::AddItemWithInfoToCharacter(mCharacter.get(), record.get(), 0, kSizeNone, free, true);
    }

    int Stat(DCharStatType stat) const { return mCharacter->GetCharacterStat(stat); }

    // A bonus of a kind to the armour class (modify type 1), from an item kind.
    static FCRef<DMagicBonus> ArmorClassBonus(int bonusType, int value, DItemType source = kItemRing)
    {
        FCRef<DMagicBonus> bonus(new DMagicBonus(bonusType, value, 1));
        bonus->SetSourceItemType(source);
        return bonus;
    }

    FCRef<DCharacter> mCharacter;
};

TEST_F(Equipment, BuyingAndRemovingAnItemRestoresThePurse)
{
    mCharacter->GetCurrency().SetAmount(kCoinGold, 100);
    FCRef<DItemInfo> longsword(DHandBook::BuildItemInfo(kItemWeapon, GuidOf("[info Weapons]", "Longsword")));
    ASSERT_NE(longsword, nullptr);
    DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(mCharacter.get(), longsword.get(), 0, kSizeNone, false, true);
    ASSERT_NE(item, nullptr);
    // At its own size the record itself is stored.
    EXPECT_EQ(item->GetItemInfo(), longsword.get());
    EXPECT_FALSE(longsword->HasInfoFlag(DItemInfo::kInfoFlagChanged));
    EXPECT_EQ(mCharacter->GetCurrencyAmount(kCoinGold), 85);
    EXPECT_EQ(mCharacter->GetInventoryValue().GetConvertedToGoldAmount(), 15);
    EXPECT_EQ(mCharacter->GetItemMap().GetSize(), 1);

    DHandBook::RemoveItem(mCharacter.get(), item, false, true);
    EXPECT_EQ(mCharacter->GetCurrency().GetConvertedToGoldAmount(), 100);
    EXPECT_EQ(mCharacter->GetInventoryValue().GetConvertedToGoldAmount(), 0);
    EXPECT_EQ(mCharacter->GetItemMap().GetSize(), 0);

    // A masterwork item costs its masterwork price too; a free one still counts as held value.
    mCharacter->GetCurrency().SetAmount(kCoinGold, 400);
    item =
        DHandBook::AddItemWithInfoToCharacter(mCharacter.get(), longsword.get(), DItem::kFlagMasterwork, kSizeNone, false, true);
    EXPECT_EQ(mCharacter->GetCurrency().GetConvertedToGoldAmount(), 85);
    DHandBook::RemoveItem(mCharacter.get(), item, false, true);
    EXPECT_EQ(mCharacter->GetCurrency().GetConvertedToGoldAmount(), 400);
    DHandBook::AddItemWithInfoToCharacter(mCharacter.get(), longsword.get(), 0, kSizeNone, true, true);
    EXPECT_EQ(mCharacter->GetCurrency().GetConvertedToGoldAmount(), 400);
    EXPECT_EQ(mCharacter->GetInventoryValue().GetConvertedToGoldAmount(), 15);
}

TEST_F(Equipment, ItemsBoughtForAnotherSizeAreResizedCopies)
{
    mCharacter->GetCurrency().SetAmount(kCoinGold, 100);
    FCRef<DItemInfo> longsword(DHandBook::BuildItemInfo(kItemWeapon, GuidOf("[info Weapons]", "Longsword")));
    DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(mCharacter.get(), longsword.get(), 0, kSizeLarge, false, true);
    ASSERT_NE(item, nullptr);
    auto* large = dynamic_cast<DWeaponInfo*>(item->GetItemInfo());
    ASSERT_NE(large, nullptr);
    EXPECT_NE(large, longsword.get());
    EXPECT_TRUE(large->HasInfoFlag(DItemInfo::kInfoFlagChanged));
    EXPECT_EQ(large->GetSizeType(), kSizeLarge);
    // One size up: 1d8 becomes 2d6; price and weight double.
    EXPECT_EQ(large->GetDamageValues().dieCount[0], 2);
    EXPECT_EQ(large->GetDamageValues().dieId[0], 6);
    EXPECT_EQ(large->GetWeight(), 8.0f);
    EXPECT_EQ(mCharacter->GetCurrencyAmount(kCoinGold), 70);
    // The shared record is left as it was.
    EXPECT_EQ(longsword->GetSizeType(), kSizeMedium);
    EXPECT_EQ(dynamic_cast<DWeaponInfo*>(longsword.get())->GetDamageValues().dieCount[0], 1);
}

TEST_F(Equipment, EqualKindsOfBonusDoNotStackInEitherOrder)
{
    const struct
    {
        int first;
        int second;
        int inEffect;
        int afterFirstTakenBack;
    } cases[] = {{1, 2, 2, 2}, {2, 1, 2, 1}, {2, 2, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        mCharacter.reset(new DCharacter);
        // Two deflection bonuses.
        FCRef<DMagicBonus> first = ArmorClassBonus(5, c.first);
        FCRef<DMagicBonus> second = ArmorClassBonus(5, c.second);
        DHandBook::HandleMagicBonus(mCharacter.get(), first.get(), true);
        DHandBook::HandleMagicBonus(mCharacter.get(), second.get(), true);
        EXPECT_EQ(Stat(kStatMagicArmor), c.inEffect);
        EXPECT_EQ(mCharacter->GetMagicBonusArray().GetSize(), 2);
        // The one left takes over when the other is taken back (of two equal bonuses the
        // one not in effect is the one taken).
        DHandBook::HandleMagicBonus(mCharacter.get(), first.get(), false);
        EXPECT_EQ(Stat(kStatMagicArmor), c.afterFirstTakenBack);
        ASSERT_EQ(mCharacter->GetMagicBonusArray().GetSize(), 1);
        EXPECT_TRUE(mCharacter->GetMagicBonusArray().GetAt(0)->GetIsApplied());
        DHandBook::HandleMagicBonus(mCharacter.get(), second.get(), false);
        EXPECT_EQ(Stat(kStatMagicArmor), 0);
        EXPECT_EQ(mCharacter->GetMagicBonusArray().GetSize(), 0);
        // Taking back what the character does not hold changes nothing.
        DHandBook::HandleMagicBonus(mCharacter.get(), second.get(), false);
        EXPECT_EQ(Stat(kStatMagicArmor), 0);
    }
}

TEST_F(Equipment, BonusesOfOtherKindsTargetsOrArmourAndShieldAddUp)
{
    // Bonus types 0 and 2 always add up.
    for (int type : {0, 2}) {
        mCharacter.reset(new DCharacter);
        FCRef<DMagicBonus> one = ArmorClassBonus(type, 1);
        FCRef<DMagicBonus> two = ArmorClassBonus(type, 2);
        DHandBook::HandleMagicBonus(mCharacter.get(), one.get(), true);
        DHandBook::HandleMagicBonus(mCharacter.get(), two.get(), true);
        EXPECT_EQ(Stat(kStatMagicArmor), 3) << "bonus type " << type;
    }
    // The enhancements of an armour and a shield both count.
    mCharacter.reset(new DCharacter);
    FCRef<DMagicBonus> armor = ArmorClassBonus(6, 2, kItemArmor);
    FCRef<DMagicBonus> shield = ArmorClassBonus(6, 1, kItemShield);
    DHandBook::HandleMagicBonus(mCharacter.get(), armor.get(), true);
    DHandBook::HandleMagicBonus(mCharacter.get(), shield.get(), true);
    EXPECT_EQ(Stat(kStatMagicArmor), 3);

    // Enhancements of two different abilities both apply; of the same one only the larger.
    for (int ability = 0; ability < kAbilityCount; ++ability)
        mCharacter->SetAbilityStatBase(ability, 10);
    const struct
    {
        int ability;
        int value;
    } bonuses[] = {{kAbilityStrength, 2}, {kAbilityDexterity, 2}, {kAbilityStrength, 4}};
    std::vector<FCRef<DMagicBonus>> held;
    for (const auto& b : bonuses) {
        held.emplace_back(new DMagicBonus(6, b.value, 2));
        held.back()->SetTargetData(b.ability);
        held.back()->SetSourceItemType(kItemWondrous);
        DHandBook::HandleMagicBonus(mCharacter.get(), held.back().get(), true);
    }
    EXPECT_EQ(mCharacter->GetAbilityStat(kAbilityStrength), 14);
    EXPECT_EQ(mCharacter->GetAbilityStat(kAbilityDexterity), 12);
    DHandBook::HandleMagicBonus(mCharacter.get(), held.back().get(), false);
    EXPECT_EQ(mCharacter->GetAbilityStat(kAbilityStrength), 12);
}

TEST_F(Equipment, AnArmourBonusDoesNotAddToArmourWornThatIsWorthAsMuch)
{
    DChosenItem* chainmail = Give(kItemArmor, "[info Armor]", "Chainmail");
    ASSERT_NE(chainmail, nullptr);
    DHandBook::EquipItem(mCharacter.get(), chainmail, false);
    EXPECT_EQ(mCharacter->GetEquipment(kEquipArmor), chainmail);

    // Bracers of armour +4 against chainmail worth 5.
    FCRef<DMagicBonus> bracers = ArmorClassBonus(1, 4, kItemWondrous);
    DHandBook::HandleMagicBonus(mCharacter.get(), bracers.get(), true);
    EXPECT_FALSE(bracers->GetIsApplied());
    EXPECT_EQ(Stat(kStatMagicArmor), 0);
    // Taking the armour off does not bring the stored bonus into effect.
    DHandBook::UnEquipItem(mCharacter.get(), chainmail, false);
    EXPECT_EQ(Stat(kStatMagicArmor), 0);
    DHandBook::HandleMagicBonus(mCharacter.get(), bracers.get(), false);

    // Without armour the bracers count.
    DHandBook::HandleMagicBonus(mCharacter.get(), bracers.get(), true);
    EXPECT_TRUE(bracers->GetIsApplied());
    EXPECT_EQ(Stat(kStatMagicArmor), 4);
}

TEST_F(Equipment, AThirdRingNeedsAdditionalItemSpaceForRings)
{
    DDatabase::mMaxRingCount = 2;
    DChosenItem* rings[3] = {};
    for (DChosenItem*& ring : rings) {
        ring = Give(kItemRing, "[info Rings]", "Ring of Protection +1");
        ASSERT_NE(ring, nullptr);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(DHandBook::CanCharacterEquipMagicItem(mCharacter.get(), rings[i]));
        DHandBook::EquipItem(mCharacter.get(), rings[i], false);
    }
    EXPECT_FALSE(DHandBook::CanCharacterEquipMagicItem(mCharacter.get(), rings[2]));

    // The feat taken for another kind of item does not help; taken for rings (-6) it does.
    for (int target : {3, -6}) {
        FCRef<DChosenFeat> feat(
            new DChosenFeat(kFeatAdditionalItemSpace, DCharRaceBase::MakeTargetGuid(target), QUuid(), QUuid()));
        mCharacter->AddFeat(feat.get());
    }
    EXPECT_TRUE(DHandBook::CanCharacterEquipMagicItem(mCharacter.get(), rings[2]));
    // Anything but rings and wondrous items is never limited.
    EXPECT_TRUE(DHandBook::CanCharacterEquipMagicItem(mCharacter.get(), Give(kItemArmor, "[info Armor]", "Padded")));
}

TEST_F(Equipment, ArmourValuesAndTheArmourTextWithDamageReduction)
{
    const struct
    {
        const char* armor;
        unsigned flags;
        int checkPenalty;
    } cases[] = {{"Chainmail", 0, -5}, {"Chainmail", DItem::kFlagMasterwork, -4}, {"Padded", DItem::kFlagMasterwork, 0}};
    for (const auto& c : cases) {
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kItemArmor, GuidOf("[info Armor]", c.armor)));
        DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(mCharacter.get(), record.get(), c.flags, kSizeNone, true, true);
        DArmorShieldValues values;
        DHandBook::GetArmorShieldValues(item, values);
        EXPECT_EQ(values.checkPenalty, c.checkPenalty) << c.armor << " " << c.flags;
    }
    DChosenItem* chainmail = Give(kItemArmor, "[info Armor]", "Chainmail");
    DArmorShieldValues values;
    DHandBook::GetArmorShieldValues(chainmail, values);
    EXPECT_EQ(values.armorBonus, 5);
    EXPECT_EQ(values.maxDex, 2);
    EXPECT_EQ(values.spellFailure, 30);
    EXPECT_EQ(values.size, kSizeMedium);

    const struct
    {
        bool asReduction;
        int armor;
        int magic;
        const char* text;
    } texts[] = {{false, 5, 1, "6"}, {true, 5, 1, "4 (DR 2/-)"}, {true, 1, 0, "1"}, {true, 8, 0, "4 (DR 4/-)"}};
    for (const auto& t : texts) {
        DDatabase::bArmorAsDR = t.asReduction;
        EXPECT_EQ(QString(DHandBook::GetArmorBonusWithDrAsString(t.armor, t.magic)), QLatin1String(t.text));
    }
}

// The Dwarven Defender's dodge bonus ("AC bonus +N" of class_levels.csv) counts in his armour
// class at every level; the Duelist's canny defense adds her Intelligence bonus, at most one
// point per duelist level, while she wears no armour and carries no shield. Dexterity 10, no
// armour: the armour class is 10 and the defence.
TEST_F(Equipment, PrestigeClassDefencesCountInTheArmorClass)
{
    const FactsTable levels(FactsFile(QStringLiteral("class_levels.csv")));
    ASSERT_FALSE(levels.IsEmpty()) << "no database/facts/class_levels.csv";
    // The latest "AC bonus +N" of the class's rows up to the level.
    const auto dodgeBonus = [&levels](int level) {
        int bonus = 0;
        static const QRegularExpression text(QStringLiteral("(?:^|;)AC bonus \\+(\\d+)(?:;|$)"));
        for (int row = 0; row < levels.RowCount(); ++row) {
            const QRegularExpressionMatch match = text.match(levels.Cell(row, QStringLiteral("special")));
            if (levels.Cell(row, QStringLiteral("class")) == QLatin1String("Dwarven Defender") &&
                levels.Cell(row, QStringLiteral("level")).toInt() <= level && match.hasMatch())
                bonus = match.captured(1).toInt();
        }
        return bonus;
    };
    const auto setScore = [](DCharacter* character, DAbilityStatType ability, int score) {
        DHandBook::SetCharacterAbilityStatBase(
            character, ability, character->GetAbilityStatBase(ability) + score - character->GetAbilityStat(ability), true);
    };
    for (int level : {1, 3, 4, 7, 10}) {
        FCRef<DCharacter> defender(NewCharacterOfClass("Dwarven Defender", level, "Dwarf"));
        setScore(defender.get(), kAbilityDexterity, 10);
        EXPECT_GT(dodgeBonus(level), 0) << "level " << level;
        EXPECT_EQ(defender->GetCharacterStat(kStatArmorClass), 10 + dodgeBonus(level)) << "Dwarven Defender " << level;
    }

    const struct
    {
        int level;
        int intelligence;
        const char* armor; // worn, or nullptr
        int armorClass;
    } duelists[] = {{1, 16, nullptr, 11}, {2, 16, nullptr, 12},   {3, 16, nullptr, 13},  {5, 16, nullptr, 13},
                    {5, 10, nullptr, 10}, {3, 16, "Leather", 12}, {3, 16, "Buckler", 11}};
    for (const auto& d : duelists) {
        const QString label = QStringLiteral("Duelist %1 with Intelligence %2 and %3")
                                  .arg(d.level)
                                  .arg(d.intelligence)
                                  .arg(QLatin1String(d.armor != nullptr ? d.armor : "nothing worn"));
        FCRef<DCharacter> duelist(NewCharacterOfClass("Duelist", d.level));
        setScore(duelist.get(), kAbilityDexterity, 10);
        setScore(duelist.get(), kAbilityIntelligence, d.intelligence);
        if (d.armor != nullptr) {
            const bool shield = QLatin1String(d.armor) == QLatin1String("Buckler");
            FCRef<DItemInfo> record(DHandBook::BuildItemInfo(shield ? kItemShield : kItemArmor,
                                                             GuidOf(shield ? "[info Shield]" : "[info Armor]", d.armor)));
            ASSERT_NE(record, nullptr) << qPrintable(label);
            DChosenItem* worn = DHandBook::AddItemWithInfoToCharacter(duelist.get(), record.get(), 0, kSizeNone, true, true);
            DHandBook::EquipItem(duelist.get(), worn, true);
        }
        EXPECT_EQ(duelist->GetCharacterStat(kStatArmorClass), d.armorClass) << qPrintable(label);
    }
}

} // namespace

} // namespace equipment_test
