#!/usr/bin/env python3
"""Rows the race window's completing pages offer that no other generator ships: the roles a race
takes ([types Race Role]), the climates beyond the four of lookups.sql ([types Climate]) and
deities restricted by race ([info God] with RestrictedByRace set, their domains and favoured
weapons), which the Deities page lists for a race to take as its primary deities.

The rules facts name no roles and no deities: both are our own. Domains come from domains.csv
and must suit the deity's alignment; weapons from weapons.csv. A favoured weapon is stored as the
pantheon stores it: under the War domain, Weapon Focus with the weapon and, for a martial or
exotic weapon, the proficiency.

    python3 database/tools/gen_race_pages.py [--facts DIR]
"""

import sys

import facts
import gen_domains
import gen_pantheon

ROLES = ['Ambusher', 'Brute', 'Guardian', 'Leader', 'Mount', 'Scout', 'Servant', 'Skirmisher', 'Spellcaster',
         'Trickster']

# Ids after those of lookups.sql (0 Any, 1 Cold, 2 Temperate, 3 Warm).
CLIMATES = [(4, 'Underground'), (5, 'Aquatic'), (6, 'Extraplanar')]

# Name, alignment, domains, favoured weapon, a line about the deity. One for each core race
# that has a people of its own.
RACIAL_DEITIES = [
    ('Durnhal Stonefather', 'LG', ['Earth', 'Good', 'Law', 'Protection', 'War'], 'Waraxe, Dwarven',
     'Father of the deep halls, who tempered the first anvil and keeps the oaths of every clan.'),
    ('Aelithar of the Silver Bough', 'CG', ['Chaos', 'Good', 'Magic', 'Protection', 'War'], 'Longsword',
     'Singer beneath the moon-bright leaves, who guards the old woods and the arts of their folk.'),
    ('Pellwick the Tinker', 'NG', ['Good', 'Protection', 'Trickery', 'Artifice'], 'Hammer, Gnome Hooked',
     'Laughing maker of clever things, who hides his people from harm with a jest and a gadget.'),
    ('Brannoc Hearthwarden', 'LG', ['Good', 'Law', 'Protection', 'Community', 'War'], 'Sword, Short',
     'Keeper of the shire-gate and the warm hearth, who asks only that neighbours share their bread.'),
    ('Grashnak One-Eye', 'CE', ['Chaos', 'Evil', 'Destruction', 'Strength', 'War'], 'Axe, Orc Double',
     'The blood-red eye of the war-bands, who promises the strong the spoils of the weak.'),
]


def fail(message):
    sys.exit('gen_race_pages: ' + message)


def main(argv=None):
    domains = {row['domain'].strip(): row for row in gen_domains.domains(argv)}
    weapons = {row['name'].strip(): row for row in facts.read_csv('weapons.csv', argv)}
    roles = [[i, name] for i, name in enumerate(ROLES)]
    climates = [[i, name] for i, name in CLIMATES]
    gods, links, feats = [], [], []
    war = facts.fixed('kDomainWar')
    focus = facts.fixed('kFeatWeaponFocus')
    for name, alignment, names, weapon, line in RACIAL_DEITIES:
        god = facts.guid('god', name)
        if alignment not in gen_pantheon.ALIGNMENT:
            fail('%s: alignment %r' % (name, alignment))
        gods.append([god, name, gen_pantheon.ALIGNMENT[alignment], 0, 1, line])
        for domain in names:
            if domain not in domains:
                fail('%s: domain %r is not in the facts' % (name, domain))
            flag = gen_domains.alignment_flag(domains[domain]['alignment_restriction'])
            if flag and not gen_pantheon.ALIGNMENT[alignment] & flag:
                fail('%s: domain %s does not suit %s' % (name, domain, alignment))
            links.append([god, gen_domains.domain_guid(domain)])
        if weapon not in weapons:
            fail('%s: weapon %r is not in the facts' % (name, weapon))
        if 'War' in names:
            target = gen_pantheon.weapon_guid(weapon)
            feats.append([god, war, focus, target])
            category = weapons[weapon]['category'].strip()
            if category in gen_pantheon.PROFICIENCY_FEAT:
                feats.append([god, war, facts.fixed(gen_pantheon.PROFICIENCY_FEAT[category]), target])

    body = '-- The roles a race takes.\n'
    body += facts.insert('[types Race Role]', ['Id', 'Name'], roles)
    body += '\n-- Climates after the four of lookups.sql.\n'
    body += facts.insert('[types Climate]', ['Id', 'Name'], climates)
    body += ('\n-- Deities restricted by race: a character worships one only when the race lists it\n'
             '-- (AlignmentId as in [info Alignment]).\n')
    body += facts.insert('[info God]', ['Guid', 'Name', 'AlignmentId', 'RestrictedAlignment', 'RestrictedByRace',
                                        'HelpText'], gods)
    body += '\n-- The domains each of them grants.\n'
    body += facts.insert('[info God Domain]', ['GodId', 'DomainId'], links)
    body += '\n-- Favoured weapons under the War domain.\n'
    body += facts.insert('[info God Domain Feat]', ['GodId', 'DomainId', 'FeatId', 'WeaponId'], feats)
    path = facts.write_sql('race_pages.sql', 'gen_race_pages.py', body)
    print('%s: %d roles, %d climates, %d deities, %d domain links, %d weapon rows'
          % (path, len(roles), len(climates), len(gods), len(links), len(feats)))


if __name__ == '__main__':
    main()
