#!/usr/bin/env python3
"""Requirements: what a character needs to take a feat ([info Feat Requirements]) or a prestige
class ([info Class Requirements]), and the alignments each class bars ([info Class Restrictions]).

Facts: feats.csv and classes.csv (the req_* columns and the class alignments). Feats, classes,
weapons and spells by the GUIDs of their generators; skills, sub-skills, schools, languages,
speeds and race families from the hand-written content.

A requirement the program's requirement kinds cannot say (an "or" between two requirements, a
class feature, "not ...", a count of languages) is left out and named on stderr. The class
requirements the program tests itself (the arcane archer's bow focus and arcane spells, the
loremaster's knowledges and feats) are left to it.

    python3 database/tools/gen_requirements.py [--facts DIR]
"""

import os
import re
import sqlite3
import sys

import facts
import gen_classes
import gen_feats
import gen_items

ABILITIES = {'str': 0, 'dex': 1, 'con': 2, 'int': 3, 'wis': 4, 'cha': 5}

# [info Alignment] ids by short name, and their law/chaos and good/evil bits.
ALIGNMENTS = {'LG': 9, 'NG': 12, 'CG': 10, 'LN': 5, 'N': 4, 'CN': 6, 'LE': 17, 'NE': 20, 'CE': 18}
ALIGNMENT_BITS = (1, 2, 4, 8, 16)

# [types Feat] of the "any ... feat" requirements.
FEAT_TYPES = {'item creation': 1, 'metamagic': 2, 'metapsionic': 5}

# Character variables a feat may need a count of (the requirement "Variable", SubData).
VARIABLES = {'favored enemies': 6}

# [types Spell Caster] kinds of the feat requirement "Spell Level" (SubData).
SPELL_KINDS = {'arcane or divine': 0, 'arcane': 1, 'divine': 2, 'arcane and divine': 3, 'psionic': 4}

# What the program tests itself for these classes (their req_* items are left out).
FIXED_CLASS_ITEMS = {
    'Arcane Archer': {'Weapon Focus (Longbow) or Weapon Focus (Shortbow)', '1st-level arcane spells'},
    'Loremaster': {'two different Knowledge 10', 'Skill Focus (Knowledge)',
                   '3 feats among: metamagic feat / item creation feat'},
}

PRESTIGE = ('prestige', 'psionic prestige', 'epic prestige')

# "3rd-level arcane spells": the requirement kinds know spell levels by school only, so the class
# asks for that level in any school of the kind (school-level rows are any of).
SPELL_SCHOOLS = ['abjuration', 'conjuration', 'divination', 'enchantment', 'evocation', 'illusion', 'necromancy',
                 'transmutation']
PSIONIC_SCHOOLS = ['clairsentience', 'metacreativity', 'psychokinesis', 'psychometabolism', 'psychoportation',
                   'telepathy']
CASTER_SCHOOLS = {'arcane': SPELL_SCHOOLS, 'divine': SPELL_SCHOOLS, 'psionic': PSIONIC_SCHOOLS}

FEAT_COLUMNS = ['Guid', 'Id', 'Type', 'Ability', 'Data', 'SubData', 'FeatId', 'SkillId', 'Class', 'DataGuid']
CLASS_COLUMNS = ['Id', 'Type', 'RaceId', 'Data', 'FeatId', 'SkillId', 'AlignmentId', 'School', 'DataGuid']

NULL = facts.NULL_GUID


def items(cell):
    return [part.strip() for part in cell.split(';') if part.strip()]


