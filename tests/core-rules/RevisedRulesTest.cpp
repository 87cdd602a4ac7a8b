// The numbers a new user meets on the bundled rules, which follow the revised rules: the game
// style the database ships, the class features that act, skills, class skills, prestige
// requirements and the weapons a weapon feat may name.
#include "tests/core-rules/BundledRules.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DChosenSpeed.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DOutputXML.h"
#include "core/records/DClassInfo.h"
#include "core/records/DItemInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

#include <QRegularExpression>
#include <QTextStream>

#include <functional>

namespace revised_rules_test {

namespace {

using bundled::BundledRulesTest;

// Six scores, each 10 unless set: designated initializers such as {.strength = 16} change one and
// keep the rest, while Abilities{14, 10, 10, 10, 10, 10} fills them positionally in the order
// strength, dexterity, constitution, intelligence, wisdom, charisma.
struct Abilities
{
    int strength = 10, dexterity = 10, constitution = 10, intelligence = 10, wisdom = 10, charisma = 10;
};

// DDatabase::gameStyle is a global, so a test that sets it (the dragon test sets it case by case)
// changes it for every call that follows within that test.
class RevisedRules : public BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        // A fatal assertion in the base setup ends this setup too, so the query below never runs
        // without the connection it needs.
        if (HasFatalFailure())
            return;
        // The fixture starts every test under the earlier rules; these run under the style the
        // database ships.
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        // The shipped style is the LData of the row with Id 9; ASSERT_TRUE(row->next()) stops the
        // test when that row is absent rather than reading an empty result.
        odbc::ResultSet* row = statement->executeQuery(QStringLiteral("SELECT LData FROM [Valtor Internal] WHERE Id=9"));
        ASSERT_TRUE(row->next());
        // The 64-bit value is narrowed to int, and the assertion then demands 1; the dragon test
        // below uses 0 for the earlier rules.
        DDatabase::gameStyle = int(row->getLong(1));
        ASSERT_EQ(DDatabase::gameStyle, 1) << "the bundled rules are the revised ones";
    }

    // A character of the race advanced through the classes' levels in order, as the editor
    // does it, with the abilities set afterwards as a user types them.
    static DCharacter* NewCharacter(std::initializer_list<std::pair<const char*, int>> levels, const char* race = "Human",
                                    Abilities abilities = Abilities())
    {
        // Returned raw; every caller wraps it in an FCRef. The race goes in first; then each level
        // adds one history entry and runs CharacterSetup, with first true only for the very first
        // level across all classes, so {{"Wizard", 5}, {"Fighter", 1}} gives six setups with first
        // true once.
        auto* character = new DCharacter;
        DHandBook::SetupCharacterWithRace(character, DObjectManager::FindObject(kObjectSetRaces, FCString(race), kSetCore));
        bool first = true;
        for (const auto& [name, count] : levels) {
            const QUuid classGuid = GuidOf("[info Class]", name);
            for (int level = 0; level < count; ++level) {
                character->AddHistory(classGuid, 1.0f);
                DHandBook::CharacterSetup(character, first);
                first = false;
            }
        }
        // The array order must match the DAbilityStatType values the loop casts from 0 to
        // kAbilityCount - 1.
        const int scores[] = {abilities.strength,     abilities.dexterity, abilities.constitution,
                              abilities.intelligence, abilities.wisdom,    abilities.charisma};
        for (int ability = 0; ability < kAbilityCount; ++ability)
            DHandBook::SetCharacterAbilityStatBase(character, DAbilityStatType(ability), scores[ability], false);
        return character;
    }

    // Builds the item record from its table and name, adds it to the character and equips it, so
    // armour penalties and speed limits reach the character's stats.
    static void Wear(DCharacter* character, DItemType type, const char* table, const char* name)
    {
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(type, GuidOf(table, name)));
        DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(character, record.get(), 0, kSizeNone, true, true);
        DHandBook::EquipItem(character, item, true);
    }

    // Reads the adjusted land speed of speed slot 1; -1 when that slot is not an adjusted speed, a
    // value no case expects, so the comparison fails visibly.
    static int LandSpeed(DCharacter* character)
    {
        const auto* land = dynamic_cast<DAdjChosenSpeed*>(character->GetSpeedPointer(1));
        return land != nullptr ? land->GetAdjSpeedValue() : -1;
    }

    // Adds the skill with one rank and returns its misc modifier, which is where the armour check
    // penalty lands; -999 when AddSkill fails.
    static int SkillMisc(DCharacter* character, const char* skill)
    {
        DChosenSkill* chosen = DHandBook::AddSkill(character, GuidOf("[info Skill]", skill), QUuid(), 1, 0.0f, false);
        return chosen != nullptr ? chosen->GetMiscMod() : -999;
    }

    // Looks the feat up with null guids for its three extra keys, so it finds only the plain feat.
    static bool HasFeat(DCharacter* character, const char* feat)
    {
        return character->GetFeat(GuidOf("[info Feat]", feat), QUuid(), QUuid(), QUuid()) != nullptr;
    }
};

