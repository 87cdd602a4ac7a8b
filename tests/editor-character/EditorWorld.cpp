/*
 * Builds the world the character editor tests run in. Start loads a small rules database from SQL
 * rows, writes three race documents, the set folders and the character and stat block style
 * sheets, then opens the world; Stop ends it. Make builds characters in memory against those race
 * documents, and SaveToUserFolder writes them into the User set. AppPath, Reports, ScratchFolder
 * and Make all read TestWorld::Current(), so they need a successful Start first.
 */
#include "tests/editor-character/EditorWorld.h"

#include "tests/common/TestWorld.h"
#include "tests/common/SqlText.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace world {
namespace {


// Builds the whole script handed to BuildDatabase, one statement per line; set and class guids go
// in through arg so the rows match the constants of EditorWorld.h.
QString RowsSql()
{
    QString sql;
    auto add = [&sql](const QString& line) { sql += line + QLatin1Char('\n'); };
    // The shipped set and, as the bundled rules have it, the user's own.
    add(QStringLiteral("INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir]) VALUES"
                       " (%1, 'Core Rules', 'Core', 1, 'Core', ''), (%2, 'User', 'User', 1, 'User', '');")
            .arg(Q(kSetCore), Q(kSetUser)));
    add(QStringLiteral("INSERT INTO [types Gender] ([Id], [Name]) VALUES (0, 'Male'), (1, 'Female');"));
    add(QStringLiteral("INSERT INTO [types Roll Methods] ([Id], [Name]) VALUES (0, '4d6'), (1, '4d6 In Order'),"
                       " (2, '3d6'), (3, '3d6 In Order'), (4, '5d6'), (5, '4d6 Organic'), (6, 'Point Buy'),"
                       " (7, 'Point Buy, Campaign'), (8, 'Standard Array'), (9, 'Free Entry');"));
    add(QStringLiteral("INSERT INTO [types Roll Campaigns] ([Id], [Name], [Points]) VALUES (0, 'Low', 15),"
                       " (1, 'Standard', 25), (2, 'High', 32);"));
    add(QStringLiteral("INSERT INTO [types Abilities] ([Id], [Name]) VALUES (-1, 'None'), (0, 'Strength'),"
                       " (1, 'Dexterity'), (2, 'Constitution'), (3, 'Intelligence'), (4, 'Wisdom'), (5, 'Charisma');"));
    // Ids carry one bit per law-chaos and good-evil part, as the monster alignment masks read them.
    add(QStringLiteral("INSERT INTO [info Alignment] (ID, SORTNUM, NAME, ShortName) VALUES (9, 1, 'Lawful Good', 'LG'),"
                       " (12, 2, 'Neutral Good', 'NG'), (10, 3, 'Chaotic Good', 'CG'), (5, 4, 'Lawful Neutral', 'LN'),"
                       " (4, 5, 'Neutral', 'N'), (6, 6, 'Chaotic Neutral', 'CN'), (17, 7, 'Lawful Evil', 'LE'),"
                       " (20, 8, 'Neutral Evil', 'NE'), (18, 9, 'Chaotic Evil', 'CE'), (33, 13, 'Any Lawful', 'Any L');"));
    add(QStringLiteral("INSERT INTO [types Character Description] ([Id], [Name]) VALUES (0, 'Appearance'),"
                       " (1, 'Personality'), (2, 'Background');"));
    add(QStringLiteral("INSERT INTO [types Race Description] ([Id], [Name]) VALUES (0, 'Description'), (1, 'Combat'),"
                       " (2, 'Habitat/Society');"));
    // Id 4 is the size SaveRace gives every race.
    add(QStringLiteral("INSERT INTO [info Size] (ID, NAME) VALUES (4, 'Medium'), (6, 'Huge');"));
    // The wizard brings a familiar from level 1; the psion casts psionically.
    add(QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, DieId, CastType, LevelForAnimal,"
                       " HIFORT, HIREF, HIWILL) VALUES"
                       " (%1, 'Fighter', 'Ftr', 1, 10, 0, 0, 1, 0, 0), (%2, 'Wizard', 'Wiz', 1, 4, 1, 1, 0, 0, 1),"
                       " (%3, 'Psion', 'Psi', 1, 4, 3, 0, 0, 0, 1), (%4, 'Human', 'Hum', 2, 8, 0, 0, 0, 0, 0),"
                       " (%5, 'Dragon', 'Drg', 2, 12, 0, 0, 1, 1, 1), (%6, 'Ooze', 'Ooz', 2, 10, 0, 0, 1, 0, 0);")
            .arg(Q(kFighter), Q(kWizard), Q(kPsion), Q(kHumanClass), Q(kDragonClass), Q(kOozeClass)));
    add(QStringLiteral("INSERT INTO [info Skill] (ID, Guid, NAME) VALUES (1, %1, 'Climb');").arg(Q(kSkillClimb)));
    add(QStringLiteral("INSERT INTO [info Spell] (Guid, Name) VALUES (%1, 'Mage Armor'), (%2, 'Shield'), (%3, 'Light');")
            .arg(Q(W(600)), Q(W(510)), Q(W(511))));
    add(QStringLiteral("INSERT INTO [lookup Magic Modify Type] (Id, Name) VALUES (0, 'Skill'), (2, 'Ability'),"
                       " (5, 'Armor Class');"));
    add(QStringLiteral("INSERT INTO [lookup Magic Bonus Type] (Id, Name) VALUES (1, 'Enhancement');"));
    add(QStringLiteral("INSERT INTO [types Item] (Id, Name) VALUES (5, 'Ring');"));
    add(QStringLiteral("INSERT INTO [info Variable Names] (Id, Name) VALUES (4, 'Lucky'), (18, 'Monk Unarmed');"));
    return sql;
}

