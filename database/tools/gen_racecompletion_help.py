"""Help topics of the race window's pages Climate & Role, Age, Ht., Wt., Deities, Proficiency,
Companion, Notes and Portrait (topic 5000 + 26 + the page's place in the page list).

Writes one page per topic into the game mode's help folder beside the other pages' topics.

    python3 database/tools/gen_racecompletion_help.py
"""

import helppages

TOPICS = {
    5032: ('Climate and Role', [
        'Choose the climates the race lives in and the roles it takes in an adventure. Each climate and role '
        'is taken once; one already taken is greyed in the list on the left until it is removed again.',
    ]),
    5037: ('Age, Height and Weight', [
        'The ages at which a member of the race becomes an adult, middle-aged, old and venerable. Each age '
        'is above the one before it: raising one pushes the later ones up. The maximum age adds the dice '
        'shown to the venerable age.',
        'A random height is the base height plus the height modifier; a random weight is the base weight plus '
        'the height modifier times the weight modifier. Heights and weights are stored when the race is saved.',
    ]),
    5038: ('Deities', [
        'Some deities are worshipped only by members of the races that name them. Add the race\'s primary '
        'deities from the deities restricted by race; click a deity to read about it.',
    ]),
    5039: ('Proficiency', [
        'Every member of the race is proficient with the automatic weapons and with the armor and shields '
        'ticked below them. Only base weapons are offered: a weapon that counts as another follows that one.',
        'The optional weapons are those the race\'s family may take as weapon proficiencies; choose the family '
        'on the Misc. page.',
    ]),
    5040: ('Companion', [
        'General: the kinds of companion the creature can be. Restrictions: what a master needs to take it as '
        'a companion of a kind, an alignment, a class level or a feat; a second restriction of the same kind '
        'and type replaces the first.',
        'Familiar Bonuses: what the creature grants its master as a familiar. A skill bonus names its skill; a '
        'class feature names the feature and, when its name holds a number, that number.',
    ]),
    5041: ('Race Notes', [
        'The race has seven texts: description, combat, special attacks, special qualities, habitat and '
        'society, the race as characters, and anything else. Choose the kind and type its text.',
    ]),
    5042: ('Race Portrait', [
        'Choose a folder of the Portraits folder and a picture in it. The picture chosen is the race\'s '
        'portrait; None chooses none.',
    ]),
}


if __name__ == '__main__':
    helppages.write_topics(TOPICS)
