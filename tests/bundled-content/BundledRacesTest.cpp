// The bundled player races, pre-built characters, templates and companions, set up through the
// rules engine as the program sets them up.
#include "tests/bundled-content/StagedWorld.h"
#include "tests/common/FactsTable.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DDieData.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "System/DOptions.h"
#include "System/FCObject.h"
#include "System/FCReport.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace bundled_races_test {

namespace {

const QUuid kSetFauna = QUuid::fromString(QStringLiteral("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}"));
// The GUIDs of shipped rows are made from their kind and name in this namespace.
const QUuid kContentNamespace = QUuid::fromString(QStringLiteral("{6f1c2b0e-0d3a-4b5e-9c1f-7a2d4e8b9c30}"));

QString Stage() { return StagedWorld::Stage(); }

QUuid ContentGuid(const char* kind, const QString& name)
{
    return QUuid::createUuidV5(kContentNamespace, (QString::fromLatin1(kind) + QLatin1Char(':') + name.toLower()).toUtf8());
}

QUuid Fighter() { return ContentGuid("class", QStringLiteral("Fighter")); }


class BundledRaces : public StagedWorldTest
{
protected:
    // A new character of a core race with levels of one class, set up as New Character does.
    static FCRef<DCharacter> Make(const QString& race, const QUuid& classGuid, int levels)
    {
        DFileObject* document = DObjectManager::FindObject(kObjectSetRaces, FCString(race), kSetCore);
        if (document == nullptr)
            return nullptr;
        FCRef<DCharacter> character(new DCharacter);
        DHandBook::SetupCharacterWithRace(character.get(), document);
        character->AddHistory(classGuid, float(levels));
        DHandBook::CharacterSetup(character.get(), true);
        return character;
    }
};

int RaceMod(DCharacter* character, const QString& skillName)
{
    FCPointerSet<DChosenSkill>& skills = character->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    while (skills.NextObject(skill, cursor))
        if (skill != nullptr && QString(skill->GetSkillDescription()) == skillName)
            return skill->GetRaceMod();
    return 0;
}

TEST_F(BundledRaces, PlayerRacesGiveTheirSkillBonusesAndNoChallengeRatingOfTheirOwn)
{
    struct Case
    {
        const char* race;
        const char* skill;
        int bonus;
    } const cases[] = {
        {"Elf", "Listen", 2},
        {"Elf", "Search", 2},
        {"Elf", "Spot", 2},
        {"Gnome", "Listen", 2},
        {"Halfling", "Climb", 2},
        {"Half-Elf", "Listen", 1},
        {"Half-Elf", "Diplomacy", 2},
        // A bonus on a condition (a dwarf's Search of stonework) is no racial modifier.
        {"Dwarf", "Search", 0},
        {"Human", "Listen", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.race) + " " + c.skill);
        FCRef<DCharacter> character = Make(QString::fromLatin1(c.race), Fighter(), 1);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(RaceMod(character.get(), QString::fromLatin1(c.skill)), c.bonus);
        // A 1st-level character of a player race is of challenge rating 1, not 2.
        EXPECT_EQ(character->GetChallengeRating(), 1.0f);
    }
}

TEST_F(BundledRaces, APlayerRaceAddsNoHitDieToTheClassLevels)
{
    for (const char* race : {"Human", "Dwarf", "Elf"}) {
        SCOPED_TRACE(race);
        // As New Character does: the race alone is applied first, the class levels come after.
        DFileObject* document = DObjectManager::FindObject(kObjectSetRaces, FCString(QString::fromLatin1(race)), kSetCore);
        ASSERT_NE(document, nullptr);
        FCRef<DCharacter> fighter(new DCharacter);
        DHandBook::SetupCharacterWithRace(fighter.get(), document);
        DHandBook::HandleHistoryToClasses(fighter.get(), false);
        fighter->AddHistory(Fighter(), 3.0f);
        DHandBook::CharacterSetup(fighter.get(), true);
        EXPECT_EQ(fighter->GetRace()->GetHitDieCount(), 0.0f);
        EXPECT_EQ(fighter->GetCharacterLevel(), 3.0f);
        // Jump is a fighter's class skill: 3rd level allows 6 ranks.
        EXPECT_EQ(DHandBook::ComputeMaxSkillRank(fighter.get(), kSkillJump, QUuid()), 6.0f);
        EXPECT_EQ(fighter->GetChallengeRating(), 3.0f);
    }
}

