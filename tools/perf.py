#!/usr/bin/env python3
"""Measures pawchain against its targets and a peer (Debian's Same Game).

Run through tools/perf.sh, which builds the game and starts Xvfb. Prints a
Markdown table; docs/performance.md records a run.
"""
import os
import random
import resource
import signal
import statistics
import subprocess
import sys
import tempfile
import time

BIN = sys.argv[1] if len(sys.argv) > 1 else "B/pawchain"
ENV = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0", SDL_AUDIODRIVER="dummy")
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        parts = f.read().rsplit(")", 1)[1].split()
    return (int(parts[11]) + int(parts[12])) / TICK


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def idle_cpu(cmd, settle, window=10.0):
    """CPU share of one core over `window` seconds after `settle` seconds."""
    p = subprocess.Popen(cmd, env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        c0, t0 = cpu_seconds(p.pid), time.monotonic()
        time.sleep(window)
        c1, t1 = cpu_seconds(p.pid), time.monotonic()
        peak = rss_kb(p.pid)
    finally:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(timeout=3)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    return 100.0 * (c1 - c0) / (t1 - t0), peak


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


def main():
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

    peer = "/usr/games/sgt-samegame"
    peer_cpu = peer_rss = None
    if os.path.exists(peer):
        peer_cpu, peer_rss = idle_cpu([peer], 2.0)
    with tempfile.TemporaryDirectory() as d:
        # A save that has seen the first-time guidance (its hand animates
        # until the first press); measured once the idle hint, due after 8 s
        # without a touch, has done its 5 s of breathing and rests.
        subprocess.run([BIN, "--headless", "--save-dir", d, "--script", "-"], input=b"set guidanceShown 1\n", env=ENV,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        board_cpu, board_rss = idle_cpu([BIN, "--save-dir", d, "--scene", "play333", "--seed", "3"], 16.0)
    with tempfile.TemporaryDirectory() as d:
        map_cpu, map_rss = idle_cpu([BIN, "--save-dir", d], 3.0)
    limit = f"≤ 2 × peer = {2 * peer_cpu:.2f} %" if peer_cpu is not None else "≤ 2 × peer"
    rows.append(("CPU, quiet campaign board, 10 s", f"{board_cpu:.2f} % of a core (RSS {board_rss / 1024:.1f} MB)", limit))
    if peer_cpu is not None:
        rows.append(("CPU, peer Same Game idle, 10 s", f"{peer_cpu:.2f} % of a core (RSS {peer_rss / 1024:.1f} MB)", "—"))
    rows.append(("CPU, map scene animating, 10 s", f"{map_cpu:.2f} % of a core (RSS {map_rss / 1024:.1f} MB)", "≤ 20 %"))

    print("| measure | result | target |")
    print("|---|---|---|")
    for r in rows:
        print(f"| {r[0]} | {r[1]} | {r[2]} |")


if __name__ == "__main__":
    main()
