#!/usr/bin/env bash
# Builds the game and measures it under Xvfb with the software renderer at
# 540x960, side by side with Debian's Same Game (sgt-puzzles).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
dpkg-query -W -f='${Status}' sgt-puzzles 2>/dev/null | grep -q "install ok installed" || {
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo; $sudo apt-get install -y -qq --no-install-recommends sgt-puzzles; }
cmake -S . -B B -DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build B -j"$(nproc)" >/dev/null
Xvfb :91 -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 0.5
export DISPLAY=:91
echo "machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p')"
python3 tools/perf.py B/pawchain
tools/perf_headless.sh "${PAWCHAIN_HEADLESS_BASELINE:-main}"  # headless speed against a baseline build
