/*
 * Builds the rules database that the requirement, template and effect tests read. It joins the
 * program's schema from the source tree, a fixed set of rows keyed by the GUID constants declared
 * here, and each test's own rows written with ClassRow, FeatRow and TemplateRow into one SQL
 * script. MakeDatabase opens that script as a TestDatabase, reloads the Class, Feat and Template
 * maps and starts DDatabase on the file. Start pairs with TearDown for one test, and StartSuite
 * pairs with StopSuite for a whole suite; each pair shuts DDatabase down and reloads the maps
 * again. MakeCharacter must run before AddClass, because AddClass works through mCharacter.
 */
#pragma once

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "System/FCObject.h"
#include "core/records/Class.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"
#include "core/records/Template.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestDatabase.h"

#include <QFile>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <memory>

// The rows of the requirement, template and effect tests, on the program's own schema.
namespace req {

// Parses GUID text given as a Latin-1 literal; every constant from kFighter to kLich is made
// through it. QUuid::fromString gives a null QUuid for text it cannot parse, so a typo here would
// silently become a null constant.
inline QUuid G(const char* text) { return QUuid::fromString(QLatin1String(text)); }
// Braced lowercase text of a GUID, as the database holds it.
inline QString T(const QUuid& guid) { return guid.toString(QUuid::WithBraces); }

// Class GUIDs. Each constant from here to kLich appears as a [Guid] or key value in the rows of
// RowsSql, and each block of constants shares its leading digit group: 11111111 for classes,
// 22222222 for feats, and so on.
inline const QUuid kFighter = G("{11111111-0000-4000-8000-000000000001}");
inline const QUuid kPrestige = G("{11111111-0000-4000-8000-000000000002}");
inline const QUuid kSorcerer = G("{11111111-0000-4000-8000-000000000003}");
inline const QUuid kUndead = G("{11111111-0000-4000-8000-000000000004}");
inline const QUuid kOutsider = G("{11111111-0000-4000-8000-000000000005}");
inline const QUuid kHumanoidClass = G("{11111111-0000-4000-8000-000000000006}");
inline const QUuid kPsion = G("{11111111-0000-4000-8000-000000000007}");
inline const QUuid kOddClass = G("{11111111-0000-4000-8000-000000000008}");

// Feat GUIDs of [info Feat]; kToughness is the only one of these rows with StackType 1, the others
// have 0.
inline const QUuid kPowerAttack = G("{22222222-0000-4000-8000-000000000001}");
inline const QUuid kCleave = G("{22222222-0000-4000-8000-000000000002}");
inline const QUuid kToughness = G("{22222222-0000-4000-8000-000000000003}");
inline const QUuid kScribeScroll = G("{22222222-0000-4000-8000-000000000004}");
inline const QUuid kEmpower = G("{22222222-0000-4000-8000-000000000005}");
inline const QUuid kOddFeat = G("{22222222-0000-4000-8000-000000000006}");
inline const QUuid kRacialFeat = G("{22222222-0000-4000-8000-000000000007}");
inline const QUuid kSeeFeat = G("{22222222-0000-4000-8000-000000000008}");

// kClimb is a plain skill row. kArcana, kReligion and kNature are [SubGuid] values in [info Skill
// Sub], filed under the Knowledge skill whose own GUID comes from kSkillKnowledge.
inline const QUuid kClimb = G("{33333333-0000-4000-8000-000000000001}");
inline const QUuid kArcana = G("{33333333-0000-4000-8000-000000000011}");
inline const QUuid kReligion = G("{33333333-0000-4000-8000-000000000012}");
inline const QUuid kNature = G("{33333333-0000-4000-8000-000000000013}");

// Spell schools, spells and the Sun domain. By their [SchoolId], Detect and Scry belong to
// Divination, and Fireball and Light belong to Evocation.
inline const QUuid kDivination = G("{44444444-0000-4000-8000-000000000001}");
inline const QUuid kEvocation = G("{44444444-0000-4000-8000-000000000002}");
inline const QUuid kDetect = G("{44444444-0000-4000-8000-000000000011}");
inline const QUuid kScry = G("{44444444-0000-4000-8000-000000000012}");
inline const QUuid kFireball = G("{44444444-0000-4000-8000-000000000013}");
inline const QUuid kLight = G("{44444444-0000-4000-8000-000000000014}");
inline const QUuid kDomainSun = G("{44444444-0000-4000-8000-000000000021}");

// Draconic is the only language row; Longbow and Crossbow are weapon rows with [FamilyId] 1 and 2.
inline const QUuid kDraconic = G("{55555555-0000-4000-8000-000000000001}");
inline const QUuid kLongbow = G("{55555555-0000-4000-8000-000000000011}");
inline const QUuid kCrossbow = G("{55555555-0000-4000-8000-000000000012}");

// The first three are race special qualities, the next three special attacks, then the Claw race
// attack and two rows of [info Features], each in the table RowsSql fills for it.
inline const QUuid kDamageReduction = G("{66666666-0000-4000-8000-000000000001}");
inline const QUuid kDarkvision = G("{66666666-0000-4000-8000-000000000002}");
inline const QUuid kOddQuality = G("{66666666-0000-4000-8000-000000000003}");
inline const QUuid kBreath = G("{66666666-0000-4000-8000-000000000011}");
inline const QUuid kSpellLike = G("{66666666-0000-4000-8000-000000000012}");
inline const QUuid kCastsAs = G("{66666666-0000-4000-8000-000000000013}");
inline const QUuid kClaw = G("{66666666-0000-4000-8000-000000000021}");
inline const QUuid kSneakAttack = G("{66666666-0000-4000-8000-000000000031}");
inline const QUuid kSizeFeature = G("{66666666-0000-4000-8000-000000000032}");

// Template rows of [info Template]; their requirement rows are added per test through TemplateRow.
inline const QUuid kVampire = G("{77777777-0000-4000-8000-000000000001}");
inline const QUuid kCelestial = G("{77777777-0000-4000-8000-000000000002}");
inline const QUuid kLich = G("{77777777-0000-4000-8000-000000000003}");

// Alignment ids of "[info Alignment]".
constexpr int kLG = 9, kCG = 10, kN = 4, kLE = 17, kNE = 20;
// Race families.
constexpr int kDwarf = 2, kElf = 3, kHalfElf = 5;

inline QString RowsSql()
{
    // The alignment ids here are the kLG..kNE values and the race family ids are the kDwarf..
    // values; the two Prestige restriction rows use 17 and 9, that is kLE and kLG. Names such as
    // 'Odd %s%n Class' keep their percent signs as plain text, because none of them contains a
    // whole %NAME% token.
    QString sql = QStringLiteral(R"SQL(
INSERT INTO [types Set] ([Guid], [Name], [Title], [Load]) VALUES ('{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Core', 'Core', 1);
INSERT INTO [info Alignment] ([ID], [SORTNUM], [NAME], [ShortName]) VALUES
 (9, 1, 'Lawful Good', 'LG'), (10, 3, 'Chaotic Good', 'CG'), (4, 5, 'Neutral', 'N'), (17, 7, 'Lawful Evil', 'LE'),
 (20, 8, 'Neutral Evil', 'NE');
INSERT INTO [types Alignment Flags] ([Id], [Name]) VALUES (1, 'Lawful'), (16, 'Evil');
INSERT INTO [types Abilities] ([Id], [Name]) VALUES (0, 'Strength'), (1, 'Dexterity'), (2, 'Constitution'),
 (3, 'Intelligence'), (4, 'Wisdom'), (5, 'Charisma');
INSERT INTO [types Race Family] ([Id], [Name]) VALUES (2, 'Dwarf'), (3, 'Elf'), (5, 'Half-Elf');
INSERT INTO [info Race Subtypes] ([Id], [Name]) VALUES (13, 'Extraplanar'), (28, 'Shapechanger');
INSERT INTO [info Size] ([ID], [NAME]) VALUES (4, 'Medium'), (5, 'Large');
INSERT INTO [info Speed] ([ID], [NAME]) VALUES (1, 'Land'), (4, 'Fly');
INSERT INTO [types Dice] ([Id], [Name]) VALUES (6, 'd6'), (8, 'd8'), (12, 'd12');
INSERT INTO [types Feat] ([Id], [Name]) VALUES (0, 'General'), (1, 'Item Creation'), (2, 'Metamagic');
INSERT INTO [info Variable Names] ([Id], [Name]) VALUES (40, 'Turning');
INSERT INTO [info Language] ([ID], [Guid], [Name]) VALUES (1, '{55555555-0000-4000-8000-000000000001}', 'Draconic');
INSERT INTO [info Weapons] ([ID], [Guid], [Name], [FamilyId]) VALUES
 (1, '{55555555-0000-4000-8000-000000000011}', 'Longbow', 1), (2, '{55555555-0000-4000-8000-000000000012}', 'Crossbow', 2);
INSERT INTO [info Spell Schools] ([Id], [Guid], [Name]) VALUES
 (1, '{44444444-0000-4000-8000-000000000001}', 'Divination'), (2, '{44444444-0000-4000-8000-000000000002}', 'Evocation');
INSERT INTO [info Spell] ([Id], [Guid], [Name], [SchoolId]) VALUES
 (1, '{44444444-0000-4000-8000-000000000011}', 'Detect', '{44444444-0000-4000-8000-000000000001}'),
 (2, '{44444444-0000-4000-8000-000000000012}', 'Scry', '{44444444-0000-4000-8000-000000000001}'),
 (3, '{44444444-0000-4000-8000-000000000013}', 'Fireball', '{44444444-0000-4000-8000-000000000002}'),
 (4, '{44444444-0000-4000-8000-000000000014}', 'Light', '{44444444-0000-4000-8000-000000000002}');
INSERT INTO [info Domain] ([Guid], [Name]) VALUES ('{44444444-0000-4000-8000-000000000021}', 'Sun');
INSERT INTO [info Race Special Quality] ([ID], [Guid], [Name]) VALUES
 (1, '{66666666-0000-4000-8000-000000000001}', 'Damage Reduction %d/Magic'),
 (2, '{66666666-0000-4000-8000-000000000002}', 'Darkvision'),
 (3, '{66666666-0000-4000-8000-000000000003}', 'Odd %s%n %d%% quality');
INSERT INTO [info Race Special Attack] ([ID], [Guid], [Name], [Type]) VALUES
 (1, '{66666666-0000-4000-8000-000000000011}', 'Breath %d/%d', 0),
 (2, '{66666666-0000-4000-8000-000000000012}', 'Spell-Like', 1),
 (3, '{66666666-0000-4000-8000-000000000013}', 'Casts', 3);
INSERT INTO [types Race Attack] ([ID], [Guid], [Name]) VALUES (1, '{66666666-0000-4000-8000-000000000021}', 'Claw');
INSERT INTO [info Features] ([Guid], [Name], [Type]) VALUES
 ('{66666666-0000-4000-8000-000000000031}', 'Sneak Attack +%dd6', 0),
 ('{66666666-0000-4000-8000-000000000032}', 'Grows', 28);
INSERT INTO [info Template] ([Guid], [Name]) VALUES
 ('{77777777-0000-4000-8000-000000000001}', 'Vampire'), ('{77777777-0000-4000-8000-000000000002}', 'Celestial'),
 ('{77777777-0000-4000-8000-000000000003}', 'Lich');
INSERT INTO [info Skill] ([ID], [Guid], [NAME], [IsMulti]) VALUES
 (1, '{33333333-0000-4000-8000-000000000001}', 'Climb', 0), (2, '%KNOWLEDGE%', 'Knowledge', 1);
INSERT INTO [info Skill Sub] ([Guid], [SubGuid], [Name]) VALUES
 ('%KNOWLEDGE%', '{33333333-0000-4000-8000-000000000011}', 'Arcana'),
 ('%KNOWLEDGE%', '{33333333-0000-4000-8000-000000000012}', 'Religion'),
 ('%KNOWLEDGE%', '{33333333-0000-4000-8000-000000000013}', 'Nature');
INSERT INTO [info Class] ([Id], [Guid], [Name], [ClassType], [HIFORT], [HIWILL], [CastType], [SpAbility]) VALUES
 (1, '{11111111-0000-4000-8000-000000000001}', 'Fighter', 1, 1, 0, 0, -1),
 (2, '{11111111-0000-4000-8000-000000000002}', 'Prestige', 4, 0, 1, 0, -1),
 (3, '{11111111-0000-4000-8000-000000000003}', 'Sorcerer', 1, 0, 1, 1, 5),
 (4, '{11111111-0000-4000-8000-000000000004}', 'Undead', 2, 0, 1, 0, -1),
 (5, '{11111111-0000-4000-8000-000000000005}', 'Outsider', 2, 1, 1, 0, -1),
 (6, '{11111111-0000-4000-8000-000000000006}', 'Humanoid', 2, 0, 0, 0, -1),
 (7, '{11111111-0000-4000-8000-000000000007}', 'Psion', 1, 0, 1, 3, 3),
 (8, '{11111111-0000-4000-8000-000000000008}', 'Odd %s%n Class', 4, 0, 0, 0, -1),
 (9, '%WIZARD%', 'Wizard', 1, 0, 1, 1, 3),
 (10, '%ARCHER%', 'Arcane Archer', 4, 1, 0, 0, -1),
 (11, '%LOREMASTER%', 'Loremaster', 4, 0, 1, 0, -1),
 (12, '%RANGER%', 'Ranger', 1, 1, 0, 2, 4);
INSERT INTO [info Class Restrictions] ([Id], [Type], [AlignmentId]) VALUES
 ('{11111111-0000-4000-8000-000000000002}', 4, 17), ('{11111111-0000-4000-8000-000000000002}', 3, 9);
INSERT INTO [info Spell Level] ([Id], [ClassId], [DomainId], [Level]) VALUES
 ('{44444444-0000-4000-8000-000000000011}', '{11111111-0000-4000-8000-000000000003}', '{00000000-0000-0000-0000-000000000000}', 1),
 ('{44444444-0000-4000-8000-000000000012}', '{11111111-0000-4000-8000-000000000003}', '{00000000-0000-0000-0000-000000000000}', 3),
 ('{44444444-0000-4000-8000-000000000013}', '{11111111-0000-4000-8000-000000000003}', '{00000000-0000-0000-0000-000000000000}', 3),
 ('{44444444-0000-4000-8000-000000000011}', '%WIZARD%', '{00000000-0000-0000-0000-000000000000}', 0),
 ('{44444444-0000-4000-8000-000000000012}', '%WIZARD%', '{00000000-0000-0000-0000-000000000000}', 2),
 ('{44444444-0000-4000-8000-000000000014}', '%WIZARD%', '{00000000-0000-0000-0000-000000000000}', 0),
 ('{44444444-0000-4000-8000-000000000011}', '{00000000-0000-0000-0000-000000000000}', '{44444444-0000-4000-8000-000000000021}', 1),
 ('{44444444-0000-4000-8000-000000000014}', '{00000000-0000-0000-0000-000000000000}', '{44444444-0000-4000-8000-000000000021}', 1),
 ('{44444444-0000-4000-8000-000000000014}', '{00000000-0000-0000-0000-000000000000}', '{44444444-0000-4000-8000-000000000021}', 2);
INSERT INTO [info Spells Per Day] ([Id], [SubId], [0], [1], [2], [3], [4], [5], [6], [7], [8], [9]) VALUES
 ('{11111111-0000-4000-8000-000000000007}', 3, 7, 0, -1, -1, -1, -1, -1, -1, -1, -1);
INSERT INTO [info Feat] ([Guid], [Name], [Type], [StackType], [Target]) VALUES
 ('{22222222-0000-4000-8000-000000000001}', 'Power Attack', 0, 0, 0),
 ('{22222222-0000-4000-8000-000000000002}', 'Cleave', 0, 0, 0),
 ('{22222222-0000-4000-8000-000000000003}', 'Toughness', 0, 1, 0),
 ('{22222222-0000-4000-8000-000000000004}', 'Scribe Scroll', 1, 0, 0),
 ('{22222222-0000-4000-8000-000000000005}', 'Empower Spell', 2, 0, 0),
 ('{22222222-0000-4000-8000-000000000006}', 'Odd %s%n %d feat', 0, 0, 0),
 ('{22222222-0000-4000-8000-000000000007}', 'Racial One', 0, 0, 0),
 ('{22222222-0000-4000-8000-000000000008}', 'Second Sight', 0, 0, 0),
 ('%WEAPONFOCUS%', 'Weapon Focus', 0, 2, 1),
 ('%SKILLFOCUS%', 'Skill Focus', 0, 2, 2),
 ('%MARTIAL%', 'Martial Weapon Proficiency', 0, 2, 1),
 ('%EPICSKILLFOCUS%', 'Epic Skill Focus', 3, 2, 2);
)SQL");
    // Each token is replaced everywhere it occurs with the braced text of its constant. No token
    // is a substring of another: inside %EPICSKILLFOCUS% the text SKILLFOCUS% follows a 'C', not a
    // '%'. So the order of these calls does not change the result.
    sql.replace(QStringLiteral("%KNOWLEDGE%"), T(kSkillKnowledge));
    sql.replace(QStringLiteral("%WIZARD%"), T(kClassWizard));
    sql.replace(QStringLiteral("%ARCHER%"), T(kClassArcaneArcher));
    sql.replace(QStringLiteral("%LOREMASTER%"), T(kClassLoremaster));
    sql.replace(QStringLiteral("%RANGER%"), T(kClassRanger));
    sql.replace(QStringLiteral("%WEAPONFOCUS%"), T(kFeatWeaponFocus));
    sql.replace(QStringLiteral("%SKILLFOCUS%"), T(kFeatSkillFocus));
    sql.replace(QStringLiteral("%MARTIAL%"), T(kFeatMartialWeaponProf));
    sql.replace(QStringLiteral("%EPICSKILLFOCUS%"), T(kFeatEpicSkillFocus));
    return sql;
}

// Reads database/schema.sql under the directory named by VALTOR_TEST_SOURCE. It returns an empty
// string both when the variable is unset and when the file cannot be opened. With the variable
// unset, the path becomes /database/schema.sql from the filesystem root.
inline QString SchemaSql()
{
    const QString source = QProcessEnvironment::systemEnvironment().value(QStringLiteral("VALTOR_TEST_SOURCE"));
    QFile schema(source + QStringLiteral("/database/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(schema.readAll());
}

// One requirement-table row: (Id, Type, ...) as the test gives it.
inline QString ClassRow(const QUuid& cls, int type, const QString& columns, const QString& values)
{
    // The first arg call fills %1 and %2, and the next two fill %3 and %4. columns and values are
    // spliced in raw, so they must match in count and any text value must carry its own quotes.
    // Example: ClassRow(kFighter, 3, "[X]", "5") gives ([Id], [Type], [X]) VALUES
    // ('{11111111-0000-4000-8000-000000000001}', 3, 5). With both strings empty, only Id and Type
    // are written.
    return QStringLiteral("INSERT INTO [info Class Requirements] ([Id], [Type]%1) VALUES ('%2', %3%4);\n")
        .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, T(cls))
        .arg(type)
        .arg(values.isEmpty() ? QString() : QStringLiteral(", ") + values);
}

inline QString FeatRow(const QUuid& feat, int type, const QString& columns, const QString& values)
{
    // Same shape as ClassRow, for [info Feat Requirements], keyed by the feat's braced GUID text.
    return QStringLiteral("INSERT INTO [info Feat Requirements] ([Id], [Type]%1) VALUES ('%2', %3%4);\n")
        .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, T(feat))
        .arg(type)
        .arg(values.isEmpty() ? QString() : QStringLiteral(", ") + values);
}

inline QString TemplateRow(const QUuid& tmpl, int type, int dataId, const QUuid& dataGuid, int data)
{
    // All five columns are always written: the three numbers unquoted and both GUIDs as quoted
    // braced text from T.
    return QStringLiteral("INSERT INTO [info Template Requirements] ([Id], [Type], [DataId], [DataGuid], [Data]) VALUES "
                          "('%1', %2, %3, '%4', %5);\n")
        .arg(T(tmpl))
        .arg(type)
        .arg(dataId)
        .arg(T(dataGuid))
        .arg(data);
}

// Expected forms of a requirement's text: the same words inside a FONT tag whose colour
// placeholder is <2> for Met and <3> for Unmet.
inline QString Met(const QString& text) { return QStringLiteral("<FONT color=<2>>") + text + QStringLiteral("</FONT>"); }
inline QString Unmet(const QString& text) { return QStringLiteral("<FONT color=<3>>") + text + QStringLiteral("</FONT>"); }

// A rules database made of the schema, the rows above and a test's own rows; the Class, Feat
// and Template maps are loaded from it afresh. A fixture started for its whole suite
// (StartSuite) shares one database; Start makes one for a single test.
class RequirementTest : public ::testing::Test
{
protected:
    // Sets up class info once for each suite, before any fixture of it builds records.
    static void SetUpTestSuite() { FCClassInfo::InitializeClasses(); }

