#!/usr/bin/env python3
"""Short help texts of our own, made from the rules facts: feats' descriptions and creature
templates' help texts (written by gen_feats.py and gen_templates.py through feat_text and
template_text), and the help texts of the skills, sub-skills, languages, spell schools and psionic
disciplines that content/records.sql holds, as updates of those rows by name.

Facts: skills.csv, languages.csv, spells.csv, powers.csv (feats.csv and templates.csv through the
other generators).

    python3 database/tools/gen_help_texts.py [--facts DIR]
"""

import os
import re

import facts

# Skills the program knows that the facts do not list.
EXTRA_SKILLS = {
    'Speak Language': 'Speak Language has no key ability. Each rank teaches one more language, '
                      'chosen on the Languages page with Add From Skill.',
    'Literacy': 'Literacy lets a character read and write the languages it speaks. Only a barbarian '
                'who is nothing else lacks it and may buy it, with one rank at most.',
}

ABILITY_NAMES = {'str': 'Strength', 'dex': 'Dexterity', 'con': 'Constitution', 'int': 'Intelligence',
                 'wis': 'Wisdom', 'cha': 'Charisma'}


def parts(cell):
    return [p.strip() for p in (cell or '').split(';') if p.strip()]


def joined(items):
    if len(items) <= 1:
        return ''.join(items)
    return ', '.join(items[:-1]) + ' and ' + items[-1]


def article(word):
    return ('an ' if word[:1].lower() in 'aeiou' else 'a ') + word


def sentence(text):
    text = text.strip()
    return text[0].upper() + text[1:] + ('' if text.endswith('.') else '.') if text else ''


# Needs the rules give a feat beyond its facts row (the facts leave them out).
EXTRA_FEAT_NEEDS = {'Improved Familiar': ['the ability to acquire a familiar']}
# "Cleave (Granted by Sylvan Scimitar)": a feat an item gives its wielder.
GRANTED_FEAT = re.compile(r'(.+) \(granted by (.+)\)', re.I)


# Items of the facts' needs that name nothing a character could have (a slip of the source).
NOTHING_SAID = {'not Martial Weapon Proficiency Output'}


def extra_feat_needs(name):
    return list(EXTRA_FEAT_NEEDS.get(name.strip(), []))


def feat_text(feat, kind_name=None):
    """A feat's description from its facts row (None: only its kind)."""
    if feat is None:
        text = sentence(article('%s feat' % (kind_name or 'general')))
        # A psionic feat asks for a psionic character, as the facts' psionic feats do.
        return text + (' Needs psionic.' if kind_name == 'psionic' else '')
    granted = GRANTED_FEAT.fullmatch(feat['name'].strip())
    if granted:
        return sentence('%s as the %s grants it to its wielder; never taken on its own' % granted.groups())
    kinds = parts(feat['type'])
    plain = [k for k in kinds if not k.endswith(' bonus')]
    bonus = [k[:-len(' bonus')] for k in kinds if k.endswith(' bonus')]
    out = [sentence(article('%s feat' % joined(plain or ['general'])))]
    if bonus:
        out.append(sentence('%s may take it as a bonus feat' % joined(['the ' + b for b in bonus])))
    needs = []
    needs += parts(feat['req_ability_scores'])
    needs += parts(feat['req_feats'])
    if feat['req_base_attack'].strip():
        needs.append('base attack bonus +%s' % feat['req_base_attack'].strip().lstrip('+'))
    needs += ['%s ranks' % p for p in parts(feat['req_skill_ranks'])]
    if feat['req_caster_level'].strip():
        needs.append('caster level %s' % feat['req_caster_level'].strip())
    needs += parts(feat['req_class_levels'])
    needs += ['casting %s' % p for p in parts(feat['req_spellcasting'])]
    needs += [p for p in parts(feat['req_other']) if p not in NOTHING_SAID] + extra_feat_needs(feat['name'])
    out.append(sentence('needs ' + '; '.join(needs)) if needs else 'Needs nothing beyond itself.')
    choice = feat['choice'].strip().lower()
    if choice and choice != 'option':
        out.append(sentence('it is taken for one %s' % choice))
    if feat['multiple'].strip().lower() == 'yes':
        if choice and choice != 'option':
            out.append('It may be taken again, each time for another %s.' % choice)
        elif feat['stacks'].strip().lower() == 'yes':
            out.append('It may be taken again; its effects add up.')
        else:
            out.append('It may be taken again.')
    step = feat['spell_level_increase'].strip()
    if step:
        out.append('A spell it changes takes a slot %s level%s higher.' % (step, '' if step in ('1', '+1') else 's'))
    epic = parts(feat['epic_bonus_feat_for'])
    if epic:
        out.append(sentence('epic bonus feat of ' + joined(epic)))
    return ' '.join(out)


