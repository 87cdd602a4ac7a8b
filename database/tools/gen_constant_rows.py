#!/usr/bin/env python3
"""Rows of the records the program knows by a constant that no other content file holds: the
Literacy skill, class features, racial special attacks and qualities, and the deity that stands
for no devotion. Each row carries the constant's GUID, its name and what the program reads of it;
a generator that later fills one of these tables takes its rows over (the rings, wondrous items
and slaying arrows are written by gen_magic_items.py).

    python3 database/tools/gen_constant_rows.py
"""

import facts

# [info Features]: name, constant, feature group, feature type. The weapon proficiencies that
# pick a weapon are of type 4, the favored enemy of type 5 (an enemy kind as data). The favored
# enemies feature is of type 30: each of its class-level rows adds one enemy to choose (variable 6).
FEATURES = [
    ('Bard Weapon Proficiency', 'kFeatureBardWeaponProf', 15, 4),
    ('Bonus Caster Level', 'kFeatureBonusCasterLevel', 0, 0),
    ('Commoner Weapon Proficiency', 'kFeatureCommonerWeaponProf', 26, 4),
    ('Do Not Advance', 'kFeatureDoNotAdvance', 0, 0),
    ('Exotic Focus', 'kFeatureExoticFocus', 0, 0),
    ('Exotic Specialization', 'kFeatureExoticSpecialization', 0, 0),
    ('Favored Enemy', 'kFeatureFavoredEnemy', 14, 5),
    ('Favored Enemies', 'kFeatureFavoredEnemies', 0, 30),
    ('Racial Weapon Proficiency', 'kFeatureRacialWeaponProf', 27, 4),
    ('Spellbooks', 'kFeatureSpellbooks', 0, 0),
    ('Strength Bonus to AC', 'kFeatureStrengthBonusToAC', 0, 0),
    ('Constitution Bonus to AC', 'kFeatureConstitutionBonusToAC', 0, 0),
    ('Intelligence Bonus to AC', 'kFeatureIntelligenceBonusToAC', 0, 0),
    ('Wisdom Bonus to AC', 'kFeatureWisdomBonusToAC', 0, 0),
    ('Charisma Bonus to AC', 'kFeatureCharismaBonusToAC', 0, 0),
]

# [info Race Special Attack]: name, constant, attack type (1: spell-like, holds spells).
SPECIAL_ATTACKS = [('Superior Two-Weapon Fighting (Ex)', 'kRaceSpecialAttackSuperiorTwoWeaponFighting_Ex', 0),
                   ('Psionics (Sp)', 'kRaceSpecialAttackPsionics_Sp', 1),
                   ('Spell-Like Abilities (Sp)', 'kRaceSpecialAttackSpellLike', 1),
                   ('Spell-Like Abilities (Sp), Cha %d or higher', 'kRaceSpecialAttackSpellLikeByCharisma', 1)]
SPECIAL_QUALITIES = [('Damage Reduction', 'kSpecialQualityDR'),
                     ('Spell Resistance %d + class levels', 'kSpecialQualitySpellResistanceByLevel'),
                     ('Bonus Power Points +%d', 'kSpecialQualityBonusPowerPoints')]

# Literacy: bought with skill points like Speak Language, no key ability. Its id follows the
# skills of content/records.sql.
LITERACY_ID = 41


def main():
    body = '-- The skill an illiterate character buys to read and write.\n'
    body += facts.insert('[info Skill]', ['ID', 'Guid', 'NAME', 'IsMulti', 'StatId', 'Untrain'],
                         [[LITERACY_ID, facts.fixed('kSkillLiteracy'), 'Literacy', False, -1, False]])
    body += '\n-- Class features the program knows by a constant.\n'
    body += facts.insert('[info Features]', ['Guid', 'Name', 'Group', 'Type'],
                         [[facts.fixed(c), name, group, kind] for name, c, group, kind in FEATURES])
    body += '\n'
    body += facts.insert('[info Race Special Attack]', ['ID', 'Guid', 'Name', 'Type'],
                         [[i + 1, facts.fixed(c), name, kind] for i, (name, c, kind) in enumerate(SPECIAL_ATTACKS)])
    body += '\n'
    body += facts.insert('[info Race Special Quality]', ['ID', 'Guid', 'Name'],
                         [[i + 1, facts.fixed(c), name] for i, (name, c) in enumerate(SPECIAL_QUALITIES)])
    body += '\n-- The deity of a character devoted to none; it passes every deity check.\n'
    body += facts.insert('[info God]', ['Guid', 'Name'], [[facts.fixed('kNoDevotionGod'), 'No Devotion']])
    path = facts.write_sql('constant_rows.sql', 'gen_constant_rows.py', body)
    print(path)


if __name__ == '__main__':
    main()
