#!/usr/bin/env bash
# Headless speed of this tree against a baseline build, in one run:
#   tools/perf_headless.sh [BASELINE_REF]     (default: main)
# Both are built the same way (Release) under $PAWCHAIN_PERF_DIR (default
# /tmp/pawchain-perf), so later runs rebuild only what changed. Then
# tools/perf_headless.py checks that both give the same script and pawmonkey
# output and times random play on the campaign board in pairs.
set -euo pipefail
cd "$(dirname "$0")/.."
base_ref=${1:-main}
dir=${PAWCHAIN_PERF_DIR:-/tmp/pawchain-perf}
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
mkdir -p "$dir"
want=$(git rev-parse "$base_ref^{commit}")
if [ "$(cat "$dir/base-src/.ref" 2>/dev/null)" != "$want" ]; then
  rm -rf "$dir/base-src" "$dir/base"
  mkdir -p "$dir/base-src"
  git archive "$want" | tar -x -C "$dir/base-src"
  echo "$want" >"$dir/base-src/.ref"
fi
build() {  # source folder, build folder
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DPAWCHAIN_TESTS=ON >/dev/null
  cmake --build "$2" -j"$jobs" --target pawchain pawmonkey >/dev/null
}
build "$dir/base-src" "$dir/base"
build . "$dir/new"
echo "baseline: $(git rev-parse --short "$base_ref") ($base_ref); this tree: $(git rev-parse --short HEAD)$(git diff --quiet HEAD || echo ' with changes')"
python3 tools/perf_headless.py "$dir/new" "$dir/base" "${@:2}"
