#!/usr/bin/env python3
"""Kills the game at every single write of one game event and checks that
the save then holds all of the event or none of it: never a free upgrade,
never a win lost, never a reward paid twice or not at all.

A win is two events: the win itself (level, experience, VIP level, one
reward owed) at the deciding move, and its reward (gems, fish, the debt
settled) at the victory screen. Killed between them, the next map visit pays
the reward with a draw of its own, so there the reward keys only have to
have grown. Then a kill between a win and its screen (not at a write) is
tried on its own.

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
# name: (the record prepared first, the keys a reward pays)
EVENTS = {
    "upgrade": ([], []),
    "win": ([], ["gem", "rib"]),
    "vipwin": (["vipXp=15"], ["gem", "rib"]),  # the win makes VIP 2
    "map2win": ([], ["gem", "rib"]),
    "defeat": ([], []),
    "prize": ([], []),
}
OWED = ("winRewardOwed", "map2RewardOwed")
events = sys.argv[2:] or list(EVENTS)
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


def prepare(d, sets):
    os.mkdir(d)
    args = [tool, "--save-dir", d, "--event", "none"]
    for kv in sets:
        args += ["--set", kv]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    return read_store(d)


def run_event(d, event):
    subprocess.run([tool, "--save-dir", d, "--event", event.replace("vipwin", "win")], check=True,
                   stdout=subprocess.DEVNULL)


with tempfile.TemporaryDirectory() as root:
    for event in events:
        sets, reward = EVENTS[event]
        before_dir = os.path.join(root, "before-" + event)
        before = prepare(before_dir, sets)
        after_dir = os.path.join(root, "after")
        copy_save(before_dir, after_dir)
        run_event(after_dir, event)
        after = read_store(after_dir)
        keys = sorted(k for k in after if after[k] != before.get(k) and k not in OWED)
        if not keys or (len(keys) < 2 and event != "prize"):
            failures.append(f"{event}: changes {keys}, expected more")
            continue
        if event == "vipwin" and after.get("vip") != before.get("vip", 1) + 1:
            failures.append(f"vipwin: no VIP level-up (vip {before.get('vip')} -> {after.get('vip')})")
        work = os.path.join(root, "work")
        kills = 0
        n = 0
        while True:
            n += 1
            copy_save(before_dir, work)
            r = subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=pwrite64",
                                "-e", f"inject=pwrite64:signal=KILL:when={n}", tool, "--save-dir", work,
                                "--event", event.replace("vipwin", "win")],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if r.returncode == 0:
                break
            if r.returncode != -9:  # strace passes the kill on as its own death
                failures.append(f"{event}: run {n} ended with {r.returncode}, not by the kill: {r.stderr[-300:]}")
                break
            kills += 1
            # The game itself opens what the kill left (a torn log frame must
            # not pass for a damaged save) and visits the map, then the store
            # is read.
            subprocess.run([tool, "--save-dir", work, "--event", "none"], check=True, stdout=subprocess.DEVNULL)
            if any(f.startswith("progress.db.bad") for f in os.listdir(work)):
                failures.append(f"{event}: killed at write {n}: the save was moved aside")
            got = read_store(work)
            got_before = all(got.get(k, before.get(k)) == before.get(k) for k in keys)
            got_after = all(got.get(k) == after[k] for k in keys)
            # The win kept, its reward paid on the map instead.
            got_paid = reward and all(got.get(k) == after[k] for k in keys if k not in reward) and \
                all(got.get(k, 0) > before.get(k, 0) for k in reward)
            owed = {k: got[k] for k in OWED if got.get(k)}
            if not (got_before or got_after or got_paid) or owed:
                failures.append(f"{event}: killed at write {n}: part of the event: " +
                                ", ".join(f"{k}={got.get(k)} (before {before.get(k)}, after {after[k]})"
                                          for k in keys) + (f"; still owed {owed}" if owed else ""))
            if n > 500:
                failures.append(f"{event}: still writing after 500 writes")
                break
        total_kills += kills
        print(f"event_kills: {event} ({', '.join(keys)}): {kills} kills, one at each write; "
              f"{n - 1} writes in the run", file=sys.stderr)

    # A kill between a win and its victory screen (a phone closing the game
    # right after the winning move): the win is kept and the next map visit
    # pays its reward, once.
    before_dir = os.path.join(root, "before-win")
    before = read_store(before_dir) if os.path.isdir(before_dir) else prepare(before_dir, [])
    work = os.path.join(root, "work")
    copy_save(before_dir, work)
    r = subprocess.run([tool, "--save-dir", work, "--event", "winkill"], stdout=subprocess.DEVNULL)
    if r.returncode != -9:
        failures.append(f"winkill: ended with {r.returncode}, not by its own kill")
    subprocess.run([tool, "--save-dir", work, "--event", "none"], check=True, stdout=subprocess.DEVNULL)
    paid = read_store(work)
    subprocess.run([tool, "--save-dir", work, "--event", "none"], check=True, stdout=subprocess.DEVNULL)
    again = read_store(work)
    kept = paid.get("level") == before["level"] + 1 and paid.get("vipXp") == before["vipXp"] + 5
    rewarded = all(paid.get(k, 0) > before[k] for k in ("gem", "rib"))
    once = all(again.get(k) == paid.get(k) for k in ("gem", "rib"))
    if not (kept and rewarded and once and not paid.get("winRewardOwed")):
        failures.append(f"winkill: level {before['level']} -> {paid.get('level')}, vipXp {before['vipXp']} -> "
                        f"{paid.get('vipXp')}, gem {before['gem']} -> {paid.get('gem')} -> {again.get('gem')}, "
                        f"rib {before['rib']} -> {paid.get('rib')} -> {again.get('rib')}, "
                        f"owed {paid.get('winRewardOwed')}")
    else:
        print(f"event_kills: a kill 50 ticks after the winning move kept the win "
              f"(level {paid['level']}) and the map paid its reward once "
              f"(+{paid['gem'] - before['gem']} gems, +{paid['rib'] - before['rib']} fish)", file=sys.stderr)

if failures:
    sys.exit("\n".join(failures))
print(f"event_kills: {total_kills} kills over {len(events)} events, each left all of its event or none; "
      "a kill before the victory screen kept the win and paid it once")
