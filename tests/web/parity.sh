#!/usr/bin/env bash
# The same scripts through the native headless game and the wasm one under
# node must give byte-identical output, errors and exit codes.
# usage: tests/web/parity.sh NATIVE_PAWCHAIN WASM_PAWCHAIN_JS
set -uo pipefail
native=$1
wasm=$2
here=$(cd "$(dirname "$0")" && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
runs=0
check() {  # name script args...
  local name=$1 script=$2
  shift 2
  "$native" --headless "$@" --script "$script" >"$tmp/n.out" 2>"$tmp/n.err"
  local nrc=$?
  node --no-experimental-fetch "$wasm" --headless "$@" --script "$script" >"$tmp/w.out" 2>"$tmp/w.err"
  local wrc=$?
  runs=$((runs + 1))
  if [ $nrc -ne $wrc ] || ! cmp -s "$tmp/n.out" "$tmp/w.out" || ! cmp -s "$tmp/n.err" "$tmp/w.err"; then
    echo "FAIL $name ($*): native exit $nrc, wasm exit $wrc" >&2
    diff <(cat "$tmp/n.out" "$tmp/n.err") <(cat "$tmp/w.out" "$tmp/w.err") | head -20 >&2
    fail=1
  elif [ ! -s "$tmp/n.out" ] && [ $nrc -eq 0 ]; then
    echo "FAIL $name ($*): no output at all" >&2
    fail=1
  fi
}
# Each script names its own seed and scene on its first line; every script
# also runs under a second seed.
for s in "$here"/*.txt "$here"/../../tools/sessions/every_scene.txt; do
  args=$(sed -n '1s/^# args: //p' "$s")
  [ -z "$args" ] && args="--seed 1 --scene main"
  # shellcheck disable=SC2086
  check "$(basename "$s")" "$s" $args
  # shellcheck disable=SC2086
  check "$(basename "$s")" "$s" $(echo $args | sed 's/--seed [0-9]*/--seed 777/')
done
# A save folder: the stored progress reads back the same.
printf 'set level 4\nset rib 90\nstore\n' >"$tmp/save.txt"
mkdir -p "$tmp/nsave" "$tmp/wsave"
"$native" --headless --save-dir "$tmp/nsave" --script "$tmp/save.txt" >/dev/null 2>&1
node --no-experimental-fetch "$wasm" --headless --save-dir "$tmp/wsave" --script "$tmp/save.txt" >/dev/null 2>&1
printf 'store\n' >"$tmp/read.txt"
"$native" --headless --save-dir "$tmp/wsave" --script "$tmp/read.txt" >"$tmp/a" 2>&1
node --no-experimental-fetch "$wasm" --headless --save-dir "$tmp/nsave" --script "$tmp/read.txt" >"$tmp/b" 2>&1
runs=$((runs + 1))
if ! cmp -s "$tmp/a" "$tmp/b" || ! grep -q "store level=" "$tmp/a"; then
  echo "FAIL a save written by one build does not read back the same in the other" >&2
  diff "$tmp/a" "$tmp/b" | head >&2
  fail=1
fi
[ $fail -eq 0 ] && echo "web parity: $runs runs byte-identical"
exit $fail
