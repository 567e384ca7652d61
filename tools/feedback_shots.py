#!/usr/bin/env python3
"""Takes the screenshots of the board's feedback and result cards into docs/:
the dog's bar drained by a few chains (board-damage.png), the beaten dog
after the winning move (board-beaten.png), the victory card popping in with
its rewards counting up (victory-pop.png), the victory card with a bonus
chest before and after it opens (victory.png, victory-chest.png), and the
defeat card (defeat.png) and the cat screen its upgrade button leads to,
after an upgrade (cat-retry.png), the second map's and the practice board's defeat
cards (map2-lose.png, practice-defeat.png) and the second map's victory card
(map2-win.png).

Plays on the headless build with the chain finder of board_shots.py, then
replays the same script with the same seed in the window build.

usage: tools/feedback_shots.py BUILD_DIR [OUT_DIR]   (BUILD_DIR holds a window build)
Needs DISPLAY (e.g. Xvfb :151 -screen 0 1080x1920x24 &) for the replay.
"""
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import board_shots as B  # noqa: E402


def worst_chain(s, goal_kinds):
    # A plain chain of three of a kind that no goal needs: a slow loser.
    best = None
    for c in range(11, 78):
        if not B.tile(s, c) or s['sss'][c] > 4:
            continue
        k = s['sss'][c]
        for d1 in B.DIRS:
            n1 = c + d1
            if not B.tile(s, n1) or s['sss'][n1] != k:
                continue
            for d2 in B.DIRS:
                n2 = n1 + d2
                if n2 in (c, n1) or not B.tile(s, n2) or s['sss'][n2] != k:
                    continue
                if k not in goal_kinds:
                    return [c, n1, n2]
                best = best or [c, n1, n2]
    return best


def plan(binary, seed, level, mode):
    pl = B.Planner(binary, seed)
    if level != 1:
        # The map writes the whole record first, then the level is changed.
        pl.send(['load main', 'tick 3', 'set level %d' % level, 'load main', 'tick 3', 'load play333', 'tick 2'])
    s = B.wait_ready(pl)
    shots = []
    if mode == 'damage':
        # Chains until the first dog has lost about half its hit points.
        full = int(pl.field('tab3.dogH1'))
        for _ in range(40):
            if int(pl.field('tab3.dogH')) < full * 0.55:
                break
            B.play(pl, B.best_chain(s))
            s = B.wait_ready(pl)
        B.drag(pl, B.best_chain(s))
        pl.send(['tick 8'])
        shots.append(('board-damage', []))
    elif mode == 'lose':
        for _ in range(80):
            ch = worst_chain(s, (s['w1'], s['w2']))
            if not ch:
                break
            B.play(pl, ch)
            s = B.wait_ready(pl)
            if s['over']:
                break
        pl.send(['tick 200'])
        if pl.field('tab3.hod') != '0':
            raise RuntimeError('the level did not end in a defeat')
        pl.send(['object dogs'], record=False)
        if 'sprite=dog0' in pl.read('object dogs: '):
            raise RuntimeError('the bulldog again: the card should show another dog')
        shots.append(('defeat', []))
        # The card's upgrade button, an upgrade, and the retry it offers.
        shots.append(('cat-retry', ['tap upgrade333', 'tick 20', 'tap levelup', 'tick 70']))
    else:
        for _ in range(60):
            ch = B.best_chain(s)
            bch = B.best_chain(s, need_bomb=True) if any(s['bombEst']) else None
            if bch and B.score(s, bch, None) > B.score(s, ch, None):
                ch = bch
            B.play(pl, ch)
            s = B.wait_ready(pl)
            if s['over']:
                break
        if pl.field('tab3.cat1') != '0' or pl.field('tab3.cat2') != '0':
            raise RuntimeError('the level was lost; try another seed')
        # wait_ready ran 30 ticks past the winning move.
        if mode == 'win':
            shots += [('board-beaten', ['tick 40']), ('victory-pop', ['tick 112']), ('victory', ['tick 100'])]
            if level % 5 == 0:
                shots.append(('victory-chest', ['tap priz', 'tick 20']))
    pl.close()
    return B.squash(pl.script), shots


