"""Icons and buttons: fish, gem, burst, panels, buttons, the dog's hit-point
plate, the portal, cloud, chest, gift box, VIP badge, cats button, arrows,
pause, close and play buttons, and the five element icons of the cat screen.
"""

from .draw import CATS, circle, ellipse, f, group, mix, path, poly, rect, shade, star_pts, tint
from .tiles import cat_face


# ---------------------------------------------------------------- small icons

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
