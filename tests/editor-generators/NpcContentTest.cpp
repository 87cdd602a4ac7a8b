// The character generator's bundled content as the staged installation holds it: every table
// the roll chain names exists and yields only what the next step can use, and every pre-built
// human loads at its class and level, with its experience and its weapon in hand, legal and
// complete, with the gear of his level.
#include "System/DOptions.h"
#include "System/FCObject.h"
#include "tests/common/TestWorld.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DCurrency.h"
#include "core/records/DRecordRow.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"
#include "core/documents/DOutput.h"
#include "tests/common/FactsTable.h"
#include "tests/editor-generators/SkillPointFacts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {


QString Stage() { return TestWorld::Stage(); }

class NpcContent : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sWorld = std::make_unique<TestWorld>();
        sWorld->SetAppPath(Stage());
        // A copy, so nothing reaches the build's database.
        QString why;
        sStarted = sWorld->CopyBundledDatabase(&why) && sWorld->Open(&why);
    }
    static void TearDownTestSuite()
    {
        sWorld->Close();
        Class::reloadMap();
        sWorld.reset();
    }
    void SetUp() override { ASSERT_TRUE(sStarted) << "no staged installation"; }

    // The texts of a table's rows; fails when the table is missing, does not load or leaves
    // a result of its die without a row.
    static QStringList Texts(const QString& name)
    {
        DFileObject* document = DObjectManager::FindObject(kObjectSetTables, FCString(name), QUuid());
        EXPECT_NE(document, nullptr) << qPrintable(name);
        if (document == nullptr)
            return {};
        FCRef<DTable> table(DTable::CreateFromFile(document->GetAccessFilePath()));
        EXPECT_NE(table, nullptr) << qPrintable(name);
        if (table == nullptr)
            return {};
        QStringList texts;
        for (int roll = table->Count() + table->Modifier(); roll <= table->Count() * table->Die() + table->Modifier(); ++roll) {
            const QList<DTableItem*> items = table->MatchingItems(roll);
            EXPECT_FALSE(items.isEmpty()) << qPrintable(name) << " " << roll;
            if (!items.isEmpty() && !texts.contains(items.first()->GenerateString()))
                texts << items.first()->GenerateString();
        }
        return texts;
    }

    static QSet<QString> Alignments()
    {
        QSet<QString> names;
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(QStringLiteral("SELECT Name FROM [info Alignment] WHERE (Id>0)"));
        while (rows->next())
            names.insert(rows->getString(1));
        return names;
    }

    static QString Human(const QString& className, int level)
    {
        return QStringLiteral("Human, %1, %2 Level.chr").arg(className, QString(DHandBook::BuildLevelString(level)));
    }

    static inline bool sStarted = false;
    static inline std::unique_ptr<TestWorld> sWorld;
};

TEST_F(NpcContent, EveryTableOfTheChainYieldsWhatTheNextStepUses)
{
    ReportRecorder reports;
    const QSet<QString> alignments = Alignments();
    const QStringList words = Texts(QStringLiteral("Random NPC, Alignment"));
    EXPECT_EQ(words, (QStringList{"Good", "Neutral", "Evil"}));
    QSet<QString> classes;
    for (const QString& word : words) {
        for (const QString& alignment : Texts(QStringLiteral("Random NPC, Alignment - ") + word)) {
            EXPECT_TRUE(alignments.contains(alignment)) << qPrintable(alignment);
            EXPECT_TRUE(alignment.contains(word)) << qPrintable(alignment);
        }
        const QStringList classNames = Texts(QStringLiteral("Random NPC, Class - ") + word);
        EXPECT_FALSE(classNames.isEmpty());
        for (const QString& className : classNames) {
            classes.insert(className);
            EXPECT_NE(DObjectManager::FindObject(kObjectSetCharacters, FCString(Human(className, 1)), QUuid()), nullptr)
                << qPrintable(className);
            const QStringList races = Texts(QStringLiteral("Random NPC, Race, %1 - %2").arg(word, className));
            EXPECT_TRUE(races.contains(QStringLiteral("Human")));
            for (const QString& race : races)
                EXPECT_NE(DObjectManager::FindObject(kObjectSetRaces, FCString(race), QUuid()), nullptr) << qPrintable(race);
        }
    }
    // The paladin only among the good, the monk among all.
    EXPECT_FALSE(Texts(QStringLiteral("Random NPC, Class - Evil")).contains(QStringLiteral("Paladin")));
    EXPECT_TRUE(Texts(QStringLiteral("Random NPC, Class - Good")).contains(QStringLiteral("Paladin")));
    EXPECT_TRUE(Texts(QStringLiteral("Random NPC, Class - Evil")).contains(QStringLiteral("Monk")));
    EXPECT_EQ(classes.size(), 15);
    EXPECT_EQ(reports.count(), 0);
}