    // Returns null after recording a test failure when the schema is missing, the script fails or
    // DDatabase does not start. A null result gives TearDown nothing to shut down.
    static std::unique_ptr<TestDatabase> MakeDatabase(const QString& extraSql)
    {
        const QString schema = SchemaSql();
        if (schema.isEmpty()) {
            ADD_FAILURE() << "no schema: VALTOR_TEST_SOURCE is not set";
            return nullptr;
        }
        // One transaction without syncs: the file is made anew for every run.
        auto db = std::make_unique<TestDatabase>(QStringLiteral("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; BEGIN;\n") +
                                                 schema + RowsSql() + extraSql + QStringLiteral("\nCOMMIT;"));
        if (!db->isValid()) {
            ADD_FAILURE() << db->error().toStdString();
            return nullptr;
        }
        // The maps are reloaded before StartUp opens the new file and again after each ShutDown,
        // which keeps them paired with one database at a time.
        ReloadMaps();
        // StartUp gets no progress callback here. When it fails, the returned null drops db, and
        // with it the file's owner.
        if (!DDatabase::StartUp(FCString(db->path()), nullptr)) {
            ADD_FAILURE() << "the database did not start";
            return nullptr;
        }
        return db;
    }
    // For use from a suite's own set-up. The database is kept in sSuiteDb and stays open across
    // the suite's tests. As long as no test calls Start, mDb stays null and TearDown leaves the
    // suite database running.
    static void StartSuite(const QString& extraSql)
    {
        FCClassInfo::InitializeClasses();
        sSuiteDb = MakeDatabase(extraSql);
    }
    // Shuts DDatabase down before the file's owner is released, then reloads the maps. It also
    // runs when StartSuite failed and sSuiteDb is already null.
    static void StopSuite()
    {
        DDatabase::ShutDown();
        sSuiteDb.reset();
        ReloadMaps();
    }
    // Makes a database for one test and keeps it in mDb. It returns false when MakeDatabase has
    // already recorded the failure, so the test can stop early.
    bool Start(const QString& extraSql)
    {
        mDb = MakeDatabase(extraSql);
        return mDb != nullptr;
    }
    void TearDown() override
    {
        // The character is released first, while DDatabase and the maps it was built against are
        // still running.
        mCharacter.reset();
        // Only a database made by Start is shut down here; a suite database is left for StopSuite.
        if (mDb) {
            DDatabase::ShutDown();
            mDb.reset();
            ReloadMaps();
        }
    }
    static void ReloadMaps()
    {
        Class::reloadMap();
        Feat::reloadMap();
        Template::reloadMap();
    }