ABILITY_SHORT = {'str': 'Strength', 'dex': 'Dexterity', 'con': 'Constitution', 'int': 'Intelligence',
                 'wis': 'Wisdom', 'cha': 'Charisma'}


def signed(value):
    """'2' -> '+2', '-4' -> '-4', '2d6' -> '+2d6'; other texts ('x2', '18-20', '+1 step') as given."""
    value = value.strip()
    if re.fullmatch(r'\d+(d\d+)?', value):
        return '+' + value
    return value


def effect_phrase(effect):
    """One numeric effect of feat_effects.csv as a phrase: '+2 on Listen checks'."""
    what = effect['modifies'].strip()
    target = effect['target'].strip()
    value = signed(effect['value'])
    kind = effect['bonus_type'].strip()
    typed = '' if kind in ('', 'untyped') else ' %s bonus' % kind
    target_text = {'chosen': 'the chosen skill', 'chosen weapon': 'the chosen weapon',
                   'chosen school': 'the chosen school'}.get(target, target)
    if what == 'skill':
        text = '%s%s on %s checks' % (value, typed, target_text)
    elif what == 'attack':
        if target in ('', 'all'):
            text = '%s%s on attack rolls' % (value, typed)
        elif target.startswith('chosen'):
            text = '%s%s on attack rolls with %s' % (value, typed, target_text)
        else:
            text = '%s%s on %s attack rolls' % (value, typed, target_text)
    elif what == 'damage':
        if target in ('melee', 'ranged'):
            text = '%s%s %s damage' % (value, typed, target)
        else:
            text = '%s%s damage%s' % (value, typed, ' with %s' % target_text if target else '')
    elif what == 'crit_range':
        text = 'threat range %s%s' % (value, ' with %s' % target_text if target else '')
    elif what == 'ability':
        text = '%s%s to %s' % (value, typed, ABILITY_SHORT.get(target.lower(), target_text))
    elif what == 'save':
        text = '%s%s on %s saves' % (value, typed, target_text) if target != 'all' else '%s%s on all saves' % (value, typed)
    elif what == 'ac':
        text = '%s%s to armor class' % (value, typed or (' %s' % target if target else ''))
    elif what == 'save_dc':
        text = '%s to the save DC of %s' % (value, target_text)
    elif what == 'hit_points':
        text = '%s hit points' % value
    elif what == 'initiative':
        text = '%s on initiative' % value
    elif what == 'speed':
        text = '%s%s to %s speed' % (value, typed, target_text)
    else:
        text = '%s %s%s' % (value, what.replace('_', ' '), ' (%s)' % target_text if target else '')
    condition = effect['condition'].strip()
    return text + (' (%s)' % condition if condition else '')


def feat_benefit(feat, effects):
    """What a feat gives, from its numeric effects (feat_effects.csv rows of the feat) and the
    slot a metamagic feat takes; empty when the facts give neither."""
    out = []
    if effects:
        out.append(sentence('; '.join(effect_phrase(e) for e in effects)))
    step = (feat or {}).get('spell_level_increase', '').strip() if feat else ''
    if step:
        out.append('A spell it changes takes a slot %s level%s higher.' % (step, '' if step in ('1', '+1') else 's'))
    return ' '.join(out)


