#!/usr/bin/env python3
"""Requirements: what a character needs to take a feat ([info Feat Requirements]) or a prestige
class ([info Class Requirements]), and the alignments each class bars ([info Class Restrictions]).

Facts: feats.csv and classes.csv (the req_* columns and the class alignments). Feats, classes,
weapons and spells by the GUIDs of their generators; skills, sub-skills, schools, languages,
speeds and race families from the hand-written content.

Every requirement of a feat's facts gets a row: alternatives ("Int 25 or Cha 25", "(smite evil) OR
(smite good)") share an OrGroup, one OrBranch each; class features by the GUIDs of
gen_class_features.py, creature qualities by those of the bestiary; what the program cannot test
(a leadership score, a kingdom) is a Condition row that shows its text. What is neither is named
on stderr. A class requirement the program's kinds cannot say (an "or", a class feature, "not ...")
is left out and named on stderr. The class requirements the program tests itself (the arcane
archer's bow focus and arcane spells, the loremaster's knowledges and feats) are left to it.

    python3 database/tools/gen_requirements.py [--facts DIR]
"""

import os
import re
import sqlite3
import sys

import facts
import gen_classes
import gen_domains
import gen_feats
import gen_help_texts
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

# "3rd-level psionic spells": the class asks for that level in any discipline (school-level rows
# are any of).
SPELL_SCHOOLS = ['abjuration', 'conjuration', 'divination', 'enchantment', 'evocation', 'illusion', 'necromancy',
                 'transmutation']
PSIONIC_SCHOOLS = ['clairsentience', 'metacreativity', 'psychokinesis', 'psychometabolism', 'psychoportation',
                   'telepathy']
CASTER_SCHOOLS = {'arcane': SPELL_SCHOOLS, 'divine': SPELL_SCHOOLS, 'psionic': PSIONIC_SCHOOLS}
# "2nd-level divine spells": the class requirement "Spellcasting" (type 15) asks for a spell level of
# a caster kind (DSpellCasterType: 1 arcane, 2 divine), which the schools alone cannot tell apart.
SPELLCASTING = 15
CASTER_KINDS = {'arcane': 1, 'divine': 2}
# The class requirements the program tests beyond the kinds of [types Class Requirements]: a
# spell the character can cast (DataGuid), spells of a kind cast without preparation
# (AlignmentId the kind), a class feature (DataGuid; Data the sum of its numbers, as the dice of
# sneak attack), a caster level of a kind (Data, AlignmentId) and a count of feats of a type (Data,
# AlignmentId the [types Feat] id).
CLASS_CAN_CAST, CLASS_SPONTANEOUS, CLASS_HAS_FEATURE, CLASS_CASTER_LEVEL, CLASS_FEAT_TYPE = 16, 17, 18, 19, 20
ALL_CASTER_KINDS = {'arcane': 1, 'divine': 2, 'psionic': 3}

FEAT_COLUMNS = ['Guid', 'Id', 'Type', 'Ability', 'Data', 'SubData', 'FeatId', 'SkillId', 'Class', 'DataGuid',
                'OrGroup', 'OrBranch', 'Text']

# Requirement kinds of [types Feat Requirements] beyond the skill, feat and ability ones.
FEAT, SKILL, BASE_ATTACK, ABILITY, CASTER_LEVEL, CLASS, CHARACTER_LEVEL, SPEED, RACIAL_FEAT = 0, 1, 2, 4, 5, 6, 7, 8, 9
QUALITY, ATTACK, FEAT_TYPE, SPELL, DOMAIN, PARTIAL_ALIGNMENT, CLASS_FEATURE, SPELL_LEVEL = 12, 13, 14, 15, 18, 20, 21, 22
VARIABLE, POWER_POINTS, MANIFESTER_LEVEL = 28, 29, 30
NOT_PSIONIC, SIZE_AT_LEAST, NATURAL_ARMOR, NATURAL_WEAPON, LANGUAGES, CONDITION, GRANTED = 31, 32, 33, 34, 35, 36, 37
# A spell-like ability at a caster level of at least Data.
SPELL_LIKE = 38
# [types Feat] of the psionic feats.
PSIONIC_FEAT = 4

