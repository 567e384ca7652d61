#!/usr/bin/env bash
# Builds the game and measures it under Xvfb with the software renderer at
# 540x960, side by side with Debian's Same Game (sgt-puzzles).
#
# usage: tools/perf.sh [--against REV]
# --against REV also builds REV (e.g. main, or the commit before a change)
# in a temporary folder and measures the window and the hour's session of
# both builds in the same run. PAWCHAIN_PERF_RUNS (default 3) runs of each
# window figure; PAWCHAIN_HOUR_MINUTES (default 40) sets the session's length;
# PAWCHAIN_PERF_SKIP=quiet (names' beginnings, commas) leaves window cases out;
# PAWCHAIN_PERF_ONLY=session measures only the hour's session, and
# PAWCHAIN_HOUR_CPUS (a taskset list) pins it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
for pkg in sgt-puzzles xdotool; do
  dpkg-query -W -f='${Status}' $pkg 2>/dev/null | grep -q "install ok installed" || {
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo; $sudo apt-get install -y -qq --no-install-recommends $pkg; }
done
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake -S . -B B -DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build B -j"$jobs" >/dev/null
base=()
if [ "${1:-}" = --against ]; then
  rev=${2:?--against needs a revision}
  old=$(mktemp -d)
  git archive "$rev" | tar -x -C "$old"
  # Builds from before the shared frame clock get it (the same pacing as
  # their own loop) and the hour's session, so both are measured alike.
  [ -f "$old/platform/frame_clock.h" ] || cp platform/frame_clock.h platform/frame_clock.cpp "$old/platform/"
  # The session bench is the measure, not the thing measured: both builds
  # run this tree's.
  cp bench/hour_bench.cpp "$old/bench/"
  if ! grep -q hour_bench "$old/bench/CMakeLists.txt"; then
    printf 'if(PAWCHAIN_WINDOW)\n  add_executable(hour_bench hour_bench.cpp)\n  target_link_libraries(hour_bench PRIVATE pawgame pawsdl)\nendif()\n' >>"$old/bench/CMakeLists.txt"
  fi
  cmake -S "$old" -B "$old/B" -DCMAKE_BUILD_TYPE=Release >/dev/null && cmake --build "$old/B" -j"$jobs" >/dev/null
  base=("$old/B/pawchain" "$old/B/bench/hour_bench")
  echo "before: $rev ($(git rev-parse --short "$rev"))"
fi
. tools/xvfb.sh
start_xvfb 91 140
echo "machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p')"
python3 tools/perf.py B/pawchain "${base[@]}"
[ "${PAWCHAIN_PERF_ONLY:-}" = session ] && exit 0
tools/perf_headless.sh "${PAWCHAIN_HEADLESS_BASELINE:-main}"  # headless speed against a baseline build
