#!/usr/bin/env python3
"""Generate the pawchain SVG artwork into art/.

Plain SVG 1.1 only, drawn with shapes that the nanosvg rasteriser used by
SDL2_image understands: paths, basic shapes, linear/radial gradients with
percentage coordinates, opacity and transforms.  No text, filters, masks,
clip paths or <use>.

Usage:  python3 tools/gen_art.py [output_dir]
Standard library only.  Output is deterministic.
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "art")


# ---------------------------------------------------------------- helpers

def f(v):
    """Compact number formatting."""
    if isinstance(v, str):
        return v
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def hex2rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(x)))) for x in (r, g, b))


def mix(a, b, t):
    ra, rb = hex2rgb(a), hex2rgb(b)
    return rgb2hex(*[ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def shade(c, t):
    """Darken toward a warm near-black (never pure black)."""
    return mix(c, "#2A1E1A", t)


def tint(c, t):
    return mix(c, "#FFFFFF", t)


class Doc:
    """One SVG document with its own gradient id space."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0

    def _id(self):
        self.n += 1
        return "g%d" % self.n

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            extra = '' if op == 1 else ' stop-opacity="%s"' % f(op)
            out.append('<stop offset="%s%%" stop-color="%s"%s/>' % (f(off), col, extra))
        return "".join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=100):
        i = self._id()
        self.defs.append(
            '<linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">%s</linearGradient>'
            % (i, f(x1), f(y1), f(x2), f(y2), self._stops(stops)))
        return "url(#%s)" % i

    def rad(self, stops, cx=50, cy=50, r=50, fx=None, fy=None):
        i = self._id()
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        self.defs.append(
            '<radialGradient id="%s" cx="%s%%" cy="%s%%" r="%s%%" fx="%s%%" fy="%s%%">%s</radialGradient>'
            % (i, f(cx), f(cy), f(r), f(fx), f(fy), self._stops(stops)))
        return "url(#%s)" % i

    def add(self, s):
        self.body.append(s)

    def text(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%s" height="%s" viewBox="0 0 %s %s">'
               % (self.w, self.h, self.w, self.h)]
        if self.defs:
            out.append("<defs>")
            out.extend(self.defs)
            out.append("</defs>")
        out.extend(self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def attrs(**kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        parts.append('%s="%s"' % (k, f(v)))
    return " ".join(parts)


def rect(x, y, w, h, rx=0, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" %s/>' % (
        f(x), f(y), f(w), f(h), f(rx), f(rx), attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def poly(pts, closed=True, **kw):
    tag = "polygon" if closed else "polyline"
    return '<%s points="%s" %s/>' % (tag, " ".join("%s,%s" % (f(x), f(y)) for x, y in pts), attrs(**kw))


def group(content, transform=None, **kw):
    t = ' transform="%s"' % transform if transform else ""
    a = attrs(**kw)
    return "<g%s%s>%s</g>" % (t, (" " + a) if a else "", "".join(content) if isinstance(content, list) else content)


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def smooth_closed(pts):
    """Closed Catmull-Rom spline through pts as a cubic Bezier path."""
    n = len(pts)
    d = "M %s %s " % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[(i - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        d += "C %s %s %s %s %s %s " % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + "Z"


def smooth_open(pts):
    n = len(pts)
    d = "M %s %s " % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n - 1):
        p0 = pts[max(i - 1, 0)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        d += "C %s %s %s %s %s %s " % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d


def blob(cx, cy, r, n, rng, wob=0.18, sx=1.0, sy=1.0):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1 + rng.uniform(-wob, wob))
        pts.append((cx + rr * math.cos(a) * sx, cy + rr * math.sin(a) * sy))
    return smooth_closed(pts)


def soft_shadow(cx, cy, rx, ry, op=0.18, steps=3, col="#3A2418"):
    out = []
    for i in range(steps):
        k = 1 + 0.18 * (steps - 1 - i)
        out.append(ellipse(cx, cy, rx * k, ry * k, fill=col, fill_opacity=op / steps * 1.4))
    return "".join(out)


# ---------------------------------------------------------------- palette

CATS = [
    # kind 0 ginger
    dict(name="ginger", head="#F9AE4C", tile_top="#FFE5C2", tile_bot="#F7BC7E",
         tile_line="#D98A3E", mark="#C45A16", eye="#3A2418", inner="#F8A7A8"),
    # kind 1 slate
    dict(name="slate", head="#4A617C", tile_top="#ABBED3", tile_bot="#6F8AA8",
         tile_line="#4F6884", mark="#FFFFFF", eye="#1E2630", inner="#E9A3B3"),
    # kind 2 cream
    dict(name="cream", head="#FFF5D8", tile_top="#FBEDA8", tile_bot="#EFCB5A",
         tile_line="#C4A03C", mark="#E0A24E", eye="#3A2A1E", inner="#F6A9B0"),
    # kind 3 tuxedo
    dict(name="tuxedo", head="#34323C", tile_top="#D5D6DF", tile_bot="#A7A9B9",
         tile_line="#6E7186", mark="#FFFFFF", eye="#1A1A1E", inner="#D98A9C"),
    # kind 4 lilac
    dict(name="lilac", head="#A088C2", tile_top="#DCCBF0", tile_bot="#B090D4",
         tile_line="#7E5EA6", mark="#FFE49A", eye="#2A1E36", inner="#F2A9C4"),
]

GOLD = "#F6B93B"
GOLD_D = "#C98416"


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


# ---------------------------------------------------------------- dogs

def grumpy_eye(cx, cy, rx, ry, lid_col, sx, eye="#2A1C18", lid_line=None, iris=None):
    """An eye with a heavy slanted lid.  sx=-1 left eye, 1 right eye."""
    o = []
    o.append(ellipse(cx, cy, rx + 1.5, ry + 1.5, fill="#FFFFFF", stroke=lid_line or "#3A2A22",
                     stroke_width=1.6))
    if iris:
        o.append(circle(cx - sx * 1.5, cy + 2, ry * 0.85, fill=iris))
    o.append(circle(cx - sx * 1.5, cy + 2, ry * 0.6, fill=eye))
    o.append(circle(cx - sx * 1.5 + 2.5, cy - 0.5, ry * 0.22, fill="#FFFFFF"))
    # lid: slanted so the inner corner is lower (grumpy frown)
    ix = cx - sx * (rx + 3)     # inner side (toward nose)
    ox = cx + sx * (rx + 3)
    d = "M %s %s L %s %s L %s %s L %s %s Z" % (
        f(ix), f(cy - ry * 0.05), f(ox), f(cy - ry * 0.75),
        f(ox), f(cy - ry - 6), f(ix), f(cy - ry - 6))
    o.append(path(d, fill=lid_col))
    o.append(path("M %s %s L %s %s" % (f(ix), f(cy - ry * 0.05), f(ox), f(cy - ry * 0.75)),
                  stroke=lid_line or "#3A2A22", stroke_width=2.2, stroke_linecap="round"))
    return "".join(o)


def brow(cx, cy, sx, col, w=4.5, l=12):
    ix = cx - sx * l * 0.6
    ox = cx + sx * l * 0.6
    return path("M %s %s Q %s %s %s %s" % (f(ix), f(cy + 4), f(cx), f(cy - 1), f(ox), f(cy - 3)),
                stroke=col, stroke_width=w, stroke_linecap="round", fill="none")


def dog_nose(doc, cx, cy, w, h):
    o = [path("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        f(cx - w), f(cy - h * 0.4),
        f(cx - w), f(cy + h * 0.5), f(cx - w * 0.3), f(cy + h * 0.8), f(cx), f(cy + h * 0.8),
        f(cx + w * 0.3), f(cy + h * 0.8), f(cx + w), f(cy + h * 0.5), f(cx + w), f(cy - h * 0.4)),
        fill=doc.rad([(0, "#6A5450"), (60, "#3A2A28"), (100, "#2A1E1C")], cx=40, cy=25, r=70),
        stroke="#22181A", stroke_width=1.6, stroke_linejoin="round"),
        path("M %s %s Q %s %s %s %s" % (f(cx - w), f(cy - h * 0.4), f(cx), f(cy - h * 0.75),
                                        f(cx + w), f(cy - h * 0.4)),
             fill="#3A2A28", stroke="#22181A", stroke_width=1.6)]
    o.append(ellipse(cx - w * 0.35, cy - h * 0.25, w * 0.3, h * 0.16, fill="#FFFFFF", fill_opacity=0.45))
    return "".join(o)


def dog_shadow():
    return ellipse(100, 170, 70, 8, fill="#3A2418", fill_opacity=0.18)


def dog_bulldog(doc, mood="grumpy"):
    o = [dog_shadow()]
    fur, fl = "#C68A56", "#8C5A30"
    white = "#F6EBDD"
    # small folded rose ears at the top corners
    for sx in (-1, 1):
        o.append(path("M %s 40 C %s 24 %s 26 %s 58 C %s 54 %s 52 %s 58 Z" % (
            f(100 + sx * 30), f(100 + sx * 50), f(100 + sx * 74), f(100 + sx * 82),
            f(100 + sx * 72), f(100 + sx * 62), f(100 + sx * 56)),
            fill=shade(fur, 0.25), stroke=fl, stroke_width=3.5, stroke_linejoin="round"))
        o.append(path("M %s 40 Q %s 36 %s 50" % (f(100 + sx * 52), f(100 + sx * 66), f(100 + sx * 74)),
                      stroke=shade(fur, 0.5), stroke_width=2.5, stroke_linecap="round", fill="none"))
    # head
    hd = ("M 100 30 C 140 30 166 50 168 86 C 170 120 150 150 100 152 "
          "C 50 150 30 120 32 86 C 34 50 60 30 100 30 Z")
    o.append(path(hd, fill=doc.rad([(0, tint(fur, 0.3)), (60, fur), (100, shade(fur, 0.12))],
                                   cx=40, cy=30, r=75), stroke=fl, stroke_width=4))
    # white blaze and muzzle
    o.append(path("M 100 40 C 108 40 110 70 114 86 L 86 86 C 90 70 92 40 100 40 Z", fill=white))
    # jowls
    o.append(path("M 100 92 C 124 84 150 96 148 124 C 146 148 120 156 100 146 "
                  "C 80 156 54 148 52 124 C 50 96 76 84 100 92 Z", fill=white, stroke="#CDB8A0",
                  stroke_width=3))
    # forehead wrinkles
    for y, wdt in ((50, 18), (58, 24)):
        o.append(path("M %s %s Q 100 %s %s %s" % (f(100 - wdt), f(y + 4), f(y - 3), f(100 + wdt),
                                                  f(y + 4)),
                      stroke=fl, stroke_width=3, stroke_linecap="round", fill="none",
                      stroke_opacity=0.7))
    # eyes + brows
    for sx in (-1, 1):
        if mood == "smug":
            # pleased, closed eyes
            o.append(path("M %s 84 Q %s 74 %s 84" % (f(100 + sx * 24), f(100 + sx * 34), f(100 + sx * 44)),
                          stroke="#3A2A22", stroke_width=4, stroke_linecap="round", fill="none"))
            o.append(brow(100 + sx * 34, 64, -sx, shade(fur, 0.45), 5, 22))
        else:
            o.append(grumpy_eye(100 + sx * 34, 82, 10, 10, fur, sx, lid_line=fl))
            o.append(brow(100 + sx * 34, 64, sx, shade(fur, 0.45), 5, 22))
    # nose
    o.append(dog_nose(doc, 100, 100, 17, 12))
    if mood == "smug":
        o.append(path("M 76 122 Q 100 142 124 122 Q 100 134 76 122 Z", fill="#8A3A3A",
                      stroke="#6A3A30", stroke_width=3.5, stroke_linejoin="round"))
        o.append(path("M 100 112 L 100 126", stroke="#6A3A30", stroke_width=3,
                      stroke_linecap="round"))
        for sx in (-1, 1):
            for dx, dy in ((22, 108), (30, 114), (24, 118)):
                o.append(circle(100 + sx * dx, dy, 1.8, fill="#8C7060"))
        return "".join(o)
    # underbite mouth with two teeth
    o.append(path("M 74 130 Q 100 118 126 130", stroke="#6A3A30", stroke_width=4,
                  stroke_linecap="round", fill="none"))
    for sx in (-1, 1):
        o.append(path("M %s 128 L %s 117 L %s 126 Z" % (f(100 + sx * 14), f(100 + sx * 17),
                                                        f(100 + sx * 21)),
                      fill="#FFFFFF", stroke="#B9A89A", stroke_width=1.4, stroke_linejoin="round"))
    o.append(path("M 100 112 L 100 122", stroke="#6A3A30", stroke_width=3, stroke_linecap="round"))
    # whisker dots
    for sx in (-1, 1):
        for dx, dy in ((22, 108), (30, 114), (24, 118)):
            o.append(circle(100 + sx * dx, dy, 1.8, fill="#8C7060"))
    return "".join(o)


def dog_beagle(doc):
    o = [dog_shadow()]
    tan, tl = "#D08A46", "#8E5524"
    brown = "#6E4326"
    white = "#FBF5EC"
    # long floppy ears (behind head)
    for sx in (-1, 1):
        o.append(path("M %s 44 C %s 40 %s 70 %s 120 C %s 146 %s 150 %s 140 C %s 110 %s 80 %s 60 Z" % (
            f(100 + sx * 36), f(100 + sx * 66), f(100 + sx * 80), f(100 + sx * 80),
            f(100 + sx * 80), f(100 + sx * 62), f(100 + sx * 58), f(100 + sx * 56),
            f(100 + sx * 52), f(100 + sx * 40)),
            fill=doc.lin([(0, tint(brown, 0.15)), (100, shade(brown, 0.15))]), stroke="#4A2A16",
            stroke_width=3.5, stroke_linejoin="round"))
    hd = ("M 100 28 C 132 28 150 48 150 80 C 150 116 136 150 100 152 "
          "C 64 150 50 116 50 80 C 50 48 68 28 100 28 Z")
    o.append(path(hd, fill=doc.rad([(0, tint(tan, 0.3)), (60, tan), (100, shade(tan, 0.12))],
                                   cx=40, cy=30, r=75), stroke=tl, stroke_width=4))
    # white blaze + muzzle
    o.append(path("M 100 34 C 106 34 108 60 112 84 C 134 90 140 116 132 134 C 124 152 76 152 68 134 "
                  "C 60 116 66 90 88 84 C 92 60 94 34 100 34 Z", fill=white))
    # droopy eyes
    for sx in (-1, 1):
        o.append(grumpy_eye(100 + sx * 27, 78, 9.5, 9.5, tan, sx, lid_line=tl, iris="#7A4A22"))
        o.append(brow(100 + sx * 27, 60, sx, shade(tan, 0.5), 5, 20))
        # drooping lower lid
        o.append(path("M %s 90 Q %s 96 %s 91" % (f(100 + sx * 18), f(100 + sx * 28), f(100 + sx * 37)),
                      stroke=tl, stroke_width=2.2, stroke_linecap="round", fill="none",
                      stroke_opacity=0.7))
    o.append(dog_nose(doc, 100, 104, 15, 11))
    o.append(path("M 100 114 L 100 124 M 84 128 Q 92 122 100 124 Q 108 122 116 128",
                  stroke="#6A3A30", stroke_width=3.2, stroke_linecap="round", fill="none",
                  stroke_linejoin="round"))
    for sx in (-1, 1):
        for dx, dy in ((18, 114), (25, 119), (19, 122)):
            o.append(circle(100 + sx * dx, dy, 1.7, fill="#A08878"))
    return "".join(o)


def dog_pug(doc):
    o = [dog_shadow()]
    fawn, fl = "#E6C28E", "#A7804E"
    mask = "#4A3C38"
    # small black folded ears
    for sx in (-1, 1):
        o.append(path("M %s 48 Q %s 26 %s 38 Q %s 54 %s 72 Z" % (
            f(100 + sx * 40), f(100 + sx * 68), f(100 + sx * 80), f(100 + sx * 78), f(100 + sx * 66)),
            fill=mask, stroke="#2E2422", stroke_width=3.5, stroke_linejoin="round"))
    hd = ("M 100 32 C 142 32 162 56 162 92 C 162 128 136 152 100 152 "
          "C 64 152 38 128 38 92 C 38 56 58 32 100 32 Z")
    o.append(path(hd, fill=doc.rad([(0, tint(fawn, 0.35)), (60, fawn), (100, shade(fawn, 0.12))],
                                   cx=40, cy=30, r=75), stroke=fl, stroke_width=4))
    # forehead wrinkles
    o.append(path("M 84 56 Q 100 48 116 56 M 78 64 Q 100 56 122 64 M 96 48 Q 100 44 104 48",
                  stroke=fl, stroke_width=3, stroke_linecap="round", fill="none", stroke_opacity=0.8))
    # black mask
    o.append(path("M 100 84 C 124 78 142 92 140 116 C 138 140 118 148 100 146 "
                  "C 82 148 62 140 60 116 C 58 92 76 78 100 84 Z", fill=mask))
    for sx in (-1, 1):
        o.append(ellipse(100 + sx * 32, 86, 19, 17, fill=mask))
    # big round eyes, half-lidded
    for sx in (-1, 1):
        o.append(grumpy_eye(100 + sx * 32, 86, 12, 12, mask, sx, lid_line="#2E2422"))
        o.append(brow(100 + sx * 31, 64, sx, "#6A5040", 5, 22))
    o.append(dog_nose(doc, 100, 108, 12, 9))
    # muzzle wrinkle over nose
    o.append(path("M 84 100 Q 100 92 116 100", stroke="#6A5A54", stroke_width=2.4,
                  stroke_linecap="round", fill="none"))
    # grumpy mouth + little tongue
    o.append(path("M 88 134 Q 100 140 112 134 L 108 141 Q 100 146 92 141 Z", fill="#F08A9A",
                  stroke="#B85A6A", stroke_width=1.4, stroke_linejoin="round"))
    o.append(path("M 100 117 L 100 126 M 82 132 Q 92 124 100 126 Q 108 124 118 132",
                  stroke="#1E1614", stroke_width=3.2, stroke_linecap="round", fill="none",
                  stroke_linejoin="round"))
    return "".join(o)


def dog_shepherd(doc):
    o = [dog_shadow()]
    tan, tl = "#D39A58", "#8E5E2C"
    black = "#3A3032"
    # tall pointy ears
    for sx in (-1, 1):
        o.append(path("M %s 62 L %s 10 Q %s 4 %s 10 L %s 44 Z" % (
            f(100 + sx * 56), f(100 + sx * 64), f(100 + sx * 58), f(100 + sx * 52), f(100 + sx * 22)),
            fill=black, stroke="#241C1E", stroke_width=3.5, stroke_linejoin="round"))
        o.append(path("M %s 54 L %s 20 L %s 46 Z" % (
            f(100 + sx * 52), f(100 + sx * 58), f(100 + sx * 32)),
            fill="#C9907A", stroke_linejoin="round"))
    hd = ("M 100 34 C 136 34 156 58 154 90 C 152 118 136 134 124 146 C 114 154 86 154 76 146 "
          "C 64 134 48 118 46 90 C 44 58 64 34 100 34 Z")
    o.append(path(hd, fill=doc.rad([(0, tint(tan, 0.3)), (60, tan), (100, shade(tan, 0.12))],
                                   cx=40, cy=30, r=75), stroke=tl, stroke_width=4))
    # black saddle over the top of the head
    o.append(path("M 56 56 C 66 36 134 36 144 56 C 130 56 116 62 112 74 Q 100 64 88 74 "
                  "C 84 62 70 56 56 56 Z", fill=black))
    # lighter cheeks
    for sx in (-1, 1):
        o.append(ellipse(100 + sx * 26, 118, 18, 14, fill=tint(tan, 0.35)))
    # long muzzle with dark top
    o.append(path("M 100 86 C 114 86 122 104 124 122 C 126 140 112 150 100 150 "
                  "C 88 150 74 140 76 122 C 78 104 86 86 100 86 Z", fill=tint(tan, 0.2),
                  stroke=tl, stroke_width=2, stroke_opacity=0.5))
    o.append(path("M 100 88 C 110 88 116 100 118 112 L 82 112 C 84 100 90 88 100 88 Z",
                  fill=black, fill_opacity=0.85))
    for sx in (-1, 1):
        o.append(grumpy_eye(100 + sx * 27, 80, 9, 9, tan, sx, lid_line=tl, iris="#8A5A20"))
        o.append(brow(100 + sx * 27, 63, sx, black, 5, 20))
    o.append(dog_nose(doc, 100, 118, 13, 10))
    o.append(path("M 100 128 L 100 136 M 86 142 Q 93 135 100 136 Q 107 135 114 142",
                  stroke="#4A2A20", stroke_width=3.2, stroke_linecap="round", fill="none",
                  stroke_linejoin="round"))
    return "".join(o)


DOGS = [dog_bulldog, dog_beagle, dog_pug, dog_shepherd]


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


# ---------------------------------------------------------------- small icons

def paw_shape(cx, cy, s, fill, stroke=None, sw=None, op=None, rot=0):
    """Paw print centred near (cx,cy); s is roughly the overall size."""
    k = s / 100.0
    parts = []
    pad = ("M 50 44 C 66 44 80 58 80 72 C 80 86 68 90 60 88 C 55 87 52 84 50 84 "
           "C 48 84 45 87 40 88 C 32 90 20 86 20 72 C 20 58 34 44 50 44 Z")
    parts.append(path(pad, fill=fill, stroke=stroke, stroke_width=sw, stroke_linejoin="round"))
    for x, y, rx, ry, r in ((22, 40, 9, 11.5, -25), (39, 23, 9.5, 12.5, -8),
                            (61, 23, 9.5, 12.5, 8), (78, 40, 9, 11.5, 25)):
        parts.append(ellipse(x, y, rx, ry, fill=fill, stroke=stroke, stroke_width=sw,
                             transform="rotate(%s %s %s)" % (r, x, y)))
    t = "translate(%s,%s) rotate(%s) scale(%s) translate(-50,-55)" % (f(cx), f(cy), f(rot), f(k))
    return group(parts, transform=t, opacity=op)


def fish_icon(doc, cx=50, cy=50, s=1.0):
    body = "#3DB6C8"
    line = "#1F7E96"
    o = []
    o.append(ellipse(50, 86, 30, 5, fill="#1E3A40", fill_opacity=0.18))
    # tail
    o.append(path("M 70 50 L 92 30 Q 96 28 95 34 L 90 50 L 95 66 Q 96 72 92 70 Z",
                  fill=doc.lin([(0, "#4FC9D6"), (100, "#2A95B0")], 0, 0, 100, 0), stroke=line,
                  stroke_width=2.6, stroke_linejoin="round"))
    # top fin
    o.append(path("M 36 32 Q 48 16 64 30 Z", fill="#2A9AB4", stroke=line, stroke_width=2.4,
                  stroke_linejoin="round"))
    # body
    o.append(path("M 8 50 C 14 30 40 24 56 30 C 66 34 72 42 74 50 C 72 58 66 66 56 70 "
                  "C 40 76 14 70 8 50 Z",
                  fill=doc.rad([(0, "#B6F0F0"), (45, body), (100, "#2586A6")], cx=35, cy=35, r=70),
                  stroke=line, stroke_width=2.6, stroke_linejoin="round"))
    # belly and scales
    o.append(path("M 16 56 C 28 68 50 70 64 62", stroke="#E0FBFA", stroke_width=3,
                  stroke_linecap="round", fill="none", stroke_opacity=0.7))
    for x in (42, 52):
        o.append(path("M %s 40 Q %s 50 %s 60" % (x, x + 6, x), stroke=line, stroke_width=2,
                      stroke_linecap="round", fill="none", stroke_opacity=0.5))
    o.append(path("M 32 38 Q 36 50 32 62", stroke=line, stroke_width=2.4, stroke_linecap="round",
                  fill="none", stroke_opacity=0.8))
    # eye
    o.append(circle(22, 46, 5.5, fill="#FFFFFF", stroke=line, stroke_width=1.2))
    o.append(circle(23, 46.5, 3.2, fill="#1E2A38"))
    o.append(circle(24.2, 45, 1.2, fill="#FFFFFF"))
    o.append(path("M 12 54 Q 15 56 18 54", stroke=line, stroke_width=1.8, stroke_linecap="round",
                  fill="none"))
    o.append(ellipse(40, 37, 10, 3.5, fill="#FFFFFF", fill_opacity=0.5,
                     transform="rotate(-12 40 37)"))
    return group(o, transform="translate(%s,%s) scale(%s) translate(-50,-50)" % (f(cx), f(cy), f(s)))


def gem_icon(doc, cx=50, cy=50, s=1.0):
    o = []
    line = "#8A2F86"
    o.append(ellipse(50, 90, 28, 5, fill="#3A1438", fill_opacity=0.2))
    outline = [(28, 18), (72, 18), (92, 40), (50, 88), (8, 40)]
    o.append(poly(outline, fill="#C456C8", stroke=line, stroke_width=3, stroke_linejoin="round"))
    # facets
    facets = [
        ([(28, 18), (40, 40), (8, 40)], "#E58BE0"),
        ([(28, 18), (50, 18), (40, 40)], "#F7B8F0"),
        ([(50, 18), (72, 18), (60, 40)], "#F2A4EA"),
        ([(50, 18), (60, 40), (40, 40)], "#FFD2F6"),
        ([(72, 18), (92, 40), (60, 40)], "#D070D4"),
        ([(8, 40), (40, 40), (50, 88)], "#B548BE"),
        ([(40, 40), (60, 40), (50, 88)], "#D66AD8"),
        ([(60, 40), (92, 40), (50, 88)], "#9A3AA6"),
    ]
    for pts, col in facets:
        o.append(poly(pts, fill=col, stroke=mix(col, line, 0.5), stroke_width=1,
                      stroke_linejoin="round", stroke_opacity=0.6))
    o.append(poly(outline, fill="none", stroke=line, stroke_width=3, stroke_linejoin="round"))
    o.append(poly([(31, 22), (44, 22), (37, 34)], fill="#FFFFFF", fill_opacity=0.7))
    o.append(poly(star_pts(74, 24, 8, 2, 4, -90), fill="#FFFFFF", fill_opacity=0.95))
    return group(o, transform="translate(%s,%s) scale(%s) translate(-50,-50)" % (f(cx), f(cy), f(s)))


def burst(doc):
    o = []
    o.append(circle(50, 50, 48, fill=doc.rad([(0, "#FFFDE8", 0.95), (35, "#FFF1A0", 0.7),
                                              (70, "#FFD860", 0.25), (100, "#FFD040", 0)])))
    o.append(poly(star_pts(50, 50, 46, 13, 8, -90), fill="#FFE98A", fill_opacity=0.55,
                  stroke_linejoin="round"))
    o.append(poly(star_pts(50, 50, 40, 12, 4, -90), fill="#FFF6C6", stroke="#FFD54A",
                  stroke_width=2, stroke_linejoin="round"))
    o.append(circle(50, 50, 11, fill="#FFFFFF"))
    for x, y, r in ((18, 20, 5), (82, 22, 4), (80, 80, 5), (20, 78, 4)):
        o.append(poly(star_pts(x, y, r * 1.6, r * 0.45, 4, -90), fill="#FFFBE0"))
    return "".join(o)


def plate(doc, w, h, r, top, bot, line, op=0.82):
    o = []
    o.append(rect(3, 6, w - 6, h - 7, r, fill="#1E120C", fill_opacity=0.22))
    o.append(rect(3, 3, w - 6, h - 8, r, fill=doc.lin([(0, top, op), (100, bot, op)]),
                  stroke=line, stroke_width=2.5))
    o.append(rect(10, 7, w - 20, (h - 8) * 0.38, r * 0.7,
                  fill=doc.lin([(0, "#FFFFFF", 0.2), (100, "#FFFFFF", 0)])))
    return "".join(o)


def panel(doc):
    return plate(doc, 300, 100, 30, "#6A4638", "#3E2620", "#A07050", 0.8) + \
        rect(12, 84, 276, 3, 1.5, fill="#FFFFFF", fill_opacity=0.06)


def button(doc, w=300, h=110, top="#FFCB5A", bot="#F08A24", line="#B8601A"):
    o = []
    r = h * 0.42
    o.append(rect(4, 10, w - 8, h - 12, r, fill="#5A2A10", fill_opacity=0.25))
    o.append(rect(4, 8, w - 8, h - 14, r, fill=shade(bot, 0.2)))
    o.append(rect(4, 3, w - 8, h - 14, r, fill=doc.lin([(0, top), (100, bot)]), stroke=line,
                  stroke_width=3))
    o.append(rect(18, 9, w - 36, (h - 14) * 0.4, r * 0.6,
                  fill=doc.lin([(0, "#FFFFFF", 0.65), (100, "#FFFFFF", 0.05)])))
    o.append(circle(30, 24, 4, fill="#FFFFFF", fill_opacity=0.7))
    return "".join(o)


def dog_hp(doc):
    o = []
    o.append(rect(2, 6, 236, 52, 26, fill="#1E120C", fill_opacity=0.22))
    o.append(rect(2, 2, 236, 52, 26, fill=doc.lin([(0, "#6A4638"), (100, "#3E2620")]),
                  stroke="#A07050", stroke_width=2.5))
    # trough for the bar
    o.append(rect(42, 16, 184, 24, 12, fill="#2A1812", stroke="#1E100A", stroke_width=1.5))
    o.append(rect(46, 19, 176, 8, 4, fill="#FFFFFF", fill_opacity=0.06))
    # bone icon on the left (dog hit points)
    o.append(circle(30, 28, 17, fill=doc.rad([(0, "#FF9A9A"), (100, "#D8405A")], cx=40, cy=35),
                    stroke="#9A2A3E", stroke_width=2))
    bone = ("M 21 25 A 3.5 3.5 0 1 1 25 22 L 35 32 A 3.5 3.5 0 1 1 38 36 A 3.5 3.5 0 1 1 34 39 "
            "L 24 29 A 3.5 3.5 0 1 1 21 25 Z")
    o.append(path(bone, fill="#FFF4E4", stroke="#C8A888", stroke_width=1.2, stroke_linejoin="round"))
    o.append(rect(10, 6, 220, 14, 7, fill="#FFFFFF", fill_opacity=0.12))
    return "".join(o)


# ---------------------------------------------------------------- backgrounds

def board_bg(doc):
    W, H = 580, 1030
    o = []
    o.append(rect(0, 0, W, H, 0, fill=doc.lin([(0, "#EBCB9C"), (100, "#D9AE7A")])))
    # soft wood planks
    rng = random.Random(3)
    x = 0
    i = 0
    while x < W:
        pw = 96
        col = mix("#E4C08C", "#D6AA72", rng.uniform(0, 1))
        o.append(rect(x, 0, pw, H, 0, fill=col, fill_opacity=0.35))
        o.append(rect(x, 0, 2, H, 0, fill="#B88A58", fill_opacity=0.35))
        for k in range(4):
            gy = rng.uniform(40, H - 40)
            gx = x + rng.uniform(20, pw - 20)
            o.append(path("M %s %s Q %s %s %s %s" % (f(gx), f(gy), f(gx + 8), f(gy + 40), f(gx),
                                                     f(gy + 90)),
                          stroke="#C49868", stroke_width=2, stroke_opacity=0.25, fill="none",
                          stroke_linecap="round"))
        x += pw
        i += 1
    # top area: a calm warm band for the dog and the counters
    o.append(rect(0, 0, W, 280, 0, fill=doc.lin([(0, "#FFF1D6", 0.55), (100, "#FFF1D6", 0)])))
    # warm vignette
    o.append(rect(0, 0, W, H, 0, fill=doc.rad([(60, "#8A5A30", 0), (100, "#8A5A30", 0.22)],
                                              r=75)))
    # board inset
    bx, by, bw, bh = 12, 318, 556, 650
    o.append(rect(bx - 4, by + 2, bw + 8, bh + 8, 34, fill="#7A5030", fill_opacity=0.18))
    o.append(rect(bx, by, bw, bh, 30, fill=doc.lin([(0, "#F8E8CC"), (100, "#F0D9B4")]),
                  stroke="#C8A070", stroke_width=4))
    o.append(rect(bx + 8, by + 8, bw - 16, bh - 16, 24, fill="none", stroke="#FFFFFF",
                  stroke_width=3, stroke_opacity=0.35))
    # faint paw pattern inside the inset
    for j in range(5):
        for k in range(4):
            px = bx + 70 + k * 140 + (70 if j % 2 else 0)
            py = by + 70 + j * 130
            if px < bx + bw - 40:
                o.append(paw_shape(px, py, 34, "#D8B888", op=0.18, rot=-15 + 30 * ((j + k) % 2)))
    # stitched seam around top area
    o.append(rect(24, 24, W - 48, 262, 26, fill="none", stroke="#FFF6E4", stroke_width=2.5,
                  stroke_opacity=0.45, stroke_dasharray="10 8"))
    return "".join(o)


# ---------------------------------------------------------------- title

LETTERS = {
    # (width, list of path strings) in units of x-height; baseline y=0, x-height at y=-1
    "p": (0.95, ["M 0 -0.95 L 0 0.6", "M 0 -0.5 C 0 -1.12 0.95 -1.12 0.95 -0.5 "
                                      "C 0.95 0.12 0 0.12 0 -0.5"]),
    "a": (0.95, ["M 0.95 -0.5 C 0.95 -1.12 0 -1.12 0 -0.5 C 0 0.12 0.95 0.12 0.95 -0.5",
                 "M 0.95 -0.98 L 0.95 0"]),
    "w": (1.3, ["M 0 -1 L 0.3 0 L 0.65 -0.72 L 1.0 0 L 1.3 -1"]),
    "c": (0.85, ["M 0.85 -0.85 C 0.5 -1.15 0 -0.98 0 -0.5 C 0 -0.02 0.5 0.15 0.85 -0.15"]),
    "h": (0.85, ["M 0 -1.6 L 0 0", "M 0 -0.55 C 0 -1.1 0.85 -1.1 0.85 -0.55 L 0.85 0"]),
    "i": (0.0, ["M 0 -1 L 0 0"]),
    "n": (0.85, ["M 0 -1 L 0 0", "M 0 -0.55 C 0 -1.1 0.85 -1.1 0.85 -0.55 L 0.85 0"]),
}


def scale_path(d, k, ox, oy):
    out = []
    toks = d.replace(",", " ").split()
    nums = []
    for t in toks:
        try:
            nums.append(float(t))
            out.append(None)
        except ValueError:
            out.append(t)
    res = []
    idx = 0
    parity = 0
    for t in out:
        if t is None:
            v = nums[idx]
            idx += 1
            res.append(f(ox + v * k) if parity == 0 else f(oy + v * k))
            parity ^= 1
        else:
            res.append(t)
            parity = 0
    return " ".join(res)


def word(text, x0, base, k, colors, outline="#6A3A1E", gap=0.5, sw=0.34):
    """Bubble letters built from thick round strokes."""
    total = sum(LETTERS[ch][0] for ch in text) + gap * (len(text) - 1)
    x = x0 - total * k / 2.0
    layers = [[], [], [], []]
    for i, ch in enumerate(text):
        w, ds = LETTERS[ch]
        col = colors[i % len(colors)]
        for d in ds:
            sd = scale_path(d, k, x, base)
            layers[0].append(path(sd, fill="none", stroke="#3A1E10", stroke_opacity=0.25,
                                  stroke_width=k * sw + k * 0.16, stroke_linecap="round",
                                  stroke_linejoin="round", transform="translate(0,%s)" % f(k * 0.08)))
            layers[1].append(path(sd, fill="none", stroke=outline, stroke_width=k * sw + k * 0.12,
                                  stroke_linecap="round", stroke_linejoin="round"))
            layers[2].append(path(sd, fill="none", stroke=col, stroke_width=k * sw,
                                  stroke_linecap="round", stroke_linejoin="round"))
            layers[3].append(path(sd, fill="none", stroke="#FFFFFF", stroke_opacity=0.45,
                                  stroke_width=k * sw * 0.28, stroke_linecap="round",
                                  stroke_linejoin="round",
                                  transform="translate(%s,%s)" % (f(-k * 0.05), f(-k * 0.07))))
        if ch == "i":
            for L, col2, extra in ((0, "#3A1E10", 0.08), (1, outline, 0.06), (2, col, 0)):
                r = k * (sw / 2 + extra + 0.02)
                layers[L].append(circle(x, base - k * 1.45 + (k * 0.08 if L == 0 else 0), r,
                                        fill=col2, fill_opacity=0.25 if L == 0 else 1))
            layers[3].append(circle(x - k * 0.05, base - k * 1.5, k * 0.06, fill="#FFFFFF",
                                    fill_opacity=0.6))
        x += (w + gap) * k
    return "".join("".join(l) for l in layers)


def title(doc):
    W, H = 580, 1030
    o = []
    o.append(rect(0, 0, W, H, 0, fill=doc.lin([(0, "#FFB878"), (45, "#FFD59A"), (100, "#FFC48A")])))
    o.append(circle(290, 380, 420, fill=doc.rad([(0, "#FFF4D8", 0.9), (100, "#FFF4D8", 0)])))
    # sun rays
    for i in range(16):
        a0 = math.radians(i * 22.5)
        a1 = math.radians(i * 22.5 + 9)
        cx, cy, R = 290, 380, 700
        o.append(poly([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)),
                       (cx + R * math.cos(a1), cy + R * math.sin(a1))],
                      fill="#FFFFFF", fill_opacity=0.09))
    # calm band for the teaching line (lower third)
    o.append(rect(0, 650, W, 200, 0, fill=doc.lin([(0, "#FFF6E6", 0), (30, "#FFF6E6", 0.55),
                                                   (70, "#FFF6E6", 0.55), (100, "#FFF6E6", 0)])))
    # bottom hills and paw trail
    o.append(path("M 0 900 Q 150 850 300 890 Q 450 930 580 880 L 580 1030 L 0 1030 Z",
                  fill="#F5A86A", fill_opacity=0.55))
    o.append(path("M 0 950 Q 200 910 380 950 Q 500 975 580 950 L 580 1030 L 0 1030 Z",
                  fill="#EE9460", fill_opacity=0.6))
    for i, (x, y) in enumerate(((60, 1000), (110, 965), (170, 990), (230, 955), (290, 985),
                                (350, 950), (410, 980), (470, 945), (530, 975))):
        o.append(paw_shape(x, y, 34, "#FFF0DC", op=0.55, rot=70))
    # the word
    cols = ["#F5A142", "#7F98B2", "#F7D36A", "#5A5866", "#A989C8"]
    o.append(word("paw", 290, 250, 92, [cols[0], cols[4], cols[1]], gap=0.42))
    o.append(word("chain", 290, 430, 84, [cols[1], cols[2], cols[0], cols[3], cols[4]], gap=0.42))
    # chain of cats linked by paw prints
    pos = [(72, 548), (181, 612), (290, 548), (399, 612), (508, 548)]
    for i in range(4):
        (x0, y0), (x1, y1) = pos[i], pos[i + 1]
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2 + 8
        ang = math.degrees(math.atan2(y1 - y0, x1 - x0)) + 90
        o.append(paw_shape(mx, my - 8, 30, "#C0703E", op=0.8, rot=ang - 90))
    for i, (x, y) in enumerate(pos):
        o.append(ellipse(x, y + 40, 36, 7, fill="#8A4A20", fill_opacity=0.2))
        o.append(group(cat_face(doc, i), transform="translate(%s,%s) scale(1.22)" % (x, y)))
    return "".join(o)


# ---------------------------------------------------------------- map

def map_path_points():
    """Winding path from the bottom (y ~2920) to the top (y ~100)."""
    pts = []
    n = 1200
    y0, y1 = 2925, 95
    for i in range(n + 1):
        t = i / float(n)
        y = y0 + (y1 - y0) * t
        x = 290 + 200 * math.sin(t * math.pi * 2 * 6.25 + 0.35) * (0.9 + 0.1 * math.cos(t * 7))
        pts.append((x, y))
    return pts


def resample(pts, count):
    cum = [0.0]
    for i in range(1, len(pts)):
        cum.append(cum[-1] + math.hypot(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1]))
    L = cum[-1]
    out = []
    j = 0
    for k in range(count):
        s = L * k / float(count - 1)
        while j < len(cum) - 2 and cum[j + 1] < s:
            j += 1
        seg = cum[j + 1] - cum[j]
        t = 0 if seg == 0 else (s - cum[j]) / seg
        out.append((pts[j][0] + (pts[j + 1][0] - pts[j][0]) * t,
                    pts[j][1] + (pts[j + 1][1] - pts[j][1]) * t))
    return out, L