// A player race's notes say what the facts hold of it: kind and speed, ability adjustments, racial
// traits, favoured class and languages, ages.
TEST_F(BundledRaces, PlayerRacesHaveTheNotesOfTheirFacts)
{
    const FactsTable races(FactsFile(QStringLiteral("races.csv")));
    ASSERT_FALSE(races.IsEmpty()) << "no database/facts/races.csv";
    int checked = 0;
    for (int row = 0; row < races.RowCount(); ++row) {
        const QString name = races.Cell(row, QStringLiteral("name"));
        const QString path = Stage() + QStringLiteral("/Core/Races/") + name + QStringLiteral(".rac");
        // The psionic races of the facts ship elsewhere.
        if (!QFile::exists(path))
            continue;
        SCOPED_TRACE(name.toStdString());
        FCRef<DRace> race(DRace::CreateFromFile(FCString(path), false));
        ASSERT_NE(race.get(), nullptr);
        const auto note = [&race](int index) { return QString(race->GetRaceText(index)); };
        EXPECT_TRUE(note(0).startsWith(races.Cell(row, QStringLiteral("size")) + QLatin1Char(' ') +
                                       races.Cell(row, QStringLiteral("type"))))
            << note(0).toStdString();
        EXPECT_TRUE(
            note(0).contains(QStringLiteral("Base Land Speed: %1 ft.").arg(races.Cell(row, QStringLiteral("base_speed")))));
        QStringList traits;
        for (const QString& trait : races.Cell(row, QStringLiteral("racial_traits")).split(QLatin1Char(';')))
            if (!trait.trimmed().isEmpty())
                traits << trait.trimmed();
        EXPECT_EQ(note(3).split(QLatin1Char('\n'), Qt::SkipEmptyParts), traits);
        // One class for each gender is listed as "Wizard (male), Cleric (female)".
        QStringList classes = races.Cell(row, QStringLiteral("favored_class")).split(QLatin1Char(';'));
        for (QString& one : classes)
            one = one.trimmed();
        const QString favored = classes.join(QStringLiteral(", "));
        EXPECT_TRUE(note(5).contains(QStringLiteral("Favored Class: ") + favored)) << note(5).toStdString();
        EXPECT_TRUE(note(6).startsWith(QStringLiteral("Adulthood: "))) << note(6).toStdString();
        ++checked;
    }
    // The seven core races and their subraces.
    EXPECT_GE(checked, 7);
}

