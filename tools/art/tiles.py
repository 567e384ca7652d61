"""The board tiles: the five cats, bomb tiles, the wall and the chain marks.

cat_face draws a cat (kind 0 ginger, 1 slate, 2 cream, 3 tuxedo, 4 lilac;
their colours are CATS in draw.py); cat_tile and bomb_tile put it on a tile.
Also the path marks a chain leaves on its cells and the second map's tile.
"""

import random

from .draw import (CATS, circle, ellipse, f, group, mix, path, paw_shape, poly, rect, shade,
                   star_pts, tint)


# ---------------------------------------------------------------- cat face

def cat_face(doc, kind, mood="happy"):
    """Cat face drawn around (0,0): head about 70 wide, ears up to y=-40.

    mood: "happy" (open eyes), "sad" (drooping brows, small frown).
    """
    c = CATS[kind]
    head = c["head"]
    line = shade(head, 0.35) if kind != 3 else "#1E1C24"
    if kind == 2:
        line = "#CDAE6E"
    o = []
    sw = 2.6
    # ears
    for sx in (-1, 1):
        ear = "M %s -2 L %s -37 Q %s -42 %s -38 L %s -22 Z" % (
            f(sx * 33), f(sx * 29), f(sx * 27), f(sx * 22), f(sx * 5))
        o.append(path(ear, fill=head, stroke=line, stroke_width=sw, stroke_linejoin="round"))
        inner = "M %s -10 L %s -30 Q %s -33 %s -30 L %s -20 Z" % (
            f(sx * 27), f(sx * 25.5), f(sx * 24.5), f(sx * 21.5), f(sx * 12))
        o.append(path(inner, fill=c["inner"], stroke_linejoin="round"))
    # head
    hg = doc.rad([(0, tint(head, 0.35)), (55, head), (100, shade(head, 0.12))],
                 cx=40, cy=30, r=75)
    if kind == 3:
        hg = doc.rad([(0, "#55525F"), (55, head), (100, "#26242C")], cx=40, cy=30, r=75)
    headd = ("M 0 -27 C 22 -27 35 -16 35 2 C 35 20 22 30 0 30 "
             "C -22 30 -35 20 -35 2 C -35 -16 -22 -27 0 -27 Z")
    o.append(path(headd, fill=hg, stroke=line, stroke_width=sw))

    # markings (drawn under eyes / nose)
    if kind == 0:
        m = c["mark"]
        for x0, y0, x1, y1, w in ((0, -25, 0, -15, 4), (-8, -24, -6, -16, 3.4), (8, -24, 6, -16, 3.4)):
            o.append(path("M %s %s L %s %s" % (f(x0), f(y0), f(x1), f(y1)), stroke=m,
                          stroke_width=w, stroke_linecap="round", fill="none"))
        for sx in (-1, 1):
            for y0, y1, l in ((-2, 0, 9), (5, 6, 8)):
                o.append(path("M %s %s L %s %s" % (f(sx * 34), f(y0), f(sx * (34 - l)), f(y1)),
                              stroke=m, stroke_width=3.2, stroke_linecap="round", fill="none"))
    elif kind == 1:
        o.append(poly(star_pts(0, -15.5, 9, 4), fill="#FFFFFF", stroke="#FFFFFF",
                      stroke_width=1.6, stroke_linejoin="round"))
    elif kind == 2:
        m = c["mark"]
        for x, y, r in ((-9, -17, 5.2), (8, -20, 3.6), (14, -12, 2.6), (-26, 6, 3.6), (25, 9, 4.2)):
            o.append(circle(x, y, r, fill=m))
    elif kind == 3:
        muz = ("M 0 -23 C 4 -23 5 -8 7 2 C 16 3 22 12 20 20 C 16 28 8 30 0 30 "
               "C -8 30 -16 28 -20 20 C -22 12 -16 3 -7 2 C -5 -8 -4 -23 0 -23 Z")
        o.append(path(muz, fill="#F7F5F2"))
    elif kind == 4:
        m = c["mark"]
        o.append(path("M 4 -25.5 A 10 10 0 1 0 4 -6.5 A 10.5 10.5 0 0 1 4 -25.5 Z", fill=m,
                      stroke=shade(m, 0.2), stroke_width=1.2, stroke_linejoin="round"))

    # blush
    for sx in (-1, 1):
        o.append(ellipse(sx * 22, 12, 5.5, 3.2, fill="#FF7F8E", fill_opacity=0.35))

    # eyes
    for sx in (-1, 1):
        ex, ey = sx * 13, 2
        if kind == 3:
            o.append(ellipse(ex, ey, 7.2, 8.6, fill="#B8E060", stroke="#1A1A1E", stroke_width=1.2))
            o.append(ellipse(ex, ey + 0.5, 3.4, 7, fill=c["eye"]))
        else:
            o.append(ellipse(ex, ey, 6.6, 8, fill=c["eye"]))
        o.append(circle(ex + 2, ey - 3, 2.7, fill="#FFFFFF"))
        o.append(circle(ex - 2.3, ey + 3.3, 1.3, fill="#FFFFFF", fill_opacity=0.85))
        if mood == "sad":
            bc = line if kind != 3 else "#F7F5F2"
            o.append(path("M %s -11 Q %s -12 %s -8" % (f(sx * 6), f(sx * 13), f(sx * 19)),
                          stroke=bc, stroke_width=2.2, stroke_linecap="round", fill="none"))

    # nose + mouth
    o.append(path("M -4.2 10 L 4.2 10 Q 4.6 10.6 4 11.4 L 0.8 14.4 Q 0 15 -0.8 14.4 L -4 11.4 "
                  "Q -4.6 10.6 -4.2 10 Z", fill="#F0889C", stroke="#C85C72", stroke_width=1,
                  stroke_linejoin="round"))
    mc = "#5A3A3A" if kind != 3 else "#5A4A50"
    if mood == "sad":
        o.append(path("M -5 21 Q 0 17 5 21", stroke=mc, stroke_width=2, stroke_linecap="round",
                      fill="none"))
        o.append(path("M 0 14.6 L 0 17.5", stroke=mc, stroke_width=1.8, stroke_linecap="round"))
    else:
        o.append(path("M -7.5 16.5 Q -3.8 21 0 16.5 Q 3.8 21 7.5 16.5 M 0 14.6 L 0 16.5",
                      stroke=mc, stroke_width=2, stroke_linecap="round", stroke_linejoin="round",
                      fill="none"))
    # whiskers
    wc = shade(head, 0.45) if kind not in (1, 3) else "#E8ECF2"
    wop = 0.75
    for sx in (-1, 1):
        for y0, y1 in ((12, 9.5), (16, 17)):
            o.append(path("M %s %s L %s %s" % (f(sx * 21), f(y0), f(sx * 33), f(y1)),
                          stroke=wc, stroke_width=1.8, stroke_linecap="round",
                          stroke_opacity=wop, fill="none"))
    return "".join(o)