TEST_F(NpcContent, EveryHumanLoadsAtItsClassAndLevel)
{
    ReportRecorder reports;
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* rows =
        statement->executeQuery(QStringLiteral("SELECT Guid, Name FROM [info Class] WHERE (ClassType=1) ORDER BY Name"));
    int classes = 0;
    while (rows->next()) {
        const QUuid guid = rows->getGUID(1);
        const QString className = rows->getString(2);
        ++classes;
        for (int level = 1; level <= 20; ++level) {
            DFileObject* document = DObjectManager::FindObject(kObjectSetCharacters, FCString(Human(className, level)), QUuid());
            ASSERT_NE(document, nullptr) << qPrintable(Human(className, level));
            FCRef<DCharacter> character(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
            ASSERT_NE(character, nullptr) << qPrintable(Human(className, level));
            EXPECT_EQ(character->GetHistoryCharacterLevel(), level) << qPrintable(Human(className, level));
            EXPECT_EQ(character->GetLastHistoryClassGuid(), guid);
            ASSERT_NE(character->GetClassPointer(guid), nullptr);
            EXPECT_EQ(character->GetClassPointer(guid)->GetLevel(), float(level));
            ASSERT_NE(character->GetRace(), nullptr);
            EXPECT_EQ(QString(character->GetRace()->GetRaceName()), QStringLiteral("Human"));
        }
    }
    EXPECT_EQ(classes, 15);
    EXPECT_EQ(reports.count(), 0);
}

// Each pre-built human has the experience his level needs and holds his weapon in hand.
TEST_F(NpcContent, EveryHumanHasTheExperienceOfHisLevelAndHisWeaponInHand)
{
    // xp_levels.csv: the least experience of levels 1 to 20.
    static const int kExperience[20] = {0,     1000,  3000,  6000,  10000,  15000,  21000,  28000,  36000,  45000,
                                        55000, 66000, 78000, 91000, 105000, 120000, 136000, 153000, 171000, 190000};
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* rows =
        statement->executeQuery(QStringLiteral("SELECT Name FROM [info Class] WHERE (ClassType=1) ORDER BY Name"));
    QStringList classes;
    while (rows->next())
        classes << rows->getString(1);
    ASSERT_EQ(classes.size(), 15);
    for (const QString& className : classes) {
        for (int level = 1; level <= 20; ++level) {
            const QString file = Human(className, level);
            DFileObject* document = DObjectManager::FindObject(kObjectSetCharacters, FCString(file), QUuid());
            ASSERT_NE(document, nullptr) << qPrintable(file);
            FCRef<DCharacter> character(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
            ASSERT_NE(character, nullptr) << qPrintable(file);
            EXPECT_EQ(character->GetCharacterStat(kStatExperience), kExperience[level - 1]) << qPrintable(file);
            // Every weapon he carries is worn and in an attack group; only the soulknife, whose
            // blade is of his mind, has none.
            int weapons = 0;
            DChosenItem* item = nullptr;
            character->GetItemMap().InitializeIterator();
            while (character->GetNextItem(&item)) {
                // The unarmed strike every character has is no weapon he carries.
                if (item == nullptr || item->GetBaseItemType() != kItemWeapon || item->GetBaseItemInfo() == nullptr ||
                    item->GetBaseItemInfo()->GetItemGuid() == kWeaponUnarmed)
                    continue;
                ++weapons;
                EXPECT_EQ(item->GetItemLocation(), kLocationWorn) << qPrintable(file);
                EXPECT_TRUE(character->IsWeaponInAnyGroup(item->GetItemId())) << qPrintable(file);
            }
            EXPECT_EQ(weapons, className == QLatin1String("Soulknife") ? 0 : 1) << qPrintable(file);
        }
    }
}

// The pre-built cleric worships a deity of his alignment, has two of its domains and a domain
// spell a level more from 1st level on.
TEST_F(NpcContent, TheClericWorshipsHisDeityWithTwoDomains)
{
    DFileObject* document =
        DObjectManager::FindObject(kObjectSetCharacters, FCString(Human(QStringLiteral("Cleric"), 3)), QUuid());
    ASSERT_NE(document, nullptr);
    FCRef<DCharacter> cleric(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
    ASSERT_NE(cleric, nullptr);
    ASSERT_TRUE(cleric->HasPickedGod());
    EXPECT_TRUE(DHandBook::CanWorshipGod(cleric.get(), cleric->GetGod()));
    EXPECT_EQ(cleric->GetNumDomains(), 2);
    DCharacterClass* entry = cleric->GetClassPointer(kClassCleric);
    ASSERT_NE(entry, nullptr);
    // class_levels.csv: a 3rd-level cleric prepares 4/2/1 and one domain spell of each level
    // from 1st; Wisdom 15 adds one 1st- and one 2nd-level spell.
    const int perDay[3] = {4, 2 + 1, 1 + 1};
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(entry->GetSpellsPerDay(level), perDay[level]) << level;
        EXPECT_EQ(entry->GetExtraClassSpellsPerDay(level), level == 0 ? 0 : 1) << level;
    }
}

// The alignment letters of an alignment's name ("Chaotic Evil" -> C, E) and the ones opposed to
// them: lawful and chaotic, good and evil.
QSet<QString> Opposed(const QString& alignment)
{
    static const QHash<QString, QString> opposite = {{QStringLiteral("Lawful"), QStringLiteral("Chaotic")},
                                                     {QStringLiteral("Chaotic"), QStringLiteral("Lawful")},
                                                     {QStringLiteral("Good"), QStringLiteral("Evil")},
                                                     {QStringLiteral("Evil"), QStringLiteral("Good")}};
    QSet<QString> opposed;
    for (const QString& word : alignment.split(QLatin1Char(' ')))
        if (opposite.contains(word))
            opposed.insert(opposite.value(word));
    return opposed;
}

// A generated cleric (the pre-built one given the row's alignment, a deity and two of its domains,
// his day of spells then following them, as the character generator does) may cast no spell of an
// alignment opposed to his or his deity's: the spells he may prepare, as the Spells Prepared page
// offers them, leave out exactly the class's spells of spells.csv with such a descriptor; his
// stat block lists a full day of spells, none of them barred; and his class features name just
// those alignments. A neutral cleric of a neutral deity is barred none.
TEST_F(NpcContent, AGeneratedClericListsNoSpellOfAnAlignmentOpposedToHisOrHisDeitys)
{
    const FactsTable spells(FactsFile(QStringLiteral("spells.csv")));
    const FactsTable levels(FactsFile(QStringLiteral("class_levels.csv")));
    ASSERT_FALSE(spells.IsEmpty() || levels.IsEmpty()) << "no database/facts/spells.csv or class_levels.csv";
    // The cleric's spells of levels 0 to 2 with an alignment descriptor, and the alignment every
    // spell names.
    QHash<QString, QString> aligned;
    QHash<QString, QString> alignmentOf;
    static const QRegularExpression clericLevel(QStringLiteral("(^|;)\\s*Cleric ([0-2])\\s*(;|$)"));
    for (int row = 0; row < spells.RowCount(); ++row) {
        for (const QString& descriptor : spells.Cell(row, QStringLiteral("descriptors")).split(QLatin1Char(';'))) {
            if (Opposed(descriptor.trimmed()).isEmpty())
                continue;
            alignmentOf.insert(spells.Cell(row, QStringLiteral("name")), descriptor.trimmed());
            if (clericLevel.match(spells.Cell(row, QStringLiteral("levels"))).hasMatch())
                aligned.insert(spells.Cell(row, QStringLiteral("name")), descriptor.trimmed());
        }
    }
    ASSERT_GT(aligned.size(), 8);
    // class_levels.csv: a 3rd-level cleric's spells per day.
    int perDay[3] = {-1, -1, -1};
    for (int row = 0; row < levels.RowCount(); ++row)
        if (levels.Cell(row, QStringLiteral("class")) == QLatin1String("Cleric") &&
            levels.Cell(row, QStringLiteral("level")) == "3")
            for (int level = 0; level < 3; ++level)
                perDay[level] = levels.Cell(row, QStringLiteral("spells_per_day_%1").arg(level)).toInt();
    ASSERT_GT(perDay[2], 0);
    const QHash<QString, int> alignmentIds = {{"Lawful Good", 9},    {"Neutral Good", 12}, {"Chaotic Good", 10},
                                              {"Lawful Neutral", 5}, {"Neutral", 4},       {"Chaotic Neutral", 6},
                                              {"Lawful Evil", 17},   {"Neutral Evil", 20}, {"Chaotic Evil", 18}};
    const struct
    {
        const char* alignment;
        const char* deity; // its alignment
        const char* features; // the alignments the class features name
    } cases[] = {
        {"Chaotic Evil", "Chaotic Evil", "Good and Lawful Spells"}, {"Chaotic Good", "Chaotic Good", "Evil and Lawful Spells"},
        {"Lawful Good", "Lawful Good", "Chaotic and Evil Spells"},  {"Lawful Evil", "Lawful Evil", "Chaotic and Good Spells"},
        {"Neutral Good", "Lawful Good", "Chaotic and Evil Spells"}, {"Neutral", "Neutral Good", "Evil Spells"},
        {"Chaotic Neutral", "Chaotic Neutral", "Lawful Spells"},    {"Neutral", "Neutral", nullptr},
    };
    for (const auto& c : cases) {
        const QString label = QStringLiteral("%1 cleric of a %2 deity").arg(QLatin1String(c.alignment), QLatin1String(c.deity));
        DFileObject* document =
            DObjectManager::FindObject(kObjectSetCharacters, FCString(Human(QStringLiteral("Cleric"), 3)), QUuid());
        ASSERT_NE(document, nullptr);
        FCRef<DCharacter> cleric(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
        ASSERT_NE(cleric, nullptr);
        cleric->SetAlignmentId(alignmentIds.value(QLatin1String(c.alignment)));
        while (cleric->GetNumDomains() > 0)
            DHandBook::RemoveCharacterDomain(cleric.get(), cleric->GetDomain(0));
        std::unique_ptr<odbc::PreparedStatement> deity(DDatabase::GetConnection()->prepareStatement(
            QStringLiteral("SELECT Guid FROM [info God] WHERE (AlignmentId=?) AND (RestrictedByRace=0) AND (Guid<>?)")));
        deity->setInt(1, alignmentIds.value(QLatin1String(c.deity)));
        // A deity with domains: not the devotion to none.
        deity->setGUID(2, kNoDevotionGod);
        odbc::ResultSet* found = deity->executeQuery();
        ASSERT_TRUE(found->next()) << qPrintable(label);
        DHandBook::SetCharacterGod(cleric.get(), found->getGUID(1));
        ASSERT_TRUE(DHandBook::CanWorshipGod(cleric.get(), cleric->GetGod())) << qPrintable(label);
        std::unique_ptr<odbc::PreparedStatement> domains(DDatabase::GetConnection()->prepareStatement(
            QStringLiteral("SELECT DomainId FROM [info God Domain] WHERE (GodId=?) ORDER BY rowid")));
        domains->setGUID(1, cleric->GetGod());
        odbc::ResultSet* offered = domains->executeQuery();
        while (offered->next() && cleric->GetNumDomains() < 2)
            if (DHandBook::CanWorshipDomain(cleric.get(), offered->getGUID(1)))
                DHandBook::AddCharacterDomain(cleric.get(), offered->getGUID(1));
        ASSERT_EQ(cleric->GetNumDomains(), 2) << qPrintable(label);
        DHandBook::PrepareSpellsForDay(cleric.get(), kClassCleric, {});
        const QSet<QString> barred = Opposed(QLatin1String(c.alignment)) | Opposed(QLatin1String(c.deity));

        // What he may prepare: every aligned cleric spell of his levels but the barred ones.
        QSet<QString> mayPrepare;
        for (int level = 0; level < 3; ++level) {
            for (const QUuid& spell : DHandBook::GetSpellsCanPrepare(cleric.get(), kClassCleric, level, false)) {
                FCString name;
                DRecordNames::ByGuid(kTableInfoSpell, spell, name);
                mayPrepare.insert(QString(name).replace(QLatin1Char('`'), QLatin1Char('\'')));
            }
        }
        for (auto it = aligned.cbegin(); it != aligned.cend(); ++it)
            EXPECT_EQ(mayPrepare.contains(it.key()), !barred.contains(it.value()))
                << qPrintable(label) << ": " << qPrintable(it.key()) << " (" << qPrintable(it.value()) << ")";

        // His block: a full day, the class table's slots with Wisdom's bonus spells and a domain
        // spell of the 1st and 2nd level, none of them barred.
        QString block;
        ASSERT_TRUE(DOutput::ExportToText(cleric.get(), block)) << qPrintable(label);
        static const QRegularExpression spellLine(QStringLiteral("<b>Spells \\(Clr [^)]*\\):</b> ([^<]*)\\.<br>"));
        const QRegularExpressionMatch line = spellLine.match(block);
        ASSERT_TRUE(line.hasMatch()) << qPrintable(label) << ": " << qPrintable(block);
        const int modifier = cleric->GetAbilityStat(kAbilityWisdom) / 2 - 5;
        int wanted = perDay[0];
        for (int level = 1; level < 3; ++level)
            wanted += perDay[level] + (modifier >= level ? 1 + (modifier - level) / 4 : 0) + 1;
        int listed = 0;
        static const QRegularExpression entry(QStringLiteral("^(.*?)( \\(d\\))?( \\((\\d+)\\))?$"));
        for (const QString& text : line.captured(1).split(QStringLiteral(", "))) {
            const QRegularExpressionMatch spell = entry.match(text);
            ASSERT_TRUE(spell.hasMatch()) << qPrintable(text);
            listed += spell.captured(4).isEmpty() ? 1 : spell.captured(4).toInt();
            EXPECT_FALSE(barred.contains(alignmentOf.value(spell.captured(1))))
                << qPrintable(label) << ": " << qPrintable(spell.captured(1)) << " prepared";
        }
        EXPECT_EQ(listed, wanted) << qPrintable(label) << ": " << qPrintable(line.captured(0));

        EXPECT_FALSE(block.contains(QStringLiteral("Chaotic, Evil, Good, and Lawful Spells"))) << qPrintable(label);
        if (c.features != nullptr)
            EXPECT_TRUE(block.contains(QLatin1String(c.features))) << qPrintable(label) << ": " << qPrintable(block);
        else
            EXPECT_FALSE(block.contains(QStringLiteral(" Spells;")) || block.contains(QStringLiteral(" Spells.")))
                << qPrintable(label) << ": " << qPrintable(block);
    }
}

TEST_F(NpcContent, ClassesBarTheAlignmentsTheyDoNotAllow)
{
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* rows = statement->executeQuery(
        QStringLiteral("SELECT Guid, Name FROM [info Class] WHERE Name IN ('Paladin', 'Fighter', 'Monk')"));
    QHash<QString, QUuid> guids;
    while (rows->next())
        guids.insert(rows->getString(2), rows->getGUID(1));
    // Lawful good 9, chaotic evil 18, chaotic good 10, lawful evil 17.
    EXPECT_FALSE(Class::isAlignmentRestricted(guids.value(QStringLiteral("Paladin")), 9));
    EXPECT_TRUE(Class::isAlignmentRestricted(guids.value(QStringLiteral("Paladin")), 18));
    EXPECT_FALSE(Class::isAlignmentRestricted(guids.value(QStringLiteral("Fighter")), 18));
    EXPECT_FALSE(Class::isAlignmentRestricted(guids.value(QStringLiteral("Monk")), 17));
    EXPECT_TRUE(Class::isAlignmentRestricted(guids.value(QStringLiteral("Monk")), 10));
}

// Each people of its own worships its deity restricted by race; the others, and Humans, none.
TEST_F(NpcContent, PeoplesListTheirOwnDeity)
{
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* rows =
        statement->executeQuery(QStringLiteral("SELECT Guid, Name FROM [info God] WHERE (RestrictedByRace<>0)"));
    QHash<QString, QUuid> deities;
    while (rows->next())
        deities.insert(rows->getString(2), rows->getGUID(1));
    ASSERT_EQ(deities.size(), 5);
    const QList<std::pair<QString, QString>> peoples = {{"Dwarf", "Durnhal Stonefather"},
                                                        {"Dwarf (Duergar)", "Durnhal Stonefather"},
                                                        {"Elf (Wood)", "Aelithar of the Silver Bough"},
                                                        {"Gnome", "Pellwick the Tinker"},
                                                        {"Halfling", "Brannoc Hearthwarden"},
                                                        {"Half-Orc", "Grashnak One-Eye"},
                                                        {"Human", ""},
                                                        {"Half-Elf", ""}};
    for (const auto& [raceName, deity] : peoples) {
        DFileObject* document = DObjectManager::FindObject(kObjectSetRaces, FCString(raceName), QUuid());
        ASSERT_NE(document, nullptr) << qPrintable(raceName);
        FCRef<DRace> race(DRace::CreateFromFile(document->GetAccessFilePath(), false));
        ASSERT_NE(race, nullptr) << qPrintable(raceName);
        EXPECT_EQ(race->GetAvailableGodArray().GetSize(), deity.isEmpty() ? 0 : 1) << qPrintable(raceName);
        for (auto it = deities.cbegin(); it != deities.cend(); ++it)
            EXPECT_EQ(race->HasAvailableGod(it.value()), it.key() == deity)
                << qPrintable(raceName + QStringLiteral(": ") + it.key());
    }
}

// Fractional challenge ratings are stored as the program names them, so stat blocks print "1/3".
TEST_F(NpcContent, FractionalChallengeRatingsPrintAsFractions)
{
    // Race, its rating, and whether a ready monster document of that name ships.
    const QList<std::tuple<QString, QString, bool>> monsters = {
        {"Dog", "1/3", true}, {"Goblin", "1/3", false}, {"Donkey", "1/6", true}, {"Kobold", "1/4", false}};
    for (const auto& [name, rating, ready] : monsters) {
        DFileObject* race = DObjectManager::FindObject(kObjectSetRaces, FCString(name), QUuid());
        ASSERT_NE(race, nullptr) << qPrintable(name);
        FCRef<DRace> held(DRace::CreateFromFile(race->GetAccessFilePath(), false));
        ASSERT_NE(held, nullptr) << qPrintable(name);
        EXPECT_EQ(QString(DHandBook::BuildFractionString(held->GetChallengeRating())), rating) << qPrintable(name);
        if (!ready)
            continue;
        DFileObject* monster = DObjectManager::FindObject(kObjectSetMonsters, FCString(name), QUuid());
        ASSERT_NE(monster, nullptr) << qPrintable(name);
        FCRef<DCharacter> character(DCharacter::CreateFromFile(monster->GetAccessFilePath(), false, nullptr));
        ASSERT_NE(character, nullptr) << qPrintable(name);
        EXPECT_EQ(QString(DHandBook::BuildFractionString(character->GetChallengeRating())), rating) << qPrintable(name);
    }
}

// The short names of classes.csv's alignment column by the names of [info Alignment].
QString ShortAlignment(const QString& name)
{
    static const QHash<QString, QString> shortNames = {
        {QStringLiteral("Lawful Good"), QStringLiteral("LG")},  {QStringLiteral("Neutral Good"), QStringLiteral("NG")},
        {QStringLiteral("Chaotic Good"), QStringLiteral("CG")}, {QStringLiteral("Lawful Neutral"), QStringLiteral("LN")},
        {QStringLiteral("Neutral"), QStringLiteral("N")},       {QStringLiteral("Chaotic Neutral"), QStringLiteral("CN")},
        {QStringLiteral("Lawful Evil"), QStringLiteral("LE")},  {QStringLiteral("Neutral Evil"), QStringLiteral("NE")},
        {QStringLiteral("Chaotic Evil"), QStringLiteral("CE")}};
    return shortNames.value(name);
}

// Whether the rules database names feats the class may take as its bonus feats (a class whose
// bonus feats name none has none to choose).
bool ClassHasBonusFeatList(const QUuid& classGuid)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
        QStringLiteral("SELECT COUNT(*) FROM [info Class Bonus Feats] WHERE (ClassId=?)")));
    statement->setGUID(1, classGuid);
    odbc::ResultSet* rows = statement->executeQuery();
    return rows->next() && rows->getInt(1) > 0;
}

