// The character and monster documents, their stat block through the style sheets, and the
// printed and previewed sheet.

#include "tests/core-output/OutputFixture.h"

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "tests/common/FileSizeLimit.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/SyncFaults.h"
#include "tests/common/SqlText.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DXMLWriter.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DClassInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/DVariable.h"
#include "core/rules/DHandBook.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QTextStream>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace character_xml_test {

using namespace output;

namespace {

// The GUIDs below feed both sides of the fixture: CharacterRows puts them into the SQL rows, and
// Grusk and the tests put them into the character's choices. A chosen class, skill, feat,
// language, spell or domain therefore finds its row by GUID, and changing one constant changes
// both sides together.
const QUuid kFighter = Guid("{c0000000-0000-4000-8000-000000000001}");
const QUuid kRaceClass = Guid("{c0000000-0000-4000-8000-000000000002}");
const QUuid kClimb = Guid("{d0000000-0000-4000-8000-000000000001}");
const QUuid kSpellcraft = Guid("{d0000000-0000-4000-8000-000000000002}");
const QUuid kPowerAttack = Guid("{e0000000-0000-4000-8000-000000000001}");
const QUuid kCommon = Guid("{f0000000-0000-4000-8000-000000000001}");
const QUuid kOrcish = Guid("{f0000000-0000-4000-8000-000000000002}");
const QUuid kEvocation = Guid("{a1000000-0000-4000-8000-000000000001}");
const QUuid kMagicMissile = Guid("{a2000000-0000-4000-8000-000000000001}");
const QUuid kLight = Guid("{a2000000-0000-4000-8000-000000000002}");
const QUuid kSun = Guid("{a3000000-0000-4000-8000-000000000001}");
const QUuid kWar = Guid("{a3000000-0000-4000-8000-000000000002}");


// Builds the SQL script the World fixture loads. The first literal's %1 to %9 are filled by the
// nine-argument arg call. Its %10 and %11 then remain as the lowest-numbered placeholders, so the
// second arg call fills them with kSun and kWar. The class INSERT is a separate literal with its
// own %1 to %3. It gets its own arg call before the concatenation, so its placeholders never meet
// the first script's.
QString CharacterRows()
{
    // Rows other tests read back include the following. Load Capacity for Strength 16 gives the
    // 76/153/230 load bands. The ring's two Equipment Bonuses rows, types 12 and 13, are worth 2
    // and 1. Climb's StatId is 0, the only Abilities row, Strength. The Spell Level rows put Light
    // at level 0 and Magic Missile at level 1 for the Wizard.
    return QStringLiteral(R"SQL(
INSERT INTO [info Speed] ([ID], [NAME]) VALUES (1, 'Land');
INSERT INTO [types Race Attack] ([ID], [Guid], [Name], [StrengthDamage]) VALUES
 (1, '{a7000000-0000-4000-8000-000000000001}', 'Bite', 1);
INSERT INTO [lookup Magic Modify Type] ([Id], [Name]) VALUES (0, 'Skill'), (2, 'Ability');
INSERT INTO [lookup Magic Bonus Type] ([Id], [Name]) VALUES (1, 'Enhancement');
INSERT INTO [types Abilities] ([Id], [Name]) VALUES (0, 'Strength');
INSERT INTO [types Item] ([Id], [Name]) VALUES (6, 'Ring');
INSERT INTO [info Rings] ([Guid], [Name], [CoinCount], [CoinType], [HelpText]) VALUES
 ('{a8000000-0000-4000-8000-000000000001}', 'Ring of Protection +1', 2000, 2, 'Deflects blows.');
INSERT INTO [lookup Magic Bonus Type] ([Id], [Name]) VALUES (12, 'Natural'), (13, 'Deflection');
INSERT INTO [info Equipment Bonuses] ([Id], [BonusType], [Bonus], [ModifyType]) VALUES
 ('{a8000000-0000-4000-8000-000000000001}', 12, 2, 1), ('{a8000000-0000-4000-8000-000000000001}', 13, 1, 1);
INSERT INTO [info Features] ([Guid], [Name], [Type]) VALUES
 ('{b5000000-0000-4000-8000-000000000001}', 'Bonus Feat', 1), ('{b5000000-0000-4000-8000-000000000002}', 'Strength Bonus', 20),
 ('{afcb9534-090a-4feb-97f8-c871a37a269d}', 'Favored Enemy', 1), ('{9fd40d27-f9f1-4739-972e-3222be70cb8a}', 'Favored Enemies', 30),
 ('{b5000000-0000-4000-8000-000000000003}', 'Marker', 30), ('{b5000000-0000-4000-8000-000000000004}', 'Uncanny Dodge', 0);
INSERT INTO [info Armor] ([ID], [Guid], [Name], [ArmorBonus], [MaxDex], [CheckPenalty], [SpellFailure], [WeightType]) VALUES
 (2, '{b1000000-0000-4000-8000-000000000002}', 'Banded Mail', 6, 1, -6, 35, 2);
INSERT INTO [types Gender] ([Id], [Name]) VALUES (0, 'Male'), (1, 'Female');
INSERT INTO [info Alignment] ([ID], [NAME], [ShortName]) VALUES (1, 'Lawful Good', 'LG'), (9, 'True Neutral', 'N');
INSERT INTO [info Variable Names] ([Id], [Name], [InitialValue]) VALUES (16, 'Hit Die', 8), (3, 'Rage', 0);
INSERT INTO [info Race Subtypes] ([Id], [Name]) VALUES (1, 'Orc');
INSERT INTO [types Climate] ([Id], [Name]) VALUES (1, 'Temperate');
INSERT INTO [types Creature Treasure] ([Id], [Name]) VALUES (1, 'None'), (2, 'Standard'), (3, 'Percent');
INSERT INTO [info Load Capacity] ([Strength], [LightLoad], [MediumLoad], [HeavyLoad]) VALUES
 (16, 76, 153, 230), (10, 33, 66, 100);
INSERT INTO [info Skill] ([ID], [Guid], [NAME], [StatId], [Untrain], [ACPen], [HelpText]) VALUES
 (1, %1, 'Climb', 0, 1, 1, 'Scale walls & cliffs.'), (2, %2, 'Spellcraft', 3, 0, 0, 'Identify spells.'),
 (3, '{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', 'Craft', 3, 1, 0, 'Make things.');
INSERT INTO [info Feat] ([Guid], [Name], [Type], [Description]) VALUES (%3, 'Power Attack', 1, 'Trade accuracy for damage.');
INSERT INTO [info Language] ([ID], [Guid], [Name]) VALUES (1, %4, 'Common'), (2, %5, 'Orc');
INSERT INTO [info Spell Schools] ([Id], [Guid], [Name], [Category]) VALUES (1, %6, 'Evocation', 0);
INSERT INTO [types Time] ([Id], [Name]) VALUES (1, 'standard action');
INSERT INTO [types Spell Range] ([Id], [Name]) VALUES (2, 'Medium');
INSERT INTO [types Spell Duration] ([Id], [Name]) VALUES (1, 'Instantaneous');
INSERT INTO [types Spell Save] ([Id], [Name]) VALUES (0, 'None');
INSERT INTO [info Spell] ([Id], [Guid], [Name], [SchoolId], [CastTime], [TimeType], [Range], [Duration], [Save],
 [HelpText]) VALUES (1, %7, 'Magic Missile', %6, 1, 1, 2, 1, 0, 'Unerring bolts of force.'),
 (2, %8, 'Light', %6, 1, 1, 0, 1, 0, 'An object shines.');
INSERT INTO [info Spell Level] ([Id], [ClassId], [Level]) VALUES (%7, %9, 1), (%8, %9, 0);
INSERT INTO [info Domain] ([Guid], [Name], [DomainAbility]) VALUES (%10, 'Sun', 'Greater turning'),
 (%11, 'War', 'Martial weapon');
)SQL")
               .arg(Q(kClimb), Q(kSpellcraft), Q(kPowerAttack), Q(kCommon), Q(kOrcish), Q(kEvocation), Q(kMagicMissile),
                    Q(kLight), Q(kClassWizard))
               .arg(Q(kSun), Q(kWar)) +
           QStringLiteral("INSERT INTO [info Class] ([Guid], [Name], [ShortName], [ClassType], [DieId], [HIFORT], [HIWILL],"
                          " [CastType], [SpAbility], [ProSimple], [ProMartial], [ProLArmor], [ProMArmor], [ProHArmor],"
                          " [ProShield]) VALUES (%1, 'Fighter', 'Ftr', 1, 10, 1, 0, 0, -1, 1, 1, 1, 1, 1, 1),"
                          " (%2, 'Wizard', 'Wiz', 1, 4, 0, 1, 1, 3, 0, 0, 0, 0, 0, 0),"
                          " (%3, 'Humanoid', 'Hum', 2, 8, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0),"
                          " ('{c0000000-0000-4000-8000-000000000003}', 'Animal', 'Ani', 2, 8, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0);\n")
               .arg(Q(kFighter), Q(kClassWizard), Q(kRaceClass));
}

// A half-orc race with favoured class Fighter, a level adjustment and descriptive texts.
FCRef<DRace> HalfOrc()
{
    FCRef<DRace> race(new DRace);
    race->SetRaceName(FCString("Half-Orc"));
    race->SetRaceClassGuid(kRaceClass);
    race->SetSizeId(kSizeMedium);
    race->SetFavoredClass(kFighter);
    // The level adjustment of 2 is what lifts the classes total to 7 over the character's 5
    // levels. The expected classes element in ValuesFollowTheirFormats shows both figures.
    race->SetLevelAdjustment(2);
    race->SetChallengeRating(0.5f);
    race->AddSubType(1);
    race->AddClimate(1);
    race->AddAvailableLanguage(kOrcish);
    // The expected size element in ValuesFollowTheirFormats shows a face of 5 by 5 and a reach of
    // 5, matching these three values.
    race->SetRaceSizeStat(0, 5.0f);
    race->SetRaceSizeStat(1, 5.0f);
    race->SetRaceSizeStat(2, 5.0f);
    race->AddRaceFeature(FCString("Darkvision 60 ft."));
    // Each text holds angle brackets, so a document that quotes them must escape them. For
    // example, text 0 comes out as "Text 0 &lt;0&gt;" in the monster's notes.
    for (int i = 0; i < 7; ++i)
        race->SetRaceText(i, FCString(QStringLiteral("Text %1 <%2>").arg(i).arg(i)));
    return race;
}

// A fighter 4 / wizard 1 with a longsword and chain shirt, two skills, a feat, languages,
// a known spell, money, notes and a variable.
FCRef<DCharacter> Grusk()
{
    // Every call on the returned character goes through the setters shown. It is built fresh on
    // each call, so a test may change its copy without affecting another test's copy.
    FCRef<DCharacter> character(new DCharacter);
    FCRef<DRace> race(HalfOrc());
    character->SetRace(race.get());
    // The name holds a non-ASCII letter, so the UTF-8 path through the writers and the text block
    // is exercised. The blocks are expected to begin with it unchanged.
    character->SetCharacterName(FCString(QStringLiteral("Grusk \u00c6thelred")));
    character->SetPlayerName(FCString("Sam"));
    character->SetGender(0);
    character->SetHairInfo(FCString("Black"));
    character->SetEyeInfo(FCString("Red"));
    character->SetPortraitName(FCString("Orc/Grusk"));
    character->SetAlignmentId(1);
    character->SetSizeInfo(DDatabase::GetSizeInfo(kSizeMedium));
    // These six bases add up to 66 (16 + 12 + 14 + 10 + 8 + 6), which is the ability-points total
    // expected in the totals element. Strength 16 selects the Load Capacity row for the load
    // bands.
    const int scores[] = {16, 12, 14, 10, 8, 6};
    for (int ability = 0; ability < kAbilityCount; ++ability)
        character->SetAbilityStatBase(ability, scores[ability]);
    const struct
    {
        int stat, value;
    } stats[] = {{kStatExperience, 10500}, {kStatHitPoints, 42},    {kStatBaseAttack, 6}, {kStatAge, 19},
                 {kStatHeight, 70},        {kStatWeight, 1},        {kStatArmorArmor, 4}, {kStatFeatPoints, 3},
                 {kStatFeatsTaken, 2},     {kStatUserInitiative, 1}};
    // Height 70 is written as 5' 10" (70 = 5 × 12 + 10). Weight 1 is written with the singular
    // "lb.", and a later test sets 2 to see "lbs.". The user initiative of 1 appears as the
    // initiative's "user" part.
    for (const auto& stat : stats)
        character->SetCharacterStat(stat.stat, stat.value);
    character->SetCharacterLevel(5.0f);
    character->AddClass(kFighter)->SetLevel(4.0f);
    DCharacterClass* wizard = character->AddClass(kClassWizard);
    // The caster flags and per-day counts make the Wizard a caster. Only then do the spell
    // elements list its level-0 spells from the database and its known spells.
    wizard->AddCasterFlag(1 | 2 | 4);
    wizard->SetMaxSpellLevel(1);
    wizard->SetSpellsPerDay(0, 3);
    wizard->SetSpellsPerDay(1, 2);
    character->AddHistory(kFighter, 4.0f);
    character->AddHistory(kClassWizard, 1.0f);

    FCRef<DItemInfo> sword(DHandBook::BuildItemInfo(kItemWeapon, kLongsword));
    DChosenItem* swordItem = character->AddItemWithInfo(sword.get());
    // The sword goes into offense group 1 as a one-handed, main-hand weapon. It is only an item
    // until it is placed in a group.
    character->AddOffenseToGroup(1, swordItem->GetItemId(), DOffenseItem::kFlagOneHand | DOffenseItem::kFlagMainHand, 0);
    FCRef<DItemInfo> shirt(DHandBook::BuildItemInfo(kItemArmor, kChainShirt));
    character->EquipItem(character->AddItemWithInfo(shirt.get()));
    // What the engine's set-up keeps in the record: proficiencies, load and the Dexterity cap.
    DHandBook::ComputeAndSetProficiencies(character.get());
    DHandBook::ComputeAndSetCharacterEncumberance(character.get());

    // Climb gets 4 ranks from Fighter plus ability and race modifiers. Spellcraft is left bare, so
    // the document holds one skill with parts and one without.
    FCRef<DChosenSkill> climb(new DChosenSkill(kClimb, QUuid()));
    climb->SetRanks(kFighter, 1, 4.0f);
    climb->SetAbilityMod(3);
    climb->SetRaceMod(2);
    character->AddSkill(climb.get());
    FCRef<DChosenSkill> spellcraft(new DChosenSkill(kSpellcraft, QUuid()));
    character->AddSkill(spellcraft.get());
    FCRef<DChosenFeat> feat(new DChosenFeat(kPowerAttack, QUuid(), QUuid(), QUuid()));
    character->AddFeat(feat.get());
    for (const QUuid& guid : {kCommon, kOrcish}) {
        FCRef<DChosenLanguage> language(new DChosenLanguage(guid));
        character->AddLanguage(language.get());
    }
    FCRef<DChosenSpell> missile(new DChosenSpell(kMagicMissile, kClassWizard));
    missile->SetSpellLevel(1);
    character->AddKnownSpell(missile.get());
    FCRef<DChosenSpeed> speed(new DChosenSpeed);
    speed->SetSpeedId(1);
    speed->SetSpeedValue(30);
    character->AddSpeed(speed.get());
    character->SetCurrencyAmount(kCoinGold, 125);
    character->SetCurrencyAmount(kCoinSilver, 3);
    // The copper goes into the inventory value, not the purse. The totals element shows this as
    // 12.34, so 1234 copper is written as 12.34.
    character->GetInventoryValue().SetAmount(kCoinCopper, 1234);
    // Variable 3 has a row (Rage) and ends at 2. Variable 99 has none and is written as
    // "Undefined:99". Hit Die is listed with its initial value 8 even though it is never adjusted.
    character->AdjustVariable(3, 2);
    character->AdjustVariable(99, 7);
    // The ampersand and the angle brackets in these texts check that the character's own notes are
    // escaped as well.
    character->SetText(0, FCString("Scarred & tall"));
    character->SetText(1, FCString("Raised by <wolves>."));
    return character;
}

// Chooses the monster or the character writer and collects its output in a string. The style
// sheet, number and composite flag pass through unchanged.
QString Written(DCharacter* character, bool monster, const FCString& styleSheet, int number, bool composite)
{
    QString text;
    QTextStream stream(&text);
    if (monster)
        writeMonsterXML(character, stream, styleSheet, number, composite);
    else
        writeCharacterXML(character, stream, styleSheet, number, composite);
    // QTextStream buffers its output, so without this flush the returned string could be empty or
    // cut short.
    stream.flush();
    return text;
}

// The whole element with that name, first occurrence, without indentation.
QString Element(const QString& xml, const QString& name)
{
    // The search is for the bare open tag only. An element written with attributes, such as a
    // modifier, is never found by name. A name that only prefixes another tag is not matched
    // either, because the closing bracket is part of the search.
    const int start = xml.indexOf(QLatin1Char('<') + name + QLatin1Char('>'));
    const QString close = QStringLiteral("</") + name + QLatin1Char('>');
    // The end is the first matching close after the start. If an element nests another of the same
    // name, the inner close cuts it short. The start < 0 check below makes the result empty
    // whatever this search returns when there is no start.
    const int end = xml.indexOf(close, start);
    if (start < 0 || end < 0)
        return QString();
    // The slice runs from the open tag through the close tag. Tabs and newlines are then removed
    // everywhere in it, so "<load>\n\t\t<carried>" compares as "<load><carried>", and text that
    // itself holds them is flattened too.
    QString element = xml.mid(start, end + close.size() - start);
    element.remove(QLatin1Char('\t'));
    element.remove(QLatin1Char('\n'));
    return element;
}

// Each test gets its own World built from CharacterRows in the constructor. The database state one
// test changes does not reach the next.
class CharacterXML : public ::testing::Test
{
protected:
    CharacterXML() : mWorld(CharacterRows()) {}
    // World reports a failed build through ok() and error(). Asserting here stops the test before
    // any export runs against a broken database.
    void SetUp() override { ASSERT_TRUE(mWorld.ok()) << mWorld.error(); }
    World mWorld;
};

TEST_F(CharacterXML, CharacterDocumentMatchesItsGolden)
{
    FCRef<DCharacter> grusk(Grusk());
    const QString xml = Written(grusk.get(), false, FCString("Character Sheet.xsl"), 0, false);
    EXPECT_TRUE(Parses(xml));
    EXPECT_TRUE(MatchesGolden(xml, "character.xml"));
    // A depth of 0 after a whole document means every element the writer opened was closed back to
    // the top level.
    EXPECT_EQ(xmlDepth(), 0);
}

// The Character Generator exports row after row inside one lookup scope, which keeps the rules
// rows the export reads: each document must equal a plain export, and rules written after the
// scope must show in the next export.
TEST_F(CharacterXML, ExportsInsideOneLookupScopeEqualPlainOnesAndTheRulesAreReadAgainAfterIt)
{
    FCRef<DCharacter> grusk(Grusk());
    const QString plain = Written(grusk.get(), false, FCString("Character Sheet.xsl"), 0, false);
    EXPECT_TRUE(MatchesGolden(plain, "character.xml"));
    {
        // All three exports read through the one scope's rows. Any difference from the plain
        // export, which ran outside a scope, would come from how the scope keeps what it has read.
        DDatabase::LookupScope scope;
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(Written(grusk.get(), false, FCString("Character Sheet.xsl"), 0, false), plain) << row;
    }
    // The rules are rewritten in the same database file after the first scope has closed, changing
    // one feat, one spell and one skill row.
    ASSERT_TRUE(TestDatabase::Build(
        mWorld.path(),
        QStringLiteral("UPDATE [info Feat] SET Description='Hit harder.' WHERE Name='Power Attack';"
                       "UPDATE [info Spell] SET Name='Force Bolt', HelpText='Never misses.' WHERE Name='Magic Missile';"
                       "UPDATE [info Skill] SET HelpText='Go up.' WHERE Name='Climb';")));
    {
        // A new scope opened after the update must read the rows again. The checks below then
        // require the new texts and forbid the old ones, including the spell's old name.
        DDatabase::LookupScope next;
        const QString changed = Written(grusk.get(), false, FCString("Character Sheet.xsl"), 0, false);
        for (const char* text :
             {"<description>Hit harder.</description>", "<name>Force Bolt</name>",
              "<short-description>Never misses.</short-description>", "<short-description>Go up.</short-description>"})
            EXPECT_TRUE(changed.contains(QLatin1String(text))) << text;
        EXPECT_FALSE(changed.contains(QStringLiteral("Trade accuracy")));
        EXPECT_FALSE(changed.contains(QStringLiteral("Unerring bolts")));
        EXPECT_FALSE(changed.contains(QStringLiteral("Magic Missile")));
    }
}

TEST_F(CharacterXML, MonsterDocumentHasTheRaceTextsAndNoClassSummary)
{
    FCRef<DCharacter> monster(Grusk());
    // Only the flag and the monster writer differ from the character export. The race, classes and
    // stats are Grusk's as built.
    monster->AddInfoFlag(DCharacter::kInfoMonster);
    const QString xml = Written(monster.get(), true, FCString("Stat Block.xsl"), 3, false);
    EXPECT_TRUE(Parses(xml));
    // The header order is fixed: declaration, the style-sheet line for the named sheet, an empty
    // line, the monster root, the version, then the number 3 passed to the writer.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?xml-stylesheet type=\"text/xsl\" "
                                              "href=\"Stat Block.xsl\"?>\n\n<monster>\n\t<valtor-version>1.5.0</valtor-version>\n"
                                              "\t<number>3</number>\n\t<name>")));
    // The notes are the race's seven texts in order, each under its own element name, with the
    // brackets escaped.
    EXPECT_EQ(Element(xml, QStringLiteral("notes")),
              QStringLiteral("<notes><description>Text 0 &lt;0&gt;</description><combat>Text 1 &lt;1&gt;</combat>"
                             "<special-attacks>Text 2 &lt;2&gt;</special-attacks><special-qualities>Text 3 &lt;3&gt;"
                             "</special-qualities><society>Text 4 &lt;4&gt;</society><characters>Text 5 &lt;5&gt;"
                             "</characters><misc>Text 6 &lt;6&gt;</misc></notes>"));
    // The character has no companions, so no animals element is written at all.
    EXPECT_FALSE(xml.contains(QStringLiteral("<animals>")));
    EXPECT_TRUE(Element(xml, QStringLiteral("classes")).startsWith(QStringLiteral("<classes><total>7</total>")));
    // Its stat block comes from the monsters' folder and has no class summary.
    QString block;
    ASSERT_TRUE(DOutput::ExportToText(monster.get(), block));
    // A monster's block names no sex (a golem has none).
    EXPECT_TRUE(block.startsWith(QStringLiteral("<b>Grusk \u00c6thelred:</b> Half-Orc; CR 5;"))) << block.toStdString();
    // GetKindFolder picks the monsters' folder because of the monster flag set above.
    EXPECT_STREQ(DOutput::GetKindFolder(monster.get()), "/Monster");
    // Embedded in a composite document: no declaration, the empty line first.
    EXPECT_TRUE(Written(monster.get(), true, FCString(QStringLiteral("")), 0, true).startsWith(QStringLiteral("\n<monster>\n")));
}

