"""The game mode's help folder: one HTML page per topic, written by the help generators.

Page topics are 5000 + the page's help frame.
"""

import os

import facts

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
HELP = os.path.join(ROOT, 'app', 'share', 'Help', 'ValtorHelp')


def write_topics(topics):
    """topics: {topic: (title, [paragraph, ...])}; each becomes <topic>.html."""
    for topic, (title, paragraphs) in sorted(topics.items()):
        body = '\n'.join('<p>%s</p>' % text for text in paragraphs)
        page = ('<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>%s</title></head>\n'
                '<body>\n<h1>%s</h1>\n%s\n</body></html>\n' % (title, title, body))
        with open(facts.output(os.path.join(HELP, '%d.html' % topic)), 'w', encoding='utf-8') as out:
            out.write(page)
