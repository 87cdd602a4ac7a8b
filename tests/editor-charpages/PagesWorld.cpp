/*
 * Builds the shared world for the character-page tests and the helpers they use. Start starts the
 * common world, closes the program's database, rebuilds it with RowsSql's feats, skills, languages
 * and templates, reopens it and reloads the feat and template maps, so every test reads the same
 * rules. Fighter shapes a fighter of a given level with set feat and skill points, and Choose and
 * GuidRow select list rows by guid.
 */
#include "tests/editor-charpages/PagesWorld.h"

#include "tests/common/TestWorld.h"
#include "tests/common/SqlText.h"
#include "tests/common/WidgetTexts.h"
#include "System/UIListItems.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/database/DDatabase.h"
#include "core/records/Class.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"
#include "core/records/Template.h"

#include <QTreeWidget>

namespace pages {
namespace {


// Builds one script with a statement per line, filling each guid in through Q.
QString RowsSql()
{
    QString sql;
    auto add = [&sql](const QString& line) { sql += line + QLatin1Char('\n'); };
    // Type 0 is the general feat; 1 would be item creation, which asks for a caster level.
    add(QStringLiteral("INSERT INTO [types Feat] (Id, Name) VALUES (0, 'General'), (1, 'Item Creation'), (4100, 'Epic');"));
    add(QStringLiteral("INSERT INTO [info Feat] (Guid, Name, Type, StackType, Target, Description) VALUES"
                       " (%1, 'Toughness', 0, 0, 0, 'Three extra hit points.'),"
                       " (%2, 'Skill Focus', 0, 2, 2, 'Three more on one skill.'),"
                       " (%3, 'Epic Toughness', 4100, 0, 0, 'Thirty extra hit points.'),"
                       " (%4, 'Power Attack', 0, 0, 0, 'Trade attack for damage.');")
            .arg(Q(kToughness), Q(kSkillFocus), Q(kEpicToughness), Q(kPowerAttack)));
    // Power Attack asks for Toughness (requirement type 0: a feat).
    add(QStringLiteral("INSERT INTO [info Feat Requirements] (Guid, Id, Type, FeatId) VALUES (%1, %2, 0, %3);")
            .arg(Q(W(710)), Q(kPowerAttack), Q(kToughness)));
    // Fighters take Power Attack as a bonus feat.
    add(QStringLiteral("UPDATE [info Class] SET BonusFP=1 WHERE Guid=%1;").arg(Q(kFighter)));
    // Power Attack is the only feat in the fighter's bonus list.
    add(QStringLiteral("INSERT INTO [info Class Bonus Feats] (ClassId, FeatId) VALUES (%1, %2);")
            .arg(Q(kFighter), Q(kPowerAttack)));
    // Craft is the only skill marked IsMulti and the only one given sub-skills in the next
    // statement.
    add(QStringLiteral("INSERT INTO [info Skill] (ID, Guid, NAME, IsMulti, StatId, Untrain, HelpText) VALUES"
                       " (2, %1, 'Jump', 0, 0, 1, 'Leap across gaps.'), (3, %2, 'Speak Language', 0, -1, 0, ''),"
                       " (4, %3, 'Hide', 0, 1, 1, 'Stay unseen.'), (5, %4, 'Craft', 1, 3, 1, 'Make things.');")
            .arg(Q(kSkillJump), Q(kSkillSpeakLanguage), Q(kHide), Q(kCraft)));
    add(QStringLiteral("INSERT INTO [info Skill Sub] (Guid, SubGuid, NAME, HelpText) VALUES"
                       " (%1, %2, 'Alchemy', 'Brew acids and fire.'), (%1, %3, 'Bowmaking', 'Make bows.');")
            .arg(Q(kCraft), Q(kCraftAlchemy), Q(kCraftBows)));
    add(QStringLiteral("INSERT INTO [info Class Skill Usability] (ClassId, SkillId, Usability) VALUES"
                       " (%1, %2, 1), (%1, %3, 1), (%1, %4, 1);")
            .arg(Q(kFighter), Q(kSkillClimb), Q(kSkillJump), Q(kCraft)));
    add(QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, DieId, ClassSkills) VALUES"
                       " (%1, 'Expert', 'Exp', 1, 6, 2);")
            .arg(Q(kExpert)));
    // These help texts are what the pages show, such as "Of the deep halls." when Dwarven is
    // selected.
    add(QStringLiteral("INSERT INTO [info Language] (ID, Guid, Name, HelpText) VALUES (1, %1, 'Common', 'Spoken by all.'),"
                       " (2, %2, 'Dwarven', 'Of the deep halls.'), (3, %3, 'Elven', 'Of the woods.'), (4, %4, 'Giant', ''),"
                       " (5, %5, 'Draconic', 'Of dragons.'), (6, %6, 'Abyssal', ''), (7, %7, 'Celestial', ''),"
                       " (8, %8, 'Infernal', '');")
            .arg(Q(kCommon), Q(kDwarven), Q(kElven), Q(kGiant), Q(kLanguageDraconic), Q(kLanguageAbyssal), Q(kLanguageCelestial),
                 Q(kLanguageInfernal)));
    // Druidic is marked secret and auto-only, and it is the one of the nine languages the Speak
    // Language row of offeredLanguages expects to stay off the list.
    add(QStringLiteral("INSERT INTO [info Language] (ID, Guid, Name, IsSecret, AutoOnly) VALUES (9, %1, 'Druidic', 1, 1);")
            .arg(Q(kSecretLanguage)));
    add(QStringLiteral("INSERT INTO [info Template] (Guid, Name, HelpText) VALUES (%1, 'Skyborn', 'Touched by the sky.'),"
                       " (%2, 'Gloomtouched', 'Touched by shadow.');")
            .arg(Q(kSkyborn), Q(kGloomtouched)));
    // Wizardmarked is the one template stored with the user set type.
    add(QStringLiteral("INSERT INTO [info Template] (Guid, Name, HelpText, SetType) VALUES (%1, 'Wizardmarked', '', %2);")
            .arg(Q(kWizardmarked), Q(world::kSetUser)));
    // Wizardmarked asks for a wizard level (type 5: a class).
    add(QStringLiteral("INSERT INTO [info Template Requirements] (Guid, Id, Type, DataGuid, Data) VALUES (%1, %2, 5, %3, 1);")
            .arg(Q(W(910)), Q(kWizardmarked), Q(kWizard)));
    return sql;
}

} // namespace

