#!/usr/bin/env python3
"""Ways a player could lose progress, each tried on the real game with a real
save folder: two copies on one save, progress.db copied alone, damaged saves,
a full disk, a missing key, another program holding the write lock, a NULL
key, a script's `set`.

usage: tools/saves_check.py PAWCHAIN [CHECK...]
Prints one line per check with its figures; exits non-zero if any failed.
"""
import os
import re
import resource
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

game = sys.argv[1]
wanted = set(sys.argv[2:])
failures = []
root = tempfile.mkdtemp(prefix="pawsaves.")


def note(name, text):
    print(f"saves_check: {name}: {text}", file=sys.stderr)


def fail(name, text):
    failures.append(f"{name}: {text}")
    note(name, "FAILED: " + text)


class Game:
    """A headless game driven line by line through --script -."""

    def __init__(self, save, *extra, fsize=None):
        # fsize: a file size limit from the start (the save's files cannot grow).
        limit = (lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (fsize, resource.RLIM_INFINITY))) \
            if fsize is not None else None
        self.p = subprocess.Popen([game, "--headless", "--save-dir", save, "--script", "-", *extra],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  text=True, bufsize=1, preexec_fn=limit)

    def send(self, *lines):
        # A copy that refused to start may be gone before its first line
        # arrives; whether it ran is checked from its exit, not here.
        try:
            for line in lines:
                self.p.stdin.write(line + "\n")
            self.p.stdin.flush()
        except BrokenPipeError:
            pass

    def ended(self, timeout):
        """True once the game has exited on its own within timeout seconds."""
        try:
            self.p.wait(timeout=timeout)
            return True
        except subprocess.TimeoutExpired:
            return False

    def ask(self, line):
        """Sends a command that prints one line and returns that line."""
        self.send(line)
        return self.p.stdout.readline().rstrip("\n")

    def sync(self):
        return self.ask("sounds")

    def field(self, name):
        return self.ask("field " + name).split(": ", 1)[-1]

    def active(self, name):
        return "active=1" in self.ask("object " + name)

    def quit(self, timeout=30):
        if self.p.poll() is not None:  # ended already (refused): nothing to send
            try:
                self.p.stdin.close()
            except BrokenPipeError:  # lines it never read were still buffered
                pass
            self.p.stdin = None
        try:
            out, err = self.p.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.p.kill()
            out, err = self.p.communicate()
        return self.p.returncode, out, err


def run(save, script, *extra):
    return subprocess.run([game, "--headless", "--save-dir", save, "--script", "-", *extra], input=script,
                          capture_output=True, text=True, timeout=60)


def stored(save):
    db = os.path.join(save, "progress.db")
    con = sqlite3.connect(db)
    try:
        return dict(con.execute("SELECT k, v FROM kv WHERE k IS NOT NULL").fetchall())
    except sqlite3.DatabaseError:
        return {}
    finally:
        con.close()


def folder(name):
    d = os.path.join(root, name)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    return d


UPGRADE = ["load level", "tick 2", "tap levelup", "tick 2", "load main", "tick 2"]


def check(name):
    def wrap(f):
        if not wanted or name in wanted:
            try:
                f(name)
            except Exception as e:  # a crash of the check is a failure too
                fail(name, f"{type(e).__name__}: {e}")
        return f
    return wrap


def second_copy(first_dir, second_dir):
    """Runs a copy on first_dir, starts another on second_dir, then makes an
    upgrade in the first. Returns (the second refused by itself, its exit,
    its stderr, the save as the first left it)."""
    a = Game(first_dir)
    a.send("tick 2")
    a.sync()
    b = Game(second_dir)
    b.send("tick 2")
    # A refusing copy exits by itself; a running one waits for more input.
    refused = b.ended(10)
    a.send(*UPGRADE)
    a.sync()
    a.quit()
    rc, _, err = b.quit()
    return refused, rc, err, stored(first_dir)


def expect_second_refused(name, first_dir, second_dir, ran, kept):
    """The second copy is refused with a message and the first copy's upgrade stays."""
    refused, rc, err, s = second_copy(first_dir, second_dir)
    if not refused or rc == 0 or "another copy" not in err:
        fail(name, f"{ran} (exit {rc}): {err.strip()[:200]}")
    elif s.get("cat0lvl") != 2:
        fail(name, f"the first copy's upgrade was undone: cat0lvl={s.get('cat0lvl')}")
    else:
        note(name, f"{kept} (exit {rc}); the first copy's upgrade kept (cat0lvl=2, rib={s['rib']})")