// Writes one race document for a racial class; every race gets size 4 and a Will save bonus of 1.
// A noAbility of -1 leaves all abilities in place, while an ability id marks that ability as
// absent, as the ooze does with Intelligence.
bool SaveRace(const QString& path, const QUuid& raceClass, float hitDice, float maxHitDice, int noAbility = -1)
{
    // The parent folder is made first so the save has somewhere to go.
    QDir().mkpath(QFileInfo(path).path());
    FCRef<DRace> race(new DRace);
    race->SetRaceClassGuid(raceClass);
    race->SetHitDieCount(hitDice);
    race->SetMaxHitDieCount(maxHitDice);
    race->SetSizeId(4);
    race->SetSaveBonus(kSaveWill, 1);
    if (noAbility >= 0)
        race->SetNoAbility(noAbility, true);
    const bool saved = race->SaveToFile(FCString(path));
    return saved;
}

// Turns any input into the same fixed page, so a test only sees that the sheet was applied.
const char* const kSheet = R"(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html"/>
<xsl:template match="/"><html><body><p>Character sheet</p></body></html></xsl:template>
</xsl:stylesheet>
)";

// KIND is replaced per kind in Start; the output shows the name child of the document's root
// element in bold.
const char* const kBlockSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="text" encoding="UTF-8"/>
<xsl:template match="/">KIND block: <b><xsl:value-of select="/*/name"/></b></xsl:template>
</xsl:stylesheet>
)";

} // namespace

// On any failure it sets *why and returns false, so why must not be null. The database comes
// first, then the files, and Open comes last so the world finds everything already written.
bool Start(QString* why)
{
    TestWorld& world = TestWorld::Begin();
    if (!world.BuildDatabase(RowsSql(), why))
        return false;
    const QString app = world.AppPath();
    // The && chain stops at the first race that fails to save: the human has no racial hit dice,
    // the dragon 10 of at most 16, the ooze 4 and no Intelligence.
    const bool races = SaveRace(app + QStringLiteral("/Core/Races/Human.rac"), kHumanClass, 0, 0) &&
                       SaveRace(app + QStringLiteral("/Core/Races/Dragon.rac"), kDragonClass, 10, 16) &&
                       SaveRace(app + QStringLiteral("/Core/Races/Ooze.rac"), kOozeClass, 4, 0, kAbilityIntelligence);
    if (!races) {
        *why = QStringLiteral("the race documents could not be written");
        return false;
    }
    world.MakeFolders({"Core/Characters", "Core/Monsters", "User/Characters", "User/Monsters", "xml/Monster", "xml/Character"});
    QFile sheet(app + QStringLiteral("/xml/Character/Sheet.xsl"));
    // QFile::write returns -1 on error, which the check below 0 catches.
    if (!sheet.open(QIODevice::WriteOnly) || sheet.write(kSheet) < 0) {
        *why = QStringLiteral("the style sheet could not be written");
        return false;
    }
    sheet.close();
    // Each kind's stat block names its kind, so a test sees which style sheet made it.
    for (const char* kind : {"Character", "Monster"}) {
        QFile block(app + QStringLiteral("/xml/%1/Stat Block.xsl").arg(QLatin1String(kind)));
        // For "Monster" the sheet outputs "Monster block: " followed by the name in bold.
        const QByteArray text = QByteArray(kBlockSheet).replace("KIND", kind);
        if (!block.open(QIODevice::WriteOnly) || block.write(text) < 0) {
            *why = QStringLiteral("the stat block style sheets could not be written");
            return false;
        }
    }
    // Pictures are taken in the program's own skins and with its help icon.
    if (!qEnvironmentVariable("VALTOR_SCREENSHOT_DIR").isEmpty() && !world.CopyStaged({"Art"}, why))
        return false;
    return world.Open(why);
}

void Stop() { TestWorld::End(); }

