#!/usr/bin/env python3
"""The music's own CPU cost in the window: the game left alone on a scene
with music on, beside the same with music off, in the same run.

Every copy runs at once (so both sides share the machine's load), each for
SECONDS of real time, then gets SIGTERM (the game's ordinary quit). Its CPU
is the finished process's own rusage from wait4: every thread, the exited
audio threads too. Voluntary context switches stand in for wake-ups.

usage: music_cost.py BIN [SECONDS] [RUNS]     (default 65 s, 3 runs)
Needs a display (tools/xvfb.sh); sound goes to SDL's dummy driver, whose
thread wakes per buffer like a real card's.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

BIN = sys.argv[1] if len(sys.argv) > 1 else "B/pawchain"
SECONDS = float(sys.argv[2]) if len(sys.argv) > 2 else 65.0
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
ENV = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0", SDL_AUDIODRIVER="dummy")
SCENES = ["main", "play333"]


def prepare(save, music):
    script = f"set music {music}\nset guidanceShown 1\nset map2NoteShown 1\ntick 1\n"
    subprocess.run([BIN, "--headless", "--save-dir", save, "--script", "-"], input=script.encode(), check=True,
                   stdout=subprocess.DEVNULL)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        runs = []
        for scene in SCENES:
            for music in (1, 0):
                for r in range(RUNS):
                    save = os.path.join(tmp, f"{scene}-{music}-{r}")
                    prepare(save, music)
                    runs.append({"scene": scene, "music": music, "save": save})
        for run in runs:
            run["proc"] = subprocess.Popen([BIN, "--save-dir", run["save"], "--scene", run["scene"]], env=ENV,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(SECONDS)
        for run in runs:
            run["proc"].send_signal(signal.SIGTERM)
        for run in runs:
            _, status, ru = os.wait4(run["proc"].pid, 0)
            if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
                sys.exit(f"music_cost: a copy on {run['scene']} did not end cleanly ({status})")
            run["cpu"] = 100.0 * (ru.ru_utime + ru.ru_stime) / SECONDS
            run["wakeups"] = ru.ru_nvcsw / SECONDS

    print(f"| scene | music | CPU, % of a core (median, range) | wake-ups/s (median) |")
    print("|---|---|---|---|")
    med = {}
    for scene in SCENES:
        for music in (1, 0):
            sel = [r for r in runs if r["scene"] == scene and r["music"] == music]
            cpu = [r["cpu"] for r in sel]
            wake = [r["wakeups"] for r in sel]
            med[(scene, music)] = statistics.median(cpu)
            print(f"| {scene} | {'on' if music else 'off'} | {statistics.median(cpu):.2f} "
                  f"({min(cpu):.2f}–{max(cpu):.2f}) | {statistics.median(wake):.0f} |")
    for scene in SCENES:
        on, off = med[(scene, 1)], med[(scene, 0)]
        print(f"{scene}: the music costs {on - off:.2f} % of a core ({on / off:.2f}x music off)" if off > 0 else
              f"{scene}: music on {on:.2f} %")


if __name__ == "__main__":
    main()
