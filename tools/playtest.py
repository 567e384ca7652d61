#!/usr/bin/env python3
"""Plays levels 1-3 from a new save as a new player who follows only what the
screen says (bench/campaign_bot --playtest: chains as long as the board
offers, the defeat card's UPGRADE, the cat screen's retry, the map's hand),
then replays that session in the window build (screenshots docs/playtest-*.png)
and, with --web SITE_DIR, in the phone browser (docs/web-playtest-*.png).
Prints the tries per level.

usage: tools/playtest.py BUILD_DIR [--seed N] [--web SITE_DIR]
Needs DISPLAY for the window replay (tools/xvfb.sh).
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DOCS = os.path.join(os.path.dirname(HERE), 'docs')

# The moments worth a picture: (what the next chunk starts with, picture name).
MARKS = [('press ', 'first-board'), ('tick 30\ntap upgrade333', 'defeat'), ('tap retryLevel', None),
         ('tap youwin', 'win'), ('tap catLevel', 'map-hand')]


def main():
    args = sys.argv[1:]
    build = args[0]
    seed = int(args[args.index('--seed') + 1]) if '--seed' in args else 2
    site = args[args.index('--web') + 1] if '--web' in args else None
    r = subprocess.run([os.path.join(build, 'bench', 'campaign_bot'), '--seed', str(seed), '--playtest', '--to', '3'],
                       capture_output=True, text=True, check=True)
    tries = r.stdout.strip().split(',')[1:]
    # The script lines the bot ran, in order.
    chunks = r.stderr.split('\n')
    lines, shots, seen = [], [], set()
    for line in chunks:
        for start, name in MARKS:
            if line.startswith(start.split('\n')[-1]) and (name or start) not in seen:
                key = name or start
                seen.add(key)
                shot = name or 'cat-retry'
                lines.append('#SHOT ' + shot)
                shots.append(shot)
        lines.append(line)
    with tempfile.TemporaryDirectory() as save:
        text = '\n'.join('screenshot ' + os.path.join(DOCS, 'playtest-%s.png' % l[6:]) if l.startswith('#SHOT ')
                         else l for l in lines if l) + '\n'
        env = dict(os.environ, SDL_RENDER_DRIVER='software', SDL_FRAMEBUFFER_ACCELERATION='0',
                   SDL_AUDIODRIVER='dummy')
        subprocess.run([os.path.join(build, 'pawchain'), '--save-dir', save, '--seed', str(seed), '--script', '-'],
                       input=text, text=True, env=env, check=True, stdout=subprocess.DEVNULL)
    if site:
        plan = os.path.join(tempfile.mkdtemp(), 'plan.json')
        with open(plan, 'w') as f:
            json.dump({'seed': seed, 'lines': [l for l in lines if l], 'out': DOCS}, f)
        subprocess.run(['node', os.path.join(HERE, 'web', 'playtest.js'), site, plan], check=True)
    print('seed %d, tries per level: %s (0: not won)' % (seed, ', '.join(tries)))
    print('shots: %s' % ', '.join(shots))


if __name__ == '__main__':
    main()
