"""Help topics of the character window's Skills, Feats, Templates and Languages pages, for
characters and for monsters of their monster class only.

Writes one page per topic into the game mode's help folder, beside the other pages' topics.

    python3 database/tools/gen_featpages_help.py
"""

import helppages

SKILLS = [
    'The Skills page lists every skill with the character\'s total, the kind of skill for the active '
    'class (Class, Cross Class or Prohibited), the key ability, whether it may be used untrained, the '
    'ranks, and the ability, racial, magic and other modifiers. A skill with kinds, such as Craft, '
    'opens to its kinds; the rows under a skill show the ranks bought in each class.',
    'Add buys one step of ranks in the active class: a rank of a class skill or half a rank of a '
    'cross-class skill for one point. Remove sells ranks of the active class only. Max Ranks buys up to '
    'the highest rank the levels allow, as far as the points go, or takes back what lies above it.',
    'Enforce Max stops buying at the maximum; Allow Negative buys with no points left. Pick Class Skills '
    'chooses the class skills a class lets its members pick.',
]
FEATS = [
    'The Feats page lists every feat with its kind and source at the left and the feats taken at the '
    'right. Points shows the feat points left (and the epic feat points after a slash); a class with '
    'bonus feats shows its own count beneath.',
    'Add takes the chosen feat with a feat point, Add Bonus with a bonus feat point of the active class; '
    'above 20th level Add Epic and Epic Bonus take epic feats. A feat taken for a weapon, skill or '
    'school asks for it first. Remove gives a feat back.',
    'While Feat Prerequisites Enabled is ticked, feats the character may not take are greyed; '
    'Requirements shows what a feat asks for, met in the text colour and unmet greyed.',
]
TEMPLATES = [
    'The Templates page lists every creature template at the left and the templates applied to the '
    'character at the right, in the order they were applied. Add applies the chosen template with all '
    'it changes; only the template applied last can be removed, so templates come off in the reverse '
    'order.',
    'While Prerequisites Enabled is ticked, templates the character does not qualify for are greyed; '
    'Requirements shows what a template asks for.',
]
LANGUAGES = [
    'The Languages page lists the languages the character may learn at the left and those it knows at '
    'the right. Points shows the bonus languages left, then the languages Speak Language still teaches.',
    'Without ranks in Speak Language a character learns only its race\'s languages and those its first '
    'class offers; with them, any language. Add learns with a bonus language, Add From Skill with a rank '
    'of Speak Language. Remove and Clear All forget languages and give the point back; languages known '
    'from before stay.',
]

# Page topics are 5000 + the page's help frame; a monster of its monster class only has its own.
TOPICS = {
    5004: ('Skills', SKILLS),
    5046: ('Monster Skills', SKILLS),
    5005: ('Feats and Templates', FEATS + TEMPLATES),
    5047: ('Monster Feats and Templates', FEATS + TEMPLATES),
    5006: ('Languages', LANGUAGES),
    5048: ('Monster Languages', LANGUAGES),
}


if __name__ == '__main__':
    helppages.write_topics(TOPICS)
