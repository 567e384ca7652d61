#!/usr/bin/env python3
"""Generate the pawchain SVG artwork into art/.

Plain SVG 1.1 only, drawn with shapes that the nanosvg rasteriser used by
SDL2_image understands: paths, basic shapes, linear/radial gradients with
percentage coordinates, opacity and transforms.  No text, filters, masks,
clip paths or <use>.

The drawings live in tools/art/, by what they draw:
  art/draw.py     shared helpers: shapes, colours, the SVG document, palette
  art/tiles.py    the cats and their tiles, bombs, the wall, chain marks
  art/dogs.py     the four dogs
  art/icons.py    icons and buttons
  art/maps.py     the map backgrounds and level buttons
  art/screens.py  board backgrounds, title card, result panels
This file only says which picture goes to which file (main below); every
drawing function is also importable from here, for the other generators.

Usage:  python3 tools/gen_art.py [output_dir]
Standard library only.  Output is deterministic.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "art")
if HERE not in sys.path:
    sys.path.insert(0, HERE)

from art.draw import *  # noqa: E402,F401,F403
from art.tiles import *  # noqa: E402,F401,F403
from art.dogs import *  # noqa: E402,F401,F403
from art.icons import *  # noqa: E402,F401,F403
from art.maps import *  # noqa: E402,F401,F403
from art.screens import *  # noqa: E402,F401,F403


# ---------------------------------------------------------------- main

def write(name, doc):
    with open(os.path.join(OUT, name), "w") as fh:
        fh.write(doc.text())


def make(name, w, h, fn, *args):
    d = Doc(w, h)
    d.add(fn(d, *args))
    write(name, d)


def use_output(argv):
    """Draw into the folder named by argv[1] if there is one (else art/), creating it."""
    global OUT
    if len(argv) > 1:
        OUT = argv[1]
    os.makedirs(OUT, exist_ok=True)


def main():
    use_output(sys.argv)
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
