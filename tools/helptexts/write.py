#!/usr/bin/env python3
"""Writes the help and hint texts into data/help (German) and data/help/en (English) in the form
the program reads: Windows-1252, CRLF line ends. The sources here are UTF-8: <name>.de.txt and
<name>.en.txt. Poker's texts serve its three variants, which the program names nlpoker, plpoker and
slpoker. Run by `make data`."""
import os, sys
here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, '..', '..', 'data', 'help')
variants = {'poker': ['nlpoker', 'plpoker', 'slpoker'], 'pokeri': ['nlpokeri', 'plpokeri', 'slpokeri']}
for f in sorted(os.listdir(here)):
    if not f.endswith('.txt'):
        continue
    name, lang, _ = f.rsplit('.', 2)
    text = open(os.path.join(here, f), encoding='utf-8').read().replace('–', '-')
    lines = text.split('\n')
    while lines and lines[-1] == '':
        lines.pop()
    for written in variants.get(name, [name]):
        target = os.path.join(out, 'en' if lang == 'en' else '', written + '.txt')
        with open(target, 'wb') as w:
            w.write('\r\n'.join(lines).encode('cp1252'))
