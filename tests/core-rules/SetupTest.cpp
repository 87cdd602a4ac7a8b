// Set-up of new characters and level advance on the bundled rules: the first-level numbers of a
// human fighter, the classes the level history gives, and base attack and saving throws of
// every level of every base class against the published tables.
#include "tests/core-rules/BundledRules.h"

#include "tests/common/FactsTable.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <QStringList>

#include <vector>

namespace setup_test {

namespace {

using bundled::BundledRulesTest;

class CharacterSetup : public BundledRulesTest
{
protected:
    static DFileObject* Human() { return DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore); }

    // A human of the class, set up new and then advanced one level at a time as the editor
    // does it.
    static DCharacter* NewHuman(const QUuid& classGuid, int level)
    {
        auto* character = new DCharacter;
        DHandBook::SetupCharacterWithRace(character, Human());
        character->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(character, true);
        for (int next = 2; next <= level; ++next)
            AdvanceOneLevel(character, classGuid);
        return character;
    }

    static void AdvanceOneLevel(DCharacter* character, const QUuid& classGuid)
    {
        character->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(character, false);
    }
};

TEST_F(CharacterSetup, HumanFighterHasTheFirstAndSecondLevelNumbers)
{
    ASSERT_NE(Human(), nullptr);
    const QUuid fighterGuid = GuidOf("[info Class]", "Fighter");
    FCRef<DCharacter> fighter(NewHuman(fighterGuid, 1));
    ASSERT_NE(fighter->GetRace(), nullptr);

    // The one racial hit die of a human gives no class of its own.
    ASSERT_EQ(fighter->GetClassCount(), 1);
    DCharacterClass* fighterClass = fighter->GetClassPointer(fighterGuid);
    ASSERT_NE(fighterClass, nullptr);
    EXPECT_EQ(fighter->GetCharacterLevel(), 1.0f);
    EXPECT_TRUE(fighter->HasCharacterFlag(DCharacter::kFlagSetupDone));
    EXPECT_FALSE(fighter->HasCharacterFlag(DCharacter::kFlagAveragedHitPoints));

    // Abilities of 10: the full d10, base attack +1, a good Fortitude save.
    EXPECT_EQ(fighter->GetCharacterStat(kStatHitPoints), 10);
    EXPECT_EQ(fighter->GetCharacterStat(kStatBaseAttack), 1);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFortitude), 2);
    EXPECT_EQ(fighter->GetCharacterStat(kStatReflex), 0);
    EXPECT_EQ(fighter->GetCharacterStat(kStatWill), 0);
    // A feat for the first level and one for being human, and the fighter's bonus feat.
    EXPECT_EQ(fighter->GetCharacterStat(kStatClassFeatPoints), 2);
    EXPECT_EQ(fighterClass->GetBonusFeatPoints(), 1);
    // (2 + 1 human) x 4 at first level.
    EXPECT_EQ(fighterClass->GetBaseSkillPoints(), 12);
    EXPECT_EQ(fighter->GetCharacterStat(kStatSpellCasterLevel), -1);

    // The unarmed strike is an item of its own.
    DChosenItem* unarmed = nullptr;
    DChosenItem* masterwork = nullptr;
    fighter->GetItemWithTypeAndInfoId(kItemWeapon, kWeaponUnarmed, &unarmed, &masterwork);
    EXPECT_NE(unarmed, nullptr);

    AdvanceOneLevel(fighter.get(), fighterGuid);
    EXPECT_EQ(fighter->GetClassCount(), 1);
    EXPECT_EQ(fighterClass->GetLevel(), 2.0f);
    EXPECT_EQ(fighter->GetCharacterLevel(), 2.0f);
    EXPECT_EQ(fighter->GetCharacterStat(kStatBaseAttack), 2);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFortitude), 3);
    // The second hit die is rolled.
    EXPECT_GE(fighter->GetCharacterStat(kStatHitPoints), 11);
    EXPECT_LE(fighter->GetCharacterStat(kStatHitPoints), 20);
    EXPECT_EQ(fighter->GetCharacterStat(kStatPreviousBaseHitPoints), 10);
    EXPECT_EQ(fighterClass->GetBonusFeatPoints(), 2);
    EXPECT_EQ(fighterClass->GetBaseSkillPoints(), 15);
}

