#!/usr/bin/env python3
"""Class features: the features the classes gain by level ([info Class Features]) from the
"special" column of class_levels.csv, the feature records they name ([info Features]) and the
feature groups of the features that grow ([lookup Feature Group]).

Facts: class_levels.csv; classes by the class generator's GUIDs; the features the program knows
by a constant keep the rows of gen_constant_rows.py.

A feature whose text holds a number ("Sneak attack +3d6", "Rage 2/day") is one record whose name
carries "%d" for that number ("Sneak attack +%dd6"); each level's row gives the number as its
data, and the features whose texts differ only in their numbers ("Unarmed damage 1d8", "2d6") share
a group, so that a later level's row takes the place of the class's earlier one (another class's
stays beside it; sneak attack and trap sense add up). The barbarian's rage is group 1, the group an
ex-barbarian loses. A feature the class gains at several levels ("Special ability") counts one for
each level in its data, so that the pages show how many. Bonus feats are
features of type 18 (one bonus feat each) for the classes whose bonus feats no formula of the
class record gives; the others count them by that formula. A cleric chooses two domains at
1st level (type 17). A ranger's "Favored enemy (2nd)" levels each add an enemy kind to choose
(below). The numbers of class_feature_effects.csv act where the rules engine can take them:
the monk's Wisdom and AC bonus while unarmoured, the paladin's Divine Grace and the feats
a class grants by level, the ranger's choice of combat style (named in [info Dynamic Feature
Groups]) and the feats each style brings;
every other feature is shown only (type 0).

    python3 database/tools/gen_class_features.py [--facts DIR]
"""

import collections
import re
import sys

import facts
import gen_classes
import gen_class_skills
import gen_constant_rows
import gen_feats

BONUS_FEAT = 'Bonus feat'
# A feature that grants bonus feats.
TYPE_BONUS_FEATS = 18
# A feature that adds to skills: one acting record for each skill, beside the shown one.
TYPE_SKILL = 35
SKILL_BONUSES = {'Nature Sense': [('Knowledge (Nature)', 2), ('Survival', 2)]}
# A language the class knows from 1st level (classes.csv automatic_languages).
TYPE_LANGUAGE = 16

# Features of group 1 go when a barbarian loses his class.
RAGE = 'Rage %d/day'
GROUP_RAGE = 1
# The groups of the growing features start here, clear of the groups the program names.
FIRST_GROUP = 100
# The groups of the growing features that act, apart so that the others keep their numbers.
ACTING_FIRST_GROUP = 200

# "+1 level of existing ... spellcasting class": a level that raises the caster level of a casting
# class the character has. Its rows name the bonus-caster-level feature, with the caster kinds it
# may raise as a bit mask (bit kind - 1 of [types Spell Caster]: arcane 1, divine 2, psionic 4).
BONUS_CASTER = re.compile(r'\+1 level of existing (?:(arcane|divine|psionic) )?spellcasting class', re.I)
CASTER_KINDS = {'arcane': 1, 'divine': 2, 'psionic': 4, None: 1 | 2}

COLUMNS = ['ClassId', 'Level', 'FeatureId', 'Data', 'DataGuid', 'Notes', 'Var1', 'Var2']

# Numbered features whose numbers from several classes add up, as the classes' texts say: each
# class keeps its own, and the sum shows beside it.
STACKING = ['Sneak attack +%dd6', 'Trap sense +%d']
# A feature that a class gains in another form when another class gave it already.
SECOND_CLASS = {'Uncanny Dodge': 'Improved Uncanny Dodge'}

# The classes that choose domains, with the level and the number: a feature of type 17 whose data
# is the count and whose data GUID names no domain (a GUID there grants that one domain).
TYPE_DOMAINS = 17
DOMAIN_CHOICES = {'Cleric': (1, 2)}

# "Favored enemy (2nd)": a level that gives one more favored enemy to choose. Its row names the
# favored-enemies feature (type 30) with data 1 for variable 6, the count of enemies the class's
# bonus features follow; each bonus feature buys one kind of [info Ranger Favored Enemy].
FAVORED_ENEMY = re.compile(r'Favored enemy \(\d+(?:st|nd|rd|th)\)', re.I)
VARIABLE_FAVORED_ENEMIES = 6

# The kinds of favored enemy beyond the creature types of content/lookups.sql (ids 1 to 15):
# humanoids and outsiders are chosen by subtype. Each subtype must be one the facts give the type.
ENEMY_SUBTYPES = [
    ('Humanoid', ['Aquatic', 'Dwarf', 'Elf', 'Goblinoid', 'Gnoll', 'Gnome', 'Halfling', 'Human', 'Orc', 'Reptilian']),
    ('Outsider', ['Air', 'Chaotic', 'Earth', 'Evil', 'Fire', 'Good', 'Lawful', 'Native', 'Water']),
]
FIRST_ENEMY_ID = 16


