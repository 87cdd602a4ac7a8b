#!/usr/bin/env python3
"""Random NPCs: the description from which the build's make-npcs tool writes the character
generator's content into Core of the installation folder:

- Core/Table: "Random NPC, Alignment" (the alignment word), "Random NPC, Alignment - <word>"
  (the full alignment), "Random NPC, Class - <word>" (the player classes whose alignment in
  classes.csv allows an alignment of that word) and "Random NPC, Race, <word> - <Class>" (the
  races of races.csv that ship as race documents);
- Core/Characters: "Human, <Class>, <N> Level.chr" for levels 1 to 20 of every player class,
  built through the character model and the rules engine;
- Core/Table "Random Encounter, Road": an encounter table whose rows yield monsters of the
  bestiary (monsters.json), pre-built humans, treasure, an NPC table and text, and the empty
  starting hoard its treasure rows name, Core/Treasure "Empty Hoard.trs".

Facts: classes.csv, races.csv, skills.csv, feats.csv, weapons.csv, armor.csv, spells.csv,
class_feature_effects.csv, npc_gear_value.csv, magic_items.csv, monsters.csv (class_levels.csv
and xp_levels.csv reach the characters through the rules database the tool builds them on).
Writes database/npcs/npcs.json. Sets: sets.sql.

Our weights (each table rolls one die with as many sides as its weights add up to):
- alignment word: Good 35, Neutral 30, Evil 35;
- full alignment within a word: lawful 30, neutral 40, chaotic 30;
- class: Fighter 6, Rogue 5, Cleric 5, Wizard 4, other core classes 3, psionic classes 1;
- race: Human 40; Dwarf, Elf, Halfling and Half-Elf 10; Gnome and Half-Orc 6; every subrace 2;
  +8 for the races whose favoured class is the class; +4 for the Half-Orc, the drow and the
  duergar among evil NPCs and for the elves and the hill dwarf among good ones.

Our characters (see PICKS): a name and sex of our own and one ability array per class (the elite array 15 14 13 12 10 8
laid out for the class), the increase of every fourth level to the class's key ability; the experience of their level;
an alignment the class allows; the gear of their level's NPC gear value (npc_gear_value.csv), bought for free and
carried: the class's weapon (in hand, a bow in two hands) and armour (or none; the listed cheaper ones while the
armour would cost more than half the value), masterwork when the value allows, then the magic upgrades of the class's
gear tracks in rounds (each track one step a round while the value lasts: weapon and armour enhancement, cloak of
resistance, ring of protection, amulet of natural armour, bracers of armour, a Strength or Dexterity item for a
class whose key ability it is), the rest in potions of cure wounds; the class's animal (a druid's and a ranger's
wolf, a paladin's warhorse, a wizard's and a sorcerer's familiar) from the level the class has one; the cleric's
deity of the pantheon of his alignment and two of its domains; skill ranks in the listed skills (a class's own first,
then others at two points a rank, half a rank for a last point) in
order, each to its maximum, while the level's points last; the listed feats in order whenever a
feat (or, for feats a class may take as bonus feats, a bonus feat of the class) is free and the
requirements are met; a ranger's favoured enemies in the listed order (Humanoid (Orc), Magical
Beast, Undead, Giant, Dragon) as the class grants the choices, one at 1st level and one more at
every fifth, and the first of them +2 more at each level of class_feature_effects.csv's
favored_enemy_bonus_increase; the ranger's combat style (archery), whose feats its levels bring;
a class that knows its spells (bard, sorcerer, the psionic classes, and the wizard, whose spellbook
holds them) learns as many of each level as it may know, the listed spells first and then its list
by name; a class that prepares its spells (cleric, druid, paladin, ranger, wizard) prepares a full
day, every slot of his class table, bonus spells and domain slots, with the listed spells first
(a wizard's from his spellbook), then its list by name. The lists are typical picks of each level:
no cure spell for the cleric, who casts those in place of others, nor a summoning for the druid,
likewise; spells an alignment bars the generator replaces.

    python3 database/tools/gen_npcs.py [--facts DIR]
"""

import json
import os
import re

import facts
import gen_monsters
import gen_pantheon

OUTPUT = os.path.join(facts.ROOT, 'database', 'npcs', 'npcs.json')
RACES_JSON = os.path.join(facts.ROOT, 'database', 'races', 'races.json')
MONSTERS_JSON = os.path.join(facts.ROOT, 'database', 'races', 'monsters.json')
SETS_SQL = os.path.join(facts.ROOT, 'database', 'content', 'sets.sql')