// Each case builds its own character inside a lambda, so nothing carries from one case to the next
// and the loop only calls and compares.
TEST_F(RevisedRules, ANewUsersCharactersHaveTheRulesNumbers)
{
    const struct
    {
        const char* what;
        std::function<int()> actual;
        int expected;
    } cases[] = {
        {"dwarf fighter 1 in chainmail: land speed (dwarves are not slowed)",
         [] {
             // A dwarf's base 20 stays 20 in medium armour, while a human's 30 drops to 20: both
             // cases expect 20 for different reasons.
             FCRef<DCharacter> dwarf(NewCharacter({{"Fighter", 1}}, "Dwarf", {.strength = 16}));
             Wear(dwarf.get(), kItemArmor, "[info Armor]", "Chainmail");
             return LandSpeed(dwarf.get());
         },
         20},
        {"human fighter 1 in chainmail: land speed",
         [] {
             FCRef<DCharacter> human(NewCharacter({{"Fighter", 1}}, "Human", {.strength = 16}));
             Wear(human.get(), kItemArmor, "[info Armor]", "Chainmail");
             return LandSpeed(human.get());
         },
         20},
        {"human monk 5, unarmoured: land speed (fast movement)",
         [] {
             // 30 feet of base speed plus 10 for fast movement at 5th level gives the expected 40.
             FCRef<DCharacter> monk(NewCharacter({{"Monk", 5}}));
             return LandSpeed(monk.get());
         },
         40},
        {"fighter 1 in full plate: Swim takes the armour check penalty twice",
         [] {
             FCRef<DCharacter> fighter(NewCharacter({{"Fighter", 1}}, "Human", {.strength = 16}));
             Wear(fighter.get(), kItemArmor, "[info Armor]", "Full Plate");
             // Full plate's -6 check penalty counts twice for Swim (-12) and once for Climb (-6).
             return SkillMisc(fighter.get(), "Swim");
         },
         -12},
        {"fighter 1 in full plate: Climb takes it once",
         [] {
             FCRef<DCharacter> fighter(NewCharacter({{"Fighter", 1}}, "Human", {.strength = 16}));
             Wear(fighter.get(), kItemArmor, "[info Armor]", "Full Plate");
             return SkillMisc(fighter.get(), "Climb");
         },
         -6},
        {"human monk 5, Dex 14, Wis 16: armour class 10 + 2 + 3 + 1",
         [] {
             // 10 + Dex 14 gives 2 + Wis 16 gives 3 + the monk's 5th-level bonus of 1 gives 16.
             FCRef<DCharacter> monk(NewCharacter({{"Monk", 5}}, "Human", {.dexterity = 14, .wisdom = 16}));
             return monk->GetCharacterStat(kStatArmorClass);
         },
         16},
        {"the same monk whose Wisdom rises to 18 afterwards: 10 + 2 + 4 + 1",
         [] {
             FCRef<DCharacter> monk(NewCharacter({{"Monk", 5}}, "Human", {.dexterity = 14, .wisdom = 16}));
             // The Wisdom raised after setup must reach armour class without any further setup
             // call.
             DHandBook::SetCharacterAbilityStatBase(monk.get(), kAbilityWisdom, 18, false);
             return monk->GetCharacterStat(kStatArmorClass);
         },
         17},
        {"the same monk in leather armour: Dex and armour only",
         [] {
             FCRef<DCharacter> monk(NewCharacter({{"Monk", 5}}, "Human", {.dexterity = 14, .wisdom = 16}));
             // Armour removes the Wisdom and monk bonuses: 10 + 2 for Dex + 2 for leather gives
             // 14.
             Wear(monk.get(), kItemArmor, "[info Armor]", "Leather");
             return monk->GetCharacterStat(kStatArmorClass);
         },
         14},
        {"human monk 10, Wis 12: armour class 10 + 1 + 2",
         [] {
             // 10 + Wis 12 gives 1 + monk 10's bonus of 2 gives 13.
             FCRef<DCharacter> monk(NewCharacter({{"Monk", 10}}, "Human", {.wisdom = 12}));
             return monk->GetCharacterStat(kStatArmorClass);
         },
         13},
        {"paladin 4, Con 12, Cha 14: Fortitude 4 + 1 + Divine Grace 2",
         [] {
             // Base Fortitude 4 at paladin 4, Con 12 adds 1, Divine Grace adds Cha 14's 2: 7.
             FCRef<DCharacter> paladin(NewCharacter({{"Paladin", 4}}, "Human", {.constitution = 12, .charisma = 14}));
             return paladin->GetCharacterStat(kStatFortitude);
         },
         7},
        {"paladin 4, Cha 14: Will 1 + Divine Grace 2",
         [] {
             FCRef<DCharacter> paladin(NewCharacter({{"Paladin", 4}}, "Human", {.charisma = 14}));
             return paladin->GetCharacterStat(kStatWill);
         },
         3},
        {"paladin 1, Cha 14: no Divine Grace yet, Fortitude 2",
         [] {
             // Paladin 1's base Fortitude is 2 and Charisma adds nothing before Divine Grace.
             FCRef<DCharacter> paladin(NewCharacter({{"Paladin", 1}}, "Human", {.charisma = 14}));
             return paladin->GetCharacterStat(kStatFortitude);
         },
         2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.what;
}

TEST_F(RevisedRules, TheMonksUnarmedStrikeGrowsByLevel)
{
    const struct
    {
        int level;
        int count, die;
    } levels[] = {{1, 1, 6}, {5, 1, 8}, {8, 1, 10}, {12, 2, 6}};
    for (const auto& c : levels) {
        FCRef<DCharacter> monk(NewCharacter({{"Monk", c.level}}));
        // The unarmed item is only there after this call; the lookup then fills both
        // out-parameters, and only the plain one is checked.
        DHandBook::SetupUnarmedAttack(monk.get());
        DChosenItem* unarmed = nullptr;
        DChosenItem* masterwork = nullptr;
        monk->GetItemWithTypeAndInfoId(kItemWeapon, kWeaponUnarmed, &unarmed, &masterwork);
        ASSERT_NE(unarmed, nullptr) << "monk " << c.level;
        const auto* strike = dynamic_cast<const DWeaponInfo*>(unarmed->GetItemInfo());
        ASSERT_NE(strike, nullptr);
        EXPECT_EQ(strike->GetDamageValues().dieCount[0], c.count) << "monk " << c.level;
        EXPECT_EQ(strike->GetDamageValues().dieId[0], c.die) << "monk " << c.level;
    }
}

TEST_F(RevisedRules, TwoWeaponFightingWithALightOffHandWeaponCostsTwo)
{
    // Built by hand rather than through NewCharacter, so no class or race adds feats or bonuses:
    // base attack 6 and all scores 10 leave only the two-weapon penalty.
    FCRef<DCharacter> fighter(new DCharacter);
    fighter->SetSizeInfo(DDatabase::GetSizeInfo(kSizeMedium));
    for (int ability = 0; ability < kAbilityCount; ++ability)
        fighter->SetAbilityStatBase(ability, 10);
    fighter->AddProfFlag(1 | 2);
    fighter->SetCharacterStat(kStatBaseAttack, 6);
    const auto give = [&fighter](const char* name) {
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kItemWeapon, GuidOf("[info Weapons]", name)));
        return DHandBook::AddItemWithInfoToCharacter(fighter.get(), record.get(), 0, kSizeNone, true, true)->GetItemId();
    };
    // Both attacks are one-handed members of a pair; the main hand is told its partner is light,
    // the off hand that it is light itself.
    const quint32 pair = DOffenseItem::kFlagSeveral | DOffenseItem::kFlagOneHand;
    DOffenseItem main(DOffenseItem::kOffenseWeapon, give("Longsword"),
                      pair | DOffenseItem::kFlagMainHand | DOffenseItem::kFlagLightPartner);
    DOffenseItem off(DOffenseItem::kOffenseWeapon, give("Dagger"), pair | DOffenseItem::kFlagLight);
    FCRef<DChosenFeat> feat(new DChosenFeat(kFeatTwoWeaponFighting, QUuid(), QUuid(), QUuid()));
    // The feat goes on before either bonus is computed; with a light off-hand weapon both hands
    // then take -2 from base attack 6.
    fighter->AddFeat(feat.get());
    DOffenseBonusValues values;
    EXPECT_EQ(DHandBook::GetOffenseBonus(fighter.get(), &main, values, false, nullptr), 6 - 2);
    EXPECT_EQ(DHandBook::GetOffenseBonus(fighter.get(), &off, values, false, nullptr), 6 - 2);
}

