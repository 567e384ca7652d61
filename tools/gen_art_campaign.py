#!/usr/bin/env python3
"""Generate the pictures of the screens around the board into art/.

The map's extra looks, panels, overlays, button states and small props of the
map, the cat screen, the VIP panel and the result screens.  Built on the
shape helpers of gen_art.py so everything shares one look; same rules: plain
SVG 1.1 for nanosvg, no text, gradients with percentage coordinates.

Usage:  python3 tools/gen_art_campaign.py [output_dir]
Standard library only.  Output is deterministic.
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import gen_art as G  # noqa: E402
from gen_art import (Doc, circle, ellipse, f, group, mix, path, poly, rect, shade,  # noqa: E402
                     smooth_open, star_pts, tint)


# ---------------------------------------------------------------- overlays and panels

def dim(doc):
    # A plain dark sheet; the game sets its transparency.
    return rect(0, 0, 10, 10, 0, fill="#20140E")


def card(doc):
    w, h = 440, 560
    o = []
    o.append(rect(8, 14, w - 16, h - 18, 42, fill="#2A160C", fill_opacity=0.28))
    o.append(rect(6, 6, w - 12, h - 16, 40, fill=doc.lin([(0, "#FFF6E2"), (100, "#F6E2BE")]),
                  stroke="#C89A62", stroke_width=6))
    o.append(rect(20, 20, w - 40, h - 44, 30, fill="none", stroke="#FFFFFF", stroke_width=3,
                  stroke_opacity=0.55))
    # warm header band
    o.append(path("M 46 6 L %s 6 A 40 40 0 0 1 %s 46 L %s 96 L 6 96 L 6 46 A 40 40 0 0 1 46 6 Z"
                  % (f(w - 46), f(w - 6), f(w - 6)),
                  fill=doc.lin([(0, "#FFB866"), (100, "#F08A3A")]), stroke="#C86A24", stroke_width=5))
    o.append(rect(30, 16, w - 60, 26, 13, fill="#FFFFFF", fill_opacity=0.28))
    for x, y in ((40, h - 40), (w - 40, h - 40)):
        o.append(G.paw_shape(x, y, 26, "#E8C89A", op=0.7))
    return "".join(o)


def row_plate(doc):
    # Soft strip behind one line of a list (VIP bonuses, costs).
    o = []
    o.append(rect(2, 4, 396, 54, 27, fill="#7A4A24", fill_opacity=0.12))
    o.append(rect(2, 2, 396, 52, 26, fill=doc.lin([(0, "#FFFFFF", 0.75), (100, "#FCEBD0", 0.75)]),
                  stroke="#E2C08E", stroke_width=2.5))
    return "".join(o)


def hud_bar(doc):
    # The strip behind the counters; drawn upside down for the bottom of the map.
    return G.hud_strip(doc, doc.lin([(0, "#5A3626", 0.97), (100, "#3E2418", 0.95)]))


def halo(doc):
    return circle(50, 50, 50, fill=doc.rad([(0, "#FFFBE0", 0.95), (45, "#FFE58A", 0.55),
                                            (100, "#FFD050", 0)]))


def rays(doc):
    o = [circle(100, 100, 98, fill=doc.rad([(0, "#FFFDEA", 0.9), (40, "#FFE890", 0.5),
                                           (100, "#FFD050", 0)]))]
    for i in range(12):
        a = i * 30
        o.append(poly([(100, 100), (94, 8), (106, 8)], fill="#FFF3B0", fill_opacity=0.55,
                      transform="rotate(%s 100 100)" % a))
    o.append(circle(100, 100, 26, fill="#FFFFFF", fill_opacity=0.85))
    for x, y, r in ((40, 46, 7), (160, 52, 6), (150, 154, 7), (48, 150, 6)):
        o.append(poly(star_pts(x, y, r * 1.7, r * 0.45, 4), fill="#FFFBE0"))
    return "".join(o)


def ribbon(doc, top, bot, line):
    w, h = 520, 130
    o = []
    # tails
    for sx in (-1, 1):
        x0 = 260 + sx * 200
        x1 = 260 + sx * 256
        o.append(path("M %s 40 L %s 40 L %s 76 L %s 112 L %s 112 Z" % (
            f(x0), f(x1), f(x1 - sx * 22), f(x1), f(x0)),
            fill=shade(bot, 0.18), stroke=line, stroke_width=4, stroke_linejoin="round"))
    o.append(path("M 60 22 Q 260 4 460 22 L 460 100 Q 260 82 60 100 Z", fill="#2A1008",
                  fill_opacity=0.2, transform="translate(0,6)"))
    o.append(path("M 60 22 Q 260 4 460 22 L 460 100 Q 260 82 60 100 Z",
                  fill=doc.lin([(0, top), (100, bot)]), stroke=line, stroke_width=5,
                  stroke_linejoin="round"))
    o.append(path("M 76 36 Q 260 20 444 36", stroke="#FFFFFF", stroke_opacity=0.4, stroke_width=6,
                  stroke_linecap="round", fill="none"))
    return "".join(o)


def bar_bg(doc):
    return (rect(2, 4, 396, 40, 20, fill="#2A1812", fill_opacity=0.25) +
            rect(2, 2, 396, 38, 19, fill="#5A3A2A", stroke="#3E2418", stroke_width=3))


def bar_fill(doc):
    return (rect(0, 0, 400, 40, 18, fill=doc.lin([(0, "#D9A8FF"), (100, "#8A4AD8")])) +
            rect(8, 5, 384, 12, 6, fill="#FFFFFF", fill_opacity=0.35))


# ---------------------------------------------------------------- buttons in their other looks

def lvl_look(doc, top, bot, line, small=False, glow=False):
    o = []
    k = 0.94 if small else 1.0
    if glow:
        o.append(circle(60, 60, 58, fill=doc.rad([(60, "#FFF2A0", 0.9), (100, "#FFE060", 0)])))
    o.append(ellipse(60, 104, 36 * k, 8 * k, fill="#2A1A10", fill_opacity=0.25))
    o.append(circle(60, 62, 44 * k, fill=shade(bot, 0.25)))
    o.append(circle(60, 57 + (3 if small else 0), 44 * k, fill=doc.lin([(0, top), (100, bot)]),
                    stroke=line, stroke_width=3))
    o.append(circle(60, 57 + (3 if small else 0), 35 * k,
                    fill=doc.rad([(0, tint(top, 0.35)), (100, top)], cx=50, cy=40), fill_opacity=0.55))
    o.append(ellipse(48, 33 + (3 if small else 0), 20 * k, 9 * k, fill="#FFFFFF", fill_opacity=0.45,
                     transform="rotate(-20 48 33)"))
    return "".join(o)


def lvl_normal(doc):
    # Levels not reached yet, and the current one between its pulses: calm, muted.
    return lvl_look(doc, "#D6D0E2", "#A69CBC", "#7A6E94")


def lvl_pressed(doc):
    return lvl_look(doc, "#F2789E", "#C83A64", "#8E2446", small=True)


def wide_button(doc, top, bot, line, pressed=False):
    if not pressed:
        return G.button(doc, top=top, bot=bot, line=line)
    w, h = 300, 110
    r = h * 0.42
    o = []
    o.append(rect(8, 12, w - 16, h - 16, r, fill=shade(bot, 0.3)))
    o.append(rect(8, 10, w - 16, h - 18, r, fill=doc.lin([(0, top), (100, bot)]), stroke=line,
                  stroke_width=3))
    o.append(rect(22, 16, w - 44, (h - 18) * 0.35, r * 0.6,
                  fill=doc.lin([(0, "#FFFFFF", 0.3), (100, "#FFFFFF", 0)])))
    return "".join(o)


def button_down(doc):
    return wide_button(doc, "#F0A848", "#D06A18", "#9A4C10", pressed=True)


def button_grey(doc):
    return G.button(doc, top="#D8D2CC", bot="#A8A098", line="#7E766E")


def button_green(doc):
    return G.button(doc, top="#A8EA7A", bot="#4CB03C", line="#2E7A24")


def button_blue(doc):
    return G.button(doc, top="#9AD4F8", bot="#4A94D8", line="#2A6498")


def pause_down(doc):
    o = [G.round_button(doc, 100, "#E8A860", "#D07A24", "#9A4C10")]
    for x in (37, 54):
        o.append(rect(x, 32, 9, 37, 4, fill="#F8EEE0", stroke="#9A4C10", stroke_width=1.5))
    return "".join(o)


def back_btn(doc):
    o = [G.round_button(doc, 100, "#FFD48A", "#F29A3A", "#B8641A")]
    d = "M 30 48 L 52 28 L 52 40 L 70 40 L 70 58 L 52 58 L 52 70 Z"
    o.append(path(d, fill="#FFFFFF", stroke="#B8641A", stroke_width=3, stroke_linejoin="round"))
    return "".join(o)


def cats_bg(doc):
    # The cat screen: a warm room, soft rays behind the cat, faint paw prints.
    W, H = 580, 1030
    rng = random.Random(21)
    o = [rect(0, 0, W, H, 0, fill=doc.lin([(0, "#FFD9A8"), (45, "#FBE7C8"), (100, "#EFCFA2")]))]
    for i in range(16):
        o.append(poly([(290, 330), (270, -300), (310, -300)], fill="#FFFFFF", fill_opacity=0.16,
                      transform="rotate(%s 290 330)" % (i * 22.5)))
    o.append(circle(290, 330, 230, fill=doc.rad([(0, "#FFF8E6", 0.9), (60, "#FFF0D0", 0.35),
                                                (100, "#FFE8C0", 0)])))
    # a soft floor under the cat
    o.append(ellipse(290, 1010, 420, 240, fill="#E2B47A", fill_opacity=0.35))
    for i in range(22):
        x, y = rng.uniform(20, 560), rng.uniform(40, 1000)
        if (x - 290) ** 2 + (y - 330) ** 2 < 200 ** 2:
            continue
        o.append(G.paw_shape(x, y, rng.uniform(26, 40), "#D89A5A", op=0.16, rot=rng.uniform(-40, 40)))
    return "".join(o)


# ---------------------------------------------------------------- map props

def map_top(doc):
    # Sky above the snowy peaks: the map's top edge colour (#F4F8FC) at the bottom.
    W, H = 580, 800
    rng = random.Random(5)
    o = [rect(0, 0, W, H, 0, fill=doc.lin([(0, "#9CCBEE"), (55, "#CFE6F7"), (100, "#F4F8FC")]))]
    o.append(circle(455, 250, 120, fill=doc.rad([(0, "#FFFBE0", 0.9), (40, "#FFF0A8", 0.5),
                                                (100, "#FFE890", 0)])))
    o.append(circle(455, 250, 46, fill=doc.rad([(0, "#FFFDF0"), (100, "#FFE68A")]), stroke="#F8D060",
                    stroke_width=3))
    cd = ("M 50 120 C 16 120 14 80 46 76 C 44 44 86 34 104 56 C 116 22 170 18 184 52 "
          "C 206 30 250 44 246 78 C 282 78 290 120 254 122 Z")
    for x, y, s, op in ((40, 120, 0.8, 0.9), (250, 330, 0.6, 0.8), (-30, 520, 0.9, 0.85),
                        (330, 600, 0.7, 0.75), (120, 700, 0.5, 0.7)):
        o.append(path(cd, fill="#FFFFFF", fill_opacity=op, stroke="#D6E4F2", stroke_width=4,
                      transform="translate(%s,%s) scale(%s)" % (f(x), f(y), f(s))))
    for i in range(26):
        x, y = rng.uniform(10, 570), rng.uniform(20, 760)
        o.append(poly(star_pts(x, y, rng.uniform(4, 7), 1.4, 4), fill="#FFFFFF",
                      fill_opacity=rng.uniform(0.5, 0.9)))
    # a few birds
    for x, y in ((150, 260), (175, 245), (200, 268)):
        o.append(path("M %s %s q 8 -8 14 0 q 6 -8 14 0" % (f(x), f(y)), stroke="#5A6A88",
                      stroke_width=3, fill="none", stroke_linecap="round"))
    return "".join(o)


def map_bottom(doc):
    # Meadow below the first level: drawn over the map's bottom 60 pixels,
    # fading in from clear, so the trees cut by the map's edge melt away.
    W, H, FADE = 580, 460, 60
    rng = random.Random(9)
    o = [rect(0, 0, W, FADE + 2, 0, fill=doc.lin([(0, "#B4DE7E", 0), (100, "#B4DE7E", 1)]))]
    o.append(rect(0, FADE, W, H - FADE, 0, fill=doc.lin([(0, "#B4DE7E"), (100, "#98CC66")])))
    for i in range(40):
        x, y = rng.uniform(10, 570), rng.uniform(FADE + 30, H - 10)
        r = rng.random()
        if r < 0.45:
            o.append(G.flower(x, y, rng.uniform(4, 6), rng.choice(["#FF8FB0", "#FFFFFF", "#B08CFF", "#FFB060"])))
        elif r < 0.8:
            o.append(path(G.blob(x, y, 18, 8, rng, 0.15, 1.3, 0.8), fill="#6EB45A", stroke="#4E8E40",
                          stroke_width=2.5))
        else:
            o.append(G.tree_round(x, y, rng.uniform(38, 48), "#68B050", rng))
    return "".join(o)


def pinwheel(doc):
    # Spins about its centre, so no shadow of its own (the stick has one).
    o = []
    cols = [("#FF8FB0", "#D84A78"), ("#8AD4F8", "#3A8CC8"), ("#FFE07A", "#E0A024"), ("#A8EA7A", "#4CB03C")]
    for i, (a, b) in enumerate(cols):
        o.append(path("M 60 60 L 60 10 Q 92 12 96 44 Z", fill=doc.lin([(0, a), (100, b)]),
                      stroke=shade(b, 0.2), stroke_width=3, stroke_linejoin="round",
                      transform="rotate(%s 60 60)" % (i * 90)))
    o.append(circle(60, 60, 9, fill="#FFF6E0", stroke="#B8641A", stroke_width=3))
    return "".join(o)


def pinwheel_stick(doc):
    o = [ellipse(20, 112, 16, 5, fill="#2A1A10", fill_opacity=0.25)]
    o.append(rect(15, 6, 10, 106, 5, fill=doc.lin([(0, "#D8A064"), (100, "#A8683A")], 0, 0, 100, 0),
                  stroke="#7A4A24", stroke_width=2.5))
    return "".join(o)


# ---------------------------------------------------------------- main

def main():
    G.use_output(sys.argv)
    G.make("dim.svg", 10, 10, dim)
    G.make("card.svg", 440, 560, card)
    G.make("row_plate.svg", 400, 60, row_plate)
    G.make("hud_bar.svg", 580, 100, hud_bar)
    G.make("halo.svg", 100, 100, halo)
    G.make("rays.svg", 200, 200, rays)
    G.make("ribbon_win.svg", 520, 130, ribbon, "#FF8A9A", "#E0405E", "#A82844")
    G.make("ribbon_lose.svg", 520, 130, ribbon, "#9AB0CC", "#5E7898", "#3E5470")
    G.make("bar_bg.svg", 400, 44, bar_bg)
    G.make("bar_fill.svg", 400, 40, bar_fill)
    G.make("lvl_normal.svg", 120, 120, lvl_normal)
    G.make("lvl_pressed.svg", 120, 120, lvl_pressed)
    G.make("button_down.svg", 300, 110, button_down)
    G.make("button_grey.svg", 300, 110, button_grey)
    G.make("button_green.svg", 300, 110, button_green)
    G.make("button_blue.svg", 300, 110, button_blue)
    G.make("pause_down.svg", 100, 100, pause_down)
    G.make("back.svg", 100, 100, back_btn)
    G.make("map_top.svg", 580, 800, map_top)
    G.make("map_bottom.svg", 580, 460, map_bottom)
    G.make("pinwheel.svg", 120, 120, pinwheel)
    G.make("cats_bg.svg", 580, 1030, cats_bg)
    G.make("pinwheel_stick.svg", 40, 120, pinwheel_stick)


if __name__ == "__main__":
    main()
