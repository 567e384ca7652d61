#!/usr/bin/env python3
"""Takes the campaign board's screenshots: docs/board-chain.png (a long chain
held mid-drag), docs/board-bomb.png (a chain carrying a bomb, its blast
marked), docs/board-bomb-note.png (the note of the save's first bomb),
docs/board-pace-short.png and docs/board-pace-kept.png (a short and a long
chain held: the pace cue) and docs/board-win.png (the level after a win).

A greedy chain finder plays the board on the headless build, reading the
board through `field` lines, and writes down what it played; the window build
then replays that script with the same seed and takes the picture. Planning
live keeps the shots right when other parts of the game draw random numbers.

usage: tools/board_shots.py BUILD_DIR [SEED]   (BUILD_DIR holds a window build)
Needs DISPLAY (e.g. Xvfb :151 -screen 0 1080x1920x24 &) for the replay.
"""
import os
import subprocess
import sys
import tempfile

DIRS = [-1, 1, -10, 10, -9, 9, -11, 11]


class Planner:
    def __init__(self, binary, seed, scene='play333'):
        self.p = subprocess.Popen([binary, '--headless', '--seed', str(seed), '--scene', scene, '--script', '-'],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.script = []

    def send(self, lines, record=True):
        for line in lines:
            self.p.stdin.write(line + '\n')
            if record:
                self.script.append(line)
        self.p.stdin.flush()

    def read(self, prefix):
        line = self.p.stdout.readline()
        while not line.startswith(prefix):  # the game's own log lines
            if not line:
                raise RuntimeError('the game stopped')
            line = self.p.stdout.readline()
        return line[len(prefix):].strip()

    def field(self, name):
        self.send(['field ' + name], record=False)
        return self.read('field ' + name + ': ')

    def ints(self, name):
        v = self.field(name)
        return [int(x) for x in v.split()] if v else []

    def state(self):
        f = self.field
        return dict(xxx=self.ints('tab3.xxx'), sss=self.ints('tab3.sss'), mmm=self.ints('tab3.mmm'),
                    ready=f('tab3.ClickTable') == 'true' and f('tab3.creatTab222') == '22',
                    cat1=int(f('tab3.cat1')), cat2=int(f('tab3.cat2')), w1=int(f('tab3.cat1who')),
                    w2=int(f('tab3.cat2who')), bomb=self.ints('tab3.bomb'), bombEst=self.ints('tab3.bombEst'),
                    over=f('tab3.levelOver') == '1')

    def close(self):
        self.p.stdin.close()
        self.p.wait()


def tile(s, c):
    return 11 <= c <= 77 and 1 <= c % 10 <= 7 and s['xxx'][c] == 1


def score(s, chain, want):
    removed = set(chain)
    if any(s['sss'][c] >= 10 for c in chain):
        removed |= {chain[-1] + d for d in DIRS if tile(s, chain[-1] + d) and chain[-1] + d not in chain}
    val = len(chain)
    for c in removed:
        w = s['mmm'][c] if s['mmm'][c] >= 2 else 1
        k = s['sss'][c]
        val += 10 * w if (k == s['w1'] and s['cat1'] > 0) or (k == s['w2'] and s['cat2'] > 0) else 1
        if want is not None and k == want:
            val += 20 * w
    return val


def best_chain(s, want=None, need_bomb=False, budget=40000):
    best, best_v, left = None, -1, [budget]

    def dfs(chain, bomb):
        nonlocal best, best_v
        left[0] -= 1
        if left[0] < 0:
            return
        if len(chain) >= 3 and (bomb or not need_bomb):
            v = score(s, chain, want)
            if v > best_v:
                best, best_v = list(chain), v
        k = s['sss'][chain[0]]
        for d in DIRS:
            n = chain[-1] + d
            if tile(s, n) and n not in chain and (s['sss'][n] == k or (s['sss'][n] == k + 10 and not bomb)):
                chain.append(n)
                dfs(chain, bomb or s['sss'][n] == k + 10)
                chain.pop()

    for c in range(11, 78):
        if tile(s, c) and s['sss'][c] <= 4:
            dfs([c], False)
    return best


def wait_ready(pl):
    for _ in range(600):
        s = pl.state()
        if s['ready'] or s['over']:
            pl.send(['tick 30'])  # tiles glide into their slots
            return pl.state()
        pl.send(['tick 1'])
    raise RuntimeError('the board never settled')


def drag(pl, chain):
    pl.send(['press Clon%d' % chain[0]] + ['move Clon%d' % c for c in chain[1:]])
    # One tick before the release, so the release happens where the last move
    # ended (a release queued with the moves starts from an older position).
    pl.send(['tick 1'])


def play(pl, chain):
    drag(pl, chain)
    pl.send(['release', 'tick 1'])


def plan(binary, seed, mode):
    pl = Planner(binary, seed)
    s = wait_ready(pl)
    if mode == 'chain':
        drag(pl, best_chain(s))
        pl.send(['tick 8'])
    elif mode in ('pace-short', 'pace-kept'):
        # A short chain held, then the longest: the preview and the notch on
        # the dog's bar say which one keeps pace with the level.
        ch = best_chain(s)
        drag(pl, ch if mode == 'pace-kept' else ch[:3])
        pl.send(['tick 8'])
    elif mode in ('bomb', 'bomb-note'):
        for _ in range(80):
            ch = best_chain(s, need_bomb=True) if any(s['bombEst']) else None
            if ch:
                if mode == 'bomb-note':
                    pl.send(['tick 8'])  # the first bomb of the save: its note, before any press
                    break
                drag(pl, ch)
                pl.send(['tick 8'])
                break
            counts = [sum(1 for c in range(11, 78) if tile(s, c) and s['sss'][c] == k) for k in range(5)]
            play(pl, best_chain(s, want=max(range(5), key=lambda k: 3 * s['bomb'][k] + counts[k])))
            s = wait_ready(pl)
        else:
            raise RuntimeError('no bomb appeared')
    elif mode == 'win':
        for _ in range(60):
            ch = best_chain(s)
            bch = best_chain(s, need_bomb=True) if any(s['bombEst']) else None
            if bch and score(s, bch, None) > score(s, ch, None):
                ch = bch
            play(pl, ch)
            s = wait_ready(pl)
            if s['over']:
                break
        pl.send(['tick 200'])  # the result screen comes 150 ticks after the move
        if pl.field('tab3.cat1') != '0' or pl.field('tab3.cat2') != '0':
            raise RuntimeError('the level was lost; try another seed')
    pl.close()
    return squash(pl.script)


def squash(lines):
    # Runs of ticks in one line.
    out, acc = [], 0
    for line in lines:
        if line.startswith('tick '):
            acc += int(line.split()[1])
            continue
        if acc:
            out.append('tick %d' % acc)
            acc = 0
        out.append(line)
    if acc:
        out.append('tick %d' % acc)
    return out


def main():
    build = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    binary = os.path.join(build, 'pawchain')
    docs = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'docs')
    env = dict(os.environ, SDL_RENDER_DRIVER='software', SDL_FRAMEBUFFER_ACCELERATION='0', SDL_AUDIODRIVER='dummy')
    for mode in ('chain', 'bomb', 'bomb-note', 'pace-short', 'pace-kept', 'win'):
        lines = plan(binary, seed, mode)
        shot = os.path.abspath(os.path.join(docs, 'board-%s.png' % mode))
        with tempfile.TemporaryDirectory() as save:
            subprocess.run([binary, '--save-dir', save, '--seed', str(seed), '--scene', 'play333', '--script', '-'],
                           input='\n'.join(lines + ['screenshot ' + shot]) + '\n', text=True, env=env, check=True,
                           stdout=subprocess.DEVNULL)
        print('shot:', shot)


if __name__ == '__main__':
    main()