def dist_to_path(x, y, pts):
    best = 1e9
    for px, py in pts[::6]:
        d = (px - x) ** 2 + (py - y) ** 2
        if d < best:
            best = d
    return math.sqrt(best)


def tree_round(x, y, s, col, rng):
    o = [ellipse(x + s * 0.15, y + s * 0.55, s * 0.7, s * 0.2, fill="#1E3A18", fill_opacity=0.2)]
    o.append(rect(x - s * 0.1, y, s * 0.2, s * 0.55, s * 0.06, fill="#8A5A34"))
    o.append(path(blob(x, y - s * 0.2, s * 0.55, 9, rng, 0.12), fill=col, stroke=shade(col, 0.3),
                  stroke_width=s * 0.05))
    o.append(path(blob(x - s * 0.15, y - s * 0.38, s * 0.25, 7, rng, 0.1), fill=tint(col, 0.25),
                  fill_opacity=0.8))
    return "".join(o)


def tree_pine(x, y, s, col, snow=False):
    o = [ellipse(x + s * 0.12, y + s * 0.5, s * 0.55, s * 0.16, fill="#1E3A28", fill_opacity=0.2)]
    o.append(rect(x - s * 0.08, y + s * 0.2, s * 0.16, s * 0.35, s * 0.04, fill="#7A4E30"))
    line = shade(col, 0.35)
    for i, (w, top, bot) in enumerate(((0.55, -0.2, 0.32), (0.45, -0.55, 0.02), (0.32, -0.9, -0.3))):
        o.append(path("M %s %s L %s %s Q %s %s %s %s Z" % (
            f(x), f(y + s * top), f(x + s * w), f(y + s * bot), f(x), f(y + s * (bot + 0.08)),
            f(x - s * w), f(y + s * bot)), fill=col, stroke=line, stroke_width=s * 0.04,
            stroke_linejoin="round"))
        if snow:
            o.append(path("M %s %s L %s %s Q %s %s %s %s Z" % (
                f(x), f(y + s * top), f(x + s * w * 0.5), f(y + s * (top + (bot - top) * 0.5)),
                f(x), f(y + s * (top + (bot - top) * 0.42)),
                f(x - s * w * 0.5), f(y + s * (top + (bot - top) * 0.5))),
                fill="#FFFFFF", fill_opacity=0.92, stroke_linejoin="round"))
    return "".join(o)


