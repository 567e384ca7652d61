#!/usr/bin/env python3
"""Packs art/*.svg for the browser build, so no picture is inside the wasm.

  pack_art.py ART_DIR FIRST_LIST SITE_DIR OUT_CPP

Writes SITE_DIR/art-0.json (the pictures of the map's first screen, listed
one file a line in FIRST_LIST: put inside index.html by site.cmake) and SITE_DIR/art-1.json
(every other picture: fetched while the map is shown), each a JSON object
from file name to SVG text, and OUT_CPP: every picture's size, its bundle,
and whether it is opaque, so the page never reads pixels back to find out.

A picture counts as opaque when its first drawn element is a rectangle
covering the whole picture in a fully opaque colour or gradient; any doubt
makes it not opaque, which costs blending only, never a wrong picture.
"""
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

SVG = '{http://www.w3.org/2000/svg}'


def number(v, default=0.0):
    try:
        return float(re.match(r'\s*(-?[0-9.]+)', v).group(1)) if v is not None else default
    except AttributeError:
        return default


def opaque_paint(paint, gradients):
    if paint is None or paint.strip() in ('none', 'transparent'):
        return False
    m = re.match(r'url\(#([^)]+)\)', paint.strip())
    if m:
        g = gradients.get(m.group(1))
        if g is None:
            return False
        stops = g.findall(SVG + 'stop')
        return bool(stops) and all(number(s.get('stop-opacity'), 1.0) >= 1.0 and
                                   opaque_paint(s.get('stop-color'), {}) for s in stops)
    return bool(re.fullmatch(r'#[0-9a-fA-F]{3}|#[0-9a-fA-F]{6}|rgb\([^)]*\)|[a-z]+', paint.strip()))


def is_opaque(root, w, h):
    gradients = {g.get('id'): g for g in root.iter() if g.tag in (SVG + 'linearGradient', SVG + 'radialGradient')}
    for el in root:
        if el.tag in (SVG + 'defs', SVG + 'title', SVG + 'desc', SVG + 'metadata'):
            continue
        if el.tag != SVG + 'rect' or el.get('transform') or el.get('clip-path') or el.get('mask'):
            return False
        if any(number(el.get(a), 1.0) < 1.0 for a in ('opacity', 'fill-opacity')):
            return False
        x, y = number(el.get('x')), number(el.get('y'))
        rw, rh = number(el.get('width')), number(el.get('height'))
        if x > 0 or y > 0 or x + rw < w or y + rh < h or number(el.get('rx')) > 0:
            return False
        return opaque_paint(el.get('fill', '#000'), gradients)
    return False


# A tall picture (the map) is also cut into tiles of TILE units of its
# height: each holds only the elements that reach into it (and MARGIN
# around), so a band on screen parses a fraction of the picture.
TILE = 300
MARGIN = 20


def y_extent(el):
    """The element's vertical extent in the picture's units; None: unknown."""
    tag = el.tag[len(SVG):] if el.tag.startswith(SVG) else el.tag
    ty = 0.0
    t = el.get('transform')
    if t:
        m = re.fullmatch(r'\s*translate\(\s*(-?[0-9.]+)(?:[ ,]+(-?[0-9.]+))?\s*\)\s*', t)
        if not m:
            return None
        ty = float(m.group(2) or 0)
    pad = number(el.get('stroke-width'), 0.0) / 2 + 1
    if tag == 'path':
        d = el.get('d', '')
        if re.search(r'[^MLCQZ0-9.,\s-]', d):
            return None  # relative or arc commands: not worked out here
        nums = [float(n) for n in re.findall(r'-?[0-9.]+', d)]
        ys = nums[1::2]
        if not ys or len(nums) % 2:
            return None
        lo, hi = min(ys), max(ys)
    elif tag == 'ellipse':
        lo, hi = number(el.get('cy')) - number(el.get('ry')), number(el.get('cy')) + number(el.get('ry'))
    elif tag == 'circle':
        lo, hi = number(el.get('cy')) - number(el.get('r')), number(el.get('cy')) + number(el.get('r'))
    elif tag == 'rect':
        lo, hi = number(el.get('y')), number(el.get('y')) + number(el.get('height'))
    else:
        return None
    return lo + ty - pad, hi + ty + pad