// A monster the user never named is named by its race, with no sex; the sheet's hair and eyes
// cell joins only what is there.
TEST_F(CharacterXML, UnnamedMonsterBlockAndHairAndEyes)
{
    FCRef<DCharacter> monster(Grusk());
    monster->AddInfoFlag(DCharacter::kInfoMonster);
    // With the name "Unknown", the block below starts with the race's name instead, and names no
    // sex.
    monster->SetCharacterName(FCString(QStringLiteral("Unknown")));
    QString block;
    ASSERT_TRUE(DOutput::ExportToText(monster.get(), block));
    EXPECT_TRUE(block.startsWith(QStringLiteral("<b>Half-Orc:</b> Half-Orc; CR 5;"))) << block.left(200).toStdString();

    const struct
    {
        const char* hair;
        const char* eyes;
        const char* cell;
    } cases[] = {{"", "", ""}, {"Black", "", "Black"}, {"", "Red", "Red"}, {"Black", "Red", "Black, Red"}};
    // One folder serves all four cases. Each export writes the same sheet.html again over the last
    // case's page.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        FCRef<DCharacter> grusk(Grusk());
        grusk->SetHairInfo(FCString(QLatin1String(c.hair)));
        grusk->SetEyeInfo(FCString(QLatin1String(c.eyes)));
        const QString page = dir.filePath(QStringLiteral("sheet.html"));
        ASSERT_TRUE(DOutput::ExportToHTML(grusk.get(), FCString(page), FCString("Character Sheet.xsl")));
        const QString html = ReadFileText(page);
        // The capture takes the plain text between the label's line break and the end of the cell,
        // allowing "<br>", "<br/>" and "<br />". A cell holding any tag would not match.
        const QRegularExpression cell(QStringLiteral("Hair and eyes</span><br\\s*/?>([^<]*)</td>"));
        const QRegularExpressionMatch found = cell.match(html);
        ASSERT_TRUE(found.hasMatch()) << html.left(2000).toStdString();
        EXPECT_EQ(found.captured(1).trimmed(), QLatin1String(c.cell)) << c.hair << "/" << c.eyes;
    }
}