def template_text(template):
    """A creature template's help text from its facts row."""
    name = template['name'].strip()
    out = []
    applies = parts(template['applies_to_types'])
    out.append(sentence('%s is a template for %s creatures' % (name, joined(applies).lower()) if applies
                        else '%s is a template for most creatures' % name))
    excluded = parts(template['excluded_types'])
    if excluded:
        out.append(sentence('not for %s creatures' % joined(excluded).lower()))
    least = parts(template.get('least_scores', '')) + parts(template.get('least_caster_level', ''))
    if least:
        out.append(sentence('the creature needs %s or more' % joined(least)))
    if template.get('needs', '').strip():
        out.append(sentence(template['needs'].strip()))
    if template['new_type'].strip():
        out.append(sentence('the creature becomes %s' % article(template['new_type'].strip().lower())))
    subtypes = parts(template['added_subtypes'])
    if subtypes:
        out.append(sentence('it gains the sub-type%s %s' % ('s' if len(subtypes) > 1 else '', joined(subtypes).lower())))
    if template['hit_die'].strip():
        out.append(sentence('its hit dice become %s' % template['hit_die'].strip()))
    if template.get('replaced', '').strip():
        out.append(sentence(template['replaced'].strip()))
    changes = []
    for key in ('str', 'dex', 'con', 'int', 'wis', 'cha'):
        value = template[key + '_adj'].strip()
        if value:
            changes.append('%s %s' % (key.capitalize(), value if value.startswith(('-', '+')) else '+' + value))
    if changes:
        out.append(sentence('abilities: ' + ', '.join(changes)))
    if template['natural_armor'].strip():
        out.append(sentence('natural armour %s' % template['natural_armor'].strip()))
    if template['damage_reduction'].strip():
        out.append(sentence('damage reduction %s' % '; '.join(parts(template['damage_reduction']))))
    special = parts(template['special_abilities'])
    if special:
        out.append(sentence('it gains %s' % joined(special)))
    if template['cr_adjustment'].strip():
        out.append(sentence('challenge rating %s' % '; '.join(parts(template['cr_adjustment']))))
    if template.get('cr_by_hd', '').strip():
        out.append(sentence('challenge rating by its hit dice: %s' % '; '.join(parts(template['cr_by_hd']))))
    if template.get('cr_by_animal_form', '').strip():
        out.append(sentence('it takes the hit dice of an animal form; challenge rating %s'
                            % '; '.join(parts(template['cr_by_animal_form']))))
    if template['level_adjustment'].strip():
        out.append(sentence('level adjustment +%s' % template['level_adjustment'].strip().lstrip('+')))
    return ' '.join(out)


# Skills the bundled database (content/records.sql) lets be tried untrained although the facts
# mark them trained only: the revised rules allow an untrained Craft or Perform check.
UNTRAINED_BY_REVISED_RULES = {'Craft', 'Perform'}


def skill_text(skill, synergy_from):
    name = skill['name'].strip()
    ability = ABILITY_NAMES.get(skill['key_ability'].strip().lower())
    out = [sentence('%s is a skill of %s' % (name, ability) if ability else '%s is a skill without a key ability' % name)]
    trained = skill['trained_only'].strip().lower() == 'yes' and name not in UNTRAINED_BY_REVISED_RULES
    out.append('Only trained characters use it.' if trained else 'It may be used untrained.')
    penalty = skill['armor_check_penalty'].strip().lower()
    if penalty == 'yes':
        out.append('The armour check penalty applies.')
    elif penalty == 'double':
        out.append('The armour check penalty applies twice.')
    if skill['has_subtypes'].strip().lower() == 'yes':
        out.append('Ranks are bought for one kind at a time.')
    targets = parts(skill['synergy_plus2_to_with_5_ranks'])
    if targets:
        out.append(sentence('5 ranks give +2 on %s' % joined(targets)))
    sources = synergy_from.get(name.lower(), [])
    if sources:
        out.append(sentence('5 ranks of %s give +2 on it' % joined(sources)))
    return ' '.join(out)


def sub_skill_text(skill, sub):
    ability = ABILITY_NAMES.get(skill['key_ability'].strip().lower())
    name = skill['name'].strip()
    return sentence('%s, one kind of %s%s; its ranks count for this kind alone'
                    % (sub, name, ' (%s)' % ability if ability else ''))


def language_text(language):
    name = language['name'].strip()
    out = []
    if language['secret'].strip().lower() == 'yes':
        out.append(sentence('%s is a secret language, taught only to its own' % name))
    elif language['written'].strip().lower() == 'yes' and language['alphabet'].strip():
        out.append(sentence('%s is written in the %s alphabet' % (name, language['alphabet'].strip())))
    else:
        out.append(sentence('%s is spoken only' % name))
    bonus = parts(language['class_bonus_language_for'])
    if bonus:
        out.append(sentence('%s may learn it as a bonus language' % joined(['the ' + b.lower() for b in bonus])))
    return ' '.join(out)


def level_in(levels, class_name):
    """The level of the class in a levels cell ("Sorcerer 2;Wizard 2"), else None."""
    for part in parts(levels):
        head, _, number = part.rpartition(' ')
        if head == class_name and number.isdigit():
            return int(number)
    return None