def flower(x, y, s, col):
    o = []
    for i in range(5):
        a = math.radians(i * 72 - 90)
        o.append(circle(x + s * math.cos(a), y + s * math.sin(a), s * 0.75, fill=col))
    o.append(circle(x, y, s * 0.6, fill="#FFD84A"))
    return "".join(o)


def map_bg(doc):
    W, H = 580, 3000
    rng = random.Random(11)
    o = []
    # ground colours bottom (meadow) to top (snow)
    o.append(rect(0, 0, W, H, 0, fill=doc.lin([
        (0, "#F4F8FC"), (14, "#E4EEF6"), (22, "#CFE3C0"),
        (40, "#A9D08A"), (50, "#7DB56A"), (68, "#6FAA5C"),
        (76, "#9CD072"), (100, "#B4DE7E")])))
    # snow mountains at the top
    for (mx, my, mw, mh, col) in ((120, 260, 240, 220, "#C9D8EA"), (430, 250, 260, 250, "#B9CCE2"),
                                  (290, 300, 300, 200, "#D6E2EF")):
        o.append(path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
            f(mx - mw / 2), f(my), f(mx - mw * 0.08), f(my - mh * 1.1), f(mx), f(my - mh),
            f(mx + mw * 0.08), f(my - mh * 1.1), f(mx + mw / 2), f(my)),
            fill=col, stroke=shade(col, 0.15), stroke_width=3, stroke_linejoin="round"))
        o.append(path("M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
            f(mx - mw * 0.2), f(my - mh * 0.55), f(mx - mw * 0.05), f(my - mh * 1.05), f(mx),
            f(my - mh), f(mx + mw * 0.05), f(my - mh * 1.05), f(mx + mw * 0.2), f(my - mh * 0.55),
            f(mx), f(my - mh * 0.45), f(mx - mw * 0.2), f(my - mh * 0.55)),
            fill="#FFFFFF", fill_opacity=0.95))
    # snowdrifts
    for i in range(10):
        x = rng.uniform(0, W)
        y = rng.uniform(320, 640)
        o.append(ellipse(x, y, rng.uniform(50, 110), rng.uniform(16, 28), fill="#FFFFFF",
                         fill_opacity=0.75))
    # rolling hills band
    for i in range(7):
        y = 760 + i * 100
        col = mix("#B8DA96", "#8CC070", i / 6.0)
        pts = []
        for k in range(9):
            pts.append((k * 580 / 8.0, y + rng.uniform(-35, 35)))
        d = smooth_open(pts) + " L 580 %s L 0 %s Z" % (f(y + 220), f(y + 220))
        o.append(path(d, fill=col, fill_opacity=0.6))
        o.append(path(smooth_open(pts), fill="none", stroke=tint(col, 0.35), stroke_width=4,
                      stroke_opacity=0.6, stroke_linecap="round"))
    # lake in the meadow
    o.append(path(blob(470, 2520, 70, 10, rng, 0.15, 1.3, 0.7), fill="#7CC6E0",
                  stroke="#5AA6C4", stroke_width=4))
    o.append(ellipse(455, 2505, 40, 8, fill="#FFFFFF", fill_opacity=0.4))

    pts = map_path_points()
    path_d = "M " + " L ".join("%s %s" % (f(x), f(y)) for x, y in pts[::4])
    path_d += " L %s %s" % (f(pts[-1][0]), f(pts[-1][1]))

    # decorations that stay off the path
    items = []
    tries = 0
    while len(items) < 230 and tries < 6000:
        tries += 1
        x = rng.uniform(10, 570)
        y = rng.uniform(120, 2990)
        if dist_to_path(x, y, pts) < 68:
            continue
        if ((x - 470) / 115.0) ** 2 + ((y - 2520) / 75.0) ** 2 < 1:
            continue
        if any((x - a) ** 2 + (y - b) ** 2 < 42 ** 2 for a, b, _ in items):
            continue
        items.append((x, y, rng.random()))
    items.sort(key=lambda t: t[1])
    for x, y, r in items:
        if y < 700:
            if r < 0.6:
                o.append(tree_pine(x, y, rng.uniform(40, 56), "#5A8A78", snow=True))
            else:
                o.append(ellipse(x, y, 22, 8, fill="#FFFFFF", fill_opacity=0.8))
        elif y < 1400:
            if r < 0.45:
                o.append(tree_round(x, y, rng.uniform(34, 46), "#7CB860", rng))
            elif r < 0.7:
                o.append(tree_pine(x, y, rng.uniform(40, 50), "#4F8A5A"))
            else:
                o.append(ellipse(x, y, 16, 9, fill="#A8A094", stroke="#857C70", stroke_width=2))
        elif y < 2200:
            if r < 0.55:
                o.append(tree_pine(x, y, rng.uniform(44, 60), "#3E7A4A"))
            elif r < 0.9:
                o.append(tree_round(x, y, rng.uniform(40, 54), "#4E9A48", rng))
            else:
                o.append(path(blob(x, y, 12, 7, rng, 0.15), fill="#E86A5A"))
                o.append(circle(x - 3, y - 3, 2.5, fill="#FFFFFF"))
        else:
            if r < 0.5:
                o.append(flower(x, y, rng.uniform(4, 6),
                                rng.choice(["#FF8FB0", "#FFFFFF", "#B08CFF", "#FFB060"])))
            elif r < 0.8:
                o.append(path(blob(x, y, 18, 8, rng, 0.15, 1.3, 0.8), fill="#6EB45A",
                              stroke="#4E8E40", stroke_width=2.5))
            else:
                o.append(tree_round(x, y, rng.uniform(40, 50), "#68B050", rng))

    # the path itself (drawn over decorations)
    o.append(path(path_d, fill="none", stroke="#5A3A1E", stroke_opacity=0.18, stroke_width=64,
                  stroke_linecap="round", stroke_linejoin="round", transform="translate(0,6)"))
    o.append(path(path_d, fill="none", stroke="#B88A54", stroke_width=58, stroke_linecap="round",
                  stroke_linejoin="round"))
    o.append(path(path_d, fill="none", stroke="#F2D8A4", stroke_width=48, stroke_linecap="round",
                  stroke_linejoin="round"))
    o.append(path(path_d, fill="none", stroke="#FFF0CC", stroke_width=6, stroke_linecap="round",
                  stroke_linejoin="round", stroke_dasharray="16 22", stroke_opacity=0.8))
    # snow tint over the top part of the path
    o.append(rect(0, 0, W, 620, 0, fill=doc.lin([(0, "#FFFFFF", 0.35), (100, "#FFFFFF", 0)])))
    return "".join(o), pts


