#!/usr/bin/env bash
# Builds the desktop and browser builds and measures the browser build in
# headless Chromium, with the desktop's start-up measured in the same run
# under Xvfb (software renderer). Figures: docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
cmake -S . -B B -DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build B -j"$(nproc)" >/dev/null
tools/web.sh --build-only >/dev/null
tools/web/install.sh
disp=""
for n in $(seq 150 250); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then disp=$n; break; fi
done
Xvfb ":$disp" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$disp" ] && break; sleep 0.1; done
echo "machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p')"
DISPLAY=":$disp" node tools/web/perf.js Bweb/site B/pawchain
