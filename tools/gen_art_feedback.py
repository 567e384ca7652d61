#!/usr/bin/env python3
"""Generate the pictures that make the game's feedback clearer into art/.

The dog's draining hit-point bar, the padlock of locked level buttons, the
opaque bar behind the map's counters, the board background without its
stitched seam, the cat-level badge above the board, the "locked" note, and
the result cards that leave room for the level's own dog.  Built on the
shape helpers of gen_art.py so everything shares one look; same rules: plain
SVG 1.1 for nanosvg, no text, gradients with percentage coordinates.

Pictures that replace an older one get a new name, so the old generators
stay as they are.

Usage:  python3 tools/gen_art_feedback.py [output_dir]
Standard library only.  Output is deterministic.
"""

import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import gen_art as G  # noqa: E402
from gen_art import circle, ellipse, path, poly, rect, star_pts  # noqa: E402


# ---------------------------------------------------------------- the dog's hit points

def dog_hp_fill(doc):
    # The bar inside the plate's trough (184 x 24 of the plate's 240 x 60):
    # a warm red that reads as "health" on the dark plate.
    w, h = 184, 24
    o = [rect(0, 0, w, h, 12, fill=doc.lin([(0, "#FF8A7A"), (55, "#E8485A"), (100, "#B8283E")]),
              stroke="#8A1A2C", stroke_width=1.5)]
    o.append(rect(6, 3, w - 12, 7, 3.5, fill="#FFFFFF", fill_opacity=0.38))
    return "".join(o)


# ---------------------------------------------------------------- map

def lock(doc):
    # A small golden padlock for the corner of a locked level button.
    o = [ellipse(40, 74, 22, 5, fill="#2A1A10", fill_opacity=0.25)]
    o.append(path("M 26 40 L 26 28 A 14 14 0 0 1 54 28 L 54 40", stroke="#5E566A", stroke_width=8,
                  fill="none", stroke_linecap="round"))
    o.append(path("M 26 40 L 26 28 A 14 14 0 0 1 54 28 L 54 40", stroke="#B8B2C4", stroke_width=4,
                  fill="none", stroke_linecap="round"))
    o.append(rect(16, 36, 48, 36, 9, fill=doc.lin([(0, "#FFD870"), (100, "#D89A22")]),
                  stroke="#8A6010", stroke_width=3))
    o.append(rect(21, 40, 38, 9, 4.5, fill="#FFFFFF", fill_opacity=0.35))
    o.append(circle(40, 53, 5, fill="#6A4A10"))
    o.append(rect(38, 55, 4, 10, 2, fill="#6A4A10"))
    return "".join(o)


def locked_note(doc):
    # The short note a tap on a locked level shows: a dark rounded pill.
    w, h = 400, 90
    o = [rect(4, 10, w - 8, h - 12, 38, fill="#1E120C", fill_opacity=0.3)]
    o.append(rect(4, 4, w - 8, h - 12, 38, fill=doc.lin([(0, "#5A3626"), (100, "#3E2418")]),
                  stroke="#FFD89A", stroke_width=3, stroke_opacity=0.7))
    o.append(rect(20, 10, w - 40, 22, 11, fill="#FFFFFF", fill_opacity=0.1))
    return "".join(o)


def hud_bar_solid(doc):
    # The strip behind the map's counters, fully opaque: level buttons
    # scrolled under it stay hidden.
    return G.hud_strip(doc, doc.lin([(0, "#5A3626"), (100, "#3E2418")]))


# ---------------------------------------------------------------- board

def board_bg_plain(doc):
    # The campaign board's background without the dashed seam round the
    # counters, which read as a layout guide.
    body = G.board_bg(doc)
    cut = body.rfind("<rect")
    assert "stroke-dasharray" in body[cut:], "the seam is the last shape of board_bg"
    return body[:cut]


def level_badge(doc):
    # Behind a cat slot's level above the board: a round plum badge with a
    # small star, nothing like the gold multiplier text on the tiles.
    w, h = 100, 60
    o = [rect(3, 7, w - 6, h - 9, 24, fill="#1E120C", fill_opacity=0.25)]
    o.append(rect(3, 3, w - 6, h - 9, 24, fill=doc.lin([(0, "#8E6AB8"), (100, "#5E3E88")]),
                  stroke="#F2E6FF", stroke_width=3))
    o.append(rect(10, 7, w - 20, 14, 7, fill="#FFFFFF", fill_opacity=0.2))
    return "".join(o)


# ---------------------------------------------------------------- result cards

def result_win_plain(doc):
    # The victory card without the three stars, which meant nothing: the
    # game writes how many moves were left there instead (on moves_plate).
    rng = random.Random(5)
    o = G.win_card(doc)
    o.append(G.win_text_plate())
    cols = ["#FF7A9A", "#6AC8FF", "#8AE06A", "#B08AF0", "#FF9A3A"]
    o.append(G.confetti(rng, 120, 34, 34, 486, 660, cols + ["#FFFFFF"], avoid=(44, 110, 476, 650)))
    o.append(G.confetti(rng, 40, 100, 40, 420, 110, cols))
    o.append(G.confetti(rng, 30, 34, 110, 476, 380, cols, avoid=(110, 100, 410, 370)))
    return "".join(o)


def moves_plate(doc):
    # The soft plate behind the victory card's moves line.
    return rect(2, 2, 356, 52, 26, fill="#FFFFFF", fill_opacity=0.5, stroke="#E8B04A", stroke_width=2.5)


def result_lose_plain(doc):
    # The defeat card with an empty middle: the game puts the picture of the
    # dog the player actually met there, and how close the defeat was. No
    # trophy or glum cat: they stood for nothing the level asked.
    o = G.lose_card(doc, random.Random(9))
    o += G.lose_card_text_area(doc)
    return "".join(o)


def dizzy_star(doc):
    # Circles round the beaten dog's head.
    o = [poly(star_pts(30, 30, 26, 11), fill="#FFE87A", stroke="#C88A10", stroke_width=3,
              stroke_linejoin="round")]
    o.append(poly(star_pts(27, 27, 10, 4.5), fill="#FFFBE0"))
    return "".join(o)


# ---------------------------------------------------------------- main

def main():
    G.use_output(sys.argv)
    G.make("dog_hp_fill.svg", 184, 24, dog_hp_fill)
    G.make("lock.svg", 80, 80, lock)
    G.make("locked_note.svg", 400, 90, locked_note)
    G.make("hud_bar_solid.svg", 580, 100, hud_bar_solid)
    G.make("board_bg_plain.svg", 580, 1030, board_bg_plain)
    G.make("level_badge.svg", 100, 60, level_badge)
    G.make("result_win_plain.svg", 520, 700, result_win_plain)
    G.make("moves_plate.svg", 360, 56, moves_plate)
    G.make("result_lose_plain.svg", 520, 700, result_lose_plain)
    G.make("dizzy_star.svg", 60, 60, dizzy_star)


if __name__ == "__main__":
    main()
