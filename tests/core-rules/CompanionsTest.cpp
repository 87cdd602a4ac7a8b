// Familiars, animal companions and mounts on the bundled rules and bestiary: what each familiar
// grants its master, the features a companion has at its master's level, a familiar's skills
// beside its master's, and what the character's output writes of them.
#include "tests/core-rules/BundledRules.h"

#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenSkill.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"
#include "tests/common/FactsTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

namespace companions_test {

namespace {

using bundled::BundledRulesTest;

const QUuid kSetFauna = QUuid::fromString(QStringLiteral("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}"));

class Companions : public BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        if (HasFatalFailure())
            return;
        // The style the bundled rules ship: the revised rules.
        DDatabase::gameStyle = 1;
    }

    static DFileObject* Monster(const char* name)
    {
        return DObjectManager::FindObject(kObjectSetMonsters, FCString(QLatin1String(name)), kSetFauna);
    }

    static float SkillTotal(DCharacter* character, const char* skill)
    {
        const DChosenSkill* chosen = character->GetSkillPointer(GuidOf("[info Skill]", skill), QUuid());
        return chosen != nullptr ? chosen->GetTotalBonus() : 0.0f;
    }

    static QStringList Features(DCharacter* character)
    {
        QStringList names;
        FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(kFeaturesCompanion);
        for (int i = 0; i < features.GetSize(); ++i)
            names << QString(features.GetAt(i)->GetFeatureDescription(character));
        return names;
    }
};

// The familiar table of the rules: what the master gains while he has the familiar, and that
// Alertness is his while it is within his reach. A benefit that holds only at times is listed
// beside his features, not added to his totals.
TEST_F(Companions, EveryFamiliarGrantsItsMasterWhatTheRulesGive)
{
    struct Case
    {
        const char* familiar;
        const char* skill;
        int skillBonus;
        int hitPoints;
        int fortitude;
        int reflex;
        const char* listed;
    } const cases[] = {
        {"Bat", "Listen", 3, 0, 0, 0, nullptr},
        {"Cat", "Move Silently", 3, 0, 0, 0, nullptr},
        {"Hawk", "Spot", 0, 0, 0, 0, "Spot +3 in Bright Light"},
        {"Lizard", "Climb", 3, 0, 0, 0, nullptr},
        {"Owl", "Spot", 0, 0, 0, 0, "Spot +3 in Shadows"},
        {"Rat", "Listen", 0, 0, 2, 0, nullptr},
        {"Raven", "Appraise", 3, 0, 0, 0, nullptr},
        {"Snake, Tiny Viper", "Bluff", 3, 0, 0, 0, nullptr},
        {"Toad", "Listen", 0, 3, 0, 0, nullptr},
        {"Weasel", "Listen", 0, 0, 0, 2, nullptr},
    };
    const QString alertness = QStringLiteral("Alertness (Familiar Within Reach)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.familiar);
        ASSERT_NE(Monster(c.familiar), nullptr);
        FCRef<DCharacter> wizard(NewCharacterOfClass("Wizard", 1));
        const float skill = SkillTotal(wizard.get(), c.skill);
        const float listen = SkillTotal(wizard.get(), "Listen");
        const float spot = SkillTotal(wizard.get(), "Spot");
        const int hitPoints = wizard->GetCharacterStat(kStatHitPoints);
        const int fortitude = wizard->GetCharacterStat(kStatFortitude);
        const int reflex = wizard->GetCharacterStat(kStatReflex);

        DChosenAnimal* animal = DHandBook::AddCharacterAnimal(wizard.get(), Monster(c.familiar), kAnimalFamiliar);
        ASSERT_NE(animal, nullptr);
        ASSERT_NE(animal->GetAnimal(), nullptr);
        EXPECT_EQ(SkillTotal(wizard.get(), c.skill), skill + float(c.skillBonus));
        EXPECT_EQ(wizard->GetCharacterStat(kStatHitPoints), hitPoints + c.hitPoints);
        EXPECT_EQ(wizard->GetCharacterStat(kStatFortitude), fortitude + c.fortitude);
        EXPECT_EQ(wizard->GetCharacterStat(kStatReflex), reflex + c.reflex);
        QStringList listed{alertness};
        if (c.listed != nullptr)
            listed.prepend(QLatin1String(c.listed));
        EXPECT_EQ(Features(wizard.get()), listed);
        // Alertness is listed, not counted: the familiar is not always within reach.
        if (QLatin1String(c.skill) != QLatin1String("Listen")) {
            EXPECT_EQ(SkillTotal(wizard.get(), "Listen"), listen);
        }
        if (QLatin1String(c.skill) != QLatin1String("Spot")) {
            EXPECT_EQ(SkillTotal(wizard.get(), "Spot"), spot);
        }

        // Sent away, it takes everything back.
        DHandBook::RemoveCharacterAnimal(wizard.get(), animal, true);
        EXPECT_EQ(SkillTotal(wizard.get(), c.skill), skill);
        EXPECT_EQ(wizard->GetCharacterStat(kStatHitPoints), hitPoints);
        EXPECT_EQ(wizard->GetCharacterStat(kStatFortitude), fortitude);
        EXPECT_EQ(wizard->GetCharacterStat(kStatReflex), reflex);
        EXPECT_TRUE(Features(wizard.get()).isEmpty());
    }
}

