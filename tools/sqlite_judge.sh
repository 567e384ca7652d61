#!/bin/bash
# The independent judge of the salvage test: Debian's own sqlite3 shell and
# its `.recover`. Debian's libsqlite3 is built without the sqlite_dbpage
# table `.recover` reads pages through, so there it fails on every file
# ("SQL logic error"). This builds a library for the shell to run on that
# has it: the pinned amalgamation, with the source id of Debian's library
# (the shell refuses a library whose id differs from its own headers').
# usage: tools/sqlite_judge.sh DIR    (then LD_LIBRARY_PATH=DIR sqlite3 FILE .recover)
set -euo pipefail
dir=$1
here=$(cd "$(dirname "$0")" && pwd)
lib=$dir/libsqlite3.so.0
id=$(sqlite3 :memory: 'SELECT sqlite_source_id()')
if [ -f "$lib" ] && [ "$(cat "$dir/source-id" 2>/dev/null)" = "$id" ]; then exit 0; fi
"$here/sqlite_source.sh" "$dir/src"
sed "s|^#define SQLITE_SOURCE_ID .*|#define SQLITE_SOURCE_ID \"$id\"|" "$dir/src/sqlite3.c" > "$dir/judge.c"
# The options Debian's shell needs symbols of, and the page table.
gcc -O1 -shared -fPIC -w -o "$lib.tmp" "$dir/judge.c" -DSQLITE_ENABLE_DBPAGE_VTAB -DSQLITE_ENABLE_DBSTAT_VTAB \
  -DSQLITE_ENABLE_SESSION -DSQLITE_ENABLE_PREUPDATE_HOOK -DSQLITE_ENABLE_COLUMN_METADATA \
  -DSQLITE_ENABLE_STMTVTAB -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_THREADSAFE=1 -lpthread -lm
rm -f "$dir/judge.c"
mv "$lib.tmp" "$lib"
echo "$id" > "$dir/source-id"
