"""Help topics of the character window's class, gear and magic pages: Features, Purchase, Equip,
God and Domains, Schools, Funds, Spells Known, Spells Prepared, Companions and Experience, for
characters and, where a monster of its monster class only has its own topic, for monsters.

Writes one page per topic into the game mode's help folder, beside the other pages' topics.

    python3 database/tools/gen_charclass_help.py
"""

import helppages

FEATURES = [
    'The Features page lists what the character has beyond its feats and skills. The box at the top '
    'chooses the kind of list: class features, special attacks, special qualities, racial features, '
    'template effects or the features its companions give.',
    'Class features are grouped by class; a feature gained more than once shows its count, and a '
    'feature that grows, such as a favoured enemy, shows its bonus. A row marked with a blank button '
    'is a choice still open: double-click it to choose. The buttons below the list open the choices '
    'a class or the race offers, with the number of choices left beside each.',
]

PURCHASE = [
    'The Purchase page buys and sells the character\'s gear. Choose a kind of item at the left '
    '(weapons, armour, shields, goods, magic items, art objects, gems); the list shows each item with '
    'its price for the character\'s size. Rows the purse cannot pay for are greyed.',
    'Masterwork buys the masterwork version, Override Size buys for another size, Humanoid prices '
    'armour as for a humanoid, and Proficient lists only what the character is proficient with. Add '
    'buys the selected item, Remove sells the selected possession back, Clear All sells everything. '
    'Buy/Sell for Free changes the inventory without touching the purse. New makes a magic item of '
    'your own and adds it.',
    'The inventory at the right lists the possessions by group; the check box tells whether an item '
    'is carried. Total Weight and Load count only carried items. A monster trades for free, keeps its '
    'coins as rows under Coins, and Generate rolls its treasure.',
]

EQUIP = [
    'The Equip page chooses which possessions are in use. Weapons and natural attacks are equipped '
    'in attack groups: each group is one way of attacking in a round, such as a longsword alone or a '
    'longsword and a light shield bash. Equip adds the selected item to the current group, Equip in '
    'New Group starts another group, Unequip takes it out, and Move Up and Move Down order the groups.',
    'One armour and one shield can be worn, two rings and one wondrous item for each place on the '
    'body. A weapon stays equipped while any group holds it. Details shows the selected entry\'s '
    'numbers; Flurry of Blows marks a monk\'s group as a flurry.',
]

GOD_DOMAINS = [
    'The God and Domains page chooses the deity the character worships and the domains it takes. '
    'Deities the character cannot worship are greyed: a deity accepts worshippers of its own '
    'alignment or one step from it, some bar an alignment, and a deity restricted by race is open '
    'only to the races that list it.',
    'Points shows the domains still to choose. A domain must be one the deity grants while '
    'Prerequisites Enabled is ticked; Allow Negative lets you take more domains than the class gives. '
    'A domain a class grants by itself stays. Taking the War domain asks for the deity\'s favoured '
    'weapon; removing it clears the weapon.',
]

SCHOOLS = [
    'The Schools page chooses a wizard\'s specialist school, or a psion\'s discipline, with its '
    'nickname. A specialist gives up prohibited schools: the page shows how many must be chosen, '
    'by the school\'s category and the game style, and lists the schools to prohibit.',
    'Choosing another school clears the prohibited schools. Showing the page never changes the '
    'character.',
]

FUNDS = [
    'The Funds page holds the character\'s coins: platinum (PP), gold (GP), silver (SP) and copper '
    '(CP) pieces. Type an amount under Add/Subtract and press Add or Subtract; a purse cannot hold '
    'more than the count allows, nor pay more than it has.',
    'Exchange changes coins of one kind into another at the rates of the rules (10 copper to 1 '
    'silver, 10 silver to 1 gold, 10 gold to 1 platinum); an exchange that would give no whole coin '
    'is not offered.',
]

SPELLS_KNOWN = [
    'The Spells Known page chooses the spells the active class knows, or, with Use Race Spells, the '
    'spells the race casts. The left list shows the spells the class may learn, by level; the boxes '
    'above it filter by class spells, domain spells or, for psionic classes, powers and combat modes.',
    'Buy with chooses how a spell is paid for: with a free spell of a level, with the character\'s '
    'funds, or for free. Spells Per Day and the counts of spells known follow the class, its level '
    'and its key ability. A wizard knows every cantrip; those cannot be removed.',
]

SPELLS_PREPARED = [
    'The Spells Prepared page fills the day\'s spell slots of the active class. The left list shows '
    'the spells the class can prepare; Add prepares the selected spell in a slot of its level, '
    'Remove frees the slot. A level whose slots are full fills the next higher level.',
    'Metamagic prepares a spell with metamagic feats, in the slot of its raised level. Add Extra '
    'fills a specialist\'s school slot or a cleric\'s domain slot, marked (s) and (d). Spells Per Day '
    'shows the slots of each level and those left.',
]

COMPANIONS = [
    'The Companions page chooses the creatures that serve the character: a familiar, a special '
    'mount, an animal companion, each only when a class grants it. The box at the top chooses the '
    'kind; the left list shows the creatures of that kind the character\'s level allows.',
    'Add takes the selected creature (a second of one kind replaces the first), Remove lets it go, '
    'and the name field renames it. Requirements shows what a creature asks of its master. The list '
    'comes from the monster documents; Clear Cache reads them again after you add monsters of your '
    'own.',
]

EXPERIENCE = [
    'The Experience page shows the character\'s experience points, the points the next level needs '
    'and the history of its levels, each with its class, hit point rolls and skill points.',
    'Adjust adds the typed amount to the experience points (a negative amount takes them away). A '
    'multiclass character whose classes are uneven shows Apply XP Penalty with the share it loses; '
    'while it is ticked, gains are cut by that share. Level Up opens the level-up dialog once the '
    'character has the points.',
    'Reroll HP rolls every hit die again. To set one roll by hand, select it in the history and press '
    'Adjust HP. User adds hit points of your own to the total.',
]

TOPICS = {
    5003: ('Features', FEATURES),
    5045: ('Monster Features', FEATURES),
    5007: ('Purchase', PURCHASE),
    5049: ('Monster Purchase', PURCHASE),
    5008: ('Equip', EQUIP),
    5050: ('Monster Equip', EQUIP),
    5009: ('God and Domains', GOD_DOMAINS),
    5051: ('Monster God and Domains', GOD_DOMAINS),
    5010: ('Schools and Disciplines', SCHOOLS),
    5011: ('Funds', FUNDS),
    5012: ('Spells Known', SPELLS_KNOWN),
    5013: ('Spells Prepared', SPELLS_PREPARED),
    5014: ('Companions', COMPANIONS),
    5016: ('Experience', EXPERIENCE),
}


if __name__ == '__main__':
    helppages.write_topics(TOPICS)