TEST_F(CharacterSetup, AChangeOfRaceRecomputesTheCharacterWithItsClasses)
{
    const QUuid fighterGuid = GuidOf("[info Class]", "Fighter");
    FCRef<DCharacter> fighter(NewHuman(fighterGuid, 2));
    DFileObject* dwarf = DObjectManager::FindObject(kObjectSetRaces, FCString("Dwarf"), kSetCore);
    ASSERT_NE(dwarf, nullptr);
    // The editor hands over a race document it has loaded.
    ASSERT_NE(dwarf->GetCoreObject(kFileObjectComplete), nullptr);
    // What he spent on his gear stays spent: a new race gives him no new purse.
    fighter->SetCurrencyAmount(kCoinGold, 160);
    DHandBook::ChangeCharacterRace(fighter.get(), dwarf);
    EXPECT_EQ(fighter->GetCurrencyAmount(kCoinGold), 160);
    ASSERT_NE(fighter->GetRace(), nullptr);
    EXPECT_EQ(QString(fighter->GetRace()->GetRaceName()), QStringLiteral("Dwarf"));
    // The dwarf's Constitution +2 and Charisma -2; the fighter levels stay.
    EXPECT_EQ(fighter->GetAbilityStat(kAbilityConstitution), 12);
    EXPECT_EQ(fighter->GetAbilityStat(kAbilityCharisma), 8);
    EXPECT_EQ(fighter->GetClassCount(), 1);
    EXPECT_EQ(fighter->GetClassPointer(fighterGuid)->GetLevel(), 2.0f);
    EXPECT_EQ(fighter->GetCharacterStat(kStatBaseAttack), 2);
    EXPECT_EQ(fighter->GetCharacterStat(kStatFortitude), 4);
    EXPECT_TRUE(fighter->HasCharacterFlag(DCharacter::kFlagSetupDone));
}

// A change of race remakes the goods a wearer's size was made for: a Small owner's backpack,
// rations and outfit weigh a quarter of goods.csv's Medium ones; a barrel comes in one size.
// Back to a Medium race they are Medium again.
TEST_F(CharacterSetup, AChangeOfRaceRemakesHisGoodsForHisNewSize)
{
    const FactsTable goods(FactsFile(QStringLiteral("goods.csv")));
    ASSERT_FALSE(goods.IsEmpty());
    DFileObject* halfling = DObjectManager::FindObject(kObjectSetRaces, FCString("Halfling"), kSetCore);
    ASSERT_NE(halfling, nullptr);
    ASSERT_NE(halfling->GetCoreObject(kFileObjectComplete), nullptr);
    ASSERT_NE(Human()->GetCoreObject(kFileObjectComplete), nullptr);
    const struct
    {
        const char* name;
        bool madeSmall;
    } cases[] = {// The database writes an apostrophe as a backquote.
                 {"Backpack", true},
                 {"Rations (Trail/Per Day)", true},
                 {"Explorer`s Outfit", true},
                 {"Barrel", false}};
    FCRef<DCharacter> rogue(NewHuman(GuidOf("[info Class]", "Rogue"), 1));
    std::vector<FCRef<DChosenItem>> held;
    QList<double> weights;
    for (const auto& c : cases) {
        double weight = -1;
        for (int row = 0; row < goods.RowCount(); ++row)
            if (goods.Cell(row, QStringLiteral("name")) == QString::fromUtf8(c.name).replace(QLatin1Char('`'), QLatin1Char('\'')))
                weight = goods.Cell(row, QStringLiteral("weight_lb")).toDouble();
        ASSERT_GE(weight, 0) << c.name;
        weights << weight;
        const QUuid guid = GuidOf("[info Goods]", c.name);
        ASSERT_FALSE(guid.isNull()) << c.name;
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kItemGoods, guid));
        ASSERT_NE(record, nullptr) << c.name;
        DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(rogue.get(), record.get(), 0, kSizeNone, true, true);
        ASSERT_NE(item, nullptr) << c.name;
        held.push_back(FCRetain(item));
    }
    const struct
    {
        DFileObject* race;
        bool small;
    } changes[] = {{halfling, true}, {Human(), false}};
    for (const auto& change : changes) {
        DHandBook::ChangeCharacterRace(rogue.get(), change.race);
        for (size_t i = 0; i < held.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i].name) + (change.small ? " of a halfling" : " of a human"));
            DItemInfo* base = held[i]->GetBaseItemInfo();
            ASSERT_NE(base, nullptr);
            const bool small = change.small && cases[i].madeSmall;
            EXPECT_EQ(base->GetSizeType(), small ? kSizeSmall : kSizeMedium);
            EXPECT_NEAR(base->GetWeight(), weights.at(qsizetype(i)) * (small ? 0.25 : 1.0), 0.001);
        }
    }
}

