#!/usr/bin/env bash
# The window build opens "main", reaches "play333" and draws both; the
# screenshots must be real pictures, not blank frames.
set -euo pipefail
bin=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=dummy
"$bin" --seed 5 --save-dir "$out/save" --script - <<EOS
tick 130
screenshot $out/main.png
load play333
tick 2
tick 120
screenshot $out/play333.png
EOS
for f in main play333; do
  [ -s "$out/$f.png" ] || { echo "no $f.png"; exit 1; }
  size=$(stat -c %s "$out/$f.png")
  # A blank 540x960 frame compresses to a few kB; a drawn scene is far larger.
  [ "$size" -gt 30000 ] || { echo "$f.png looks blank ($size bytes)"; exit 1; }
done
echo "window smoke: ok"
