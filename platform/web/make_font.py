#!/usr/bin/env python3
"""The browser build's font: DejaVu Sans Bold cut down to the characters the
game can show, as WOFF2 (every browser engine the game runs on takes it).

  make_font.py FONT.ttf SOURCE_DIR OUT.woff2   writes the subset
  make_font.py --list SOURCE_DIR               prints the characters
  make_font.py --check OUT.woff2 TEXT_FILE...  fails unless the font has
                                               every character of the files

The characters: printable ASCII (every number, sign and message the game
formats is ASCII) and every other character written anywhere in the game's
code, so a label text someone adds with a new character brings it along.
The subset is checked against that list before it is written.
"""
import os
import re
import subprocess
import sys
import tempfile

# The folders whose code can put text on a label.
GAME_FOLDERS = ['platform', 'progress', 'levels', 'board', 'screens', 'maps', 'map2', 'practice', 'scenes',
                'devtools', 'app']


def characters(source):
    chars = {chr(c) for c in range(0x20, 0x7f)}
    for folder in GAME_FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(source, folder)):
            for name in files:
                if not name.endswith(('.cpp', '.h')):
                    continue
                with open(os.path.join(dirpath, name), encoding='utf-8') as f:
                    text = f.read()
                chars.update(c for c in text if ord(c) > 0x7f)
                # Characters written as escapes in string literals.
                chars.update(chr(int(h, 16)) for h in re.findall(r'\\[uU]([0-9a-fA-F]{4,8})', text))
    return ''.join(sorted(chars))


def missing(font_path, text):
    from fontTools.ttLib import TTFont
    cmap = TTFont(font_path).getBestCmap()
    return sorted({c for c in text if ord(c) >= 0x20 and ord(c) not in cmap})


def main():
    a = sys.argv[1:]
    if a and a[0] == '--list':
        sys.stdout.write(characters(a[1]) + '\n')
        return
    if a and a[0] == '--check':
        text = ''
        for p in a[2:]:
            with open(p, encoding='utf-8') as f:
                text += f.read()
        gone = missing(a[1], text)
        if gone:
            sys.exit('make_font.py: %s lacks %s' % (a[1], ' '.join('U+%04X %r' % (ord(c), c) for c in gone)))
        return
    font, source, out = a
    text = characters(source)
    with tempfile.TemporaryDirectory() as tmp:
        chars = os.path.join(tmp, 'chars.txt')
        with open(chars, 'w', encoding='utf-8') as f:
            f.write(text)
        part = os.path.join(tmp, 'font.woff2')
        # Hinting is for small sizes on old screens; labels are drawn large
        # into canvases and scaled, so its bytes buy nothing here.
        subprocess.run(['pyftsubset', font, '--text-file=' + chars, '--flavor=woff2', '--no-hinting',
                        '--desubroutinize', '--layout-features=kern,liga', '--output-file=' + part], check=True)
        gone = missing(part, text)
        if gone:
            sys.exit('make_font.py: %s has no glyph for %s' % (font, ' '.join('U+%04X' % ord(c) for c in gone)))
        with open(part, 'rb') as f:
            data = f.read()
    old = open(out, 'rb').read() if os.path.exists(out) else None
    if old != data:
        with open(out, 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
