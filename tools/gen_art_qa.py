#!/usr/bin/env python3
"""Generate the pictures of the visual polish pass into art/.

The band of mist that lies over the seam between the snowy map and the sky
above it: the right-hand peak reaches the map picture's top edge and would
show cut flat there, so the peaks rise into a cloud bank instead.  Built on
the shape helpers of gen_art.py so it shares one look; same rules: plain
SVG 1.1 for nanosvg, no text, gradients with percentage coordinates.

Pictures get names of their own, so the older generators stay as they are.

Usage:  python3 tools/gen_art_qa.py [output_dir]
Standard library only.  Output is deterministic.
"""

import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import gen_art as G  # noqa: E402
from gen_art import ellipse, rect  # noqa: E402

def map_seam_mist(doc):
    # 580 x 160, centred on the seam: clear at top and bottom, a soft white
    # band in the middle, and puffs of cloud along it, the largest where the
    # right-hand peak meets the edge (x = 435).
    W, H = 580, 160
    rng = random.Random(11)
    o = [rect(0, 0, W, H, 0, fill=doc.lin([(0, "#F6F9FD", 0), (35, "#F6F9FD", 0.85), (65, "#F6F9FD", 0.85),
                                           (100, "#F6F9FD", 0)]))]
    puffs = [(435, 80, 1.25), (60, 86, 0.8), (190, 76, 0.9), (320, 88, 0.75), (545, 78, 0.85)]
    parts = [(-46, 6, 34, 20), (-16, -8, 38, 28), (22, -4, 36, 24), (50, 8, 28, 18), (0, 12, 64, 18)]
    shapes = []
    for cx, cy, s in puffs:
        for dx, dy, rx, ry in parts:
            j = rng.uniform(0.92, 1.08)
            shapes.append((cx + dx * s, cy + dy * s, rx * s * j, ry * s * j))
    # Outlines first, then the fills over them: each puff shows one outline
    # round its edge and none inside.
    for x, y, rx, ry in shapes:
        o.append(ellipse(x, y, rx, ry, fill="#DCE8F4", stroke="#DCE8F4", stroke_width=6))
    for x, y, rx, ry in shapes:
        o.append(ellipse(x, y, rx, ry, fill="#FFFFFF"))
    return "".join(o)


def main():
    G.use_output(sys.argv)
    G.make("map_seam_mist.svg", 580, 160, map_seam_mist)


if __name__ == "__main__":
    main()