@check("two-copies")
def _(name):
    d = folder(name)
    expect_second_refused(name, d, d, "the second copy ran on the same save", "second copy refused")


@check("many-copies")
def _(name):
    d = folder(name)
    games = [Game(d) for _ in range(8)]
    # The refusing copies exit by themselves; wait for them (a loaded machine
    # may take a while), then the one left is the one that holds the save.
    deadline = time.monotonic() + 15
    while sum(1 for g in games if g.p.poll() is None) > 1 and time.monotonic() < deadline:
        time.sleep(0.05)
    running = [g for g in games if g.p.poll() is None]
    for g in running:
        g.send("tick 2")
        g.sync()
    results = [g.quit() for g in games]
    refused = sum(1 for rc, _, err in results if rc != 0 and "another copy" in err)
    if len(running) != 1 or refused != 7:
        fail(name, f"8 copies started at once: {len(running)} ran, {refused} refused")
    else:
        note(name, "8 copies started at once on one folder: 1 ran, 7 refused with a message")


@check("linked-save")
def _(name):
    # progress.db in one folder is a link to another folder's save: the lock
    # is taken where the save lies, so the second copy is refused.
    real = folder(name)
    linked = folder(name + "-link")
    run(real, "tick 2\nset level 12\n")
    os.symlink(os.path.join(real, "progress.db"), os.path.join(linked, "progress.db"))
    expect_second_refused(name, real, linked, "a copy on the link ran beside the copy on the save",
                          "a copy started on a link to a running save was refused")


@check("lock-not-a-file")
def _(name):
    # A lock path that cannot be locked never lets the game play unlocked.
    cases = {"folder": lambda p: os.mkdir(p), "link": lambda p: os.symlink("/dev/null", p),
             "fifo": lambda p: os.mkfifo(p)}
    bad = []
    for kind, make in cases.items():
        d = folder(f"{name}-{kind}")
        run(d, "tick 2\nset level 8\n")
        os.remove(os.path.join(d, "progress.db.lock"))  # the lock file the first run left
        make(os.path.join(d, "progress.db.lock"))
        r = run(d, "tick 2\nset level 9\n")
        if r.returncode != 1 or "is not a regular file" not in r.stderr or stored(d).get("level") != 8:
            bad.append(f"{kind}: exit {r.returncode}, level {stored(d).get('level')}, {r.stderr.strip()[:160]}")
    if bad:
        fail(name, "; ".join(bad))
    else:
        note(name, f"the lock as a {', a '.join(cases)}: the start refused with a message, the save untouched")


@check("file-alone")
def _(name):
    d = folder(name)
    g = Game(d)
    g.send("tick 2", *UPGRADE)
    g.sync()
    copy = folder(name + "-copy")
    shutil.copy(os.path.join(d, "progress.db"), copy)  # a backup of the one file, game still running
    g.quit()
    s = stored(copy)
    if s.get("cat0lvl") != 2 or s.get("level") != 1:
        fail(name, f"progress.db alone holds {s or 'no progress'}, not the upgrade")
    else:
        note(name, f"progress.db alone holds the whole record while the game runs ({len(s)} keys)")


def make_wal_save(d, commits, damage_first_frame=False, empty_db=False):
    """A save whose newest values are only in its WAL, as after a kill."""
    tmp = folder(os.path.basename(d) + "-src")
    db = os.path.join(tmp, "progress.db")
    con = sqlite3.connect(db, isolation_level=None)
    con.execute("PRAGMA journal_mode=WAL")
    con.execute("PRAGMA wal_autocheckpoint=0")
    if not empty_db:
        con.execute("CREATE TABLE kv (k TEXT PRIMARY KEY NOT NULL, v INTEGER NOT NULL)")
        con.execute("INSERT INTO kv VALUES ('level', 17), ('rib', 100), ('gem', 50)")
        con.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    else:
        con.execute("CREATE TABLE kv (k TEXT PRIMARY KEY NOT NULL, v INTEGER NOT NULL)")
    for c in commits:
        con.execute("INSERT INTO kv VALUES (?, ?) ON CONFLICT(k) DO UPDATE SET v = excluded.v", c)
    shutil.copy(db, os.path.join(d, "progress.db"))
    shutil.copy(db + "-wal", os.path.join(d, "progress.db-wal"))
    con.close()
    if empty_db:
        open(os.path.join(d, "progress.db"), "wb").close()
    if damage_first_frame:
        with open(os.path.join(d, "progress.db-wal"), "r+b") as f:
            f.seek(32 + 24 + 3000)
            f.write(b"\x5a" * 16)


