#!/usr/bin/env bash
# Builds pawchain with its tests and runs every test. Window tests run on a
# private Xvfb display with the software renderer and no sound card.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
cmake -S . -B B -DCMAKE_BUILD_TYPE=Release -DPAWCHAIN_TESTS=ON -DPAWCHAIN_WERROR=ON >/dev/null
cmake --build B -j"$(nproc)"

# A failing stage is recorded and the run goes on, so one failure does not
# hide the stages after it; the run fails at the end, naming each.
failed=()
stage() {
  if ! "$@"; then
    echo "FAILED: $*" >&2
    failed+=("$*")
  fi
}

export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
. tools/xvfb.sh
start_xvfb 90 140

stage bash -c 'cd B && ctest --output-on-failure -j"$(nproc)" --timeout 900'

# The browser build: the same scripts natively and as wasm under node, then
# the page in Debian's headless Chromium (phone with touch, desktop mouse)
# and its save (two tabs, kills, storage cleared, damaged records), and its
# core cases in Firefox ESR and WebKitGTK on the private display.
tools/web.sh --build-only
# Every script of the page and the emscripten libraries, each on its own,
# so a slip is named by its file rather than by the bundle.
for js in platform/web/*.js; do node --check "$js"; done
# The page's scripts declare with let and const: a var is hoisted to its
# whole function and outlives its block, so a slip in scope goes unnoticed.
# The two emscripten library files are left out (emscripten's own way).
page_vars() {
  ! grep -nE '(^|[^.$[:alnum:]_])var[[:space:]]+[[:alpha:]_$]' $(ls platform/web/*.js | grep -v -e /library.js -e /store_library.js) ||
    { echo "page scripts above declare var: use const, or let where the name is assigned again" >&2; return 1; }
}
stage page_vars
stage tests/web/parity.sh B/pawchain Bweb/pawchain.js
tools/web/install.sh
stage node tools/web/browser_test.js Bweb/site B/pawchain
stage node tools/web/transfer_test.js Bweb/site B/pawchain
stage node tools/web/save_test.js Bweb/site
stage node tools/web/engines_test.js Bweb/site

# The same random play under AddressSanitizer and UndefinedBehaviorSanitizer.
cmake -S . -B Bsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAWCHAIN_SANITIZE=ON -DPAWCHAIN_WINDOW=OFF -DPAWCHAIN_WERROR=ON >/dev/null
cmake --build Bsan -j"$(nproc)" --target pawmonkey pawchain
stage Bsan/tests/pawmonkey --ticks 200000 --seed "${PAWCHAIN_SOAK_SEED:-$RANDOM}"
stage Bsan/tests/pawmonkey --bad-saves --seed 2

# A scripted session through every scene under valgrind.
stage tools/valgrind.sh B/pawchain

# The script and command-line parsers under libFuzzer.
stage tools/fuzz.sh "${PAWCHAIN_FUZZ_SECONDS:-60}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "${#failed[@]} stage(s) failed:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "all tests passed"