QString AppPath() { return TestWorld::Current().AppPath(); }

ReportRecorder& Reports() { return TestWorld::Current().Reports(); }

// The counter is static for the process, so calls give scratch1, scratch2 and so on, and numbering
// carries on across worlds.
QString ScratchFolder()
{
    static int scratch = 0;
    const QString path = TestWorld::Current().Root() + QStringLiteral("/scratch%1").arg(++scratch);
    QDir().mkpath(path);
    return path;
}

// The dragon and ooze kinds are monsters: they get info flag 1 and 90 hit points, the others 57.
DCharacter* Make(Kind kind)
{
    auto* c = new DCharacter;
    const bool monster = kind == kDragonKind || kind == kOozeKind;
    const QString raceName = kind == kDragonKind ? QStringLiteral("Dragon")
                             : kind == kOozeKind ? QStringLiteral("Ooze")
                                                 : QStringLiteral("Human");
    DFileObject race;
    race.SetObjectType(kObjectTypeRace);
    race.SetObjectSet(kSetCore);
    race.SetRelativeFilePath(FCString(raceName + QStringLiteral(".rac")));
    c->SetRaceFileObject(&race);
    // If the race document cannot be loaded, the character keeps only the file reference set
    // above.
    if (const FCRef<DRace> loaded{DRace::CreateFromFile(
            FCString(AppPath() + QStringLiteral("/Core/Races/") + raceName + QStringLiteral(".rac")), false)})
        c->SetRace(loaded.get());
    // Alignment 9 is Lawful Good in the rows above.
    c->SetAlignmentId(9);
    c->SetGender(1);
    // In ability id order: Strength 16, Dexterity 12, Constitution 14, Intelligence 10, Wisdom 13,
    // Charisma 8.
    const int scores[6] = {16, 12, 14, 10, 13, 8};
    for (int i = 0; i < 6; ++i)
        c->SetAbilityStatBase(i, scores[i]);
    // The history entry is added even when AddClass returns null, so the history can list a class
    // the character lacks.
    auto addClass = [c](const QUuid& guid, float level) {
        if (DCharacterClass* added = c->AddClass(guid))
            added->SetLevel(level);
        c->AddHistory(guid, level);
    };
    switch (kind) {
    // Fighter 10 gives character level 10 with the fighter active.
    case kFighterKind:
        addClass(kFighter, 10);
        c->SetCharacterLevel(10);
        c->SetActiveClassId(kFighter);
        break;
    // Wizard 3 plus psion 2 give character level 5, with the psion as the active class.
    case kWizardPsionKind:
        addClass(kWizard, 3);
        addClass(kPsion, 2);
        c->SetCharacterLevel(5);
        c->AddCharacterFlag(0x800 | 0x1000);
        c->SetActiveClassId(kPsion);
        break;
    case kDragonKind:
        // Info flag 1 is what SaveToUserFolder reads to send the character to the Monsters folder.
        c->AddInfoFlag(1);
        addClass(kDragonClass, 10);
        c->SetCharacterLevel(10);
        break;
    case kOozeKind:
        c->AddInfoFlag(1);
        addClass(kOozeClass, 4);
        c->SetCharacterLevel(4);
        // Matches the ooze race's absent Intelligence, set as a base score of -1.
        c->SetAbilityStatBase(kAbilityIntelligence, -1);
        break;
    }
    if (!monster)
        c->SetCharacterStat(kStatHitPoints, 57);
    else
        c->SetCharacterStat(kStatHitPoints, 90);
    // The remaining stats are the same for every kind.
    c->SetCharacterStat(kStatBaseHitPoints, 50);
    c->SetCharacterStat(kStatArmorClass, 17);
    c->SetCharacterStat(kStatInitiative, 5);
    c->SetCharacterStat(kStatFeatInitiative, 4);
    c->SetCharacterStat(kStatBaseAttack, 7);
    c->SetCharacterStat(kStatNaturalArmor, 2);
    c->SetCharacterStat(kStatFortitude, 9);
    c->SetCharacterStat(kStatUserArmor, 1);
    c->SetCharacterStat(kStatEarnedAbilityPoints, 2);
    // Every character gets one chosen speed entry.
    FCRef<DChosenSpeed> speed(new DChosenSpeed);
    c->GetSpeedArray().Add(speed.get());
    return c;
}

// Returns the full path, or an empty string when the save fails. For example, an ooze saved as
// "a.chr" goes to AppPath plus "/User/Monsters/a.chr".
QString SaveToUserFolder(DCharacter* character, const QString& fileName)
{
    const QString folder =
        AppPath() + (character->HasInfoFlag(1) ? QStringLiteral("/User/Monsters/") : QStringLiteral("/User/Characters/"));
    const QString path = folder + fileName;
    return character->SaveToFile(FCString(path)) ? path : QString();
}

} // namespace world