# Features that act (class_feature_effects.csv):
# - a feat granted at a level (type 1): the row's DataGuid names the feat;
TYPE_FEAT = 1
# - Divine Grace (type 7): the Charisma modifier, when positive, on every save;
TYPE_CHARISMA_TO_SAVES = 7
# - the monk's AC bonus (type 30): variable 32, the armour class bonus while no armour is worn.
#   It is a feature of its own beside the shown text of the level (the pages do not show
#   variable features), apart from the other classes' "AC bonus" texts, so that a later level
#   of one class never takes the place of another class's bonus.
TYPE_VARIABLE = 30
VARIABLE_UNARMORED_AC = 32
UNARMORED_AC = {'Monk': 'AC bonus +%d'}
# The Wisdom modifier on the armour class while no armour is worn: the feature the program
# knows by a constant, given at the level of the facts' ac_wis_bonus.
WISDOM_TO_AC = 'wisdom bonus to ac'
# It shows as the class's own feature of that level, with the whole bonus unarmoured.
WISDOM_TO_AC_SHOWN = {'Monk': 'AC Bonus'}
CHARISMA_TO_SAVES = {'divine_grace': 'Divine Grace', 'dark_blessing': 'Dark Blessing'}
# - a dodge bonus to the armour class (type 14) by the number of the level's text: the Dwarven
#   Defender's "AC bonus +1" to "+4". The shown text acts: its record, apart from the monk's
#   shown-only one of the same text, grows in a group of its own.
TYPE_ARMOR_CLASS = 14
ARMOR_CLASS_BONUS = {'Dwarven Defender': 'AC bonus +%d'}
# - a natural armour bonus (type 26) by the number of the level's text, the shown feature of its
#   growing group acting: the Dragon Disciple's "Natural armor increase +1" to "+4".
TYPE_NATURAL_ARMOR = 26
NATURAL_ARMOR_BONUS = {'Dragon Disciple': 'Natural armor increase +%d'}
# - canny defense: the Intelligence bonus to the armour class while no armour or shield is worn
#   (the feature the program knows by a constant), at most one point per class level: variable 61
#   caps it, set to the class level at every level.
INTELLIGENCE_TO_AC = {'Duelist': 'Canny Defense'}
VARIABLE_INTELLIGENCE_AC_CAP = 61
# The cleric's bar on spells of an opposed alignment: the program names the feature by a constant
# (kFeatureAlignedSpells) and shows the alignments it bars.
ALIGNED_SPELLS = 'Chaotic, Evil, Good, and Lawful Spells'


# A choice among dynamic groups (type 38): the feature's DataGuid names the group of options, each
# option a feature whose DataGuid names the group of features it brings by class level. The
# ranger's combat style: the facts' combat_style_feat rows ("Rapid Shot or Two-Weapon Fighting")
# give, level by level, the feat of each style in the order of STYLES.
TYPE_CHOICE = 38
COMBAT_STYLE = 'Combat Style'
STYLES = ['Archery', 'Two-Weapon']
COMBAT_STYLE_COLUMNS = ['ClassId', 'GroupId', 'Level', 'FeatureId', 'Data', 'DataGuid', 'Notes', 'Var1', 'Var2']


# What a feature amounts to for a character, shown after its name ([info Features].Uses): the
# numbers in braces are figured by the program from his level in the class and his ability
# modifiers. Each is the class_feature_effects.csv row of that class and effect, its words turned
# into the program's: (class, feature, [(effect, how the number shows)], text with {0}, {1} ...).
USES = [
    ('Paladin', 'Smite Evil', [('smite_evil_per_day', ''), ('smite_evil_attack', '+'), ('smite_evil_damage', '+')],
     '{0}/day, {1}/{2}'),
    ('Paladin', 'Lay on Hands', [('lay_on_hands', '')], '{0} hp/day'),
    # A paladin turns undead as a cleric three levels lower, as often as a cleric does.
    ('Paladin', 'Turn Undead', [(('Cleric', 'turn_undead_per_day'), ''), ('turn_undead_level', '')],
     '{0}/day, as a cleric of level {1}'),
    ('Cleric', 'Turn or Rebuke Undead', [('turn_undead_per_day', '')], '{0}/day'),
    ('Bard', 'Bardic Music', [('bardic_music_per_day', '')], '{0}/day'),
]
# Uses of several forms by level, written by the program's rules (class_feature_effects.csv
# gives the numbers where it has them; these functions check them).


def by_level(rows, text):
    """Forms of the uses from the highest level down: [(level, value)] -> "level>=10:... | ..."."""
    forms = []
    for index, (level, value) in enumerate(sorted(rows, reverse=True)):
        shown = text(value)
        forms.append(shown if index == len(rows) - 1 else 'level>=%d:%s' % (level, shown))
    return '|'.join(forms)


