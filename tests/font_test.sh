#!/usr/bin/env bash
# The browser's font subset holds every character any label can show: the
# labels seen while random play walks every scene (developer tools on), and
# while every stored value is at an extreme (the longest and negative
# numbers), and every character written in the game's code.
# usage: tests/font_test.sh PAWMONKEY SOURCE_DIR
set -euo pipefail
monkey=$1
src=$2
py=/usr/bin/python3  # Debian's, with fontTools
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$py" "$src/platform/web/make_font.py" "$font" "$src" "$tmp/font.woff2" 2>/dev/null
"$monkey" --ticks 100000 --seed 3 --labels "$tmp/play.txt" 2>/dev/null
"$monkey" --bad-saves --seed 2 --labels "$tmp/bad.txt" 2>/dev/null
"$py" "$src/platform/web/make_font.py" --list "$src" >"$tmp/code.txt"
grep -q '[0-9]' "$tmp/play.txt" && grep -q '[A-Za-z]' "$tmp/play.txt" || { echo "no label text seen" >&2; exit 1; }
grep -q -- '-' "$tmp/bad.txt" || { echo "no negative number seen on a label" >&2; exit 1; }
"$py" "$src/platform/web/make_font.py" --check "$tmp/font.woff2" "$tmp/play.txt" "$tmp/bad.txt" "$tmp/code.txt"
# The check itself finds a character the subset lacks.
printf 'caf\xc3\xa9 \xe2\x98\x85' >"$tmp/new.txt"
if "$py" "$src/platform/web/make_font.py" --check "$tmp/font.woff2" "$tmp/new.txt" 2>"$tmp/err"; then
  echo "the check missed characters that are not in the subset" >&2
  exit 1
fi
grep -q 'U+00E9' "$tmp/err"
echo "font subset: $(stat -c %s "$tmp/font.woff2") bytes, every label character present"