def salvage_case(name, d, want, extra_check=None):
    r = run(d, "tick 2\nobject saveNotice\nstore\n")
    s = stored(d)
    bad = sorted(f for f in os.listdir(d) if ".bad" in f)
    wrong = {k: (s.get(k), v) for k, v in want.items() if s.get(k) != v}
    if r.returncode != 0:
        fail(name, f"exit {r.returncode}: {r.stderr.strip()[-300:]}")
    elif wrong:
        fail(name, f"values lost (got, wanted): {wrong}; stderr: {r.stderr.strip()[:300]}")
    elif not bad:
        fail(name, "the damaged file was not kept")
    elif "saveNotice: active=1" not in r.stdout:
        fail(name, "no notice on the map")
    elif extra_check and not extra_check(d, r):
        pass
    else:
        kept = sum(os.path.getsize(os.path.join(d, f)) for f in bad)
        m = re.search(r"(\d+) values were rescued", r.stderr)
        note(name, f"{m.group(1) if m else 0} values rescued (the {len(want)} checked among them), "
                   f"{kept} bytes kept aside as {', '.join(bad)}")


@check("salvage-check-in-other-table")
def _(name):
    d = folder(name)
    run(d, "tick 2\nset level 23\nset rib 777\n")
    con = sqlite3.connect(os.path.join(d, "progress.db"))
    con.execute("CREATE TABLE extra (x INTEGER CHECK (x > 0))")
    con.execute("PRAGMA ignore_check_constraints=1")
    con.execute("INSERT INTO extra VALUES (-1)")
    con.commit()
    con.close()
    salvage_case(name, d, {"level": 23, "rib": 777, "cat0lvl": 1})


@check("salvage-damaged-index")
def _(name):
    d = folder(name)
    run(d, "tick 2\nset level 31\nset gem 4321\n")
    db = os.path.join(d, "progress.db")
    con = sqlite3.connect(db)
    page = con.execute("SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_kv_1'").fetchone()[0]
    size = con.execute("PRAGMA page_size").fetchone()[0]
    con.close()
    with open(db, "r+b") as f:
        f.seek((page - 1) * size + 8)
        f.write(b"\xff" * 64)
    salvage_case(name, d, {"level": 31, "gem": 4321})


@check("salvage-empty-file-beside-wal")
def _(name):
    d = folder(name)
    make_wal_save(d, [("level", 44), ("rib", 900), ("cat2lvl", 6)], empty_db=True)
    salvage_case(name, d, {"level": 44, "rib": 900, "cat2lvl": 6})


@check("salvage-damaged-wal-frame")
def _(name):
    d = folder(name)
    make_wal_save(d, [("level", 1017), ("rib", 555), ("gem", 66)], damage_first_frame=True)
    salvage_case(name, d, {"level": 1017, "rib": 555, "gem": 66})


def read_store_of(d):
    """The store as the game itself opens it (salvaging if it must)."""
    r = run(d, "store\n", "--scene", "play")
    out = {}
    for line in r.stdout.splitlines():
        if line.startswith("store "):
            k, v = line[6:].rsplit("=", 1)
            out[k] = int(v)
    return out


@check("salvage-read-only-header")
def _(name):
    # One byte of the header (the write format, offset 18) makes SQLite read
    # the save but refuse every write: it is salvaged into a save that takes them.
    d = folder(name)
    run(d, "tick 2\nset level 23\nload main\ntick 2\n")
    with open(os.path.join(d, "progress.db"), "r+b") as f:
        f.seek(18)
        f.write(b"\x03")
    r = run(d, "tick 2\n" + "\n".join(UPGRADE) + "\n")
    s = stored(d)
    if s.get("level") != 23 or s.get("cat0lvl") != 2 or "could not be saved" in r.stderr:
        fail(name, f"level {s.get('level')}, cat0lvl {s.get('cat0lvl')}: {r.stderr.strip()[-300:]}")
    else:
        note(name, "a save that read but refused writes was salvaged; level 23 and the new upgrade kept")