def effect_rows(effects, cls, key):
    rows = effects.get((cls, key))
    if not rows:
        sys.exit('%s: no %s in class_feature_effects.csv' % (cls, key))
    return rows


def effect_value(effects, cls, key, level=None):
    """The value of the effect's row at the level (its only row when none is given)."""
    rows = effect_rows(effects, cls, key)
    if level is None:
        if len(rows) != 1:
            sys.exit('%s %s: one row expected' % (cls, key))
        return rows[0][1]
    values = [value for at, value in rows if at <= level]
    if not values:
        sys.exit('%s %s: no row at level %d' % (cls, key, level))
    return values[-1]


def check_words(effects, cls, key, words):
    value = effect_value(effects, cls, key)
    if value != words:
        sys.exit('%s %s: %r, not %r' % (cls, key, value, words))


def charisma_to_saves(effects, cls, key):
    """Divine Grace and Dark Blessing: the Charisma bonus, when there is one, on every save."""
    check_words(effects, cls, key, 'Cha modifier')
    return 'Cha<=0:+0 on saves|{+Cha} on saves'


def ki_strike(effects):
    """Magic, then lawful, then adamantine: each level's kind with those before it."""
    rows = effect_rows(effects, 'Monk', 'unarmed_strike_ki')
    kinds = [value for _, value in sorted(rows)]
    return by_level([(level, ', '.join(kinds[:index + 1])) for index, (level, _) in enumerate(sorted(rows))],
                    lambda value: value)


def flurry(effects):
    """The attack modifier and the extra attacks of a flurry, form by form as either changes."""
    modifiers = effect_rows(effects, 'Monk', 'flurry_attack_modifier')
    extra = effect_rows(effects, 'Monk', 'flurry_extra_attacks')
    levels = sorted({level for level, _ in extra} |
                    {level for index, (level, value) in enumerate(modifiers)
                     if index == 0 or modifiers[index - 1][1] != value})
    forms = []
    for level in levels:
        modifier = int(effect_value(effects, 'Monk', 'flurry_attack_modifier', level))
        attacks = int(effect_value(effects, 'Monk', 'flurry_extra_attacks', level))
        forms.append((level, '%+d, %d extra attack%s' % (modifier, attacks, '' if attacks == 1 else 's')))
    return by_level(forms, lambda value: value)