# [info Size] ids.
SIZES = {'large': 5, 'huge': 6}

# Class features a feat asks for, by how the facts say it: the features of gen_class_features.py
# (any one of them does) and the number they must reach.
FEATURES = [
    (r'bardic music|any bardic music feat', ['Bardic Music'], None),
    (r'greater rage', ['Greater Rage'], None),
    (r'any rage feat', ['Rage %d/day'], '1'),
    (r'rage (\d+)/day', ['Rage %d/day'], 1),
    (r'defensive stance (\d+)/day', ['Defensive stance %d/day'], 1),
    (r'wild shape', ['Wild shape %d/day'], '1'),
    (r'wild shape (\d+)/day', ['Wild shape %d/day'], 1),
    # The facts give the elemental forms only: Huge ones come with no feature of their own.
    (r'wild shape into huge or elemental form', ['Wild shape (elemental) %d/day'], '1'),
    (r'smite evil', ['Smite Evil'], None),
    (r'smite good', ['Smite good %d/day'], '1'),
    (r'sneak attack \+(\d+)d6', ['Sneak attack +%dd6'], 1),
    (r'turn undead', ['Turn Undead', 'Turn or Rebuke Undead'], None),
    (r'turn undead or rebuke undead|ability to turn or rebuke creatures',
     ['Turn Undead', 'Turn or Rebuke Undead', 'Command Undead'], None),
    (r'any (arrow of death|aura of courage|aura of despair|death attack|trapfinding) feat', [1], None),
    (r'(improved evasion|evasion|defensive roll|slippery mind)', [1], None),
    (r'the ability to acquire a familiar', ['Familiar', 'Summon Familiar'], None),
]
# Creature qualities: every quality of the bestiary whose name starts so (any one does).
QUALITIES = {'darkvision': 'darkvision', 'low-light vision': 'low-light vision', 'spell resistance': 'spell resistance'}
# Needs only a race can meet, as races offer such feats to their members.
RACIAL = {'3 or more hands', 'dragon of great wyrm age or older'}
# Needs the program cannot test: shown for the player to judge.
CONDITIONS = re.compile(r'leadership score \d+|must rule own kingdom.*', re.I)
SPELL_LIKE_LEVEL = re.compile(r'spell-like ability at caster level (\d+)\w\w or higher', re.I)
# A monk's ki strike counts as adamantine from this level on.
KI_STRIKE_ADAMANTINE = ('Monk', 16)
# The rogue's special abilities a feat asks for ("any crippling strike feat"): the picked ability,
# by the GUID gen_picker_choices.py gives it.
ROGUE_SPECIAL_NEEDS = {'any crippling strike feat': 'Crippling Strike', 'any opportunist feat': 'Opportunist'}
# Items the program tests itself (Epic Skill Focus's ranks).
TESTED_ELSEWHERE = re.compile(r'any strength-based skill 20 or .*', re.I)
# "X (Granted by Y)": a feat that comes with an item and is never taken on its own.
GRANTED_FEAT = re.compile(r'.+ \((granted by .+)\)', re.I)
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
        # The class features and creature qualities the other generators ship.
        for name in ('class_features.sql', 'constant_rows.sql', 'monsters.sql', 'templates.sql'):
            with open(os.path.join(facts.CONTENT, name), encoding='utf-8') as f:
                db.executescript(f.read())
        self.features = {n.lower(): g for g, n in db.execute('SELECT [Guid], [Name] FROM [info Features]')}
        self.qualities = sorted((n.lower(), g) for g, n in db.execute('SELECT [Guid], [Name] FROM [info Race Special Quality]'))
        self.domains = {r['domain'].strip().lower(): gen_domains.domain_guid(r['domain']) for r in gen_domains.domains(argv)}

    def feature(self, name):
        return self.features.get(name.lower())

    def qualities_starting(self, start):
        return [g for n, g in self.qualities if n.startswith(start)]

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