// Every "modifiers" list adds up: the modifiers beside each other make the total (the
// initiative's the character's initiative, a save's his save), and "misc" holds the parts it is
// the sum of; so no part is counted twice (feat 4 beside misc 4).
TEST_F(CharacterXML, ModifiersAddUpToTheirTotals)
{
    FCRef<DCharacter> grusk(Grusk());
    // A feat part of the initiative, as Improved Initiative gives it (statistic 26).
    grusk->SetCharacterStat(DCharStatType(26), 4);
    // The initiative and the saves are recomputed after the feat part is set, so the record holds
    // what the writer will split into parts. The assertion traces Dexterity 1 + feat 4 + user 1 =
    // 6.
    DHandBook::ComputeAndSetInitiative(grusk.get());
    DHandBook::ComputeAndSetAllSavingThrows(grusk.get());
    ASSERT_EQ(grusk->GetCharacterStat(kStatInitiative), 1 + 4 + 1);
    // An empty style sheet keeps the declaration but drops the style-sheet line. This does not
    // affect the modifier lists.
    const QString xml = Written(grusk.get(), false, FCString(), 0, false);
    // The reader walks the document once, keeping a stack of open element names. The stack's last
    // entry is the parent of each new element.
    QXmlStreamReader reader(xml);
    // Per list: the element it belongs to and its top-level sum; per "misc": its value and its
    // parts' sum.
    QList<QPair<QString, qint64>> lists;
    // For each misc, the first value is its own value and the second is the sum of the modifiers
    // nested inside it.
    QList<QPair<qint64, qint64>> miscs;
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString name = reader.name().toString();
            const QString parent = path.isEmpty() ? QString() : path.constLast();
            path << name;
            // A list is keyed by the element that holds it, such as "initiative" or
            // "saving-throw". It starts from zero.
            if (name == QLatin1String("modifiers")) {
                lists << qMakePair(parent, qint64(0));
            } else if (name == QLatin1String("modifier")) {
                // The value attribute is read as a double and rounded, so a value written with a
                // fraction still adds up as a whole number.
                const qint64 value = qRound64(reader.attributes().value(QStringLiteral("value")).toDouble());
                // A modifier directly under "modifiers" counts toward that list. A nested one is
                // taken as a part of the most recent misc. This assumes a misc's parts come
                // straight after it, before any other misc.
                if (parent == QLatin1String("modifiers"))
                    lists.last().second += value;
                else if (!miscs.isEmpty())
                    miscs.last().second += value;
                // The misc's own value has already gone into its list before its entry is pushed,
                // so it never counts toward itself. For the initiative: ability 1 gives the list
                // 1, misc 5 gives 6 and opens (5, 0), then feat 4, magic 0 and user 1 make it (5,
                // 5).
                if (reader.attributes().value(QStringLiteral("name")) == QLatin1String("misc"))
                    miscs << qMakePair(value, qint64(0));
            }
        } else if (reader.isEndElement()) {
            // Closing an element pops it, so the parent seen by the next start element is correct
            // after nested parts.
            path.removeLast();
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // At least six lists must be found, so a document with no modifier lists cannot pass the
    // checks below by having nothing to add up.
    EXPECT_GT(lists.size(), 5);
    EXPECT_FALSE(miscs.isEmpty());
    for (const auto& [value, parts] : std::as_const(miscs))
        EXPECT_EQ(value, parts);
    // The initiative: Dexterity 1, and misc 5 of feat 4 and user 1; each save its total.
    QList<qint64> saves;
    // Saves are taken in document order. They are compared below with kStatFortitude and the two
    // statistics after it, so the writer must emit the three saves in that order.
    for (const auto& [owner, sum] : std::as_const(lists)) {
        if (owner == QLatin1String("initiative"))
            EXPECT_EQ(sum, grusk->GetCharacterStat(kStatInitiative));
        else if (owner == QLatin1String("saving-throw"))
            saves << sum;
    }
    EXPECT_EQ(Element(xml, QStringLiteral("initiative")),
              QStringLiteral("<initiative><modifiers><modifier name=\"ability\" value=\"1\"/><modifier name=\"misc\" value=\"5\">"
                             "<modifier name=\"feat\" value=\"4\"/><modifier name=\"magic\" value=\"0\"/>"
                             "<modifier name=\"user\" value=\"1\"/></modifier></modifiers></initiative>"));
    ASSERT_EQ(saves.size(), 3);
    for (int save = 0; save < 3; ++save)
        EXPECT_EQ(saves.at(save), grusk->GetCharacterStat(DCharStatType(kStatFortitude + save))) << save;
}