    // A character of the given race family (0: no race), alignment and level.
    DCharacter* MakeCharacter(int family, int alignment, float level)
    {
        // Each call drops this fixture's hold on any earlier character and starts from a blank
        // DCharacter.
        mCharacter.reset(new DCharacter);
        // A family of zero or less leaves the character without a race; otherwise a new DRace is
        // given only its family id.
        if (family > 0) {
            FCRef<DRace> race(new DRace);
            race->SetRaceFamilyId(family);
            mCharacter->SetRace(race.get());
        }
        mCharacter->SetAlignmentId(alignment);
        mCharacter->SetCharacterLevel(level);
        return mCharacter.get();
    }
    // Needs MakeCharacter first, since it calls through mCharacter. casterFlags defaults to 0 and
    // is always passed to AddCasterFlag.
    DCharacterClass* AddClass(const QUuid& cls, float level, unsigned casterFlags = 0)
    {
        DCharacterClass* entry = mCharacter->AddClass(cls);
        entry->SetLevel(level);
        entry->AddCasterFlag(casterFlags);
        return entry;
    }
    // Ranks are set with kFighter and 1 as the first two arguments of SetRanks, whichever classes
    // the character holds.
    void AddSkill(DCharRaceBase* who, const QUuid& skill, const QUuid& subSkill, float ranks)
    {
        FCRef<DChosenSkill> chosen(new DChosenSkill(skill, subSkill));
        chosen->SetRanks(kFighter, 1, ranks);
        who->AddSkill(chosen.get());
    }
    // target and subTarget default to null QUuids, and the fourth DChosenFeat argument is always a
    // null QUuid.
    void AddFeat(DCharRaceBase* who, const QUuid& feat, const QUuid& target = QUuid(), const QUuid& subTarget = QUuid())
    {
        FCRef<DChosenFeat> chosen(new DChosenFeat(feat, target, subTarget, QUuid()));
        who->AddFeat(chosen.get());
    }

    // Character of the current test; TearDown resets it before the database goes.
    FCRef<DCharacter> mCharacter;
    // Database made by Start for one test; it stays null in suites begun with StartSuite.
    std::unique_ptr<TestDatabase> mDb;
    // A static member, so it is shared by every fixture derived from this class, not kept per
    // suite. Each StartSuite replaces whatever database an earlier one left.
    static inline std::unique_ptr<TestDatabase> sSuiteDb;
    ReportRecorder mReports;
};

} // namespace req
