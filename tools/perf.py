#!/usr/bin/env python3
"""Measures pawchain against its targets and a peer (Debian's Same Game).

Run through tools/perf.sh, which builds the game and starts Xvfb. Prints a
Markdown table; docs/performance.md records a run.

usage: perf.py BIN [BASE_BIN [BASE_HOUR_BENCH]]
With BASE_BIN (a build of an earlier commit) the window's CPU and wake-ups
are measured for both builds in the same run, alternating, and the hour's
session too when both hour benchmarks are given.
"""
import os
import random
import resource
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

BIN = sys.argv[1] if len(sys.argv) > 1 else "B/pawchain"
BASE = sys.argv[2] if len(sys.argv) > 2 else None
BASE_HOUR = sys.argv[3] if len(sys.argv) > 3 else None
RUNS = int(os.environ.get("PAWCHAIN_PERF_RUNS", "3"))
ENV = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0", SDL_AUDIODRIVER="dummy")
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """The whole process's CPU so far (/proc/PID/stat: every thread, ended
    ones included, in 10 ms clock ticks; windows of 60 s or more resolve
    0.02 % of a core)."""
    with open(f"/proc/{pid}/stat") as f:
        parts = f.read().rsplit(")", 1)[1].split()
    return (int(parts[11]) + int(parts[12])) / TICK


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def startup_ms(runs=15):
    out = []
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([BIN, "--save-dir", d], env=dict(ENV, PAWCHAIN_EXIT_AFTER_FIRST_FRAME="1"),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(runs):
            t = time.monotonic()
            subprocess.run([BIN, "--save-dir", d], env=dict(ENV, PAWCHAIN_EXIT_AFTER_FIRST_FRAME="1"),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            out.append((time.monotonic() - t) * 1000)
    return statistics.median(out)


def play_script(ticks, seed=1):
    """Random drags over the campaign board, as a player would."""
    rnd = random.Random(seed)
    lines = ["tick 1", "load play333", "tick 100"]
    done = 0
    while done < ticks:
        r, c = rnd.randint(1, 7), rnd.randint(1, 7)
        lines.append(f"press Clon{r}{c}")
        for _ in range(rnd.randint(1, 5)):
            r = min(7, max(1, r + rnd.randint(-1, 1)))
            c = min(7, max(1, c + rnd.randint(-1, 1)))
            lines.append(f"move {0.64 * c - 2.5:.2f},{0.5 - 0.7 * r:.2f}")
            lines.append("tick 2")
            done += 2
        lines.append("release")
        lines.append("tick 40")
        done += 40
    return "\n".join(lines) + "\n", done


def peak_rss_of(cmd, stdin_text):
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    subprocess.run(cmd, input=stdin_text.encode(), env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, before


def switches(pid):
    """Context switches so far of each thread: each is a wake-up (or a preemption)."""
    out = {}
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return out
    for t in tasks:
        try:
            with open(f"/proc/{pid}/task/{t}/status") as f:
                out[t] = sum(int(line.split()[1]) for line in f
                             if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")))
        except OSError:
            pass
    return out


class WakeCounter:
    """Wake-ups of a process over a stretch of time, sampled every 0.2 s so
    that threads ending on the way (the audio device's, closed in silence)
    keep the wake-ups they had and take none away."""

    def __init__(self, pid):
        self.pid, self.total, self.last = pid, 0, switches(pid)
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _sample(self):
        now = switches(self.pid)
        for t, n in now.items():
            self.total += n - self.last.get(t, 0)
        self.last = now

    def _run(self):
        while not self.stop.wait(0.2):
            self._sample()

    def finish(self):
        self.stop.set()
        self.thread.join()
        self._sample()
        return self.total


def window_of(pid, timeout=10.0):
    """X window id and geometry (x, y, w, h) of a process, through xdotool."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
        for wid in r.stdout.split():
            g = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True)
            v = dict(line.split("=", 1) for line in g.stdout.split() if "=" in line)
            if int(v.get("WIDTH", 0)) > 100:
                return wid, int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])
        time.sleep(0.2)
    return None


def xdo(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def board_cell(geo, r, c):
    """Screen point of the campaign board's cell (row r, column c), 1..7."""
    _, x, y, w, h = geo
    wx, wy = -1.86 + (c - 1) * 0.64, -0.2 - (r - 1) * 0.7  # the cells' world positions
    half = 5.15  # the board's camera: centre (0.06, -0.33), half height 5.15
    px = w / 2 + (wx - 0.06) / (half * 9 / 16) * w / 2
    py = h / 2 - (wy + 0.33) / half * h / 2
    return int(x + px), int(y + py)


def plan_chains(binary, seed=3, moves=15):
    """Real chains for the campaign board of `seed`, found by playing it
    headless (the board after each move depends only on the moves, not on
    their timing, so the window build replays them on the same tiles)."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import board_shots as bs
    pl = bs.Planner(binary, seed)
    s = bs.wait_ready(pl)
    chains = []
    for _ in range(moves):
        ch = bs.best_chain(s)
        if not ch:
            break
        chains.append(ch)
        bs.play(pl, ch)
        s = bs.wait_ready(pl)
        if s['over']:
            break
    pl.close()
    return chains


CHAINS = []


def play_board(geo, seconds, rnd):
    """Chain moves as a player makes them: press the first tile of a real
    chain, drag through the rest (60 ms a tile), let go; spread over
    `seconds`, each after the board has settled from the last."""
    start = time.monotonic()
    ready = start
    for i, chain in enumerate(CHAINS):
        time.sleep(max(0.0, max(start + i * seconds / len(CHAINS), ready) - time.monotonic()))
        xdo("mousemove", *board_cell(geo, chain[0] // 10, chain[0] % 10))
        xdo("mousedown", 1)
        for c in chain[1:]:
            time.sleep(0.06)
            xdo("mousemove", *board_cell(geo, c // 10, c % 10))
        time.sleep(0.06)
        xdo("mouseup", 1)
        ready = time.monotonic() + 1.6  # removal, falls and refill


def play_peer(geo, seconds, rnd, moves=None):
    """The same pace on Same Game: a click on a random square of its grid
    (a first click selects a group, a second removes it)."""
    _, x, y, w, h = geo
    start = time.monotonic()
    moves = moves or len(CHAINS)
    for i in range(moves):
        xdo("mousemove", x + int(w * rnd.uniform(0.1, 0.9)), y + int(h * rnd.uniform(0.15, 0.85)))
        xdo("click", 1)
        time.sleep(max(0.0, start + (i + 1) * seconds / moves - time.monotonic()))


# Seconds: the 10 ms ticks of /proc/PID/stat need a long window (shorter
# only to try the script out).
WINDOW = float(os.environ.get("PAWCHAIN_PERF_WINDOW", "60"))


def touch_map(geo, seconds, rnd):
    """A touch every 9 s (a press on the grass right of level 6, where
    nothing takes it: only a press wakes the ambient animation, a moving
    pointer does not): the map stays within 10 s of a touch, so its ambient
    animation runs the whole window."""
    _, x, y, w, h = geo
    start = time.monotonic()
    i = 0
    while time.monotonic() < start + seconds - 1:
        xdo("mousemove", x + int(w * rnd.uniform(0.78, 0.82)), y + int(h * rnd.uniform(0.54, 0.56)))
        xdo("click", 1)
        i += 1
        time.sleep(max(0.0, start + i * 9.0 - time.monotonic()))


def run_window(cmd, settle, window, play=None, seed=1):
    """CPU share of a core, wake-ups a second and peak memory of a window
    process over `window` seconds after `settle`; `play` drives it meanwhile.
    CPU is counted twice, both over every thread the process ever had: from
    /proc/PID/stat over the window, and from the finished process's own
    rusage (wait4, microseconds) over its whole run, start-up included."""
    t_start = time.monotonic()
    p = subprocess.Popen(cmd, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        geo = window_of(p.pid) if play else None
        time.sleep(max(0.0, t_start + settle - time.monotonic()))
        c0, wakes, t0 = cpu_seconds(p.pid), WakeCounter(p.pid), time.monotonic()
        if play and geo:
            play(geo, window, random.Random(seed))
        time.sleep(max(0.0, t0 + window - time.monotonic()))  # at least `window`
        c1, woken, t1 = cpu_seconds(p.pid), wakes.finish(), time.monotonic()
        peak = rss_kb(p.pid)
    finally:
        p.send_signal(signal.SIGTERM)
        try:
            _, _, ru = wait4_timeout(p, 3.0)
        except subprocess.TimeoutExpired:
            p.kill()
            _, _, ru = os.wait4(p.pid, 0)
        t_end = time.monotonic()
        p.returncode = 0  # reaped here; keeps Popen from waiting again
    whole = 100.0 * (ru.ru_utime + ru.ru_stime) / (t_end - t_start)
    return 100.0 * (c1 - c0) / (t1 - t0), woken / (t1 - t0), peak, whole


def wait4_timeout(p, seconds):
    """os.wait4 on a child, giving up after `seconds`."""
    end = time.monotonic() + seconds
    while True:
        pid, status, ru = os.wait4(p.pid, os.WNOHANG)
        if pid:
            return pid, status, ru
        if time.monotonic() > end:
            raise subprocess.TimeoutExpired(p.args, seconds)
        time.sleep(0.01)


def spread(values, fmt):
    """Median with the range of the runs."""
    v = sorted(values)
    if len(v) == 1:
        return fmt.format(v[0])
    return f"{fmt.format(statistics.median(v))} ({fmt.format(v[0])}–{fmt.format(v[-1])})"


def window_rows():
    """The window's CPU and wake-ups, this build against BASE in one run."""
    CHAINS[:] = plan_chains(BIN, moves=30)
    builds = [("now", BIN)] + ([("before", BASE)] if BASE else [])
    cases = [
        ("map scene animating (a touch every 9 s)", lambda b, d: [b, "--save-dir", d], 3.0, WINDOW, touch_map),
        # A save that has seen the first-time guidance (its hand animates
        # until the first press); measured once the idle hint, due after 8 s
        # without a touch, has done its 5 s of breathing and rests.
        ("quiet campaign board", lambda b, d: [b, "--save-dir", d, "--scene", "play333", "--seed", "3"], 16.0, WINDOW,
         None),
        (f"campaign board played ({len(CHAINS)} chain moves in {WINDOW:.0f} s)",
         lambda b, d: [b, "--save-dir", d, "--scene", "play333", "--seed", "3"], 4.0, WINDOW, play_board),
    ]
    skip = os.environ.get("PAWCHAIN_PERF_SKIP", "")
    cases = [c for c in cases if not (skip and c[0].startswith(tuple(skip.split(","))))]
    peer = "/usr/games/sgt-samegame"
    have_peer = os.path.exists(peer) and subprocess.run(["which", "xdotool"], capture_output=True).returncode == 0
    rows = []
    for name, cmd, settle, window, play in cases:
        got = {label: [] for label, _ in builds}
        for i in range(RUNS):
            for label, b in builds:  # alternating, so both see the same machine
                with tempfile.TemporaryDirectory() as d:
                    # Music off: its own cost is tools/music_cost.py's.
                    subprocess.run([b, "--headless", "--save-dir", d, "--script", "-"], input=b"set guidanceShown 1\nset music 0\n",
                                   env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    got[label].append(run_window(cmd(b, d), settle, window, play, seed=i + 1))
        for label, _ in builds:
            runs = got[label]
            rows.append(row(f"{name}, {label}", runs))
        if have_peer and not name.startswith("map"):
            runs = [run_window([peer], 2.0, window, play_peer if play else None, seed=i + 1) for i in range(RUNS)]
            rows.append(row("peer Same Game " + ("played the same way" if play else "idle"), runs))
    return rows


def row(name, runs):
    """A table row: CPU over the window, CPU over the whole run, wake-ups, peak memory."""
    return (name, spread([r[0] for r in runs], "{:.3f} %") + " of a core",
            spread([r[3] for r in runs], "{:.3f} %"),
            spread([r[1] for r in runs], "{:.1f}") + " wake-ups/s", f"{max(r[2] for r in runs) / 1024:.1f} MB")


def quit_ms(binary, runs=5):
    """Wall time from SIGTERM to exit right after a sound (the audio device open)."""
    out = []
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as d:
            p = subprocess.Popen([binary, "--save-dir", d, "--scene", "play333", "--seed", "3"], env=ENV,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            geo = window_of(p.pid)
            time.sleep(2.0)
            if geo:
                xdo("mousemove", *board_cell(geo, 4, 4))
                xdo("click", 1)
            time.sleep(0.3)
            t = time.monotonic()
            p.send_signal(signal.SIGTERM)
            p.wait()
            out.append((time.monotonic() - t) * 1000)
    return out


def hour_rows():
    """The compressed session (bench/hour_bench), now and before, RUNS times
    each in turns: its summary, and as the median over the runs each scene's
    ratio of the last cycle against the same cycle on a fresh twin played in
    turns, and its cheapest-minute ratio as played (last twelve minutes
    against the first twelve)."""
    benches = [("now", os.path.join(os.path.dirname(BIN), "bench", "hour_bench"))]
    if BASE_HOUR:
        benches.append(("before", BASE_HOUR))
    benches = [(label, b) for label, b in benches if os.path.exists(b)]
    minutes = os.environ.get("PAWCHAIN_HOUR_MINUTES", "40")
    # The session and its twin take turns on one core when given one.
    cpus = os.environ.get("PAWCHAIN_HOUR_CPUS")
    pin = ["taskset", "-c", cpus] if cpus else []
    got = {label: [] for label, _ in benches}
    for i in range(RUNS):
        for label, bench in benches:
            r = subprocess.run(pin + [bench, "--minutes", minutes, "--seed", str(i + 1)], env=ENV,
                               capture_output=True, text=True)
            got[label].append(r.stdout)
    rows = []
    for label, _ in benches:
        kinds = {"scene ": ("last cycle ÷ the same cycle on a fresh twin, in turns", {}),
                 "as played, scene ": ("as played, cheapest minute last 12 ÷ first 12", {})}
        for out in got[label]:
            for line in out.splitlines():
                if line.startswith("summary:"):
                    rows.append((f"session, {label}", line[len("summary: "):]))
                for start, (_, scenes) in kinds.items():
                    if line.startswith(start):
                        name, rest = line[len(start):].split(":", 1)
                        scenes.setdefault(name, []).append(float(rest.rsplit(" ", 1)[1].rstrip("x")))
        for what, scenes in kinds.values():
            for name, ratios in sorted(scenes.items()):
                rows.append((f"session, {label}, {name}: {what}", spread(ratios, "{:.2f}x")))
    return rows


def session_table():
    print("| session | result |")
    print("|---|---|")
    for r in hour_rows():
        print(f"| {r[0]} | {r[1]} |")


def main():
    if os.environ.get("PAWCHAIN_PERF_ONLY") == "session":
        session_table()
        return
    rows = []
    ms = startup_ms()
    rows.append(("start-up to the first frame of \"main\"", f"{ms:.0f} ms", "≤ 300 ms"))

    script, n = play_script(20000)
    with tempfile.TemporaryDirectory() as d:
        t = time.monotonic()
        subprocess.run([BIN, "--headless", "--script", "-"], input=script.encode(), env=ENV,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        el = time.monotonic() - t
    rows.append(("headless campaign play", f"{n / el:,.0f} ticks/s (whole process, {n} ticks)", "≥ 100,000"))

    t = time.monotonic()
    subprocess.run([BIN, "--headless", "--scene", "play", "--seed", "3", "--script", "-"],
                   input=b"tick 1\ntap auto\ntick 4000\n", env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    rows.append(("auto-played practice game (4000 ticks, whole process)", f"{(time.monotonic() - t) * 1000:.0f} ms", "< 50 ms"))

    # Peak memory: separate processes so each maximum is its own.
    def rss(cmd):
        r = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, input=script.encode(), env=ENV,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        return int(r.stderr.decode().strip().splitlines()[-1])
    with tempfile.TemporaryDirectory() as d:
        rows.append(("peak memory, window build (play script)", f"{rss([BIN, '--save-dir', d, '--script', '-']) / 1024:.1f} MB", "≤ 40 MB"))
    rows.append(("peak memory, headless (play script)", f"{rss([BIN, '--headless', '--script', '-']) / 1024:.1f} MB", "≤ 10 MB"))

    print("| measure | result | target |")
    print("|---|---|---|")
    for r in rows:
        print(f"| {r[0]} | {r[1]} | {r[2]} |")

    print()
    print("| window, software renderer | CPU over the window (/proc/PID/stat) | CPU over the whole run (wait4) | wake-ups | peak memory |")
    print("|---|---|---|---|---|")
    for r in window_rows():
        print("| " + " | ".join(r) + " |")

    print()
    print("| leaving the game right after a sound | time from SIGTERM to exit |")
    print("|---|---|")
    for label, b in [("now", BIN)] + ([("before", BASE)] if BASE else []):
        print(f"| {label} | {spread(quit_ms(b), '{:.0f} ms')} |")

    print()
    session_table()


if __name__ == "__main__":
    main()
