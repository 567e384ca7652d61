#!/usr/bin/env python3
"""Random damage to a save, judged by SQLite's own recovery: every key that
the sqlite3 shell's `.recover` rescues from a damaged copy, the game rescues
too, with the same value (or with the undamaged save's value, which is newer:
the game also reads log frames past a damaged one, where SQLite stops).

usage: tools/damage_check.py PAWCHAIN JUDGE_DIR [CASES] [SEED]
JUDGE_DIR holds the library tools/sqlite_judge.sh builds for Debian's shell.
Damage: bytes flipped in the file or its log, the file or its log cut
(anywhere, or at a page boundary), the file emptied beside its log, one byte
of the header changed. Two saves are damaged: one at rest (the file alone,
after a quit) and one copied while the game ran (the file and its log).
"""
import concurrent.futures
import os
import random
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile

game, judge_dir = sys.argv[1], sys.argv[2]
cases = int(sys.argv[3]) if len(sys.argv) > 3 else 560
seed = int(sys.argv[4]) if len(sys.argv) > 4 else 20261225
KINDS = ["flip", "flip-log", "cut", "cut-page", "cut-log", "empty-beside-log", "header"]
HEADER_OFFSETS = [0, 16, 17, 18, 19, 21, 28, 100, 101, 103, 105]
# What a key can be: a short name of printable ASCII. Rows whose key text
# was damaged into anything else are no progress to rescue.
KEY = re.compile(r"[\x21-\x7e]{1,64}")


def play(save, script, scene="main"):
    return subprocess.run([game, "--headless", "--save-dir", save, "--scene", scene, "--script", "-"],
                          input=script, capture_output=True, text=True, errors="replace", timeout=60)


def game_store(save):
    r = play(save, "store\n", scene="play")
    if r.returncode != 0:
        return None, r.stderr
    got = {}
    for line in r.stdout.splitlines():
        if line.startswith("store ") and "=" in line:
            k, v = line[6:].rsplit("=", 1)
            got[k] = int(v)
    return got, r.stderr


def recover(save):
    """What `.recover` rescues: rows it puts back in kv, and key-and-integer
    rows of table pages it could not place (lost_and_found)."""
    env = dict(os.environ, LD_LIBRARY_PATH=judge_dir)
    r = subprocess.run(["sqlite3", os.path.join(save, "progress.db"), ".recover"], capture_output=True,
                       env=env, timeout=60)
    sql = r.stdout.decode("utf-8", "replace")
    con = sqlite3.connect(":memory:")
    try:
        con.executescript(sql)
    except sqlite3.Error:
        # Statement by statement: a damaged schema row may not parse.
        con.close()
        con = sqlite3.connect(":memory:")
        for stmt in sql.split(";\n"):
            try:
                con.execute(stmt)
            except sqlite3.Error:
                pass
    out = {}
    tables = {t for (t,) in con.execute("SELECT name FROM sqlite_schema WHERE type = 'table'")}
    if "kv" in tables:
        try:
            for k, v in con.execute("SELECT k, v FROM kv WHERE typeof(k) = 'text' AND typeof(v) = 'integer'"):
                out[k] = v
        except sqlite3.Error:
            pass
    for t in tables:
        if not t.startswith("lost_and_found"):
            continue
        try:
            rows = con.execute(f'SELECT c0, c1 FROM "{t}" WHERE nfield = 2 AND id IS NOT NULL '
                               "AND typeof(c0) = 'text' AND typeof(c1) = 'integer'").fetchall()
        except sqlite3.Error:
            continue
        for k, v in rows:
            out.setdefault(k, v)
    con.close()
    return out, r.returncode