class Content:
    """Names of the hand-written content and of the generators, to GUIDs and ids."""

    def __init__(self, argv):
        db = sqlite3.connect(':memory:')
        for name in ('schema.sql', 'content/lookups.sql', 'content/tables.sql', 'content/records.sql'):
            with open(os.path.join(facts.ROOT, 'database', name), encoding='utf-8') as f:
                db.executescript(f.read())
        self.skills = {n.lower(): (g, multi) for g, n, multi in db.execute('SELECT [Guid], [NAME], [IsMulti] FROM [info Skill]')}
        self.sub_skills = {(skill, n.lower()): g for skill, g, n in
                           db.execute('SELECT [Guid], [SubGuid], [NAME] FROM [info Skill Sub]')}
        self.schools = {n.lower(): g for g, n in db.execute('SELECT [Guid], [Name] FROM [info Spell Schools]')}
        self.languages = {n.lower(): g for g, n in db.execute('SELECT [Guid], [Name] FROM [info Language]')}
        self.speeds = {n.lower(): i for i, n in db.execute('SELECT [ID], [NAME] FROM [info Speed]')}
        self.families = {n.lower(): i for i, n in db.execute('SELECT [Id], [Name] FROM [types Race Family]')}
        self.feats = gen_feats.feat_guids(argv)
        self.classes = {c['name'].lower(): gen_classes.class_guid(c['name']) for c in facts.read_csv('classes.csv', argv)}
        self.weapons = {w['name'].lower(): (facts.fixed(gen_items.FIXED_WEAPONS[w['name']])
                                            if w['name'] in gen_items.FIXED_WEAPONS else facts.guid('weapon', w['name']))
                        for w in facts.read_csv('weapons.csv', argv)}
        self.spells = {s['name'].lower(): facts.guid('spell', s['name']) for s in facts.read_csv('spells.csv', argv)}
        self.spells.update({p['name'].lower(): facts.guid('power', p['name']) for p in facts.read_csv('powers.csv', argv)})

    def school(self, name):
        """A spell school, or the school of a psionic discipline as gen_spells.py makes it."""
        return self.schools.get(name) or facts.guid('school', name.capitalize())

    def skill(self, text):
        """'Knowledge (Arcana)' -> (skill GUID, sub-skill GUID or None, multi); None when unknown."""
        match = re.fullmatch(r'(.+?)(?: \((.+)\))?', text.strip())
        skill = self.skills.get(match.group(1).lower())
        if skill is None:
            return None
        guid, multi = skill
        if match.group(2) is None:
            return guid, None, multi
        sub = self.sub_skills.get((guid, match.group(2).lower()))
        return (guid, sub, multi) if sub else None

    def weapon(self, text):
        lowered = text.lower()
        if lowered in self.weapons:
            return self.weapons[lowered]
        # "Longbow" for the facts' "Longbow" and "Longbow, Composite" alike.
        return self.weapons.get(lowered.split(',')[0].strip())


def alignment_bits(cell):
    """The alignment bits every listed alignment shares, when they are exactly the alignments
    with those bits; None otherwise."""
    listed = {ALIGNMENTS[a] for a in cell.split('/')}
    shared = 0
    for bit in ALIGNMENT_BITS:
        if all(a & bit for a in listed):
            shared |= bit
    if shared and listed == {a for a in ALIGNMENTS.values() if a & shared == shared}:
        return shared
    return None


