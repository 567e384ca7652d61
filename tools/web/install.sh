#!/usr/bin/env bash
# Installs the browser tests' driver (puppeteer-core, pinned by the
# lockfile) into tools/web/node_modules when it is missing or out of date.
# It drives Debian's Chromium; no browser is ever downloaded.
set -euo pipefail
cd "$(dirname "$0")"
stamp=node_modules/.lock-sha256
want=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then exit 0; fi
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
echo "$want" >"$stamp"