// On any failure, returns false with why set by the failing call or, for the reopen, here.
bool Start(QString* why)
{
    if (!world::Start(why))
        return false;
    TestWorld& world = TestWorld::Current();
    // Written while the program's connection is closed.
    DDatabase::ShutDown();
    // The rows go in while the program's connection is down.
    if (!TestDatabase::Build(world.DatabasePath(), RowsSql(), why))
        return false;
    if (!world.Reopen()) {
        *why = QStringLiteral("the database did not start again");
        return false;
    }
    // Reloaded after the reopen so the maps read the rows just written.
    Feat::reloadMap();
    Template::reloadMap();
    return true;
}

DCharacter* Fighter(int level, int featPoints, int skillPoints)
{
    DCharacter* c = Make(kFighterKind);
    // One history entry per level: a character of one entry counts as its monster class only.
    c->GetHistoryArray().RemoveAll();
    for (int i = 0; i < level; ++i)
        c->AddHistory(kFighter, 1);
    c->GetClassPointer(kFighter)->SetLevel(float(level));
    c->SetCharacterLevel(float(level));
    // Feat and skill points are set and nothing is counted as spent, so the pages start with the
    // full amounts.
    c->SetCharacterStat(kStatFeatPoints, featPoints);
    c->SetCharacterStat(kStatFeatsTaken, 0);
    c->GetClassPointer(kFighter)->SetBaseSkillPoints(skillPoints);
    c->GetClassPointer(kFighter)->SetSpentSkillPoints(0);
    return c;
}

void Choose(QTreeWidget* list, QTreeWidgetItem* row)
{
    // Clearing first leaves only the given row selected; a null row leaves nothing current and
    // nothing selected.
    list->clearSelection();
    list->setCurrentItem(row);
    if (row != nullptr)
        row->setSelected(true);
}

UIListViewGuidItem* GuidRow(QTreeWidget* list, const QUuid& guid)
{
    // Searches top-level rows only, skips rows that are not guid items, and returns null when none
    // matches.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(list->topLevelItem(i));
        if (row != nullptr && row->GetGuid() == guid)
            return row;
    }
    return nullptr;
}

} // namespace pages
