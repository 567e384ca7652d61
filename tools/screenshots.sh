#!/usr/bin/env bash
# Regenerates the screenshots in docs/ with the window build under Xvfb and
# the software renderer (reproducible pixels). Scripts: tools/shots/*.txt,
# where "@DOCS@" stands for the docs folder.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x B/pawchain ] || { cmake -S . -B B -DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build B -j"$(nproc)"; }
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
if [ -z "${DISPLAY:-}" ]; then
  . tools/xvfb.sh
  start_xvfb 93 140
fi
for s in tools/shots/*.txt; do
  save=$(mktemp -d)
  args=$(head -1 "$s" | sed -n 's/^# args: //p')
  sed "s|@DOCS@|$PWD/docs|g" "$s" | B/pawchain --save-dir "$save" $args --script - >/dev/null
  rm -rf "$save"
  echo "shot: $s"
done
