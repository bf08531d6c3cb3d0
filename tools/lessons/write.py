#!/usr/bin/env python3
"""Writes the lesson files data/help/<game>t.txt (German) and data/help/en/<game>t.txt (English)
from the lesson scripts beside this file. A script line is one section:

    kind[params] | German text | English text | player's moves (";"-separated, may be empty)

Texts may use the placeholders of the lesson format (%1, %a, %n, ...). The player's moves go into
the file as "/>" comments, which the program skips and the lesson walk (tests, snapshot
generator) makes. Poker's lessons serve its three variants, which the program names nlpoker,
plpoker and slpoker (the lessons play No Limit). Windows-1252, CRLF line ends. Run by `make data`."""
import os

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, '..', '..', 'data', 'help')
variants = {'poker': ['nlpoker', 'plpoker', 'slpoker']}

for f in sorted(os.listdir(here)):
    if not f.endswith('.lesson'):
        continue
    game = f[:-len('.lesson')]
    files = {'de': [], 'en': []}
    for raw in open(os.path.join(here, f), encoding='utf-8'):
        line = raw.rstrip('\n')
        if not line.strip() or line.startswith(';'):
            continue
        parts = [p.strip() for p in line.split('|')]
        while len(parts) < 4:
            parts.append('')
        header, de, en, moves = parts[:4]
        # "tut@" names the snapshot after the section that loads it.
        de = de.replace('tut@', 'tut%d' % len(files['de']))
        en = en.replace('tut@', 'tut%d' % len(files['en']))
        for lang, text in (('de', de), ('en', en)):
            for bad in '#|/':
                assert bad not in text, (f, text)
            section = header + '#' + text
            for m in [m.strip() for m in moves.split(';') if m.strip()]:
                section += '\r\n/> ' + m + '\r\n'
            files[lang].append(section + '#')
    for lang, sections in files.items():
        for name in variants.get(game, [game]):
            target = os.path.join(out, 'en' if lang == 'en' else '', name + 't.txt')
            with open(target, 'wb') as w:
                w.write('\r\n'.join(sections).encode('cp1252') + b'\r\n')