# ---------------------------------------------------------------- level buttons

def lvl_button(doc, kind):
    o = []
    if kind == "won":
        top, bot, line = "#FFE27A", "#F0A820", "#B07410"
    elif kind == "current":
        top, bot, line = "#FF9FC0", "#F0507E", "#B02C5A"
    else:
        top, bot, line = "#C8C4CC", "#9A96A2", "#6E6A78"
    if kind == "current":
        o.append(circle(60, 60, 58, fill=doc.rad([(60, "#FFF2A0", 0.9), (100, "#FFE060", 0)])))
        o.append(circle(60, 60, 52, fill="none", stroke="#FFFFFF", stroke_width=3,
                        stroke_opacity=0.8))
    o.append(ellipse(60, 104, 36, 8, fill="#2A1A10", fill_opacity=0.25))
    o.append(circle(60, 62, 44, fill=shade(bot, 0.25)))
    o.append(circle(60, 57, 44, fill=doc.lin([(0, top), (100, bot)]), stroke=line, stroke_width=3))
    o.append(circle(60, 57, 35, fill=doc.rad([(0, tint(top, 0.35)), (100, top)], cx=50, cy=40),
                    fill_opacity=0.55))
    o.append(ellipse(48, 33, 20, 9, fill="#FFFFFF", fill_opacity=0.5,
                     transform="rotate(-20 48 33)"))
    if kind == "won":
        o.append(circle(92, 90, 17, fill="#5CC25A", stroke="#2E8A34", stroke_width=3))
        o.append(path("M 84 90 L 90 96 L 101 83", stroke="#FFFFFF", stroke_width=4.5,
                      stroke_linecap="round", stroke_linejoin="round", fill="none"))
        for a in (-150, -30):
            x = 60 + 46 * math.cos(math.radians(a))
            y = 57 + 46 * math.sin(math.radians(a))
            o.append(poly(star_pts(x, y, 9, 3.6), fill="#FFF2A0", stroke="#C88A10", stroke_width=1.5,
                          stroke_linejoin="round"))
    elif kind == "current":
        o.append(poly(star_pts(60, 11, 10, 4.2), fill="#FFF27A", stroke="#D08A10", stroke_width=1.8,
                      stroke_linejoin="round"))
    else:
        # small padlock at the bottom
        o.append(path("M 52 90 L 52 83 A 8 8 0 0 1 68 83 L 68 90", stroke="#6E6A78",
                      stroke_width=4, fill="none", stroke_linecap="round"))
        o.append(rect(47, 88, 26, 20, 5, fill=doc.lin([(0, "#F0C45A"), (100, "#C8901E")]),
                      stroke="#8A6010", stroke_width=2))
        o.append(circle(60, 96, 3, fill="#6A4A10"))
        o.append(rect(59, 97, 2, 6, 1, fill="#6A4A10"))
    return "".join(o)