@check("salvage-copy-left-alone")
def _(name):
    # A repair cut short by an older version: the save moved aside as .bad1
    # and no new save (or an empty one) in its place. The copy is the progress.
    bad = []
    for empty in (False, True):
        d = folder(f"{name}-{int(empty)}")
        run(d, "tick 2\nset level 12\nset rib 5000\nload main\ntick 2\n")
        os.rename(os.path.join(d, "progress.db"), os.path.join(d, "progress.db.bad1"))
        if empty:
            open(os.path.join(d, "progress.db"), "wb").close()
        got = read_store_of(d)
        if got.get("level") != 12 or got.get("rib") != 5000:
            bad.append(f"{'an empty' if empty else 'no'} save beside .bad1: level {got.get('level')}, "
                       f"rib {got.get('rib')}")
    if bad:
        fail(name, "; ".join(bad))
    else:
        note(name, "no save, or an empty one, beside a .bad1 holding level 12: the game read the copy")


@check("salvage-kills")
def _(name):
    # A SIGKILL at every write, sync, link, rename and unlink of a salvage:
    # the next start always finds either the old files (and salvages again)
    # or the complete new save, never a first-run game. Two damaged saves: a
    # file whose header no longer names it a database, and an emptied file
    # beside its log (the salvage must take the log away).
    if not shutil.which("strace"):
        return fail(name, "strace is missing (tools/deps.sh test installs it)")
    bases = {}
    d = folder(name + "-header")
    run(d, "tick 2\nset level 12\nset rib 5000\nset gem 5000\nload main\ntick 2\n")
    with open(os.path.join(d, "progress.db"), "r+b") as f:
        f.write(b"X")
    bases["header"] = d
    d = folder(name + "-log")
    make_wal_save(d, [("level", 12), ("rib", 5000), ("gem", 5000)], empty_db=True)
    bases["empty file beside its log"] = d
    calls = ["write", "pwrite64", "fsync", "fdatasync", "link", "linkat", "rename", "renameat", "renameat2",
             "unlink", "unlinkat"]
    work = os.path.join(root, name + "-work")
    totals = {}
    bad = []
    for label, base in bases.items():
        ref_dir = folder(name + "-ref")
        shutil.rmtree(ref_dir)
        shutil.copytree(base, ref_dir)
        want = {k: v for k, v in read_store_of(ref_dir).items() if k in ("level", "rib", "gem")}
        if want != {"level": 12, "rib": 5000, "gem": 5000}:
            bad.append(f"{label}: an uninterrupted salvage rescued {want}")
            continue
        for call in calls:
            n = 0
            while n < 300:
                n += 1
                shutil.rmtree(work, ignore_errors=True)
                shutil.copytree(base, work)
                r = subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", f"trace={call}",
                                    "-e", f"inject={call}:signal=KILL:when={n}", game, "--headless", "--save-dir",
                                    work, "--scene", "play", "--script", "-"], input="tick 1\n",
                                   capture_output=True, text=True, errors="replace", timeout=60)
                if r.returncode == 0:
                    break
                if r.returncode != -9:
                    bad.append(f"{label}: {call} #{n}: exit {r.returncode}: {r.stderr.strip()[-200:]}")
                    break
                totals[call] = totals.get(call, 0) + 1
                got = read_store_of(work)
                if any(got.get(k) != v for k, v in want.items()):
                    bad.append(f"{label}: killed at {call} #{n}: the next start holds "
                               f"{ {k: got.get(k) for k in want} }")
    if bad:
        fail(name, "; ".join(bad[:8]))
    else:
        note(name, f"{sum(totals.values())} kills over 2 salvages, one at each call: " +
             ", ".join(f"{c} {k}" for c, k in totals.items()) + "; the next start always held the rescued "
             "progress (level 12, 5000 fish, 5000 gems)")


@check("salvage-keeps-newest-damaged")
def _(name):
    d = folder(name)
    for i in range(1, 1000):
        open(os.path.join(d, f"progress.db.bad{i}"), "wb").close()
    with open(os.path.join(d, "progress.db.bad1000-wal"), "wb") as f:
        f.write(b"an old log")
    with open(os.path.join(d, "progress.db"), "wb") as f:
        f.write(b"\x00garbage\xff" * 500)
    r = run(d, "tick 2\nset level 9\n")
    names = set(os.listdir(d))
    kept = sorted(n for n in names if n.startswith("progress.db.bad"))
    s = stored(d)
    if s.get("level") != 9:
        fail(name, f"no working save after the damaged one: {s}, {r.stderr.strip()[:300]}")
    elif "progress.db.bad1001" not in names or "progress.db.bad1001-wal" in names:
        fail(name, f"the damaged file was not kept under a fresh name: {kept[-4:]}")
    elif len(kept) > 8:
        fail(name, f"{len(kept)} damaged copies kept")
    else:
        note(name, f"kept {', '.join(kept)}; the leftover log was not paired with the new file")


