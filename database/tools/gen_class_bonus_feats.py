#!/usr/bin/env python3
"""The feats a class may take with its bonus feats: [info Class Bonus Feats].

feats.csv marks the fighter's and the wizard's bonus feats in its type column ("fighter bonus",
"wizard bonus") and the psionic and metapsionic feats; psionic item creation feats are the item
creation feats that ask for psionic power. From these:

- Fighter and Eldritch Knight: the fighter bonus feats;
- Wizard: the wizard bonus feats;
- Psion: psionic, metapsionic and psionic item creation feats;
- Psychic Warrior: psionic and fighter bonus feats.

Epic feats are left out: epic bonus feats have their own list (epic_bonus_feat_for).

class_feature_effects.csv names the monk's bonus feats level by level (bonus_feat_choice: "Improved
Grapple;Stunning Fist" at 1st): those rows carry their level, so that the feats of one level are
one pick among them, and, where the condition says so, leave the prerequisites aside. The other
classes with bonus feats (soulknife and some prestige classes) name their feats one by one and get
none here.

    python3 database/tools/gen_class_bonus_feats.py [--facts DIR]
"""

import sys

import facts
import gen_classes
import gen_feats


def kinds(feat):
    return {part.strip() for part in feat['type'].split(';') if part.strip()}


def psionic_item_creation(feat):
    return 'item creation' in kinds(feat) and ('psionic' in feat['req_spellcasting'] or
                                               feat['req_other'].strip() == 'psionic')


CLASSES = {
    'Fighter': lambda k, f: 'fighter bonus' in k,
    'Eldritch Knight': lambda k, f: 'fighter bonus' in k,
    'Wizard': lambda k, f: 'wizard bonus' in k,
    'Psion': lambda k, f: bool(k & {'psionic', 'metapsionic'}) or psionic_item_creation(f),
    'Psychic Warrior': lambda k, f: bool(k & {'psionic', 'fighter bonus'}),
}


# The words of a bonus_feat_choice condition that take the prerequisites away.
NO_PREREQUISITES = 'prerequisites not needed'


def main(argv=None):
    feats = facts.read_csv('feats.csv', argv)
    class_names = {row['name'].strip() for row in facts.read_csv('classes.csv', argv)}
    guids = gen_feats.feat_guids(argv)
    rows = []
    for class_name, takes in CLASSES.items():
        if class_name not in class_names:
            sys.exit('gen_class_bonus_feats: %s is not a class' % class_name)
        count = 0
        for feat in feats:
            kind = kinds(feat)
            if 'epic' in kind or not takes(kind, feat):
                continue
            rows.append([gen_classes.class_guid(class_name), guids[feat['name'].strip().lower()], 0, 0])
            count += 1
        if count == 0:
            sys.exit('gen_class_bonus_feats: no bonus feats for %s' % class_name)
    for effect in facts.read_csv('class_feature_effects.csv', argv):
        if effect['feature'] != 'bonus_feat_choice':
            continue
        class_name = effect['class'].strip()
        if class_name not in class_names or class_name in CLASSES:
            sys.exit('gen_class_bonus_feats: %s chooses bonus feats of two lists' % class_name)
        choices = [name.strip() for name in effect['value'].split(';') if name.strip()]
        if len(choices) < 2:
            sys.exit('gen_class_bonus_feats: %s %s offers no choice' % (class_name, effect['level']))
        for name in choices:
            if name.lower() not in guids:
                sys.exit('gen_class_bonus_feats: %s is no feat' % name)
            rows.append([gen_classes.class_guid(class_name), guids[name.lower()], int(effect['level']),
                         1 if NO_PREREQUISITES in effect['condition'] else 0])
    body = '-- The feats each class may take with its bonus feats; those of a level are one pick among them.\n'
    body += facts.insert('[info Class Bonus Feats]', ['ClassId', 'FeatId', 'Level', 'NoPrerequisites'], rows)
    path = facts.write_sql('class_bonus_feats.sql', 'gen_class_bonus_feats.py', body)
    print('%s: %d rows' % (path, len(rows)))


if __name__ == '__main__':
    main()