WORDS = [('Good', 35), ('Neutral', 30), ('Evil', 35)]
FULL = {
    'Good': [('Lawful Good', 30), ('Neutral Good', 40), ('Chaotic Good', 30)],
    'Neutral': [('Lawful Neutral', 30), ('Neutral', 40), ('Chaotic Neutral', 30)],
    'Evil': [('Lawful Evil', 30), ('Neutral Evil', 40), ('Chaotic Evil', 30)],
}
# Alignment ids of the full names ([info Alignment]).
ALIGNMENT_IDS = {full: gen_pantheon.ALIGNMENT[short] for full, short in (
    ('Lawful Good', 'LG'), ('Neutral Good', 'NG'), ('Chaotic Good', 'CG'), ('Lawful Neutral', 'LN'), ('Neutral', 'N'),
    ('Chaotic Neutral', 'CN'), ('Lawful Evil', 'LE'), ('Neutral Evil', 'NE'), ('Chaotic Evil', 'CE'))}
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
    'Barbarian': dict(name='Torvald Ashmane', sex='Male', alignment='Chaotic Neutral', abilities=[15, 13, 14, 10, 12, 8],
                      key=0, weapon='Greataxe', armor='Hide', gear=['weapon', 'armor', 'cloak', 'strength', 'ring', 'amulet'],
                      skills=['Climb', 'Intimidate', 'Jump', 'Listen', 'Survival'],
                      feats=['Power Attack', 'Cleave', 'Weapon Focus', 'Toughness', 'Improved Initiative',
                             'Great Cleave', 'Iron Will']),
    'Bard': dict(name='Lirien Quickstring', sex='Female', alignment='Chaotic Good', abilities=[10, 14, 12, 13, 8, 15], key=5,
                 weapon='Rapier', armor='Leather', gear=['weapon', 'armor', 'cloak', 'ring', 'amulet'],
                 spells=['Detect Magic', 'Light', 'Mage Hand', 'Prestidigitation', 'Read Magic', 'Cure Light Wounds',
                         'Charm Person', 'Sleep', 'Silent Image', 'Glitterdust', 'Invisibility', 'Mirror Image',
                         'Cure Moderate Wounds', 'Haste', 'Dimension Door'],
                 skills=['Diplomacy', 'Bluff', 'Gather Information', 'Listen', 'Tumble', 'Use Magic Device', 'Sense Motive',
                         'Concentration', 'Spellcraft', 'Hide', 'Move Silently', 'Escape Artist', 'Balance'],
                 feats=['Improved Initiative', 'Weapon Finesse', 'Dodge', 'Combat Expertise', 'Iron Will',
                        'Lightning Reflexes', 'Toughness']),
    'Cleric': dict(name='Brother Aldric Venn', sex='Male', abilities=[13, 8, 14, 10, 15, 12], key=4, weapon='Mace, Heavy',
                   armor='Breastplate', gear=['armor', 'cloak', 'ring', 'weapon', 'amulet'],
                   spells=['Guidance', 'Resistance', 'Detect Magic', 'Light', 'Read Magic', 'Create Water', 'Mending',
                           'Purify Food and Drink', 'Virtue', 'Bless', 'Shield of Faith', 'Divine Favor',
                           'Protection from Evil', 'Sanctuary', 'Command', 'Remove Fear', 'Entropic Shield',
                           'Magic Weapon', 'Endure Elements', "Bull's Strength", 'Hold Person', 'Aid',
                           'Spiritual Weapon', "Bear's Endurance", 'Silence', "Owl's Wisdom", 'Restoration (Lesser)',
                           'Resist Energy', 'Zone of Truth', 'Delay Poison', 'Prayer', 'Dispel Magic', 'Magic Vestment',
                           'Searing Light', 'Protection from Energy', 'Remove Curse', 'Invisibility Purge', 'Daylight',
                           'Remove Disease', 'Divine Power', 'Freedom of Movement', 'Restoration', 'Death Ward',
                           'Magic Weapon (Greater)', 'Dismissal', 'Neutralize Poison', 'Spell Immunity', 'Flame Strike',
                           'Righteous Might', 'True Seeing', 'Break Enchantment', 'Spell Resistance', 'Raise Dead',
                           'Dispel Evil', 'Heal', 'Blade Barrier', "Heroes' Feast", 'Dispel Magic (Greater)',
                           'Word of Recall', 'Banishment', 'Holy Word', 'Destruction', 'Restoration (Greater)',
                           'Resurrection', 'Repulsion', 'Regenerate', 'Holy Aura', 'Fire Storm', 'Antimagic Field',
                           'Spell Immunity (Greater)', 'Earthquake', 'Dimensional Lock', 'Miracle', 'Heal (Mass)',
                           'Implosion', 'Gate', 'True Resurrection', 'Storm of Vengeance'],
                   alignment='Neutral Good', deity='Mirethe of the Open Hand', domains=['Good', 'Healing'],
                   skills=['Concentration', 'Heal', 'Diplomacy', 'Spellcraft'],
                   feats=['Combat Casting', 'Toughness', 'Improved Initiative', 'Iron Will', 'Great Fortitude',
                          'Lightning Reflexes', 'Power Attack']),
    'Druid': dict(name='Maren Oakhollow', sex='Female', alignment='Neutral', abilities=[10, 13, 14, 12, 15, 8], key=4,
                  weapon='Scimitar', armor='Hide', gear=['cloak', 'armor', 'ring', 'amulet', 'weapon'],
                  animal=('Animal companion', 'Wolf'),
                  spells=['Guidance', 'Resistance', 'Detect Magic', 'Light', 'Flare', 'Create Water', 'Know Direction',
                          'Mending', 'Purify Food and Drink', 'Virtue', 'Entangle', 'Produce Flame',
                          'Cure Light Wounds', 'Faerie Fire', 'Magic Fang', 'Longstrider', 'Speak with Animals',
                          'Obscuring Mist', 'Goodberry', 'Shillelagh', 'Barkskin', 'Flame Blade', "Bull's Strength",
                          "Bear's Endurance", "Cat's Grace", "Owl's Wisdom", 'Heat Metal', 'Resist Energy',
                          'Flaming Sphere', 'Fog Cloud', 'Call Lightning', 'Magic Fang (Greater)',
                          'Protection from Energy', 'Spike Growth', 'Cure Moderate Wounds', 'Neutralize Poison',
                          'Dominate Animal', 'Sleet Storm', 'Remove Disease', 'Flame Strike', 'Ice Storm',
                          'Freedom of Movement', 'Dispel Magic', 'Rusting Grasp', 'Cure Serious Wounds', 'Spike Stones',
                          'Wall of Fire', 'Call Lightning Storm', 'Stoneskin', 'Baleful Polymorph', 'Death Ward',
                          'Tree Stride', 'Insect Plague', 'Fire Seeds', 'Dispel Magic (Greater)',
                          "Bull's Strength (Mass)", 'Wall of Stone', 'Antilife Shell', 'Liveoak', 'Fire Storm', 'Heal',
                          'Creeping Doom', 'Sunbeam', 'True Seeing', 'Control Weather', 'Earthquake', 'Finger of Death',
                          'Sunburst', 'Whirlwind', 'Word of Recall', 'Storm of Vengeance', 'Elemental Swarm',
                          'Foresight', 'Shapechange', 'Regenerate'],
                  skills=['Concentration', 'Handle Animal', 'Survival', 'Spot', 'Listen', 'Heal', 'Spellcraft', 'Swim',
                          'Ride', 'Diplomacy'],
                  feats=['Combat Casting', 'Toughness', 'Improved Initiative', 'Iron Will', 'Great Fortitude',
                         'Lightning Reflexes', 'Alertness']),
    'Fighter': dict(name='Garrick Stonehelm', sex='Male', abilities=[15, 13, 14, 10, 12, 8], key=0, weapon='Longsword',
                    armor='Full Plate', cheaper_armor=['Half-Plate', 'Banded Mail', 'Scale Mail'],
                    gear=['weapon', 'armor', 'cloak', 'strength', 'ring', 'amulet'],
                    skills=['Climb', 'Jump', 'Intimidate', 'Ride'],
                    feats=['Power Attack', 'Weapon Focus', 'Cleave', 'Improved Initiative', 'Weapon Specialization',
                           'Great Cleave', 'Improved Critical', 'Toughness', 'Iron Will', 'Dodge', 'Mobility',
                           'Lightning Reflexes', 'Great Fortitude', 'Combat Reflexes', 'Blind-Fight']),
    'Monk': dict(name='Sefu Calmwater', sex='Male', abilities=[13, 14, 12, 8, 15, 10], key=4, weapon='Kama', armor='',
                 gear=['cloak', 'bracers', 'ring', 'amulet', 'weapon'],
                 skills=['Tumble', 'Move Silently', 'Hide', 'Listen', 'Spot'],
                 feats=['Dodge', 'Mobility', 'Improved Initiative', 'Toughness', 'Iron Will', 'Alertness',
                        'Lightning Reflexes']),
    'Paladin': dict(name='Dame Isolde Brightward', sex='Female', alignment='Lawful Good', abilities=[15, 8, 13, 10, 12, 14],
                    key=0, weapon='Longsword', armor='Full Plate', cheaper_armor=['Half-Plate', 'Banded Mail', 'Scale Mail'],
                    gear=['weapon', 'armor', 'cloak', 'strength', 'ring', 'amulet'], animal=("Paladin's mount", 'Warhorse, Heavy'),
                    spells=['Bless', 'Divine Favor', 'Bless Weapon', 'Protection from Evil', 'Cure Light Wounds',
                            'Magic Weapon', 'Restoration (Lesser)', 'Resistance', "Bull's Strength", "Owl's Wisdom",
                            "Eagle's Splendor", 'Resist Energy', 'Delay Poison', 'Shield Other', 'Prayer',
                            'Magic Weapon (Greater)', 'Cure Moderate Wounds', 'Dispel Magic', 'Heal Mount',
                            'Remove Curse', 'Holy Sword', 'Death Ward', 'Break Enchantment', 'Dispel Evil',
                            'Cure Serious Wounds', 'Restoration'],
                    skills=['Diplomacy', 'Ride', 'Heal', 'Sense Motive'],
                    feats=['Power Attack', 'Weapon Focus', 'Cleave', 'Improved Initiative', 'Iron Will', 'Toughness',
                           'Great Fortitude']),
    'Ranger': dict(name='Corwin Thornfield', sex='Male', abilities=[13, 15, 14, 10, 12, 8], key=1, weapon='Longbow',
                   armor='Studded Leather', gear=['weapon', 'armor', 'cloak', 'dexterity', 'ring', 'amulet'],
                   animal=('Animal companion', 'Wolf'),
                   spells=['Longstrider', 'Resist Energy', 'Entangle', 'Alarm', 'Jump', 'Pass without Trace',
                           'Magic Fang', 'Delay Poison', 'Barkskin', "Cat's Grace", 'Cure Light Wounds',
                           "Bear's Endurance", "Owl's Wisdom", 'Protection from Energy', 'Magic Fang (Greater)',
                           'Cure Moderate Wounds', 'Neutralize Poison', 'Darkvision', 'Remove Disease', 'Tree Shape',
                           'Freedom of Movement', 'Cure Serious Wounds', 'Tree Stride', 'Nondetection',
                           'Commune with Nature'],
                   skills=['Hide', 'Move Silently', 'Spot', 'Listen', 'Survival', 'Search', 'Climb', 'Heal', 'Swim', 'Jump',
                           'Ride', 'Handle Animal', 'Use Rope'],
                   feats=['Point Blank Shot', 'Precise Shot', 'Weapon Focus', 'Improved Initiative', 'Alertness',
                          'Toughness', 'Iron Will'],
                   enemies=['Humanoid (Orc)', 'Magical Beast', 'Undead', 'Giant', 'Dragon'], style='Archery'),
    'Rogue': dict(name='Nim Shadewell', sex='Male', abilities=[12, 15, 13, 14, 10, 8], key=1, weapon='Rapier', armor='Leather',
                  gear=['weapon', 'armor', 'cloak', 'dexterity', 'ring', 'amulet'],
                  skills=['Hide', 'Move Silently', 'Disable Device', 'Open Lock', 'Search', 'Spot', 'Listen',
                          'Tumble', 'Climb', 'Bluff', 'Sleight of Hand', 'Use Magic Device', 'Escape Artist', 'Balance',
                          'Jump', 'Sense Motive', 'Diplomacy', 'Gather Information'],
                  feats=['Weapon Finesse', 'Improved Initiative', 'Dodge', 'Mobility', 'Lightning Reflexes',
                         'Iron Will', 'Toughness']),
    'Sorcerer': dict(name='Vessa Emberlyn', sex='Female', abilities=[8, 14, 13, 12, 10, 15], key=5, weapon='Quarterstaff',
                     armor='', gear=['cloak', 'bracers', 'ring', 'amulet', 'weapon'], animal=('Familiar', 'Cat'),
                     spells=['Detect Magic', 'Read Magic', 'Light', 'Ray of Frost', 'Mage Hand', 'Prestidigitation',
                             'Magic Missile', 'Shield', 'Mage Armor', 'Sleep', 'Scorching Ray', 'Invisibility',
                             'Mirror Image', 'Fireball', 'Haste', 'Lightning Bolt', 'Dimension Door', 'Cone of Cold',
                             'Teleport'],
                     skills=['Concentration', 'Spellcraft', 'Bluff', 'Spot', 'Listen', 'Diplomacy', 'Sense Motive',
                             'Search', 'Heal'],
                     feats=['Improved Initiative', 'Combat Casting', 'Toughness', 'Iron Will', 'Lightning Reflexes',
                            'Great Fortitude', 'Alertness']),
    'Wizard': dict(name='Tobias Greymantle', sex='Male', abilities=[8, 14, 13, 15, 12, 10], key=3, weapon='Quarterstaff',
                   armor='', gear=['cloak', 'bracers', 'ring', 'amulet', 'weapon'], animal=('Familiar', 'Raven'),
                   spells=['Detect Magic', 'Read Magic', 'Light', 'Ray of Frost', 'Mage Hand', 'Prestidigitation',
                           'Acid Splash', 'Message', 'Resistance', 'Magic Missile', 'Mage Armor', 'Shield', 'Sleep',
                           'Grease', 'Identify', 'Charm Person', 'Color Spray', 'Feather Fall', 'Enlarge Person',
                           'Expeditious Retreat', 'True Strike', 'Scorching Ray', 'Invisibility', 'Mirror Image', 'Web',
                           'Glitterdust', 'See Invisibility', 'Knock', 'Levitate', "Fox's Cunning", 'Resist Energy',
                           'Fireball', 'Haste', 'Lightning Bolt', 'Dispel Magic', 'Fly', 'Slow', 'Displacement',
                           'Stinking Cloud', 'Protection from Energy', 'Tongues', 'Dimension Door',
                           'Invisibility (Greater)', 'Stoneskin', 'Black Tentacles', 'Wall of Fire', 'Ice Storm',
                           'Polymorph', 'Arcane Eye', 'Enervation', 'Solid Fog', 'Cone of Cold', 'Teleport',
                           'Wall of Force', 'Wall of Stone', 'Feeblemind', 'Hold Monster', 'Cloudkill',
                           'Dominate Person', 'Telekinesis', 'Overland Flight', 'Disintegrate', 'Chain Lightning',
                           'Globe of Invulnerability', 'True Seeing', 'Dispel Magic (Greater)', 'Flesh to Stone',
                           'Mislead', 'Contingency', 'Antimagic Field', 'Prismatic Spray', 'Finger of Death',
                           'Limited Wish', 'Forcecage', 'Spell Turning', 'Teleport (Greater)', 'Delayed Blast Fireball',
                           'Power Word Blind', 'Horrid Wilting', 'Polar Ray', 'Mind Blank', 'Protection from Spells',
                           'Maze', 'Prismatic Wall', 'Sunburst', 'Moment of Prescience', 'Time Stop', 'Wish',
                           'Meteor Swarm', 'Dominate Monster', "Mage's Disjunction", 'Power Word Kill', 'Foresight',
                           'Gate'],
                   skills=['Concentration', 'Spellcraft', 'Decipher Script', 'Spot', 'Listen', 'Search', 'Sense Motive',
                           'Diplomacy', 'Heal', 'Appraise', 'Hide'],
                   feats=['Improved Initiative', 'Combat Casting', 'Toughness', 'Iron Will', 'Lightning Reflexes',
                          'Great Fortitude', 'Alertness']),
    'Psion': dict(name='Ilsa Vantor', sex='Female', abilities=[8, 14, 13, 15, 12, 10], key=3, weapon='Quarterstaff', armor='',
                  gear=['cloak', 'bracers', 'ring', 'amulet', 'weapon'],
                  skills=['Concentration', 'Psicraft', 'Spot', 'Listen', 'Search', 'Sense Motive', 'Diplomacy', 'Heal',
                          'Appraise', 'Hide'],
                  feats=['Improved Initiative', 'Toughness', 'Iron Will', 'Lightning Reflexes', 'Great Fortitude',
                         'Alertness', 'Dodge']),
    'Psychic Warrior': dict(name='Dorn Halvek', sex='Male', abilities=[15, 12, 14, 8, 13, 10], key=0, weapon='Longsword',
                            armor='Breastplate', gear=['weapon', 'armor', 'cloak', 'strength', 'ring', 'amulet'],
                            skills=['Concentration', 'Climb', 'Jump', 'Autohypnosis'],
                            feats=['Power Attack', 'Weapon Focus', 'Cleave', 'Improved Initiative', 'Toughness',
                                   'Iron Will', 'Great Cleave']),
    'Soulknife': dict(name='Kestrel Vane', sex='Female', abilities=[13, 15, 14, 10, 12, 8], key=1, weapon='', armor='Leather',
                      gear=['armor', 'cloak', 'dexterity', 'ring', 'amulet'],
                      skills=['Hide', 'Move Silently', 'Concentration', 'Tumble', 'Spot'],
                      feats=['Weapon Focus', 'Improved Initiative', 'Dodge', 'Mobility', 'Toughness', 'Iron Will',
                             'Lightning Reflexes']),
    'Wilder': dict(name='Rhosyn Tallow', sex='Female', abilities=[8, 14, 13, 10, 12, 15], key=5, weapon='Quarterstaff',
                   armor='Leather', gear=['armor', 'cloak', 'ring', 'amulet', 'weapon'],
                   skills=['Concentration', 'Bluff', 'Psicraft', 'Sense Motive', 'Autohypnosis', 'Listen', 'Spot',
                           'Intimidate', 'Tumble', 'Jump', 'Climb'],
                   feats=['Improved Initiative', 'Toughness', 'Iron Will', 'Lightning Reflexes', 'Dodge',
                          'Great Fortitude', 'Alertness']),
}

