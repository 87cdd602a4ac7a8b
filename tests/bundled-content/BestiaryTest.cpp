// The bestiary bundled in Core/Races/Fauna Register and Core/Monsters/Fauna Register: a monster
// document for every row of the facts, each loading back through the race and character models.
#include "tests/common/FactsTable.h"
#include "tests/bundled-content/StagedWorld.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/character/DRaceAdvance.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "System/DOptions.h"
#include "System/FCObject.h"
#include "System/FCReport.h"
#include "core/records/DArmorClassBonus.h"
#include "core/records/DAttackInfo.h"
#include "core/records/Class.h"
#include "core/records/DRulesGuids.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace bestiary_test {

namespace {

// The set id that DObjectManager::FindObject is asked about in the first test; every bestiary
// monster must be listed under it in kObjectSetMonsters.
const QUuid kSetFauna = QUuid::fromString(QStringLiteral("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}"));

// Root of the staged copy of the rules and documents that the path helpers build on.
QString Stage() { return StagedWorld::Stage(); }
// Root of the source tree, read from the environment; only the suite setup uses it, to find
// monsters.json.
QString Source() { return qEnvironmentVariable("VALTOR_TEST_SOURCE"); }

// One element of the "monsters" array in monsters.json. It gives the monster document's file name,
// the facts row it was made from, the race name and the race's folder under Core/Races.
struct Entry
{
    QString file, row, race, raceFolder;
    // Size of the element's "classes" array. Entries with any classes are skipped by the
    // advancement and notes tests, and the first test expects one more history than this.
    int classCount = 0;
};

class Bestiary : public ::testing::Test
{
protected:
    // Runs once before any test. It reads monsters.json from the source tree into sEntries, then
    // starts the staged world. If the file can't be opened, sEntries stays empty and the first
    // test fails its count check against the facts. The report hook collects every FCReport
    // message as "title: text" and answers with the message's default button, so the code under
    // test goes on as if the user accepted that default.
    static void SetUpTestSuite()
    {
        QFile description(Source() + QStringLiteral("/database/races/monsters.json"));
        // Each value is read with QJsonObject::value, so a missing key gives an empty string or an
        // empty array (count 0) rather than failing.
        if (description.open(QIODevice::ReadOnly))
            for (const QJsonValue& value :
                 QJsonDocument::fromJson(description.readAll()).object().value(QStringLiteral("monsters")).toArray()) {
                const QJsonObject o = value.toObject();
                sEntries.push_back({o.value(QStringLiteral("file")).toString(), o.value(QStringLiteral("row")).toString(),
                                    o.value(QStringLiteral("race")).toString(), o.value(QStringLiteral("raceFolder")).toString(),
                                    int(o.value(QStringLiteral("classes")).toArray().size())});
            }
        // The result is kept rather than asserted so that each test's SetUp reports a missing
        // database as its own failure.
        sReady = sWorld.Start();
        // Any FCReport raised during a test is recorded here instead of being shown; TearDown then
        // fails the test if anything was recorded.
        FCReport::SetHook([](const FCReport::Message& message) {
            sReports << message.title + QStringLiteral(": ") + message.text;
            return message.defaultButton;
        });
    }
    // Stops the world, then clears the hook with an empty function so later suites get the normal
    // reporting again.
    static void TearDownTestSuite()
    {
        sWorld.Stop();
        FCReport::SetHook({});
    }
    void SetUp() override
    {
        // ASSERT in SetUp ends the test before its body runs.
        ASSERT_TRUE(sReady) << "no staged rules database";
        // Cleared per test so a test is judged only on the reports raised during it.
        sReports.clear();
    }
    // Every recorded report fails the test, and the messages are printed one per line.
    void TearDown() override { EXPECT_TRUE(sReports.isEmpty()) << sReports.join(QLatin1Char('\n')).toStdString(); }