@check("disk-full")
def _(name):
    d = folder(name)
    run(d, "tick 2\nset rib 100000\nset gem 100000\n")
    g = Game(d)
    g.send("tick 2")
    g.sync()
    # The file size limit acts like a full disk for the save's files.
    hard = resource.prlimit(g.p.pid, resource.RLIMIT_FSIZE)[1]
    resource.prlimit(g.p.pid, resource.RLIMIT_FSIZE, (4096, hard))
    g.send(*UPGRADE)
    g.sync()
    if g.p.poll() is not None:
        rc, _, err = g.quit()
        return fail(name, f"the game died on a failed write (exit {rc}): {err.strip()[-200:]}")
    in_memory = g.field("param.cat0lvl")
    notice_failing = g.active("saveNotice")
    g.send("load level", "tick 2", "tap levelup", "tick 2", "load main", "tick 2")
    after_visit = g.field("param.cat0lvl")
    resource.prlimit(g.p.pid, resource.RLIMIT_FSIZE, (hard, hard))
    g.send("tick 60")
    notice_after = g.active("saveNotice")
    rc, _, err = g.quit()
    s = stored(d)
    if in_memory != "2" or after_visit != "3":
        fail(name, f"the map reloaded the stale save: cat0lvl {in_memory}, then {after_visit}")
    elif not notice_failing or notice_after:
        fail(name, f"notice while failing: {notice_failing}, after space returned: {notice_after}")
    elif s.get("cat0lvl") != 3:
        fail(name, f"after space returned the save holds cat0lvl={s.get('cat0lvl')}")
    else:
        note(name, "writes failed (EFBIG), two upgrades kept in memory and written once space returned; "
                   "notice shown while failing, gone after")


@check("cannot-open-at-start")
def _(name):
    # A save that cannot be opened when the game starts (its log and shared
    # memory cannot be made: a full disk) is never played over as a first
    # run: the map shows what the save holds and why it cannot open, changes
    # wait, and once it opens they are written over what it holds.
    d = folder(name)
    run(d, "tick 2\nset level 37\nset rib 100000\nset gem 100000\nload main\ntick 2\n")
    g = Game(d, fsize=0)
    g.send("tick 2")
    level_label = g.ask("text tlevel")
    notice = [g.active("saveNotice"), g.ask("text saveNoticeLine1"), g.ask("text saveNoticeLine2")]
    g.send(*UPGRADE)
    held = g.field("param.cat0lvl")
    g.sync()
    before_open = stored(d)
    hard = resource.prlimit(g.p.pid, resource.RLIMIT_FSIZE)[1]
    resource.prlimit(g.p.pid, resource.RLIMIT_FSIZE, (hard, hard))
    g.send("tick 150")
    notice_after = g.active("saveNotice")
    rc, _, err = g.quit()
    s = stored(d)
    if not level_label.endswith(": 37"):
        fail(name, f"the map played a first run: {level_label!r}; {err.strip()[-300:]}")
    elif not notice[0] or "Can't open your save: the disk is full." not in notice[1] or "Level 37 read" not in notice[2]:
        fail(name, f"notice {notice}")
    elif before_open.get("cat0lvl", 1) != 1 or held != "2":
        fail(name, f"before it opened: cat0lvl {held} in play, {before_open.get('cat0lvl')} written")
    elif notice_after or s.get("level") != 37 or s.get("cat0lvl") != 2 or s.get("rib", 0) >= 100000:
        fail(name, f"after it opened: notice {notice_after}, stored level {s.get('level')}, "
                   f"cat0lvl {s.get('cat0lvl')}, rib {s.get('rib')}")
    else:
        note(name, f"map showed level 37 and {notice[1]!r} / {notice[2]!r}; the upgrade waited, then was "
                   f"written over the save once it opened (level 37, cat0lvl 2, rib {s.get('rib')})")


@check("missing-key")
def _(name):
    d = folder(name)
    run(d, "set level 5\ntick 2\n", "--scene", "play")
    keys = sorted(stored(d))
    g = Game(d)
    g.send("tick 2")
    got = {k: g.field("param." + k) for k in ("level", "cat0lvl", "cat4lvl", "levelMap2", "rib", "gem", "vip")}
    g.send("load level", "tick 2")
    cat = g.ask("text catLvl")
    g.quit()
    want = {"level": "5", "cat0lvl": "1", "cat4lvl": "1", "levelMap2": "1", "rib": "100", "gem": "50", "vip": "1"}
    if got != want or cat != "text catLvl: Level - 1":
        fail(name, f"a save holding only {keys} read as {got}, cat screen {cat!r}")
    else:
        note(name, f"a save holding only {keys}: every other key read as its first-run value")