TEST_F(CharacterXML, ValuesFollowTheirFormats)
{
    FCRef<DCharacter> grusk(Grusk());
    // This is the untouched Grusk. The magic bonuses, template and other changes further down are
    // written to separate strings, so these cases see none of them.
    const QString xml = Written(grusk.get(), false, FCString(), 0, false);
    const struct
    {
        const char* element;
        const char* expected;
    } cases[] = {
        {"size", "<size><category>Medium</category><type>Humanoid</type><subtype> (Orc)</subtype><height>5' 10\"</height>"
                 "<weight>1 lb.</weight><face><x>5</x><y>5</y></face><reach>5</reach></size>"},
        {"favored-class", "<favored-class>Fighter</favored-class>"},
        {"classes", "<classes><string>Ftr4/Wiz1</string><total>7</total><unadjusted>5</unadjusted><class><name>Fighter</name>"
                    "<level>4</level><adjustment>2</adjustment><exclass>0</exclass></class><class><name>Wizard</name>"
                    "<level>1</level><exclass>0</exclass></class></classes>"},
        {"load", "<load><carried>0</carried><light>1 - 76</light><medium>77 - 153</medium><heavy>154 - 230</heavy></load>"},
        {"totals", "<totals><ability-points>66</ability-points><inventory-value>12.34</inventory-value></totals>"},
        {"variables", "<variables><variable><name>Hit Die</name><value>8</value></variable><variable><name>Rage</name>"
                      "<value>2</value></variable><variable><name>Undefined:99</name><value>7</value></variable></variables>"},
        {"initiative", "<initiative><modifiers><modifier name=\"ability\" value=\"1\"/><modifier name=\"misc\" value=\"1\">"
                       "<modifier name=\"feat\" value=\"0\"/><modifier name=\"magic\" value=\"0\"/>"
                       "<modifier name=\"user\" value=\"1\"/></modifier></modifiers></initiative>"},
    };
    // Each case compares one flattened element. Without the feat part, the initiative's misc is
    // just the user's 1.
    for (const auto& c : cases)
        EXPECT_EQ(Element(xml, QLatin1String(c.element)), QLatin1String(c.expected)) << c.element;
    // Spells are listed for a caster: the Wizard's cantrips from the database, then its known spells.
    EXPECT_TRUE(Element(xml, QStringLiteral("spells-known"))
                    .contains(QStringLiteral("<spell><name>Light</name><level>0</level></spell><spell><name>Magic Missile"
                                             "</name><level>1</level></spell>")));
    // Magic bonuses: only applied ones are listed; the source is racial, an item kind or a variable.
    const struct
    {
        int modify, bonusType, bonus, source;
        bool applied;
    } bonuses[] = {{2, 1, 4, kItemRing, true}, {0, 0, 2, 17, true}, {0, 1, 9, kItemRing, false}, {2, 5, 1, -3, true}};
    // Modify type 0 is Skill and targets Climb by GUID. Modify type 2 is Ability and targets
    // Strength by its index 0. The third bonus is not applied and must be missing from the list.
    for (const auto& b : bonuses) {
        FCRef<DMagicBonus> bonus(new DMagicBonus(DMagicBonusType(b.bonusType), b.bonus, DMagicModifyType(b.modify)));
        if (b.modify == 0)
            bonus->SetTargetGuid(kClimb);
        else
            bonus->SetTargetData(0);
        // The expected list shows source 17 written as Racial and kItemRing as Ring. The negative
        // source -3 is written as Variable with source-variable Rage, the variable whose id is 3.
        // The fourth bonus's type 5 has no lookup row and its entry has no type element.
        bonus->SetSourceItemType(DItemType(b.source));
        bonus->SetIsApplied(b.applied);
        grusk->AddMagicBonus(bonus.get());
    }
    // This GUID has no template record, so the templates element writes the GUID text itself in
    // quotes.
    const QUuid noTemplate = Guid("{a9000000-0000-4000-8000-000000000001}");
    grusk->GetAppliedTemplateArray().Add(noTemplate);
    const QString magic = Written(grusk.get(), false, FCString(), 0, false);
    EXPECT_EQ(Element(magic, QStringLiteral("active-magic-bonuses")),
              QStringLiteral("<active-magic-bonuses><magic-bonus><name>Ability</name><target>Strength</target>"
                             "<type>Enhancement</type><bonus>4</bonus><source>Ring</source></magic-bonus><magic-bonus>"
                             "<name>Skill</name><target>Climb</target><type>None</type><bonus>2</bonus><source>Racial"
                             "</source></magic-bonus><magic-bonus><name>Ability</name><target>Strength</target><bonus>1"
                             "</bonus><source>Variable</source><source-variable>Rage</source-variable></magic-bonus>"
                             "</active-magic-bonuses>"));
    EXPECT_EQ(Element(magic, QStringLiteral("templates")),
              QStringLiteral("<templates><name>'{a9000000-0000-4000-8000-000000000001}'</name></templates>"));
    // Without a style sheet no style-sheet line.
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<character>\n")));

    // An absent Strength, a race with any favoured class, domains without a god, a number.
    grusk->GetRace()->SetFavoredClass(QUuid());
    grusk->AddDomain(kSun, 0);
    grusk->AddDomain(kWar, 0);
    grusk->SetCharacterStat(kStatWeight, 2);
    // SetNoAbility is called on the shared race object, so Strength's base and modifier become
    // "--" in this second document only. The first string was already written.
    grusk->GetRace()->SetNoAbility(0, true);
    // The number 3 passed to the writer adds a number element that the unnumbered export above
    // does not have.
    const QString other = Written(grusk.get(), false, FCString(), 3, false);
    EXPECT_TRUE(other.contains(QStringLiteral("\t<number>3</number>\n")));
    EXPECT_EQ(Element(other, QStringLiteral("favored-class")), QStringLiteral("<favored-class>Any</favored-class>"));
    EXPECT_EQ(Element(other, QStringLiteral("deity")),
              QStringLiteral("<deity><domain><name>Sun</name><special-power>Greater turning</special-power></domain>"
                             "<domain><name>War</name><special-power>Martial weapon</special-power></domain></deity>"));
    EXPECT_TRUE(other.contains(QStringLiteral("<weight>2 lbs.</weight>")));
    // This check keeps the raw indentation, because Element would not find the bare ability tag
    // among several abilities.
    EXPECT_TRUE(other.contains(QStringLiteral("<ability>\n\t\t\t<name>Strength</name>\n\t\t\t<abbr>STR</abbr>\n"
                                              "\t\t\t<base>--</base>\n\t\t\t<modifier>--</modifier>")));
}

TEST_F(CharacterXML, StatBlockComesOutAsText)
{
    FCRef<DCharacter> grusk(Grusk());
    QString text;
    // ExportToText runs the stat block through its style sheet and hands back the text. The golden
    // file fixes the whole block, and the check below fixes its start.
    ASSERT_TRUE(DOutput::ExportToText(grusk.get(), text));
    EXPECT_TRUE(MatchesGolden(text, "character-block.txt"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("<b>Grusk \u00c6thelred:</b> Male Half-Orc Ftr4/Wiz1; CR 5;")));
    // No intermediate file is left behind.
    EXPECT_TRUE(CachedFiles().isEmpty()) << CachedFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(CharacterXML, CompositeOfCharactersAndTreasureComesOutAsText)
{
    // The composite holds a title, a character numbered 2 and a treasure, written between the
    // start and end calls that open and close the document.
    FCRef<DCharacter> grusk(Grusk());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("composite.xml"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QTextStream stream(&file);
        // The inner block ends before the transform so that the stream and the file are flushed
        // and closed. Otherwise the transform could read a partial file.
        DOutput::ExportToCompositeStart(stream);
        // The ampersand in the title must come out escaped as "&amp;" in the transformed text.
        DOutput::ExportToComposite(FCString("Encounter & camp"), 0, stream, 0);
        DOutput::ExportToComposite(grusk.get(), stream, 2);
        DTreasure hoard;
        hoard.SetCurrencyAmount(kCoinGold, 40);
        DOutput::ExportToComposite(&hoard, stream);
        DOutput::ExportToCompositeEnd(stream);
    }
    QString text;
    // "/Character" is the kind folder whose style sheet transforms the whole composite.
    ASSERT_TRUE(DOutput::ExportToCompositeTransform(FCString("/Character"), FCString(path), text));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Encounter &amp; camp<br>\n<b>Grusk \u00c6thelred (2):</b>")))
        << text.toStdString();
    // The treasure's 40 gold is listed as "40 gp" in a Coins line.
    EXPECT_TRUE(text.contains(QStringLiteral("<b>Coins:</b> 40 gp<br>")));
}

TEST_F(CharacterXML, HTMLSheetsTransformAndAFailedTransformationKeepsTheOldPage)
{
    FCRef<DCharacter> grusk(Grusk());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("sheet.html"));
    // Both sheets write to the same page path. Each must produce UTF-8 HTML naming the character.
    for (const char* sheet : {"Character Sheet.xsl", "Portrait Sheet.xsl"}) {
        ASSERT_TRUE(DOutput::ExportToHTML(grusk.get(), FCString(page), FCString(sheet))) << sheet;
        const QString html = ReadFileText(page);
        EXPECT_TRUE(html.contains(QStringLiteral("Grusk"))) << sheet;
        EXPECT_TRUE(html.contains(QStringLiteral("charset=UTF-8"))) << sheet;
    }
    // A creature without a picture of its own shows no image rather than a broken one.
    ASSERT_TRUE(DOutput::ExportToHTML(grusk.get(), FCString(page), FCString("Portrait Sheet.xsl")));
    // With a portrait name set, the sheet links a relative path under the portraits folder. With
    // an empty name, no image tag is written at all.
    EXPECT_TRUE(ReadFileText(page).contains(QStringLiteral("<img src=\"../../Portraits/")));
    const FCString portrait = grusk->GetPortraitName();
    grusk->SetPortraitName(FCString(""));
    ASSERT_TRUE(DOutput::ExportToHTML(grusk.get(), FCString(page), FCString("Portrait Sheet.xsl")));
    EXPECT_FALSE(ReadFileText(page).contains(QStringLiteral("<img")));
    grusk->SetPortraitName(portrait);
    // A sheet that does not exist fails the export. The page written by the last successful export
    // must still be there, and no intermediate file may be left in the cache.
    EXPECT_FALSE(DOutput::ExportToHTML(grusk.get(), FCString(page), FCString("Missing Sheet.xsl")));
    EXPECT_TRUE(ReadFileText(page).contains(QStringLiteral("Grusk")));
    EXPECT_TRUE(CachedFiles().isEmpty());
}

