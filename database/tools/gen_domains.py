#!/usr/bin/env python3
"""Cleric domains: [info Domain], one row per domain of the facts.

Facts: domains.csv (name, granted power, alignment restriction). The spells of the domains are
written by gen_spells.py, which takes the domain GUIDs from domain_guid below.

    python3 database/tools/gen_domains.py [--facts DIR]
"""

import sys

import facts

# Domains the program knows by a constant.
FIXED = {'War': 'kDomainWar'}

# Alignment ids are sums of flag bits: 1 lawful, 2 chaotic, 4 neutral, 8 good, 16 evil.
ALIGNMENTS = {'LG': 9, 'NG': 12, 'CG': 10, 'LN': 5, 'N': 4, 'CN': 6, 'LE': 17, 'NE': 20, 'CE': 18}
FLAG_BITS = [1, 2, 4, 8, 16]


def domain_guid(name):
    name = name.strip()
    if name in FIXED:
        return facts.fixed(FIXED[name])
    return facts.guid('domain', name)


def alignment_flag(restriction):
    """The bit that exactly the allowed alignments carry; 0 (any) when there is none.

    The program lets a character take a domain when its alignment id shares a bit with the
    flag, so only restrictions such as "any chaotic" fit; "any but evil" has no such bit and
    is shipped as 0."""
    restriction = restriction.strip()
    if not restriction:
        return 0
    allowed = set()
    for word in restriction.split('/'):
        if word.strip() not in ALIGNMENTS:
            sys.exit('unknown alignment %r' % word)
        allowed.add(ALIGNMENTS[word.strip()])
    for bit in FLAG_BITS:
        if {a for a in ALIGNMENTS.values() if a & bit} == allowed:
            return bit
    return 0


def domains(argv=None):
    return facts.read_csv('domains.csv', argv)


def main(argv=None):
    rows = []
    for row in domains(argv):
        name = row['domain'].strip()
        ability = '; '.join(part.strip() for part in row['granted_power'].split(';') if part.strip())
        rows.append([domain_guid(name), name, ability, alignment_flag(row['alignment_restriction'])])
    body = ('-- RequiredAlignmentFlag: the alignment flag bit a cleric must share (1 lawful, 2 chaotic,\n'
            '-- 8 good, 16 evil); 0 for any.\n')
    body += facts.insert('[info Domain]', ['Guid', 'Name', 'DomainAbility', 'RequiredAlignmentFlag'], rows)
    path = facts.write_sql('domains.sql', 'gen_domains.py', body)
    print('%s: %d domains' % (path, len(rows)))


if __name__ == '__main__':
    main(sys.argv[1:])
