/*
 * Builds one SQL script of fixture rows for the skill and feat tests: abilities, skills and their
 * sub-skills, classes with skill usability, feat types, feats with requirements, class features
 * and the lookup tables those rows point at. SetType marks each row as core or user. Statements
 * are appended in order and joined with newlines into one string for the caller to run.
 */
#include "tests/customize/SkillFeatRows.h"

#include "core/records/DRulesGuids.h"

#include <QStringList>

namespace sf {


QString Sql()
{
    // none fills the Guid of each 'None' row and every reference that is left unset.
    const QString none = Q(QUuid());
    const QString core = Q(kSetCore);
    const QString user = Q(kSetUser);
    QStringList sql;
    // Only the ability ids used by the skill, requirement and discipline rows are present; id 2
    // has no row.
    sql << QStringLiteral("INSERT INTO [types Abilities] (Id, Name) VALUES (-1, 'None'), (0, 'Strength'), (1, 'Dexterity'),"
                          " (3, 'Intelligence');");
    // Knowledge and Lore are the multi skills, with IsMulti 1. Basket Weaving and Lore are user
    // rows through %6. Climb uses StatId 0, which is Strength in the abilities rows.
    sql << QStringLiteral(
               "INSERT INTO [info Skill] (ID, Guid, NAME, IsMulti, StatId, Untrain, ACPen, NPACPen, HelpText, SetType)"
               " VALUES (0, %1, 'None', 0, -1, 0, 0, 0, '', %2), (1, %3, 'Climb', 0, 0, 1, 1, 0, 'Up walls', %2),"
               " (2, %4, 'Knowledge', 1, 3, 0, 0, 0, 'Learning', %2),"
               " (3, %5, 'Basket Weaving', 0, 1, 1, 0, 1, 'Of reeds', %6), (4, %7, 'Lore', 1, 3, 0, 0, 0, 'Old tales', %6);")
               .arg(none, core, Q(kSkillClimb), Q(kKnowledge), Q(kSkillWeaving), user, Q(kSkillLore));
    // QString::arg takes at most nine strings, so the first call fills %1 to %9. The second fills
    // the lowest placeholders still left, giving %10 = kSubStray, %11 = the G(299) Guid and %12 =
    // kSubOrphan. 'Stray' therefore hangs under Climb, which is not a multi skill, and 'Orphan'
    // hangs under a Guid that is none of the skill constants used here. 'Elves` Songs' carries a
    // backtick in its stored text.
    sql << QStringLiteral(
               "INSERT INTO [info Skill Sub] (Guid, SubGuid, NAME, HelpText, SetType) VALUES"
               " (%1, %2, 'Arcana', 'Of magic', %3), (%1, %4, 'History', '', %3), (%5, %6, 'Elves` Songs', 'Sung', %7),"
               " (%5, %8, 'Dwarves', '', %7), (%9, %10, 'Stray', '', %7), (%11, %12, 'Orphan', '', %7);")
               .arg(Q(kKnowledge), Q(kSubArcana), core, Q(kSubHistory), Q(kSkillLore), Q(kSubElves), user, Q(kSubDwarves),
                    Q(kSkillClimb))
               .arg(Q(kSubStray), Q(G(299)), Q(kSubOrphan));
    // Usability 0 and 1, as used by the class skill rows below.
    sql << QStringLiteral(
        "INSERT INTO [types Skill Usability] (UseSkillId, UseSkillDesc) VALUES (0, 'Prohibited'), (1, 'Class Skill');");
    // Fighter is the only class with BonusFP, 1 every 2 levels. Dragon is the only class with
    // ClassType 2.
    sql << QStringLiteral("INSERT INTO [info Class] (Id, Guid, Name, ClassType, BonusFP, LevelsForBonusFP, SetType) VALUES"
                          " (0, %1, 'None', 0, 0, 0, %2), (1, %3, 'Fighter', 0, 1, 2, %2), (2, %4, 'Wizard', 0, 0, 0, %2),"
                          " (3, %5, 'Monk', 0, 0, 0, %2), (4, %6, 'Psion', 0, 0, 0, %2), (5, %7, 'Dragon', 2, 0, 0, %2);")
               .arg(none, core, Q(kFighterClass), Q(kWizardClass), Q(kMonkClass), Q(kClassPsion), Q(kDragonClass));
    sql << QStringLiteral(
               "INSERT INTO [info Psion Disciplines] (Guid, Name, NickName, AbilityType) VALUES (%1, 'None', 'None', -1),"
               " (%2, 'Clairsentience', 'Seer', 4), (%3, 'Metacreativity', 'Shaper', 3);")
               .arg(none, Q(kDisciplineSeer), Q(kDisciplineShaper));
    // The fighter climbs; the wizard knows arcana; Lore (Elves) is the wizard's and Lore is barred to the fighter.
    sql << QStringLiteral("INSERT INTO [info Class Skill Usability] (ClassId, SubId, SkillId, SubSkillId, Usability) VALUES"
                          " (%1, %2, %3, %2, 1), (%4, %2, %5, %6, 1), (%4, %2, %7, %8, 1), (%1, %2, %7, %2, 0);")
               .arg(Q(kFighterClass), none, Q(kSkillClimb), Q(kWizardClass), Q(kKnowledge), Q(kSubArcana), Q(kSkillLore),
                    Q(kSubElves));
    sql << QStringLiteral(
        "INSERT INTO [types Feat] (Id, Name) VALUES (-1, 'Any'), (0, 'General'), (1, 'Item Creation'), (2, 'Metamagic');");
    sql << QStringLiteral("INSERT INTO [types Feat Stacking] (Id, Name) VALUES (0, 'No'), (1, 'Yes');");
    sql << QStringLiteral("INSERT INTO [types Feat Targets] (Id, Name) VALUES (0, 'None'), (1, 'Weapon');");
    const QStringList kinds = {QStringLiteral("Feat"),
                               QStringLiteral("Skill"),
                               QStringLiteral("Base Attack Bonus"),
                               QStringLiteral("Weapon Proficiency"),
                               QStringLiteral("Ability"),
                               QStringLiteral("Caster Level"),
                               QStringLiteral("Class"),
                               QStringLiteral("Character Level"),
                               QStringLiteral("Speed"),
                               QStringLiteral("Racial Feat"),
                               QStringLiteral("Effective Character Level"),
                               QStringLiteral("Racial Family"),
                               QStringLiteral("Racial Quality"),
                               QStringLiteral("Racial Attack"),
                               QStringLiteral("Feat Type"),
                               QStringLiteral("Specific Spell"),
                               QStringLiteral("Domain Spell"),
                               QStringLiteral("School Spell"),
                               QStringLiteral("Specific Domain"),
                               QStringLiteral("Specific Alignment"),
                               QStringLiteral("Partial Alignment"),
                               QStringLiteral("Class Feature"),
                               QStringLiteral("Spell Level"),
                               QStringLiteral("Casts Highest Level"),
                               QStringLiteral("Base Power Points"),
                               QStringLiteral("Base Fortitude"),
                               QStringLiteral("Base Reflex"),
                               QStringLiteral("Base Will"),
                               QStringLiteral("Variable"),
                               QStringLiteral("Power Points"),
                               QStringLiteral("Manifester Level")};
    // Each requirement kind's Id is its index in kinds, so (0, 'Feat'), (1, 'Skill') and (4,
    // 'Ability'). Inserting a kind in the middle would shift the Id of every later kind and change
    // what the requirement rows below mean.
    QStringList kindRows;
    for (int i = 0; i < kinds.size(); ++i)
        kindRows << QStringLiteral("(%1, '%2')").arg(i).arg(kinds.at(i));
    sql << QStringLiteral("INSERT INTO [types Feat Requirements] (Id, Name) VALUES %1;").arg(kindRows.join(QStringLiteral(", ")));
    // Hedge Magic is the only user feat. It is of type 1 (Item Creation) and stacks, with
    // StackType 1, and its description holds a backtick.
    sql << QStringLiteral("INSERT INTO [info Feat] (Guid, Name, Type, StackType, Target, Description, SetType) VALUES"
                          " (%1, 'None', 0, 0, 0, '', %2), (%3, 'Power Attack', 0, 0, 0, 'Trade accuracy', %2),"
                          " (%4, 'Cleave', 0, 0, 0, 'Another blow', %2), (%5, 'Hedge Magic', 1, 1, 0, 'Charms`n spells', %6);")
               .arg(none, core, Q(kFeatPowerAttack), Q(kFeatCleave), Q(kFeatHedge), user);
    // The arguments run %1 to %9. Cleave requires the Power Attack feat (Type 0) and Ability 0
    // with Data 13 (Type 4). Hedge Magic requires the skill Knowledge, with Data 4 and the
    // sub-skill Arcana in DataGuid (Type 1).
    sql << QStringLiteral(
               "INSERT INTO [info Feat Requirements] (Guid, Id, Type, Ability, Data, SubData, FeatId, SkillId, Class, DataGuid)"
               " VALUES (%1, %2, 0, -1, 0, 0, %3, %4, %4, %4), (%5, %2, 4, 0, 13, 0, %4, %4, %4, %4),"
               " (%6, %7, 1, -1, 4, 0, %4, %8, %4, %9);")
               .arg(Q(kReqCleaveFeat), Q(kFeatCleave), Q(kFeatPowerAttack), none, Q(kReqCleaveStr), Q(kReqHedgeSkill),
                    Q(kFeatHedge), Q(kKnowledge), Q(kSubArcana));
    // The fighter's one bonus feat is Cleave.
    sql << QStringLiteral("INSERT INTO [info Class Bonus Feats] (ClassId, FeatId) VALUES (%1, %2);")
               .arg(Q(kFighterClass), Q(kFeatCleave));
    // Only %1 to %5 are arg placeholders. The %d, %s and %% in the names have no digit after the
    // %, so arg leaves them in the stored names.
    sql << QStringLiteral("INSERT INTO [info Features] (Id, Guid, Name, Type, SetType) VALUES (0, %1, 'None', 0, %2),"
                          " (1, %3, 'Sneak Attack +%dd6', 0, %2), (2, %4, 'Odd %s of %d%%', 0, %2), (3, %5, 'Flurry', 18, %2);")
               .arg(none, core, Q(kFeatureSneak), Q(kFeatureOdd), Q(kFeatureFlurry));
    // The monk gets the same Flurry feature at level 1 and again at level 2.
    sql << QStringLiteral("INSERT INTO [info Class Features] (ClassId, Level, FeatureId) VALUES (%1, 1, %2), (%1, 2, %2);")
               .arg(Q(kMonkClass), Q(kFeatureFlurry));
    sql << QStringLiteral("INSERT INTO [info Speed] (ID, NAME, SetType) VALUES (0, 'Walk', %1), (1, 'Fly', %1);").arg(core);
    sql << QStringLiteral("INSERT INTO [types Race Family] (Id, Name) VALUES (0, 'None'), (1, 'Dwarf'), (2, 'Elf');");
    sql << QStringLiteral("INSERT INTO [info Race Special Quality] (ID, Guid, Name, SetType) VALUES (0, %1, 'None', %2),"
                          " (1, %3, 'Darkvision', %2);")
               .arg(none, core, Q(kQualityDarkvision));
    sql << QStringLiteral("INSERT INTO [info Race Special Attack] (ID, Guid, Name, SetType) VALUES (0, %1, 'None', %2),"
                          " (1, %3, 'Breath Weapon', %2);")
               .arg(none, core, Q(kAttackBreath));
    sql << QStringLiteral("INSERT INTO [info Spell] (Id, Guid, Name, SetType) VALUES (0, %1, 'None', %2), (1, %3, 'Sleep', %2);")
               .arg(none, core, Q(kSpellSleep));
    sql << QStringLiteral(
               "INSERT INTO [info Spell Schools] (Id, Guid, Name, SetType) VALUES (0, %1, 'None', %2), (1, %3, 'Illusion', %2);")
               .arg(none, core, Q(kSchoolIllusion));
    // The variable names start at Id 1 with no row 0, and the house rule frames use only Ids 8 and
    // 9.
    sql << QStringLiteral("INSERT INTO [info Variable Names] (Id, Name) VALUES (1, 'Ki Pool'), (2, 'Grit');");
    sql << QStringLiteral("INSERT INTO [types House Rule Frames] (Id, Name) VALUES (8, 'Feats'), (9, 'Skills');");
    // One statement per line, in the order they were appended.
    return sql.join(QLatin1Char('\n'));
}

} // namespace sf