// An HTML export, a print or a preview killed at any of its syncs leaves its intermediate files
// (the whole sheet's XML among them) in the user's cache folder; the next start removes every one,
// and the user's page is the old one or the new one whole. The folders made are the user's alone.
TEST_F(CharacterXML, WhatAKilledExportPrintOrPreviewLeftIsClearedAtTheNextStart)
{
    // The cache's output and save-record folders are removed first, so this test's exports create
    // them again. The mode check at the end then sees folders made under a mask of 022, which
    // would ordinarily give 0755; only 0700 passes.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    ASSERT_FALSE(cache.isEmpty());
    // Made again by the outputs below, under the usual mask.
    QDir(cache + QStringLiteral("/xml")).removeRecursively();
    QDir(FCFileManager::SaveRecordFolder()).removeRecursively();
    const mode_t mask = ::umask(022);
    FCRef<DCharacter> grusk(Grusk());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("sheet.html"));
    ASSERT_TRUE(WriteFileText(page, "old page"));
    const FCString sheet("Character Sheet.xsl");
    // Nothing is shown: the dialogs are cancelled.
    DOutput::SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    struct Case
    {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"HTML export", [&] { DOutput::ExportToHTML(grusk.get(), FCString(page), sheet); }},
        {"print", [&] { DOutput::Print(grusk.get(), sheet, false); }},
        {"preview", [&] { DOutput::Preview(grusk.get(), sheet); }},
    };
    // Every file below the cache's output and record folders, hidden ones too.
    const auto left = [&cache] {
        // The list covers both folders that the case's intermediate files go to. It includes
        // hidden and system files, so a dot-file left behind still counts.
        QStringList files;
        for (const QString& folder : {cache + QStringLiteral("/xml"), FCFileManager::SaveRecordFolder()}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext())
                files.append(it.next());
        }
        return files;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int killedWithFiles = 0;
        bool ranThrough = false;
        // The kill point moves one sync later on each pass. The loop stops at the first pass whose
        // run finishes before it is killed, which proves every earlier sync was tried. If that
        // does not happen within 49 passes, ranThrough stays false and the check below fails.
        for (int kill = 1; kill < 50 && !ranThrough; ++kill) {
            SCOPED_TRACE(kill);
            // Each pass runs the case in a child process so that the kill ends only the child. The
            // parent then inspects what the killed run left on disk.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The fault is held for the whole run, so the run is killed at the sync it counts
                // to if it gets that far.
                const SyncFault killed(0, kill, SyncFault::Kill);
                c.run();
                ::_exit(0);
            }
            // _exit in the child skips exit handlers and static destructors, so the child does not
            // tear down state it shares with the parent's test run.
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // Exiting normally means the run never reached the kill point. Any other ending must
            // be SIGKILL from the fault, not a crash.
            ranThrough = WIFEXITED(status);
            if (!ranThrough) {
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
                // killedWithFiles counts the passes whose kill left files behind. At least one
                // must, so the cleanup below is shown removing real leftovers rather than passing
                // on empty folders.
                killedWithFiles += left().isEmpty() ? 0 : 1;
            }
            // After ClearLeftoverSaves, nothing may remain in either folder, whatever sync the run
            // died at.
            FCFileManager::ClearLeftoverSaves();
            EXPECT_TRUE(left().isEmpty()) << left().join(QLatin1Char(' ')).toStdString();
            // The page must be either the old text or a whole new page ending in "</html>". A
            // partly written page fails the check.
            const QString text = ReadFileText(page);
            EXPECT_TRUE(text == QStringLiteral("old page") || text.contains(QStringLiteral("</html>")))
                << text.left(80).toStdString();
        }
        EXPECT_TRUE(ranThrough);
        EXPECT_GT(killedWithFiles, 0);
    }
    // The dialog runner and the process mask are restored before the mode checks, so a failing
    // check does not leave them changed for later tests.
    DOutput::SetDialogRunner(nullptr);
    ::umask(mask);
    for (const QString& folder :
         {cache + QStringLiteral("/xml"), cache + QStringLiteral("/xml/Character"), FCFileManager::SaveRecordFolder()}) {
        struct stat info;
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0) << folder.toStdString();
        // Only the permission bits are compared. The owner alone may read, write and enter, even
        // though the mask set above would have let the group and others in.
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder.toStdString();
    }
}

// Links planted in the cache's own folders are not followed: an HTML export makes nothing in the
// folders they name, replaces each by a folder of its own, open to the user alone, and writes
// the page.
TEST_F(CharacterXML, LinksInTheCacheFoldersAreReplacedNotFollowed)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    ASSERT_FALSE(cache.isEmpty());
    // The first case plants links at both the output kind folder and "saves". The second case
    // links the output folder "xml" itself.
    const QStringList cases[] = {
        {QStringLiteral("xml/Character"), QStringLiteral("saves")},
        {QStringLiteral("xml")},
    };
    FCRef<DCharacter> grusk(Grusk());
    for (const QStringList& links : cases) {
        SCOPED_TRACE(links.join(QLatin1Char(' ')).toStdString());
        // Each case starts from no output or save-record folders, so only the planted links stand
        // where those folders would be made.
        QDir(cache + QStringLiteral("/xml")).removeRecursively();
        QDir(FCFileManager::SaveRecordFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(cache));
        QTemporaryDir elsewhere;
        ASSERT_TRUE(elsewhere.isValid());
        for (const QString& link : links) {
            const QString at = cache + QLatin1Char('/') + link;
            // The link's parent is made in the cache, and its target is made elsewhere. Each
            // symlink thus points at an existing, empty folder, and the export would write into it
            // if it followed the link.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(at).path()));
            ASSERT_TRUE(QDir().mkpath(elsewhere.filePath(link)));
            ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.filePath(link)).constData(), QFile::encodeName(at).constData()), 0);
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString page = dir.filePath(QStringLiteral("sheet.html"));
        // The export must still succeed and write the page despite the links.
        ASSERT_TRUE(DOutput::ExportToHTML(grusk.get(), FCString(page), FCString("Character Sheet.xsl")));
        EXPECT_TRUE(ReadFileText(page).contains(QStringLiteral("Grusk")));
        QStringList made;
        // Any file found in the link targets means the export followed a link.
        QDirIterator it(elsewhere.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            made.append(it.next());
        EXPECT_TRUE(made.isEmpty()) << made.join(QLatin1Char(' ')).toStdString();
        for (const QString& link : links) {
            struct stat info;
            // lstat examines the path itself, not what it points to. So S_ISDIR here means the
            // link was replaced by a real folder, not merely that it points to one.
            ASSERT_EQ(::lstat(QFile::encodeName(cache + QLatin1Char('/') + link).constData(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode)) << link.toStdString();
            EXPECT_EQ(info.st_mode & 07777, 0700u) << link.toStdString();
            // A link left (before the mend) would be followed by the later tests' outputs.
            if (S_ISLNK(info.st_mode))
                ::unlink(QFile::encodeName(cache + QLatin1Char('/') + link).constData());
        }
    }
    // The folders this test made are removed, so later tests create their own under the usual
    // mask.
    QDir(cache + QStringLiteral("/xml")).removeRecursively();
    QDir(FCFileManager::SaveRecordFolder()).removeRecursively();
}

