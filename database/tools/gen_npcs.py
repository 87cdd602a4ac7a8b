#!/usr/bin/env python3
"""Random NPCs: the description from which the build's make-npcs tool writes the character
generator's content into Core of the installation folder:

- Core/Table: "Random NPC, Alignment" (the alignment word), "Random NPC, Alignment - <word>"
  (the full alignment), "Random NPC, Class - <word>" (the player classes whose alignment in
  classes.csv allows an alignment of that word) and "Random NPC, Race, <word> - <Class>" (the
  races of races.csv that ship as race documents);
- Core/Characters: "Human, <Class>, <N> Level.chr" for levels 1 to 20 of every player class,
  built through the character model and the rules engine.

Facts: classes.csv, races.csv, skills.csv, feats.csv, weapons.csv, armor.csv (class_levels.csv
and xp_levels.csv reach the characters through the rules database the tool builds them on).
Writes database/npcs/npcs.json.

Our weights (each table rolls one die with as many sides as its weights add up to):
- alignment word: Good 35, Neutral 30, Evil 35;
- full alignment within a word: lawful 30, neutral 40, chaotic 30;
- class: Fighter 6, Rogue 5, Cleric 5, Wizard 4, other core classes 3, psionic classes 1;
- race: Human 40; Dwarf, Elf, Halfling and Half-Elf 10; Gnome and Half-Orc 6; every subrace 2;
  +8 for the races whose favoured class is the class; +4 for the Half-Orc, the drow and the
  duergar among evil NPCs and for the elves and the hill dwarf among good ones.

Our characters (see PICKS): one ability array per class (the elite array 15 14 13 12 10 8 laid
out for the class), +1 to the class's key ability at every fourth level; a weapon and an armour
(or none) bought for free and worn from 1st level; skill ranks in the listed class skills in
order, each to its maximum, while the level's points last; the listed feats in order whenever a
feat (or, for feats a class may take as bonus feats, a bonus feat of the class) is free and the
requirements are met.

    python3 database/tools/gen_npcs.py [--facts DIR]
"""

import json
import os

import facts

OUTPUT = os.path.join(facts.ROOT, 'database', 'npcs', 'npcs.json')
RACES_JSON = os.path.join(facts.ROOT, 'database', 'races', 'races.json')

WORDS = [('Good', 35), ('Neutral', 30), ('Evil', 35)]
FULL = {
    'Good': [('Lawful Good', 30), ('Neutral Good', 40), ('Chaotic Good', 30)],
    'Neutral': [('Lawful Neutral', 30), ('Neutral', 40), ('Chaotic Neutral', 30)],
    'Evil': [('Lawful Evil', 30), ('Neutral Evil', 40), ('Chaotic Evil', 30)],
}
# The short forms of classes.csv's alignment column, by word.
SHORT = {'Good': {'LG', 'NG', 'CG'}, 'Neutral': {'LN', 'N', 'CN'}, 'Evil': {'LE', 'NE', 'CE'}}
CLASS_WEIGHTS = {'Fighter': 6, 'Rogue': 5, 'Cleric': 5, 'Wizard': 4}
CORE_CLASS_WEIGHT, PSIONIC_CLASS_WEIGHT = 3, 1
RACE_WEIGHTS = {'Human': 40, 'Dwarf': 10, 'Elf': 10, 'Halfling': 10, 'Half-Elf': 10, 'Gnome': 6, 'Half-Orc': 6}
SUBRACE_WEIGHT, FAVOURED_BONUS, LEANING_BONUS = 2, 8, 4
LEANING = {'Evil': {'Half-Orc', 'Elf (Drow)', 'Dwarf (Duergar)'},
           'Good': {'Elf', 'Elf (Gray)', 'Elf (Wild)', 'Elf (Wood)', 'Elf (Aquatic)', 'Dwarf'}}

