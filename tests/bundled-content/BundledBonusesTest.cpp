// The numbers the bundled bonus tables give: feats, worn magic items, armour and weapon abilities,
// kits, constructs' size and cursed treasure, on characters built as the program builds them and
// on the bundled monsters and treasure.
#include "tests/bundled-content/StagedWorld.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutputXML.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DTreasureGenerator.h"
#include "System/DOptions.h"
#include "System/FCObject.h"
#include "System/FCRandom.h"
#include "System/FCReport.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"
#include "core/records/DCursedData.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DItem.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace bundled_bonuses_test {

namespace {

QString Stage() { return StagedWorld::Stage(); }


// The first column of the first row of a query with one text parameter, read through the
// program's own connection; stored names keep apostrophes as backticks.
QString Scalar(const QString& sql, const QString& text)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(sql));
    // The only placeholder is bound here; an apostrophe becomes a backtick before binding, so
    // "Thieves' Tools" is looked up as "Thieves` Tools", the form the rows are stored in.
    statement->setString(1, QString(text).replace(QLatin1Char('\''), QLatin1Char('`')));
    odbc::ResultSet* row = statement->executeQuery();
    // With no matching row the result is an empty string, which callers turn into a null QUuid or,
    // through toInt, into 0.
    return row->next() ? row->getString(1) : QString();
}

// The table name is spliced into the brackets while the name is bound as a parameter; an unknown
// name gives a null QUuid, which later shows up as a failed assertion or a null item.
QUuid GuidNamed(const char* table, const QString& name)
{
    return QUuid::fromString(Scalar(QStringLiteral("SELECT Guid FROM [%1] WHERE Name=?").arg(QLatin1String(table)), name));
}

// Linear scan of the character's skill set by exact description, skipping null entries; returns
// the first match, or nullptr when the skill is not listed.
DChosenSkill* FindSkill(DCharacter* character, const QString& name)
{
    FCPointerSet<DChosenSkill>& skills = character->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    while (skills.NextObject(skill, cursor))
        if (skill != nullptr && QString(skill->GetSkillDescription()) == name)
            return skill;
    return nullptr;
}

// A skill's total; a skill the character does not list yet ("Perform (Sing)") is listed first,
// as buying a rank lists it.
int SkillTotal(DCharacter* character, const QString& name)
{
    // Worked example for "Perform (Sing)": open is 7, so the skill row is looked up as "Perform",
    // and mid(9) gives "Sing)", which chopped(1) turns into the sub-skill name "Sing". A name
    // without " (" uses the whole name and a null sub-skill id.
    if (FindSkill(character, name) == nullptr) {
        const int open = name.indexOf(QLatin1String(" ("));
        const QUuid skill = GuidNamed("info Skill", open < 0 ? name : name.left(open));
        const QUuid sub = open < 0 ? QUuid()
                                   : QUuid::fromString(Scalar(QStringLiteral("SELECT SubGuid FROM [info Skill Sub] WHERE Name=?"),
                                                              name.mid(open + 2).chopped(1)));
        DHandBook::AddSkill(character, skill, sub, 1, 0.0f, true);
    }
    // The skill is looked up again because AddSkill changes the set; -1000 lies far outside any
    // tested difference, so a skill that still cannot be found makes the comparison fail visibly.
    const DChosenSkill* skill = FindSkill(character, name);
    return skill != nullptr ? int(skill->GetTotalBonus()) : -1000;
}

using Measure = std::function<int(DCharacter*)>;

// Reads the stored statistic as it stands, without recomputing it; tests rely on the handbook
// calls they make having already updated it.
Measure Stat(int index)
{
    return [index](DCharacter* c) { return c->GetCharacterStat(index); };
}

Measure SkillOf(const char* name)
{
    // The name pointer is captured as is, so it must outlive the Measure; every caller passes a
    // string literal.
    return [name](DCharacter* c) { return SkillTotal(c, QString::fromLatin1(name)); };
}

// A save as the character page shows it: the page sums the parts again after every change.
Measure Save(DSaveType save)
{
    return [save](DCharacter* c) {
        DHandBook::ComputeAndSetSavingThrows(c, save);
        // The statistic is found by offset from kStatFortitude, which assumes the three save
        // statistics are laid out in the same order as DSaveType; for example, a save value of 2
        // reads kStatFortitude + 2.
        return c->GetCharacterStat(DCharStatType(int(kStatFortitude) + int(save)));
    };
}