def tiles(text, w, h):
    """{(y0, y1): svg text} for a tall picture, else {}."""
    if h < 2 * w or h < 3 * TILE:
        return {}
    head = text[:text.index('>', text.index('<svg')) + 1]
    body = text[len(head):text.rindex('</svg>')]
    # Top-level elements, each kept whole, in their order.
    pieces = [m.group(0) for m in re.finditer(r'<defs>.*?</defs>|<[a-zA-Z]+[^>]*/>|<([a-zA-Z]+)[^>]*>.*?</\1>', body, re.S)]
    extents = [None if p.startswith('<defs') else
               y_extent(ET.fromstring('<svg xmlns="http://www.w3.org/2000/svg">' + p + '</svg>')[0]) for p in pieces]
    if ''.join(pieces) != body.strip():
        return {}  # more than a flat list of elements: kept whole
    out = {}
    for k in range(int((h + TILE - 1) // TILE)):
        y0, y1 = k * TILE - MARGIN, (k + 1) * TILE + MARGIN
        kept = [p for p, ext in zip(pieces, extents)
                if p.startswith('<defs') or ext is None or (ext[1] >= y0 and ext[0] <= y1)]
        out[(y0, y1)] = head + ''.join(kept) + '</svg>'
    return out


def main():
    art, first_list, site, out_cpp = sys.argv[1:5]
    with open(first_list, encoding='utf-8') as f:
        first = {line.strip() for line in f if line.strip() and not line.startswith('#')}
    # "map_bg.svg@7": tile 7 of a tall picture.
    first_tiles = {f for f in first if '@' in f}
    first -= first_tiles
    names = sorted(n for n in os.listdir(art) if n.endswith('.svg'))
    missing = (first | {f.split('@')[0] for f in first_tiles}) - set(names)
    if missing:
        sys.exit(f'pack_art.py: {first_list} names pictures that are not in art/: {", ".join(sorted(missing))}')
    bundles = [{}, {}]
    rows = []
    for n in names:
        with open(os.path.join(art, n), encoding='utf-8') as f:
            text = f.read()
        root = ET.fromstring(text)
        w, h = number(root.get('width')), number(root.get('height'))
        if w <= 0 or h <= 0:
            sys.exit(f'pack_art.py: {n} has no width and height on its root element')
        # Line breaks between elements carry nothing in these pictures.
        text = re.sub(r'>\s+<', '><', text.strip())
        b = 0 if n in first else 1
        cut = tiles(text, w, h)
        if cut:
            # The tiles on the first screen come first; the whole picture is
            # kept for any window no tile holds.
            for k, ((y0, y1), t) in enumerate(sorted(cut.items())):
                tb = 0 if f'{n}@{k}' in first_tiles else 1
                bundles[tb][f'{n}@{y0:g}:{y1:g}'] = t
                b = min(b, tb)
            bundles[1][n] = text
        else:
            bundles[b][n] = text
        rows.append(f'  {{"{n}", {float(w)!r}f, {float(h)!r}f, {b}, {"true" if is_opaque(root, w, h) else "false"}}},')
    os.makedirs(site, exist_ok=True)
    for i, b in enumerate(bundles):
        # "<\/" for "</": the same JSON, and the first bundle can stand inside
        # index.html's <script> element.
        data = json.dumps(b, separators=(',', ':'), ensure_ascii=False).replace('</', '<\\/')
        path = os.path.join(site, f'art-{i}.json')
        old = open(path, encoding='utf-8').read() if os.path.exists(path) else None
        if old != data:
            with open(path, 'w', encoding='utf-8') as f:
                f.write(data)
    cpp = ('// Generated by platform/web/pack_art.py from art/*.svg: do not edit.\n'
           '#include "platform/web/web_art.h"\n\n#include <cstring>\n\nnamespace eng {\nnamespace {\n'
           'const WebArt kArt[] = {\n' + '\n'.join(rows) + '\n};\n}  // namespace\n\n'
           'const WebArt* webArt(std::string_view file) {\n'
           '  for (const WebArt& a : kArt)\n    if (file == a.file) return &a;\n  return nullptr;\n}\n'
           '}  // namespace eng\n')
    old = open(out_cpp, encoding='utf-8').read() if os.path.exists(out_cpp) else None
    if old != cpp:
        os.makedirs(os.path.dirname(out_cpp), exist_ok=True)
        with open(out_cpp, 'w', encoding='utf-8') as f:
            f.write(cpp)


if __name__ == '__main__':
    main()