TEST_F(CharacterXML, PrintPreviewRendersAndPrintingWritesAPdf)
{
    FCRef<DCharacter> grusk(Grusk());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int previewPages = 0;
    // The runner handles both dialogs a print can show. The preview is shown and accepted. The
    // print dialog is pointed at a PDF file in the temporary folder. Any other dialog is rejected.
    DOutput::SetDialogRunner([&](QDialog& dialog) {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
            // The dialog shown offscreen lays out and paints its pages.
            preview->show();
            // Processing events after show lets the offscreen preview lay out and paint, so its
            // widget reports a real page count. A missing widget records -1, which no check
            // accepts.
            QCoreApplication::processEvents();
            auto* widget = preview->findChild<QPrintPreviewWidget*>();
            previewPages = widget != nullptr ? widget->pageCount() : -1;
            const QByteArray keepPreview = qgetenv("VALTOR_KEEP_PREVIEW");
            // A grab is saved only when the environment variable names a file and the preview has
            // more than one page.
            if (!keepPreview.isEmpty() && previewPages > 1)
                preview->grab().save(QString::fromLocal8Bit(keepPreview));
            preview->accept();
            return int(QDialog::Accepted);
        }
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        if (print == nullptr)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(dir.filePath(QStringLiteral("sheet.pdf")));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(DOutput::Preview(grusk.get(), FCString("Character Sheet.xsl")));
    // The sheet takes two pages.
    EXPECT_EQ(previewPages, 2);
    // A generator's text page, even an empty one, is previewed on one page.
    EXPECT_TRUE(DOutput::Print(QStringLiteral("<b>Goblin</b> (3)<br>"), "Monster", true));
    EXPECT_EQ(previewPages, 1);
    // The count is reset, so a stale 1 from the text page above cannot pass the check for the
    // empty text.
    previewPages = 0;
    EXPECT_TRUE(DOutput::Print(QString(), "Character", true));
    EXPECT_EQ(previewPages, 1);
    EXPECT_TRUE(CachedFiles().isEmpty());
    // Printing without the preview goes through the print dialog, which the runner points at
    // sheet.pdf. The file is then checked for the PDF header and a size over 2000 bytes.
    EXPECT_TRUE(DOutput::Print(grusk.get(), FCString("Character Sheet.xsl"), false));
    DOutput::SetDialogRunner(nullptr);
    QFile pdf(dir.filePath(QStringLiteral("sheet.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 2000);
    // Kept for a look at its first page when asked.
    const QByteArray keep = qgetenv("VALTOR_KEEP_PDF");
    if (!keep.isEmpty()) {
        QFile::remove(QString::fromLocal8Bit(keep));
        QFile::copy(pdf.fileName(), QString::fromLocal8Bit(keep));
    }
    // A cancelled print dialog prints nothing and says so.
    DOutput::SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    FCRef<DCharacter> again(Grusk());
    // A new character is used, so nothing kept from the earlier prints on grusk affects this one.
    // With the dialog rejected, Print returns false.
    EXPECT_FALSE(DOutput::Print(again.get(), FCString("Character Sheet.xsl"), false));
    DOutput::SetDialogRunner(nullptr);
}

// Printing to a PDF file over an old one on a full disk (a file-size limit stands in for it, set
// once the page is made) keeps the old file, says why with the system's reason and counts as
// failed; with room the file is replaced whole. The same for the preview's own print, whose
// drawing of its pages writes no file.
TEST_F(CharacterXML, PrintingToAFileReplacesItOnlyWhenWhole)
{
    FCRef<DCharacter> grusk(Grusk());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("old.pdf"));
    // The old file is more than 40 KiB, with a PDF header. Any change to it, even a partial one,
    // shows in a byte comparison.
    const QByteArray old = "%PDF-1.4 the old sheet " + QByteArray(40 * 1024, 'o');
    // Four runs: printed and previewed, each with the limit and without it. The file is written
    // back before each run, so every run starts from the same old bytes.
    for (const bool preview : {false, true})
        for (const bool full : {true, false}) {
            const std::string label = std::string(preview ? "from the preview" : "printed") + (full ? ", full disk" : "");
            ASSERT_TRUE(WriteFileText(pdf, old)) << label;
            ReportRecorder reports;
            // The limit is created inside toFile, after the dialog has pointed the printer at the
            // file. It is released right after Print returns, so the rest of the test writes
            // freely.
            std::optional<FileSizeLimit> limit;
            bool previewWrote = true;
            // Both dialogs set the printer the same way: PDF format, the old file's path, and the
            // limit when the disk is to be full.
            const auto toFile = [&](QPrinter* printer) {
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(pdf);
                if (full)
                    limit.emplace(1024);
            };
            DOutput::SetDialogRunner([&](QDialog& dialog) {
                if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
                    toFile(print->printer());
                    return int(QDialog::Accepted);
                }
                auto* shown = qobject_cast<QPrintPreviewDialog*>(&dialog);
                if (shown == nullptr)
                    return int(QDialog::Rejected);
                // The preview draws its pages on the printer that names the file.
                toFile(shown->printer());
                shown->show();
                QCoreApplication::processEvents();
                auto* widget = shown->findChild<QPrintPreviewWidget*>();
                // The check is made after the preview has drawn its pages but before its print is
                // started. previewWrote stays false only if the file is still the old bytes, the
                // widget was found, and it shows two pages. That proves drawing the preview wrote
                // nothing.
                previewWrote = ReadFileText(pdf).toUtf8() != old || widget == nullptr || widget->pageCount() != 2;
                // What the preview's Print does once its print dialog is accepted.
                if (widget != nullptr)
                    widget->print();
                shown->accept();
                return int(QDialog::Accepted);
            });
            // The last argument chooses the preview path. Either way, the file is written only
            // once the dialogs are accepted.
            const bool printed = DOutput::Print(grusk.get(), FCString("Character Sheet.xsl"), preview);
            limit.reset();
            DOutput::SetDialogRunner(nullptr);
            if (preview) {
                EXPECT_FALSE(previewWrote) << label;
            }
            QFile file(pdf);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << label;
            const QByteArray now = file.readAll();
            // Only old.pdf may be in the folder after any run, so no temporary or partial file is
            // left beside it.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("old.pdf"))) << label;
            // With the limit, the print fails, the old bytes stay, and exactly one report names
            // the path and the system's text for EFBIG. Without the limit, the whole new PDF
            // replaces the file and no report is made.
            if (full) {
                EXPECT_FALSE(printed) << label;
                EXPECT_TRUE(now == old) << label << ": " << now.size() << " bytes";
                ASSERT_EQ(reports.count(), 1) << label;
                EXPECT_EQ(reports.messages.first().text,
                          QStringLiteral("Couldn't print to %1\n\n%2").arg(pdf, QString::fromLocal8Bit(std::strerror(EFBIG))))
                    << label;
            } else {
                EXPECT_TRUE(printed) << label;
                EXPECT_TRUE(now.startsWith("%PDF-") && now.trimmed().endsWith("%%EOF")) << label;
                EXPECT_GT(now.size(), 2000) << label;
                EXPECT_EQ(reports.count(), 0) << label;
            }
        }
}

// The user's documents folder, where a printed file is proposed, is made again his alone (as
// Save As and Export make it), with the folders above it.
TEST_F(CharacterXML, PrintMakesTheDocumentsFolderTheUsersAlone)
{
    FCRef<DCharacter> grusk(Grusk());
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    // The user path points into a fresh temporary folder, so the print proposes a file under a
    // documents folder that does not exist yet.
    DOptions::SetUserPath(FCString(user.filePath(QStringLiteral("home"))));
    // The mask of 022 would give new folders 0755. The checks below require 0700 on both the home
    // and the User folder the print makes.
    const mode_t mask = ::umask(022);
    QString proposed;
    // The runner records the file name the print dialog was given and rejects it, so Print returns
    // false without printing.
    DOutput::SetDialogRunner([&proposed](QDialog& dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog))
            proposed = print->printer()->outputFileName();
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(DOutput::Print(grusk.get(), FCString("Character Sheet.xsl"), false, QStringLiteral("Grusk")));
    DOutput::SetDialogRunner(nullptr);
    ::umask(mask);
    DOptions::SetUserPath(FCString());
    // The proposed name is checked only when a default QPrinter already outputs PDF. Otherwise the
    // printer may offer no file name to compare.
    if (QPrinter().outputFormat() == QPrinter::PdfFormat) {
        EXPECT_EQ(proposed, user.filePath(QStringLiteral("home/User/Grusk.pdf")));
    }
    for (const char* folder : {"home", "home/User"}) {
        struct stat info;
        ASSERT_EQ(::stat(QFile::encodeName(user.filePath(QLatin1String(folder))).constData(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
    }
}

// Builds one chosen feature. The integer data is stored only when no data GUID is given, and Var1
// is always 0. Callers pick either a number, such as a bonus, or a target GUID, such as a favoured
// enemy's.
FCRef<DChosenFeature> Feature(const char* guid, int type, const QUuid& classGuid, int data, const QUuid& dataGuid = QUuid())
{
    FCRef<DChosenFeature> feature(new DChosenFeature);
    feature->SetFeatureGuid(Guid(guid));
    feature->SetFeatureType(type);
    feature->SetClassGuid(classGuid);
    if (dataGuid.isNull())
        feature->SetFeatureData(data);
    else
        feature->SetFeatureDataGuid(dataGuid);
    feature->SetVar1(0);
    return feature;
}

TEST_F(CharacterXML, ClassFeaturesMergeAndCountAsWritten)
{
    const char* const bonusFeat = "{b5000000-0000-4000-8000-000000000001}";
    const char* const strength = "{b5000000-0000-4000-8000-000000000002}";
    const char* const favored = "{afcb9534-090a-4feb-97f8-c871a37a269d}";
    const char* const favoredGroup = "{9fd40d27-f9f1-4739-972e-3222be70cb8a}";
    const char* const marker = "{b5000000-0000-4000-8000-000000000003}";
    const QUuid goblins = Guid("{b6000000-0000-4000-8000-000000000001}");
    const QUuid orcs = Guid("{b6000000-0000-4000-8000-000000000002}");
    FCRef<DCharacter> grusk(Grusk());
    // Fighter: three equal bonus feats (1, 2, 0), Strength +2 and -1, two favoured enemies
    // with two spent bonus features. Wizard: only a marker.
    const FCRef<DChosenFeature> features[] = {
        Feature(bonusFeat, 1, kFighter, 1),     Feature(strength, 20, kFighter, 2),        Feature(bonusFeat, 1, kFighter, 2),
        Feature(favoredGroup, 30, kFighter, 0), Feature(favored, 1, kFighter, 0, goblins), Feature(bonusFeat, 1, kFighter, 0),
        Feature(strength, 20, kFighter, -1),    Feature(favored, 1, kFighter, 0, orcs),    Feature(marker, 30, kClassWizard, 0)};
    // All nine go into the automatic features. The Fighter entries are mixed in order, so merging
    // must gather equal features wherever they sit.
    for (const FCRef<DChosenFeature>& feature : features)
        grusk->AddFeature(feature.get(), kFeaturesAutomatic);
    // The Fighter is class position 0, being the first class Grusk adds.
    grusk->GetClassAtPosition(0)->SetSpentBonusFeatures(2);
    QString text;
    QTextStream stream(&text);
    // The depth is reset, so this writer starts at the top level as it would in a whole document.
    // Element strips the indentation anyway.
    xmlSetDepth(0);
    writeFeaturesXML(grusk.get(), stream);
    stream.flush();
    // In the expected output, the three bonus feats merge as "(3)" and the two Strength entries
    // merge as 2 + (-1) = "+1". The two favoured enemies stay apart as +2 and +1. Neither type-30
    // row, the favoured-enemy group or the Wizard's marker, is listed, and the Wizard keeps an
    // empty class-feature.
    EXPECT_EQ(Element(text, QStringLiteral("class-features")),
              QStringLiteral("<class-features><class-feature><name>Fighter</name><feature>Bonus Feat (3)</feature>"
                             "<feature>Strength Bonus (+1)</feature><feature>Favored Enemy (+2)</feature>"
                             "<feature>Favored Enemy (+1)</feature></class-feature><class-feature><name>Wizard</name>"
                             "</class-feature></class-features>"));
}

TEST_F(CharacterXML, UncannyDodgeKeepsTheDexterityOfTheFlatFootedArmourClass)
{
    // Dexterity 12: flat-footed 14 of AC 15, and 15 with uncanny dodge, on the stat block and
    // on the sheet, which share the armour class template.
    const struct
    {
        bool uncanny;
        const char* block;
        const char* sheet;
    } cases[] = {{false, "AC 15, touch 11, flat-footed 14;", "14"}, {true, "AC 15, touch 11, flat-footed 15;", "15"}};
    for (const auto& c : cases) {
        // Each case uses a fresh character, so the feature added in the second case is not in the
        // first.
        FCRef<DCharacter> grusk(Grusk());
        if (c.uncanny) {
            const FCRef<DChosenFeature> feature = Feature("{b5000000-0000-4000-8000-000000000004}", 0, kFighter, -1);
            grusk->AddFeature(feature.get(), kFeaturesAutomatic);
        }
        QString block;
        EXPECT_TRUE(DOutput::ExportToText(grusk.get(), block));
        EXPECT_TRUE(block.contains(QLatin1String(c.block))) << c.uncanny << block.left(300).toStdString();
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString page = dir.filePath(QStringLiteral("sheet.html"));
        ASSERT_TRUE(DOutput::ExportToHTML(grusk.get(), FCString(page), FCString("Character Sheet.xsl")));
        const QString html = ReadFileText(page);
        // The cells of the row under "Hit points, AC, Touch, Flat-footed".
        const int header = html.indexOf(QLatin1String("<th>Flat-footed</th>"));
        ASSERT_GE(header, 0);
        // section with "</tr>" at 1 to 1 takes the text between the first and second row ends
        // after the header, which is the row of values under it.
        const QString row = html.mid(header).section(QLatin1String("</tr>"), 1, 1);
        QStringList cells;
        // Only cells holding plain text match. A cell with markup inside is skipped and would
        // shift the positions below.
        QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<td[^>]*>([^<]*)</td>")).globalMatch(row);
        while (it.hasNext())
            cells << it.next().captured(1).trimmed();
        ASSERT_GE(cells.size(), 4) << row.toStdString();
        // The first cell is skipped. The next three are the AC, touch and flat-footed values.
        EXPECT_EQ(cells.mid(1, 3), QStringList({QStringLiteral("15"), QStringLiteral("11"), QLatin1String(c.sheet)}))
            << c.uncanny;
    }
}

TEST_F(CharacterXML, CraftArmorAsDamageReductionAndTheFamiliarsSaves)
{
    FCRef<DCharacter> grusk(Grusk());
    // Two Craft skills with sub-skill GUIDs that have no rows are added. The document must hold
    // exactly one Craft with the blank name.
    for (const char* sub : {"{2c2c2c2c-0000-4000-8000-000000000001}", "{2c2c2c2c-0000-4000-8000-000000000002}"}) {
        FCRef<DChosenSkill> craft(new DChosenSkill(kSkillCraft, Guid(sub)));
        grusk->AddSkill(craft.get());
    }
    // Banded Mail's row has an armour bonus of 6. With armour as damage reduction, the armor
    // element expects a reduction of 3 and a bonus of +3, half each.
    FCRef<DItemInfo> banded(DHandBook::BuildItemInfo(kItemArmor, Guid("{b1000000-0000-4000-8000-000000000002}")));
    grusk->EquipItem(grusk->AddItemWithInfo(banded.get()));
    grusk->SetCharacterStat(kStatFamiliarFortitude, 2);
    // bArmorAsDR is a global flag. It is set only around the two writes and cleared before any
    // check, so a failing check cannot leave it on for later tests.
    DDatabase::bArmorAsDR = true;
    const QString xml = Written(grusk.get(), false, FCString(), 0, false);
    QString familiar;
    {
        // The stream is scoped so its destruction flushes into familiar before the checks read it.
        QTextStream stream(&familiar);
        xmlSetDepth(0);
        // The character is also passed as the fourth argument. The familiar save then stays in the
        // base, 4 + 2 = 6, with no separate familar part, unlike the whole document above.
        writeCombatXML(grusk.get(), stream, 0, grusk.get());
    }
    DDatabase::bArmorAsDR = false;
    EXPECT_EQ(xml.count(QStringLiteral("<name>Craft (__________)</name>")), 1);
    EXPECT_TRUE(Element(xml, QStringLiteral("armor"))
                    .startsWith(QStringLiteral("<armor><name>Banded Mail</name><size>Medium</size><damage-reduction>3"
                                               "</damage-reduction><bonus>+3</bonus><max-dex>1</max-dex>")));
    // The armour class's own reduction is half its armour part (4 held in the record).
    EXPECT_TRUE(Element(xml, QStringLiteral("armor-class")).contains(QStringLiteral("<modifier name=\"armor\" value=\"2\"/>")));
    // The armour class's own reduction is 2, half of the record's 4, and its armor part falls to 2
    // as well.
    EXPECT_TRUE(Element(xml, QStringLiteral("armor-class"))
                    .endsWith(QStringLiteral("</modifiers><damage-reduction>2</damage-reduction></armor-class>")));
    // As its own document the familiar part stays apart; as the first companion it joins the base.
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<modifier name=\"base\" value=\"4\"/>\n\t\t\t\t<modifier name=\"ability\" value=\"2\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<modifier name=\"familar\" value=\"2\"/>")));
    EXPECT_TRUE(familiar.contains(
        QStringLiteral("<modifier name=\"base\" value=\"6\"/>\n\t\t\t<modifier name=\"ability\" value=\"2\"/>")));
    EXPECT_FALSE(familiar.contains(QStringLiteral("<modifier name=\"familar\" value=\"2\"/>")));
}

// A companion of two animal hit dice with Constitution 14.
FCRef<DCharacter> Companion(const char* name)
{
    // Each companion has its own race of the given name and a single class, the Animal row from
    // CharacterRows with hit die 8. That gives "2d8" on its hit dice, plus 2 × 2 = +4 from its
    // Constitution.
    FCRef<DCharacter> animal(new DCharacter);
    FCRef<DRace> race(new DRace);
    race->SetRaceName(FCString(name));
    animal->SetRace(race.get());
    animal->SetCharacterName(FCString(name));
    for (int ability = 0; ability < kAbilityCount; ++ability)
        animal->SetAbilityStatBase(ability, 14);
    animal->AddClass(Guid("{c0000000-0000-4000-8000-000000000003}"))->SetLevel(2.0f);
    animal->SetCharacterLevel(2.0f);
    return animal;
}

TEST_F(CharacterXML, CompanionsAreWrittenWithTheBodyAndTheFamiliarTakesTheMastersLevel)
{
    FCRef<DCharacter> grusk(Grusk());
    // The document points at a file that does not exist. Each loaded companion gets its character
    // set directly on its file object below, not read from disk.
    DFileObject document;
    document.SetObjectType(kObjectTypeCharacter);
    document.SetRelativeFilePath(FCString("Missing/Nowhere.chr"));
    // The mount comes first: its place makes it no familiar.
    const char* const names[] = {"Wolf", "Hawk"};
    const DAnimalType types[] = {kAnimalSpecialMount, kAnimalFamiliar};
    for (int i = 0; i < 2; ++i) {
        // The order of the types matters. The mount is first, so the writer does not treat it as
        // the familiar, while the Hawk, second, takes the master's 5 levels as 5d8.
        DChosenAnimal* chosen = grusk->SetAnimal(&document, types[i], QUuid());
        FCRef<DCharacter> animal(Companion(names[i]));
        chosen->GetFileObject()->SetCoreObject(animal.get());
    }
    // A companion whose document cannot be loaded still has its element.
    grusk->SetAnimal(&document, DAnimalType(3), QUuid());
    // The third companion has no character behind it and is written as an empty animal element at
    // the end.
    const QString xml = Written(grusk.get(), false, FCString(), 0, false);
    EXPECT_TRUE(Parses(xml));
    const QString animals = Element(xml, QStringLiteral("animals"));
    EXPECT_EQ(animals.count(QStringLiteral("<animal>")), 3);
    // Its type 3 has no name in the rules, so the empty element holds no animal-type either.
    EXPECT_TRUE(animals.endsWith(QStringLiteral("<animal></animal></animals>")));
    const int hawk = animals.indexOf(QStringLiteral("<name>Hawk</name>"));
    ASSERT_GT(hawk, animals.indexOf(QStringLiteral("<name>Wolf</name>")));
    EXPECT_TRUE(animals.left(hawk).contains(
        QStringLiteral("<hit-dice><hit-die><class>Animal</class><die>2d8</die><bonus>+4</bonus></hit-die></hit-dice>")));
    EXPECT_TRUE(animals.mid(hawk).contains(
        QStringLiteral("<hit-dice><hit-die><class>Animal</class><die>5d8</die></hit-die></hit-dice>")));
    // Each animal names its kind; a kind without a name in the rules names none.
    EXPECT_TRUE(animals.startsWith(QStringLiteral("<animals><animal><animal-type>Special Mount</animal-type><name>Wolf</name>")));
    EXPECT_TRUE(animals.contains(QStringLiteral("<animal><animal-type>Familiar</animal-type><name>Hawk</name>")));
    // None of the companions has race texts, and their elements hold no notes.
    EXPECT_EQ(animals.count(QStringLiteral("<notes>")), 0);
}

TEST_F(CharacterXML, SpellListsAndTheGameMastersSpellCounts)
{
    FCRef<DCharacter> grusk(Grusk());
    // The Wizard's counts are raised above what Grusk set, and a bonus spell per day is added at
    // level 1. The headers below show them as "(Wiz 3/3)" for known and "(Wiz 3/4)" for prepared.
    DCharacterClass* wizard = grusk->GetClassPointer(kClassWizard);
    wizard->SetSpellsPerDay(1, 4);
    wizard->SetBonusSpellsPerDay(1, 1);
    wizard->SetSpellsPrepared(1, 6);
    wizard->SetSpellsCanKnow(1, 2);
    wizard->SetSpellsKnown(1, 5);
    FCRef<DChosenSpell> prepared(new DChosenSpell(kMagicMissile, kClassWizard));
    prepared->SetSpellLevel(1);
    prepared->SetPreparedCount(2);
    prepared->SetPreparedLevel(3);
    prepared->AddMetamagicFeat(kPowerAttack);
    // This GUID has no feat row. The metamagic list writes it as its quoted GUID text, before the
    // Power Attack name in the expected output.
    const QUuid unknownFeat = Guid("{e0000000-0000-4000-8000-0000000000ff}");
    prepared->AddMetamagicFeat(unknownFeat);
    grusk->AddPreparedSpell(prepared.get());
    FCRef<DChosenSpell> bought(new DChosenSpell(kLight, kClassWizard));
    bought->SetSpellLevel(0);
    // Purchase type 10 appears in the known-spells list as "Funds" in the with element.
    bought->SetPurchaseType(10);
    grusk->AddKnownSpell(bought.get());
    const QString xml = Written(grusk.get(), false, FCString(), 0, false);
    EXPECT_EQ(
        Element(xml, QStringLiteral("spells-per-day")),
        QStringLiteral("<spells-per-day><level name=\"0\" value=\"3\"/><level name=\"1st\" value=\"3\"/></spells-per-day>"));
    EXPECT_TRUE(Element(xml, QStringLiteral("spells-known")).contains(QStringLiteral("<name>(Wiz 3/3)</name>")));
    // The prepared entry carries the count 2 and the slot level 3 set on it, apart from its spell
    // level 1.
    EXPECT_EQ(Element(xml, QStringLiteral("spells-prepared")),
              QStringLiteral("<spells-prepared><class><name>(Wiz 3/4)</name><full-name>Wizard</full-name><spell>"
                             "<name>Magic Missile</name><level>1</level>"
                             "<count>2</count><slot-level>3</slot-level><metamagic><name>'{e0000000-0000-4000-8000-0000000000ff}'"
                             "</name><name>Power Attack</name></metamagic></spell></class></spells-prepared>"));
    EXPECT_EQ(Element(xml, QStringLiteral("known-spells")),
              QStringLiteral("<known-spells><known-spell><name>Light</name><class>Wizard</class><level>0</level>"
                             "<with>Funds</with></known-spell></known-spells>"));
    EXPECT_EQ(Element(xml, QStringLiteral("additional-known-spells")),
              QStringLiteral("<additional-known-spells><additional-known-spell><class>Wizard</class><level>1</level>"
                             "<remaining>3</remaining></additional-known-spell></additional-known-spells>"));
    EXPECT_EQ(Element(xml, QStringLiteral("additional-prepared-spells")),
              QStringLiteral("<additional-prepared-spells><additional-prepared-spell><class>Wizard</class><level>1</level>"
                             "<remaining>2</remaining></additional-prepared-spell></additional-prepared-spells>"));
    // The complete list names each spell once, prepared first.
    EXPECT_EQ(Element(xml, QStringLiteral("spells")).count(QStringLiteral("<spell>")), 2);
}

TEST_F(CharacterXML, ProtectiveItemsListTheirBonusesAndNaturalArmourMovesFromMagic)
{
    FCRef<DCharacter> grusk(Grusk());
    // The ring's record is built from its Rings row, so its name, help text and price come from
    // CharacterRows. The assertion stops the test if the row is missing.
    FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kItemRing, Guid("{a8000000-0000-4000-8000-000000000001}")));
    ASSERT_NE(record, nullptr);
    DChosenItem* ring = grusk->AddItemWithInfo(record.get());
    ring->SetItemLocation(kLocationWorn);
    // Natural armour 1 is the creature's own. Magic armour starts at 0, so the 3 asserted below
    // comes only from the ring's +2 and +1.
    grusk->SetCharacterStat(kStatNaturalArmor, 1);
    grusk->SetCharacterStat(kStatMagicArmor, 0);
    // Its bonuses as putting it on gives them: natural armour +2 and +1 of another kind.
    DHandBook::HandleEquipBonuses(grusk.get(), ring, true);
    ASSERT_EQ(grusk->GetCharacterStat(kStatMagicArmor), 3);
    const QString xml = Written(grusk.get(), false, FCString(), 0, false);
    EXPECT_EQ(Element(xml, QStringLiteral("protective-item")),
              QStringLiteral("<protective-item><name>Ring: Ring of Protection +1</name><special-properties>Deflects blows."
                             "</special-properties><weight>0 lb.</weight><bonuses><bonus name=\"Natural\" value=\"+2\"/>"
                             "<bonus name=\"Deflection\" value=\"+1\"/></bonuses></protective-item>"));
    const QString armorClass = Element(xml, QStringLiteral("armor-class"));
    // The item's natural armour enhances the creature's own +1.
    EXPECT_TRUE(armorClass.contains(QStringLiteral("<modifier name=\"natural\" value=\"3\"/>")));
    // The magic part is one of the parts misc adds up.
    EXPECT_TRUE(
        armorClass.contains(QStringLiteral("<modifier name=\"misc\" value=\"1\"><modifier name=\"magic\" value=\"1\"/>")));
}

