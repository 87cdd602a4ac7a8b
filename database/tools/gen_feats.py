#!/usr/bin/env python3
"""Feats: [info Feat], one row per feat of the facts, and a row for every feat the program knows
by a constant that the facts do not hold. Requirements and bonuses are left to their own tables.

Facts: feats.csv.

    python3 database/tools/gen_feats.py [--facts DIR]
"""

import sys

import facts
import feat_benefits
import gen_help_texts

# [types Feat]. A feat of several kinds takes the first of this order: item creation and
# metamagic need spell casting, so they come before the rest.
TYPE_ORDER = [('item creation', 1), ('metamagic', 2), ('metapsionic', 5), ('epic', 3), ('psionic', 4),
              ('divine', 6), ('wild talent', 7), ('special', 8)]
GENERAL = 0

# The kinds of target the feat-target picker offers, by the facts' choice column: 1 weapons and
# attacks, 2 skills, 3 spell schools, 7 known spells, 8 feats (item creation). A domain or an
# option the picker has no list for is no target.
TARGETS = {'': 0, 'weapon': 1, 'skill': 2, 'spell school': 3, 'spell': 7, 'feat': 8, 'domain': 0, 'option': 0}
# Feats whose target the choice column does not tell: 3 spell schools, 6 psionic disciplines,
# 9 spell levels up to one above the highest castable, 10 spell levels below the highest known,
# 11 energy types, 12 item kinds. Weapon Finesse takes none under the revised rules the content
# ships (settings.sql, game style 1): it serves every light weapon and those of
# [info Weapon Finessable] at once.
TARGET_OF = {
    'Epic Spell Focus': 3,
    'Psionic Focus': 6,
    'Greater Psionic Focus': 6,
    'Improved Spell Capacity': 9,
    'Spell Knowledge': 10,
    'Energy Substitution': 11,
    'Additional Magic Item Space': 12,
}

# [types Feat Stacking]: 0 once, 1 again whatever the target, 2 again for another target.
ONCE, MULTIPLE, MULTIPLE_NO_TARGET = 0, 1, 2
MULTIPLE_TARGETS = MULTIPLE_NO_TARGET

# The feats the program knows by a constant, by their name in the facts.
FIXED = {
    'Armor Proficiency (Light)': 'kFeatArmorProfLight',
    'Armor Proficiency (Medium)': 'kFeatArmorProfMedium',
    'Armor Proficiency (Heavy)': 'kFeatArmorProfHeavy',
    'Exotic Weapon Proficiency': 'kFeatExoticWeaponProf',
    'Far Shot': 'kFeatFarShot',
    'Greater Weapon Focus': 'kFeatGreaterWeaponFocus',
    'Greater Weapon Specialization': 'kFeatGreaterWeaponSpecialization',
    'Improved Critical': 'kFeatImprovedCritical',
    'Improved Two-Weapon Fighting': 'kFeatImprovedTwoWeaponFighting',
    'Martial Weapon Proficiency': 'kFeatMartialWeaponProf',
    'Shield Proficiency': 'kFeatShieldProf',
    'Simple Weapon Proficiency': 'kFeatSimpleWeaponProf',
    'Skill Focus': 'kFeatSkillFocus',
    'Spell Focus': 'kFeatSpellFocus',
    'Two-Weapon Fighting': 'kFeatTwoWeaponFighting',
    'Weapon Finesse': 'kFeatWeaponFinesse',
    'Weapon Focus': 'kFeatWeaponFocus',
    'Weapon Specialization': 'kFeatWeaponSpecialization',
    'Multiattack': 'kFeatMultiAttack',
    'Multiweapon Fighting': 'kFeatMultiWeaponFighting',
    'Psionic Body': 'kFeatPsionicBody',
    'Additional Magic Item Space': 'kFeatAdditionalItemSpace',
    'Armor Skin': 'kFeatArmorSkin',
    'Automatic Quicken Spell': 'kFeatAutomaticQuickenSpell',
    'Automatic Silent Spell': 'kFeatAutomaticSilentSpell',
    'Automatic Still Spell': 'kFeatAutomaticStillSpell',
    'Devastating Critical': 'kFeatDevastatingCritical',
    'Efficient Item Creation': 'kFeatEfficientItemCreation',
    'Epic Prowess': 'kFeatEpicProwess',
    'Epic Skill Focus': 'kFeatEpicSkillFocus',
    'Epic Speed': 'kFeatEpicSpeed',
    'Epic Spell Focus': 'kFeatEpicSpellFocus',
    'Epic Weapon Focus': 'kFeatEpicWeaponFocus',
    'Epic Weapon Specialization': 'kFeatEpicWeaponSpecialization',
    'Extended Life Span': 'kFeatExtendedLifeSpan',
    'Ignore Material Components': 'kFeatIgnoreMaterialComponents',
    'Improved Spell Capacity': 'kFeatImprovedSpellCapacity',
    'Improved Spell Resistance': 'kFeatImprovedSpellResistance',
    'Improved Sneak Attack': 'kFeatImprovedSneakAttack',
    'Instant Reload': 'kFeatInstantReload',
    'Keen Strike': 'kFeatKeenStrike',
    'Overwhelming Critical': 'kFeatOverwhelmingCritical',
    'Perfect Multiweapon Fighting': 'kFeatPerfectMultiWeaponFighting',
    'Perfect Two-Weapon Fighting': 'kFeatPerfectTwoWeaponFighting',
    'Polyglot': 'kFeatPolyglot',
    'Tenacious Magic': 'kFeatTenaciousMagic',
    'Eschew Materials': 'kFeatEschewMaterials',
    'Greater Multiweapon Fighting': 'kFeatGreaterMultiWeaponFighting',
    'Greater Spell Focus': 'kFeatGreaterSpellFocus',
    'Greater Two-Weapon Fighting': 'kFeatGreaterTwoWeaponFighting',
    'Improved Multiattack': 'kFeatImprovedMultiAttack',
    'Improved Multiweapon Fighting': 'kFeatImprovedMultiWeaponFighting',
    'Rapid Reload': 'kFeatRapidReload',
    'Jack Of All Trades': 'kFeatJackOfAllTrades',
}

