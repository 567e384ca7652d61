"""The four dogs above the board: bulldog, beagle, pug and shepherd (DOGS).

Each is drawn on a 200 x 180 picture with its shadow; the eye, brow and nose
helpers at the top are shared by all four.
"""

from .draw import circle, ellipse, f, path, shade, tint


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
