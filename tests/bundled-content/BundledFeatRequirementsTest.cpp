// The feats of the bundled rules ask for what the facts give them, and their Requirements lines
// say what their help texts say; the character sheet prints what a feat gives.
#include "tests/bundled-content/StagedWorld.h"
#include "tests/common/FactsTable.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "System/FCObject.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpell.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace bundled_feat_requirements_test {

namespace {


QString Scalar(const QString& sql, const QString& text)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(sql));
    statement->setString(1, QString(text).replace(QLatin1Char('\''), QLatin1Char('`')));
    odbc::ResultSet* row = statement->executeQuery();
    return row->next() ? row->getString(1) : QString();
}

QUuid GuidNamed(const char* table, const QString& name)
{
    return QUuid::fromString(Scalar(QStringLiteral("SELECT Guid FROM [%1] WHERE Name=?").arg(QLatin1String(table)), name));
}

QString Met(const QString& text) { return QStringLiteral("<FONT color=<2>>") + text + QStringLiteral("</FONT>"); }
QString Unmet(const QString& text) { return QStringLiteral("<FONT color=<3>>") + text + QStringLiteral("</FONT>"); }

class BundledFeatRequirements : public StagedWorldTest
{
protected:
    // A 1st-level human of a class with every score 10 but those given, set up as New Character does.
    static FCRef<DCharacter> Human(const char* className, int strength = 10, int dexterity = 10)
    {
        DFileObject* human = DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore);
        if (human == nullptr)
            return nullptr;
        FCRef<DCharacter> character(new DCharacter);
        character->AddCharacterFlag(1);
        DHandBook::SetupCharacterWithRace(character.get(), human);
        character->AddHistory(GuidNamed("info Class", QString::fromLatin1(className)), 1.0f);
        DHandBook::CharacterSetup(character.get(), true);
        for (int ability = kAbilityStrength; ability < kAbilityCount; ++ability)
            DHandBook::SetCharacterAbilityStatBase(character.get(), DAbilityStatType(ability), 10, true);
        DHandBook::SetCharacterAbilityStatBase(character.get(), kAbilityStrength, strength, true);
        DHandBook::SetCharacterAbilityStatBase(character.get(), kAbilityDexterity, dexterity, true);
        return character;
    }

    // Whether the feat page offers the feat, and the Requirements lines it shows.
    static bool Offered(DCharRaceBase* who, bool isCharacter, const char* feat, QStringList* lines = nullptr)
    {
        DFeatInfo* info = Feat::getInfo(GuidNamed("info Feat", QString::fromLatin1(feat)));
        EXPECT_NE(info, nullptr) << feat;
        return info != nullptr && Feat::isAllowed(who, isCharacter, info, QUuid(), QUuid(), lines);
    }
};