# Further picks, so that each feat of the twenty levels finds one: the class's bonus feats (a
# wizard's item creation and metamagic feats, a fighter's and a psychic warrior's combat feats, a
# psion's psionic feats, a monk's one of each level's pick), then feats most characters qualify
# for. A pick whose requirements the character does not meet is passed over (the monk's bonus
# feats need none).
BONUS_PICKS = {
    'Monk': ['Stunning Fist', 'Deflect Arrows', 'Improved Trip'],
    'Fighter': ['Greater Weapon Focus', 'Greater Weapon Specialization', 'Improved Sunder', 'Improved Bull Rush',
                'Quick Draw', 'Spring Attack', 'Point Blank Shot', 'Precise Shot', 'Improved Shield Bash',
                'Improved Overrun'],
    'Wizard': ['Craft Wondrous Item', 'Extend Spell', 'Empower Spell', 'Quicken Spell', 'Maximize Spell', 'Craft Wand',
               'Still Spell', 'Silent Spell'],
    'Psion': ['Psionic Meditation', 'Psionic Endowment', 'Extend Power', 'Empower Power', 'Power Penetration',
              'Maximize Power', 'Quicken Power', 'Enlarge Power', 'Greater Power Penetration'],
    'Psychic Warrior': ['Weapon Specialization', 'Dodge', 'Mobility', 'Combat Reflexes', 'Blind-Fight',
                        'Improved Critical', 'Greater Weapon Focus', 'Improved Sunder', 'Improved Bull Rush',
                        'Psionic Meditation', 'Psionic Weapon', 'Greater Psionic Weapon', 'Quick Draw'],
}
COMMON_PICKS = ['Endurance', 'Run', 'Diehard', 'Self-Sufficient', 'Investigator', 'Negotiator', 'Athletic', 'Stealthy',
                'Great Fortitude', 'Iron Will', 'Lightning Reflexes', 'Alertness']
