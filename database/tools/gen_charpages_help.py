"""Help topics of the character window's Bio, Notes, Stat Block and RK pages.

Writes one page per topic into the game mode's help folder (the help file's name without its
extension), beside the Stats page's topics. The bundled portraits the Bio page offers are drawn
by database/tools/portraits/draw_portraits.cpp into app/share/Portraits.

    python3 database/tools/gen_charpages_help.py
"""

import helppages

# Page topics are 5000 + the page's help frame.
TOPICS = {
    5002: ('Biography', [
        'The Bio page holds the character\'s and the player\'s names, hair and eyes, age, height and weight.',
        'Random rolls an age, a height or a weight by the race\'s dice; Linked rolls height and weight together. '
        'A stored value outside the race\'s range widens the range instead of being changed.',
        'Choose a portrait folder, then a picture; None leaves the character without one. Portraits are '
        '.jpg files in the folders under Portraits, such as PC, User and BST; add your own to User.',
    ]),
    5044: ('Monster Biography', [
        'The Bio page of a monster holds its name, gender and alignment, and its portrait.',
        'A monster whose race allows any alignment of one kind (any lawful, any good ...) offers only '
        'the alignments of that kind; a monster of a fixed alignment cannot change it here.',
    ]),
    5015: ('Notes', [
        'The Notes page keeps free texts about the character: its appearance, personality and background. '
        'Choose the kind of note above the text; what you typed is kept when you switch.',
    ]),
    5052: ('Monster Notes', [
        'The Notes page of a monster shows the texts of its race: description, combat and habitat. '
        'They are read here only; change them in the race editor.',
    ]),
    5018: ('Stat Block', [
        'The Stat Block page shows the character\'s statistics in the short form of a stat block, made '
        'anew each time the page is shown from the style sheet "Stat Block.xsl" of the xml folder.',
    ]),
    5053: ('Monster Stat Block', [
        'The Stat Block page shows the monster\'s statistics in the short form of a stat block, made '
        'anew each time the page is shown from the monsters\' style sheet "Stat Block.xsl".',
    ]),
    5017: ('Game Master', [
        'The RK page is the game master\'s overview of a character: the user adjustments of the abilities, '
        'initiative, saves, armor class and hit points, the sum of the ability scores and the value of the '
        'inventory in gold.',
        'Type a temporary adjustment of an ability to raise or lower it for a while; a Constitution change '
        'moves the hit points when the modifier changes.',
        'It counts the ability-score and hit-point rolls and the hand-entered hit-point adjustment, lists the '
        'spells bought with funds or gained free, and names every spell level at which more spells are known '
        'or prepared than allowed.',
    ]),
}


if __name__ == '__main__':
    helppages.write_topics(TOPICS)