TEST_F(RevisedRules, ClassesGrantTheirFeatsByLevel)
{
    const struct
    {
        const char* className;
        int level;
        const char* feat;
        bool granted;
    } cases[] = {{"Wizard", 1, "Scribe Scroll", true},
                 {"Sorcerer", 1, "Scribe Scroll", false},
                 {"Monk", 1, "Improved Unarmed Strike", true},
                 // One of the monk's 1st-level pick, chosen on the Feats page: not granted.
                 {"Monk", 1, "Stunning Fist", false},
                 {"Ranger", 1, "Track", true},
                 {"Ranger", 2, "Endurance", false},
                 {"Ranger", 3, "Endurance", true}};
    for (const auto& c : cases) {
        // Each case is a fresh character with only that class at that level, so a false means the
        // class does not grant the feat at that level.
        FCRef<DCharacter> character(NewCharacter({{c.className, c.level}}));
        EXPECT_EQ(HasFeat(character.get(), c.feat), c.granted) << c.className << " " << c.level << ": " << c.feat;
    }
}

TEST_F(RevisedRules, ARangersCombatStyleBringsItsFeatsLevelByLevel)
{
    const QUuid ranger = GuidOf("[info Class]", "Ranger");
    // The choice the ranger gains at 2nd level names the group of its options.
    std::unique_ptr<odbc::PreparedStatement> options(DDatabase::GetConnection()->prepareStatement(QStringLiteral(
        "SELECT d.FeatureId, d.DataGuid, d.GroupId FROM [info Dynamic Class Features] d, [info Class Features] c, "
        "[info Features] f WHERE c.ClassId=? AND c.FeatureId=f.Guid AND f.Name='Combat Style' AND d.GroupId=c.DataGuid "
        "AND d.FeatureId=?")));
    // Parameters bind by position: 1 is the class, 2 the archery feature.
    options->setString(1, ranger.toString());
    options->setString(2, GuidOf("[info Features]", "Archery Combat Style").toString());
    odbc::ResultSet* option = options->executeQuery();
    ASSERT_TRUE(option->next()) << "no archery option under the ranger's combat style";

    FCRef<DCharacter> character(NewCharacter({{"Ranger", 2}}));
    DCharacterClass* rangerClass = character->GetClassPointer(ranger);
    ASSERT_NE(rangerClass, nullptr);
    EXPECT_FALSE(HasFeat(character.get(), "Rapid Shot"));
    // Picked as the Features page picks it.
    FCRef<DChosenDynamicFeature> archery(new DChosenDynamicFeature(option->getGUID(3)));
    archery->SetFeatureGuid(option->getGUID(1));
    archery->SetFeatureDataGuid(option->getGUID(2));
    archery->SetClassGuid(ranger);
    // Once picked at 2nd level the style grants Rapid Shot at once, and only the archery style's
    // feats.
    DHandBook::AddChosenFeature(character.get(), rangerClass, archery);
    EXPECT_TRUE(HasFeat(character.get(), "Rapid Shot"));
    EXPECT_FALSE(HasFeat(character.get(), "Two-Weapon Fighting"));
    EXPECT_FALSE(HasFeat(character.get(), "Manyshot"));
    // Each level repeats the editor's step, adding history and then running setup; by ranger 6
    // Manyshot comes, Improved Precise Shot not yet.
    for (int level = 3; level <= 6; ++level) {
        character->AddHistory(ranger, 1.0f);
        DHandBook::CharacterSetup(character.get(), false);
    }
    EXPECT_TRUE(HasFeat(character.get(), "Rapid Shot"));
    EXPECT_TRUE(HasFeat(character.get(), "Manyshot"));
    EXPECT_FALSE(HasFeat(character.get(), "Improved Precise Shot"));
}