for _class, _pick in PICKS.items():
    _pick['feats'] += [f for f in dict.fromkeys(BONUS_PICKS.get(_class, []) + COMMON_PICKS) if f not in _pick['feats']]

# The gear tracks: what each step of a track buys. Weapon and armour steps are the enhancement
# bonus of the class's own (masterwork before the first); the others are magic items of
# magic_items.csv, one a step, a later step taking the place of the earlier one. A character takes
# no item for Intelligence, Wisdom or Charisma: his spells would follow the item.
GEAR_TRACKS = {
    'weapon': dict(kind='weapon', steps=5),
    'armor': dict(kind='armor', steps=5),
    'cloak': dict(kind='wondrous', items=['Cloak of Resistance +%d' % n for n in range(1, 6)]),
    'ring': dict(kind='ring', items=['Ring of Protection +%d' % n for n in range(1, 6)]),
    'amulet': dict(kind='wondrous', items=['Amulet of Natural Armor +%d' % n for n in range(1, 6)]),
    'bracers': dict(kind='wondrous', items=['Bracers of Armor +%d' % n for n in range(1, 9)]),
    'strength': dict(kind='wondrous', items=['Gauntlets of Ogre Power', 'Belt of Giant Strength +4',
                                             'Belt of Giant Strength +6']),
    'dexterity': dict(kind='wondrous', items=['Gloves of Dexterity +%d' % n for n in (2, 4, 6)]),
}
# What is left of the value goes into these potions, the dearest first.
GEAR_POTIONS = ['Potion of Cure Serious Wounds', 'Potion of Cure Moderate Wounds', 'Potion of Cure Light Wounds']
# [types Companion] kinds of the animals the characters take.
ANIMAL_KINDS = {'Familiar': 0, "Paladin's mount": 1, 'Animal companion': 3}