TEST_F(BundledFeatRequirements, FeatsAreOfferedOnlyToThoseTheFactsAllow)
{
    const struct
    {
        const char* feat;
        const char* className;
        int strength;
        int dexterity;
        bool offered;
        QStringList lines;
    } cases[] = {
        // feats.csv: a special attack.
        {"Ability Focus", "Fighter", 10, 10, false, {Unmet("Racial Attack: any")}},
        // Dex 13; 3 or more hands: only races that offer it.
        {"Multiweapon Fighting",
         "Fighter",
         10,
         13,
         false,
         {Met("Ability:Dexterity >= 13"), Unmet("Racial Feat (3 or more hands)")}},
        // The rules: the ability to acquire a familiar.
        {"Improved Familiar",
         "Fighter",
         10,
         10,
         false,
         {Unmet("Class Feature:Familiar"), Unmet("or Class Feature:Summon Familiar")}},
        {"Improved Familiar", "Wizard", 10, 10, true, {Met("Class Feature:Familiar"), Unmet("or Class Feature:Summon Familiar")}},
        // Str 13; psionic: a character with power points.
        {"Psionic Weapon", "Fighter", 13, 10, false, {Met("Ability:Strength >= 13"), Unmet("Total PP >= 1")}},
        {"Psionic Weapon", "Psion", 13, 10, true, {Met("Ability:Strength >= 13"), Met("Total PP >= 1")}},
        // A psionic feat the facts do not hold asks for the same.
        {"Metacreative", "Fighter", 10, 10, false, {Unmet("Total PP >= 1")}},
        {"Closed Mind", "Fighter", 10, 10, true, {Met("Not psionic")}},
        {"Closed Mind", "Psion", 10, 10, false, {Unmet("Not psionic")}},
        // The ability to turn or rebuke creatures: a cleric's feature.
        {"Extra Turning",
         "Fighter",
         10,
         10,
         false,
         {Unmet("Class Feature:Turn Undead"), Unmet("or Class Feature:Turn or Rebuke Undead"),
          Unmet("or Class Feature:Command Undead")}},
        {"Extra Turning",
         "Cleric",
         10,
         10,
         true,
         {Unmet("Class Feature:Turn Undead"), Met("or Class Feature:Turn or Rebuke Undead"),
          Unmet("or Class Feature:Command Undead")}},
        // A feat the Sylvan Scimitar grants is never taken on its own, whatever the Strength.
        {"Cleave (Granted by Sylvan Scimitar)", "Fighter", 10, 10, false, {Unmet("Granted by Sylvan Scimitar")}},
        {"Cleave (Granted by Sylvan Scimitar)", "Fighter", 18, 10, false, {Unmet("Granted by Sylvan Scimitar")}},
        {"Cleave", "Fighter", 10, 10, false, {Unmet("Ability:Strength >= 13"), Unmet("Feat:Power Attack")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.feat) + " for a " + c.className);
        FCRef<DCharacter> character = Human(c.className, c.strength, c.dexterity);
        ASSERT_NE(character, nullptr);
        QStringList lines;
        EXPECT_EQ(Offered(character.get(), true, c.feat, &lines), c.offered);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(BundledFeatRequirements, AMonsterWithASpecialAttackMayFocusIt)
{
    FCRef<DCharacter> basilisk(DCharacter::CreateFromFile(
        FCString(StagedWorld::Stage() + QStringLiteral("/Core/Monsters/Fauna Register/Basilisk.mon")), false, nullptr));
    ASSERT_NE(basilisk, nullptr);
    QStringList lines;
    EXPECT_TRUE(Offered(basilisk.get(), true, "Ability Focus", &lines));
    EXPECT_EQ(lines, QStringList({Met("Racial Attack: any")}));
}

TEST_F(BundledFeatRequirements, EveryFeatThatNeedsSomethingHasRequirementLines)
{
    FCRef<DCharacter> fighter = Human("Fighter");
    ASSERT_NE(fighter, nullptr);
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* rows = statement->executeQuery(QStringLiteral("SELECT Guid, Name, Description FROM [info Feat]"));
    int needing = 0;
    while (rows->next()) {
        const QUuid feat = rows->getGUID(1);
        const QString name = rows->getString(2);
        const QString help = rows->getString(3);
        if (feat.isNull())
            continue;
        SCOPED_TRACE(name.toStdString() + ": " + help.toStdString());
        QStringList lines;
        Feat::areRequirementsMet(fighter.get(), true, feat, &lines);
        if (help.contains(QLatin1String("Needs nothing beyond itself")))
            EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
        else if (help.contains(QLatin1String("Needs ")) || help.contains(QLatin1String("never taken on its own"))) {
            EXPECT_FALSE(lines.isEmpty());
            ++needing;
        }
    }
    EXPECT_GT(needing, 300);
}

// Requirements the feats of the facts name that were once only shown are tested: a spell-like
// ability at a caster level (Empower 6th, Quicken 10th), a monk's adamantine ki strike (his 16th
// level), a rogue's crippling strike.
TEST_F(BundledFeatRequirements, RequirementsOnceOnlyShownAreTested)
{
    const QUuid darkness = GuidNamed("info Spell", QStringLiteral("Darkness"));
    ASSERT_FALSE(darkness.isNull());
    const struct
    {
        const char* feat;
        int casterLevel; // of a racial spell-like ability; 0: none
        bool offered;
        QString line;
    } cases[] = {
        {"Empower Spell-Like Ability", 0, false, Unmet("Spell-Like Ability: caster level >= 6")},
        {"Empower Spell-Like Ability", 5, false, Unmet("Spell-Like Ability: caster level >= 6")},
        {"Empower Spell-Like Ability", 6, true, Met("Spell-Like Ability: caster level >= 6")},
        {"Quicken Spell-Like Ability", 6, false, Unmet("Spell-Like Ability: caster level >= 10")},
        {"Quicken Spell-Like Ability", 10, true, Met("Spell-Like Ability: caster level >= 10")},
        {"Keen Strike", 0, false, Unmet("Class:Monk >= 16")},
        {"Lingering Damage", 0, false, Unmet("Class Feature:Crippling Strike")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.feat) + " at caster level " + std::to_string(c.casterLevel));
        FCRef<DCharacter> fighter = Human("Fighter");
        ASSERT_NE(fighter, nullptr);
        if (c.casterLevel > 0) {
            ASSERT_NE(fighter->GetRace(), nullptr);
            FCRef<DSpecialAttackSpells> magic(new DSpecialAttackSpells);
            magic->SetAttackId(kRaceSpecialAttackPsionics_Sp);
            FCRef<DSpell> spell(new DSpell(darkness, 2));
            spell->SetCasterLevel(c.casterLevel);
            spell->SetTimesPerDay(1);
            magic->AddSpell(spell.get());
            fighter->GetRace()->AddSpecialAttack(magic.get());
        }
        QStringList lines;
        EXPECT_EQ(Offered(fighter.get(), true, c.feat, &lines), c.offered);
        EXPECT_TRUE(lines.contains(c.line)) << lines.join(QLatin1Char('\n')).toStdString();
    }
}

// Every feat says on the sheet what it gives: its numbers, or a line of its own where the facts
// give none (Great Cleave).
TEST_F(BundledFeatRequirements, EveryFeatSaysWhatItGives)
{
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* rows = statement->executeQuery(QStringLiteral("SELECT Guid, Name, Benefit FROM [info Feat]"));
    int feats = 0;
    while (rows->next()) {
        if (rows->getGUID(1).isNull())
            continue;
        ++feats;
        EXPECT_FALSE(rows->getString(3).trimmed().isEmpty()) << rows->getString(2).toStdString();
    }
    EXPECT_GT(feats, 400);
    FCRef<DCharacter> fighter = Human("Fighter", 13);
    ASSERT_NE(fighter, nullptr);
    for (const char* name : {"Power Attack", "Cleave", "Great Cleave"}) {
        const FCRef<DChosenFeat> feat(
            new DChosenFeat(GuidNamed("info Feat", QString::fromLatin1(name)), QUuid(), QUuid(), QUuid()));
        DHandBook::AddFeat(fighter.get(), true, feat);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("sheet.html"));
    ASSERT_TRUE(DOutput::ExportToHTML(fighter.get(), FCString(page), FCString("Character Sheet.xsl")));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Great Cleave</b>: \\w")).match(html).hasMatch()) << html.toStdString();
}

TEST_F(BundledFeatRequirements, TheSheetPrintsWhatAFeatGivesNotWhatItNeeds)
{
    FCRef<DCharacter> fighter = Human("Fighter", 13);
    ASSERT_NE(fighter, nullptr);
    for (const char* name : {"Alertness", "Power Attack"}) {
        const FCRef<DChosenFeat> feat(
            new DChosenFeat(GuidNamed("info Feat", QString::fromLatin1(name)), QUuid(), QUuid(), QUuid()));
        DHandBook::AddFeat(fighter.get(), true, feat);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("sheet.html"));
    ASSERT_TRUE(DOutput::ExportToHTML(fighter.get(), FCString(page), FCString("Character Sheet.xsl")));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // feat_effects.csv: Alertness +2 on Listen and on Spot checks.
    EXPECT_TRUE(html.contains(QLatin1String("Alertness</b>: +2 on Listen checks; +2 on Spot checks."))) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("Power Attack</b>: -1 on melee attack rolls")));
    EXPECT_FALSE(html.contains(QLatin1String("Needs ")));
}

