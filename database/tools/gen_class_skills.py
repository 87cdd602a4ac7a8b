#!/usr/bin/env python3
"""Class skills: [info Class Skill Usability], one row per class and class skill (usability 1).

Facts: classes.csv (class_skills; the psion's discipline skills from class_skills_by_variant).
Classes by the GUIDs of gen_classes; skills, sub-skills and psion disciplines from the
hand-written content. "Craft (all)" and a skill without sub-skills give a row for the whole
skill (SubSkillId the null GUID); "Knowledge (Arcana)" a row for that sub-skill alone. A
discipline's skills are class skills of the psion of that discipline (SubId the discipline).
A class whose class skills are chosen by the player ("any 10 skills") gets no rows; a skill
name the content does not know is named on stderr.

    python3 database/tools/gen_class_skills.py [--facts DIR]
"""

import os
import re
import sqlite3
import sys

import facts
import gen_classes

NULL = facts.NULL_GUID
COLUMNS = ['ClassId', 'SubId', 'SkillId', 'SubSkillId', 'Usability']
CLASS_SKILL = 1


def items(cell, separator=';'):
    return [part.strip() for part in cell.split(separator) if part.strip()]


class Content:
    def __init__(self):
        db = sqlite3.connect(':memory:')
        for name in ('schema.sql', 'content/lookups.sql', 'content/tables.sql', 'content/records.sql'):
            with open(os.path.join(facts.ROOT, 'database', name), encoding='utf-8') as f:
                db.executescript(f.read())
        self.skills = {n.lower(): g for g, n in db.execute('SELECT [Guid], [NAME] FROM [info Skill]') if g != NULL}
        self.sub_skills = {(s, n.lower()): g for s, g, n in db.execute('SELECT [Guid], [SubGuid], [NAME] FROM [info Skill Sub]')}
        self.languages = {n.lower(): g for g, n in db.execute('SELECT [Guid], [Name] FROM [info Language]')}
        self.disciplines = {n.lower(): g for g, n in db.execute('SELECT [Guid], [NickName] FROM [info Psion Disciplines]')
                            if g != NULL}

    def skill(self, text):
        """'Knowledge (Arcana)' -> (skill, sub-skill or the null GUID); None when unknown."""
        match = re.fullmatch(r'(.+?)(?: \((.+)\))?', text.strip())
        skill = self.skills.get(match.group(1).lower())
        if skill is None:
            return None
        if match.group(2) is None or match.group(2).lower() == 'all':
            return skill, NULL
        sub = self.sub_skills.get((skill, match.group(2).lower()))
        return (skill, sub) if sub else None


def main(argv=None):
    content = Content()
    rows, unknown = [], []
    seen = set()

    def add(cls, sub_id, name):
        found = content.skill(name)
        if found is None:
            unknown.append('%s: %s' % (cls, name))
            return
        key = (gen_classes.class_guid(cls), sub_id) + found
        if key not in seen:
            seen.add(key)
            rows.append(list(key) + [CLASS_SKILL])

    for cls in facts.read_csv('classes.csv', argv):
        name = cls['name']
        for skill in items(cls['class_skills']):
            if skill.lower().startswith('any '):
                continue
            add(name, NULL, skill)
        # "Egoist: Autohypnosis, Balance, Heal / Kineticist: ..."
        for variant in items(cls['class_skills_by_variant'], '/'):
            nick, _, skills = variant.partition(':')
            discipline = content.disciplines.get(nick.strip().lower())
            if discipline is None:
                unknown.append('%s: discipline %s' % (name, nick.strip()))
                continue
            for skill in items(skills, ','):
                add(name, discipline, skill)

    for note in unknown:
        print('not held:', note, file=sys.stderr)
    body = '-- The class skills of every class; a psion discipline\'s own skills under its SubId.\n'
    body += facts.insert('[info Class Skill Usability]', COLUMNS, rows)
    path = facts.write_sql('class_skills.sql', 'gen_class_skills.py', body)
    print('%s: %d class skill rows (%d not held)' % (path, len(rows), len(unknown)))


if __name__ == '__main__':
    main()
