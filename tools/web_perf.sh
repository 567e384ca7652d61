#!/usr/bin/env bash
# The browser build's benchmark (not part of tools/test.sh): a phone on slow
# 4G in headless Chromium (tools/web/perf.js: first and repeat visits, bytes,
# long tasks, idle CPU, a drag), then Lighthouse 12.2.3's mobile audit twice
# (through the same slow link).
# Figures: docs/performance.md.
# usage: tools/web_perf.sh [SITE_DIR] [--runs N] [--skip-cpu | --only-cpu | --only-repeat] [--skip-lighthouse] [--only-lighthouse]
set -euo pipefail
cd "$(dirname "$0")/.."
site=""
perf_args=()
lighthouse=1
visits=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) perf_args+=(--runs "${2:?--runs needs a number}"); shift ;;
    --skip-cpu) perf_args+=(--skip-cpu) ;;
    --only-cpu) perf_args+=(--only-cpu); lighthouse=0 ;;  # the idle figures and the drag
    --only-repeat) perf_args+=(--only-repeat); lighthouse=0 ;;  # the repeat visits and their steps
    --skip-lighthouse) lighthouse=0 ;;
    --only-lighthouse) visits=0 ;;
    -*) echo "usage: tools/web_perf.sh [SITE_DIR] [--runs N] [--skip-cpu | --only-cpu | --only-repeat] [--skip-lighthouse] [--only-lighthouse]" >&2
        exit 2 ;;
    *) site=$1 ;;
  esac
  shift
done
tools/deps.sh test
if [ -z "$site" ]; then
  tools/web.sh --build-only >/dev/null
  site=Bweb/site
fi
tools/web/install.sh
echo "machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p'), load $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$visits" = 0 ] || node tools/web/perf.js "$site" "${perf_args[@]}"

[ "$lighthouse" = 1 ] || exit 0
# Lighthouse lives in its own folder, so the tests never install it.
(cd tools/web/lighthouse && [ -x node_modules/.bin/lighthouse ] ||
  npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
out=$(mktemp -d)
# Through the slow link, as the visits above: Lighthouse's own simulation
# of a phone comes on top of it.
node tools/web/serve.js "$site" --slow >"$out/url" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$out"' EXIT
for _ in $(seq 50); do [ -s "$out/url" ] && break; sleep 0.1; done
url="$(cat "$out/url")?seed=5"
for run in 1 2; do
  CHROME_PATH=/usr/bin/chromium tools/web/lighthouse/node_modules/.bin/lighthouse "$url" --quiet \
    --only-categories=performance --form-factor=mobile --output=json --output-path="$out/lh$run.json" \
    --chrome-flags="--headless=new --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader" >/dev/null 2>&1 || true
  node -e '
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const a = r.audits, ms = (k) => a[k] && a[k].numericValue != null ? Math.round(a[k].numericValue) : null;
    const tasks = ((a["long-tasks"] || {}).details || {}).items || [];
    const top = tasks.slice().sort((x, y) => y.duration - x.duration)[0];
    console.log(JSON.stringify({ lighthouseRun: +process.argv[2], score: Math.round(100 * r.categories.performance.score),
      totalBlockingTimeMs: ms("total-blocking-time"), firstContentfulPaintMs: ms("first-contentful-paint"),
      largestContentfulPaintMs: ms("largest-contentful-paint"), speedIndexMs: ms("speed-index"),
      longestTask: top ? { ms: Math.round(top.duration), url: top.url } : null }));
  ' "$out/lh$run.json" "$run" || echo "lighthouse run $run gave no report"
done