# Document kinds as the table rows store them, and the kinds a row yields.
KIND_TREASURE, KIND_CHARACTER, KIND_MONSTER, KIND_TABLE = 1, 6, 7, 8
MONSTER, CHARACTER, TREASURE, TABLE, TEXT = 0, 1, 2, 3, 4
# Count kinds: fixed number, dice, per cent of the roll, range, one per number.
FIXED, DICE, PERCENT, BETWEEN, PER = 0, 1, 2, 3, 4
HOARD = 'Empty Hoard'

# Our encounter table: (from, to, yields, document or text, count, level); to 0 is one value.
# Rows of one range come up together. Monsters are bestiary files and characters pre-built humans
# (class, level), both as they are: the table model stores no level, race or alignment of their
# own for them. Treasure rows name the empty hoard with the encounter level; a table row one of
# the NPC tables; texts take order 1, after the NPC table's word.
ROAD = [
    (1, 20, MONSTER, 'Goblin, 1st-Level Warrior', (DICE, 2, 4, 0, 1), 0),
    (1, 20, TREASURE, HOARD, (FIXED, 1), 1),
    (21, 35, MONSTER, 'Wolf', (BETWEEN, 2, 5), 0),
    (36, 45, MONSTER, 'Orc, 1st-Level Warrior', (DICE, 1, 4, 1, 1), 0),
    (36, 45, TREASURE, HOARD, (FIXED, 1), 2),
    (46, 55, MONSTER, 'Human Warrior Skeleton', (PER, 10), 0),
    (56, 70, CHARACTER, ('Fighter', 1), (DICE, 1, 4, 1, 1), 0),
    (56, 70, CHARACTER, ('Cleric', 2), (FIXED, 1), 0),
    (56, 70, TEXT, 'A patrol of road wardens asks the party its business.', (FIXED, 1), 1),
    (71, 85, TABLE, 'Random NPC, Class - Neutral', (FIXED, 1), 0),
    (71, 85, TEXT, 'A lone traveller of that calling shares the road for a while.', (FIXED, 1), 1),
    (86, 99, TEXT, 'The road lies quiet.', (FIXED, 1), 1),
    (100, 0, TEXT, 'A cache lies hidden under a milestone.', (FIXED, 1), 1),
    (100, 0, TREASURE, HOARD, (FIXED, 1), 3),
]