# Abilities in the order Str, Dex, Con, Int, Wis, Cha; key = the ability raised every fourth level.
PICKS = {
    'Barbarian': dict(abilities=[15, 13, 14, 10, 12, 8], key=0, weapon='Greataxe', armor='Hide',
                      skills=['Climb', 'Intimidate', 'Jump', 'Listen', 'Survival'],
                      feats=['Power Attack', 'Cleave', 'Weapon Focus', 'Toughness', 'Improved Initiative',
                             'Great Cleave', 'Iron Will']),
    'Bard': dict(abilities=[10, 14, 12, 13, 8, 15], key=5, weapon='Rapier', armor='Leather',
                 skills=['Diplomacy', 'Bluff', 'Gather Information', 'Listen', 'Tumble', 'Use Magic Device'],
                 feats=['Improved Initiative', 'Weapon Finesse', 'Dodge', 'Combat Expertise', 'Iron Will',
                        'Lightning Reflexes', 'Toughness']),
    'Cleric': dict(abilities=[13, 8, 14, 10, 15, 12], key=4, weapon='Mace, Heavy', armor='Breastplate',
                   skills=['Concentration', 'Heal', 'Diplomacy', 'Spellcraft'],
                   feats=['Combat Casting', 'Toughness', 'Improved Initiative', 'Iron Will', 'Great Fortitude',
                          'Lightning Reflexes', 'Power Attack']),
    'Druid': dict(abilities=[10, 13, 14, 12, 15, 8], key=4, weapon='Scimitar', armor='Hide',
                  skills=['Concentration', 'Handle Animal', 'Survival', 'Spot', 'Listen'],
                  feats=['Combat Casting', 'Toughness', 'Improved Initiative', 'Iron Will', 'Great Fortitude',
                         'Lightning Reflexes', 'Alertness']),
    'Fighter': dict(abilities=[15, 13, 14, 10, 12, 8], key=0, weapon='Longsword', armor='Full Plate',
                    skills=['Climb', 'Jump', 'Intimidate', 'Ride'],
                    feats=['Power Attack', 'Weapon Focus', 'Cleave', 'Improved Initiative', 'Weapon Specialization',
                           'Great Cleave', 'Improved Critical', 'Toughness', 'Iron Will', 'Dodge', 'Mobility',
                           'Lightning Reflexes', 'Great Fortitude', 'Combat Reflexes', 'Blind-Fight']),
    'Monk': dict(abilities=[13, 14, 12, 8, 15, 10], key=4, weapon='Kama', armor='',
                 skills=['Tumble', 'Move Silently', 'Hide', 'Listen', 'Spot'],
                 feats=['Dodge', 'Mobility', 'Improved Initiative', 'Toughness', 'Iron Will', 'Alertness',
                        'Lightning Reflexes']),
    'Paladin': dict(abilities=[15, 8, 13, 10, 12, 14], key=0, weapon='Longsword', armor='Full Plate',
                    skills=['Diplomacy', 'Ride', 'Heal', 'Sense Motive'],
                    feats=['Power Attack', 'Weapon Focus', 'Cleave', 'Improved Initiative', 'Iron Will', 'Toughness',
                           'Great Fortitude']),
    'Ranger': dict(abilities=[13, 15, 14, 10, 12, 8], key=1, weapon='Longbow', armor='Studded Leather',
                   skills=['Hide', 'Move Silently', 'Spot', 'Listen', 'Survival', 'Search'],
                   feats=['Point Blank Shot', 'Precise Shot', 'Weapon Focus', 'Improved Initiative', 'Alertness',
                          'Toughness', 'Iron Will']),
    'Rogue': dict(abilities=[12, 15, 13, 14, 10, 8], key=1, weapon='Rapier', armor='Leather',
                  skills=['Hide', 'Move Silently', 'Disable Device', 'Open Lock', 'Search', 'Spot', 'Listen',
                          'Tumble'],
                  feats=['Weapon Finesse', 'Improved Initiative', 'Dodge', 'Mobility', 'Lightning Reflexes',
                         'Iron Will', 'Toughness']),
    'Sorcerer': dict(abilities=[8, 14, 13, 12, 10, 15], key=5, weapon='Quarterstaff', armor='',
                     skills=['Concentration', 'Spellcraft', 'Bluff'],
                     feats=['Improved Initiative', 'Combat Casting', 'Toughness', 'Iron Will', 'Lightning Reflexes',
                            'Great Fortitude', 'Alertness']),
    'Wizard': dict(abilities=[8, 14, 13, 15, 12, 10], key=3, weapon='Quarterstaff', armor='',
                   skills=['Concentration', 'Spellcraft', 'Decipher Script'],
                   feats=['Improved Initiative', 'Combat Casting', 'Toughness', 'Iron Will', 'Lightning Reflexes',
                          'Great Fortitude', 'Alertness']),
    'Psion': dict(abilities=[8, 14, 13, 15, 12, 10], key=3, weapon='Quarterstaff', armor='',
                  skills=['Concentration', 'Psicraft'],
                  feats=['Improved Initiative', 'Toughness', 'Iron Will', 'Lightning Reflexes', 'Great Fortitude',
                         'Alertness', 'Dodge']),
    'Psychic Warrior': dict(abilities=[15, 12, 14, 8, 13, 10], key=0, weapon='Longsword', armor='Breastplate',
                            skills=['Concentration', 'Climb', 'Jump', 'Autohypnosis'],
                            feats=['Power Attack', 'Weapon Focus', 'Cleave', 'Improved Initiative', 'Toughness',
                                   'Iron Will', 'Great Cleave']),
    'Soulknife': dict(abilities=[13, 15, 14, 10, 12, 8], key=1, weapon='', armor='Leather',
                      skills=['Hide', 'Move Silently', 'Concentration', 'Tumble', 'Spot'],
                      feats=['Weapon Focus', 'Improved Initiative', 'Dodge', 'Mobility', 'Toughness', 'Iron Will',
                             'Lightning Reflexes']),
    'Wilder': dict(abilities=[8, 14, 13, 10, 12, 15], key=5, weapon='Quarterstaff', armor='Leather',
                   skills=['Concentration', 'Bluff', 'Psicraft', 'Sense Motive'],
                   feats=['Improved Initiative', 'Toughness', 'Iron Will', 'Lightning Reflexes', 'Dodge',
                          'Great Fortitude', 'Alertness']),
}