TEST_F(BundledRaces, PreBuiltCharactersHaveTheirNamesAndAbilityArrays)
{
    struct Case
    {
        const char* file;
        int abilities[kAbilityCount];
        int hitPoints;
    } const cases[] = {
        // The first hit die in full and the Constitution modifier of the array.
        {"Human, Fighter, 1st Level", {15, 13, 14, 10, 12, 8}, 10 + 2},
        {"Human, Wizard, 1st Level", {8, 14, 13, 15, 12, 10}, 4 + 1},
        // +1 to the key ability at 4th level.
        {"Human, Fighter, 4th Level", {16, 13, 14, 10, 12, 8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Stage() + QStringLiteral("/Core/Characters/") + QString::fromLatin1(c.file) + QStringLiteral(".chr");
        FCRef<DCharacter> character(DCharacter::CreateFromFile(FCString(path), false, nullptr));
        ASSERT_NE(character, nullptr);
        EXPECT_FALSE(QString(character->GetCharacterName()).isEmpty());
        for (int ability = 0; ability < kAbilityCount; ++ability)
            EXPECT_EQ(character->GetAbilityStat(ability), c.abilities[ability]) << ability;
        if (c.hitPoints > 0) {
            EXPECT_EQ(character->GetCharacterStat(kStatHitPoints), c.hitPoints);
        }
    }
}

TEST_F(BundledRaces, AHalfDragonTemplateChangesTheCreature)
{
    DFileObject* document = DObjectManager::FindObject(kObjectSetMonsters, FCString(QStringLiteral("Doppelganger")), kSetFauna);
    ASSERT_NE(document, nullptr);
    FCRef<DCharacter> doppelganger(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
    ASSERT_NE(doppelganger, nullptr);
    const int strength = doppelganger->GetAbilityStat(kAbilityStrength);
    const int naturalArmor = doppelganger->GetCharacterStat(kStatNaturalArmor);
    const float rating = doppelganger->GetChallengeRating();
    ASSERT_TRUE(DHandBook::ApplyTemplate(doppelganger.get(), ContentGuid("template", QStringLiteral("Half Dragon (Red)"))));
    EXPECT_EQ(doppelganger->GetAbilityStat(kAbilityStrength), strength + 8);
    EXPECT_EQ(doppelganger->GetAbilityStat(kAbilityConstitution), 12 + 2);
    EXPECT_EQ(doppelganger->GetCharacterStat(kStatNaturalArmor), naturalArmor + 4);
    EXPECT_EQ(doppelganger->GetChallengeRating(), rating + 2.0f);
}

TEST_F(BundledRaces, OnlyIncorporealCreaturesAddTheirCharismaToTheirArmourClass)
{
    struct Case
    {
        const char* file;
        int armorClass;
        const char* subTypes;
    } const cases[] = {
        // Incorporeal: Dexterity and the Charisma modifier as deflection.
        {"Allip", 15, " (Incorporeal)"},
        {"Shadow", 13, " (Incorporeal)"},
        // Extraplanar, Charisma 12 and 13: nothing for it.
        {"Archon, Hound", 19, " (Archon,Extraplanar,Good,Lawful)"},
        {"Bralani", 20, " (Chaotic,Extraplanar,Good)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DFileObject* document = DObjectManager::FindObject(kObjectSetMonsters, FCString(QString::fromLatin1(c.file)), kSetFauna);
        ASSERT_NE(document, nullptr);
        FCRef<DCharacter> monster(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
        ASSERT_NE(monster, nullptr);
        FCString subTypes;
        DHandBook::BuildSubTypeString(monster->GetRace(), subTypes);
        EXPECT_EQ(QString(subTypes), QString::fromLatin1(c.subTypes));
        DHandBook::ComputeAndSetArmorClass(monster.get());
        EXPECT_EQ(monster->GetCharacterStat(kStatArmorClass), c.armorClass);
    }
}

TEST_F(BundledRaces, MonstersEarnSkillPointsAndFeatsByTheirHitDice)
{
    // (points of the type + Intelligence modifier) x (hit dice + 3 in the revised rules), and one
    // feat plus one per three hit dice.
    struct Case
    {
        const char* file;
        int pointsPerDie;
        int hitDice;
        int feats;
    } const cases[] = {
        {"Aboleth", 2 + 2, 8, 3},
        {"Giant, Cloud", 2 + 1, 17, 6},
        // Intelligence 6: at least 1 a die.
        {"Ogre", 1, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DFileObject* document = DObjectManager::FindObject(kObjectSetMonsters, FCString(QString::fromLatin1(c.file)), kSetFauna);
        ASSERT_NE(document, nullptr);
        FCRef<DCharacter> monster(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
        ASSERT_NE(monster, nullptr);
        DHandBook::ComputeAndSetSkillPoints(monster.get());
        DHandBook::ComputeAndSetFeatPoints(monster.get(), true);
        ASSERT_NE(monster->GetHistoryAtPosition(0), nullptr);
        EXPECT_EQ(monster->GetHistoryAtPosition(0)->getSkillpoints(),
                  c.pointsPerDie * (c.hitDice + (DDatabase::gameStyle == 1 ? 3 : 0)));
        EXPECT_EQ(monster->GetCharacterStat(kStatRaceFeatPoints), c.feats);
    }
}

TEST_F(BundledRaces, ADruidsAnimalCompanionAdvancesWithTheDruid)
{
    DFileObject* wolf = DObjectManager::FindObject(kObjectSetMonsters, FCString(QStringLiteral("Wolf")), kSetFauna);
    ASSERT_NE(wolf, nullptr);
    // Druid level, the wolf's hit dice (2 of its own) and its Strength (13 of its own).
    struct Case
    {
        int druid;
        float hitDice;
        int strength;
    } const cases[] = {{1, 2.0f, 13}, {3, 4.0f, 14}, {6, 6.0f, 15}, {12, 10.0f, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.druid);
        FCRef<DCharacter> druid = Make(QStringLiteral("Human"), kClassDruid, c.druid);
        ASSERT_NE(druid, nullptr);
        DChosenAnimal* animal = DHandBook::AddCharacterAnimal(druid.get(), wolf, kAnimalAnimalCompanion);
        ASSERT_NE(animal, nullptr);
        DCharacter* companion = animal->GetAnimal();
        ASSERT_NE(companion, nullptr);
        ASSERT_NE(companion->GetHistoryAtPosition(0), nullptr);
        EXPECT_EQ(companion->GetHistoryAtPosition(0)->GetLevel(), c.hitDice);
        EXPECT_EQ(companion->GetAbilityStat(kAbilityStrength), c.strength);
    }
}

// A character's random starting age: the dice of his race and his first class's age group
// (race_ages.csv); a race of no family the table knows (a user's new race) rolls as a human.
TEST_F(BundledRaces, StartingAgesRollTheDiceOfTheRaceAndTheClassGroup)
{
    const QList<QStringList> csv = ReadCsv(FactsFile(QStringLiteral("race_ages.csv")));
    ASSERT_GT(csv.size(), 1) << "race_ages.csv unread";
    const QStringList header = csv.first();
    const int race = int(header.indexOf(QStringLiteral("race")));
    ASSERT_GE(race, 0);
    // One class of each age group: simple, moderate, complex.
    const struct
    {
        const char* className;
        QUuid guid;
        const char* column;
    } groups[] = {{"Barbarian", kClassBarbarian, "start_dice_simple"},
                  {"Fighter", Fighter(), "start_dice_moderate"},
                  {"Wizard", kClassWizard, "start_dice_complex"}};
    int checked = 0;
    for (const QStringList& row : csv.mid(1)) {
        for (const auto& group : groups) {
            SCOPED_TRACE(qPrintable(row.value(race) + QLatin1Char(' ') + QLatin1String(group.className)));
            const QStringList dice = row.value(int(header.indexOf(QLatin1String(group.column)))).split(QLatin1Char('d'));
            ASSERT_EQ(dice.size(), 2);
            // A human of the race's family: not every race of the facts has a document of its own.
            FCRef<DCharacter> character = Make(QStringLiteral("Human"), group.guid, 1);
            ASSERT_NE(character, nullptr);
            std::unique_ptr<odbc::PreparedStatement> family(
                DDatabase::GetConnection()->prepareStatement(QStringLiteral("SELECT Id FROM [types Race Family] WHERE Name=?")));
            family->setString(1, row.value(race));
            odbc::ResultSet* id = family->executeQuery();
            ASSERT_TRUE(id->next()) << "no race family of that name";
            character->GetRace()->SetRaceFamilyId(id->getInt(1));
            DDieData rolled;
            ASSERT_TRUE(DHandBook::GetRandomAgeModifier(character.get(), &rolled));
            EXPECT_EQ(rolled.GetDieCount(), dice.value(0).toInt());
            EXPECT_EQ(int(rolled.GetDieType()), dice.value(1).toInt());
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3 * (csv.size() - 1));

    // A race of no known family, with the human's ages and body: the human's dice, and a
    // height and weight to roll.
    FCRef<DCharacter> stranger = Make(QStringLiteral("Human"), Fighter(), 1);
    ASSERT_NE(stranger, nullptr);
    stranger->GetRace()->SetRaceFamilyId(0);
    DDieData rolled;
    ASSERT_TRUE(DHandBook::GetRandomAgeModifier(stranger.get(), &rolled));
    EXPECT_EQ(rolled.GetDieCount(), 1);
    EXPECT_EQ(int(rolled.GetDieType()), 6);
    int low = 0;
    int high = 0;
    EXPECT_TRUE(DHandBook::ComputeHeightMinMax(stranger.get(), low, high));
    EXPECT_TRUE(DHandBook::ComputeWeightMinMax(stranger.get(), low, high));
}

// The ghast's paralysis was once a record of its own, misspelt "Paralyis": a race or monster
// document saved then names that record's GUID, and reads now as naming Paralysis.
TEST_F(BundledRaces, ADocumentNamingTheMisspeltParalysisShowsParalysis)
{
    const QUuid paralysis = ContentGuid("monster special attack", QStringLiteral("Paralysis"));
    const QUuid misspelt = ContentGuid("monster special attack", QStringLiteral("Paralyis"));
    // The ghast's attacks keep their order in the document.
    const auto paralysisAt = [&](DRace* race) {
        FCPointerArray<DSpecialAttack>& attacks = race->GetSpecialAttackArray();
        for (int i = 0; i < attacks.GetSize(); ++i)
            if (attacks.GetAt(i) != nullptr && attacks.GetAt(i)->GetAttackId() == paralysis)
                return i;
        return -1;
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* document : {"Races/Fauna Register/Ghast.rac", "Monsters/Fauna Register/Ghast.mon"}) {
        SCOPED_TRACE(document);
        const FCString shipped(Stage() + QStringLiteral("/Core/") + QLatin1String(document));
        const FCString saved(folder.filePath(QFileInfo(QLatin1String(document)).fileName()));
        const bool monster = QLatin1String(document).endsWith(QLatin1String(".mon"));
        // The shipped ghast names the one Paralysis record.
        FCRef<DCharacter> character(monster ? DCharacter::CreateFromFile(shipped, false, nullptr) : nullptr);
        FCRef<DRace> race(monster ? nullptr : DRace::CreateFromFile(shipped, false));
        DRace* ghast = monster ? (character != nullptr ? character->GetRace() : nullptr) : race.get();
        ASSERT_NE(ghast, nullptr);
        const int index = paralysisAt(ghast);
        ASSERT_GE(index, 0);
        DSpecialAttack* attack = ghast->GetSpecialAttackArray().GetAt(index);
        EXPECT_EQ(QString(attack->GetDescription(0)), QStringLiteral("Paralysis"));
        // As saved when the record was misspelt.
        attack->SetAttackId(misspelt);
        ASSERT_TRUE(monster ? character->SaveToFile(saved) : race->SaveToFile(saved));
        FCRef<DCharacter> characterAgain(monster ? DCharacter::CreateFromFile(saved, false, nullptr) : nullptr);
        FCRef<DRace> raceAgain(monster ? nullptr : DRace::CreateFromFile(saved, false));
        DRace* read = monster ? (characterAgain != nullptr ? characterAgain->GetRace() : nullptr) : raceAgain.get();
        ASSERT_NE(read, nullptr);
        ASSERT_GT(read->GetSpecialAttackArray().GetSize(), index);
        const DSpecialAttack* again = read->GetSpecialAttackArray().GetAt(index);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetAttackId(), paralysis);
        EXPECT_EQ(QString(again->GetDescription(0)), QStringLiteral("Paralysis"));
    }
}

} // namespace

} // namespace bundled_races_test