# ---------------------------------------------------------------- misc icons

def portal(doc):
    o = []
    o.append(circle(80, 80, 78, fill=doc.rad([(50, "#C89CFF", 0.55), (100, "#C89CFF", 0)])))
    o.append(circle(80, 80, 58, fill=doc.rad([(0, "#FFFFFF"), (25, "#E2C8FF"), (65, "#8A54E0"),
                                              (100, "#4A2A9A")]), stroke="#6A3AC0",
                    stroke_width=4))
    for i in range(5):
        a = i * 72
        o.append(path("M 80 80 C 96 76 108 62 104 44 C 100 30 86 24 74 26",
                      stroke="#FFFFFF", stroke_opacity=0.55 - i * 0.05, stroke_width=6 - i * 0.6,
                      stroke_linecap="round", fill="none",
                      transform="rotate(%s 80 80) translate(80,80) scale(%s) translate(-80,-80)"
                      % (a, f(1 - i * 0.06))))
    o.append(circle(80, 80, 10, fill="#FFFFFF", fill_opacity=0.9))
    for x, y, r in ((30, 34, 5), (130, 40, 4), (136, 120, 5), (28, 124, 4)):
        o.append(poly(star_pts(x, y, r * 1.8, r * 0.5, 4), fill="#FFF2C0"))
    return "".join(o)


