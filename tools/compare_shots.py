#!/usr/bin/env python3
"""Takes the same screenshots with two window builds and compares them pixel
by pixel: every scene, a held drag, a scrolled map, pause and result cards.

usage: tools/compare_shots.py BIN_BEFORE BIN_AFTER [OUT_DIR]
Needs DISPLAY (an Xvfb screen); uses the software renderer. Exit status 1
when any picture differs (the count of differing pixels is printed).
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ENV = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0", SDL_AUDIODRIVER="dummy",
           PAWCHAIN_NO_RASTER_CACHE="1")

# (name, arguments, script); "@" stands for the picture's file name.
SHOTS = [
    ("intro", ["--seed", "5"], "tick 20\nscreenshot @\n"),
    ("map", ["--seed", "5"], "tick 130\nscreenshot @\n"),
    ("map-later", ["--seed", "5"], "tick 400\nscreenshot @\n"),
    ("map-scrolled", ["--seed", "5"], "tick 130\npress 270,300\nmove 270,500\ntick 2\nmove 270,800\ntick 2\n"
                                      "release\ntick 90\nscreenshot @\n"),
    ("cat", ["--seed", "5"], "tick 130\ntap catLevel\ntick 30\nscreenshot @\n"),
    ("map2", ["--seed", "5"], "tick 130\ntap portal\ntick 60\nscreenshot @\n"),
    ("board", ["--seed", "3", "--scene", "play333"], "tick 200\nscreenshot @\n"),
    ("board-drag", ["--seed", "3", "--scene", "play333"],
     "tick 200\npress Clon33\nmove Clon44\ntick 2\nmove Clon55\ntick 2\nmove Clon45\ntick 3\nscreenshot @\n"),
    ("board-move", ["--seed", "3", "--scene", "play333"],
     "tick 200\npress Clon33\nmove Clon44\nmove Clon55\nmove Clon45\nrelease\ntick 12\nscreenshot @\n"),
    ("board-pause", ["--seed", "3", "--scene", "play333"], "tick 200\ntap pause333\ntick 30\nscreenshot @\n"),
    ("board2", ["--seed", "4", "--scene", "playMap2"], "tick 200\nscreenshot @\n"),
    ("practice", ["--seed", "3", "--scene", "play"], "tick 60\ntap auto\ntick 300\nscreenshot @\n"),
    ("level", ["--seed", "3", "--scene", "level"], "tick 60\nscreenshot @\n"),
]


def pixels(path):
    """RGB rows of an 8-bit, non-interlaced RGB or RGBA PNG."""
    data = open(path, "rb").read()
    pos, idat, w, h, ch = 8, b"", 0, 0, 3
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, _, colour = struct.unpack(">IIBB", body[:10])
            ch = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * ch, [], bytearray(w * ch)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - ch] if i >= ch else 0
            b, c = prev[i], prev[i - ch] if i >= ch else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[j] for j in range(stride) if ch == 3 or j % 4 != 3))
        prev = line
    return w, h, rows


def shoot(binary, out):
    os.makedirs(out, exist_ok=True)
    for name, args, script in SHOTS:
        with tempfile.TemporaryDirectory() as save:
            png = os.path.join(out, name + ".png")
            subprocess.run([binary, "--save-dir", save] + args + ["--script", "-"], env=ENV, check=True,
                           input=script.replace("@", png).encode(), stdout=subprocess.DEVNULL)


def main():
    a, b = sys.argv[1], sys.argv[2]
    out = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="pawchain-shots-")
    shoot(a, os.path.join(out, "before"))
    shoot(b, os.path.join(out, "after"))
    bad = 0
    for name, _, _ in SHOTS:
        pa, pb = os.path.join(out, "before", name + ".png"), os.path.join(out, "after", name + ".png")
        if open(pa, "rb").read() == open(pb, "rb").read():
            print(f"{name}: identical")
            continue
        (wa, ha, ra), (wb, hb, rb) = pixels(pa), pixels(pb)
        if (wa, ha) != (wb, hb):
            print(f"{name}: size {wa}x{ha} against {wb}x{hb}")
            bad += 1
            continue
        diff = sum(1 for y in range(ha) for x in range(wa) if ra[y][3 * x:3 * x + 3] != rb[y][3 * x:3 * x + 3])
        print(f"{name}: {diff} pixels differ" if diff else f"{name}: identical pixels")
        bad += diff > 0
    print(f"pictures in {out}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