Measure Ability(int ability)
{
    // Returns the ability score itself, not its modifier; the belt case therefore expects the full
    // +4.
    return [ability](DCharacter* c) { return c->GetAbilityStat(ability); };
}

// The fixture's helpers are static and build everything afresh, so each case starts from a new
// character and no bonus carries over from an earlier case.
class BundledBonuses : public StagedWorldTest
{
protected:
    // A 1st-level human fighter with average hit points, set up as New Character does.
    static FCRef<DCharacter> Fighter()
    {
        DFileObject* human = DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore);
        // Without the core Human race there is nothing to build; callers treat the null result as
        // a failed ASSERT_NE.
        if (human == nullptr)
            return nullptr;
        FCRef<DCharacter> character(new DCharacter);
        character->AddCharacterFlag(1);
        DHandBook::SetupCharacterWithRace(character.get(), human);
        // The class history is added before CharacterSetup, so the setup computes hit points,
        // saves and skills with both the race and the Fighter level in place.
        character->AddHistory(GuidNamed("info Class", QStringLiteral("Fighter")), 1.0f);
        DHandBook::CharacterSetup(character.get(), true);
        return character;
    }

    // An item bought for free on the equipment page, and put on unless only carried.
    static DChosenItem* Buy(DCharacter* character, DItemInfo* record, bool wear)
    {
        // A record that could not be built gives nullptr here instead of a crash, so a missing
        // database row becomes a failed assertion in the caller.
        if (record == nullptr)
            return nullptr;
        DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(character, record, 0, kSizeNone, true, true);
        // Without wear the item stays in the inventory unequipped; the weapon and kit tests use
        // this, and the kit test later changes its carrying status itself.
        if (item != nullptr && wear)
            DHandBook::EquipItem(character, item, true);
        return item;
    }
    static DChosenItem* Wear(DCharacter* character, DItemType type, const char* table, const QString& name)
    {
        // The record is built from the guid of the named row in the given table; an unknown name
        // gives a null guid, which the row lookup cannot match.
        const FCRef<DItemInfo> record(DHandBook::BuildItemInfo(type, GuidNamed(table, name)));
        return Buy(character, record.get(), true);
    }

    // A custom magic weapon or armour with special abilities, as the magic item form makes it.
    static DCustomMagicItemInfo* Custom(DItemType type, const char* table, const char* base, int enhancement,
                                        const char* abilityTable, std::initializer_list<const char*> abilities)
    {
        // Returned as a raw pointer; every caller wraps it in an FCRef straight away.
        auto* custom = new DCustomMagicItemInfo;
        // Any type other than kItemWeapon is treated as custom armour.
        custom->SetMagicType(type == kItemWeapon ? kMagicCustomWeapon : kMagicCustomArmor);
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(type, GuidNamed(table, QString::fromLatin1(base))));
        custom->SetItemInfo(record.get());
        custom->SetEnhanceBonus(0, enhancement);
        // Each ability is found by name in the given special-ability table and added by its
        // integer Id; an unknown name reads as an empty string and so as Id 0.
        for (const char* ability : abilities)
            custom->AddSpecialAbility(Scalar(QStringLiteral("SELECT Id FROM [%1] WHERE Name=?").arg(QLatin1String(abilityTable)),
                                             QString::fromLatin1(ability))
                                          .toInt(),
                                      0, 0, 0);
        return custom;
    }

    static DCharacter* Monster(const QString& file)
    {
        // The file name is given without extension; the path is the staged Core Fauna Register
        // folder plus the name plus ".mon".
        return DCharacter::CreateFromFile(
            FCString(Stage() + QStringLiteral("/Core/Monsters/Fauna Register/") + file + QStringLiteral(".mon")), false, nullptr);
    }
};

