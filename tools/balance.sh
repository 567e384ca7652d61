#!/usr/bin/env bash
# Balancing run of the practice board: the auto-player plays every level of a
# range with a number of seeds, headless and in parallel processes, and the
# results go to a CSV and a PNG chart of the averages per level.
#
#   tools/balance.sh [--from 1] [--to 30] [--seeds 20] [--jobs N]
#                    [--bin build/pawchain] [--out balance]
#
# CSV columns: level, seed, moves, avg_tiles_per_kind (the "C" of the
# statistics line), inner_walls, won (1 or 0), dogs_left.
set -euo pipefail

from=1 to=30 seeds=20 jobs=$(nproc 2>/dev/null || echo 4) bin="" out=balance
while [ $# -gt 0 ]; do
  case "$1" in
    --from) from=$2; shift 2 ;;
    --to) to=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n 2,11p "$0"; exit 0 ;;
    *) echo "balance.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
for v in "$from" "$to" "$seeds" "$jobs"; do
  [[ "$v" =~ ^[0-9]+$ ]] || { echo "balance.sh: numbers must be whole and positive: $v" >&2; exit 2; }
done
[ "$from" -ge 1 ] && [ "$to" -ge "$from" ] && [ "$seeds" -ge 1 ] && [ "$jobs" -ge 1 ] ||
  { echo "balance.sh: need 1 <= from <= to, seeds >= 1, jobs >= 1" >&2; exit 2; }

here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "$bin" ]; then
  for b in "$here/build/pawchain" /tmp/b6/pawchain "$here/B/pawchain"; do [ -x "$b" ] && { bin=$b; break; }; done
fi
[ -n "$bin" ] && [ -x "$bin" ] || { echo "balance.sh: no pawchain binary; give --bin" >&2; exit 2; }

if ! command -v gnuplot >/dev/null; then
  echo "balance.sh: installing gnuplot for the chart" >&2
  if [ "$(id -u)" = 0 ]; then apt-get install -y -qq gnuplot-nox >/dev/null
  else sudo apt-get install -y -qq gnuplot-nox >/dev/null; fi
fi

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One game: level, seed -> one CSV line in its own file (so parallel runs
# never interleave their writes).
one() {
  local level=$1 seed=$2 bin=$3 work=$4 res
  res=$(printf '%s\n' "set level $level" "load main" "tick 1" "load play" "tick 2" "tap auto" "tick 4000" \
          "field tab.moves" "field tab.stats" "field tab.w000" "field tab.cat1" "field tab.cat2" "field tab.dog1" |
        "$bin" --headless --seed "$seed" --scene play --script - 2>/dev/null | grep '^field ') || true
  local f
  f() { printf '%s\n' "$res" | sed -n "s/^field $1: //p"; }
  local moves stats walls c1 c2 dogs avg won
  moves=$(f tab.moves) stats=$(f tab.stats) walls=$(f tab.w000) c1=$(f tab.cat1) c2=$(f tab.cat2) dogs=$(f tab.dog1)
  if [ -z "$moves" ] || [ -z "$walls" ]; then
    echo "$level,$seed,,,,," >"$work/$level-$seed.csv.err"
  else
    avg=$(printf '%s' "$stats" | sed -n 's/.*| C\(-\{0,1\}[0-9]*\) |.*/\1/p')
    won=0; [ "$c1" = 0 ] && [ "$c2" = 0 ] && [ "$dogs" = 0 ] && won=1
    echo "$level,$seed,$moves,$avg,$((walls - 23)),$won,$dogs" >"$work/$level-$seed.csv"
  fi
}
export -f one

total=$(( (to - from + 1) * seeds ))
for ((l = from; l <= to; l++)); do for ((s = 1; s <= seeds; s++)); do echo "$l $s"; done; done |
  xargs -P "$jobs" -n 2 bash -c 'one "$0" "$1" "'"$bin"'" "'"$work"'"' &
runner=$!

# Progress bar on stderr while the games run.
bar() {
  local done=$1 w=40 fill
  fill=$(( done * w / total ))
  printf '\r[%-*s] %d/%d games' "$w" "$(printf '%*s' "$fill" '' | tr ' ' '#')" "$done" "$total" >&2
}
while kill -0 "$runner" 2>/dev/null; do
  bar "$(find "$work" -name '*.csv*' | wc -l)"
  sleep 0.2
done
wait "$runner" || true
bar "$(find "$work" -name '*.csv*' | wc -l)"
echo >&2

failed=$(find "$work" -name '*.err' | wc -l)
csv="$out/balance.csv"
{
  echo "level,seed,moves,avg_tiles_per_kind,inner_walls,won,dogs_left"
  find "$work" -name '*.csv' -exec cat {} + | sort -t, -k1,1n -k2,2n
} >"$csv"

# Averages per level for the chart.
avgs="$out/balance_levels.dat"
awk -F, 'NR > 1 { n[$1]++; m[$1] += $3; c[$1] += $4; w[$1] = $5; won[$1] += $6; d[$1] += $7 }
  END { for (l in n) printf "%d %.2f %.2f %d %.1f %.2f\n", l, m[l]/n[l], c[l]/n[l], w[l], 100*won[l]/n[l], d[l]/n[l] }' \
  "$csv" | sort -n >"$avgs"

png="$out/balance.png"
gnuplot <<GP
set terminal pngcairo size 1100,650 font "Sans,11"
set output "$png"
set title "Practice board, auto-player: averages per level ($seeds seeds per level)"
set xlabel "level"
set ylabel "moves, tiles per kind, inner walls, dogs left"
set y2label "games won (%)"
set y2range [0:100]
set y2tics
set ytics nomirror
set key outside bottom center horizontal
set grid
plot "$avgs" using 1:2 with linespoints lw 2 title "moves", \
     "" using 1:3 with linespoints lw 2 title "tiles per kind", \
     "" using 1:4 with steps lw 2 title "inner walls", \
     "" using 1:6 with linespoints lw 2 title "dogs left", \
     "" using 1:5 axes x1y2 with boxes fs transparent solid 0.25 noborder title "won (%)"
GP

echo "balance.sh: $((total - failed)) games in $csv, chart $png" >&2
[ "$failed" -eq 0 ] || { echo "balance.sh: $failed games gave no result" >&2; exit 1; }
