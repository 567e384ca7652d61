#!/usr/bin/env python3
"""Generate the pictures of the help and settings screens into art/.

The settings gear and panel parts (speaker, music note, vibrating phone,
switch), the guidance hand, the
glowing ring of the idle hint and the plate that carries a line of help.
Same look as the other generators: rounded shapes, soft outlines in a
darker shade of the fill, gentle highlights; plain SVG 1.1 for nanosvg, no
text, gradients with percentage coordinates.  Built on the shared drawing
helpers of tools/art/ (through gen_art.py).

Usage:  python3 tools/gen_art_guide.py [output_dir]
Standard library only.  Output is deterministic.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import gen_art as G  # noqa: E402
from gen_art import circle, ellipse, f, path, rect  # noqa: E402


# ---------------------------------------------------------------- round button base

def round_button(doc, top, bottom, rim, under):
    # The look of the pause and close buttons: soft shadow, rim, highlight.
    return "".join([
        ellipse(50, 93.12, 33, 6.16, fill="#2A1A10", fill_opacity=0.25),
        circle(50, 53, 44, fill=under),
        circle(50, 50, 44, fill=doc.lin([(0, top), (100, bottom)]), stroke=rim, stroke_width=3),
        ellipse(39, 25.8, 24.2, 11, fill="#FFFFFF", fill_opacity=0.45, transform="rotate(-15 50 50)"),
    ])


def cog(cx, cy, r_out, r_in, teeth, hole):
    # A gear outline: square-ish teeth with rounded feet, as one closed path.
    pts = []
    n = teeth * 4
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        r = r_out if i % 4 in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M " + " L ".join("%s %s" % (f(x), f(y)) for x, y in pts) + " Z"
    # the hole, drawn the other way round so it stays open
    d += " M %s %s A %s %s 0 1 0 %s %s A %s %s 0 1 0 %s %s Z" % (
        f(cx + hole), f(cy), f(hole), f(hole), f(cx - hole), f(cy), f(hole), f(hole), f(cx + hole), f(cy))
    return d


def gear(doc):
    o = [round_button(doc, "#C9B6F2", "#8E72D6", "#6A4FB0", "#6E56A8")]
    d = cog(50, 50, 29, 21, 8, 8.5)
    o.append(path(d, fill="#6A4FB0", fill_rule="evenodd", transform="translate(0 2)", fill_opacity=0.5))
    o.append(path(d, fill="#FFFFFF", fill_rule="evenodd", stroke="#6A4FB0", stroke_width=2,
                  stroke_linejoin="round"))
    return "".join(o)


# ---------------------------------------------------------------- settings panel parts

def speaker(doc, on):
    body = "#F29A3A" if on else "#A89C92"
    rim = "#B8641A" if on else "#786C62"
    o = [circle(50, 52, 44, fill="#2A1A10", fill_opacity=0.10)]
    o.append(path("M 20 40 L 34 40 L 52 24 Q 56 22 56 27 L 56 73 Q 56 78 52 76 L 34 60 L 20 60 "
                  "Q 16 60 16 56 L 16 44 Q 16 40 20 40 Z",
                  fill=doc.lin([(0, "#FFD48A" if on else "#D6CCC4"), (100, body)]), stroke=rim,
                  stroke_width=3, stroke_linejoin="round"))
    if on:
        for r, w in ((14, 5), (25, 5)):
            o.append(path("M %s %s A %s %s 0 0 1 %s %s" % (f(60 + r * 0.5), f(50 - r * 0.87), f(r), f(r),
                                                           f(60 + r * 0.5), f(50 + r * 0.87)),
                          fill="none", stroke=rim, stroke_width=w, stroke_linecap="round"))
    else:
        o.append(path("M 64 38 L 86 62 M 86 38 L 64 62", stroke="#C8463E", stroke_width=7,
                      stroke_linecap="round"))
    return "".join(o)


def _icon_colours(on):
    # (top, bottom, rim) of an icon's body: warm when on, stone grey when off
    return ("#FFD48A", "#F29A3A", "#B8641A") if on else ("#D6CCC4", "#A89C92", "#786C62")


def _off_cross(o):
    o.append(path("M 68 60 L 88 82 M 88 60 L 68 82", stroke="#C8463E", stroke_width=7, stroke_linecap="round"))


def music(doc, on):
    # Two beamed eighth notes.
    top, bottom, rim = _icon_colours(on)
    fill = doc.lin([(0, top), (100, bottom)])
    o = [circle(50, 52, 44, fill="#2A1A10", fill_opacity=0.10)]
    o.append(path("M 34 30 L 74 20 L 74 30 L 34 40 Z", fill=fill, stroke=rim, stroke_width=3,
                  stroke_linejoin="round"))
    for x, y in ((34, 34), (74, 24)):
        o.append(rect(x - 3, y, 6, 40 if x == 34 else 40, 3, fill=fill, stroke=rim, stroke_width=2.5))
    for cx, cy in ((26, 74), (66, 64)):
        o.append(ellipse(cx, cy, 11, 8.5, fill=fill, stroke=rim, stroke_width=3, transform="rotate(-20 %s %s)"
                         % (f(cx), f(cy))))
    if not on:
        _off_cross(o)
    return "".join(o)


def vibrate(doc, on):
    # A phone with a buzz on either side.
    top, bottom, rim = _icon_colours(on)
    o = [circle(50, 52, 44, fill="#2A1A10", fill_opacity=0.10)]
    o.append(rect(35, 18, 30, 62, 7, fill=doc.lin([(0, top), (100, bottom)]), stroke=rim, stroke_width=3))
    o.append(rect(40, 25, 20, 40, 3, fill="#FFFFFF", fill_opacity=0.55))
    o.append(circle(50, 72, 3, fill=rim))
    if on:
        for side in (-1, 1):
            x0 = 50 + side * 22
            x1 = 50 + side * 30
            o.append(path("M %s 34 L %s 42 L %s 50 L %s 58 L %s 66" % (f(x0), f(x1), f(x0), f(x1), f(x0)),
                          fill="none", stroke=rim, stroke_width=4, stroke_linecap="round",
                          stroke_linejoin="round"))
    else:
        _off_cross(o)
    return "".join(o)


def switch(doc, on):
    w, h = 220, 112
    top, bottom, rim = ("#8EE08A", "#3FAE4A", "#2E8A38") if on else ("#D8D0CA", "#A89C92", "#7E726A")
    o = [rect(6, 12, w - 12, h - 16, (h - 16) / 2, fill="#2A1A10", fill_opacity=0.22)]
    o.append(rect(6, 6, w - 12, h - 16, (h - 16) / 2, fill=doc.lin([(0, top), (100, bottom)]), stroke=rim,
                  stroke_width=4))
    o.append(rect(26, 14, w - 52, 20, 10, fill="#FFFFFF", fill_opacity=0.3))
    kx = w - 54 if on else 54
    o.append(circle(kx, 6 + (h - 16) / 2 + 3, 36, fill="#2A1A10", fill_opacity=0.2))
    o.append(circle(kx, 6 + (h - 16) / 2, 36, fill=doc.lin([(0, "#FFFFFF"), (100, "#F1E6D8")]), stroke=rim,
                    stroke_width=3))
    return "".join(o)


def note_plate(doc):
    w, h = 520, 120
    o = [rect(6, 12, w - 12, h - 16, 30, fill="#2A160C", fill_opacity=0.25)]
    o.append(rect(4, 4, w - 8, h - 14, 30, fill=doc.lin([(0, "#FFF8E8"), (100, "#F8E6C4")]), stroke="#D29A5A",
                  stroke_width=5))
    o.append(rect(18, 14, w - 36, h - 36, 22, fill="none", stroke="#FFFFFF", stroke_width=2.5,
                  stroke_opacity=0.6))
    return "".join(o)


# ---------------------------------------------------------------- guidance and hint

def hand(doc):
    # A friendly cartoon hand, index finger pointing up-left; the fingertip is
    # at (30, 22) of the 124 x 148 picture, where the game puts the cell.
    skin = doc.lin([(0, "#FFF4E6"), (100, "#F6D7B8")])
    rim = "#B07A4E"
    o = [ellipse(70, 138, 36, 7, fill="#2A1A10", fill_opacity=0.22)]
    finger = ("M 22 30 Q 22 14 34 14 Q 46 14 46 30 L 46 84 L 22 84 Z")
    body = ("M 46 62 Q 52 56 60 58 Q 68 52 76 56 Q 86 52 94 60 Q 104 62 104 76 L 104 100 "
            "Q 104 132 72 134 L 62 134 Q 40 132 32 110 L 16 82 Q 10 70 22 68 Q 30 66 36 76 L 46 84 Z")
    o.append(path(body, fill="#8A5A34", fill_opacity=0.25, transform="translate(3 4)"))
    o.append(path(body, fill=skin, stroke=rim, stroke_width=4, stroke_linejoin="round"))
    o.append(path(finger, fill=skin, stroke=rim, stroke_width=4, stroke_linejoin="round"))
    # knuckle creases and the nail
    for x in (60, 76, 92):
        o.append(path("M %s 62 L %s 74" % (f(x), f(x)), stroke=rim, stroke_width=3, stroke_linecap="round",
                      stroke_opacity=0.6))
    o.append(rect(27, 18, 14, 12, 6, fill="#FFFFFF", fill_opacity=0.7))
    o.append(ellipse(74, 100, 16, 10, fill="#FFFFFF", fill_opacity=0.35))
    # a small cuff so it reads as a hand, not a blob
    o.append(path("M 56 134 Q 72 144 90 132 L 94 146 L 52 146 Z", fill="#F29A3A", stroke="#B8641A",
                  stroke_width=3, stroke_linejoin="round"))
    return "".join(o)


def hand_left(doc):
    # The same hand pointing up-right (fingertip at (94, 22)): it points at
    # a button in a right-hand corner without covering what lies below it.
    return '<g transform="translate(124 0) scale(-1 1)">%s</g>' % hand(doc)


def hint_ring(doc):
    # A warm frame that sits around one tile (the tile fills the middle 84 %).
    w, h = 148, 160
    glow = doc.rad([(0, "#FFE58A", 0), (70, "#FFE58A", 0), (86, "#FFD24A", 0.85), (100, "#FFC23A", 0)], r=60)
    o = [rect(2, 2, w - 4, h - 4, 34, fill=glow)]
    o.append(rect(14, 15, w - 28, h - 30, 22, fill="#FFF6C8", fill_opacity=0.22))
    o.append(rect(10, 11, w - 20, h - 22, 26, fill="none", stroke="#E8902A", stroke_width=14,
                  stroke_opacity=0.7))
    o.append(rect(11, 12, w - 22, h - 24, 26, fill="none", stroke="#FFF3B0", stroke_width=7))
    o.append(rect(11, 12, w - 22, h - 24, 26, fill="none", stroke="#F2A93A", stroke_width=2.5,
                  stroke_opacity=0.9))
    # two sparkles on the corners
    for cx, cy, s in ((w - 18, 18, 12), (20, h - 20, 8)):
        d = "M %s %s L %s %s L %s %s L %s %s Z" % (f(cx), f(cy - s), f(cx + s * 0.3), f(cy), f(cx), f(cy + s),
                                                   f(cx - s * 0.3), f(cy))
        d += " M %s %s L %s %s L %s %s L %s %s Z" % (f(cx - s), f(cy), f(cx), f(cy - s * 0.3), f(cx + s), f(cy),
                                                     f(cx), f(cy + s * 0.3))
        o.append(path(d, fill="#FFFFFF"))
    return "".join(o)


def pace_mark(doc):
    # The pace line on the dog's bar while a chain is held: a white notch
    # with a dark rim, tinted by the game (green keeps pace).
    return "".join([
        rect(2, 2, 16, 52, 7, fill="#3A2A20", fill_opacity=0.55),
        rect(5, 5, 10, 46, 5, fill="#FFFFFF"),
    ])


def main():
    G.use_output(sys.argv)
    G.make("gear.svg", 100, 100, gear)
    G.make("speaker_on.svg", 100, 100, speaker, True)
    G.make("speaker_off.svg", 100, 100, speaker, False)
    G.make("music_on.svg", 100, 100, music, True)
    G.make("music_off.svg", 100, 100, music, False)
    G.make("vibrate_on.svg", 100, 100, vibrate, True)
    G.make("vibrate_off.svg", 100, 100, vibrate, False)
    G.make("switch_on.svg", 220, 112, switch, True)
    G.make("switch_off.svg", 220, 112, switch, False)
    G.make("note_plate.svg", 520, 120, note_plate)
    G.make("hand.svg", 124, 148, hand)
    G.make("hand_left.svg", 124, 148, hand_left)
    G.make("hint_ring.svg", 148, 160, hint_ring)
    G.make("pace_mark.svg", 20, 56, pace_mark)


if __name__ == "__main__":
    main()