def rage(effects):
    """Rage, greater and mighty: the bonuses and the rounds, 3 + the raised Constitution modifier."""
    forms = []
    for prefix in ('', 'greater_', 'mighty_'):
        level = effect_rows(effects, 'Barbarian', prefix + 'rage_str')[0][0]
        numbers = [int(effect_value(effects, 'Barbarian', prefix + 'rage_' + part)) for part in ('str', 'con', 'will', 'ac')]
        forms.append((level, '%+d Str, %+d Con, %+d Will, %+d AC, {%d+Con} rounds'
                      % tuple(numbers + [3 + numbers[1] // 2])))
    check_words(effects, 'Barbarian', 'rage_duration', '3 + Con modifier')
    return by_level(forms, lambda value: value)


def per_week(effects, cls, key):
    rows = effect_rows(effects, cls, key)
    return by_level(rows, lambda value: '%s/week' % value)


def bard_save(effects):
    return 'DC {10+level/2+Cha}'


def fascinate(effects):
    """One creature for each three levels begun (facts: "1 per 3 levels" from 1st)."""
    check_words(effects, 'Bard', 'fascinate_targets', '1 per 3 levels')
    return 'level<4:1 target, DC {10+level/2+Cha}|{(level+2)/3} targets, DC {10+level/2+Cha}'


def bonus_with_condition(effects, cls, key, text):
    value = effect_value(effects, cls, key)
    return text % int(value)


def stunning(effects):
    """A monk's stunning attacks: his monk level a day, one more per four levels of other classes;
    the save DC of the feat (feat_effects.csv: 10 + 1/2 level + Wis)."""
    check_words(effects, 'Monk', 'stunning_fist_uses', 'level')
    return '{level+other/4}/day, DC {10+HD/2+Wis}'


def monk_armor_class(effects):
    """The monk's armour class bonus unarmoured: his Wisdom bonus (if any) and the bonus of his
    level."""
    check_words(effects, 'Monk', 'ac_wis_bonus', 'Wis modifier')
    forms = []
    rows = effect_rows(effects, 'Monk', 'ac_bonus')
    bands = [(level, int(value)) for index, (level, value) in enumerate(rows)
             if index == 0 or rows[index - 1][1] != value]
    for level, bonus in sorted(bands, reverse=True):
        condition = 'level>=%d,' % level if level > rows[0][0] else ''
        forms.append('%sWis<=0:%+d|%s{+Wis+%d}' % (condition, bonus, condition.rstrip(',') + ':' if condition else '', bonus))
    return '|'.join(forms)


def canny_defense(effects):
    """The Intelligence bonus to the armour class, at most one point per duelist level."""
    return 'Int<=0:+0 AC|level<Int:+{level} AC|{+Int} AC'


# Name of the feature -> its uses, figured by the program; each from the facts where they have it.
SHOWN_USES = {
    'Bardic Knowledge': lambda e: (check_words(e, 'Bard', 'bardic_knowledge', 'level + Int modifier'), '{+level+Int}')[1],
    'Fascinate': fascinate,
    'Inspire Competence': lambda e: bonus_with_condition(e, 'Bard', 'inspire_competence', '%+d competence on one skill'),
    'Suggestion': bard_save,
    'Inspire Greatness': lambda e: bonus_with_condition(e, 'Bard', 'inspire_greatness',
                                                        '%+d Hit Dice (d10), +2 competence on attacks, +1 Fort'),
    'Inspire Heroics': lambda e: bonus_with_condition(e, 'Bard', 'inspire_heroics', '%+d morale on saves, +4 dodge AC'),
    'Mass Suggestion': bard_save,
    'Wild Empathy': lambda e: ([check_words(e, c, 'wild_empathy', 'level + Cha modifier') for c in ('Ranger', 'Druid')],
                               '{+level+Cha}')[1],
    'Stunning Fist': stunning,
    'Ki Strike': ki_strike,
    'Flurry of Blows': flurry,
    # The rules: 20 feet at 4th level, 10 more at every second level after, any distance at 20th.
    'Slow Fall': lambda e: 'level>=20:any distance|{level/2*10} ft.',
    # The rules: twice his monk level in hit points a day.
    'Wholeness of Body': lambda e: '{2*level} hp/day',
    'Diamond Soul': lambda e: (check_words(e, 'Monk', 'spell_resistance', 'level + 10'), 'SR {level+10}')[1],
    'Perfect Self': lambda e: 'DR %s' % effect_value(e, 'Monk', 'damage_reduction'),
    'Rage %d/day': rage,
    'Fast Movement': lambda e: '%+d ft.' % int(effect_value(e, 'Barbarian', 'fast_movement')),
    'Divine Grace': lambda e: charisma_to_saves(e, 'Paladin', 'divine_grace'),
    'Dark Blessing': lambda e: charisma_to_saves(e, 'Blackguard', 'dark_blessing'),
    'Aura of Courage': lambda e: bonus_with_condition(e, 'Paladin', 'aura_of_courage',
                                                      '%+d morale vs. fear, allies within 10 ft.'),
    'Remove Disease': lambda e: per_week(e, 'Paladin', 'remove_disease_per_week'),
    "Resist Nature's Lure": lambda e: bonus_with_condition(e, 'Druid', 'resist_natures_lure',
                                                           '%+d vs. spell-like abilities of fey'),
    'Canny Defense': canny_defense,
    'AC Bonus': monk_armor_class,
}
# The features of the monk's unarmed damage show the dice of his unarmed strike for his size
# ("=" puts them in the place of the name's number).
UNARMED_DAMAGE = 'Unarmed damage'
UNARMED_USES = '={unarmed}'

# Class features the class table of the facts leaves out, by level: the bard's music. The facts
# give the levels of those they have numbers for; the others' are the rules'.
MORE_FEATURES = {
    'Bard': [(1, 'Countersong'), (1, 'Fascinate', 'fascinate_targets'), (3, 'Inspire Competence', 'inspire_competence'),
             (6, 'Suggestion'), (9, 'Inspire Greatness', 'inspire_greatness'), (12, 'Song of Freedom'),
             (15, 'Inspire Heroics', 'inspire_heroics'), (18, 'Mass Suggestion')],
}

# A feat a class names both as its automatic feat and among the bonus feats it chooses from at
# that level (the monk's Stunning Fist at 1st) is his choice: the automatic row is the previous
# edition's rule. A feat whose uses a class gives (stunning_fist_uses) shows them in a feature of
# its own, while the character holds the feat.
FEAT_USES = {('Monk', 'stunning_fist_uses'): 'Stunning Fist'}


# The words of the effects' formulas and what the program figures them from.
FORMULA_WORDS = [(r'\b(?:paladin |bard |cleric )?level\b', 'level'), (r'\bCha modifier\b', 'Cha'), (r'\s*x\s*', '*'),
                 (r'\s+', '')]


def uses_formula(rows, cls, effect):
    """The program's formula of an effect: a word formula of its first row, or a number that grows
    by steady steps of levels from its first level ("1 + level/5"), checked against every row."""
    if not rows:
        sys.exit('%s: no %s in class_feature_effects.csv' % (cls, effect))
    first_level, first_value = rows[0]
    if not re.fullmatch(r'\d+', first_value):
        formula = first_value
        for pattern, word in FORMULA_WORDS:
            formula = re.sub(pattern, word, formula)
        if not re.fullmatch(r'[0-9A-Za-z+\-*/]+', formula) or re.search(r'[A-Za-z]+', formula.replace('level', '').replace('Cha', '')):
            sys.exit('%s %s: formula %r' % (cls, effect, first_value))
        return formula
    values = {level: int(value) for level, value in rows}
    changes = [level for level in sorted(values)[1:] if values[level] != values[level - 1]]
    step = changes[0] if changes else 0
    formula = str(values[first_level]) if not step else '%d+level/%d' % (values[first_level], step)
    for level, value in values.items():
        if (values[first_level] + (level // step if step else 0)) != value:
            sys.exit('%s %s: %d at level %d is not %s' % (cls, effect, value, level, formula))
    return formula


def feature_uses(effects):
    """Name -> uses text of the features of USES."""
    uses = {}
    for cls, name, parts, text in USES:
        numbers = []
        for effect, sign in parts:
            owner, key = effect if isinstance(effect, tuple) else (cls, effect)
            numbers.append('{%s%s}' % (sign, uses_formula(effects.get((owner, key), []), owner, key)))
        uses[name] = text.format(*numbers)
    return uses


def read_effects(argv=None):
    """(class, feature) -> [(level, value)] of class_feature_effects.csv, by level."""
    effects = {}
    for row in facts.read_csv('class_feature_effects.csv', argv):
        effects.setdefault((row['class'], row['feature']), []).append((int(row['level']), row['value'].strip()))
    for rows in effects.values():
        rows.sort(key=lambda r: r[0])
    return effects


def items(cell):
    return [part.strip() for part in cell.split(';') if part.strip()]


def template(text):
    """(name, number, grows): 'Sneak attack +3d6' -> ('Sneak attack +%dd6', 3, True); an
    ordinal counts features that add up: 'Favored enemy (2nd)' -> ('Favored enemy (#%d)', 2,
    False); 'Evasion' -> ('Evasion', None, False). A '%' of the facts stays literal."""
    text = text.replace('%', '%%')
    match = re.search(r'(\d+)(st|nd|rd|th)\b', text)
    if match:
        return text[:match.start()] + '#%d' + text[match.end():], int(match.group(1)), False
    match = re.search(r'\d+', text)
    if match:
        return text[:match.start()] + '%d' + text[match.end():], int(match.group(0)), True
    return text, None, False


def enemy_kinds(argv=None):
    """[Id, Name] rows of the favored enemies chosen by subtype, checked against the facts."""
    known = set()
    for name, column in (('monsters.csv', 'subtypes'), ('races.csv', 'subtypes')):
        for row in facts.read_csv(name, argv):
            for subtype in items(row[column]):
                known.add((row['type'].strip().lower(), subtype.lower()))
    kinds = []
    for kind, subtypes in ENEMY_SUBTYPES:
        for subtype in subtypes:
            if (kind.lower(), subtype.lower()) not in known:
                sys.exit('no %s of subtype %s in the facts' % (kind, subtype))
            kinds.append([FIRST_ENEMY_ID + len(kinds), '%s (%s)' % (kind, subtype)])
    return kinds


def main(argv=None):
    classes = facts.read_csv('classes.csv', argv)
    levels = facts.read_csv('class_levels.csv', argv)
    by_class = {}
    for row in levels:
        by_class.setdefault(row['class'], []).append(row)

    constant = {name.lower(): facts.fixed(c) for name, c, _, _ in gen_constant_rows.FEATURES}
    features = {}  # name -> [guid, group, type]
    groups = {}
    # The group of each growing feature by its text without numbers: the monk's "Unarmed damage
    # 1d8" takes the place of his "Unarmed damage 1d6" though the two are records of their own.
    growing_groups = {}
    numbered_count = [0]

    def feature(name, numbered, kind=0):
        key = name.lower()
        if key in constant:
            return constant[key]
        if key not in features:
            group = 0
            if numbered:
                # Every growing feature counts, so that the groups of the others keep their numbers.
                numbered_count[0] += 1
                growing = re.sub(r'\d+', '#', key)
                if name == RAGE:
                    group = GROUP_RAGE
                elif growing in growing_groups:
                    group = growing_groups[growing]
                    # The group is named for all its records.
                    groups[group] = re.sub(r'\d+', '#', name.replace('%d', '#').replace('%%', '%'))
                else:
                    group = FIRST_GROUP + numbered_count[0] - 1
                growing_groups.setdefault(growing, group)
                groups.setdefault(group, name.replace('%d', '#').replace('%%', '%'))
            features[key] = [facts.guid('feature', name), name, group, kind]
        return features[key][0]

    effects = read_effects(argv)
    feat_guids = gen_feats.feat_guids(argv)

    def acting(name, key, kind):
        """A growing feature that acts: its own GUID and group, apart from the shown-only one
        of the same text."""
        if key not in features:
            group = ACTING_FIRST_GROUP + len([g for g in groups if g >= ACTING_FIRST_GROUP])
            groups.setdefault(group, name.replace('%d', '#').replace('%%', '%'))
            features[key] = [facts.guid('feature', key), name, group, kind]
        return features[key][0]

    def granted_feat(name):
        guid = feat_guids.get(name.lower())
        if guid is None:
            sys.exit('class_feature_effects.csv grants %s, which is no feat' % name)
        return guid

    # The feats a class chooses its bonus feats from, by class and level.
    choices = {}
    for (cls_name, kind_name), rows in effects.items():
        if kind_name == 'bonus_feat_choice':
            for level, value in rows:
                choices.setdefault((cls_name, level), set()).update(items(value.lower()))

    def automatic_feats(cls_name):
        """The class's automatic feats, but those it chooses at their level."""
        return [(level, feat) for level, feat in effects.get((cls_name, 'automatic_feat'), [])
                if feat.lower() not in choices.get((cls_name, level), set())]

    granted = set()
    # Divine Grace and the granted feats are the features of these names wherever they stand.
    for (cls_name, kind_name), rows in effects.items():
        if kind_name in CHARISMA_TO_SAVES:
            feature(CHARISMA_TO_SAVES[kind_name], False, TYPE_CHARISMA_TO_SAVES)
        if kind_name == 'automatic_feat':
            for _, feat in automatic_feats(cls_name):
                feature(feat, False, TYPE_FEAT)
                granted.add(feat.lower())

    # The combat styles: the choice, its options and the feats each option brings. Every group
    # has a named row: the Features page and the picker show a type-38 feature by its group's name.
    dynamic_rows = []
    dynamic_groups = {}
    style_choice = {}
    for (cls_name, kind_name), style_rows in effects.items():
        if kind_name != 'combat_style_feat':
            continue
        class_id = gen_classes.class_guid(cls_name)
        choice_group = facts.guid('feature group', '%s:%s' % (cls_name, COMBAT_STYLE))
        dynamic_groups[choice_group] = COMBAT_STYLE
        style_choice[cls_name] = (feature(COMBAT_STYLE, False, TYPE_CHOICE), choice_group)
        first = style_rows[0][0]
        for index, style in enumerate(STYLES):
            style_group = facts.guid('feature group', '%s:%s' % (cls_name, style))
            dynamic_groups[style_group] = '%s %s' % (style, COMBAT_STYLE)
            option = feature('%s %s' % (style, COMBAT_STYLE), False)
            dynamic_rows.append([class_id, choice_group, first, option, -1, style_group, '', -1, -1])
            for level, text in style_rows:
                feats = [f.strip() for f in text.split(' or ')]
                if len(feats) != len(STYLES):
                    sys.exit('%s %d: %s is no choice of %d feats' % (cls_name, level, text, len(STYLES)))
                dynamic_rows.append([class_id, style_group, level, feature(feats[index], False, TYPE_FEAT), -1,
                                     granted_feat(feats[index]), '', -1, -1])

    content = gen_class_skills.Content()

    def skill_rows(guid, level, special):
        found = []
        for skill_name, bonus in SKILL_BONUSES.get(special, []):
            skill = content.skill(skill_name)
            if skill is None:
                sys.exit('%s: %s is no skill' % (special, skill_name))
            key = '%s:%s' % (special.lower(), skill_name.lower())
            if key not in features:
                features[key] = [facts.guid('feature', key), special, 0, TYPE_SKILL]
            # A sub-skill stands for itself: the rules engine finds its skill.
            target = skill[1] if skill[1] != facts.NULL_GUID else skill[0]
            found.append([guid, level, features[key][0], -1, target, '', -1, bonus])
        return found

    rows = []
    for cls in classes:
        guid = gen_classes.class_guid(cls['name'])
        for language in items(cls['automatic_languages']):
            known = content.languages.get(language.lower())
            if known is None:
                sys.exit('%s: %s is no language' % (cls['name'], language))
            rows.append([guid, 1, feature(language, False, TYPE_LANGUAGE), -1, known, '', -1, -1])
        class_levels = sorted(by_class.get(cls['name'], []), key=lambda r: int(r['level']))
        formula = gen_classes.bonus_feat_formula(class_levels) != (0, 0)
        if cls['name'] in DOMAIN_CHOICES:
            level, count = DOMAIN_CHOICES[cls['name']]
            rows.append([guid, level, feature('Domains', False, TYPE_DOMAINS), count, facts.NULL_GUID, '', -1, -1])
        wisdom_shown = set()
        for level, _ in effects.get((cls['name'], 'ac_wis_bonus'), []):
            shown = WISDOM_TO_AC_SHOWN.get(cls['name'])
            if shown is not None:
                if not any(shown in items(r['special']) for r in class_levels if int(r['level']) == level):
                    sys.exit('%s %d: no %s in the class table' % (cls['name'], level, shown))
                wisdom_shown.add((level, shown))
            rows.append([guid, level, constant[WISDOM_TO_AC], -1, feature(shown, False) if shown else facts.NULL_GUID,
                         '', -1, -1])
        for level, feat in automatic_feats(cls['name']):
            rows.append([guid, level, feature(feat, False), -1, granted_feat(feat), '', -1, -1])
        for (effect_class, key), feat in FEAT_USES.items():
            if effect_class == cls['name']:
                level = effect_rows(effects, effect_class, key)[0][0]
                rows.append([guid, level, feature(feat, False), -1, granted_feat(feat), '', -1, -1])
        # The AC bonus of each level, checked against the text of the level.
        ac_levels = {}
        previous = 0
        for level, value in effects.get((cls['name'], 'ac_bonus'), []):
            if int(value) != previous:
                ac_levels[level] = int(value)
                previous = int(value)
        repeated = collections.Counter(special.lower() for level_row in class_levels
                                       for special in items(level_row['special']))
        for level_row in class_levels:
            level = int(level_row['level'])
            for special in items(level_row['special']):
                if special.lower() in granted or (level, special) in wisdom_shown:
                    continue  # granted above with its feat, or shown by the acting feature
                if cls['name'] in UNARMORED_AC:
                    name, value, grows = template(special)
                    if name == UNARMORED_AC[cls['name']]:
                        if ac_levels.pop(level, None) != value:
                            sys.exit('%s %d: %s is not the AC bonus of the effects' % (cls['name'], level, special))
                        # The pages show the text of the level; the variable row acts unseen.
                        key = '%s:%s' % (cls['name'].lower(), name.lower())
                        rows.append([guid, level, acting('%s %s' % (cls['name'], name), key, TYPE_VARIABLE), value,
                                     facts.NULL_GUID, '', VARIABLE_UNARMORED_AC, -1])
                if ARMOR_CLASS_BONUS.get(cls['name']) is not None:
                    name, value, grows = template(special)
                    if name == ARMOR_CLASS_BONUS[cls['name']]:
                        key = '%s:%s' % (cls['name'].lower(), name.lower())
                        rows.append([guid, level, acting(name, key, TYPE_ARMOR_CLASS), value, facts.NULL_GUID, '', -1, -1])
                        continue
                if NATURAL_ARMOR_BONUS.get(cls['name']) is not None:
                    name, value, grows = template(special)
                    if name == NATURAL_ARMOR_BONUS[cls['name']]:
                        rows.append([guid, level, feature(name, grows, TYPE_NATURAL_ARMOR), value, facts.NULL_GUID, '',
                                     -1, -1])
                        continue
                if INTELLIGENCE_TO_AC.get(cls['name']) == special:
                    # One feature: the acting one shows as the class's own, which its data names.
                    rows.append([guid, level, constant['intelligence bonus to ac'], -1, feature(special, False), '', -1, -1])
                    continue
                if special == COMBAT_STYLE and cls['name'] in style_choice:
                    choice, group = style_choice[cls['name']]
                    rows.append([guid, level, choice, -1, group, '', -1, 1])
                    continue
                if special == BONUS_FEAT:
                    if not formula:
                        rows.append([guid, level, feature('Bonus Feat', False, TYPE_BONUS_FEATS), 1, facts.NULL_GUID, '', -1, -1])
                    continue
                name, value, grows = template(special)
                if FAVORED_ENEMY.fullmatch(special):
                    # The shown-only record stays for the documents that name it.
                    feature(name, grows)
                    rows.append([guid, level, constant['favored enemies'], 1, facts.NULL_GUID, '',
                                 VARIABLE_FAVORED_ENEMIES, -1])
                    continue
                caster = BONUS_CASTER.fullmatch(special)
                if caster:
                    # The shown-only record stays for the documents that name it.
                    feature(name, grows)
                    rows.append([guid, level, constant['bonus caster level'],
                                 CASTER_KINDS[caster.group(1) and caster.group(1).lower()], facts.NULL_GUID, '', -1, -1])
                    continue
                # A feature of several levels ("Special ability" at 10th, 13th ...) counts one for
                # each, so that the pages show how many; -1 in the variable slots: the feature
                # sets no character variable.
                if value is None:
                    value = 1 if repeated[special.lower()] > 1 else -1
                rows.append([guid, level, feature(name, grows), value, facts.NULL_GUID, '', -1, -1])
                rows.extend(skill_rows(guid, level, special))
        for more in MORE_FEATURES.get(cls['name'], []):
            level, name = more[0], more[1]
            if len(more) > 2 and effect_rows(effects, cls['name'], more[2])[0][0] != level:
                sys.exit('%s %s: not at level %d in class_feature_effects.csv' % (cls['name'], name, level))
            if any(name.lower() in (t.lower() for t in items(r['special'])) for r in class_levels):
                sys.exit('%s %s: already in the class table' % (cls['name'], name))
            rows.append([guid, level, feature(name, False), -1, facts.NULL_GUID, '', -1, -1])
        if ac_levels:
            sys.exit('%s: AC bonus of levels %s has no text' % (cls['name'], sorted(ac_levels)))
        if cls['name'] in INTELLIGENCE_TO_AC:
            first = min([int(r['level']) for r in class_levels
                         if INTELLIGENCE_TO_AC[cls['name']] in items(r['special'])], default=None)
            if first is None:
                sys.exit('%s has no %s' % (cls['name'], INTELLIGENCE_TO_AC[cls['name']]))
            key = '%s:%s cap' % (cls['name'].lower(), INTELLIGENCE_TO_AC[cls['name']].lower())
            cap = acting('%s %s cap' % (cls['name'], INTELLIGENCE_TO_AC[cls['name']]), key, TYPE_VARIABLE)
            for level_row in class_levels:
                if int(level_row['level']) >= first:
                    rows.append([guid, int(level_row['level']), cap, int(level_row['level']), facts.NULL_GUID, '',
                                 VARIABLE_INTELLIGENCE_AC_CAP, -1])

    if ALIGNED_SPELLS.lower() not in features or features[ALIGNED_SPELLS.lower()][0] != facts.fixed('kFeatureAlignedSpells'):
        sys.exit('%s is no class feature of the GUID kFeatureAlignedSpells' % ALIGNED_SPELLS)
    guids = [f[0] for f in features.values()]
    if len(set(guids)) != len(guids) or set(guids) & set(constant.values()):
        sys.exit('two features share a GUID')
    for name in STACKING + list(SECOND_CLASS) + list(SECOND_CLASS.values()):
        if name.lower() not in features:
            sys.exit('%s is no class feature of the facts' % name)
    body = '-- The features of the class levels; growing features carry their number as data.\n'
    body += facts.insert('[info Features]', ['Guid', 'Name', 'Group', 'Type'], sorted(features.values(), key=lambda f: f[1]))
    body += '\n-- Features whose numbers from several classes add up, and those a second class gains in another form.\n'
    for name in STACKING:
        body += 'UPDATE [info Features] SET [Stacks] = 1 WHERE [Guid] = %s;\n' % facts.sql_text(features[name.lower()][0])
    for name, second in sorted(SECOND_CLASS.items()):
        body += 'UPDATE [info Features] SET [SecondClassFeatureId] = %s WHERE [Guid] = %s;\n' % (
            facts.sql_text(features[second.lower()][0]), facts.sql_text(features[name.lower()][0]))
    body += '\n-- What features amount to for a character: the numbers in braces are figured from his class level\n'
    body += '-- and ability modifiers.\n'
    uses_of = feature_uses(effects)
    for name, uses in SHOWN_USES.items():
        uses_of[name] = uses(effects)
    for key, record in features.items():
        if key.startswith(UNARMED_DAMAGE.lower()):
            uses_of[record[1]] = UNARMED_USES
    for name, uses in sorted(uses_of.items()):
        if name.lower() not in features:
            sys.exit('%s is no class feature of the facts' % name)
        body += 'UPDATE [info Features] SET [Uses] = %s WHERE [Guid] = %s;\n' % (
            facts.sql_text(uses), facts.sql_text(features[name.lower()][0]))
    body += '\n-- The groups of the growing features: a later level takes the place of the class\'s earlier one.\n'
    body += facts.insert('[lookup Feature Group]', ['Id', 'Name'], sorted(groups.items()))
    body += '\n'
    body += facts.insert('[info Class Features]', COLUMNS, rows)
    choices = {f[0] for f in features.values() if f[3] == TYPE_CHOICE}
    named = {row[1] for row in dynamic_rows} | {row[5] for row in dynamic_rows if row[3] in choices} | \
        {row[4] for row in rows if row[2] in choices}
    if named - set(dynamic_groups):
        sys.exit('dynamic groups without a name: %s' % sorted(named - set(dynamic_groups)))
    body += '\n-- The dynamic feature groups by name, as the Features page and the picker show them.\n'
    body += facts.insert('[info Dynamic Feature Groups]', ['Guid', 'Name'], sorted(dynamic_groups.items()))
    body += '\n-- The options of a choice among dynamic groups and the features each option brings.\n'
    body += facts.insert('[info Dynamic Class Features]', COMBAT_STYLE_COLUMNS, dynamic_rows)
    kinds = enemy_kinds(argv)
    body += '\n-- Favored enemies chosen by subtype, after the creature types.\n'
    body += facts.insert('[info Ranger Favored Enemy]', ['Id', 'Name'], kinds)
    path = facts.write_sql('class_features.sql', 'gen_class_features.py', body)
    print('%s: %d features, %d groups, %d class-level features, %d enemy kinds'
          % (path, len(features), len(groups), len(rows), len(kinds)))


if __name__ == '__main__':
    main()
