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
#
# With --campaign, the campaign bot (bench/campaign_bot) plays the campaign
# from a new save instead, once per seed, for every chain cap of --caps and
# with and without upgrading the goal cats between levels; --cat-level sets
# the cats' level at the start. Results: campaign.csv (one line per level
# and run), campaign.md (the win rates per level) and campaign.png.
#
#   tools/balance.sh --campaign [--from 1] [--to 10] [--seeds 20] [--caps "6 8"]
#                    [--cat-level 1] [--bot B/bench/campaign_bot] [--out balance]
set -euo pipefail

from=1 to=30 seeds=20 jobs=$(nproc 2>/dev/null || echo 4) bin="" out=balance
campaign=0 caps="6 8" catlevel=1 botbin="" to_given=0
while [ $# -gt 0 ]; do
  case "$1" in
    --from) from=$2; shift 2 ;;
    --to) to=$2; to_given=1; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --campaign) campaign=1; shift ;;
    --caps) caps=$2; shift 2 ;;
    --cat-level) catlevel=$2; shift 2 ;;
    --bot) botbin=$2; shift 2 ;;
    -h|--help) sed -n 2,19p "$0"; exit 0 ;;
    *) echo "balance.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ "$campaign" = 1 ] && [ "$to_given" = 0 ] && to=10
for v in "$from" "$to" "$seeds" "$jobs" "$catlevel" $caps; do
  [[ "$v" =~ ^[0-9]+$ ]] || { echo "balance.sh: numbers must be whole and positive: $v" >&2; exit 2; }
done
[ "$from" -ge 1 ] && [ "$to" -ge "$from" ] && [ "$seeds" -ge 1 ] && [ "$jobs" -ge 1 ] ||
  { echo "balance.sh: need 1 <= from <= to, seeds >= 1, jobs >= 1" >&2; exit 2; }

here=$(cd "$(dirname "$0")/.." && pwd)

if ! command -v gnuplot >/dev/null; then
  echo "balance.sh: installing gnuplot for the chart" >&2
  if [ "$(id -u)" = 0 ]; then apt-get install -y -qq gnuplot-nox >/dev/null
  else sudo apt-get install -y -qq gnuplot-nox >/dev/null; fi
fi

if [ "$campaign" = 1 ]; then
  if [ -z "$botbin" ]; then
    for b in "$here/build/bench/campaign_bot" "$here/B/bench/campaign_bot"; do [ -x "$b" ] && { botbin=$b; break; }; done
  fi
  [ -n "$botbin" ] && [ -x "$botbin" ] || { echo "balance.sh: no campaign_bot binary; give --bot" >&2; exit 2; }
  for c in $caps; do [ "$c" -ge 3 ] && [ "$c" -le 8 ] || { echo "balance.sh: caps are 3 to 8" >&2; exit 2; }; done
  mkdir -p "$out"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # One campaign run per seed, cap and policy, each into its own file.
  for c in $caps; do for u in 0 1; do for ((s = 1; s <= seeds; s++)); do echo "$c $u $s"; done; done; done |
    xargs -P "$jobs" -n 3 sh -c 'up=""; [ "$1" = 1 ] && up=--upgrade
      "'"$botbin"'" --seed "$2" --from '"$from"' --to '"$to"' --cap "$0" --cat-level '"$catlevel"' $up \
        >"'"$work"'/$0-$1-$2.csv" || echo "$0 $1 $2" >"'"$work"'/$0-$1-$2.err"'
  if [ -n "$(find "$work" -name '*.err')" ]; then
    echo "balance.sh: $(find "$work" -name '*.err' | wc -l) campaign runs failed" >&2
    exit 1
  fi
  csv="$out/campaign.csv"
  {
    echo "level,seed,cap,cat_level,upgrade,won,moves_left,hp_left,hp_total,goal1_left,goal2_left,cat_levels,fish,gems"
    find "$work" -name '*.csv' -exec cat {} + | sort -t, -k3,3n -k5,5n -k1,1n -k2,2n
  } >"$csv"
  # Win rate (%) per level and configuration; columns in the order of $caps, without then with upgrading.
  dat="$out/campaign.dat"
  awk -F, -v caps="$caps" 'NR > 1 { n[$1 FS $3 FS $5]++; w[$1 FS $3 FS $5] += $6; lv[$1] = 1
      cl[$1 FS $3 FS $5] += $12 }
    END { nc = split(caps, c, " ")
      for (l in lv) { line = l
        for (i = 1; i <= nc; i++) for (u = 0; u <= 1; u++) { k = l FS c[i] FS u
          line = line sprintf(" %.1f", n[k] ? 100 * w[k] / n[k] : 0) }
        print line } }' "$csv" | sort -n >"$dat"
  md="$out/campaign.md"
  {
    printf '| level |'
    for c in $caps; do printf ' cap %s |' "$c"; printf ' cap %s, upgrading |' "$c"; done
    printf '\n|---|'
    for c in $caps; do printf -- '---|---|'; done
    printf '\n'
    awk '{ printf "| %d |", $1; for (i = 2; i <= NF; i++) printf " %d %% |", $i + 0.5; printf "\n" }' "$dat"
  } >"$md"
  png="$out/campaign.png"
  plots="" col=2
  for c in $caps; do
    plots="$plots \"$dat\" using 1:$col with linespoints lw 2 dt 2 title \"cap $c, cats kept\","
    plots="$plots \"$dat\" using 1:$((col + 1)) with linespoints lw 2 title \"cap $c, upgrading\","
    col=$((col + 2))
  done
  gnuplot <<GP
set terminal pngcairo size 1100,650 font "Sans,11"
set output "$png"
set title "Campaign from a new save, balancing bot: games won per level ($seeds seeds, cats start at level $catlevel)"
set xlabel "level"
set ylabel "games won (%)"
set yrange [0:105]
set xtics 1
set key outside bottom center horizontal
set grid
plot ${plots%,}
GP
  echo "balance.sh: $(($(wc -l <"$csv") - 1)) levels played in $csv, table $md, chart $png" >&2
  exit 0
fi

if [ -z "$bin" ]; then
  for b in "$here/build/pawchain" /tmp/b6/pawchain "$here/B/pawchain"; do [ -x "$b" ] && { bin=$b; break; }; done
fi
[ -n "$bin" ] && [ -x "$bin" ] || { echo "balance.sh: no pawchain binary; give --bin" >&2; exit 2; }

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
