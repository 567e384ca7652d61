#!/usr/bin/env python3
"""Save files that cannot be used: garbage, an empty file, a folder where the
file should be, a read-only folder. The game must play on (10,000 ticks of
random input over the scenes), tell the player on stderr, and keep the old
file.

usage: tools/badfiles.py PAWMONKEY
"""
import os
import stat
import subprocess
import sys
import tempfile

monkey = sys.argv[1]
failures = []


def run(case, d, want_msg):
    r = subprocess.run([monkey, "--ticks", "10000", "--seed", "5", "--save-dir", d],
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        failures.append(f"{case}: exit {r.returncode}: {r.stderr[-500:]}")
    elif want_msg and want_msg not in r.stderr:
        failures.append(f"{case}: no message on stderr containing {want_msg!r}: {r.stderr[-300:]}")
    return r


with tempfile.TemporaryDirectory() as root:
    d = os.path.join(root, "garbage")
    os.mkdir(d)
    with open(os.path.join(d, "progress.db"), "wb") as f:
        f.write(b"\x00garbage\xff" * 500)
    run("garbage", d, "kept as")
    if not os.path.exists(os.path.join(d, "progress.db.bad1")):
        failures.append("garbage: the old file was not kept")

    d = os.path.join(root, "empty")
    os.mkdir(d)
    open(os.path.join(d, "progress.db"), "wb").close()
    run("empty file", d, None)

    d = os.path.join(root, "folder")
    os.makedirs(os.path.join(d, "progress.db"))
    run("folder", d, "a folder is in its place")

    if os.geteuid() != 0:  # root writes anywhere
        d = os.path.join(root, "readonly")
        os.mkdir(d)
        os.chmod(d, stat.S_IRUSR | stat.S_IXUSR)
        run("read-only folder", d, "its folder is read-only")
        os.chmod(d, stat.S_IRWXU)

if failures:
    sys.exit("\n".join(failures))
print("bad save files: the game played on every time")
