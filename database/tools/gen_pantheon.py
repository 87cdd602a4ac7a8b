#!/usr/bin/env python3
"""The bundled pantheon: [info God], [info God Domain] and the favoured weapons in
[info God Domain Feat].

The rules facts name no deities, so the pantheon is our own: one deity of each alignment, its
domains taken from domains.csv, and a favoured weapon from weapons.csv. Together the deities
cover every domain and every alignment, so a cleric of any alignment finds a deity (a cleric
worships a deity of its own alignment or one step away) and every domain has a deity.

The favoured weapon is stored as the customisation window stores it: under the War domain,
one row for Weapon Focus with the weapon and, for a martial or exotic weapon, one for the
proficiency. Taking the War domain offers that weapon to the cleric.

    python3 database/tools/gen_pantheon.py [--facts DIR]
"""

import sys

import facts
import gen_domains

# Alignment ids: sums of 1 lawful, 2 chaotic, 4 neutral, 8 good, 16 evil.
ALIGNMENT = {'LG': 9, 'NG': 12, 'CG': 10, 'LN': 5, 'N': 4, 'CN': 6, 'LE': 17, 'NE': 20, 'CE': 18}

# Name, alignment, domains, favoured weapon, a line about the deity.
PANTHEON = [
    ('Aurelan, the Shield of Dawn', 'LG', ['Law', 'Good', 'Protection', 'Sun', 'Glory', 'War'], 'Longsword',
     'Keeper of oaths and watchman of the morning, who stands between the weak and the dark.'),
    ('Mirethe of the Open Hand', 'NG', ['Good', 'Healing', 'Community', 'Plant', 'Repose'], 'Quarterstaff',
     'Healer of the roadside and tender of gardens and graves, who turns no one away.'),
    ('Sarvell the Unbound', 'CG', ['Chaos', 'Good', 'Liberation', 'Luck', 'Travel', 'War'], 'Rapier',
     'Breaker of chains and patron of wanderers, who wagers gladly on a good heart.'),
    ('Ostrak the Measurer', 'LN', ['Law', 'Knowledge', 'Rune', 'Artifice', 'Creation'], 'Warhammer',
     'Smith of laws and keeper of ledgers, for whom every made thing has its measure.'),
    ('Velka of the Turning Year', 'N', ['Animal', 'Earth', 'Water', 'Weather', 'Air', 'Plant'], 'Scimitar',
     'The wheel of the seasons, beast and stone, rain and wind, which favours no side.'),
    ('Quillon the Laughing Tide', 'CN', ['Chaos', 'Trickery', 'Charm', 'Madness', 'Travel'], 'Sword, Short',
     'Jester of the shifting sea, who loves a riddle, a lie well told and a sudden change.'),
    ('Drazhul the Iron Crown', 'LE', ['Law', 'Evil', 'War', 'Strength', 'Nobility'], 'Flail, Heavy',
     'Tyrant of the iron throne, who rules by fear and rewards obedience with power.'),
    ('Morwen of the Long Night', 'NE', ['Evil', 'Death', 'Darkness', 'Magic', 'Mind'], 'Sickle',
     'Whisperer in the dark hours, who trades forbidden secrets for the lives of others.'),
    ('Khargath the Ruin', 'CE', ['Chaos', 'Evil', 'Destruction', 'Fire', 'Scalykind', 'War'], 'Greataxe',
     'The burning end of things, worshipped by those who would see the world in ashes.'),
]

PROFICIENCY_FEAT = {'martial': 'kFeatMartialWeaponProf', 'exotic': 'kFeatExoticWeaponProf'}


def fail(message):
    sys.exit('gen_pantheon: ' + message)


def weapon_guid(name):
    fixed = {'Sword, Bastard': 'kWeaponBastardSword', 'Waraxe, Dwarven': 'kWeaponDwarvenWaraxe',
             'Urgrosh, Dwarven': 'kWeaponDwarvenUrgrosh', 'Unarmed Strike': 'kWeaponUnarmed',
             'Rapier': 'kWeaponRapier', 'Chain, Spiked': 'kWeaponSpikedChain', 'Whip': 'kWeaponWhip'}
    return facts.fixed(fixed[name]) if name in fixed else facts.guid('weapon', name)


def main(argv=None):
    domains = {row['domain'].strip(): row for row in gen_domains.domains(argv)}
    weapons = {row['name'].strip(): row for row in facts.read_csv('weapons.csv', argv)}
    gods, links, feats = [], [], []
    covered_domains, covered_alignments = set(), set()
    war = facts.fixed('kDomainWar')
    focus = facts.fixed('kFeatWeaponFocus')
    for name, alignment, names, weapon, line in PANTHEON:
        god = facts.guid('god', name)
        if alignment not in ALIGNMENT:
            fail('%s: alignment %r' % (name, alignment))
        covered_alignments.add(alignment)
        gods.append([god, name, ALIGNMENT[alignment], 0, 0, line])
        for domain in names:
            if domain not in domains:
                fail('%s: domain %r is not in the facts' % (name, domain))
            # A domain restricted to an alignment must suit the deity's own.
            flag = gen_domains.alignment_flag(domains[domain]['alignment_restriction'])
            if flag and not ALIGNMENT[alignment] & flag:
                fail('%s: domain %s does not suit %s' % (name, domain, alignment))
            covered_domains.add(domain)
            links.append([god, gen_domains.domain_guid(domain)])
        if weapon not in weapons:
            fail('%s: weapon %r is not in the facts' % (name, weapon))
        target = weapon_guid(weapon)
        feats.append([god, war, focus, target])
        category = weapons[weapon]['category'].strip()
        if category in PROFICIENCY_FEAT:
            feats.append([god, war, facts.fixed(PROFICIENCY_FEAT[category]), target])
    missing = sorted(set(domains) - covered_domains)
    if missing:
        fail('no deity has the domains %s' % ', '.join(missing))
    if covered_alignments != set(ALIGNMENT):
        fail('no deity of the alignments %s' % ', '.join(sorted(set(ALIGNMENT) - covered_alignments)))

    body = ('-- Deities of our own: one of each alignment (AlignmentId as in [info Alignment]); no\n'
            '-- deity bars an alignment or a race.\n')
    body += facts.insert('[info God]', ['Guid', 'Name', 'AlignmentId', 'RestrictedAlignment', 'RestrictedByRace',
                                        'HelpText'], gods)
    body += '\n-- The domains each deity grants.\n'
    body += facts.insert('[info God Domain]', ['GodId', 'DomainId'], links)
    body += ('\n-- Favoured weapons: under the War domain, Weapon Focus with the weapon and, for a martial\n'
             '-- or exotic weapon, the proficiency.\n')
    body += facts.insert('[info God Domain Feat]', ['GodId', 'DomainId', 'FeatId', 'WeaponId'], feats)
    path = facts.write_sql('pantheon.sql', 'gen_pantheon.py', body)
    print('%s: %d deities, %d domain links, %d weapon rows' % (path, len(gods), len(links), len(feats)))


if __name__ == '__main__':
    main()