def tile_base(doc, top, bot, line, x=4, y=4, s=92, rx=20):
    o = []
    o.append(rect(x + 0.5, y + 3.5, s, s, rx, fill="#3A2418", fill_opacity=0.16))
    o.append(rect(x, y, s, s, rx, fill=doc.lin([(0, top), (100, bot)]), stroke=line,
                  stroke_width=2.6))
    # glossy top band
    o.append(rect(x + 6, y + 4, s - 12, s * 0.42, rx * 0.7,
                  fill=doc.lin([(0, "#FFFFFF", 0.55), (100, "#FFFFFF", 0)])))
    # soft inner rim at the bottom
    o.append(path("M %s %s Q %s %s %s %s L %s %s Q %s %s %s %s" % (
        f(x + 8), f(y + s - 5), f(x + s / 2), f(y + s - 1), f(x + s - 8), f(y + s - 5),
        f(x + s - 8), f(y + s - 5), f(x + s / 2), f(y + s - 1), f(x + 8), f(y + s - 5)),
        stroke=shade(bot, 0.15), stroke_opacity=0.35, stroke_width=3, stroke_linecap="round",
        fill="none"))
    return "".join(o)


def cat_tile(doc, kind):
    c = CATS[kind]
    o = [tile_base(doc, c["tile_top"], c["tile_bot"], c["tile_line"])]
    o.append(ellipse(50, 89, 28, 4, fill="#3A2418", fill_opacity=0.12))
    o.append(group(cat_face(doc, kind), transform="translate(50,56)"))
    return "".join(o)


