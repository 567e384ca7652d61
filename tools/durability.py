#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while it plays and writes its
save, then checks that the save opens and holds only values that were
written: no lost key, no torn value.

usage: tools/durability.py PAWMONKEY [ROUNDS]
The game (pawmonkey: random play over every scene) appends each store write
to a journal just before making it, so every value in the store must appear
in the journal under its key.
"""
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from save_rows import checked_rows  # noqa: E402

monkey = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 200
rnd = random.Random(20261223)

with tempfile.TemporaryDirectory() as d:
    journal = os.path.join(d, "journal")
    db = os.path.join(d, "progress.db")
    # Rich balances so upgrades and purchases happen too.
    subprocess.run([monkey, "--ticks", "10", "--save-dir", d, "--journal", journal], check=True,
                   stderr=subprocess.DEVNULL)
    con = sqlite3.connect(db)
    for k, v in (("rib", 1000000), ("gem", 1000000)):
        con.execute("INSERT INTO kv(k, v) VALUES (?, ?) ON CONFLICT(k) DO UPDATE SET v = excluded.v", (k, v))
        with open(journal, "a") as j:
            j.write(f"{k}={v}\n")
    con.commit()
    con.close()
    keys_seen = set()
    for r in range(rounds):
        p = subprocess.Popen([monkey, "--ticks", "1000000000", "--seed", str(r + 1), "--save-dir", d,
                              "--journal", journal], stderr=subprocess.DEVNULL)
        time.sleep(rnd.uniform(0.01, 0.25))
        p.send_signal(signal.SIGKILL)
        p.wait()
        written = {}
        with open(journal) as j:
            for line in j:
                if "=" not in line or not line.endswith("\n"):
                    continue
                k, v = line.rstrip("\n").rsplit("=", 1)
                written.setdefault(k, set()).add(int(v))
        if any(n.startswith("progress.db.bad") for n in os.listdir(d)):
            sys.exit(f"round {r}: the save was moved aside as damaged")
        ok, rows = checked_rows(db)
        if ok != "ok":
            sys.exit(f"round {r}: quick_check says {ok}")
        lost = keys_seen - set(rows)
        if lost:
            sys.exit(f"round {r}: keys lost: {sorted(lost)}")
        for k, v in rows.items():
            if v not in written.get(k, set()):
                sys.exit(f"round {r}: {k}={v} was never written")
        keys_seen |= set(rows)
        if (r + 1) % 20 == 0:
            print(f"durability: {r + 1}/{rounds} kills, {len(rows)} keys, "
                  f"{sum(len(s) for s in written.values())} distinct values written", file=sys.stderr)
    print(f"durability: {rounds} kills, the save always opened with written values only")