TEST_F(BundledBonuses, FeatsAddTheirNumbersToANewCharacter)
{
    struct Case
    {
        const char* feat;
        const char* skillTarget;
        const char* what;
        Measure measure;
        int change;
    } const cases[] = {
        {"Improved Initiative", nullptr, "initiative", Stat(kStatInitiative), 4},
        {"Alertness", nullptr, "Listen", SkillOf("Listen"), 2},
        {"Alertness", nullptr, "Spot", SkillOf("Spot"), 2},
        {"Skill Focus", "Climb", "Climb", SkillOf("Climb"), 3},
        {"Skill Focus", "Climb", "Swim, another skill", SkillOf("Swim"), 0},
        {"Iron Will", nullptr, "Will", Stat(kStatWill), 2},
        {"Great Fortitude", nullptr, "Fortitude", Stat(kStatFortitude), 2},
        {"Lightning Reflexes", nullptr, "Reflex", Stat(kStatReflex), 2},
        {"Lightning Reflexes", nullptr, "Will, another save", Stat(kStatWill), 0},
        {"Toughness", nullptr, "hit points", Stat(kStatHitPoints), 3},
        {"Stealthy", nullptr, "Move Silently", SkillOf("Move Silently"), 2},
        // A skill only taken as one of its kinds gets the bonus on each kind.
        {"Epic Reputation", nullptr, "Perform (Sing)", SkillOf("Perform (Sing)"), 4},
        // A bonus against one opponent only is no number of the sheet.
        {"Dodge", nullptr, "armour class", Stat(kStatArmorClass), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.feat) + ": " + c.what);
        FCRef<DCharacter> fighter = Fighter();
        ASSERT_NE(fighter, nullptr);
        // The baseline is taken with the same Measure, so a SkillOf measure has already listed the
        // skill before the feat is added; the difference then isolates the feat's bonus.
        const int before = c.measure(fighter.get());
        const QUuid feat = GuidNamed("info Feat", QString::fromLatin1(c.feat));
        ASSERT_FALSE(feat.isNull());
        // Only Skill Focus names a target skill; the other feats get a null target.
        const QUuid target = c.skillTarget != nullptr ? GuidNamed("info Skill", QString::fromLatin1(c.skillTarget)) : QUuid();
        const FCRef<DChosenFeat> chosen(new DChosenFeat(feat, target, QUuid(), QUuid()));
        DHandBook::AddFeat(fighter.get(), true, chosen);
        // For example, Skill Focus targeted at Climb must raise Climb by 3 while Swim, measured on
        // its own fresh fighter, stays unchanged.
        EXPECT_EQ(c.measure(fighter.get()) - before, c.change);
    }
}

