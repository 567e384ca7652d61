#!/usr/bin/env bash
# Builds pawchain and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh play
cmake -S . -B B -DCMAKE_BUILD_TYPE=Release -DPAWCHAIN_TESTS=OFF >/dev/null
cmake --build B -j"$(nproc)"
exec B/pawchain "$@"
