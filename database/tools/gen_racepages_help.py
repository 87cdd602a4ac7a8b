"""Help topics of the race window's pages (topic 5000 + 26 + the page's place in the page list).

Writes one page per topic into the game mode's help folder (the help file's name without its
extension), beside the character pages' topics.

    python3 database/tools/gen_racepages_help.py
"""

import helppages

TOPICS = {
    5026: ('Race Statistics', [
        'The Ability Score boxes hold the race\'s ability scores, not adjustments: an average member of the '
        'race has 10, so a race with +2 Strength holds 12 there and one with -2 Charisma holds 8. What a score '
        'lies above or below 10 is the racial adjustment a character of the race gets on his rolled or bought '
        'scores. A new race starts at 10 in each. Tick Nonability for an ability the creature lacks (its score '
        'is then 0).',
        'The page also holds the race\'s armor class bonuses by type, its saving throw bonuses with the good '
        'saves of its hit dice, and its favoured class with the school a favoured wizard takes.',
    ]),
    5027: ('Race Speed', [
        'The Speed page lists one speed per kind of movement. Choose the kind and the feet, then Add; only '
        'flying takes a manoeuvrability. A kind the race has already cannot be chosen again.',
    ]),
    5028: ('Race Skills', [
        'The Skills page marks the race\'s class skills with their racial bonuses, the ability a skill uses '
        'when it differs from the skill\'s own, and the skill points of its hit dice.',
    ]),
    5029: ('Race Feats', [
        'The Feats page lists the feats every member of the race has, and the extra feat points at first '
        'level and per level.',
    ]),
    5030: ('Available Feats', [
        'Some feats may only be taken by members of a race that offers them. The Available Feats page lists '
        'those feats and the ones this race offers.',
    ]),
    5031: ('Race Languages', [
        'Automatic languages are known by every member of the race; bonus languages are those a member may '
        'learn with a high Intelligence. A language known automatically is not offered as a bonus language.',
    ]),
    5033: ('Race Traits', [
        'The Misc. page holds the challenge rating, the level adjustment with the effective character level '
        '(hit dice plus level adjustment), the alignment, face or space and reach, the treasure the creature '
        'carries, and the race\'s category and family.',
        'Part and Chance treasure take a percentage beside the amount.',
    ]),
    5034: ('Advancement', [
        'The Advancement table lists ranges of hit dice with the size the creature has in each. A new range '
        'starts one hit die above the last one; removing a range closes the gap. The advancement class is '
        'the class whose levels the creature gains as it advances.',
    ]),
    5035: ('Natural Attacks', [
        'Natural attacks are grouped into up to eight attack groups, each one way the creature can attack in '
        'a round. The first natural attack of a group is its primary attack, the others secondary.',
    ]),
    5036: ('Special Abilities', [
        'Choose Special Attacks, Special Qualities or Other. A special attack or quality whose name has "%d" '
        'takes a number for each; type them before Add. Spell-like abilities open the spell picker (Edit '
        'changes them later); Spells asks for the class and caster level the creature casts as.',
        'Other holds free texts about the race.',
    ]),
}


if __name__ == '__main__':
    helppages.write_topics(TOPICS)