TEST_F(RevisedRules, SkillsClassSkillsAndSpellTexts)
{
    const struct
    {
        const char* skill;
        bool untrained;
    } skills[] = {{"Perform", true}, {"Craft", true},           {"Swim", true}, {"Knowledge", false}, {"Profession", false},
                  {"Tumble", false}, {"Sleight of Hand", false}};
    for (const auto& c : skills) {
        const DSkillInfo* info = DDatabase::GetSkillInfo(GuidOf("[info Skill]", c.skill));
        ASSERT_NE(info, nullptr) << c.skill;
        // Perform, Craft and Swim may be used untrained; Knowledge, Profession, Tumble and Sleight
        // of Hand may not.
        EXPECT_EQ(info->GetUseUntrained(), c.untrained) << c.skill;
    }
    // Every spell and power has its short text.
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    // SUM over a comparison counts the rows where it holds; a NULL HelpText counts in neither sum,
    // so all three equal 1011 only when every row has text beginning with a school or a
    // discipline.
    odbc::ResultSet* spells = statement->executeQuery(
        QStringLiteral("SELECT COUNT(*), SUM(HelpText<>''), SUM(HelpText LIKE 'School: %' OR HelpText LIKE 'Discipline: %') "
                       "FROM [info Spell]"));
    ASSERT_TRUE(spells->next());
    EXPECT_EQ(spells->getLong(1), 1011);
    EXPECT_EQ(spells->getLong(2), 1011);
    EXPECT_EQ(spells->getLong(3), 1011);
    // Class skills to pick: none for a class with its own list, ten for the expert.
    const struct
    {
        const char* className;
        int pick;
    } classes[] = {{"Barbarian", 0}, {"Bard", 0},   {"Cleric", 0}, {"Druid", 0},    {"Fighter", 0}, {"Monk", 0},
                   {"Paladin", 0},   {"Ranger", 0}, {"Rogue", 0},  {"Sorcerer", 0}, {"Wizard", 0},  {"Expert", 10}};
    for (const auto& c : classes) {
        const DClassInfo* info = Class::getInfo(GuidOf("[info Class]", c.className));
        ASSERT_NE(info, nullptr) << c.className;
        // Twelve classes checked: ten is the expert's pick; every other one has its own list and
        // picks none.
        EXPECT_EQ(info->GetNumClassSkills(), c.pick) << c.className;
    }
}