    // The default folder is the bestiary's. An empty folder means the file sits directly in
    // Core/Races. For example, RacePath("Aboleth") gives Stage()+"/Core/Races/Fauna
    // Register/Aboleth.rac", and RacePath("Dwarf", "") gives Stage()+"/Core/Races/Dwarf.rac".
    static QString RacePath(const QString& name, const QString& folder = QStringLiteral("Fauna Register"))
    {
        return Stage() + QStringLiteral("/Core/Races/") + (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + name +
               QStringLiteral(".rac");
    }
    // Unlike races, monster documents are looked up only in the Fauna Register folder.
    static QString MonsterPath(const QString& name)
    {
        return Stage() + QStringLiteral("/Core/Monsters/Fauna Register/") + name + QStringLiteral(".mon");
    }

    // Filled once in SetUpTestSuite and read by every test; it keeps the file's order.
    static inline std::vector<Entry> sEntries;
    static inline StagedWorld sWorld;
    // Set from sWorld.Start(); SetUp checks it before each test.
    static inline bool sReady = false;
    // Written by the FCReport hook and cleared in SetUp.
    static inline QStringList sReports;
};

TEST_F(Bestiary, EveryRowHasItsMonsterAndRaceDocumentAndEachLoads)
{
    // One monster of each row of the facts' statistics blocks.
    const QStringList facts = FactsTable(FactsFile(QStringLiteral("monsters.csv"))).Column(QStringLiteral("name"));
    // An empty column means the facts file is missing, and the counts below would prove nothing.
    ASSERT_FALSE(facts.isEmpty()) << "no database/facts/monsters.csv";
    const int monsterRows = int(facts.size());
    // One entry per row of the facts.
    ASSERT_EQ(int(sEntries.size()), monsterRows);
    QSet<QString> rows;
    for (const Entry& entry : sEntries)
        rows.insert(entry.row);
    // Catches duplicate rows: 600 entries in which two share a row give a set of 599, and the
    // counts differ.
    EXPECT_EQ(rows.size(), monsterRows);
    // Together with the count checks, this makes entries and facts rows a one-to-one match.
    EXPECT_EQ(QSet<QString>(facts.begin(), facts.end()), rows);

    // Nothing else lies in the folders.
    const QStringList monsters =
        QDir(Stage() + QStringLiteral("/Core/Monsters/Fauna Register")).entryList({QStringLiteral("*.mon")}, QDir::Files);
    // entryList is not recursive and filters on *.mon. A stray or missing monster document changes
    // this count.
    EXPECT_EQ(monsters.size(), monsterRows);

    for (const Entry& entry : sEntries) {
        SCOPED_TRACE(entry.file.toStdString());
        FCRef<DRace> race(DRace::CreateFromFile(FCString(RacePath(entry.race, entry.raceFolder)), false));
        ASSERT_NE(race.get(), nullptr);
        EXPECT_EQ(race->GetRaceName(), entry.race);
        FCRef<DCharacter> monster(DCharacter::CreateFromFile(FCString(MonsterPath(entry.file)), false, nullptr));
        ASSERT_NE(monster.get(), nullptr);
        EXPECT_TRUE(monster->HasInfoFlag(1));
        ASSERT_NE(monster->GetRace(), nullptr);
        EXPECT_EQ(monster->GetRace()->GetRaceName(), entry.race);
        // Position 0 of the history holds the race's kind (the aboleth test finds the race's class
        // guid there), followed by one history per listed class.
        EXPECT_EQ(monster->GetHistoryCount(), 1 + entry.classCount);
        // The object manager lists the monster in its set.
        EXPECT_NE(DObjectManager::FindObject(kObjectSetMonsters, FCString(entry.file), kSetFauna), nullptr);
    }
}

TEST_F(Bestiary, EveryRaceNamesKindsTheDatabaseKnows)
{
    const QStringList races =
        QDir(Stage() + QStringLiteral("/Core/Races/Fauna Register")).entryList({QStringLiteral("*.rac")}, QDir::Files);
    // A lower bound, so an almost empty folder fails even though the loop below would pass.
    EXPECT_GT(races.size(), 500);
    // The object manager lists each race document once: the core races beside the bestiary's.
    const int core = int(QDir(Stage() + QStringLiteral("/Core/Races")).entryList({QStringLiteral("*.rac")}, QDir::Files).size());
    // Core/Races is listed without its subfolders, so core and bestiary races are counted apart.
    // Their sum must equal the manager's race set, so a race listed twice or left out fails.
    EXPECT_EQ(DObjectManager::GetRaceFileSet().GetSize(), core + races.size());
    for (const QString& file : races) {
        SCOPED_TRACE(file.toStdString());
        // chopped(4) drops ".rac" so that RacePath can add it back.
        FCRef<DRace> race(DRace::CreateFromFile(FCString(RacePath(file.chopped(4))), false));
        ASSERT_NE(race.get(), nullptr);
        // Only these two category ids are accepted for bestiary races.
        EXPECT_TRUE(race->GetRaceCategoryId() == 2 || race->GetRaceCategoryId() == 3);
        // The race's class guid must name a class known to Class::getInfo.
        EXPECT_NE(Class::getInfo(race->GetRaceClassGuid()), nullptr);
        FCPointerArray<DSpecialAttack>& attacks = race->GetSpecialAttackArray();
        for (int i = 0; i < attacks.GetSize(); ++i)
            EXPECT_FALSE(attacks.GetAt(i)->GetDescription(0).startsWith(QLatin1Char('\'')));
        FCPointerArray<DSpecialQuality>& qualities = race->GetSpecialQualityArray();
        for (int i = 0; i < qualities.GetSize(); ++i)
            EXPECT_FALSE(qualities.GetAt(i)->GetDescription(0).isEmpty());
        // NextObject fills key and attack on each call and returns false once the map is
        // exhausted.
        int key = 0;
        DAttackInfo* attack = nullptr;
        FCPointerMap<int, DAttackInfo>& map = race->GetAttackMap();
        while (map.NextObject(key, attack))
            EXPECT_FALSE(attack->GetAttackDescription().isEmpty());
    }
}

// Every race advances by the hit dice and sizes its block's advancement names: "4 HD (Large);
// 5-9 HD (Huge)" (a single number a row of its own), "33-48 (Huge)" (without "HD"), a range
// without a size at the race's own size; an open range ("38+ HD") names no largest and gives no
// row. The monster window's Monster Advancement dialog lists these rows.
TEST_F(Bestiary, EveryRaceAdvancesAsItsBlockSays)
{
    const FactsTable facts(FactsFile(QStringLiteral("monsters.csv")));
    ASSERT_FALSE(facts.IsEmpty()) << "no database/facts/monsters.csv";
    const QStringList names = facts.Column(QStringLiteral("name"));
    // Compared as the index in this list against GetSizeId, so the order from smallest to largest
    // must stay as it is.
    const QStringList sizes = {QStringLiteral("fine"),  QStringLiteral("diminutive"), QStringLiteral("tiny"),
                               QStringLiteral("small"), QStringLiteral("medium"),     QStringLiteral("large"),
                               QStringLiteral("huge"),  QStringLiteral("gargantuan"), QStringLiteral("colossal")};
    // Group 1 is the low hit dice, group 2 the optional high, then an optional " HD" and an
    // optional size word in brackets. "38+ HD" doesn't match because of the "+", so it adds no
    // row.
    static const QRegularExpression range(QStringLiteral("^(\\d+)(?:-(\\d+))?(?: HD)?(?: \\((\\w+)\\))?$"));
    int single = 0;
    int withoutHitDice = 0;
    // Classed creatures take their advancement from their levels, not from the block.
    for (const Entry& entry : sEntries) {
        if (entry.classCount > 0)
            continue;
        SCOPED_TRACE(entry.file.toStdString());
        // Entries come from the same facts names, so a missing row means the two files disagree.
        const int row = int(names.indexOf(entry.row));
        ASSERT_GE(row, 0);
        const QString text = facts.Cell(row, QStringLiteral("advancement"));
        // The row's own size as an index in sizes, or -1 if the word isn't listed. It is used when
        // a range names no size.
        const int own = int(sizes.indexOf(facts.Cell(row, QStringLiteral("size")).toLower()));
        QStringList expected;
        // Splits on both ';' and ',', since blocks use either between ranges.
        for (const QString& part : text.split(QRegularExpression(QStringLiteral("[;,]")))) {
            const QRegularExpressionMatch match = range.match(part.trimmed());
            if (!match.hasMatch())
                continue;
            // A single number gives a range of one: "4 HD (Large)" gives "4-4:5".
            const QString high = match.captured(2).isEmpty() ? match.captured(1) : match.captured(2);
            // A named size wins over the race's own: "33-48 (Huge)" gives "33-48:6". An unknown
            // word gives -1, which no advance should match.
            const int size = match.captured(3).isEmpty() ? own : int(sizes.indexOf(match.captured(3).toLower()));
            expected << QStringLiteral("%1-%2:%3").arg(match.captured(1), high).arg(size);
            single += match.captured(2).isEmpty() ? 1 : 0;
            // Tested on the raw part, so "5-9 HD (Huge)" counts as having HD and "33-48 (Huge)"
            // does not.
            withoutHitDice += part.contains(QLatin1String("HD")) ? 0 : 1;
        }
        FCRef<DRace> race(DRace::CreateFromFile(FCString(RacePath(entry.race, entry.raceFolder)), false));
        ASSERT_NE(race.get(), nullptr);
        QStringList rows;
        FCPointerArray<DRaceAdvance>& advances = race->GetAdvanceArray();
        for (int i = 0; i < advances.GetSize(); ++i)
            rows << QStringLiteral("%1-%2:%3")
                        .arg(advances.GetAt(i)->GetMinHitDie())
                        .arg(advances.GetAt(i)->GetMaxHitDie())
                        .arg(advances.GetAt(i)->GetSizeId());
        // QStringList equality is ordered, so the race's advances must follow the block's order.
        EXPECT_EQ(rows, expected) << text.toStdString();
    }
    // The facts hold both kinds of row the entries write beside the usual ranges.
    EXPECT_GT(single, 0);
    // Guards the regex's optional groups: if the facts lost either form, these branches would go
    // untested.
    EXPECT_GT(withoutHitDice, 0);
}

TEST_F(Bestiary, TheAbolethIsAsItsBlockSays)
{
    FCRef<DRace> race(DRace::CreateFromFile(FCString(RacePath(QStringLiteral("Aboleth"))), false));
    ASSERT_NE(race.get(), nullptr);
    // The block's base size, Huge, matches GetSizeForHitDie at 12 hit dice below.
    EXPECT_EQ(race->GetSizeId(), kSizeHuge);
    EXPECT_EQ(race->GetRaceClassGuid(), kAbberation);
    EXPECT_EQ(race->GetHitDieCount(), 8.0f);
    EXPECT_EQ(race->GetMaxHitDieCount(), 24.0f);
    EXPECT_EQ(race->GetChallengeRating(), 7.0f);
    EXPECT_EQ(race->GetAlignmentId(), 17);
    EXPECT_EQ(race->GetAlignmentModId(), 2);
    EXPECT_EQ(race->GetAbility(kAbilityStrength), 26);
    // 12 hit dice lies in the block's Huge range and 20 in its Gargantuan range, both up to the
    // maximum of 24 checked above.
    EXPECT_EQ(race->GetSizeForHitDie(12.0f), kSizeHuge);
    EXPECT_EQ(race->GetSizeForHitDie(20.0f), kSizeGargantuan);
    ASSERT_NE(race->GetBaseSpeedPointer(), nullptr);
    EXPECT_EQ(race->GetBaseSpeedPointer()->GetSpeedValue(), 10);
    ASSERT_NE(race->GetSpeedPointer(5), nullptr);
    EXPECT_EQ(race->GetSpeedPointer(5)->GetSpeedValue(), 60);
    ASSERT_NE(race->GetArmorClassBonusOfType(12), nullptr);
    EXPECT_EQ(race->GetArmorClassBonusOfType(12)->GetBonus(), 7);
    EXPECT_EQ(race->GetRaceSizeStat(kRaceFaceWidth), 15.0f);
    EXPECT_EQ(race->GetRaceSizeStat(kRaceReach), 10.0f);
    // Double standard treasure of each kind.
    for (int kind = 0; kind < kRaceTreasureCount; ++kind)
        EXPECT_EQ(race->GetTreasureType(kind), 5);

    // Attack 0 is the race's first listed attack; its description keeps the count "4".
    DAttackInfo* tentacles = race->GetAttack(0);
    ASSERT_NE(tentacles, nullptr);
    EXPECT_EQ(tentacles->GetAttackDescription(), QStringLiteral("4 Tentacle"));
    EXPECT_EQ(tentacles->GetAttackTotalBonus(), 12);
    EXPECT_EQ(tentacles->GetDamageDieCount(), 1);
    EXPECT_EQ(tentacles->GetDamageDieId(), 6);
    EXPECT_EQ(tentacles->GetDamageBonus(), 8);

    QStringList attacks, qualities;
    for (int i = 0; i < race->GetSpecialAttackArray().GetSize(); ++i)
        attacks << race->GetSpecialAttackArray().GetAt(i)->GetDescription(0);
    for (int i = 0; i < race->GetSpecialQualityArray().GetSize(); ++i)
        qualities << race->GetSpecialQualityArray().GetAt(i)->GetDescription(0);
    // Ordered comparison of the descriptions at index 0 of each entry.
    EXPECT_EQ(attacks, QStringList({QStringLiteral("Enslave"), QStringLiteral("Psionics"), QStringLiteral("Slime")}));
    EXPECT_EQ(qualities, QStringList({QStringLiteral("Aquatic subtype"), QStringLiteral("Darkvision 60 ft."),
                                      QStringLiteral("Mucus cloud")}));
    // Only the counts of feats and skills are checked, not which ones.
    EXPECT_EQ(race->GetFeatSet().GetSize(), 3);
    EXPECT_EQ(race->GetSkillSet().GetSize(), 5);

    FCRef<DCharacter> monster(DCharacter::CreateFromFile(FCString(MonsterPath(QStringLiteral("Aboleth"))), false, nullptr));
    ASSERT_NE(monster.get(), nullptr);
    // The monster's level is the race's 8 hit dice. Its 76 hit points are 8 × 4.5 = 36 on average,
    // plus 40.
    EXPECT_EQ(monster->GetCharacterLevel(), 8.0f);
    EXPECT_EQ(monster->GetHistoryAtPosition(0)->GetClassGuid(), kAbberation);
    EXPECT_EQ(monster->GetAlignmentId(), 17);
    // Set up by the rules engine: the block's average hit points, 8d8+40.
    EXPECT_EQ(monster->GetCharacterStat(kStatHitPoints), 76);
}

TEST_F(Bestiary, NamesGoKindFirstAndClassedCreaturesKeepTheirBaseRace)
{
    // A kind's forms named before it ("Adult Arrowhawk") are listed with the kind, too.
    for (const char* name : {"Dragon, Red, Adult", "Dragon, Gold, Great Wyrm", "Giant, Frost", "Giant, Hill",
                             "Elemental, Air, Small", "Archon, Hound", "Bear, Black", "Astral Construct, 1st-Level",
                             "Arrowhawk, Adult", "Xorn, Average", "Tojanida, Elder", "Barghest, Greater"})
        EXPECT_TRUE(QFile::exists(MonsterPath(QString::fromLatin1(name)))) << name;

    // The race document has the same name as the monster document, kind first.
    FCRef<DRace> dragon(DRace::CreateFromFile(FCString(RacePath(QStringLiteral("Dragon, Red, Adult"))), false));
    ASSERT_NE(dragon.get(), nullptr);
    EXPECT_EQ(dragon->GetSizeId(), kSizeHuge);
    ASSERT_NE(dragon->GetAttack(0), nullptr);
    EXPECT_EQ(dragon->GetAttack(0)->GetAttackDescription(), QStringLiteral("Bite"));
    // A true dragon casts as a sorcerer; the number of the save DC is the record's one number.
    QStringList attacks;
    for (int i = 0; i < dragon->GetSpecialAttackArray().GetSize(); ++i)
        attacks << dragon->GetSpecialAttackArray().GetAt(i)->GetPrintDescription(0);
    EXPECT_EQ(attacks, QStringList({QStringLiteral("Breath weapon 12d10 (DC 26)"), QStringLiteral("Frightful presence (DC 24)"),
                                    QStringLiteral("Spells Sorcerer (Lvl: 7)")}));

    // A creature with class levels is its base creature's race with those levels.
    FCRef<DCharacter> mage(
        DCharacter::CreateFromFile(FCString(MonsterPath(QStringLiteral("Aboleth Mage, 10th-Level Wizard"))), false, nullptr));
    ASSERT_NE(mage.get(), nullptr);
    ASSERT_NE(mage->GetRace(), nullptr);
    EXPECT_EQ(mage->GetRace()->GetRaceName(), QStringLiteral("Aboleth"));
    EXPECT_EQ(mage->GetClassLevel(kClassWizard), 10);
    // 18 is the aboleth race's 8 hit dice plus 10 wizard levels.
    EXPECT_EQ(mage->GetCharacterLevel(), 18.0f);

    // A humanoid known only with class levels gets a race whose one hit die a class level replaces.
    FCRef<DRace> goblin(DRace::CreateFromFile(FCString(RacePath(QStringLiteral("Goblin"))), false));
    ASSERT_NE(goblin.get(), nullptr);
    EXPECT_EQ(goblin->GetRaceCategoryId(), 3);
    EXPECT_EQ(goblin->GetHitDieCount(), 1.0f);
    EXPECT_EQ(goblin->GetSizeId(), kSizeSmall);
    FCRef<DCharacter> warrior(
        DCharacter::CreateFromFile(FCString(MonsterPath(QStringLiteral("Goblin, 1st-Level Warrior"))), false, nullptr));
    ASSERT_NE(warrior.get(), nullptr);
    // Level 1, not 2: the warrior level takes the place of the goblin race's single hit die.
    EXPECT_EQ(warrior->GetCharacterLevel(), 1.0f);

    // A core player race serves its warriors as it ships.
    FCRef<DCharacter> dwarf(
        DCharacter::CreateFromFile(FCString(MonsterPath(QStringLiteral("Dwarf, 1st-Level Warrior"))), false, nullptr));
    ASSERT_NE(dwarf.get(), nullptr);
    ASSERT_NE(dwarf->GetRace(), nullptr);
    // The warrior's race is the core Dwarf by name, not a bestiary copy.
    EXPECT_EQ(dwarf->GetRace()->GetRaceName(), QStringLiteral("Dwarf"));
}

// Each monster's race carries in its notes what its block in the facts says of it: kind, attacks,
// special attacks and qualities, habitat, level adjustment and advancement.
TEST_F(Bestiary, EveryMonsterRaceHasTheNotesOfItsBlock)
{
    const FactsTable blocks(FactsFile(QStringLiteral("monsters.csv")));
    ASSERT_FALSE(blocks.IsEmpty()) << "no database/facts/monsters.csv";
    // Maps each facts name to its row; if a name repeats, QMap::insert keeps the last row.
    QMap<QString, int> rowOf;
    for (int row = 0; row < blocks.RowCount(); ++row)
        rowOf.insert(blocks.Cell(row, QStringLiteral("name")), row);
    // The facts misspell the ghast's paralysis; the notes spell it right.
    const QHash<QString, QString> spelt{{QStringLiteral("Paralyis"), QStringLiteral("Paralysis")}};
    // Splits a cell on ';', trims, drops empty items and respells known misspellings. For example,
    // "Enslave; Paralyis ;" gives ["Enslave", "Paralysis"].
    const auto items = [&spelt](const QString& cell) {
        QStringList out;
        for (const QString& item : cell.split(QLatin1Char(';')))
            if (!item.trimmed().isEmpty())
                out << spelt.value(item.trimmed(), item.trimmed());
        return out;
    };
    int checked = 0;
    for (const Entry& entry : sEntries) {
        // A race made from its own block (not a member's with class levels).
        if (entry.classCount > 0 || entry.raceFolder.isEmpty() || !rowOf.contains(entry.row))
            continue;
        SCOPED_TRACE(entry.row.toStdString());
        // contains() was checked above, so value() never falls back to row 0 here.
        const int row = rowOf.value(entry.row);
        FCRef<DRace> race(DRace::CreateFromFile(FCString(RacePath(entry.race, entry.raceFolder)), false));
        ASSERT_NE(race.get(), nullptr);
        // Notes are read by index: 0 kind, 1 attacks, 2 special attacks and 3 qualities one per
        // line, 4 environment, 6 advancement. Index 5 is not checked.
        const auto note = [&race](int index) { return QString(race->GetRaceText(index)); };
        const QString size = blocks.Cell(row, QStringLiteral("size")).trimmed();
        // The first note must begin with the block's size and type, joined by one space.
        EXPECT_TRUE(note(0).startsWith(size + QLatin1Char(' ') + blocks.Cell(row, QStringLiteral("type")).trimmed()))
            << note(0).toStdString();
        const QString attack = blocks.Cell(row, QStringLiteral("attack")).trimmed();
        if (!attack.isEmpty()) {
            EXPECT_TRUE(note(1).contains(QStringLiteral("Attack: ") + attack)) << note(1).toStdString();
        }
        // SkipEmptyParts drops a trailing newline's empty item. Order and spelling must match the
        // block after items() cleans it.
        EXPECT_EQ(note(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  items(blocks.Cell(row, QStringLiteral("special_attacks"))));
        EXPECT_EQ(note(3).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                  items(blocks.Cell(row, QStringLiteral("special_qualities"))));
        const QString environment = blocks.Cell(row, QStringLiteral("environment")).trimmed();
        if (!environment.isEmpty()) {
            EXPECT_TRUE(note(4).contains(QStringLiteral("Environment: ") + environment)) << note(4).toStdString();
        }
        const QString advancement = blocks.Cell(row, QStringLiteral("advancement")).trimmed();
        if (!advancement.isEmpty()) {
            EXPECT_TRUE(note(6).contains(QStringLiteral("Advancement: ") + advancement)) << note(6).toStdString();
        }
        // Counts only entries that passed the filter and reached here; a failed ASSERT above
        // leaves the loop before this line.
        ++checked;
    }
    // Every row but those with class levels and the forms of one kind's several members.
    EXPECT_GT(checked, 500);
}

} // namespace

} // namespace bestiary_test