// Every pre-built human is legal and complete: an alignment his class allows (classes.csv), the
// ability increase of every fourth level assigned, every feat, class bonus feat, skill point,
// class feature choice and spell known he may take taken, and the animal his class gives him
// from the level it does (a druid's companion, a wizard's familiar, a paladin's mount); a
// character whose title names his sex has it.
TEST_F(NpcContent, EveryHumanIsLegalWithNoChoiceLeftOpen)
{
    const FactsTable classes(FactsFile(QStringLiteral("classes.csv")));
    ASSERT_FALSE(classes.IsEmpty()) << "no database/facts/classes.csv";
    QHash<int, QString> alignmentNames;
    {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(QStringLiteral("SELECT Id, Name FROM [info Alignment]"));
        while (rows->next())
            alignmentNames.insert(rows->getInt(1), rows->getString(2));
    }
    QStringList open;
    for (int row = 0; row < classes.RowCount(); ++row) {
        const QString className = classes.Cell(row, QStringLiteral("name"));
        const QString kind = classes.Cell(row, QStringLiteral("kind"));
        if (kind != QLatin1String("base") && kind != QLatin1String("psionic"))
            continue;
        const QStringList allowed = classes.Cell(row, QStringLiteral("alignment")).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (int level = 1; level <= 20; ++level) {
            const QString file = Human(className, level);
            DFileObject* document = DObjectManager::FindObject(kObjectSetCharacters, FCString(file), QUuid());
            ASSERT_NE(document, nullptr) << qPrintable(file);
            FCRef<DCharacter> character(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
            ASSERT_NE(character, nullptr) << qPrintable(file);
            const QString alignment = ShortAlignment(alignmentNames.value(character->GetAlignmentId()));
            EXPECT_TRUE(allowed.isEmpty() || allowed.contains(alignment)) << qPrintable(file) << " " << qPrintable(alignment);
            // The rules: an ability increase at every fourth level.
            EXPECT_EQ(character->GetCharacterStat(kStatEarnedAbilityPoints), level / 4) << qPrintable(file);
            if (character->GetTotalEarnedAbilityStats() != character->GetCharacterStat(kStatEarnedAbilityPoints))
                open << file + QStringLiteral(": ability increase");
            if (character->GetCharacterStat(kStatFeatsTaken) < character->GetCharacterStat(kStatFeatPoints))
                open << file + QStringLiteral(": feat");
            for (int i = 0; i < character->GetClassCount(); ++i) {
                const DCharacterClass* entry = character->GetClassAtPosition(i);
                if (entry->GetSpentBonusFeatPoints() < entry->GetBonusFeatPoints() &&
                    ClassHasBonusFeatList(entry->GetClassGuid()))
                    open << file + QStringLiteral(": class bonus feat");
                if (entry->GetRemainingSkillPoints() > 0)
                    open << file + QStringLiteral(": %1 skill points").arg(entry->GetRemainingSkillPoints());
                if (entry->GetSpentBonusFeatures() < entry->GetBonusFeatures())
                    open << file + QStringLiteral(": class feature");
                for (int spellLevel = 0; spellLevel <= 9; ++spellLevel)
                    if (entry->HasCasterFlag(DSpellCaster::kCasterKnows) && entry->GetRemainingSpellsCanKnow(spellLevel) > 0)
                        open << file + QStringLiteral(": spell of level %1 to learn").arg(spellLevel);
            }
            // [types Companion]: familiar, special mount, companion, animal companion, fiendish servant.
            for (int animal = 0; animal <= 4; ++animal)
                if (DHandBook::CanCharacterHaveAnimal(character.get(), DAnimalType(animal)) &&
                    character->GetAnimalOfType(DAnimalType(animal)) == nullptr)
                    open << file + QStringLiteral(": animal of kind %1").arg(animal);
            const QString name = character->GetCharacterName();
            if (name.startsWith(QLatin1String("Dame "))) {
                EXPECT_EQ(character->GetGender(), 1) << qPrintable(file);
            }
            if (name.startsWith(QLatin1String("Brother "))) {
                EXPECT_EQ(character->GetGender(), 0) << qPrintable(file);
            }
        }
    }
    EXPECT_TRUE(open.isEmpty()) << qPrintable(open.join(QLatin1Char('\n')));
}

// Each pre-built human earns each level's skill points at the Intelligence of that level
// (classes.csv; races.csv: a human's extra point a level, four at the first): an Intelligence
// raised at a fourth level gives that level's points already (a wizard 17 of Intelligence 15
// raised at every fourth level: 120); he spends no more than he earns.
TEST_F(NpcContent, EveryHumanEarnsEachLevelsSkillPointsAtThatLevelsIntelligence)
{
    const FactsTable classes(FactsFile(QStringLiteral("classes.csv")));
    ASSERT_FALSE(classes.IsEmpty()) << "no database/facts/classes.csv";
    const QHash<QString, skill_point_facts::Picks> picks = skill_point_facts::ReadPicks();
    ASSERT_EQ(picks.size(), 15) << "database/npcs/npcs.json";
    constexpr int kHumanExtra = 1;
    for (int row = 0; row < classes.RowCount(); ++row) {
        const QString className = classes.Cell(row, QStringLiteral("name"));
        if (!picks.contains(className))
            continue;
        const skill_point_facts::Picks own = picks.value(className);
        const int perLevel = classes.Cell(row, QStringLiteral("skill_points_per_level")).toInt();
        for (int level = 1; level <= 20; ++level) {
            const QString file = Human(className, level);
            DFileObject* document = DObjectManager::FindObject(kObjectSetCharacters, FCString(file), QUuid());
            ASSERT_NE(document, nullptr) << qPrintable(file);
            FCRef<DCharacter> character(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
            ASSERT_NE(character, nullptr) << qPrintable(file);
            EXPECT_EQ(character->GetAbilityStatNoEquipBonus(kAbilityIntelligence, true),
                      own.intelligence + (own.raisesIntelligence ? level / 4 : 0))
                << qPrintable(file);
            const DCharacterClass* entry = character->GetClassPointer(character->GetLastHistoryClassGuid());
            ASSERT_NE(entry, nullptr) << qPrintable(file);
            const int earned =
                skill_point_facts::ClassPoints(perLevel, level, own.intelligence, own.raisesIntelligence, kHumanExtra, true);
            EXPECT_EQ(entry->GetBaseSkillPoints(), earned) << qPrintable(file);
            EXPECT_LE(skill_point_facts::SpentPoints(character.get(), entry->GetClassGuid()), earned) << qPrintable(file);
        }
    }
}

// The cell of the facts' row whose name is the text; empty when there is none.
QString NamedFact(const FactsTable& table, const QString& name, const QString& column)
{
    for (int row = 0; row < table.RowCount(); ++row)
        if (table.Cell(row, QStringLiteral("name")) == name)
            return table.Cell(row, column);
    return QString();
}

// Every pre-built human carries gear worth his level's NPC gear value (npc_gear_value.csv), to
// within the price of the cheapest potion it ends with, magic items from 2nd level on; each item
// is priced as the treasure generator prices it: a listed magic item at magic_items.csv's price, a
// masterwork or enhanced weapon or armour at its price in weapons.csv or armor.csv with the
// rules' masterwork price (300 gp a weapon end, 150 gp an armour) and enhancement (2,000 gp a
// weapon end, 1,000 gp an armour, times the bonus squared).
TEST_F(NpcContent, EveryHumanCarriesTheGearOfHisLevel)
{
    const FactsTable values(FactsFile(QStringLiteral("npc_gear_value.csv")));
    const FactsTable magic(FactsFile(QStringLiteral("magic_items.csv")));
    const FactsTable weapons(FactsFile(QStringLiteral("weapons.csv")));
    const FactsTable armor(FactsFile(QStringLiteral("armor.csv")));
    const FactsTable classes(FactsFile(QStringLiteral("classes.csv")));
    ASSERT_FALSE(values.IsEmpty() || magic.IsEmpty() || weapons.IsEmpty() || armor.IsEmpty() || classes.IsEmpty());
    const qint64 cheapest =
        qRound64(NamedFact(magic, QStringLiteral("Potion of Cure Light Wounds"), QStringLiteral("price_gp")).toDouble() * 100);
    ASSERT_GT(cheapest, 0);
    QHash<int, qint64> gearValue;
    for (int row = 0; row < values.RowCount(); ++row)
        gearValue.insert(values.Cell(row, QStringLiteral("level")).toInt(),
                         values.Cell(row, QStringLiteral("gear_value_gp")).toLongLong() * 100);
    ASSERT_EQ(gearValue.size(), 20);
    for (int row = 0; row < classes.RowCount(); ++row) {
        const QString className = classes.Cell(row, QStringLiteral("name"));
        const QString kind = classes.Cell(row, QStringLiteral("kind"));
        if (kind != QLatin1String("base") && kind != QLatin1String("psionic"))
            continue;
        for (int level = 1; level <= 20; ++level) {
            const QString file = Human(className, level);
            DFileObject* document = DObjectManager::FindObject(kObjectSetCharacters, FCString(file), QUuid());
            ASSERT_NE(document, nullptr) << qPrintable(file);
            FCRef<DCharacter> character(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
            ASSERT_NE(character, nullptr) << qPrintable(file);
            qint64 total = 0;
            int magicItems = 0;
            DChosenItem* item = nullptr;
            character->GetItemMap().InitializeIterator();
            while (character->GetNextItem(&item)) {
                DItemInfo* base = item != nullptr ? item->GetBaseItemInfo() : nullptr;
                if (base == nullptr || base->GetItemGuid() == kWeaponUnarmed)
                    continue;
                DCurrency cost;
                item->GetMarketCost(cost);
                const qint64 price = cost.GetCopperCost();
                total += price;
                const QString what = file + QStringLiteral(": ") + QString(item->GetItemDescription());
                EXPECT_TRUE(item->HasItemFlag(DItem::kFlagCarried)) << qPrintable(what);
                const DItemType type = item->GetBaseItemType();
                if (type == kItemWeapon || type == kItemArmor) {
                    const bool isWeapon = type == kItemWeapon;
                    const FactsTable& facts = isWeapon ? weapons : armor;
                    const QString listed = NamedFact(facts, DRecordRow::Shown(base->GetItemName()), QStringLiteral("cost_gp"));
                    ASSERT_FALSE(listed.isEmpty()) << qPrintable(what);
                    const auto* weapon = dynamic_cast<const DWeaponInfo*>(base);
                    const int ends = weapon != nullptr && weapon->GetDamageDieCount(1) > 0 ? 2 : 1;
                    qint64 expected = qRound64(listed.toDouble() * 100);
                    int bonus[2] = {0, 0};
                    const auto* custom = dynamic_cast<const DCustomMagicItemInfo*>(item->GetItemInfo());
                    if (custom != nullptr)
                        for (int end = 0; end < ends; ++end)
                            bonus[end] = custom->GetEnhanceBonus(end);
                    if (custom != nullptr || item->HasItemFlag(DItem::kFlagMasterwork))
                        expected += qint64(ends) * (isWeapon ? 30000 : 15000);
                    for (int end = 0; end < ends; ++end)
                        expected += qint64(bonus[end]) * bonus[end] * (isWeapon ? 200000 : 100000);
                    magicItems += custom != nullptr ? 1 : 0;
                    EXPECT_EQ(price, expected) << qPrintable(what);
                    EXPECT_NE(item->GetItemLocation(), kLocationCarried) << qPrintable(what);
                } else {
                    // The list names it without the kind before it ("Potion: ").
                    const QString named =
                        QString(item->GetItemDescription()).remove(QRegularExpression(QStringLiteral("^[A-Za-z ]+: ")));
                    const QString listed = NamedFact(magic, named, QStringLiteral("price_gp"));
                    ASSERT_FALSE(listed.isEmpty()) << qPrintable(what);
                    EXPECT_EQ(price, qRound64(listed.toDouble() * 100) * item->GetCount()) << qPrintable(what);
                    ++magicItems;
                    // What he wears he has on; a potion he carries.
                    if (type != kItemPotion) {
                        EXPECT_EQ(item->GetItemLocation(), kLocationWorn) << qPrintable(what);
                    }
                }
            }
            EXPECT_LE(total, gearValue.value(level)) << qPrintable(file);
            EXPECT_GT(total, gearValue.value(level) - cheapest) << qPrintable(file);
            if (level >= 2) {
                EXPECT_GT(magicItems, 0) << qPrintable(file);
            }
        }
    }
}

} // namespace

namespace {

// The monster generator's tree shows the core bestiary: one document per statistics block.
TEST(FaunaRegister, HoldsTheCoreBestiary)
{
    QDir folder(Stage() + QStringLiteral("/Core/Monsters/Fauna Register"));
    const int documents = int(folder.entryList({QStringLiteral("*.mon")}, QDir::Files).size());
    EXPECT_EQ(documents, 571);
}

} // namespace