def ranges(weights):
    """Rows [from, to, text] over one die of as many sides as the weights add up to."""
    rows, low = [], 1
    for text, weight in weights:
        if weight > 0:
            rows.append([low, low + weight - 1, text])
            low += weight
    return {'count': 1, 'die': low - 1, 'modifier': 0, 'rows': rows}


def allows(alignment, word):
    return not alignment.strip() or bool(set(alignment.split('/')) & SHORT[word])


def main():
    classes = [r for r in facts.read_csv('classes.csv') if r['kind'] in ('base', 'psionic')]
    races = facts.read_csv('races.csv')
    with open(RACES_JSON, encoding='utf-8') as f:
        documents = {race['file'] for race in json.load(f)['races']}
    skills = {r['name'] for r in facts.read_csv('skills.csv')}
    feats = {r['name'] for r in facts.read_csv('feats.csv')}
    weapons = {r['name'] for r in facts.read_csv('weapons.csv')}
    armor = {r['name'] for r in facts.read_csv('armor.csv')}

    # Every name a pick uses must be a fact, so a change of the facts shows here.
    for name, pick in PICKS.items():
        assert name in {c['name'] for c in classes}, name
        assert len(pick['abilities']) == 6, name
        for skill in pick['skills']:
            assert skill in skills, (name, skill)
        for feat in pick['feats']:
            assert feat in feats, (name, feat)
        assert not pick['weapon'] or pick['weapon'] in weapons, (name, pick['weapon'])
        assert not pick['armor'] or pick['armor'] in armor, (name, pick['armor'])

    tables = [dict(file='Random NPC, Alignment', **ranges(WORDS))]
    for word, _ in WORDS:
        tables.append(dict(file='Random NPC, Alignment - ' + word, **ranges(FULL[word])))
        allowed = [c for c in classes if allows(c['alignment'], word)]
        tables.append(dict(file='Random NPC, Class - ' + word, **ranges(
            [(c['name'], CLASS_WEIGHTS.get(c['name'], PSIONIC_CLASS_WEIGHT if c['kind'] == 'psionic'
                                           else CORE_CLASS_WEIGHT)) for c in allowed])))
        for c in allowed:
            weights = []
            for race in races:
                name = race['name']
                if name not in documents:
                    continue
                weight = RACE_WEIGHTS.get(name, SUBRACE_WEIGHT)
                if race['favored_class'] == c['name']:
                    weight += FAVOURED_BONUS
                if name in LEANING.get(word, ()):
                    weight += LEANING_BONUS
                weights.append((name, weight))
            tables.append(dict(file='Random NPC, Race, %s - %s' % (word, c['name']), **ranges(weights)))

    characters = [dict(className=c['name'], race='Human', levels=20, **PICKS[c['name']]) for c in classes]
    with open(OUTPUT, 'w', encoding='utf-8') as f:
        json.dump({'tables': tables, 'characters': characters}, f, indent=1, ensure_ascii=False)
        f.write('\n')
    print('%s: %d tables, %d classes of 20 levels' % (OUTPUT, len(tables), len(characters)))


if __name__ == '__main__':
    main()