def cloud(doc):
    o = []
    d = ("M 50 120 C 16 120 14 80 46 76 C 44 44 86 34 104 56 C 116 22 170 18 184 52 "
         "C 206 30 250 44 246 78 C 282 78 290 120 254 122 Z")
    o.append(path(d, fill="#8AA0C0", fill_opacity=0.18, transform="translate(4,10)"))
    o.append(path(d, fill=doc.lin([(0, "#FFFFFF"), (100, "#E4ECF8")]), stroke="#C2D0E6",
                  stroke_width=4, stroke_linejoin="round"))
    o.append(path("M 70 70 C 80 56 96 56 104 64", stroke="#FFFFFF", stroke_width=6,
                  stroke_linecap="round", fill="none"))
    return "".join(o)


def chest(doc):
    o = []
    o.append(ellipse(80, 128, 62, 9, fill="#3A2010", fill_opacity=0.25))
    wood = doc.lin([(0, "#C8783A"), (100, "#8E4E22")])
    # body
    o.append(rect(20, 64, 120, 62, 10, fill=wood, stroke="#6A3414", stroke_width=3.5))
    # lid
    o.append(path("M 20 66 L 20 48 C 20 22 140 22 140 48 L 140 66 Z", fill=doc.lin(
        [(0, "#E0924E"), (100, "#A85E2A")]), stroke="#6A3414", stroke_width=3.5,
        stroke_linejoin="round"))
    # gold bands
    gold = doc.lin([(0, "#FFE07A"), (100, "#E0A024")])
    for x in (36, 114):
        o.append(rect(x - 6, 31, 12, 95, 3, fill=gold, stroke="#A8700E", stroke_width=2))
    o.append(rect(18, 60, 124, 10, 4, fill=gold, stroke="#A8700E", stroke_width=2))
    # lock
    o.append(rect(68, 58, 24, 28, 6, fill=gold, stroke="#A8700E", stroke_width=2.5))
    o.append(circle(80, 69, 4, fill="#6A4210"))
    o.append(rect(78.5, 70, 3, 8, 1.5, fill="#6A4210"))
    # sparkle + glint
    o.append(path("M 30 40 C 50 30 90 28 110 34", stroke="#FFFFFF", stroke_opacity=0.4,
                  stroke_width=4, stroke_linecap="round", fill="none"))
    o.append(poly(star_pts(132, 22, 12, 3, 4), fill="#FFF6B0", stroke="#FFD040", stroke_width=1))
    o.append(poly(star_pts(22, 100, 7, 2, 4), fill="#FFF6B0"))
    return "".join(o)


def gift_box(doc):
    o = []
    o.append(ellipse(70, 128, 52, 8, fill="#3A1020", fill_opacity=0.25))
    o.append(rect(24, 62, 92, 62, 8, fill=doc.lin([(0, "#7AC8F0"), (100, "#3E8CC8")]),
                  stroke="#2A6498", stroke_width=3))
    o.append(rect(16, 46, 108, 24, 8, fill=doc.lin([(0, "#9ADCFA"), (100, "#5AA8DA")]),
                  stroke="#2A6498", stroke_width=3))
    rib = doc.lin([(0, "#FF8AA8"), (100, "#E04A78")])
    o.append(rect(61, 46, 18, 78, 3, fill=rib, stroke="#B02C5A", stroke_width=2))
    # bow
    for sx in (-1, 1):
        o.append(path("M 70 44 C %s 20 %s 20 %s 34 C %s 44 %s 46 70 44 Z" % (
            f(70 + sx * 10), f(70 + sx * 38), f(70 + sx * 36), f(70 + sx * 34), f(70 + sx * 18)),
            fill=rib, stroke="#B02C5A", stroke_width=2.5, stroke_linejoin="round"))
    o.append(circle(70, 44, 7, fill="#FF9AB4", stroke="#B02C5A", stroke_width=2))
    o.append(rect(28, 50, 30, 6, 3, fill="#FFFFFF", fill_opacity=0.45))
    for x, y in ((36, 90), (98, 80), (94, 108)):
        o.append(circle(x, y, 4, fill="#FFFFFF", fill_opacity=0.5))
    return "".join(o)


def vip_badge(doc):
    o = []
    o.append(ellipse(80, 148, 50, 7, fill="#3A2010", fill_opacity=0.25))
    o.append(poly(star_pts(80, 80, 74, 62, 16, -90), fill=doc.lin([(0, "#B07AE8"), (100, "#6A3AB0")]),
                  stroke="#4A2480", stroke_width=3, stroke_linejoin="round"))
    o.append(circle(80, 80, 52, fill=doc.rad([(0, "#9A64D8"), (100, "#5A2A98")], cx=45, cy=35),
                    stroke="#F6C64A", stroke_width=4))
    gold = doc.lin([(0, "#FFEA8A"), (100, "#E8A020")])
    o.append(path("M 44 100 L 38 58 L 60 76 L 80 46 L 100 76 L 122 58 L 116 100 Z", fill=gold,
                  stroke="#A8700E", stroke_width=3, stroke_linejoin="round"))
    o.append(rect(42, 98, 76, 14, 4, fill=gold, stroke="#A8700E", stroke_width=3))
    for x, y, r, c in ((38, 56, 5, "#FF6A8A"), (80, 44, 6, "#6AD4FF"), (122, 56, 5, "#FF6A8A")):
        o.append(circle(x, y, r, fill=c, stroke="#A8700E", stroke_width=1.5))
    o.append(circle(80, 105, 4, fill="#6AD4FF"))
    o.append(circle(62, 105, 3, fill="#FF6A8A"))
    o.append(circle(98, 105, 3, fill="#FF6A8A"))
    o.append(path("M 52 84 L 62 86", stroke="#FFFFFF", stroke_width=3, stroke_opacity=0.6,
                  stroke_linecap="round"))
    o.append(ellipse(62, 48, 18, 8, fill="#FFFFFF", fill_opacity=0.25, transform="rotate(-25 62 48)"))
    return "".join(o)


def round_button(doc, size, top, bot, line):
    c = size / 2.0
    r = size * 0.44
    o = []
    o.append(ellipse(c, c + r * 0.98, r * 0.75, r * 0.14, fill="#2A1A10", fill_opacity=0.25))
    o.append(circle(c, c + size * 0.03, r, fill=shade(bot, 0.25)))
    o.append(circle(c, c, r, fill=doc.lin([(0, top), (100, bot)]), stroke=line,
                    stroke_width=size * 0.03))
    o.append(ellipse(c - r * 0.25, c - r * 0.55, r * 0.55, r * 0.25, fill="#FFFFFF",
                     fill_opacity=0.45, transform="rotate(-15 %s %s)" % (f(c), f(c))))
    return "".join(o)


def cats_button(doc):
    o = [round_button(doc, 160, "#FFD48A", "#F29A3A", "#B8641A")]
    o.append(group(cat_face(doc, 0), transform="translate(80,88) scale(1.35)"))
    return "".join(o)


