"""The seven texts of a race document (its Notes: Description, Combat, Special Attacks, Special
Qualities, Habitat/Society, Characters, Miscellaneous), written from what the facts hold of a
monster or a player race: names, numbers and short game terms, one entry to a line. A text the
facts say nothing about stays empty.

Used by gen_monsters.py and gen_races.py.
"""

ABILITIES = [('str', 'Strength'), ('dex', 'Dexterity'), ('con', 'Constitution'), ('int', 'Intelligence'),
             ('wis', 'Wisdom'), ('cha', 'Charisma')]


# Names the facts misspell (lower case), with the names they mean.
MISSPELT = {
    'paralyis': 'Paralysis',
}


def _items(cell):
    return [part.strip() for part in cell.split(';') if part.strip()]


def _spelt(cell):
    """The entries of a cell of names, each spelt as it is meant."""
    return [MISSPELT.get(item.lower(), item) for item in _items(cell)]


def _lines(*pairs):
    """'Label: value' for every pair whose value is not blank."""
    return '\n'.join('%s: %s' % (label, value.strip()) for label, value in pairs if value and value.strip())


def _kind(size, type_name, subtypes):
    kind = '%s %s' % (size.strip(), type_name.strip())
    subs = [s.strip() for s in subtypes.replace(',', ';').split(';') if s.strip()]
    return kind + (' (%s)' % ', '.join(subs) if subs else '')


def monster_texts(row, with_combat=True):
    """A monster's texts from its row of monsters.csv. with_combat false leaves the attacks out,
    for a race whose row is one of its members with class levels and their gear."""
    description = _kind(row['size'], row['type'], row['subtypes']) + '.'
    if row['alignment'].strip():
        description += '\n' + row['alignment'].strip()[0].upper() + row['alignment'].strip()[1:] + '.'
    combat = ''
    if with_combat:
        space_reach = ''
        if row['space'].strip() or row['reach'].strip():
            space_reach = '%s/%s' % (row['space'].strip() or '-', row['reach'].strip() or '-')
        combat = _lines(('Attack', row['attack']), ('Full Attack', row['full_attack']), ('Space/Reach', space_reach))
    habitat = _lines(('Environment', row['environment']), ('Organization', row['organization']),
                     ('Treasure', row['treasure']))
    characters = _lines(('Level Adjustment', row['level_adjustment']))
    miscellaneous = _lines(('Challenge Rating', row['challenge_rating']), ('Advancement', row['advancement']))
    return [description, combat, '\n'.join(_spelt(row['special_attacks'])), '\n'.join(_spelt(row['special_qualities'])),
            habitat, characters, miscellaneous]


def _signed(value):
    return '%+d' % value


def race_texts(race, ages):
    """A player race's texts from its row of races.csv and of race_ages.csv."""
    speeds = ['%s ft.' % race['base_speed'].strip()] + _items(race['other_speeds'])
    description = '%s.\nBase Land Speed: %s' % (_kind(race['size'], race['type'], race['subtypes']), ', '.join(speeds))
    adjustments = ['%s %s' % (_signed(int(race[key + '_adj'])), name) for key, name in ABILITIES
                   if race[key + '_adj'].strip() and int(race[key + '_adj']) != 0]
    combat = 'Ability Adjustments: %s' % (', '.join(adjustments) if adjustments else 'none')
    level_adjustment = race['level_adjustment'].strip()
    characters = _lines(('Favored Class', ', '.join(_items(race['favored_class']))),
                        ('Automatic Languages', ', '.join(_items(race['automatic_languages']))),
                        ('Bonus Languages', ', '.join(_items(race['bonus_languages']))),
                        ('Extra Skill Points per Level', race['extra_skill_points_per_level']),
                        ('Level Adjustment', _signed(int(level_adjustment)) if level_adjustment else ''))
    miscellaneous = ''
    if ages is not None:
        miscellaneous = _lines(('Adulthood', ages['adulthood'] + ' years'),
                               ('Middle Age', ages['middle_age'] + ' years'), ('Old', ages['old'] + ' years'),
                               ('Venerable', ages['venerable'] + ' years'),
                               ('Maximum Age', ages['maximum_age'] + ' years'))
    return [description, combat, '', '\n'.join(_items(race['racial_traits'])), '', characters, miscellaneous]