def bomb_badge(doc, cx, cy, r):
    o = []
    o.append(ellipse(cx + 1, cy + r * 0.85, r * 0.85, r * 0.25, fill="#1E1418", fill_opacity=0.25))
    # fuse
    fx0, fy0 = cx + r * 0.55, cy - r * 0.8
    o.append(path("M %s %s Q %s %s %s %s" % (f(fx0), f(fy0), f(cx + r * 0.9), f(cy - r * 1.5),
                                            f(cx + r * 1.25), f(cy - r * 1.3)),
                  stroke="#8A6A4A", stroke_width=r * 0.2, stroke_linecap="round", fill="none"))
    # body
    o.append(circle(cx, cy, r, fill=doc.rad([(0, "#6A6478"), (45, "#3A3542"), (100, "#1F1B26")],
                                            cx=35, cy=30, r=70),
                    stroke="#16121C", stroke_width=r * 0.12))
    o.append(ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.32, r * 0.22, fill="#FFFFFF",
                     fill_opacity=0.55, transform=None))
    # cap
    o.append(rect(cx + r * 0.25, cy - r * 1.0, r * 0.55, r * 0.42, r * 0.1,
                  fill="#7A7488", stroke="#2A2530", stroke_width=r * 0.08,
                  transform="rotate(40 %s %s)" % (f(cx + r * 0.5), f(cy - r * 0.8))))
    # spark
    sx, sy = cx + r * 1.25, cy - r * 1.3
    o.append(circle(sx, sy, r * 1.0, fill=doc.rad([(0, "#FFF6B0", 0.95), (100, "#FFB020", 0)])))
    o.append(poly(star_pts(sx, sy, r * 0.8, r * 0.3, 8, -90), fill="#FFB21E",
                  stroke="#FF7A1A", stroke_width=r * 0.06, stroke_linejoin="round"))
    o.append(poly(star_pts(sx, sy, r * 0.42, r * 0.16, 4, -45), fill="#FFFDE8"))
    return "".join(o)


def bomb_tile(doc, kind):
    c = CATS[kind]
    o = []
    # glow ring around the tile
    o.append(rect(2, 2, 96, 96, 24, fill=doc.rad([(55, "#FFE27A", 0), (80, "#FFD54A", 0.55),
                                                  (100, "#FFC21E", 0)], r=72)))
    for w, op in ((7, 0.22), (4.5, 0.4)):
        o.append(rect(7, 7, 86, 86, 20, fill="none", stroke="#FFD447", stroke_width=w,
                      stroke_opacity=op))
    inner = [tile_base(doc, c["tile_top"], c["tile_bot"], c["tile_line"])]
    inner.append(ellipse(50, 89, 28, 4, fill="#3A2418", fill_opacity=0.12))
    inner.append(group(cat_face(doc, kind), transform="translate(50,55)"))
    o.append(group(inner, transform="translate(50,50) scale(0.84) translate(-50,-50)"))
    o.append(rect(8.5, 8.5, 83, 83, 18, fill="none", stroke="#FFE680", stroke_width=2.4))
    o.append(bomb_badge(doc, 75, 77, 13.5))
    return "".join(o)


# ---------------------------------------------------------------- wall