def split_items(cell):
    """The ';' items of a cell, an item in parentheses kept whole ("(a; b) OR (c)")."""
    out, depth, current = [], 0, ''
    for char in cell:
        depth += (char == '(') - (char == ')')
        if char == ';' and depth == 0:
            out.append(current)
            current = ''
        else:
            current += char
    out.append(current)
    return [part.strip() for part in out if part.strip()]


def alternatives(item):
    """'(a) OR (b)' -> ['a', 'b']; 'Int 25 or Cha 25' -> ['Int 25', 'Cha 25']; else [item]."""
    parts = re.split(r'\)\s+OR\s+\(', item)
    if len(parts) > 1 and item.startswith('(') and item.endswith(')'):
        return [p.strip('() ') for p in [parts[0][1:]] + parts[1:-1] + [parts[-1][:-1]]]
    match = re.fullmatch(r'(Str|Dex|Con|Int|Wis|Cha) (\d+)( or (Str|Dex|Con|Int|Wis|Cha) (\d+))+', item)
    if match:
        return [p.strip() for p in item.split(' or ')]
    match = re.fullmatch(r'domain: (.+)', item)
    if match and ' or ' in match.group(1):
        return ['domain: ' + d.strip() for d in match.group(1).split(' or ')]
    return [item]


def feat_requirements(feat, content, notes, variant=None):
    """The rows (without Guid and Id) of one facts feat; variant picks the alternative of a feat
    the program knows as several ("Epic Spellcasting (Arcane)")."""
    rows = []
    name = feat['name'].strip()
    groups = [0]

    def row(kind, ability=-1, data=0, sub=0, feat_id=NULL, skill=NULL, cls=NULL, guid=NULL, text=''):
        return [kind, ability, data, sub, feat_id, skill, cls, guid, 0, 0, text]

    def skip(what):
        notes.append('feat %s: %s' % (name, what))

    def feat_rows(item):
        any_type = re.fullmatch(r'(?:any|(\d+) feats among:) (item creation|metamagic|metapsionic) feat', item)
        if any_type:
            return [row(FEAT_TYPE, data=FEAT_TYPES[any_type.group(2)], sub=int(any_type.group(1) or 1))]
        if item.lower() in content.feats:
            return [row(FEAT, feat_id=content.feats[item.lower()])]
        match = re.fullmatch(r'(.+?) \((.+)\)', item)
        if match and match.group(1).lower() in content.feats:
            target = content.weapon(match.group(2)) or content.schools.get(match.group(2).lower())
            if target is None:
                skip('%s: any target' % item)
            return [row(FEAT, feat_id=content.feats[match.group(1).lower()], guid=target or NULL)]
        return None

    def skill_rows(item):
        match = re.fullmatch(r'(any )?(.+) (\d+)', item)
        skill = content.skill(match.group(2)) if match else None
        if skill is None:
            return None
        # "any Perform 24": the ranks in any one kind of a skill of kinds.
        if skill[2] and skill[1] is None and not match.group(1):
            return None
        return [row(SKILL, data=int(match.group(3)), skill=skill[0], guid=skill[1] or NULL)]

    def spellcasting_rows(item):
        level = re.fullmatch(r'(\d+)\w\w-level (.+) spells', item)
        spell = re.fullmatch(r'able to cast (.+)', item)
        if level and level.group(2) in SPELL_KINDS:
            return [row(SPELL_LEVEL, data=int(level.group(1)), sub=SPELL_KINDS[level.group(2)])]
        if spell and spell.group(1).lower() in content.spells:
            return [row(SPELL, guid=content.spells[spell.group(1).lower()])]
        return None

    def feature_rows(item):
        for pattern, names, data in FEATURES:
            match = re.fullmatch(pattern, item, re.I)
            if not match:
                continue
            names = [match.group(n) for n in names if isinstance(n, int)] or names
            number = int(match.group(data)) if isinstance(data, int) else int(data or 0)
            out = []
            for feature in names:
                guid = content.feature(feature)
                if guid is None:
                    sys.exit('%s: no class feature %s' % (name, feature))
                out.append(row(CLASS_FEATURE, data=number, guid=guid))
            return out
        return None

    def other_rows(item):
        """The rows one item of the other needs gives (one row per alternative where it names
        several things), or None."""
        lowered = item.lower()
        level = re.fullmatch(r'character level (\d+)', item)
        attack = re.fullmatch(r'base attack bonus \+(\d+)', item)
        save = re.fullmatch(r'base (Fortitude|Reflex|Will) save \+(\d+)', item)
        count = re.fullmatch(r'(\d+) or more (.+)', item)
        size = re.fullmatch(r'size (\w+) or larger', item)
        languages = re.fullmatch(r'must speak (\d+) languages', lowered)
        domain = re.fullmatch(r'domain: (\w+)', item)
        if level:
            return [row(CHARACTER_LEVEL, data=int(level.group(1)))]
        if attack:
            return [row(BASE_ATTACK, data=int(attack.group(1)))]
        if save:
            return [row(25 + ['Fortitude', 'Reflex', 'Will'].index(save.group(1)), data=int(save.group(2)))]
        if count and count.group(2).lower() in VARIABLES:
            return [row(VARIABLE, data=int(count.group(1)), sub=VARIABLES[count.group(2).lower()])]
        if re.fullmatch(r'[LNC][GNE]?(/[LNC][GNE]?)+', item) and alignment_bits(item):
            return [row(PARTIAL_ALIGNMENT, data=alignment_bits(item))]
        if item == 'fly speed':
            return [row(SPEED, data=content.speeds['fly'])]
        if lowered in RACIAL:
            # Only races that offer the feat to their members let it be taken.
            return [row(RACIAL_FEAT, text=item)]
        if lowered == 'psionic':
            # A psionic character has power points.
            return [row(POWER_POINTS, data=1)]
        if lowered == 'not psionic':
            return [row(NOT_PSIONIC)]
        if lowered == 'a special attack':
            return [row(ATTACK)]
        if size and size.group(1).lower() in SIZES:
            return [row(SIZE_AT_LEAST, data=SIZES[size.group(1).lower()])]
        if lowered == 'natural armor bonus +1':
            return [row(NATURAL_ARMOR, data=1)]
        if lowered == 'proficiency with natural weapons':
            return [row(NATURAL_WEAPON)]
        if languages:
            return [row(LANGUAGES, data=int(languages.group(1)))]
        if domain and domain.group(1).lower() in content.domains:
            return [row(DOMAIN, guid=content.domains[domain.group(1).lower()])]
        if lowered in QUALITIES:
            found = content.qualities_starting(QUALITIES[lowered])
            return [row(QUALITY, guid=g) for g in found] or None
        if CONDITIONS.fullmatch(item):
            return [row(CONDITION, text=item)]
        spell_like = SPELL_LIKE_LEVEL.fullmatch(item)
        if spell_like:
            return [row(SPELL_LIKE, data=int(spell_like.group(1)))]
        if lowered == 'ki strike (adamantine)':
            return [row(CLASS, data=KI_STRIKE_ADAMANTINE[1], cls=content.classes[KI_STRIKE_ADAMANTINE[0].lower()])]
        if lowered in ROGUE_SPECIAL_NEEDS:
            return [row(CLASS_FEATURE, guid=facts.guid('rogue special', ROGUE_SPECIAL_NEEDS[lowered]))]
        return feature_rows(item)

    def branch_rows(item):
        """The rows of one alternative: a list of needs ("skills: Spellcraft 24, Knowledge
        (Arcana) 24; spellcasting: 9th-level arcane spells") or one need."""
        out = []
        for part in split_items(item):
            kind, _, rest = part.partition(': ')
            found = None
            if kind in ('skills', 'feats', 'spellcasting', 'class') and rest:
                found = []
                for piece in rest.split(', '):
                    got = {'skills': skill_rows, 'feats': feat_rows, 'spellcasting': spellcasting_rows,
                           'class': class_rows}[kind](piece.strip())
                    if got is None:
                        found = None
                        break
                    found += got
            else:
                found = ability_rows(part) or other_rows(part)
            if found is None:
                return None
            if len(found) > 1 and kind not in ('skills', 'feats', 'spellcasting', 'class'):
                # Several things any of which meets one need cannot stand within a branch.
                return None
            out += found
        return out

    def ability_rows(item):
        match = re.fullmatch(r'(Str|Dex|Con|Int|Wis|Cha) (\d+)', item)
        return [row(ABILITY, ABILITIES[match.group(1).lower()], int(match.group(2)))] if match else None

    def class_rows(item):
        match = re.fullmatch(r'(.+) (\d+)', item)
        cls = content.classes.get(match.group(1).lower()) if match else None
        return [row(CLASS, data=int(match.group(2)), cls=cls)] if cls else None

    def add(item, single):
        """Adds the rows of one item: several alternatives become a group of their own, or, for a
        feat the program knows as several, the variant's alternative alone."""
        if TESTED_ELSEWHERE.fullmatch(item) or item in gen_help_texts.NOTHING_SAID:
            return
        if proficiency(item) in content.feats:
            # The feat requirement counts a class's armour proficiency as the feat.
            rows.append(row(FEAT, feat_id=content.feats[proficiency(item)]))
            return
        options = alternatives(item)
        if len(options) > 1 and variant is not None and len(options) == variant[1]:
            options = [options[variant[0]]]
        if len(options) == 1:
            found = single(options[0])
            if found is not None and len(found) > 1:
                # One need that several features or qualities meet: any one of them does.
                groups[0] += 1
                for branch, r in enumerate(found):
                    r[8], r[9] = groups[0], branch
                rows.extend(found)
                return
            if found is None:
                found = branch_rows(options[0]) if single is other_rows else None
            if found is None:
                skip(item)
            else:
                rows.extend(found)
            return
        branches = [branch_rows(option) for option in options]
        if any(b is None for b in branches):
            skip(item)
            return
        groups[0] += 1
        for index, branch in enumerate(branches):
            for r in branch:
                r[8], r[9] = groups[0], index
                rows.append(r)

    granted = GRANTED_FEAT.fullmatch(name)
    if granted:
        rows.append(row(GRANTED, text=granted.group(1)[0].upper() + granted.group(1)[1:]))
    for item in items(feat['req_ability_scores']):
        add(item, ability_rows)
    for item in items(feat['req_feats']):
        add(item, lambda i: feat_rows(i) or feature_rows(i))
    if feat['req_base_attack'].strip():
        rows.append(row(BASE_ATTACK, data=int(feat['req_base_attack'])))
    for item in items(feat['req_skill_ranks']):
        add(item, skill_rows)
    for item in items(feat['req_caster_level']):
        match = re.fullmatch(r'(\d+)( \(psionic\))?', item)
        rows.append(row(MANIFESTER_LEVEL if match.group(2) else CASTER_LEVEL, data=int(match.group(1))))
    for item in items(feat['req_class_levels']):
        add(item, class_rows)
    for item in items(feat['req_spellcasting']):
        add(item, spellcasting_rows)
    for item in split_items(feat['req_other']) + gen_help_texts.extra_feat_needs(name):
        add(item, other_rows)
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
        any_type = re.fullmatch(r'any (\w[\w ]*?) feat', item)
        if any_type and any_type.group(1) in FEAT_TYPES:
            row(CLASS_FEAT_TYPE, data=1, alignment=FEAT_TYPES[any_type.group(1)])
        elif ' or ' not in item and feat.group(1).lower() in content.feats:
            target = feat.group(2)
            times = re.fullmatch(r'(\d+) times', target) if target else None
            aimed = None
            if target and not times:
                aimed = content.schools.get(target.lower()) or (content.skill(target) or [None])[0]
                if aimed is None:
                    skip('%s: the feat, any target' % item)
            row(2, feat_id=content.feats[feat.group(1).lower()], data=int(times.group(1)) if times else 0,
                guid=aimed or NULL)
        else:
            skip(item)
    for item in items(cls['req_spellcasting']):
        if item in fixed:
            continue
        able = re.fullmatch(r'able to cast (.+)', item)
        caster_level = re.fullmatch(r'caster level (\d+) \((\w+)\)', item)
        if able and able.group(1).lower() in content.spells:
            row(CLASS_CAN_CAST, guid=content.spells[able.group(1).lower()])
            continue
        if caster_level and caster_level.group(2) in ALL_CASTER_KINDS:
            row(CLASS_CASTER_LEVEL, data=int(caster_level.group(1)), alignment=ALL_CASTER_KINDS[caster_level.group(2)])
            continue
        if item == 'spontaneous caster':
            continue
        if item == 'arcane spells' and 'spontaneous caster' in items(cls['req_spellcasting']):
            row(CLASS_SPONTANEOUS, alignment=CASTER_KINDS['arcane'])
            continue
        level = re.fullmatch(r'knows a (\d+)\w\w-level or higher (\w+) spell', item)
        number = re.fullmatch(r'knows (\d+) (\w+) spells', item)
        casts = re.fullmatch(r'(\d+)\w\w-level (arcane|divine|psionic) spells', item)
        if casts and casts.group(2) in CASTER_KINDS:
            # Spellcasting of the kind: the spell level in Data, the kind in AlignmentId.
            row(SPELLCASTING, data=int(casts.group(1)), alignment=CASTER_KINDS[casts.group(2)])
        elif casts:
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
        elif re.fullmatch(r'sneak attack \+(\d+)d6', item) and content.feature('Sneak attack +%dd6'):
            row(CLASS_HAS_FEATURE, data=int(re.fullmatch(r'sneak attack \+(\d+)d6', item).group(1)),
                guid=content.feature('Sneak attack +%dd6'))
        elif content.feature(item):
            row(CLASS_HAS_FEATURE, guid=content.feature(item))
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
        for index, row in enumerate(given):
            variant = (index, len(given)) if len(given) > 1 else None
            requirements = feat_requirements(feat, content, notes if index == 0 else [], variant)
            for i, requirement in enumerate(requirements):
                feat_rows.append([facts.guid('feat requirement', '%s:%d' % (row[0], i)), row[0]] + requirement)

    # The feats the program knows that the facts do not hold: a psionic one asks for a psionic
    # character, as the facts' psionic feats do.
    for name, constant, kind, _, _ in gen_feats.EXTRA:
        if kind == PSIONIC_FEAT:
            guid = facts.fixed(constant)
            feat_rows.append([facts.guid('feat requirement', '%s:0' % guid), guid, POWER_POINTS, -1, 1, 0, NULL, NULL,
                              NULL, NULL, 0, 0, ''])

    class_rows, restriction_rows = [], []
    for cls in facts.read_csv('classes.csv', argv):
        guid = gen_classes.class_guid(cls['name'])
        class_rows += [[guid] + r for r in class_requirements(cls, content, notes)]
        if cls['alignment'].strip():
            allowed = {ALIGNMENTS[a] for a in cls['alignment'].split('/')}
            restriction_rows += [[guid, 4, a] for a in sorted(ALIGNMENTS.values()) if a not in allowed]

    body = '-- What a character needs to take a feat; rows of one OrGroup above 0 are alternatives, met when every\n'
    body += '-- row of one OrBranch is.\n'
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