def ordinal(n):
    """1st, 2nd, 3rd, 4th ... 11th, 12th, 13th ... 21st, as the character documents are named."""
    suffix = 'th' if 10 <= n % 100 <= 20 else {1: 'st', 2: 'nd', 3: 'rd'}.get(n % 10, 'th')
    return '%d%s' % (n, suffix)


def set_guids():
    """Source set GUIDs by name, from the shipped sets."""
    with open(SETS_SQL, encoding='utf-8') as f:
        return {name: guid for guid, name in re.findall(r"\('(\{[0-9a-f-]+\})', '([^']+)'", f.read())}


def encounter_rows(rows, monsters, tables):
    """The table rows of an encounter description, each document checked against what ships."""
    sets = set_guids()
    core, fauna = sets['Core Rules'], sets['Fauna Register']
    out = []
    for low, high, yields, target, count, level in rows:
        # Kind, number, die (the upper bound of a range), modifier, multiplier.
        assert count[0] != DICE or len(count) == 5, count
        full = list(count) + [0, 0, 1][len(count) - 2:]
        row = {'from': low, 'to': high, 'count': full, 'generate': yields, 'level': level}
        if yields == MONSTER:
            assert target in monsters, target
            row['document'] = {'kind': KIND_MONSTER, 'set': fauna, 'path': target + '.mon'}
        elif yields == CHARACTER:
            class_name, character_level = target
            assert class_name in PICKS and 1 <= character_level <= 20, target
            row['document'] = {'kind': KIND_CHARACTER, 'set': core,
                               'path': 'Human, %s, %s Level.chr' % (class_name, ordinal(character_level))}
        elif yields == TREASURE:
            assert target == HOARD, target
            row['document'] = {'kind': KIND_TREASURE, 'set': core, 'path': target + '.trs'}
        elif yields == TABLE:
            assert target in tables, target
            row['document'] = {'kind': KIND_TABLE, 'set': core, 'path': target + '.tbl'}
        else:
            row['text'] = target
        out.append(row)
    return out