def make_saves(root):
    rest = os.path.join(root, "rest")
    os.mkdir(rest)
    rich = "tick 2\n" + "".join(f"set {k} {v}\n" for k, v in [
        ("level", 37), ("rib", 5000), ("gem", 5000), ("cat0lvl", 4), ("cat3lvl", 6), ("vip", 3),
        ("vipXp", 12), ("levelMap2", 9)]) + "load main\ntick 2\n"
    r = play(rest, rich)
    if r.returncode != 0:
        sys.exit(f"damage_check: could not make the save: {r.stderr}")
    # The same save copied while a game plays on it: newer values in its log.
    live = os.path.join(root, "live")
    shutil.copytree(rest, live)
    p = subprocess.Popen([game, "--headless", "--save-dir", live, "--script", "-"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE, text=True, bufsize=1)
    p.stdin.write("tick 2\nset level 41\nset rib 6100\nload level\ntick 2\ntap levelup\ntick 2\nsounds\n")
    p.stdin.flush()
    p.stdout.readline()
    # The file as it was before the session, with the session's log: the
    # state before any checkpoint (the game checkpoints after each event),
    # where the newest values are in the log alone.
    snap = os.path.join(root, "live-copy")
    os.mkdir(snap)
    shutil.copy(os.path.join(rest, "progress.db"), os.path.join(snap, "progress.db"))
    shutil.copy(os.path.join(live, "progress.db-wal"), os.path.join(snap, "progress.db-wal"))
    p.stdin.close()
    p.wait()
    return {"rest": rest, "live": snap}


def read_files(d):
    files = {}
    for f in ("progress.db", "progress.db-wal"):
        p = os.path.join(d, f)
        if os.path.exists(p):
            files[f] = open(p, "rb").read()
    return files


def damage(files, kind, rnd):
    files = dict(files)
    db = bytearray(files["progress.db"])
    log = bytearray(files.get("progress.db-wal", b""))
    if kind == "flip":
        for _ in range(rnd.randint(1, 8)):
            db[rnd.randrange(len(db))] = rnd.randrange(256)
    elif kind == "flip-log" and log:
        for _ in range(rnd.randint(1, 8)):
            log[rnd.randrange(len(log))] = rnd.randrange(256)
    elif kind == "cut":
        db = db[:rnd.randrange(len(db))]
    elif kind == "cut-page":
        db = db[:4096 * rnd.randrange(max(1, len(db) // 4096))]
    elif kind == "cut-log" and log:
        log = log[:rnd.randrange(len(log))]
    elif kind == "empty-beside-log":
        db = bytearray()
    elif kind == "header":
        off = rnd.choice(HEADER_OFFSETS)
        db[off] = (db[off] + rnd.randint(1, 255)) % 256
    files["progress.db"] = bytes(db)
    if log:
        files["progress.db-wal"] = bytes(log)
    return files


def write_files(d, files):
    os.makedirs(d)
    for f, b in files.items():
        with open(os.path.join(d, f), "wb") as fh:
            fh.write(b)


def one(args):
    i, base_name, files, kind, truth, root = args
    rnd = random.Random(seed * 1000 + i)
    hurt = damage(files, kind, rnd)
    jdir = os.path.join(root, f"j{i}")
    gdir = os.path.join(root, f"g{i}")
    write_files(jdir, hurt)
    write_files(gdir, hurt)
    judged, _ = recover(jdir)
    got, err = game_store(gdir)
    shutil.rmtree(jdir, ignore_errors=True)
    shutil.rmtree(gdir, ignore_errors=True)
    if got is None:
        return i, base_name, kind, len(judged), 0, [f"the game failed: {err.strip()[-300:]}"]
    lost = []
    for k, v in judged.items():
        if not KEY.fullmatch(k):
            continue  # damaged text: a key no game writes
        if k not in got:
            lost.append(f"{k}={v} lost")
        elif got[k] != v and got[k] != truth.get(k):
            lost.append(f"{k}: .recover {v}, the game {got[k]}")
    return i, base_name, kind, len(judged), len(got), lost


def main():
    if not shutil.which("sqlite3"):
        sys.exit("damage_check: the sqlite3 shell is missing (tools/deps.sh test installs it)")
    with tempfile.TemporaryDirectory() as root:
        bases = make_saves(root)
        sources = {n: read_files(d) for n, d in bases.items()}
        truths = {}
        for n, d in bases.items():
            truths[n], _ = recover(d)
        if truths["live"].get("level") != 41:
            sys.exit(f"damage_check: the save with its log does not hold the newer values: {truths['live']}")
        if len(truths["rest"]) < 16:
            sys.exit(f"damage_check: the judge rescued {len(truths['rest'])} keys of an undamaged save: "
                     "is its library (tools/sqlite_judge.sh) in place?")
        work = []
        for i in range(cases):
            kind = KINDS[i % len(KINDS)]
            # The log kinds need a log: the live save.
            base = "live" if kind in ("flip-log", "cut-log", "empty-beside-log") or i % 2 else "rest"
            work.append((i, base, sources[base], kind, truths[base], root))
        failures = []
        judged_keys = game_keys = 0
        per_kind = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 2)) as pool:
            for i, base, kind, nj, ng, lost in pool.map(one, work):
                judged_keys += nj
                game_keys += ng
                k = per_kind.setdefault(kind, [0, 0, 0])
                k[0] += 1
                k[1] += nj
                k[2] += ng
                if lost:
                    failures.append(f"case {i} ({kind} of the save {'at rest' if base == 'rest' else 'and its log'}, "
                                    f"seed {seed}): " + "; ".join(lost))
        for kind, (n, nj, ng) in per_kind.items():
            print(f"damage_check: {kind}: {n} cases, .recover rescued {nj} keys, the game {ng}", file=sys.stderr)
        if failures:
            sys.exit("damage_check: keys .recover rescued that the game lost:\n" + "\n".join(failures[:40]) +
                     (f"\n... {len(failures)} cases in all" if len(failures) > 40 else ""))
        print(f"damage_check: {cases} damaged saves: every one of the {judged_keys} keys .recover rescued was "
              f"rescued by the game with the same value ({game_keys} keys rescued in all)")


main()
