#!/usr/bin/env python3
"""Skills a cleric domain makes class skills: [info Domain Skill].

Facts: domains.csv (the "Class skill: ..." part of the granted power), classes.csv (the
cleric's own class skills). Domain GUIDs come from gen_domains.py, skill and sub-skill GUIDs
from the rows of content/records.sql. A SkillId may name a skill or one sub-skill.

    python3 database/tools/gen_domain_skills.py [--facts DIR]
"""

import os
import re
import sys

import facts
import gen_domains

RECORDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'records.sql')


def skill_guids():
    """Names to GUIDs: "Bluff", and "Knowledge (Nature)" for sub-skills."""
    text = open(RECORDS, encoding='utf-8').read()
    skills, subs = {}, {}
    block = text[text.index('INSERT INTO [info Skill] '):]
    block = block[:block.index(';')]
    for guid, name in re.findall(r"\(\d+, '(\{[0-9a-f-]+\})', '([^']+)'", block):
        skills[name] = guid
    block = text[text.index('INSERT INTO [info Skill Sub] '):]
    block = block[:block.index(';')]
    names = {guid: name for name, guid in skills.items()}
    for parent, sub, name in re.findall(r"\('(\{[0-9a-f-]+\})', '(\{[0-9a-f-]+\})', '([^']+)'\)", block):
        subs['%s (%s)' % (names[parent], name)] = sub
    return skills, subs


def main(argv=None):
    skills, subs = skill_guids()
    cleric = next(c for c in facts.read_csv('classes.csv', argv) if c['name'].strip() == 'Cleric')
    own = {s.strip().lower() for s in cleric['class_skills'].split(';')}
    rows = []
    for row in facts.read_csv('domains.csv', argv):
        domain = gen_domains.domain_guid(row['domain'])
        for power in row['granted_power'].split(';'):
            power = power.strip()
            if not power.lower().startswith('class skill:'):
                continue
            for name in (n.strip() for n in power.split(':', 1)[1].split(',')):
                if name.lower().startswith('all '):
                    # Every sub-skill the cleric does not have as a class skill already: a
                    # domain given up takes back only what it gave.
                    parent = name[4:].strip()
                    for sub, guid in sorted(subs.items()):
                        if sub.startswith(parent + ' (') and sub.lower() not in own:
                            rows.append([domain, guid])
                elif name in subs:
                    rows.append([domain, subs[name]])
                elif name in skills:
                    rows.append([domain, skills[name]])
                else:
                    sys.exit('%s: unknown skill %r' % (row['domain'], name))
    body = facts.insert('[info Domain Skill]', ['DomainId', 'SkillId'], rows)
    path = facts.write_sql('domain_skills.sql', 'gen_domain_skills.py', body)
    print('%s: %d domain skills' % (path, len(rows)))


if __name__ == '__main__':
    main(sys.argv[1:])