def tap_map2_cell(r, c):
    # The script line that taps the second map's board at row r, column c (1 to 7).
    return 'tap %.2f,%.2f' % (0.64 * c - 2.5, 0.5 - 0.7 * r)


def plan_map2_defeat(binary, seed):
    # Taps about the second map's board until the moves are gone.
    pl = B.Planner(binary, seed)
    pl.send(['load playMap2', 'tick 60'])
    rnd = random.Random(seed)
    for _ in range(400):
        if pl.field('pm2.hod') == '0':
            break
        r, c = rnd.randint(1, 7), rnd.randint(1, 7)
        pl.send([tap_map2_cell(r, c), 'tick 25'])
    else:
        raise RuntimeError('the moves never ran out')
    pl.send(['tick 200'])
    pl.close()
    return B.squash(pl.script), [('map2-lose', [])]


def plan_map2_win(binary, seed):
    # Taps low on the second map's board, where the dogs sink from, until a win.
    pl = B.Planner(binary, seed)
    pl.send(['load playMap2', 'tick 60'])
    rnd = random.Random(seed)
    for _ in range(300):
        if pl.field('pm2.hod') == '0':
            break
        r, c = rnd.choice([7, 7, 6, 6, 5, 4, 3]), rnd.randint(1, 7)
        pl.send([tap_map2_cell(r, c), 'tick 25'])
        pl.send(['object gameWin'], record=False)
        if 'active=1' in pl.read('object gameWin: '):
            pl.send(['tick 30'])
            pl.close()
            return B.squash(pl.script), [('map2-win', [])]
    pl.close()
    raise RuntimeError('no win on the second map')


def plan_practice_defeat(binary, seed):
    # Slow chains on the practice board, with time to settle after each.
    pl = B.Planner(binary, seed, scene='play')
    pl.send(['tick 120'])
    for _ in range(80):
        if pl.field('tab.hod') == '0':
            break
        s = {'xxx': pl.ints('tab.xxx'), 'sss': pl.ints('tab.sss')}
        ch = worst_chain(s, (int(pl.field('tab.cat1who')), int(pl.field('tab.cat2who'))))
        if ch:
            B.play(pl, ch)
        pl.send(['tick 90'])
    else:
        raise RuntimeError('the moves never ran out')
    pl.send(['tick 200'])
    pl.close()
    return B.squash(pl.script), [('practice-defeat', [])]


def main():
    build = sys.argv[1]
    docs = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'docs')
    binary = os.path.join(build, 'pawchain')
    env = dict(os.environ, SDL_RENDER_DRIVER='software', SDL_FRAMEBUFFER_ACCELERATION='0', SDL_AUDIODRIVER='dummy')
    for mode, seeds, level in (('damage', [3], 1), ('win', [3], 5), ('lose', range(4, 20), 7), ('map2', [5], 1), ('map2win', range(1, 30), 1),
                                ('practice', [4], 1)):
        for seed in seeds:
            try:
                if mode == 'map2':
                    lines, shots = plan_map2_defeat(binary, seed)
                elif mode == 'map2win':
                    lines, shots = plan_map2_win(binary, seed)
                elif mode == 'practice':
                    lines, shots = plan_practice_defeat(binary, seed)
                else:
                    lines, shots = plan(binary, seed, level, mode)
                break
            except RuntimeError as err:
                print('seed %d: %s' % (seed, err))
        for name, more in shots:
            lines += more + ['screenshot ' + os.path.abspath(os.path.join(docs, name + '.png'))]
        scene = 'play' if mode == 'practice' else 'play333'
        with tempfile.TemporaryDirectory() as save:
            subprocess.run([binary, '--save-dir', save, '--seed', str(seed), '--scene', scene, '--script', '-'],
                           input='\n'.join(lines) + '\n', text=True, env=env, check=True,
                           stdout=subprocess.DEVNULL)
        for name, _ in shots:
            print('shot:', name)


if __name__ == '__main__':
    main()
