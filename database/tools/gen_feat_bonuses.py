#!/usr/bin/env python3
"""The fixed numbers a feat adds: [info Feat Bonuses], from feat_effects.csv.

A row's Type says what it changes (the ids of [lookup Feat Bonus Type]): 2, 3, 4 the Fortitude,
Reflex and Will saves, 5 initiative, 6 a skill (SkillId; none for the skill picked with the feat),
7 hit points, 8 an ability (Target: 0 Str to 5 Cha), 9 a character variable (Target). The rules
engine multiplies Data by the number of times the feat is taken.

Only effects without a condition become rows, and only those of a kind above: attack and damage
feats are worked out by the attack rules themselves, and the rest (conditional bonuses, damage
reduction, resistances, save DCs ...) stay in the feat's text. The generator lists them.

    python3 database/tools/gen_feat_bonuses.py [--facts DIR]
"""

import os
import sqlite3
import sys

import facts
import gen_feats

FORTITUDE, REFLEX, WILL, INITIATIVE, SKILL, HIT_POINTS, ABILITY, VARIABLE = 2, 3, 4, 5, 6, 7, 8, 9
SAVES = {'fortitude': FORTITUDE, 'reflex': REFLEX, 'will': WILL}
ABILITIES = {'str': 0, 'dex': 1, 'con': 2, 'int': 3, 'wis': 4, 'cha': 5}
# Character variables ([info Variable Names]): natural armour and bonus power points.
VARIABLE_NATURAL_ARMOR = 24
VARIABLE_BONUS_POWER_POINTS = 22


def unconditional(condition):
    """Whether a condition only notes stacking or a repeated taking (the first is exact), so the
    number always applies."""
    return not condition or condition == 'first time taken' or condition.startswith('stacks with ')


def content_database(files):
    """The rules database of the schema and the given content files, in memory."""
    db = sqlite3.connect(':memory:')
    for name in ['schema.sql'] + files:
        with open(os.path.join(facts.ROOT, 'database', name), encoding='utf-8') as f:
            db.executescript(f.read())
    return db


def skill_guids():
    """Skill name (lowercase) to (skill GUID, {sub-skill name (lowercase): sub-skill GUID})."""
    db = content_database(['content/records.sql'])
    skills = {name.lower(): (guid, {}) for guid, name in db.execute('SELECT [Guid], [NAME] FROM [info Skill]')}
    by_guid = {guid: subs for guid, subs in skills.values()}
    for guid, sub, name in db.execute('SELECT [Guid], [SubGuid], [NAME] FROM [info Skill Sub]'):
        by_guid[guid][name.lower()] = sub
    return skills


def skill_targets(name, skills):
    """The SkillId values a bonus to the named skill needs: the skill itself; for "Craft (Alchemy)"
    the sub-skill; for a skill only ever taken as one of its kinds (Perform) each kind."""
    name = name.strip()
    sub = None
    if name.endswith(')') and ' (' in name:
        name, sub = name[:-1].split(' (', 1)
    found = skills.get(name.lower())
    if found is None:
        sys.exit('no skill named %s' % name)
    guid, subs = found
    if sub is not None:
        if sub.lower() not in subs:
            sys.exit('no sub-skill %s of %s' % (sub, name))
        return [subs[sub.lower()]]
    return [subs[k] for k in sorted(subs)] if subs else [guid]


def feat_rows(effects, guids, skills):
    """([Id, Type, Target, SkillId, Data] rows, [(feat, why) left to text])."""
    rows, left = [], []
    for e in effects:
        feat = e['feat'].strip()
        modifies, target, value = e['modifies'].strip(), e['target'].strip(), e['value'].strip()
        condition = e['condition'].strip()
        guid = guids.get(feat.lower())
        if guid is None:
            sys.exit('feat_effects.csv names %s, which is no feat' % feat)
        if not unconditional(condition):
            left.append((feat, '%s %s %s (%s)' % (modifies, target, value, condition)))
            continue
        try:
            data = int(value)
        except ValueError:
            left.append((feat, '%s %s %s' % (modifies, target, value)))
            continue
        if modifies == 'save' and target.lower() in SAVES:
            rows.append([guid, SAVES[target.lower()], 0, facts.NULL_GUID, data])
        elif modifies == 'initiative':
            rows.append([guid, INITIATIVE, 0, facts.NULL_GUID, data])
        elif modifies == 'skill':
            if target == 'chosen':
                rows.append([guid, SKILL, 0, facts.NULL_GUID, data])
                continue
            for skill in skill_targets(target, skills):
                rows.append([guid, SKILL, 0, skill, data])
        elif modifies == 'hit_points':
            rows.append([guid, HIT_POINTS, 0, facts.NULL_GUID, data])
        elif modifies == 'ability' and target.lower() in ABILITIES:
            rows.append([guid, ABILITY, ABILITIES[target.lower()], facts.NULL_GUID, data])
        elif modifies == 'ac' and target == 'natural':
            rows.append([guid, VARIABLE, VARIABLE_NATURAL_ARMOR, facts.NULL_GUID, data])
        elif modifies == 'power_points':
            rows.append([guid, VARIABLE, VARIABLE_BONUS_POWER_POINTS, facts.NULL_GUID, data])
        else:
            left.append((feat, '%s %s %s' % (modifies, target, value)))
    return rows, left


def main(argv=None):
    effects = facts.read_csv('feat_effects.csv', argv)
    rows, left = feat_rows(effects, gen_feats.feat_guids(argv), skill_guids())
    body = '-- What each feat adds: Type 2-4 saves, 5 initiative, 6 skill (SkillId, none: the feat`s own pick),\n'
    body += '-- 7 hit points, 8 ability (Target), 9 character variable (Target); Data is per feat taken.\n'
    body += facts.insert('[info Feat Bonuses]', ['Id', 'Type', 'Target', 'SkillId', 'Data'], rows)
    path = facts.write_sql('feat_bonuses.sql', 'gen_feat_bonuses.py', body)
    print('%s: %d rows from %d effects' % (path, len(rows), len(effects)))
    if '--left' in (argv or sys.argv):
        for feat, why in left:
            print('left to the text: %s: %s' % (feat, why))


if __name__ == '__main__':
    main()
