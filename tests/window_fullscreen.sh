#!/usr/bin/env bash
# F11 on an X server without a window manager (a bare Xvfb): the window
# must really cover the display, and come back to its size at the next F11,
# or the picture is drawn for one size and shown in another.
set -uo pipefail
bin=$1
here=$(cd "$(dirname "$0")/.." && pwd)
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool"; exit 77; }
. "$here/tools/xvfb.sh"
start_xvfb 141 180 || exit 77
t=$(mktemp -d)
trap 'kill $game 2>/dev/null; kill $xvfb_pid 2>/dev/null; rm -rf "$t"' EXIT
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
"$bin" --seed 5 --save-dir "$t/save" >"$t/out" 2>&1 &
game=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --pid "$game" 2>/dev/null | tail -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "FAIL: no window"; exit 1; }
size() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'; }
# Waits until the window has the size wanted (the X server resizes it
# asynchronously).
want() {
  for _ in $(seq 50); do [ "$(size)" = "$1" ] && return 0; sleep 0.1; done
  echo "FAIL: $2: window is $(size), want $1"
  exit 1
}
sleep 1
before=$(size)
xdotool key --window "$wid" F11
want 1080x1920 "after F11"
xdotool key --window "$wid" F11
want "$before" "after the second F11"
kill -0 "$game" || { echo "FAIL: the game ended: $(cat "$t/out")"; exit 1; }
echo "window full screen: ok ($before, 1080x1920, $before)"