TEST_F(RevisedRules, AnEldritchKnightCastsThirdLevelArcaneSpellsAndUsesMartialWeapons)
{
    const QUuid knight = GuidOf("[info Class]", "Eldritch Knight");
    const QUuid wizard = GuidOf("[info Class]", "Wizard");
    // A null guid means the class is missing, and every case below would then test nothing.
    ASSERT_FALSE(knight.isNull());
    // "3rd-level arcane spells": a wizard casts the levels his class table gives him (3rd from
    // his 5th level on), whatever his spellbook holds.
    const struct
    {
        std::initializer_list<std::pair<const char*, int>> levels;
        const char* spell;
        int spellLevel;
        bool met;
    } cases[] = {{{{"Fighter", 1}}, nullptr, 0, false},
                 {{{"Fighter", 6}}, nullptr, 0, false},
                 {{{"Wizard", 5}}, "Fireball", 3, false},
                 {{{"Wizard", 4}, {"Fighter", 2}}, "Web", 2, false},
                 {{{"Wizard", 5}, {"Fighter", 1}}, "Web", 2, true},
                 {{{"Wizard", 5}, {"Fighter", 1}}, "Fireball", 3, true}};
    for (const auto& c : cases) {
        // Intelligence 16 keeps the wizard's casting from resting on his ability score.
        FCRef<DCharacter> character(NewCharacter(c.levels, "Human", {.intelligence = 16}));
        // The spell is added as a free known wizard spell at the given level, so the cases can
        // show that the spellbook alone does not meet the requirement.
        if (c.spell != nullptr) {
            FCRef<DChosenSpell> spell(new DChosenSpell(GuidOf("[info Spell]", c.spell), wizard));
            spell->SetSpellLevel(c.spellLevel);
            spell->SetPurchaseType(DChosenSpell::kPurchaseFree);
            DHandBook::AddSpellKnown(character.get(), spell);
        }
        QStringList lines;
        // Wizard 5 alone fails for want of martial weapons; wizard 4 with fighter 2 has both but
        // only 2nd-level spells; wizard 5 with fighter 1 passes whether his book holds Web or
        // Fireball.
        EXPECT_EQ(Class::areRequirementsMet(character.get(), knight, &lines), c.met)
            << (c.spell != nullptr ? c.spell : "") << "\n"
            << lines.join(QLatin1Char('\n')).toStdString();
        // What the class asks for: martial weapons and 3rd-level arcane spells.
        EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QLatin1String("Martial Weapon Proficiency")));
        // The requirement lines are filled whether or not they are met, so both texts appear in
        // every case.
        EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QLatin1String("Spellcasting:3rd-level arcane")));
    }
}

