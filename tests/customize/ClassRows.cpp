/*
 * Builds one SQL script, a statement per line, with the rows the class page tests add to the
 * shared world: the type tables the class tabs and dialogs read, feats, schools, skills with
 * sub-skills, variables, features, and two classes. The Fighter is in the core set and the
 * Spellblade in the user set. Each %N marker is filled by QString::arg with a quoted GUID from Q,
 * which ties the rows to the constants in the header.
 */
#include "tests/customize/ClassRows.h"

#include "core/records/DRulesGuids.h"

#include <QStringList>

namespace cr {

using cw::G;

QString Sql()
{
    // Each row named 'None' gets the null GUID.
    const QString none = Q(QUuid());
    const QString core = Q(kSetCore);
    const QString user = Q(kSetUser);
    QStringList sql;
    sql << QStringLiteral(
        "INSERT INTO [lookup Creature Class Type] (Id, Name) VALUES (1, 'Player'), (2, 'Creature'), (4, 'Prestige');");
    sql << QStringLiteral(
        "INSERT INTO [types Dice] (Id, Name) VALUES (0, 'None'), (4, 'd4'), (6, 'd6'), (8, 'd8'), (10, 'd10');");
    sql << QStringLiteral("INSERT INTO [types Spell Caster] (Id, Name) VALUES (0, 'None'), (1, 'Arcane'), (2, 'Divine');");
    sql << QStringLiteral("INSERT INTO [types Abilities] (Id, Name) VALUES (-1, 'None'), (3, 'Intelligence'), (5, 'Charisma');");
    // These add to the shared world's alignments; by SORTNUM the order becomes Any 0, LG 1, NG 2,
    // N 5, NE 8, CE 9.
    sql << QStringLiteral("INSERT INTO [info Alignment] (ID, SORTNUM, NAME, ShortName) VALUES (12, 2, 'Neutral Good', 'NG'),"
                          " (20, 8, 'Neutral Evil', 'NE');");
    sql << QStringLiteral(
        "INSERT INTO [types Class Requirements] (Id, Name) VALUES (0, 'Race'), (1, 'Base Attack Bonus'), (2, 'Feat'),"
        " (3, 'Skill'), (4, 'Alignment'), (5, 'School Level'), (6, 'School Number'), (12, 'Sub-Skill'),"
        " (13, 'Variable'), (14, 'Language'), (15, 'Spellcasting');");
    sql << QStringLiteral("INSERT INTO [types Race Family] (Id, Name) VALUES (0, 'None'), (1, 'Human'), (2, 'Dwarf');");
    // Markers map in order: %1 none, %2 core, %3 to %5 the feats, %6 user. Mobility is the only
    // feat in the user set.
    sql << QStringLiteral(
               "INSERT INTO [info Feat] (Guid, Name, SetType) VALUES (%1, 'None', %2), (%3, 'Alertness', %2), (%4, 'Dodge', %2),"
               " (%5, 'Mobility', %6);")
               .arg(none, core, Q(kFeatAlertness), Q(kFeatDodge), Q(kFeatMobility), user);
    sql << QStringLiteral("INSERT INTO [info Spell Schools] (Id, Guid, Name) VALUES (0, %1, 'None'), (6, %2, 'Illusion');")
               .arg(none, Q(kSchoolIllusion));
    sql << QStringLiteral("INSERT INTO [info Skill] (ID, Guid, NAME, IsMulti, SetType) VALUES (0, %1, 'None', 0, %2),"
                          " (1, %3, 'Climb', 0, %2), (2, %4, 'Knowledge', 1, %2);")
               .arg(none, core, Q(kSkillClimb), Q(kSkillKnowledge));
    // %1 repeats, so Arcana and History are both sub-skills of Knowledge, the one skill with
    // IsMulti 1.
    sql << QStringLiteral(
               "INSERT INTO [info Skill Sub] (Guid, SubGuid, NAME, SetType) VALUES (%1, %2, 'Arcana', %4), (%1, %3, 'History', %4);")
               .arg(Q(kSkillKnowledge), Q(kSubArcana), Q(kSubHistory), core);
    sql << QStringLiteral("INSERT INTO [info Variable Names] (Id, Name) VALUES (-1, 'None'), (3, 'Rage'), (7, 'Smite');");
    // The Fighter is ClassType 1 ('Player') with DieId 10 ('d10') and no casting. The Spellblade
    // is ClassType 4 ('Prestige') with CastType 1 ('Arcane'), SpAbility 3 ('Intelligence'),
    // multiplier 0.6, MaxLevel 10 and MaxEpicLevel 30, and only it takes %5, the user set.
    sql << QStringLiteral(
               "INSERT INTO [info Class] (Id, Guid, Name, ShortName, ClassType, DieId, AgeCat, HIFORT, HIREF, HIWILL,"
               " AttackBonusMultiplier, SkillPPL, GNumDie, GDieId, GMultiply, CastType, SpAbility, SpPrepares, SpKnows,"
               " SpMinLevel, SpLevelMultiplier, MaxLevel, MaxEpicLevel, HelpText, SetType) VALUES"
               " (0, %1, 'None', 'None', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 1, 20, 20, '', %2),"
               " (1, %3, 'Fighter', 'Ftr', 1, 10, 1, 1, 0, 0, 1.0, 2, 6, 4, 10, 0, -1, 0, 0, 0, 1.0, 20, 20, 'Fights', %2),"
               " (2, %4, 'Spellblade', 'Spb', 4, 8, 2, 0, 1, 1, 0.6, 4, 4, 4, 10, 1, 3, 1, 0, 4, 1.0, 10, 30,"
               " 'Sword and spell', %5);")
               .arg(none, core, Q(kClassShipped), Q(kClassUser), user);
    // The user's class forbids evil; it already takes Dodge as a bonus feat.
    sql << QStringLiteral("INSERT INTO [info Class Restrictions] (Id, Type, AlignmentId) VALUES (%1, 4, 20), (%1, 3, 12);")
               .arg(Q(kClassUser));
    // The shipped class gets no bonus-feat row.
    sql << QStringLiteral("INSERT INTO [info Class Bonus Feats] (ClassId, FeatId) VALUES (%1, %2);")
               .arg(Q(kClassUser), Q(kFeatDodge));
    // Features and what they name.
    sql << QStringLiteral("INSERT INTO [lookup Feature Group] (Id, Name) VALUES (0, 'None'), (2, 'Ki');");
    sql << QStringLiteral("INSERT INTO [info Size] (ID, NAME) VALUES (3, 'Small'), (4, 'Medium'), (5, 'Large');");
    sql << QStringLiteral("INSERT INTO [info Speed] (ID, NAME) VALUES (0, 'Land'), (4, 'Fly');");
    sql << QStringLiteral("INSERT INTO [types Speed] (Id, Name) VALUES (0, 'None'), (2, 'Good'), (3, 'Average');");
    sql << QStringLiteral("INSERT INTO [types Race Attack] (ID, Guid, Name) VALUES (0, %1, 'None'), (1, %2, 'Claw');")
               .arg(none, Q(kAttackClaw));
    // The %d in 'Breath %d' has no digit, so arg leaves it in place.
    sql << QStringLiteral(
               "INSERT INTO [info Race Special Attack] (ID, Guid, Name) VALUES (1, %1, 'Breath %d'), (2, %2, 'Scent');")
               .arg(Q(kSpecialBreath), Q(kSpecialScent));
    sql << QStringLiteral("INSERT INTO [info Dynamic Feature Groups] (Guid, Name) VALUES (%1, 'Tricks');").arg(Q(kGroupTricks));
    // arg fills the lowest-numbered markers first. The first call's nine arguments take %1 to %9,
    // and the second call's four take %10 to %13, so Speed gets %10 and Wisdom Bonus gets %13. The
    // literal %d markers in 'Smite %d/%d' survive both calls.
    sql << QStringLiteral("INSERT INTO [info Features] (Guid, Name, [Group], Type, SetType) VALUES (%1, 'None', 0, 0, %2),"
                          " (%3, 'Bonus Feat', 0, 1, %2), (%4, 'Evasion', 2, 2, %2), (%5, 'Domain', 0, 17, %2),"
                          " (%6, 'Size Change', 0, 28, %2), (%7, 'Variable', 0, 30, %2), (%8, 'Special Attack', 0, 31, %2),"
                          " (%9, 'Natural Attack', 0, 33, %2), (%10, 'Speed', 0, 34, %2), (%11, 'Skill Bonus', 0, 35, %2),"
                          " (%12, 'Smite %d/%d', 0, 50, %2), (%13, 'Wisdom Bonus', 0, 24, %2);")
               .arg(none, core, Q(kFeatureBonusFeat), Q(kFeatureEvasion), Q(kFeatureDomain), Q(kFeatureSize), Q(kFeatureVariable),
                    Q(kFeatureAttack), Q(kFeatureNatural))
               .arg(Q(kFeatureSpeed), Q(kFeatureSkill), Q(kFeatureGeneric), Q(kFeatureAbility));
    return sql.join(QLatin1Char('\n'));
}

} // namespace cr