TEST_F(CharacterXML, PortraitsAreFoundThroughTheSearchPaths)
{
    QTemporaryDir install;
    ASSERT_TRUE(install.isValid());
    // Three portraits sit in different places under a fresh install folder: the PC folder, the
    // User folder and the portraits root.
    for (const char* file : {"Portraits/PC/Grusk.jpg", "Portraits/User/Hilda.jpg", "Portraits/Direct.jpg"}) {
        const QString path = install.filePath(QLatin1String(file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(WriteFileText(path, "jpeg"));
    }
    // The current app path is kept and set again at the end. ShutDown comes first, so later tests
    // search the usual install, not this temporary one.
    const FCString stage = DOptions::GetAppPath();
    DOptions::SetAppPath(FCString(install.path()));
    // StartUp runs after the app path changes, so the file manager's search paths point into the
    // temporary install.
    FCFileManager::StartUp();
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {{"Orc/Grusk", "../../Portraits/PC/Grusk.jpg"},
                 {"Hilda", "../../Portraits/User/Hilda.jpg"},
                 {"Direct", "../../Portraits/Direct.jpg"},
                 {"Elves/Nobody", "../../Portraits/BST/Nobody.jpg"},
                 {"/Rooted", "../../Portraits/BST//Rooted.jpg"}};
    // In the cases, a name's folder part is dropped when the file is found by its base name. A
    // name found nowhere falls back to the BST folder with its base name. A leading slash is kept,
    // which gives the double slash.
    FCRef<DCharacter> grusk(Grusk());
    for (const auto& c : cases) {
        grusk->SetPortraitName(FCString(c.name));
        const QString xml = Written(grusk.get(), false, FCString(), 0, false);
        EXPECT_EQ(Element(xml, QStringLiteral("portrait")),
                  QStringLiteral("<portrait>") + QLatin1String(c.expected) + QStringLiteral("</portrait>"))
            << c.name;
    }
    FCFileManager::ShutDown();
    DOptions::SetAppPath(stage);
}

// A wolf: a monster of two animal hit dice with a bite, a special quality and its race's texts.
FCRef<DCharacter> Wolf()
{
    FCRef<DCharacter> wolf(new DCharacter);
    wolf->AddInfoFlag(DCharacter::kInfoMonster);
    FCRef<DRace> race(new DRace);
    race->SetRaceName(FCString("Wolf"));
    race->SetRaceClassGuid(Guid("{c0000000-0000-4000-8000-000000000003}"));
    race->SetSizeId(kSizeMedium);
    race->SetChallengeRating(1.0f);
    // Two racial hit dice on the Animal class row, whose die is d8, match the block's "HD 2d8+4".
    // The +4 fits Constitution 15's +2 over two dice.
    race->SetHitDieCount(2.0f);
    race->AddSpecialQuality(Guid("{a7100000-0000-4000-8000-000000000001}"), -1, -1, -1);
    // The last two texts are empty. The "&" and "<6>" check escaping in the golden document.
    const char* const texts[] = {"A grey hunter.", "Packs & flanks.", "Trip", "Scent", "Packs of <6>", "", ""};
    for (int i = 0; i < 7; ++i)
        race->SetRaceText(i, FCString(texts[i]));
    wolf->SetRace(race.get());
    wolf->SetCharacterName(FCString("Wolf"));
    wolf->SetSizeInfo(DDatabase::GetSizeInfo(kSizeMedium));
    const int scores[] = {13, 15, 15, 2, 12, 6};
    for (int ability = 0; ability < kAbilityCount; ++ability)
        wolf->SetAbilityStatBase(ability, scores[ability]);
    wolf->SetCharacterStat(kStatHitPoints, 13);
    wolf->SetCharacterStat(kStatBaseAttack, 1);
    wolf->SetCharacterStat(kStatNaturalArmor, 2);
    wolf->SetCharacterLevel(2.0f);
    wolf->AddClass(Guid("{c0000000-0000-4000-8000-000000000003}"))->SetLevel(2.0f);
    // The history entry is marked as racial hit dice, so the wolf's two levels come from its race,
    // not from advancing a class.
    wolf->AddHistory(Guid("{c0000000-0000-4000-8000-000000000003}"), 2.0f)->AddHistoryFlag(DCharHistory::kFlagRacialHitDice);
    FCRef<DAttackInfo> bite(new DAttackInfo);
    bite->SetItemGuid(Guid("{a7000000-0000-4000-8000-000000000001}"));
    bite->SetDamageDieCount(1);
    bite->SetDamageDieId(6);
    wolf->AddAttack(bite.get(), -1);
    // The bite goes into offense group 0 as the primary attack. The block lists it as both the
    // attack and the full attack.
    wolf->AddOffenseToGroup(0, bite->GetItemId(), DOffenseItem::kFlagPrimary, 0);
    // Encumbrance is computed after the abilities are set, so the load uses the wolf's Strength
    // 13.
    DHandBook::ComputeAndSetCharacterEncumberance(wolf.get());
    FCRef<DChosenSpeed> speed(new DChosenSpeed);
    speed->SetSpeedId(1);
    speed->SetSpeedValue(50);
    wolf->AddSpeed(speed.get());
    return wolf;
}

TEST_F(CharacterXML, MonsterDocumentMatchesItsGolden)
{
    FCRef<DCharacter> wolf(Wolf());
    const QString xml = Written(wolf.get(), true, FCString("Character Sheet.xsl"), 0, false);
    QString block;
    EXPECT_TRUE(DOutput::ExportToText(wolf.get(), block));
    EXPECT_TRUE(Parses(xml));
    EXPECT_TRUE(MatchesGolden(xml, "monster.xml"));
    // The file export writes the same document.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("wolf.xml"));
    // A second, fresh wolf goes to the file, so the file must match the string written from the
    // first wolf byte for byte.
    FCRef<DCharacter> again(Wolf());
    EXPECT_TRUE(DOutput::ExportToXML(again.get(), FCString(path), FCString("Character Sheet.xsl")));
    EXPECT_EQ(ReadFileText(path), xml);
    // A monster's block names no sex.
    EXPECT_EQ(
        block,
        QStringLiteral(
            "<b>Wolf:</b> Wolf; CR 1; Medium Animal; HD 2d8+4; hp 13; Init +2; Spd 50 ft.; "
            "AC 14, touch 12, flat-footed 12; Base Atk +1; Atk Bite +2 melee (1d6+1); Full Atk Bite +2 melee (1d6+1); AL N; "
            "SV Fort +2, Ref +2, Will +1; Str 13, Dex 15, Con 15, Int 2, Wis 12, Cha 6.<br>\n"));
}

TEST_F(CharacterXML, TemplateEffectsChangeHitDiceAndGrantFeats)
{
    FCRef<DCharacter> grusk(Grusk());
    const struct
    {
        int type;
        int data1, data2;
        QUuid guid1;
        bool applied;
    } effects[] = {{10, 1, 12, QUuid(), true}, // one die step up, at most d12: only racial and advancing classes
                   {17, 0, 0, kPowerAttack, true},
                   {17, 0, 0, kPowerAttack, false},
                   // sub-types join the race's: a known one by name, an unknown id as its number
                   {16, 1, 0, QUuid(), true},
                   {16, 7, 0, QUuid(), true},
                   {16, 1, 0, QUuid(), false}};
    // Every effect is added to the character's template effects, applied or not. The writer must
    // skip the unapplied ones.
    for (const auto& e : effects) {
        FCRef<DTemplateEffect> effect(new DTemplateEffect);
        effect->SetEffectType(e.type);
        effect->SetData1(e.data1);
        effect->SetData2(e.data2);
        effect->SetDataGuid1(e.guid1);
        effect->SetIsApplied(e.applied);
        grusk->GetTemplateEffectArray().Add(effect.get());
    }
    QString xml = Written(grusk.get(), false, FCString(), 0, false);
    // The Fighter keeps d10 under the die step. In the expected output only the racial and
    // advancing classes would move.
    EXPECT_TRUE(Element(xml, QStringLiteral("hit-dice")).contains(QStringLiteral("<die>4d10</die>")));
    // The applied feat effect adds a second Power Attack to the one Grusk took. The unapplied copy
    // adds none.
    EXPECT_EQ(Element(xml, QStringLiteral("feats")).count(QStringLiteral("<name>Power Attack</name>")), 2);
    // The race's Orc comes first, then the template's Orc by name, then the unknown id 7 as its
    // number, joined without spaces.
    EXPECT_EQ(Element(xml, QStringLiteral("subtype")), QStringLiteral("<subtype> (Orc,Orc,7)</subtype>"));
    // A race without sub-types gets the brackets from the template's.
    FCRef<DCharacter> wolf(Wolf());
    FCRef<DTemplateEffect> orc(new DTemplateEffect);
    orc->SetEffectType(16);
    orc->SetData1(1);
    orc->SetIsApplied(true);
    wolf->GetTemplateEffectArray().Add(orc.get());
    // The wolf's race has no sub-types, so the template's Orc alone makes the bracketed text.
    EXPECT_EQ(Element(Written(wolf.get(), true, FCString(), 0, false), QStringLiteral("subtype")),
              QStringLiteral("<subtype> (Orc)</subtype>"));
    // A fixed die replaces every class's die.
    FCRef<DTemplateEffect> fixed(new DTemplateEffect);
    // Type 11 fixes the die at the value in data 1. Both the Fighter's 4 dice and the Wizard's 1
    // die become d12, over the die step added before.
    fixed->SetEffectType(11);
    fixed->SetData1(12);
    fixed->SetIsApplied(true);
    grusk->GetTemplateEffectArray().Add(fixed.get());
    xml = Written(grusk.get(), false, FCString(), 0, false);
    const QString dice = Element(xml, QStringLiteral("hit-dice"));
    EXPECT_TRUE(dice.contains(QStringLiteral("<die>4d12</die>")));
    EXPECT_TRUE(dice.contains(QStringLiteral("<die>1d12</die>")));
}

} // namespace

} // namespace character_xml_test