TEST_F(RevisedRules, WeaponFeatsNameWeaponsOnly)
{
    // The weapons the weapon feats offer: every weapon that counts as no other.
    QStringList offered;
    // InitializeListOfType resets the walk that NextObjectInList continues; both calls must name
    // the same list.
    DDatabase::InitializeListOfType(3);
    FCObject* object = nullptr;
    // Objects that are not DWeaponInfo are skipped, and so is any weapon whose acts-as id is set.
    while (DDatabase::NextObjectInList(3, &object))
        if (const auto* weapon = dynamic_cast<DWeaponInfo*>(object); weapon != nullptr && weapon->GetActsAsWeaponId().isNull())
            offered << QString(weapon->GetItemName());
    for (const char* weapon : {"Longsword", "Longbow", "Dagger", "Unarmed Strike", "Crossbow, Light"})
        EXPECT_TRUE(offered.contains(QLatin1String(weapon))) << weapon;
    // Every offered name is checked against each fragment, so one ammunition or special-material
    // variant that counts as no other weapon fails the test.
    for (const QString& name : offered)
        for (const char* word : {"Arrow", "Bolt", "Bullet", "Adamantine", "Cold Iron", "Silver", "Flame Tongue"})
            EXPECT_FALSE(name.contains(QLatin1String(word))) << name.toStdString();
    // Arrows count as the bow they are shot from.
    const DWeaponInfo* arrows = DDatabase::GetWeaponInfo(GuidOf("[info Weapons]", "Arrows (20)"));
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->GetActsAsWeaponId(), GuidOf("[info Weapons]", "Longbow"));
    const DWeaponInfo* adamantine = DDatabase::GetWeaponInfo(GuidOf("[info Weapons]", "Adamantine Battleaxe"));
    ASSERT_NE(adamantine, nullptr);
    EXPECT_EQ(adamantine->GetActsAsWeaponId(), GuidOf("[info Weapons]", "Battleaxe"));
}

