#!/usr/bin/env bash
# Installs the Debian packages pawchain needs, only those missing.
# usage: tools/deps.sh play|test|web
set -euo pipefail
what=${1:-play}
# libx11-dev and libxext-dev come with libsdl2-dev; named here because the
# window presents to X itself (platform/sdl/x11_present.h).
pkgs=(build-essential cmake pkg-config libsqlite3-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
      libsdl2-mixer-dev libx11-dev libxext-dev fonts-dejavu-core)
if [ "$what" = test ]; then
  pkgs+=(libgtest-dev libbenchmark-dev xvfb xauth xdotool valgrind clang python3 librsvg2-bin desktop-file-utils appstream strace sqlite3
        libxcomposite-dev)
fi
# The browser build (emscripten, npm for the pinned SQLite source) and its
# tests (Debian's Chromium; the test driver comes from npm, never a browser).
if [ "$what" = web ] || [ "$what" = test ]; then
  # fonttools cuts the font down, python3-brotli and zopfli compress the site
  # (and WOFF2).
  pkgs+=(emscripten ninja-build python3 fonts-dejavu-core fonttools python3-brotli zopfli)
  # node and npm may come from elsewhere (nodesource bundles npm with node).
  command -v node >/dev/null || pkgs+=(nodejs)
  command -v npm >/dev/null || pkgs+=(npm)
fi
# The browser tests' three engines: Chromium, Firefox ESR and WebKitGTK
# (whose WebDriver starts its MiniBrowser).
if [ "$what" = test ]; then
  pkgs+=(chromium firefox-esr webkit2gtk-driver)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