def feat_requirements(feat, content, notes):
    """The rows (without Guid and Id) of one facts feat."""
    rows = []
    name = feat['name'].strip()

    def row(kind, ability=-1, data=0, sub=0, feat_id=NULL, skill=NULL, cls=NULL, guid=NULL):
        rows.append([kind, ability, data, sub, feat_id, skill, cls, guid])

    def skip(what):
        notes.append('feat %s: %s' % (name, what))

    for item in items(feat['req_ability_scores']):
        match = re.fullmatch(r'(Str|Dex|Con|Int|Wis|Cha) (\d+)', item)
        if match:
            row(4, ABILITIES[match.group(1).lower()], int(match.group(2)))
        else:
            skip(item)
    for item in items(feat['req_feats']):
        any_type = re.fullmatch(r'(?:any|(\d+) feats among:) (item creation|metamagic|metapsionic) feat', item)
        if any_type:
            row(14, data=FEAT_TYPES[any_type.group(2)], sub=int(any_type.group(1) or 1))
            continue
        if item.lower() in content.feats:
            row(0, feat_id=content.feats[item.lower()])
            continue
        match = re.fullmatch(r'(.+?) \((.+)\)', item)
        if match and match.group(1).lower() in content.feats:
            target = content.weapon(match.group(2)) or content.schools.get(match.group(2).lower())
            if target is None:
                skip('%s: any target' % item)
            row(0, feat_id=content.feats[match.group(1).lower()], guid=target or NULL)
            continue
        skip(item)
    if feat['req_base_attack'].strip():
        row(2, data=int(feat['req_base_attack']))
    for item in items(feat['req_skill_ranks']):
        match = re.fullmatch(r'(.+) (\d+)', item)
        skill = content.skill(match.group(1)) if match else None
        if skill is None or (skill[2] and skill[1] is None):
            skip(item)
            continue
        row(1, data=int(match.group(2)), skill=skill[0], guid=skill[1] or NULL)
    for item in items(feat['req_caster_level']):
        match = re.fullmatch(r'(\d+)( \(psionic\))?', item)
        row(30 if match.group(2) else 5, data=int(match.group(1)))
    for item in items(feat['req_class_levels']):
        match = re.fullmatch(r'(.+) (\d+)', item)
        cls = content.classes.get(match.group(1).lower()) if match else None
        if cls is None:
            skip(item)
            continue
        row(6, data=int(match.group(2)), cls=cls)
    for item in items(feat['req_spellcasting']):
        level = re.fullmatch(r'(\d+)\w\w-level (.+) spells', item)
        spell = re.fullmatch(r'able to cast (.+)', item)
        if level and level.group(2) in SPELL_KINDS:
            row(22, data=int(level.group(1)), sub=SPELL_KINDS[level.group(2)])
        elif spell and spell.group(1).lower() in content.spells:
            row(15, guid=content.spells[spell.group(1).lower()])
        else:
            skip(item)
    for item in items(feat['req_other']):
        level = re.fullmatch(r'character level (\d+)', item)
        attack = re.fullmatch(r'base attack bonus \+(\d+)', item)
        save = re.fullmatch(r'base (Fortitude|Reflex|Will) save \+(\d+)', item)
        count = re.fullmatch(r'(\d+) or more (.+)', item)
        if level:
            row(7, data=int(level.group(1)))
        elif attack:
            row(2, data=int(attack.group(1)))
        elif save:
            row(25 + ['Fortitude', 'Reflex', 'Will'].index(save.group(1)), data=int(save.group(2)))
        elif count and count.group(2).lower() in VARIABLES:
            row(28, data=int(count.group(1)), sub=VARIABLES[count.group(2).lower()])
        elif re.fullmatch(r'[LNC][GNE]?(/[LNC][GNE]?)+', item) and alignment_bits(item):
            row(20, data=alignment_bits(item))
        elif item == 'fly speed':
            row(8, data=content.speeds['fly'])
        elif item == 'dragon of great wyrm age or older':
            # Only races that offer the feat to their members (the great wyrms) let it be taken.
            row(9)
        elif proficiency(item) in content.feats:
            # The feat requirement counts a class's armour proficiency as the feat.
            row(0, feat_id=content.feats[proficiency(item)])
        else:
            skip(item)
    return rows


def proficiency(item):
    """'(proficiency with ...) OR (feats: Shield Proficiency)' -> 'shield proficiency'."""
    match = re.fullmatch(r'\(proficiency with [^)]*\) OR \(feats: (.+)\)', item)
    return match.group(1).lower() if match else None


