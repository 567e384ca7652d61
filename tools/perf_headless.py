#!/usr/bin/env python3
"""Headless speed of two builds, side by side, and proof they play alike.

    perf_headless.py NEW_BUILD_DIR BASE_BUILD_DIR [--pairs N] [--ticks N]

First every check script (every scene, random presses and drags, with the
board, objects, store and sounds printed along the way) and pawmonkey (random
play over every scene) run on both builds: their output must be byte for byte
the same. Then random play on the campaign board runs on both builds in
turns (pairs, so both see the same machine load), and the ticks per second of
each are printed as medians with their spread. Run through
tools/perf_headless.sh, which builds both.
"""
import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

SCENES = ["main", "level", "play333", "playMap2", "play"]
# Objects whose place, size, picture and activity the check scripts print.
WATCH = {
    "main": ["cam", "7777", "knopkaLevel1", "knopkaLevel2", "povorot", "prizz", "vip", "fon3", "portal",
             "catLevel", "clouds", "knopka2mapLvl1"],
    "level": ["cam", "levelup", "backMap"],
    "play333": ["cam", "game_fon", "Clon11", "Clon44", "Clon77", "Clon44/clon1000", "rak1", "youwin", "gameover",
                "effect", "nagrada", "pausePanel", "dogs"],
    "playMap2": ["cam", "game_fon", "Clon11", "Clon44", "Clon77", "pm2Burst", "youwin", "gameover"],
    "play": ["cam", "game_fon", "Clon11", "Clon44", "Clon77", "animation_dog", "auto", "youwin", "gameover"],
}
FIELDS = {
    "play333": ["tab3.sss", "tab3.xxx", "tab3.v33", "tab3.hod"],
    "playMap2": ["pm2.pm2sss", "pm2.pm2xxx", "pm2.pm2v33"],
    "play": ["tab.sss", "tab.xxx", "tab.hod"],
}


def cell(r, c):
    """World centre of board cell (row r, column c) on the chain boards."""
    return 0.64 * c - 2.5, 0.5 - 0.7 * r


def campaign_play(ticks, seed):
    """Random drags over the campaign board as a player would make them; the
    board is loaded again now and then so a result screen never ends the play."""
    rnd = random.Random(seed)
    lines = ["tick 1", "load play333", "tick 100"]
    done = 101
    moves = 0
    while done < ticks:
        r, c = rnd.randint(1, 7), rnd.randint(1, 7)
        lines.append("press %.2f,%.2f" % cell(r, c))
        for _ in range(rnd.randint(1, 5)):
            r = min(7, max(1, r + rnd.randint(-1, 1)))
            c = min(7, max(1, c + rnd.randint(-1, 1)))
            lines.append("move %.2f,%.2f" % cell(r, c))
            lines.append("tick 2")
            done += 2
        lines.append("release")
        lines.append("tick 40")
        done += 40
        moves += 1
        if moves % 60 == 0:
            lines += ["load play333", "tick 100"]
            done += 100
    return "\n".join(lines) + "\n", done


def check_script(scene, seed, steps=400):
    """Random presses, drags, releases and scene loads from `scene`, printing
    what a bug report would compare: objects, board arrays, store, sounds."""
    rnd = random.Random(seed)
    lines = ["tick 1", f"load {scene}", "tick 30"]
    held = False
    current = scene

    def report():
        for name in WATCH[current]:
            lines.append(f"object {name}")
        for f in FIELDS.get(current, []):
            lines.append(f"field {f}")
        lines.extend(["store", "sounds"])

    for i in range(steps):
        roll = rnd.random()
        if roll < 0.01:
            current = rnd.choice(SCENES)
            lines += ["release", f"load {current}", "tick 5"]
            held = False
        elif roll < 0.45 and current in FIELDS:
            r, c = rnd.randint(1, 7), rnd.randint(1, 7)
            x, y = cell(r, c)
            lines.append(f"{'move' if held else 'press'} {x + rnd.uniform(-0.3, 0.3):.3f},{y + rnd.uniform(-0.3, 0.3):.3f}")
            held = True
        elif roll < 0.75:
            x, y = rnd.uniform(-2.9, 2.9), rnd.uniform(-5.4, 5.0)
            lines.append(f"{'move' if held else 'press'} {x:.3f},{y:.3f}")
            held = True
        elif held:
            lines.append("release")
            held = False
        lines.append(f"tick {rnd.choice([1, 2, 3, 10, 40])}")
        if i % 50 == 49:
            report()
    lines.append("release")
    lines.append("tick 200")
    report()
    return "\n".join(lines) + "\n"