def bestiary_files():
    with open(MONSTERS_JSON, encoding='utf-8') as f:
        return {monster['file'] for monster in json.load(f)['monsters']}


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
    # The classes whose lists hold each spell ("Cleric 1;Domain Good 1" names the cleric).
    spells = {r['name']: {part.strip().rsplit(' ', 1)[0] for part in r['levels'].split(';') if part.strip()}
              for r in facts.read_csv('spells.csv')}
    increases = {}
    for effect in facts.read_csv('class_feature_effects.csv'):
        if effect['feature'] == 'favored_enemy_bonus_increase':
            increases.setdefault(effect['class'], []).append(int(effect['level']))

    magic = {r['name']: r for r in facts.read_csv('magic_items.csv')}
    monsters = {r['name'] for r in facts.read_csv('monsters.csv')}
    gear_values = [int(r['gear_value_gp']) for r in sorted(facts.read_csv('npc_gear_value.csv'), key=lambda r: int(r['level']))]
    assert len(gear_values) == 20, len(gear_values)
    for track in GEAR_TRACKS.values():
        for item in track.get('items', []):
            assert item in magic, item
    for potion in GEAR_POTIONS:
        assert magic.get(potion, {}).get('kind') == 'potion', potion
    allowed_alignments = {c['name']: c['alignment'] for c in classes}
    short_names = {full: short for full, short in (
        ('Lawful Good', 'LG'), ('Neutral Good', 'NG'), ('Chaotic Good', 'CG'), ('Lawful Neutral', 'LN'), ('Neutral', 'N'),
        ('Chaotic Neutral', 'CN'), ('Lawful Evil', 'LE'), ('Neutral Evil', 'NE'), ('Chaotic Evil', 'CE'))}

    # Every name a pick uses must be a fact, so a change of the facts shows here.
    for name, pick in PICKS.items():
        assert name in {c['name'] for c in classes}, name
        assert pick['sex'] in ('Male', 'Female'), name
        # A class that bars alignments gets one it allows (a new character is lawful good).
        alignment = short_names[pick.get('alignment', 'Lawful Good')]
        assert not allowed_alignments[name].strip() or alignment in allowed_alignments[name].split('/'), name
        for track in pick['gear']:
            assert track in GEAR_TRACKS, (name, track)
        for armor_name in pick.get('cheaper_armor', []):
            assert armor_name in armor, (name, armor_name)
        if 'animal' in pick:
            assert pick['animal'][0] in ANIMAL_KINDS and pick['animal'][1] in monsters, (name, pick['animal'])
        assert len(pick['abilities']) == 6, name
        assert pick['name'], name
        for skill in pick['skills']:
            assert skill in skills, (name, skill)
        for feat in pick['feats']:
            assert feat in feats, (name, feat)
        if 'deity' in pick:
            deity = next(d for d in gen_pantheon.PANTHEON if d[0] == pick['deity'])
            assert gen_pantheon.ALIGNMENT[deity[1]] == ALIGNMENT_IDS[pick['alignment']], (name, pick['deity'])
            assert set(pick['domains']) <= set(deity[2]), (name, pick['domains'])
        assert not pick['weapon'] or pick['weapon'] in weapons, (name, pick['weapon'])
        assert not pick['armor'] or pick['armor'] in armor, (name, pick['armor'])
        for spell in pick.get('spells', []):
            assert name in spells.get(spell, ()), (name, spell)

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

    tables.append(dict(file='Random Encounter, Road', count=1, die=100, modifier=0,
                       rows=encounter_rows(ROAD, bestiary_files(), {t['file'] for t in tables})))

    characters = []
    for c in classes:
        pick = dict(PICKS[c['name']])
        if 'style' in pick:
            pick['style'] = '%s Combat Style' % pick['style']
        if 'animal' in pick:
            kind, creature = pick['animal']
            pick['animal'] = {'kind': ANIMAL_KINDS[kind], 'document': gen_monsters.document_name(creature)}
        if 'cheaper_armor' in pick:
            pick['cheaperArmor'] = pick.pop('cheaper_armor')
        if c['name'] in increases:
            pick['enemyIncreases'] = sorted(increases[c['name']])
        characters.append(dict(className=c['name'], race='Human', levels=20, **pick))
    with open(facts.output(OUTPUT), 'w', encoding='utf-8') as f:
        json.dump({'tables': tables, 'hoards': [HOARD], 'gearValues': gear_values, 'gearTracks': GEAR_TRACKS,
                   'gearPotions': GEAR_POTIONS, 'characters': characters}, f, indent=1, ensure_ascii=False)
        f.write('\n')
    print('%s: %d tables, %d classes of 20 levels' % (OUTPUT, len(tables), len(characters)))


if __name__ == '__main__':
    main()