def first_by_level(rows, class_name, count=3):
    # Names with a comma of their own ("Charm, Psionic") would blur the list.
    ranked = sorted((level_in(r['levels'], class_name), r['name'].strip()) for r in rows
                    if level_in(r['levels'], class_name) is not None and ',' not in r['name'])
    return [name for _, name in ranked[:count]]


def school_text(school, spells):
    own = [s for s in spells if s['school'].strip() == school]
    wizard = [s for s in own if level_in(s['levels'], 'Wizard') is not None]
    subs = sorted({sub for s in own for sub in parts(s['subschool'])})
    out = []
    if school == 'Universal':
        out.append(sentence('Universal spells belong to no school; %d of them are in the bundled rules, '
                            '%d of them wizard spells' % (len(own), len(wizard))))
    else:
        out.append(sentence('%s is a school of magic with %d spells in the bundled rules, %d of them '
                            'wizard spells' % (school, len(own), len(wizard))))
    if subs:
        out.append(sentence('Its subschools: %s' % joined(subs)))
    examples = first_by_level(wizard, 'Wizard')
    if examples:
        out.append(sentence('Among its lowest spells: %s' % joined(examples)))
    return ' '.join(out)


def discipline_text(discipline, nickname, powers):
    own = [p for p in powers if p['discipline'].strip() == discipline]
    out = [sentence('%s is the discipline of the %s, with %d powers in the bundled rules'
                    % (discipline, nickname.lower(), len(own)))]
    listed = 'Psion (%s)' % nickname
    extra = [p for p in powers if level_in(p['levels'], listed) is not None]
    if extra:
        out.append(sentence('A psion of this discipline adds %d powers of its own to the psion list, among them %s'
                            % (len(extra), joined(first_by_level(extra, listed)))))
    return ' '.join(out)


def records_disciplines():
    """(name, nickname) of the disciplines that content/records.sql holds."""
    path = os.path.join(facts.ROOT, 'database', 'content', 'records.sql')
    with open(path, encoding='utf-8') as f:
        text = f.read()
    start = text.index('INSERT INTO [info Psion Disciplines] ')
    block = text[start:text.index(';', start)]
    return re.findall(r"\('\{[0-9a-f-]+\}', '([^']+)', '([^']+)'", block)


def update(table, name_column, name, text, extra=''):
    return 'UPDATE %s SET [HelpText]=%s WHERE [%s]=%s%s;\n' % (
        table, facts.sql_text(text), name_column, facts.sql_text(name), extra)


def main(argv=None):
    skills = facts.read_csv('skills.csv', argv)
    languages = facts.read_csv('languages.csv', argv)
    synergy_from = {}
    for skill in skills:
        for target in parts(skill['synergy_plus2_to_with_5_ranks']):
            synergy_from.setdefault(target.lower(), []).append(skill['name'].strip())
    body = '-- Help texts of the skills, their kinds and the languages of content/records.sql.\n'
    count = 0
    for skill in skills:
        name = skill['name'].strip()
        body += update('[info Skill]', 'NAME', name, skill_text(skill, synergy_from))
        count += 1
        for sub in parts(skill['subtypes']):
            body += update('[info Skill Sub]', 'NAME', sub, sub_skill_text(skill, sub),
                           ' AND [Guid] IN (SELECT [Guid] FROM [info Skill] WHERE [NAME]=%s)' % facts.sql_text(name))
            count += 1
    for name, text in EXTRA_SKILLS.items():
        body += update('[info Skill]', 'NAME', name, text)
        count += 1
    for language in languages:
        body += update('[info Language]', 'Name', language['name'].strip(), language_text(language))
        count += 1
    spells = [s for s in facts.read_csv('spells.csv', argv) if s['epic'].strip().lower() != 'yes']
    schools = []
    for spell in spells:
        school = spell['school'].strip()
        if school and school not in schools:
            schools.append(school)
    body += '\n-- Help texts of the schools and disciplines of content/records.sql.\n'
    for school in sorted(schools):
        body += update('[info Spell Schools]', 'Name', school, school_text(school, spells))
        count += 1
    powers = facts.read_csv('powers.csv', argv)
    for name, nickname in records_disciplines():
        body += update('[info Psion Disciplines]', 'Name', name, discipline_text(name, nickname, powers))
        count += 1
    path = facts.write_sql('help_texts.sql', 'gen_help_texts.py', body)
    print('%s: %d help texts' % (path, count))


if __name__ == '__main__':
    main()