// The special abilities of familiars, animal companions and paladins' mounts by the master level
// that counts for them (a ranger's is half his level in the revised rules).
TEST_F(Companions, ACompanionHasTheFeaturesOfItsMastersLevel)
{
    struct Case
    {
        const char* className;
        int level;
        const char* animal;
        DAnimalType type;
        QStringList features;
    } const cases[] = {
        {"Wizard", 1, "Cat", kAnimalFamiliar, {"Improved Evasion", "Share Spells", "Empathic Link"}},
        {"Sorcerer",
         5,
         "Raven",
         kAnimalFamiliar,
         {"Improved Evasion", "Share Spells", "Empathic Link", "Deliver Touch Spells", "Speak with Master"}},
        // A bonus trick at every band of the companion table reached.
        {"Druid", 3, "Wolf", kAnimalAnimalCompanion, {"Link", "Share Spells", "Evasion", "Bonus Trick", "Bonus Trick"}},
        {"Druid",
         6,
         "Wolf",
         kAnimalAnimalCompanion,
         {"Link", "Share Spells", "Evasion", "Devotion", "Bonus Trick", "Bonus Trick", "Bonus Trick"}},
        {"Ranger", 4, "Wolf", kAnimalAnimalCompanion, {"Link", "Share Spells", "Bonus Trick"}},
        {"Paladin",
         5,
         "Warhorse, Heavy",
         kAnimalSpecialMount,
         {"Empathic Link", "Improved Evasion", "Share Spells", "Share Saving Throws"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + std::to_string(c.level) + " " + c.animal);
        FCRef<DCharacter> master(NewCharacterOfClass(c.className, c.level));
        DChosenAnimal* animal = DHandBook::AddCharacterAnimal(master.get(), Monster(c.animal), c.type);
        ASSERT_NE(animal, nullptr);
        DCharacter* creature = animal->GetAnimal();
        ASSERT_NE(creature, nullptr);
        QStringList features = Features(creature);
        QStringList expected = c.features;
        features.sort();
        expected.sort();
        EXPECT_EQ(features, expected);
    }
}

// An animal companion advances with its master by the companion table: at each band of the
// druid's level the wolf (its block: 2 hit dice, Str 13, Dex 15, Con 15, +2 natural armour, Weapon
// Focus with its bite, 50 ft.) has the table's bonus hit dice and Strength, Dexterity and natural
// armour adjustments, and all that an animal of that many dice has by them: hit points (every
// other d8 rounds its average up), base attack and saves (medium attack, good Fortitude and
// Reflex), armour class, bite and Jump (+4 for every 10 ft. of speed above 30).
TEST_F(Companions, AnAnimalCompanionAdvancesWithItsMastersLevel)
{
    const FactsTable table(FactsFile(QStringLiteral("companion_advancement.csv")));
    const FactsTable monsters(FactsFile(QStringLiteral("monsters.csv")));
    const FactsTable types(FactsFile(QStringLiteral("creature_types.csv")));
    ASSERT_FALSE(table.IsEmpty() || monsters.IsEmpty() || types.IsEmpty()) << "the facts are not in database/facts";
    const int wolf = int(monsters.Column(QStringLiteral("name")).indexOf(QStringLiteral("Wolf")));
    const int animal = int(types.Column(QStringLiteral("creature_type")).indexOf(QStringLiteral("Animal")));
    ASSERT_GE(wolf, 0);
    ASSERT_GE(animal, 0);
    ASSERT_EQ(types.Cell(animal, QStringLiteral("bab_progression")), QStringLiteral("medium"));
    const auto cell = [&](const char* column) { return monsters.Cell(wolf, QLatin1String(column)); };
    const auto modifier = [](int score) { return score / 2 - 5; };
    const int ownDice = cell("hit_dice").section(QLatin1Char('d'), 0, 0).toInt();
    const int die = types.Cell(animal, QStringLiteral("hit_die")).mid(1).toInt();
    const int natural = QRegularExpression(QStringLiteral("\\+(\\d+) natural")).match(cell("armor_class")).captured(1).toInt();
    const int focus = cell("feats").contains(QStringLiteral("Weapon Focus (bite)")) ? 1 : 0;
    const int speed = cell("speed").section(QLatin1Char(' '), 0, 0).toInt();
    const int constitution = modifier(cell("con").toInt());
    const int wisdom = modifier(cell("wis").toInt());
    int bands = 0;
    for (int row = 0; row < table.RowCount(); ++row) {
        if (table.Cell(row, QStringLiteral("companion")) != QLatin1String("Animal companion"))
            continue;
        ++bands;
        // The last druid level of the band (a druid 5's wolf has 2 bonus hit dice).
        const int level = table.Cell(row, QStringLiteral("master_level_max")).toInt();
        const int hitDice = ownDice + table.Cell(row, QStringLiteral("bonus_hd")).toInt();
        const int strength = cell("str").toInt() + table.Cell(row, QStringLiteral("str_adj")).toInt();
        const int dexterity = cell("dex").toInt() + table.Cell(row, QStringLiteral("dex_adj")).toInt();
        const int baseAttack = hitDice * 3 / 4;
        const int hitPoints = hitDice * ((die + 1) / 2) + hitDice / 2 + hitDice * constitution;
        const int goodSave = 2 + hitDice / 2;
        const int armorClass = 10 + modifier(dexterity) + natural + table.Cell(row, QStringLiteral("natural_armor_adj")).toInt();
        SCOPED_TRACE("druid " + std::to_string(level) + ", " + std::to_string(hitDice) + " HD");

        FCRef<DCharacter> druid(NewCharacterOfClass("Druid", level));
        DChosenAnimal* chosen = DHandBook::AddCharacterAnimal(druid.get(), Monster("Wolf"), kAnimalAnimalCompanion);
        ASSERT_NE(chosen, nullptr);
        DCharacter* companion = chosen->GetAnimal();
        ASSERT_NE(companion, nullptr);
        EXPECT_EQ(companion->GetRaceClassPointer()->GetLevel(), float(hitDice));
        // The feats its bonus dice took: Toughness adds 3 hit points, which the hit dice line carries.
        const int toughness = 3 * companion->GetFeatCount(GuidOf("[info Feat]", "Toughness"), QUuid(), QUuid());
        EXPECT_EQ(companion->GetCharacterStat(kStatHitPoints), hitPoints + toughness);
        EXPECT_EQ(companion->GetCharacterStat(kStatBaseAttack), baseAttack);
        EXPECT_EQ(companion->GetCharacterStat(kStatFortitude), goodSave + constitution);
        EXPECT_EQ(companion->GetCharacterStat(kStatReflex), goodSave + modifier(dexterity));
        EXPECT_EQ(companion->GetCharacterStat(kStatWill), hitDice / 3 + wisdom);
        QString block;
        ASSERT_TRUE(DOutput::ExportToText(companion, block));
        EXPECT_TRUE(block.contains(QStringLiteral("; HD %1d%2+%3; hp %4;")
                                       .arg(hitDice)
                                       .arg(die)
                                       .arg(hitDice * constitution + toughness)
                                       .arg(hitPoints + toughness)))
            << block.toStdString();
        EXPECT_TRUE(block.contains(QStringLiteral("; AC %1,").arg(armorClass))) << block.toStdString();
        EXPECT_TRUE(block.contains(QStringLiteral("; Atk Bite +%1 ").arg(baseAttack + modifier(strength) + focus)))
            << block.toStdString();
        EXPECT_TRUE(block.contains(QStringLiteral("; Str %1, Dex %2,").arg(strength).arg(dexterity))) << block.toStdString();
        EXPECT_TRUE(block.contains(QStringLiteral("Jump +%1").arg(modifier(strength) + (speed - 30) / 10 * 4)))
            << block.toStdString();
    }
    EXPECT_EQ(bands, 7);
}

// A dwarf wizard's owl climbs with its master's ranks and its own Strength, and listens with its
// own ranks and Wisdom; a druid's wolf, whatever its place among the animals, keeps its own.
TEST_F(Companions, AFamiliarTakesItsMastersRanksAndACompanionItsOwnSkills)
{
    FCRef<DCharacter> wizard(NewCharacterOfClass("Wizard", 5, "Dwarf"));
    DHandBook::SetCharacterAbilityStatBase(wizard.get(), kAbilityStrength, 16, false);
    DHandBook::SetCharacterAbilityStatBase(wizard.get(), kAbilityWisdom, 10, false);
    const QUuid climb = GuidOf("[info Skill]", "Climb");
    const QUuid listen = GuidOf("[info Skill]", "Listen");
    const QUuid spot = GuidOf("[info Skill]", "Spot");
    DChosenSkill* ranks = DHandBook::AddSkill(wizard.get(), climb, QUuid(), 2, 0.0f, false);
    ranks->SetRanks(wizard->GetActiveClassId(), 2, 5.0f);
    DHandBook::AddSkill(wizard.get(), listen, QUuid(), 2, 0.0f, false)->SetRanks(wizard->GetActiveClassId(), 2, 1.0f);
    // Climb +8 with the dwarf's Strength 16; +2 for the owl's Strength 4.
    ASSERT_EQ(wizard->GetSkillPointer(climb, QUuid())->GetTotalBonus(), 8.0f);

    DChosenAnimal* chosen = DHandBook::AddCharacterAnimal(wizard.get(), Monster("Owl"), kAnimalFamiliar);
    ASSERT_NE(chosen, nullptr);
    DCharacter* owl = chosen->GetAnimal();
    ASSERT_NE(owl, nullptr);
    ASSERT_EQ(owl->GetAbilityStat(kAbilityStrength), 4);
    FCPointerSet<DChosenSkill> skills(kFCCounting);
    DHandBook::ComputeFamiliarSkills(wizard.get(), owl, skills);
    DChosenSkill climbProbe(climb, QUuid());
    DChosenSkill listenProbe(listen, QUuid());
    ASSERT_NE(skills.Find(&climbProbe), nullptr);
    EXPECT_EQ(skills.Find(&climbProbe)->GetTotalBonus(), 2.0f);
    // The owl's block: Listen +14.
    ASSERT_NE(skills.Find(&listenProbe), nullptr);
    EXPECT_EQ(skills.Find(&listenProbe)->GetTotalBonus(), 14.0f);

    // The character's output writes the same: a familiar's skill totals and, for a companion,
    // its own numbers.
    QString xml;
    {
        QTextStream stream(&xml);
        writeSkillsXML(owl, stream, 0, wizard.get());
    }
    const int at = xml.indexOf(QStringLiteral("<name>Climb</name>"));
    ASSERT_GE(at, 0);
    EXPECT_TRUE(xml.mid(at, 400).contains(QStringLiteral("<modifier name=\"rank\" value=\"5\"/>")))
        << xml.mid(at, 400).toStdString();
    EXPECT_TRUE(xml.mid(at, 400).contains(QStringLiteral("<modifier name=\"ability\" value=\"-3\"/>")));

    FCRef<DCharacter> druid(NewCharacterOfClass("Druid", 3));
    DHandBook::AddSkill(druid.get(), spot, QUuid(), 1, 0.0f, false)->SetRanks(druid->GetActiveClassId(), 1, 6.0f);
    DChosenAnimal* companion = DHandBook::AddCharacterAnimal(druid.get(), Monster("Wolf"), kAnimalAnimalCompanion);
    ASSERT_NE(companion, nullptr);
    ASSERT_EQ(druid->GetAnimalAtIndex(0), companion);
    QString written;
    {
        QTextStream stream(&written);
        writeCharacterXML(druid.get(), stream, FCString(), 0, false);
    }
    const int animal = written.indexOf(QStringLiteral("<animal>"));
    ASSERT_GE(animal, 0);
    const QString wolf = written.mid(animal);
    EXPECT_TRUE(wolf.contains(QStringLiteral("<animal-type>Animal Companion</animal-type>")));
    // The wolf's own hit dice (2 and 2 more at master level 3), not the druid's level; its own
    // features by that level.
    EXPECT_TRUE(wolf.contains(QStringLiteral("<die>4d8</die>"))) << wolf.left(2000).toStdString();
    EXPECT_TRUE(wolf.contains(QStringLiteral("<feature>Share Spells</feature>")));
    // Its Spot is its own (+3 in its block: Wisdom +1 and 2 more), not the druid's 6 ranks.
    const int wolfSpot = wolf.indexOf(QStringLiteral("<name>Spot</name>"));
    ASSERT_GE(wolfSpot, 0);
    EXPECT_TRUE(wolf.mid(wolfSpot, 300).contains(QStringLiteral("<modifier name=\"rank\" value=\"2\"/>")))
        << wolf.mid(wolfSpot, 300).toStdString();
}

// The stat block and the character sheet show the familiar after its master, with its kind, its
// own block and its abilities, and the master's own benefit among his qualities.
TEST_F(Companions, TheStatBlockAndSheetShowTheFamiliar)
{
    FCRef<DCharacter> wizard(NewCharacterOfClass("Wizard", 5));
    wizard->SetCharacterName(FCString("Edric"));
    ASSERT_NE(DHandBook::AddCharacterAnimal(wizard.get(), Monster("Cat"), kAnimalFamiliar), nullptr);
    QString block;
    ASSERT_TRUE(DOutput::ExportToText(wizard.get(), block));
    const int familiar = block.indexOf(QStringLiteral("<b>Familiar:</b>"));
    ASSERT_GT(familiar, 0) << block.toStdString();
    EXPECT_TRUE(block.left(familiar).contains(QStringLiteral("Alertness (Familiar Within Reach)"))) << block.toStdString();
    const QString cat = block.mid(familiar);
    EXPECT_TRUE(cat.contains(QStringLiteral("<b>Cat:</b>"))) << cat.toStdString();
    EXPECT_TRUE(cat.contains(QStringLiteral("Deliver Touch Spells"))) << cat.toStdString();
    // Hit dice of the master's level, half his hit points.
    EXPECT_TRUE(cat.contains(QStringLiteral("HD 5d8;"))) << cat.toStdString();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("sheet.html"));
    ASSERT_TRUE(DOutput::ExportToHTML(wizard.get(), FCString(path), FCString("Character Sheet.xsl")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(file.readAll());
    const int heading = sheet.indexOf(QStringLiteral("<h2>Familiar</h2>"));
    ASSERT_GT(heading, 0);
    EXPECT_TRUE(sheet.mid(heading).contains(QStringLiteral("Improved Evasion"))) << sheet.mid(heading).toStdString();
}

} // namespace

} // namespace companions_test
