#!/usr/bin/env python3
"""Kills the game at every single write of one game event and checks that
the save then holds all of the event or none of it: never a free upgrade,
never a win without its reward.

usage: tools/event_kills.py PAWSAVEEVENT [EVENT...]
PAWSAVEEVENT (tests/save_event.cpp) visits the map, makes one event on a
real save folder and quits. strace kills it with SIGKILL at its Nth
pwrite64 (`-e inject=pwrite64:signal=KILL:when=N`), for N = 1, 2, ... until a
run ends by itself.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from save_rows import checked_rows  # noqa: E402

tool = sys.argv[1]
events = sys.argv[2:] or ["upgrade", "win", "map2win", "defeat"]
if not shutil.which("strace"):
    sys.exit("event_kills: strace is missing (tools/deps.sh test installs it)")


def read_store(d):
    db = os.path.join(d, "progress.db")
    if not os.path.exists(db):
        return {}
    ok, rows = checked_rows(db)
    if ok != "ok":
        sys.exit(f"event_kills: {d}: quick_check says {ok}")
    return rows


def copy_save(src, dst):
    shutil.rmtree(dst, ignore_errors=True)
    shutil.copytree(src, dst)


failures = []
total_kills = 0
with tempfile.TemporaryDirectory() as root:
    before_dir = os.path.join(root, "before")
    os.mkdir(before_dir)
    subprocess.run([tool, "--save-dir", before_dir, "--event", "none"], check=True, stdout=subprocess.DEVNULL)
    before = read_store(before_dir)
    for event in events:
        after_dir = os.path.join(root, "after")
        copy_save(before_dir, after_dir)
        subprocess.run([tool, "--save-dir", after_dir, "--event", event], check=True, stdout=subprocess.DEVNULL)
        after = read_store(after_dir)
        keys = sorted(k for k in after if after[k] != before.get(k))
        if len(keys) < 2:
            failures.append(f"{event}: changes {keys}, expected several keys")
            continue
        work = os.path.join(root, "work")
        kills = 0
        n = 0
        while True:
            n += 1
            copy_save(before_dir, work)
            r = subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64",
                                "-e", f"inject=pwrite64:signal=KILL:when={n}", tool, "--save-dir", work,
                                "--event", event], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if r.returncode == 0:
                break
            if r.returncode != -9:  # strace passes the kill on as its own death
                failures.append(f"{event}: run {n} ended with {r.returncode}, not by the kill: {r.stderr[-300:]}")
                break
            kills += 1
            # The game itself opens what the kill left (a torn log frame must
            # not pass for a damaged save), then the store is read.
            subprocess.run([tool, "--save-dir", work, "--event", "none"], check=True, stdout=subprocess.DEVNULL)
            if any(f.startswith("progress.db.bad") for f in os.listdir(work)):
                failures.append(f"{event}: killed at write {n}: the save was moved aside")
            got = read_store(work)
            got_before = all(got.get(k, before.get(k)) == before.get(k) for k in keys)
            got_after = all(got.get(k) == after[k] for k in keys)
            if not (got_before or got_after):
                failures.append(f"{event}: killed at write {n}: part of the event: " +
                                ", ".join(f"{k}={got.get(k)} (before {before.get(k)}, after {after[k]})"
                                          for k in keys))
            if n > 500:
                failures.append(f"{event}: still writing after 500 writes")
                break
        total_kills += kills
        print(f"event_kills: {event} ({', '.join(keys)}): {kills} kills, one at each write; "
              f"{n - 1} writes in the run", file=sys.stderr)

if failures:
    sys.exit("\n".join(failures))
print(f"event_kills: {total_kills} kills over {len(events)} events, each left all of its event or none")