# One feat of the facts that the program knows as several, one per way to qualify: each
# replaces the facts row with a row of its own name.
SPLIT = {
    'Epic Spellcasting': [('Epic Spellcasting (Arcane)', 'kFeatEpicSpellCastingArcane'),
                          ('Epic Spellcasting (Nature)', 'kFeatEpicSpellCastingNature'),
                          ('Epic Spellcasting (Religion)', 'kFeatEpicSpellCastingReligion')],
    'Familiar Spell': [('Familiar Spell (Int)', 'kFeatFamiliarSpell_INT'),
                       ('Familiar Spell (Cha)', 'kFeatFamiliarSpell_CHA')],
}

# Feats the program knows by a constant that the facts do not hold:
# name, constant, type, stack type, target.
EXTRA = [
    ('Ambidexterity', 'kFeatAmbidexterity', GENERAL, ONCE, 0),
    ('Monkey Grip', 'kFeatMonkeyGrip', GENERAL, ONCE, 0),
    ('Spellcasting Prodigy', 'kFeatSpellCastingProdigy', GENERAL, ONCE, 0),
    ('Multidexterity', 'kFeatMultidexterity', GENERAL, ONCE, 0),
    ('Psionic Focus', 'kFeatPsionicFocus', 4, MULTIPLE_TARGETS, TARGET_OF['Psionic Focus']),
    ('Greater Psionic Focus', 'kFeatGreaterPsionicFocus', 4, MULTIPLE_TARGETS, TARGET_OF['Greater Psionic Focus']),
    ('Inner Strength', 'kFeatInnerStrength', 4, MULTIPLE, 0),
    ('Metacreative', 'kFeatMetacreative', 4, MULTIPLE, 0),
    ('Trigger Power', 'kFeatTriggerPower', 4, MULTIPLE_TARGETS, TARGETS['spell']),
    ('Cosmopolitan', 'kFeatCosmopolitan', GENERAL, ONCE, TARGETS['skill']),
    ('Education', 'kFeatEducation', GENERAL, ONCE, 0),
]

COLUMNS = ['Guid', 'Name', 'Type', 'StackType', 'Target']


def feat_type(cell):
    kinds = [part.strip().lower() for part in cell.split(';') if part.strip()]
    for kind, value in TYPE_ORDER:
        if kind in kinds:
            return value
    return GENERAL


def stack_type(feat):
    """A feat taken again for another target stacks per target (2); one taken again without a
    target the program picks, whether it adds up (Toughness) or is taken for another option
    (Ability Focus, for another special attack), may be taken again (1)."""
    if target_type(feat):
        return MULTIPLE_TARGETS
    if feat['multiple'].strip().lower() != 'yes':
        return ONCE
    return MULTIPLE


