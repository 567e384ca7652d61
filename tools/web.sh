#!/usr/bin/env bash
# Builds the browser build into Bweb/site/ (one static folder: host it on any
# web server) and serves it on 127.0.0.1.
# usage: tools/web.sh [--build-only] [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
port=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "usage: tools/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

tools/deps.sh web

# SQLite from its amalgamation, as shipped inside one pinned npm package. Only
# the wasm for node (the parity check with the desktop's saves) uses it: the
# page keeps its save in IndexedDB.
sqlite_dir=Bweb/deps/sqlite-3.53.2
tools/sqlite_source.sh "$sqlite_dir"

# Debian's emscripten finds its JavaScript tools only through NODE_PATH, and
# the wasm runs under node 20 only without its built-in fetch.
export NODE_PATH=/usr/share/nodejs
if [ ! -f Bweb/CMakeCache.txt ]; then
  emcmake cmake -S . -B Bweb -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAWCHAIN_TESTS=OFF -DPAWCHAIN_WINDOW=OFF \
    -DPAWCHAIN_WERROR=ON -DPAWCHAIN_SQLITE_SOURCE="$PWD/$sqlite_dir" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" >/dev/null
fi
cmake --build Bweb -j"${PAWCHAIN_JOBS:-$(nproc)}"
echo "browser build: $PWD/Bweb/site/"
[ "$build_only" = 1 ] && exit 0

if [ -z "$port" ]; then
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
fi
echo "pawchain in the browser: http://127.0.0.1:$port/   (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory Bweb/site
