"""The maps: the campaign map background with the path its level buttons
follow, the level buttons, and the second map's background.
"""

import math
import random

from .draw import (blob, circle, ellipse, f, mix, path, poly, rect, shade, smooth_open, star_pts,
                   tint)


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


# ---------------------------------------------------------------- second map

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