def target_type(feat):
    name = feat['name'].strip()
    return TARGET_OF.get(name, TARGETS[feat['choice'].strip().lower()])


def facts_feat_rows(feats):
    """(facts row, [info Feat] rows it gives) for every facts row that gives rows, in order: a
    repeated row of the same kind gives none, a feat known as several gives one row each."""
    out, seen = [], {}
    for feat in feats:
        name = feat['name'].strip()
        key = name.lower()
        kind = feat_type(feat['type'])
        target = target_type(feat)
        if key in seen:
            # The same feat again with the same kind differs only in how the facts spell a
            # prerequisite: one row is enough. A feat of another kind under the same name is
            # a feat of its own.
            if seen[key] == kind:
                continue
            guid = facts.guid('feat', '%s:%d' % (name, kind))
        elif name in FIXED:
            guid = facts.fixed(FIXED[name])
        else:
            guid = facts.guid('feat', name)
        seen.setdefault(key, kind)
        if name in SPLIT:
            out.append((feat, [[facts.fixed(constant), split_name, kind, stack_type(feat), target]
                               for split_name, constant in SPLIT[name]]))
            continue
        out.append((feat, [[guid, name, kind, stack_type(feat), target]]))
    return out


def feat_rows(feats):
    """The [info Feat] rows of the facts' feats and of the EXTRA feats, in order."""
    rows = [row for _, given in facts_feat_rows(feats) for row in given]
    names = {feat['name'].strip().lower() for feat in feats}
    for name, constant, kind, stack, target in EXTRA:
        if name.lower() in names:
            sys.exit('%s is in the facts now: map it in FIXED' % name)
        rows.append([facts.fixed(constant), name, kind, stack, target])
    return rows


def feat_guids(argv=None):
    """Feat name (lowercase) to the GUID of its first row, as main writes them."""
    guids = {}
    for row in feat_rows(facts.read_csv('feats.csv', argv)):
        guids.setdefault(row[1].lower(), row[0])
    return guids


def main(argv=None):
    feats = facts.read_csv('feats.csv', argv)
    rows = feat_rows(feats)
    guids = [row[0] for row in rows]
    if len(set(guids)) != len(guids):
        sys.exit('two feats share a GUID')
    missing = set(FIXED) - {f['name'].strip() for f in feats}
    if missing:
        sys.exit('constants of feats the facts do not hold: %s' % ', '.join(sorted(missing)))

    # Each feat's description, a short text of our own made from its facts.
    descriptions = {}
    for feat, given in facts_feat_rows(feats):
        for row in given:
            descriptions[row[0]] = gen_help_texts.feat_text(feat)
    kind_names = {value: kind for kind, value in TYPE_ORDER}
    # What each feat gives, from its numeric effects: the sheet prints it.
    effects = {}
    for effect in facts.read_csv('feat_effects.csv'):
        effects.setdefault(effect['feat'].strip().lower(), []).append(effect)
    benefits = {}
    for feat, given in facts_feat_rows(feats):
        for row in given:
            benefits[row[0]] = gen_help_texts.feat_benefit(feat, effects.get(feat['name'].strip().lower(), []))
    # Where the facts give no numbers, our own line of what the feat does.
    for row in rows:
        if not benefits.get(row[0]):
            benefits[row[0]] = feat_benefits.BENEFITS.get(row[1], '')
    unsaid = sorted({row[1] for row in rows if not benefits[row[0]]})
    if unsaid:
        sys.exit('feats without a benefit: %s' % ', '.join(unsaid))
    described = [row + [descriptions.get(row[0]) or gen_help_texts.feat_text(None, kind_names.get(row[2], 'general')),
                        benefits[row[0]]]
                 for row in rows]

    body = '-- Every feat of the facts; the feats the program knows by a constant keep their GUIDs. Description\n'
    body += '-- says what a feat needs, Benefit what it gives (its numbers, or a line of feat_benefits.py).\n'
    body += facts.insert('[info Feat]', COLUMNS + ['Description', 'Benefit'], described)
    path = facts.write_sql('feats.sql', 'gen_feats.py', body)
    print('%s: %d feats' % (path, len(rows)))


if __name__ == '__main__':
    main()