// Jump takes the land speed in the revised rules, and the character's output writes the same
// total the Skills page shows.
TEST_F(RevisedRules, JumpTakesTheSpeedInEveryFigure)
{
    // The set guid the monsters are found under; the dragon test uses the same one.
    const QUuid fauna = QUuid::fromString(QStringLiteral("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}"));
    FCRef<DCharacter> dwarf(NewCharacter({{"Fighter", 1}}, "Dwarf", Abilities{14, 10, 10, 10, 10, 10}));
    FCRef<DCharacter> human(NewCharacter({{"Fighter", 1}}, "Human", Abilities{14, 10, 10, 10, 10, 10}));
    DFileObject* cheetahFile = DObjectManager::FindObject(kObjectSetMonsters, FCString("Cheetah"), fauna);
    ASSERT_NE(cheetahFile, nullptr);
    FCRef<DCharacter> cheetah(DCharacter::CreateFromFile(cheetahFile->GetAccessFilePath(), false, nullptr));
    ASSERT_NE(cheetah, nullptr);
    struct Case
    {
        const char* name;
        DCharacter* creature;
        int speed;
        int modifier;
    } const cases[] = {{"dwarf", dwarf.get(), 20, -6}, {"human", human.get(), 30, 0}, {"cheetah", cheetah.get(), 50, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* land = dynamic_cast<const DAdjChosenSpeed*>(c.creature->GetSpeedPointer(DChosenSpeed::kLandSpeed));
        ASSERT_NE(land, nullptr);
        ASSERT_EQ(land->GetAdjSpeedValue(), c.speed);
        EXPECT_EQ(DHandBook::ComputeSkillSpeedModifier(c.creature, kSkillJump), c.modifier);
        DChosenSkill* jump = DHandBook::AddSkill(c.creature, kSkillJump, QUuid(), 1, 0.0f, false);
        ASSERT_NE(jump, nullptr);
        // The Skills page total is the skill's own bonus plus the speed modifier, which
        // GetTotalBonus does not hold here.
        const float page = jump->GetTotalBonus() + float(c.modifier);

        // The sheet and stat block add the rank, ability and misc modifiers of the output.
        QString xml;
        {
            QTextStream stream(&xml);
            writeSkillsXML(c.creature, stream, -2, nullptr);
        }
        const int at = xml.indexOf(QStringLiteral("<name>Jump</name>"));
        ASSERT_GE(at, 0);
        // The element runs from the Jump name to the next closing skill tag, so modifiers of later
        // skills are not summed.
        const QString element = xml.mid(at, xml.indexOf(QStringLiteral("</skill>"), at) - at);
        float total = 0.0f;
        // Misc holds the parts it adds up.
        const QRegularExpression modifier(QStringLiteral("<modifier name=\"(rank|ability|misc)\" value=\"([-0-9.]+)\"/?>"));
        for (auto match = modifier.globalMatch(element); match.hasNext();)
            total += match.next().captured(2).toFloat();
        EXPECT_EQ(total, page) << element.toStdString();
        // A speed element is written only when the modifier is not 0, so the human has none.
        EXPECT_EQ(element.contains(QStringLiteral("<modifier name=\"speed\"")), c.modifier != 0);
    }
}

// A monster advanced by hit dice gains an ability increase at every fourth hit die it reaches
// beyond its race's (the revised rules; none under the earlier ones), and loses it with them.
TEST_F(RevisedRules, AMonsterAdvancedByHitDiceGainsAnAbilityIncreaseEveryFourth)
{
    const QUuid fauna = QUuid::fromString(QStringLiteral("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}"));
    DFileObject* file = DObjectManager::FindObject(kObjectSetMonsters, FCString("Dragon, Red, Adult"), fauna);
    ASSERT_NE(file, nullptr);
    struct Case
    {
        int gameStyle;
        float to;
        int strength;
        int earned;
    } const cases[] = {{1, 22.0f, 33, 0}, {1, 23.0f, 33, 0}, {1, 24.0f, 34, 1}, {0, 24.0f, 33, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gameStyle) + ": " + std::to_string(int(c.to)) + " HD");
        // Set before the file loads, so the character is built and advanced under that style.
        DDatabase::gameStyle = c.gameStyle;
        FCRef<DCharacter> dragon(DCharacter::CreateFromFile(file->GetAccessFilePath(), false, nullptr));
        ASSERT_NE(dragon, nullptr);
        ASSERT_EQ(dragon->GetRaceClassPointer()->GetLevel(), 22.0f);
        ASSERT_EQ(dragon->GetAbilityStat(kAbilityStrength), 33);
        // Marks every part of the character as changed before the advance, so nothing derived
        // stays from before it.
        dragon->AddChangeFlag(DCharacter::kChangeEverything);
        DHandBook::AdvanceCharacterWithHD(dragon.get(), 22.0f, c.to, false);
        EXPECT_EQ(dragon->GetRaceClassPointer()->GetLevel(), c.to);
        EXPECT_EQ(dragon->GetAbilityStat(kAbilityStrength), c.strength);
        EXPECT_EQ(dragon->GetCharacterStat(kStatEarnedAbilityPoints), c.earned);
        EXPECT_EQ(dragon->GetTotalEarnedAbilityStats(), c.earned);
        // Back to its own hit dice: the increase goes with the dice that gave it.
        DHandBook::AdvanceCharacterWithHD(dragon.get(), c.to, 22.0f, false);
        EXPECT_EQ(dragon->GetAbilityStat(kAbilityStrength), 33);
        EXPECT_EQ(dragon->GetCharacterStat(kStatEarnedAbilityPoints), 0);
        EXPECT_EQ(dragon->GetTotalEarnedAbilityStats(), 0);
    }
}

} // namespace

} // namespace revised_rules_test