def run(bin_path, args, script=None):
    p = subprocess.run([bin_path] + args, input=script.encode() if script is not None else None,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return p.returncode, p.stdout, p.stderr


def same_output(new, base, root):
    """Every check script and pawmonkey seed gives the same output on both."""
    cases = []
    with open(os.path.join(root, "tools/sessions/every_scene.txt")) as f:
        cases.append(("every_scene.txt", ["--headless", "--seed", "5", "--script", "-"], f.read()))
    for scene in SCENES:
        for seed in (1, 2, 3):
            cases.append((f"{scene} seed {seed}", ["--headless", "--seed", str(seed), "--script", "-"],
                          check_script(scene, seed * 100 + SCENES.index(scene))))
    script, _ = campaign_play(60000, 9)
    cases.append(("campaign play", ["--headless", "--script", "-"], script + "store\nsounds\n"))
    bad = 0
    lines = 0
    for name, args, script in cases:
        a = run(os.path.join(new, "pawchain"), args, script)
        b = run(os.path.join(base, "pawchain"), args, script)
        lines += a[1].count(b"\n")
        if a != b:
            bad += 1
            print(f"DIFFERENT: {name} (exit {a[0]} vs {b[0]})", file=sys.stderr)
    print(f"script output: {len(cases) - bad} of {len(cases)} scripts identical ({lines} lines of output)")
    for seed, ticks in ((1, 100000), (3, 100000), (4, 60000)):
        args = ["--ticks", str(ticks), "--seed", str(seed)]
        a = run(os.path.join(new, "tests/pawmonkey"), args)
        b = run(os.path.join(base, "tests/pawmonkey"), args)
        if a != b:
            bad += 1
            print(f"DIFFERENT: pawmonkey {' '.join(args)}", file=sys.stderr)
    print(f"pawmonkey: {'same' if bad == 0 else 'see above'} for seeds 1, 3, 4")
    return bad == 0


def practice_autoplay(ticks):
    """The practice board's auto-player: a move every few seconds, so the
    board spends most of its time removing, falling and refilling."""
    lines, done = [], 0
    while done < ticks:
        lines += ["load play", "tick 1", "tap auto", "tick 3000"]
        done += 3002
    return "\n".join(lines) + "\n", done


def speed(new, base, pairs, ticks, title, make):
    script, n = make(ticks)
    rates = {"new": [], "base": []}
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as f:
        f.write(script)
        f.flush()
        for i in range(pairs):
            order = [("new", new), ("base", base)] if i % 2 == 0 else [("base", base), ("new", new)]
            for label, d in order:
                t = time.perf_counter()
                rc, _, err = run(os.path.join(d, "pawchain"), ["--headless", "--script", f.name])
                el = time.perf_counter() - t
                if rc != 0:
                    sys.exit(f"{label} build failed the play script: {err.decode().strip()}")
                rates[label].append(n / el)

    def fmt(v):
        return f"{statistics.median(v):,.0f} ticks/s (spread {min(v):,.0f}–{max(v):,.0f})"

    ratio = [a / b for a, b in zip(rates["new"], rates["base"])]
    print(f"{title}, {n:,} ticks a run, {pairs} pairs, whole process:")
    print(f"  before: {fmt(rates['base'])}")
    print(f"  after:  {fmt(rates['new'])}")
    print(f"  after / before, per pair: median {statistics.median(ratio):.2f}× (spread {min(ratio):.2f}–{max(ratio):.2f})")
    return statistics.median(rates["new"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("new")
    ap.add_argument("base")
    ap.add_argument("--pairs", type=int, default=7)
    ap.add_argument("--ticks", type=int, default=1000000)
    a = ap.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ok = same_output(a.new, a.base, root)
    rate = speed(a.new, a.base, a.pairs, a.ticks, "campaign board, random play", lambda t: campaign_play(t, 1))
    speed(a.new, a.base, a.pairs, a.ticks // 2, "practice board, auto-player", practice_autoplay)
    if not ok:
        sys.exit("the two builds do not play alike")
    print(f"target ≥ 1,000,000 ticks/s: {'met' if rate >= 1e6 else 'NOT met'}")


if __name__ == "__main__":
    main()
