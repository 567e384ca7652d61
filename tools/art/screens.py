"""Full-screen pictures: the campaign board background, the title card, the
victory and defeat panels, and the practice board background.
"""

import math
import random

from .draw import circle, ellipse, f, group, mix, path, paw_shape, poly, rect, star_pts
from .tiles import cat_face
from .dogs import dog_bulldog, dog_nose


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


# ---------------------------------------------------------------- counter strip

def hud_strip(doc, fill):
    """The 580 x 100 strip behind the counters (flat top, rounded bottom corners), filled with fill."""
    w, h = 580, 100
    o = []
    o.append(path("M 0 0 L %s 0 L %s %s Q %s %s %s %s L 40 %s Q 0 %s 0 %s Z"
                  % (w, w, h - 40, w, h - 2, w - 40, h - 2, h - 2, h - 2, h - 40),
                  fill=fill, stroke="#A8764E", stroke_width=3))
    o.append(rect(14, 8, w - 28, 28, 14, fill="#FFFFFF", fill_opacity=0.08))
    o.append(path("M 30 %s L %s %s" % (h - 10, w - 30, h - 10), stroke="#FFD89A", stroke_width=2,
                  stroke_opacity=0.25, stroke_linecap="round"))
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


def card_frame(doc, shadow, top, bottom, edge, inner_opacity):
    """A 520 x 700 result card: drop shadow, gradient body with its edge, a white inner line."""
    return [rect(10, 20, 500, 672, 44, fill=shadow, fill_opacity=0.25),
            rect(10, 10, 500, 672, 44, fill=doc.lin([(0, top), (100, bottom)]), stroke=edge, stroke_width=6),
            rect(24, 24, 472, 644, 34, fill="none", stroke="#FFFFFF", stroke_width=3,
                 stroke_opacity=inner_opacity)]


def win_card(doc):
    """The victory card up to its cats: frame, glow, rays and the happy trio (a list of shapes)."""
    o = card_frame(doc, "#5A3010", "#FFE9A8", "#F8C860", "#C8861A", 0.6)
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
    return o


def win_text_plate():
    """The calm area of the victory card that the game writes on."""
    return rect(50, 390, 420, 250, 28, fill="#FFFFFF", fill_opacity=0.45, stroke="#E8B04A",
                stroke_width=2.5)


def result_win(doc):
    W, H = 520, 700
    rng = random.Random(5)
    o = win_card(doc)
    # stars
    for x, y, r in ((150, 330, 26), (260, 315, 34), (370, 330, 26)):
        o.append(poly(star_pts(x, y, r, r * 0.45), fill="#FFDA4A", stroke="#C8861A", stroke_width=3,
                      stroke_linejoin="round"))
        o.append(poly(star_pts(x - r * 0.1, y - r * 0.12, r * 0.4, r * 0.18), fill="#FFF6C0"))
    o.append(win_text_plate())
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


def lose_card(doc, rng):
    """The defeat card behind its figures: frame, rain (drawn with rng) and glow (a list of shapes)."""
    o = card_frame(doc, "#1A2430", "#D8E2EE", "#A8B8CC", "#6E82A0", 0.5)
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
    return o


def lose_card_text_area(doc):
    """The defeat card's calm text area (a list of shapes)."""
    return [rect(50, 390, 420, 250, 28, fill="#FFFFFF", fill_opacity=0.4, stroke="#8A9CB8",
                 stroke_width=2.5)]


def lose_card_front(doc):
    """The defeat card's trophy, glum cat and calm text area (a list of shapes)."""
    o = []
    o.append(trophy(doc, 110, 300, 0.9))
    o.append(ellipse(420, 330, 34, 6, fill="#2A3448", fill_opacity=0.2))
    o.append(sad_cat_small(doc, 420, 296, 0.95, 1))
    o.append(path("M 438 300 Q 442 308 438 312 Q 434 308 438 300 Z", fill="#8AC8F0"))
    return o + lose_card_text_area(doc)


def result_lose(doc):
    W, H = 520, 700
    rng = random.Random(9)
    o = lose_card(doc, rng)
    # the dog wins: a pleased bulldog with a trophy, the cat looks glum
    o.append(smug_dog(doc, 240, 200, 1.0))
    o += lose_card_front(doc)
    return "".join(o)


# ---------------------------------------------------------------- practice board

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