@check("write-lock-held")
def _(name):
    session = ["tick 2", "load level", "tick 2", "tap levelup", "tick 2", "tap levelup", "tick 2", "load main",
               "tick 60", "load level", "tick 2", "tap levelup", "tick 78"]  # 150 ticks, 4 events
    rich = "tick 2\nset rib 100000\nset gem 100000\n"
    base = folder(name + "-base")
    run(base, rich)
    t0 = time.monotonic()
    g = Game(base)
    g.send(*session)
    g.sync()
    t_free = time.monotonic() - t0
    g.quit()
    d = folder(name)
    run(d, rich)
    holder = sqlite3.connect(os.path.join(d, "progress.db"), isolation_level=None)
    holder.execute("BEGIN IMMEDIATE")  # another program holds the write lock
    t0 = time.monotonic()
    g = Game(d)
    g.send(*session)
    g.sync()
    t_held = time.monotonic() - t0
    holder.execute("ROLLBACK")
    holder.close()
    g.send("tick 60")
    g.sync()
    g.quit()
    s = stored(d)
    if t_held > 3 * t_free + 1.0:
        fail(name, f"a 150-tick session took {t_held:.2f} s with the lock held, {t_free:.2f} s without")
    elif s.get("cat0lvl") != 4:
        fail(name, f"the changes made while the lock was held were lost: cat0lvl={s.get('cat0lvl')}")
    else:
        note(name, f"150 ticks with 4 events: {t_held:.2f} s with the write lock held elsewhere, {t_free:.2f} s "
                   "without; the pending changes were written once it was released")


@check("notice")
def _(name):
    d = folder(name)
    run(d, "tick 2\n")
    holder = sqlite3.connect(os.path.join(d, "progress.db"), isolation_level=None)
    holder.execute("BEGIN IMMEDIATE")
    g = Game(d)
    g.send("tick 2")
    shown = g.ask("object saveNotice")
    if "active=1" not in shown:
        holder.close()
        g.quit()
        return fail(name, f"no notice while writes fail: {shown!r}")
    text = g.ask("text saveNoticeLine1")
    holder.execute("ROLLBACK")
    holder.close()
    g.send("tick 60")
    gone = g.ask("object saveNotice")
    g.quit()
    if "active=1" not in shown or "saved right now" not in text or "active=0" not in gone:
        fail(name, f"while writes fail: {shown!r} {text!r}; after: {gone!r}")
    else:
        note(name, f"shown while writes failed ({text.split(': ', 1)[1]!r}), gone once they recovered")


@check("null-key")
def _(name):
    d = folder(name)
    con = sqlite3.connect(os.path.join(d, "progress.db"))
    con.execute("CREATE TABLE kv (k TEXT PRIMARY KEY, v INTEGER)")  # made by hand, without NOT NULL
    con.execute("INSERT INTO kv VALUES (NULL, 5), ('level', 7)")
    con.commit()
    con.close()
    r = run(d, "store\ntick 2\nfield param.level\n")
    if r.returncode != 0 or "store level=7" not in r.stdout or "field param.level: 7" not in r.stdout:
        fail(name, f"exit {r.returncode}: {r.stdout[:200]} {r.stderr.strip()[-200:]}")
    else:
        note(name, "the row without a key is skipped; level=7 kept")


@check("script-set")
def _(name):
    d = folder(name)
    r = run(d, "tick 2\nset gem 321\nset level 11\nload play333\ntick 2\nfield tab3.hod\n")
    s = stored(d)
    dance = run(folder(name + "-dance"), "tick 1\nset level 11\nload main\ntick 1\nload play333\ntick 2\n"
                "field tab3.hod\n")
    if s.get("gem") != 321 or s.get("level") != 11:
        fail(name, f"the quit wrote the old record over the script's set: gem={s.get('gem')} level={s.get('level')}")
    elif r.stdout != dance.stdout:
        fail(name, f"set without the map dance gives {r.stdout!r}, with it {dance.stdout!r}")
    else:
        note(name, f"set is kept through the quit; level 11 board the same with or without the dance "
                   f"({r.stdout.strip()})")


shutil.rmtree(root, ignore_errors=True)
if failures:
    sys.exit("saves_check: failed:\n" + "\n".join(failures))
print("saves_check: every check passed")