def arrow_up(doc):
    o = []
    o.append(ellipse(40, 74, 24, 4, fill="#1A3A10", fill_opacity=0.25))
    d = "M 40 6 L 72 40 L 53 40 L 53 70 L 27 70 L 27 40 L 8 40 Z"
    o.append(path(d, fill="#2E7A24", transform="translate(0,3)", stroke="#2E7A24", stroke_width=3,
                  stroke_linejoin="round"))
    o.append(path(d, fill=doc.lin([(0, "#9AEA6A"), (100, "#3EAA34")]), stroke="#2A7A20",
                  stroke_width=3, stroke_linejoin="round"))
    o.append(path("M 40 14 L 60 35", stroke="#FFFFFF", stroke_width=4, stroke_opacity=0.55,
                  stroke_linecap="round"))
    return "".join(o)


def pause_btn(doc):
    o = [round_button(doc, 100, "#FFD48A", "#F29A3A", "#B8641A")]
    for x in (36, 55):
        o.append(rect(x, 30, 10, 40, 4, fill="#FFFFFF", stroke="#B8641A", stroke_width=1.5))
    return "".join(o)


def close_btn(doc):
    o = [round_button(doc, 100, "#FF9A8A", "#E0504A", "#A8302C")]
    o.append(path("M 36 36 L 64 64 M 64 36 L 36 64", stroke="#A8302C", stroke_width=13,
                  stroke_linecap="round"))
    o.append(path("M 36 36 L 64 64 M 64 36 L 36 64", stroke="#FFFFFF", stroke_width=9,
                  stroke_linecap="round"))
    return "".join(o)


def play_btn(doc):
    o = [round_button(doc, 100, "#A8EA7A", "#4CB03C", "#2E7A24")]
    o.append(path("M 40 30 L 70 50 L 40 70 Z", fill="#FFFFFF", stroke="#2E7A24", stroke_width=2,
                  stroke_linejoin="round"))
    return "".join(o)


def elem_icon(doc, kind):
    o = []
    c = CATS[kind]
    o.append(circle(50, 50, 44, fill=doc.rad([(0, tint(c["tile_top"], 0.4)), (100, c["tile_bot"])],
                                             cx=45, cy=35), stroke=c["tile_line"],
                    stroke_width=3))
    o.append(ellipse(42, 24, 22, 9, fill="#FFFFFF", fill_opacity=0.35))
    if kind == 0:
        o.append(path("M 50 16 C 56 30 72 36 70 58 C 68 76 58 84 50 84 C 36 84 28 74 30 58 "
                      "C 31 48 38 44 40 36 C 46 42 46 48 46 52 C 52 44 54 32 50 16 Z",
                      fill=doc.lin([(0, "#FFC04A"), (100, "#F0602A")]), stroke="#B83C14",
                      stroke_width=2.5, stroke_linejoin="round"))
        o.append(path("M 50 50 C 54 58 62 62 60 72 C 58 80 42 80 40 72 C 39 66 44 62 46 58 "
                      "C 48 62 50 60 50 50 Z", fill="#FFE27A"))
    elif kind == 1:
        o.append(path("M 50 30 C 60 44 70 54 70 66 C 70 78 60 86 50 86 C 40 86 30 78 30 66 "
                      "C 30 54 40 44 50 30 Z", fill=doc.lin([(0, "#A8D8FF"), (100, "#4A7CC0")]),
                      stroke="#2E5A90", stroke_width=2.5, stroke_linejoin="round"))
        o.append(poly(star_pts(50, 24, 13, 5.5), fill="#FFFFFF", stroke="#2E5A90", stroke_width=2,
                      stroke_linejoin="round"))
        o.append(path("M 40 66 C 40 60 44 56 46 54", stroke="#FFFFFF", stroke_width=3.5,
                      stroke_opacity=0.7, stroke_linecap="round", fill="none"))
    elif kind == 2:
        o.append(path("M 26 76 C 22 46 44 22 78 20 C 80 54 60 78 26 76 Z",
                      fill=doc.lin([(0, "#C8EA6A"), (100, "#6AAA2E")]), stroke="#3E7A1E",
                      stroke_width=2.5, stroke_linejoin="round"))
        o.append(path("M 24 80 C 40 62 56 44 72 28 M 42 60 L 38 46 M 52 50 L 62 52 M 34 70 L 48 70",
                      stroke="#3E7A1E", stroke_width=2.5, stroke_linecap="round", fill="none"))
    elif kind == 3:
        o.append(path("M 58 14 L 30 54 L 48 54 L 40 86 L 72 42 L 54 42 L 62 14 Z",
                      fill=doc.lin([(0, "#FFF08A"), (100, "#F0B020")]), stroke="#3A3440",
                      stroke_width=3, stroke_linejoin="round"))
    else:
        o.append(path("M 58 16 A 34 34 0 1 0 84 60 A 26 26 0 1 1 58 16 Z",
                      fill=doc.lin([(0, "#FFF2B0"), (100, "#E8C060")]), stroke="#8C6EB0",
                      stroke_width=2.5, stroke_linejoin="round"))
        o.append(poly(star_pts(70, 32, 7, 2.5, 4), fill="#FFFFFF"))
    return "".join(o)


# ---------------------------------------------------------------- result panels

def confetti(rng, n, x0, y0, x1, y1, cols, avoid=None):
    o = []
    for i in range(n):
        x = rng.uniform(x0, x1)
        y = rng.uniform(y0, y1)
        if avoid and avoid[0] < x < avoid[2] and avoid[1] < y < avoid[3]:
            continue
        c = rng.choice(cols)
        t = rng.random()
        if t < 0.4:
            o.append(rect(x, y, 12, 6, 2, fill=c, transform="rotate(%d %s %s)" % (rng.randint(0, 180),
                                                                                 f(x), f(y))))
        elif t < 0.7:
            o.append(circle(x, y, 4.5, fill=c))
        else:
            o.append(poly(star_pts(x, y, 8, 3.4), fill=c, stroke_linejoin="round"))
    return "".join(o)


def result_win(doc):
    W, H = 520, 700
    rng = random.Random(5)
    o = []
    o.append(rect(10, 20, 500, 672, 44, fill="#5A3010", fill_opacity=0.25))
    o.append(rect(10, 10, 500, 672, 44, fill=doc.lin([(0, "#FFE9A8"), (100, "#F8C860")]),
                  stroke="#C8861A", stroke_width=6))
    o.append(rect(24, 24, 472, 644, 34, fill="none", stroke="#FFFFFF", stroke_width=3,
                  stroke_opacity=0.6))
    o.append(circle(260, 170, 200, fill=doc.rad([(0, "#FFFFFF", 0.7), (100, "#FFFFFF", 0)])))
    # rays behind the cats
    for i in range(12):
        a0 = math.radians(i * 30 - 90)
        a1 = math.radians(i * 30 - 78)
        o.append(poly([(260, 170), (260 + 140 * math.cos(a0), 170 + 140 * math.sin(a0)),
                       (260 + 140 * math.cos(a1), 170 + 140 * math.sin(a1))],
                      fill="#FFFFFF", fill_opacity=0.22))
    # happy cats trio
    for i, (x, y, s, k) in enumerate(((160, 190, 1.1, 1), (360, 190, 1.1, 4), (260, 165, 1.45, 0))):
        o.append(ellipse(x, y + 44 * s, 34 * s, 6 * s, fill="#8A5A10", fill_opacity=0.2))
        o.append(group(cat_face(doc, k), transform="translate(%s,%s) scale(%s)" % (x, y, f(s))))
    # stars
    for x, y, r in ((150, 330, 26), (260, 315, 34), (370, 330, 26)):
        o.append(poly(star_pts(x, y, r, r * 0.45), fill="#FFDA4A", stroke="#C8861A", stroke_width=3,
                      stroke_linejoin="round"))
        o.append(poly(star_pts(x - r * 0.1, y - r * 0.12, r * 0.4, r * 0.18), fill="#FFF6C0"))
    # calm text area
    o.append(rect(50, 390, 420, 250, 28, fill="#FFFFFF", fill_opacity=0.45, stroke="#E8B04A",
                  stroke_width=2.5))
    o.append(confetti(rng, 120, 34, 34, 486, 660,
                      ["#FF7A9A", "#6AC8FF", "#8AE06A", "#B08AF0", "#FFFFFF", "#FF9A3A"],
                      avoid=(44, 110, 476, 650)))
    o.append(confetti(rng, 40, 100, 40, 420, 110,
                      ["#FF7A9A", "#6AC8FF", "#8AE06A", "#B08AF0", "#FF9A3A"]))
    o.append(confetti(rng, 30, 34, 110, 476, 380,
                      ["#FF7A9A", "#6AC8FF", "#8AE06A", "#B08AF0", "#FF9A3A"],
                      avoid=(110, 100, 410, 370)))
    return "".join(o)


def sad_cat_small(doc, x, y, s, kind=1):
    return group(cat_face(doc, kind, mood="sad"), transform="translate(%s,%s) scale(%s)" % (x, y, f(s)))


def smug_dog(doc, x, y, s):
    # reuse the bulldog face and add a smug grin over its mouth
    inner = dog_bulldog(doc, "smug")
    return group(inner, transform="translate(%s,%s) scale(%s) translate(-100,-90)" % (x, y, f(s)))


def trophy(doc, x, y, s):
    gold = doc.lin([(0, "#FFE88A"), (100, "#D8961E")])
    o = [ellipse(0, 4, 40, 6, fill="#2A3448", fill_opacity=0.2)]
    o.append(rect(-26, -16, 52, 18, 5, fill="#7A6A8A", stroke="#4E4460", stroke_width=2.5))
    o.append(rect(-8, -40, 16, 26, 3, fill=gold, stroke="#A8700E", stroke_width=2.5))
    for sx in (-1, 1):
        o.append(path("M %s -84 C %s -84 %s -60 %s -58" % (f(sx * 22), f(sx * 40), f(sx * 38),
                                                        f(sx * 14)),
                      stroke="#C88A1A", stroke_width=6, fill="none", stroke_linecap="round"))
    o.append(path("M -28 -90 L 28 -90 C 28 -60 16 -44 0 -42 C -16 -44 -28 -60 -28 -90 Z",
                  fill=gold, stroke="#A8700E", stroke_width=3, stroke_linejoin="round"))
    o.append(path("M -16 -82 C -16 -66 -10 -56 -4 -52", stroke="#FFFFFF", stroke_opacity=0.6,
                  stroke_width=4, stroke_linecap="round", fill="none"))
    o.append(group(dog_nose(doc, 0, -72, 7, 5)))
    return group(o, transform="translate(%s,%s) scale(%s)" % (f(x), f(y), f(s)))


