#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for N seconds (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
command -v clang++ >/dev/null || { sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo; $sudo apt-get install -y -qq clang; }
cmake -S fuzz -B Bf -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build Bf -j"$(nproc)"
for t in script cli transfer; do
  mkdir -p "Bf/corpus-$t"
  echo "fuzzing the $t parser for ${secs}s"
  "Bf/${t}_fuzz" -max_total_time="$secs" -print_final_stats=1 "Bf/corpus-$t" "fuzz/corpus/$t" 2>&1 |
    { grep -E "stat::number_of_executed_units|stat::new_units_added|ERROR|SUMMARY" || true; }
done