TEST_F(CharacterSetup, RacialHitDiceGiveAClassBesideClassLevelsOnlyAboveOneDie)
{
    const QUuid fighterGuid = GuidOf("[info Class]", "Fighter");
    const struct
    {
        float racialHitDice;
        int classes;
    } cases[] = {{1.0f, 1}, {0.5f, 1}, {3.0f, 2}};
    for (const auto& c : cases) {
        FCRef<DCharacter> character(new DCharacter);
        DCharHistory* racial = character->AddHistory(kHumanoid, c.racialHitDice);
        racial->AddHistoryFlag(DCharHistory::kFlagRacialHitDice);
        character->AddHistory(fighterGuid, 1.0f);
        DHandBook::HandleHistoryToClasses(character.get(), false);
        EXPECT_EQ(character->GetClassCount(), c.classes) << c.racialHitDice;
        EXPECT_TRUE(character->IsClass(fighterGuid));
        // Applied entries are not applied twice.
        DHandBook::HandleHistoryToClasses(character.get(), false);
        EXPECT_EQ(character->GetClassPointer(fighterGuid)->GetLevel(), 1.0f);
    }
}

// The published progressions (class_levels.csv of the rules facts), levels 1 to 20.
const char* const kAttackFull = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20";
const char* const kAttackThreeQuarters = "0 1 2 3 3 4 5 6 6 7 8 9 9 10 11 12 12 13 14 15";
const char* const kAttackHalf = "0 1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9 9 10";
const char* const kSaveGood = "2 3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 11 11 12";
const char* const kSavePoor = "0 0 1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6";

struct Progression
{
    const char* className;
    const char* attack;
    const char* fortitude;
    const char* reflex;
    const char* will;
};

const Progression kBaseClasses[] = {
    {"Barbarian", kAttackFull, kSaveGood, kSavePoor, kSavePoor},
    {"Bard", kAttackThreeQuarters, kSavePoor, kSaveGood, kSaveGood},
    {"Cleric", kAttackThreeQuarters, kSaveGood, kSavePoor, kSaveGood},
    {"Druid", kAttackThreeQuarters, kSaveGood, kSavePoor, kSaveGood},
    {"Fighter", kAttackFull, kSaveGood, kSavePoor, kSavePoor},
    {"Monk", kAttackThreeQuarters, kSaveGood, kSaveGood, kSaveGood},
    {"Paladin", kAttackFull, kSaveGood, kSavePoor, kSavePoor},
    {"Ranger", kAttackFull, kSaveGood, kSaveGood, kSavePoor},
    {"Rogue", kAttackThreeQuarters, kSavePoor, kSaveGood, kSavePoor},
    {"Sorcerer", kAttackHalf, kSavePoor, kSavePoor, kSaveGood},
    {"Wizard", kAttackHalf, kSavePoor, kSavePoor, kSaveGood},
};

int At(const char* row, int level) { return QString::fromLatin1(row).split(QLatin1Char(' ')).at(level - 1).toInt(); }

TEST_F(CharacterSetup, BaseAttackAndSavesOfEveryBaseClassFollowThePublishedTables)
{
    for (const Progression& row : kBaseClasses) {
        const QUuid classGuid = GuidOf("[info Class]", row.className);
        ASSERT_FALSE(classGuid.isNull()) << row.className;
        FCRef<DCharacter> character(NewHuman(classGuid, 1));
        for (int level = 1; level <= 20; ++level) {
            if (level > 1)
                AdvanceOneLevel(character.get(), classGuid);
            SCOPED_TRACE(testing::Message() << row.className << " level " << level);
            // A human of all tens: no ability modifier changes the base values.
            EXPECT_EQ(character->GetCharacterStat(kStatBaseAttack), At(row.attack, level));
            EXPECT_EQ(character->GetCharacterStat(kStatFortitude), At(row.fortitude, level));
            EXPECT_EQ(character->GetCharacterStat(kStatReflex), At(row.reflex, level));
            EXPECT_EQ(character->GetCharacterStat(kStatWill), At(row.will, level));
        }
    }
}

} // namespace

} // namespace setup_test