def result_lose(doc):
    W, H = 520, 700
    rng = random.Random(9)
    o = []
    o.append(rect(10, 20, 500, 672, 44, fill="#1A2430", fill_opacity=0.25))
    o.append(rect(10, 10, 500, 672, 44, fill=doc.lin([(0, "#D8E2EE"), (100, "#A8B8CC")]),
                  stroke="#6E82A0", stroke_width=6))
    o.append(rect(24, 24, 472, 644, 34, fill="none", stroke="#FFFFFF", stroke_width=3,
                  stroke_opacity=0.5))
    # rain drops
    for i in range(26):
        x = rng.uniform(40, 480)
        y = rng.uniform(40, 360)
        if 120 < x < 400 and 60 < y < 330:
            continue
        o.append(path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
            f(x), f(y), f(x + 5), f(y + 10), f(x), f(y + 13), f(x - 5), f(y + 10), f(x), f(y)),
            fill="#7E94B4", fill_opacity=0.5))
    o.append(circle(260, 200, 160, fill=doc.rad([(0, "#FFFFFF", 0.5), (100, "#FFFFFF", 0)])))
    # the dog wins: a pleased bulldog with a trophy, the cat looks glum
    o.append(smug_dog(doc, 240, 200, 1.0))
    o.append(trophy(doc, 110, 300, 0.9))
    o.append(ellipse(420, 330, 34, 6, fill="#2A3448", fill_opacity=0.2))
    o.append(sad_cat_small(doc, 420, 296, 0.95, 1))
    o.append(path("M 438 300 Q 442 308 438 312 Q 434 308 438 300 Z", fill="#8AC8F0"))
    # calm text area
    o.append(rect(50, 390, 420, 250, 28, fill="#FFFFFF", fill_opacity=0.4, stroke="#8A9CB8",
                  stroke_width=2.5))
    return "".join(o)


# ---------------------------------------------------------------- other backgrounds

def map2_bg(doc):
    W, H = 580, 1030
    rng = random.Random(21)
    o = []
    o.append(rect(0, 0, W, H, 0, fill=doc.lin([(0, "#1E2450"), (45, "#3A3A78"), (75, "#4A4A80"),
                                               (100, "#2E4A48")])))
    # moon
    o.append(circle(450, 130, 110, fill=doc.rad([(0, "#FFF4C8", 0.5), (100, "#FFF4C8", 0)])))
    o.append(circle(450, 130, 46, fill="#FFF2C4"))
    o.append(circle(470, 118, 40, fill="#34386E", fill_opacity=0.0))
    for x, y, r in ((436, 118, 7), (462, 146, 5), (448, 150, 3)):
        o.append(circle(x, y, r, fill="#EADCA8", fill_opacity=0.6))
    # stars
    for i in range(60):
        x = rng.uniform(0, W)
        y = rng.uniform(0, 560)
        r = rng.uniform(1, 2.6)
        o.append(circle(x, y, r, fill="#FFFFFF", fill_opacity=rng.uniform(0.4, 0.9)))
    for i in range(6):
        x = rng.uniform(30, 550)
        y = rng.uniform(30, 500)
        o.append(poly(star_pts(x, y, 8, 2, 4), fill="#FFF6D0", fill_opacity=0.85))
    # garden hills
    o.append(path("M 0 700 Q 150 640 300 690 Q 440 735 580 670 L 580 1030 L 0 1030 Z",
                  fill="#2E5A50"))
    o.append(path("M 0 800 Q 200 750 360 800 Q 480 838 580 790 L 580 1030 L 0 1030 Z",
                  fill="#3A6A5A"))
    # hedges
    for x in range(-20, 620, 70):
        o.append(path(blob(x, 700 + 20 * math.sin(x * 0.02), 36, 8, rng, 0.15, 1, 0.8),
                      fill="#28504A"))
    # stone path
    sp = [(290, 1030), (250, 960), (320, 900), (270, 840), (300, 780)]
    o.append(path(smooth_open(sp), stroke="#8A8AA0", stroke_width=60, stroke_opacity=0.35,
                  fill="none", stroke_linecap="round"))
    # lantern strings
    for (x0, y0, x1, y1) in ((0, 420, 580, 380), (0, 560, 580, 600)):
        mx, my = (x0 + x1) / 2, max(y0, y1) + 60
        o.append(path("M %s %s Q %s %s %s %s" % (x0, y0, mx, my, x1, y1), stroke="#1A1A30",
                      stroke_width=2.5, fill="none"))
        for k in range(1, 7):
            t = k / 7.0
            x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * mx + t * t * x1
            y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * my + t * t * y1
            col = ["#FF9A5A", "#FFD25A", "#FF7A9A"][k % 3]
            o.append(circle(x, y + 22, 30, fill=doc.rad([(0, col, 0.5), (100, col, 0)])))
            o.append(rect(x - 1, y, 2, 8, 0, fill="#1A1A30"))
            o.append(ellipse(x, y + 22, 12, 15, fill=col, stroke=shade(col, 0.3), stroke_width=2))
            o.append(rect(x - 6, y + 6, 12, 4, 1.5, fill="#5A3A2A"))
            o.append(rect(x - 6, y + 34, 12, 4, 1.5, fill="#5A3A2A"))
            o.append(ellipse(x - 4, y + 18, 3, 6, fill="#FFFFFF", fill_opacity=0.5))
    # fireflies and flowers near the ground
    for i in range(30):
        x = rng.uniform(10, 570)
        y = rng.uniform(720, 1010)
        o.append(circle(x, y, 6, fill="#E8FF8A", fill_opacity=0.18))
        o.append(circle(x, y, 2, fill="#F4FFB0", fill_opacity=0.85))
    for i in range(14):
        x = rng.uniform(10, 570)
        y = rng.uniform(820, 1010)
        o.append(flower(x, y, 4, rng.choice(["#C8A8FF", "#FFFFFF", "#8AD0FF"])))
    return "".join(o)


def pm2_tile(doc):
    o = [tile_base(doc, "#FFF6E6", "#EBD8B8", "#C8A878")]
    o.append(paw_shape(50, 52, 36, "#D8C098", op=0.35))
    return "".join(o)


def practice_bg(doc):
    W, H = 580, 1030
    o = []
    o.append(rect(0, 0, W, H, 0, fill=doc.lin([(0, "#DDF2EA"), (100, "#BFE2D6")])))
    o.append(rect(0, 0, W, H, 0, fill=doc.rad([(0, "#FFFFFF", 0.5), (100, "#FFFFFF", 0)],
                                              cy=45, r=60)))
    for j in range(11):
        for k in range(6):
            x = 50 + k * 100 + (50 if j % 2 else 0)
            y = 50 + j * 96
            o.append(paw_shape(x, y, 34, "#8AC4B0", op=0.2, rot=-20 + 40 * ((j + k) % 2)))
    o.append(rect(12, 318, 556, 650, 30, fill="#FFFFFF", fill_opacity=0.35, stroke="#9ACCBC",
                  stroke_width=4))
    return "".join(o)


# ---------------------------------------------------------------- main

def write(name, doc):
    with open(os.path.join(OUT, name), "w") as fh:
        fh.write(doc.text())


def make(name, w, h, fn, *args):
    d = Doc(w, h)
    d.add(fn(d, *args))
    write(name, d)


def main():
    global OUT
    if len(sys.argv) > 1:
        OUT = sys.argv[1]
    os.makedirs(OUT, exist_ok=True)
    for k in range(5):
        make("cat%d.svg" % k, 100, 100, cat_tile, k)
        make("bomb%d.svg" % k, 100, 100, bomb_tile, k)
        make("elem%d.svg" % k, 100, 100, elem_icon, k)
    make("wall.svg", 100, 100, wall)
    for k, fn in enumerate(DOGS):
        make("dog%d.svg" % k, 200, 180, fn)
    make("mark0.svg", 64, 70, mark, None)
    for n, pair in sorted(connector_pairs().items()):
        make("mark%d.svg" % n, 64, 70, mark, pair)
    make("board_bg.svg", 580, 1030, board_bg)
    make("fish.svg", 100, 100, fish_icon)
    make("gem.svg", 100, 100, gem_icon)
    make("burst.svg", 100, 100, burst)
    make("panel.svg", 300, 100, panel)
    make("button.svg", 300, 110, button)
    make("title.svg", 580, 1030, title)
    make("paw.svg", 100, 100, lambda d: paw_shape(50, 52, 88, d.lin([(0, "#FFA86A"), (100, "#E8743A")]),
                                                  stroke="#B8541E", sw=3))
    make("dog_hp.svg", 240, 60, dog_hp)

    d = Doc(580, 3000)
    body, pts = map_bg(d)
    d.add(body)
    write("map_bg.svg", d)
    buttons, _ = resample(pts, 50)
    with open(os.path.join(OUT, "map_path.txt"), "w") as fh:
        for x, y in buttons:
            fh.write("%d %d\n" % (round(x), round(y)))

    make("lvl_won.svg", 120, 120, lvl_button, "won")
    make("lvl_current.svg", 120, 120, lvl_button, "current")
    make("lvl_locked.svg", 120, 120, lvl_button, "locked")
    make("portal.svg", 160, 160, portal)
    make("cloud.svg", 300, 150, cloud)
    make("chest.svg", 160, 140, chest)
    make("box.svg", 140, 140, gift_box)
    make("vip_badge.svg", 160, 160, vip_badge)
    make("cats_button.svg", 160, 160, cats_button)
    make("arrow_up.svg", 80, 80, arrow_up)
    make("pause.svg", 100, 100, pause_btn)
    make("close.svg", 100, 100, close_btn)
    make("play_button.svg", 100, 100, play_btn)
    make("result_win.svg", 520, 700, result_win)
    make("result_lose.svg", 520, 700, result_lose)
    make("map2_bg.svg", 580, 1030, map2_bg)
    make("pm2_tile_bg.svg", 100, 100, pm2_tile)
    make("practice_bg.svg", 580, 1030, practice_bg)


if __name__ == "__main__":
    main()
