#!/usr/bin/env python3
"""Names the bonus dialogs of the customisation window offer: what an item bonus modifies
([lookup Magic Modify Type]), the kinds of feat bonus ([lookup Feat Bonus Type]) and the
character variables ([info Variable Names]): those a bonus can raise and those the rules engine reads.

Not from the rules facts: the ids are the ones the rules engine acts on, the names ours.

    python3 database/tools/gen_bonus_lookups.py
"""

import facts

# What an item bonus modifies. 4 (all saves) is split into 13, 14 and 15 when applied.
MODIFY_TYPES = [
    (0, 'Skill'),
    (1, 'Armor Class'),
    (2, 'Ability'),
    (4, 'All Saves'),
    (5, 'Initiative'),
    (6, 'Skills of Ability'),
    (7, 'All Skills'),
    (8, 'Attack'),
    (9, 'Speed Multiplier'),
    (10, 'Weapon Enhancement'),
    (12, 'Speed'),
    (13, 'Fortitude Save'),
    (14, 'Reflex Save'),
    (15, 'Will Save'),
    (16, 'Variable'),
]

# Kinds of feat bonus; 0 and 1 carry no bonus of their own.
FEAT_BONUS_TYPES = [
    (0, 'None'),
    (1, 'Special'),
    (2, 'Fortitude Save'),
    (3, 'Reflex Save'),
    (4, 'Will Save'),
    (5, 'Initiative'),
    (6, 'Skill'),
    (7, 'Hit Points'),
    (8, 'Ability'),
    (9, 'Variable'),
]

# Character variables the rules engine reads (DCharacter::kVariable...) and the bundled class
# features, feat bonuses and requirements set or ask for; each starts at 0. Every one has a name
# here, so no page, dialog or sheet shows a bare number for it.
VARIABLES = [
    (0, 'Base Attack Bonus'),
    (6, 'Favored Enemies'),
    (11, 'Fortitude Base Save'),
    (12, 'Reflex Base Save'),
    (13, 'Will Base Save'),
    (16, 'Die Size'),
    (18, 'Monk Unarmed Base Attack'),
    (21, 'Base Power Points'),
    (22, 'Bonus Power Points'),
    (23, 'Psionic Combat Modes'),
    (24, 'Natural Armor'),
    (32, 'Unarmored AC Bonus'),
    (57, 'Monk Levels for Unarmed Damage'),
    (58, 'Monk Levels for Unarmored Speed'),
    (59, 'Cap on Strength Bonus to AC'),
    (60, 'Cap on Constitution Bonus to AC'),
    (61, 'Cap on Intelligence Bonus to AC'),
    (62, 'Cap on Wisdom Bonus to AC'),
    (63, 'Cap on Charisma Bonus to AC'),
    (64, 'Extra Strength Bonus to AC'),
    (65, 'Extra Constitution Bonus to AC'),
    (66, 'Extra Intelligence Bonus to AC'),
    (67, 'Extra Wisdom Bonus to AC'),
    (68, 'Extra Charisma Bonus to AC'),
    (73, 'Monk Levels for Flurry of Blows'),
    (101, 'Rogue Special Abilities'),
    (2709, 'Exotic Weapon Penalty Relief'),
    (4001, 'Challenge Rating Adjustment'),
]


def main():
    body = facts.insert('[lookup Magic Modify Type]', ['Id', 'Name'], [list(r) for r in MODIFY_TYPES])
    body += facts.insert('[lookup Feat Bonus Type]', ['Id', 'Name'], [list(r) for r in FEAT_BONUS_TYPES])
    body += facts.insert('[info Variable Names]', ['Id', 'Name', 'InitialValue'], [[i, n, 0] for i, n in VARIABLES])
    path = facts.write_sql('bonus_lookups.sql', 'gen_bonus_lookups.py', body)
    print('%s: %d modify types, %d feat bonus types, %d variables'
          % (path, len(MODIFY_TYPES), len(FEAT_BONUS_TYPES), len(VARIABLES)))


if __name__ == '__main__':
    main()
