"""Reading a save's database from the test tools, as SQLite itself sees it."""
import sqlite3


def checked_rows(db):
    """Returns (what PRAGMA quick_check says, the kv table as a dict)."""
    con = sqlite3.connect(db)
    try:
        ok = con.execute("PRAGMA quick_check").fetchone()[0]
        rows = dict(con.execute("SELECT k, v FROM kv").fetchall()) if ok == "ok" else {}
    finally:
        con.close()
    return ok, rows