def wall(doc):
    o = []
    base = "#A8988A"
    o.append(rect(2, 4, 96, 95, 13, fill="#3A2418", fill_opacity=0.22))
    o.append(rect(2, 2, 96, 94, 13, fill=doc.lin([(0, "#8E7F73"), (100, "#6E6158")]),
                  stroke="#5C5048", stroke_width=2.4))
    # bricks: two rows offset, each a rounded stone
    stones = [(6, 6, 42, 27), (52, 6, 42, 27),
              (6, 36, 22, 27), (31, 36, 38, 27), (72, 36, 22, 27),
              (6, 66, 42, 26), (52, 66, 42, 26)]
    rng = random.Random(7)
    for i, (x, y, w, h) in enumerate(stones):
        col = mix(base, "#C2B3A2", rng.uniform(0, 0.5))
        o.append(rect(x, y + 1.5, w, h, 6, fill="#4E433C", fill_opacity=0.35))
        o.append(rect(x, y, w, h, 6, fill=doc.lin([(0, tint(col, 0.18)), (100, shade(col, 0.08))]),
                      stroke=shade(col, 0.28), stroke_width=1.4))
        o.append(rect(x + 3, y + 2.5, w - 6, h * 0.35, 4, fill="#FFFFFF", fill_opacity=0.22))
    # a few chips and a moss tuft
    o.append(path("M 60 14 L 66 18 L 63 22", stroke="#6E6158", stroke_width=1.4, fill="none",
                  stroke_linecap="round", stroke_linejoin="round"))
    o.append(path("M 14 74 L 19 79 L 24 77", stroke="#6E6158", stroke_width=1.4, fill="none",
                  stroke_linecap="round", stroke_linejoin="round"))
    o.append(path("M 70 92 Q 74 84 79 90 Q 83 85 87 92 Z", fill="#8BB060", fill_opacity=0.85))
    o.append(path("M 8 34 Q 11 28 15 33 Q 17 30 20 34 Z", fill="#8BB060", fill_opacity=0.7))
    return "".join(o)


# ---------------------------------------------------------------- chain marks

DIRS = {"L": (0, 35), "R": (64, 35), "U": (32, 0), "D": (32, 70),
        "UR": (64, 0), "UL": (0, 0), "DR": (64, 70), "DL": (0, 70)}
ORDER = ["L", "R", "U", "D", "UR", "DL", "UL", "DR"]
TABLE = [
    [None, 3, 7, 8, 11, 18, 17, 9],
    [3, None, 5, 6, 21, 12, 10, 22],
    [7, 5, None, 4, 19, 13, 20, 16],
    [8, 6, 4, None, 14, 24, 15, 23],
    [11, 21, 19, 14, None, 2, 27, 25],
    [18, 12, 13, 24, 2, None, 28, 26],
    [17, 10, 20, 15, 27, 28, None, 1],
    [9, 22, 16, 23, 25, 26, 1, None],
]


def connector_pairs():
    pairs = {}
    for i, a in enumerate(ORDER):
        for j, b in enumerate(ORDER):
            n = TABLE[i][j]
            if n is None:
                continue
            assert TABLE[j][i] == n
            pairs.setdefault(n, (a, b))
    assert sorted(pairs) == list(range(1, 29))
    return pairs


def mark(doc, dirs):
    cx, cy = 32, 35
    o = []
    if not dirs:
        o.append(circle(cx, cy, 17, fill="#FFD45A", fill_opacity=0.35))
        o.append(circle(cx, cy, 13.5, fill="#FFFFFF", fill_opacity=0.85, stroke="#E8A82A",
                        stroke_width=3))
        o.append(circle(cx, cy, 6, fill="#F6B93B", stroke="#D08A1E", stroke_width=1.2))
        o.append(circle(cx - 1.8, cy - 2, 2, fill="#FFFFFF", fill_opacity=0.8))
        return "".join(o)
    a, b = DIRS[dirs[0]], DIRS[dirs[1]]
    d = "M %s %s L %s %s L %s %s" % (f(a[0]), f(a[1]), f(cx), f(cy), f(b[0]), f(b[1]))
    o.append(path(d, fill="none", stroke="#F2B33A", stroke_opacity=0.55, stroke_width=19,
                  stroke_linejoin="round", stroke_linecap="butt"))
    o.append(path(d, fill="none", stroke="#FFFFFF", stroke_opacity=0.85, stroke_width=13,
                  stroke_linejoin="round", stroke_linecap="butt"))
    o.append(circle(cx, cy, 5, fill="#F6B93B", stroke="#D08A1E", stroke_width=1.2))
    o.append(circle(cx - 1.4, cy - 1.6, 1.6, fill="#FFFFFF", fill_opacity=0.8))
    return "".join(o)


# ---------------------------------------------------------------- second map tile

def pm2_tile(doc):
    o = [tile_base(doc, "#FFF6E6", "#EBD8B8", "#C8A878")]
    o.append(paw_shape(50, 52, 36, "#D8C098", op=0.35))
    return "".join(o)