TEST_F(BundledBonuses, WornMagicItemsAddTheirBonusesUnderTheStackingRule)
{
    struct Worn
    {
        DItemType type;
        const char* table;
        const char* name;
    };
    const Worn protection1{kItemRing, "info Rings", "Ring of Protection +1"};
    const Worn protection2{kItemRing, "info Rings", "Ring of Protection +2"};
    const Worn amulet{kItemWondrous, "info Wondrous Items", "Amulet of Natural Armor +2"};
    const Worn cloak{kItemWondrous, "info Wondrous Items", "Cloak of Resistance +1"};
    const Worn belt{kItemWondrous, "info Wondrous Items", "Belt of Giant Strength +4"};
    const Worn bracers{kItemWondrous, "info Wondrous Items", "Bracers of Armor +3"};
    const Worn boots{kItemWondrous, "info Wondrous Items", "Boots of Elvenkind"};
    const Worn prism{kItemWondrous, "info Wondrous Items", "Ioun Stone, Dusty Rose Prism"};
    const Worn rod{kItemRod, "info Rods", "Rod of Alertness"};
    struct Case
    {
        std::vector<Worn> items;
        const char* what;
        Measure measure;
        int change;
    } const cases[] = {
        {{protection2}, "deflection to armour class", Stat(kStatArmorClass), 2},
        {{protection1, protection2}, "two deflection bonuses: the larger", Stat(kStatArmorClass), 2},
        {{amulet}, "natural armour", Stat(kStatArmorClass), 2},
        {{amulet, protection2}, "natural armour and deflection", Stat(kStatArmorClass), 4},
        {{cloak}, "Fortitude", Save(kSaveFortitude), 1},
        {{cloak}, "Reflex", Save(kSaveReflex), 1},
        {{cloak}, "Will", Save(kSaveWill), 1},
        {{belt}, "Strength", Ability(kAbilityStrength), 4},
        {{bracers}, "armour bonus", Stat(kStatArmorClass), 3},
        {{boots}, "Move Silently", SkillOf("Move Silently"), 5},
        {{prism}, "insight to armour class", Stat(kStatArmorClass), 1},
        {{rod}, "initiative", Stat(kStatInitiative), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FCRef<DCharacter> fighter = Fighter();
        ASSERT_NE(fighter, nullptr);
        const int before = c.measure(fighter.get());
        // The items of a case are worn in order on the same fighter; a failure prints the item's
        // name. Two deflection rings give +2, not +3, while the amulet's natural armour and a
        // ring's deflection are of different kinds and add up to +4.
        for (const Worn& worn : c.items)
            ASSERT_NE(Wear(fighter.get(), worn.type, worn.table, QString::fromLatin1(worn.name)), nullptr) << worn.name;
        EXPECT_EQ(c.measure(fighter.get()) - before, c.change);
    }
}

// An amulet's natural armour enhances the creature's own: an ogre's +5 and a dragon disciple's
// growing hide add to it, whichever comes first.
TEST_F(BundledBonuses, AnAmuletOfNaturalArmorAddsToTheCreaturesOwn)
{
    FCRef<DCharacter> ogre(Monster(QStringLiteral("Ogre")));
    ASSERT_NE(ogre, nullptr);
    const int ogreBefore = ogre->GetCharacterStat(kStatArmorClass);
    ASSERT_NE(Wear(ogre.get(), kItemWondrous, "info Wondrous Items", QStringLiteral("Amulet of Natural Armor +2")), nullptr);
    EXPECT_EQ(ogre->GetCharacterStat(kStatArmorClass), ogreBefore + 2);
    // The stored natural armour stays at the ogre's own 5 even though armour class rose by 2, so
    // the amulet's enhancement is counted apart from that statistic.
    EXPECT_EQ(ogre->GetCharacterStat(kStatNaturalArmor), 5);

    FCRef<DCharacter> fighter = Fighter();
    ASSERT_NE(fighter, nullptr);
    const int before = fighter->GetCharacterStat(kStatArmorClass);
    ASSERT_NE(Wear(fighter.get(), kItemWondrous, "info Wondrous Items", QStringLiteral("Amulet of Natural Armor +2")), nullptr);
    // What a level of a class with a natural armour increase does.
    DHandBook::UpdateNaturalArmorBonus(fighter.get(), 1, true);
    // The expected rise of 3 is the amulet's 2 plus the 1 from the natural armour increase.
    EXPECT_EQ(fighter->GetCharacterStat(kStatArmorClass), before + 3);
}

TEST_F(BundledBonuses, TakingOffARingTakesItsBonusAway)
{
    FCRef<DCharacter> fighter = Fighter();
    ASSERT_NE(fighter, nullptr);
    const int before = fighter->GetCharacterStat(kStatArmorClass);
    DChosenItem* ring = Wear(fighter.get(), kItemRing, "info Rings", QStringLiteral("Ring of Protection +2"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(fighter->GetCharacterStat(kStatArmorClass), before + 2);
    DHandBook::UnEquipItem(fighter.get(), ring, true);
    // Unequipping must bring armour class back exactly to the value it had before the ring was
    // worn, with no leftover deflection.
    EXPECT_EQ(fighter->GetCharacterStat(kStatArmorClass), before);
}

TEST_F(BundledBonuses, ArmourAbilitiesAddToSkillsAndWeaponAbilitiesToTheDamageText)
{
    struct Case
    {
        const char* what;
        std::initializer_list<const char*> abilities;
        const char* damage;
    } const weapons[] = {
        {"plain +1", {}, "1d8+1"},
        {"flaming", {"Flaming"}, "1d8+1+1d6"},
        {"flaming and frost add up", {"Flaming", "Frost"}, "1d8+1+2d6"},
        {"shock", {"Shock"}, "1d8+1+1d6"},
        // Holy hurts evil foes only: the text of the ability says so, the damage text does not.
        {"holy", {"Holy"}, "1d8+1"},
    };
    for (const Case& c : weapons) {
        SCOPED_TRACE(c.what);
        FCRef<DCharacter> fighter = Fighter();
        ASSERT_NE(fighter, nullptr);
        // Every case uses a +1 longsword; only the list of special abilities differs.
        const FCRef<DCustomMagicItemInfo> sword(
            Custom(kItemWeapon, "info Weapons", "Longsword", 1, "Table 8-15 and 8-16 Special Abilities", c.abilities));
        // The sword is bought but not equipped; the damage string is built from the offense item
        // that refers to it by id.
        DChosenItem* item = Buy(fighter.get(), sword.get(), false);
        ASSERT_NE(item, nullptr);
        DOffenseItem attack(DOffenseItem::kOffenseWeapon, item->GetItemId(), 1);
        // The fighter's Strength modifier stands between the dice and the bonus dice.
        const int strength = DHandBook::GetAbilityModifier(fighter->GetAbilityStat(kAbilityStrength));
        // The table writes damage as if the Strength modifier were 0. For example, a Strength
        // modifier of +2 turns "1d8+1+1d6" into "1d8+3+1d6", since only the "1d8+1" prefix is
        // rewritten.
        const QString expected = QString::fromLatin1(c.damage).replace(
            QLatin1String("1d8+1"), QStringLiteral("1d8%1").arg(QString(FCString::numberWithSign(1 + strength))));
        EXPECT_EQ(QString(DHandBook::BuildOffenseDamageString(fighter.get(), &attack)), expected);
    }

    struct ArmorCase
    {
        const char* ability;
        const char* skill;
        int change;
    } const armors[] = {
        {"Shadow", "Hide", 5},
        {"Shadow (Improved)", "Hide", 10},
        {"Silent moves", "Move Silently", 5},
        {"Slick (Greater)", "Escape Artist", 15},
    };
    for (const ArmorCase& c : armors) {
        SCOPED_TRACE(c.ability);
        FCRef<DCharacter> fighter = Fighter();
        ASSERT_NE(fighter, nullptr);
        const FCRef<DCustomMagicItemInfo> armor(
            Custom(kItemArmor, "info Armor", "Leather", 1, "Table 8-6 and 8-7 Special Abilities", {c.ability}));
        // The skill total is read before the armour is bought, which also lists the skill, so the
        // difference measures only the worn armour.
        const int before = SkillTotal(fighter.get(), QString::fromLatin1(c.skill));
        ASSERT_NE(Buy(fighter.get(), armor.get(), true), nullptr);
        // For example, Shadow (Improved) must raise Hide by 10 on a fighter wearing the armour.
        EXPECT_EQ(SkillTotal(fighter.get(), QString::fromLatin1(c.skill)) - before, c.change);
    }
}

TEST_F(BundledBonuses, KitsAndToolsCarriedChangeTheirSkills)
{
    struct Case
    {
        const char* goods;
        const char* skill;
        int missing;
        int carried;
    } const cases[] = {
        {"Climber's Kit", "Climb", 0, 2},
        {"Healer's Kit", "Heal", 0, 2},
        {"Disguise Kit", "Disguise", 0, 2},
        {"Alchemist's Lab", "Craft (Alchemy)", 0, 2},
        // Without thieves' or artisan's tools the work is done with improvised ones.
        {"Thieves' Tools", "Open Lock", -2, 0},
        {"Thieves' Tools", "Disable Device", -2, 0},
        {"Artisan's Tools (Blacksmithing)", "Craft (Blacksmithing)", -2, 0},
        // A magnifying glass helps with small things only: its text says so.
        {"Magnifying Glass", "Appraise", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        FCRef<DCharacter> fighter = Fighter();
        ASSERT_NE(fighter, nullptr);
        const QString skill = QString::fromLatin1(c.skill);
        // The base is the skill total with the skill's misc modifier taken out, so each later
        // difference reads as that misc modifier: -2 for improvised tools, 0 otherwise.
        const int base = SkillTotal(fighter.get(), skill) -
                         (FindSkill(fighter.get(), skill) != nullptr ? FindSkill(fighter.get(), skill)->GetMiscMod() : 0);
        // Before anything is bought, the difference must already equal the penalty for having no
        // kit.
        EXPECT_EQ(SkillTotal(fighter.get(), skill) - base, c.missing);
        const FCRef<DItemInfo> goods(DHandBook::BuildItemInfo(kItemGoods, GuidNamed("info Goods", QString::fromLatin1(c.goods))));
        // The kit is bought without being equipped, and at this point it does not count as
        // carried.
        DChosenItem* kit = Buy(fighter.get(), goods.get(), false);
        ASSERT_NE(kit, nullptr);
        // Bought but left behind, the kit does not help yet.
        EXPECT_EQ(SkillTotal(fighter.get(), skill) - base, c.missing);
        // Only carrying the kit changes the skill. Thieves' Tools go from -2 to 0, because the
        // improvised-tools penalty goes away; a Climber's Kit goes from 0 to +2.
        DHandBook::ToggleItemCarryingStatus(fighter.get(), kit, true);
        EXPECT_EQ(SkillTotal(fighter.get(), skill) - base, c.carried);
    }
}

TEST_F(BundledBonuses, TheCharacterSheetListsTheBonusesOfProtectiveItems)
{
    FCRef<DCharacter> fighter = Fighter();
    ASSERT_NE(fighter, nullptr);
    ASSERT_NE(Wear(fighter.get(), kItemRing, "info Rings", QStringLiteral("Ring of Protection +2")), nullptr);
    ASSERT_NE(Wear(fighter.get(), kItemWondrous, "info Wondrous Items", QStringLiteral("Amulet of Natural Armor +2")), nullptr);
    QString xml;
    QTextStream stream(&xml);
    // The combat section of the character sheet is written into the string through the stream.
    writeCombatXML(fighter.get(), stream, -2, nullptr);
    // The text stream buffers its output, so it is flushed before the string is searched.
    stream.flush();
    // section(name, 1) keeps everything after the first mention of the ring, and the second
    // section cuts at the next closing protective-item tag, which leaves just that item's fragment
    // to search.
    const QString ring =
        xml.section(QStringLiteral("Ring of Protection +2"), 1).section(QStringLiteral("</protective-item>"), 0, 0);
    EXPECT_TRUE(ring.contains(QStringLiteral("<bonus name=\"Deflection\" value=\"+2\"/>"))) << qPrintable(ring);
    const QString amulet =
        xml.section(QStringLiteral("Amulet of Natural Armor +2"), 1).section(QStringLiteral("</protective-item>"), 0, 0);
    EXPECT_TRUE(amulet.contains(QStringLiteral("<bonus name=\"Natural Armor\" value=\"+2\"/>"))) << qPrintable(amulet);
    // The amulet's +2 is shown as natural armour; only the ring's +2 is left as magic.
    const QString armorClass = xml.section(QStringLiteral("<armor-class>"), 1).section(QStringLiteral("</armor-class>"), 0, 0);
    EXPECT_TRUE(armorClass.contains(QStringLiteral("<modifier name=\"natural\" value=\"2\"/>"))) << qPrintable(armorClass);
    EXPECT_TRUE(armorClass.contains(QStringLiteral("<modifier name=\"magic\" value=\"2\"/>"))) << qPrintable(armorClass);
}

TEST_F(BundledBonuses, BundledMonstersCarryTheirFeatsAndSizeHitPoints)
{
    // Each block's numbers, as the statistics block gives them.
    struct Case
    {
        const char* file;
        int hitPoints;
        int initiative;
        int fortitude;
        int reflex;
        int will;
        int sizeHitPoints;
    } const cases[] = {
        // Improved Initiative and Lightning Reflexes.
        {"Allip", 26, 5, 1, 4, 4, 0},
        // Alertness, Improved Initiative and Iron Will.
        {"Ettin", 65, 3, 9, 2, 5, 0},
        // Alertness, Great Fortitude and Improved Initiative.
        {"Shark, Large", 38, 6, 8, 7, 3, 0},
        // Improved Initiative and Toughness.
        {"Rast", 25, 5, 5, 5, 5, 0},
        // Constructs: the hit points of their size.
        {"Golem, Flesh", 79, -1, 3, 2, 3, 30},
        {"Animated Object, Medium", 31, 0, 0, 0, -5, 20},
        {"Animated Object, Large", 52, 0, 1, 1, -4, 30},
        {"Golem, Clay", 90, -1, 3, 2, 3, 30},
        {"Homunculus", 11, 2, 0, 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each monster is loaded fresh from its .mon file, and its numbers are read as stored
        // after loading, without any recomputation.
        FCRef<DCharacter> monster(Monster(QString::fromLatin1(c.file)));
        ASSERT_NE(monster, nullptr);
        // Size hit points must be 0 for the creatures that are not constructs; the constructs in
        // the table expect 20 or 30 according to the row.
        EXPECT_EQ(DHandBook::GetRaceSizeBonusHitPoints(monster.get()), c.sizeHitPoints);
        EXPECT_EQ(monster->GetCharacterStat(kStatHitPoints), c.hitPoints);
        EXPECT_EQ(monster->GetCharacterStat(kStatInitiative), c.initiative);
        EXPECT_EQ(monster->GetCharacterStat(kStatFortitude), c.fortitude);
        EXPECT_EQ(monster->GetCharacterStat(kStatReflex), c.reflex);
        EXPECT_EQ(monster->GetCharacterStat(kStatWill), c.will);
    }
}

TEST_F(BundledBonuses, RandomMagicItemsAreSometimesCursedAtTheBundledRate)
{
    // The cursing chance is the row whose Id is the wondrous item type; the Id is bound as text
    // and cast back to an integer in the query.
    const int chance = Scalar(QStringLiteral("SELECT Chance FROM [Text RFB231 Item Randomly Cursed] WHERE Id=CAST(? AS INTEGER)"),
                              QString::number(kItemWondrous))
                           .toInt();
    // A zero chance would make the statistical band below meaningless, so the test stops here.
    ASSERT_GT(chance, 0);
    QSet<QUuid> specific;
    {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        // Each row may name one cursed item in any of six columns; all six are collected into one
        // set of guids.
        odbc::ResultSet* rows = statement->executeQuery(QStringLiteral(
            "SELECT WeaponId, ArmorId, ShieldId, PotionId, RingId, WondrousId FROM [Table 8-39 Specific Cursed Items]"));
        while (rows->next())
            for (int column = 1; column <= 6; ++column)
                specific.insert(rows->getGUID(column));
        // Empty cells come back as null guids, which must not count as a specific cursed item.
        specific.remove(QUuid());
    }
    ASSERT_FALSE(specific.isEmpty());

    // A fixed seed makes the draws, and so the counts, the same on every run.
    FC::SeedRandom(2026);
    const int draws = 6000;
    int cursed = 0;
    int replaced = 0;
    QSet<int> curses;
    for (int i = 0; i < draws; ++i) {
        DTreasure treasure;
        // i % 3 cycles through kTreasureTypeMinor and the two types after it, 2000 draws each.
        DTreasureGenerator::PickMagicItem(&treasure, kTreasureTypeMinor + i % 3);
        for (int n = 0; n < treasure.GetItemArray().GetSize(); ++n) {
            DItem* item = treasure.GetItemArray().GetAt(n);
            // The dynamic_cast keeps only magic item records, since only those can carry cursed
            // data; other items give null here.
            const auto* record = item != nullptr ? dynamic_cast<const DMagicItemInfo*>(item->GetItemInfo()) : nullptr;
            const DItemInfo* base = item != nullptr ? item->GetBaseItemInfo() : nullptr;
            // An item counts as cursed either by carrying cursed data, with its curse type noted,
            // or by having a base item that is one of the specific cursed items, which counts as a
            // replacement.
            if (record != nullptr && record->GetCursedData() != nullptr) {
                ++cursed;
                curses.insert(record->GetCursedData()->GetCurseType());
            } else if (base != nullptr && specific.contains(base->GetItemGuid())) {
                ++cursed;
                ++replaced;
            }
        }
    }
    // The chance per item, less the few items that are intelligent instead: within a wide band
    // around the expected count for this many draws.
    const double expected = draws * chance / 100.0;
    EXPECT_GT(cursed, expected * 0.6) << cursed << " of " << draws;
    EXPECT_LT(cursed, expected * 1.4) << cursed << " of " << draws;
    // One curse in ten is a specific cursed item in place of the item.
    EXPECT_GT(replaced, 0);
    // Replacements must occur, but must stay under a third of all curses.
    EXPECT_LT(replaced, cursed / 3);
    // At least four distinct curse types must appear among the items that carry cursed data.
    EXPECT_GE(curses.size(), 4) << "the common curses drawn";
}

} // namespace

} // namespace bundled_bonuses_test