// A feat the facts let be taken again (feats.csv "multiple") is never kept as once only: Ability
// Focus is taken again for another special attack, as its text says.
TEST_F(BundledFeatRequirements, FeatsTakenAgainAreNotOnceOnly)
{
    const QList<QStringList> csv = ReadCsv(FactsFile(QStringLiteral("feats.csv")));
    ASSERT_GT(csv.size(), 1) << "feats.csv unread";
    const int name = int(csv.first().indexOf(QStringLiteral("name")));
    const int multiple = int(csv.first().indexOf(QStringLiteral("multiple")));
    ASSERT_GE(name, 0);
    ASSERT_GE(multiple, 0);
    int checked = 0;
    for (const QStringList& row : csv.mid(1)) {
        if (row.value(multiple).trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0)
            continue;
        const QString stack = Scalar(QStringLiteral("SELECT StackType FROM [info Feat] WHERE Name=?"), row.value(name).trimmed());
        if (stack.isEmpty())
            continue; // a feat the program knows as several rows of other names
        EXPECT_NE(stack.toInt(), 0) << qPrintable(row.value(name));
        ++checked;
    }
    EXPECT_GT(checked, 0);
    EXPECT_NE(Scalar(QStringLiteral("SELECT StackType FROM [info Feat] WHERE Name=?"), QStringLiteral("Ability Focus")).toInt(),
              0);
}

// The race window offers the bestiary's special attacks by their right names, and a poison
// whose DC the race's author gives.
TEST_F(BundledFeatRequirements, SpecialAttacksAreSpeltRightAndAPoisonTakesItsDC)
{
    const auto count = [](const QString& name) {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM [info Race Special Attack] WHERE Name=?"), name).toInt();
    };
    EXPECT_EQ(count(QStringLiteral("Paralysis")), 1);
    EXPECT_EQ(count(QStringLiteral("Paralyis")), 0);
    EXPECT_EQ(count(QStringLiteral("Poison (DC %d)")), 1);
}

} // namespace

} // namespace bundled_feat_requirements_test