def class_requirements(cls, content, notes):
    """The requirement rows (without the class) of one class of the facts."""
    rows = []
    name = cls['name']
    fixed = FIXED_CLASS_ITEMS.get(name, set())

    def row(kind, race=0, data=0, feat_id=NULL, skill=NULL, alignment=0, school=NULL, guid=NULL):
        rows.append([kind, race, data, feat_id, skill, alignment, school, guid])

    def skip(what):
        notes.append('class %s: %s' % (name, what))

    if cls['kind'] in PRESTIGE:
        for alignment in cls['alignment'].split('/') if cls['alignment'].strip() else []:
            row(4, alignment=ALIGNMENTS[alignment])
    if cls['req_base_attack'].strip():
        row(1, data=int(cls['req_base_attack']))
    for item in items(cls['req_skills']):
        if item in fixed:
            continue
        match = re.fullmatch(r'(any |two different )?(.+) (\d+)', item)
        skill = content.skill(match.group(2)) if match else None
        if skill is None or ' or ' in item:
            skip(item)
        elif skill[1] is not None:
            row(12, data=int(match.group(3)), skill=skill[1])
        elif skill[2]:
            # A skill with sub-types: thousands count how many of them need the ranks.
            count = 2 if match.group(1) == 'two different ' else 1
            row(3, data=count * 1000 + int(match.group(3)) if count > 1 else int(match.group(3)), skill=skill[0])
        else:
            row(3, data=int(match.group(3)), skill=skill[0])
    for item in items(cls['req_feats']):
        if item in fixed:
            continue
        feat = re.fullmatch(r'(.+?)(?: \((.+)\))?', item)
        if ' or ' not in item and feat.group(1).lower() in content.feats:
            if feat.group(2):
                skip('%s: the feat, any target' % item)
            row(2, feat_id=content.feats[feat.group(1).lower()])
        else:
            skip(item)
    for item in items(cls['req_spellcasting']):
        if item in fixed:
            continue
        level = re.fullmatch(r'knows a (\d+)\w\w-level or higher (\w+) spell', item)
        number = re.fullmatch(r'knows (\d+) (\w+) spells', item)
        casts = re.fullmatch(r'(\d+)\w\w-level (arcane|divine|psionic) spells', item)
        if casts:
            for school in CASTER_SCHOOLS[casts.group(2)]:
                wanted = [5, 0, int(casts.group(1)), NULL, NULL, 0, content.school(school), NULL]
                if wanted not in rows:
                    row(5, data=int(casts.group(1)), school=content.school(school))
        elif level and level.group(2) in content.schools:
            row(5, data=int(level.group(1)), school=content.schools[level.group(2)])
        elif number and number.group(2) in content.schools:
            row(6, data=int(number.group(1)), school=content.schools[number.group(2)])
        else:
            skip(item)
    if cls['req_race'].strip():
        races = [r.strip() for r in cls['req_race'].split(' or ')]
        if all(r.lower() in content.families for r in races):
            for race in races:
                row(0, race=content.families[race.lower()])
        else:
            skip(cls['req_race'])
    for item in items(cls['req_other']):
        level = re.fullmatch(r'character level (\d+)', item)
        speaks = re.fullmatch(r'speaks (.+)', item)
        if level:
            row(7, data=int(level.group(1)))
        elif speaks and speaks.group(1).lower() in content.languages:
            row(14, guid=content.languages[speaks.group(1).lower()])
        elif item == 'proficiency with all martial weapons':
            row(2, feat_id=facts.fixed('kFeatMartialWeaponProf'))
        elif item == 'psionic':
            # A psionic character has a power point reserve.
            row(8, data=1)
        else:
            skip(item)
    return rows


def main(argv=None):
    content = Content(argv)
    notes = []

    feat_rows = []
    for feat, given in gen_feats.facts_feat_rows(facts.read_csv('feats.csv', argv)):
        requirements = feat_requirements(feat, content, notes)
        for row in given:
            for i, requirement in enumerate(requirements):
                feat_rows.append([facts.guid('feat requirement', '%s:%d' % (row[0], i)), row[0]] + requirement)

    class_rows, restriction_rows = [], []
    for cls in facts.read_csv('classes.csv', argv):
        guid = gen_classes.class_guid(cls['name'])
        class_rows += [[guid] + r for r in class_requirements(cls, content, notes)]
        if cls['alignment'].strip():
            allowed = {ALIGNMENTS[a] for a in cls['alignment'].split('/')}
            restriction_rows += [[guid, 4, a] for a in sorted(ALIGNMENTS.values()) if a not in allowed]

    body = '-- What a character needs to take a feat.\n'
    body += facts.insert('[info Feat Requirements]', FEAT_COLUMNS, feat_rows)
    body += '\n-- What a character needs to take a prestige class; race and alignment rows are any of.\n'
    body += facts.insert('[info Class Requirements]', CLASS_COLUMNS, class_rows)
    body += '\n-- The alignments a class bars (type 4).\n'
    body += facts.insert('[info Class Restrictions]', ['Id', 'Type', 'AlignmentId'], restriction_rows)
    path = facts.write_sql('requirements.sql', 'gen_requirements.py', body)
    for note in notes:
        print('not held:', note, file=sys.stderr)
    print('%s: %d feat requirements, %d class requirements, %d class restrictions (%d not held)'
          % (path, len(feat_rows), len(class_rows), len(restriction_rows), len(notes)))


if __name__ == '__main__':
    main()
