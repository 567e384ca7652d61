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
. tools/xvfb.sh
start_xvfb 150 250
echo "machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p')"
node tools/web/perf.js Bweb/site B/pawchain
