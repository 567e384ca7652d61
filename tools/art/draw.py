"""Shared drawing helpers of the art generator.

Number formatting, colour mixing, the SVG document with its gradients, basic
shapes, smooth paths, the palette (the five cats' colours) and the paw print
that several pictures reuse.
"""

import math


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


# ---------------------------------------------------------------- paw print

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
