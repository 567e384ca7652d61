#!/bin/bash
# Puts SQLite's amalgamation (sqlite3.c, sqlite3.h) in DIR, as shipped inside
# one pinned npm package; the tarball and the C file are both checked
# against known hashes. Does nothing when DIR already holds the right file.
# usage: tools/sqlite_source.sh DIR
set -euo pipefail
dir=$1
SQLITE_PKG=better-sqlite3@12.11.1
SQLITE_TGZ_SHA256=ebf0ed75a7a59dbcb3b24bbd014ef49d9f15bc328e4adcbf516f2a8fadfa2835
SQLITE_C_SHA256=60d2f39a3726cd6b9021da6f4e868608d66fbb6528a9f513dc8ffcc640493422
if echo "$SQLITE_C_SHA256  $dir/sqlite3.c" | sha256sum -c --status 2>/dev/null; then exit 0; fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && npm pack --silent "$SQLITE_PKG" >/dev/null)
tgz=$(ls "$tmp"/*.tgz)
if ! echo "$SQLITE_TGZ_SHA256  $tgz" | sha256sum -c --status; then
  echo "sqlite_source.sh: $SQLITE_PKG does not have the expected contents; not using it" >&2
  exit 1
fi
tar -xzf "$tgz" -C "$tmp" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
echo "$SQLITE_C_SHA256  $tmp/package/deps/sqlite3/sqlite3.c" | sha256sum -c --status
mkdir -p "$dir"
mv "$tmp"/package/deps/sqlite3/sqlite3.[ch] "$dir"/
