#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks that every file lands
# where the desktop looks for it and validates, starts the installed game
# from another folder, and uninstalls it again from the install manifest.
# usage: install_test.sh BUILD_DIR WINDOW(ON|OFF)
set -uo pipefail
build=$(cd "$1" && pwd)
window=$2
id=io.github.pawchain.pawchain
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
prefix=$t/prefix
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# Stripped, as packages are: the window module's checks must still pass.
cmake --install "$build" --prefix "$prefix" --strip >"$t/install.log" 2>&1 || { cat "$t/install.log"; exit 1; }

must() { [ -f "$prefix/$1" ] || bad "not installed: $1"; }
must bin/pawchain
[ -x "$prefix/bin/pawchain" ] || bad "bin/pawchain is not executable"
must share/man/man6/pawchain.6
must share/doc/pawchain/README.md
if command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$prefix/share/man/man6/pawchain.6" 2>&1)
  [ -z "$warnings" ] || bad "man page: $warnings"
fi

if [ "$window" = ON ]; then
  module=$(cd "$prefix" && find . -name pawchain-window.so | sed 's|^\./||')
  case $module in
    lib/pawchain/pawchain-window.so | lib/*/pawchain/pawchain-window.so | lib64/pawchain/pawchain-window.so) ;;
    *) bad "window module at '$module', want <libdir>/pawchain/" ;;
  esac
  must "share/applications/$id.desktop"
  must "share/metainfo/$id.metainfo.xml"
  must "share/icons/hicolor/scalable/apps/$id.svg"
  for size in 16 24 32 48 64 128 256 512; do
    png=share/icons/hicolor/${size}x${size}/apps/$id.png
    must "$png"
    dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24])) if d[:8]==b"\x89PNG\r\n\x1a\n" else print("not a PNG")' "$prefix/$png" 2>&1)
    [ "$dims" = "$size $size" ] || bad "$png is '$dims', want $size x $size"
  done
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop" || bad "the .desktop entry does not validate"
  else
    bad "desktop-file-validate is missing (Debian: desktop-file-utils; tools/deps.sh test installs it)"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$t/as.log" 2>&1 ||
      { cat "$t/as.log"; bad "the metainfo does not validate"; }
  elif command -v appstream-util >/dev/null; then
    appstream-util validate-relax --nonet "$prefix/share/metainfo/$id.metainfo.xml" || bad "the metainfo does not validate"
  else
    bad "no AppStream validator (Debian: appstream; tools/deps.sh test installs it)"
  fi
  grep -q "^Icon=$id$" "$prefix/share/applications/$id.desktop" || bad "the .desktop entry names another icon"
fi

# The installed game, started from elsewhere, with nothing of the build tree.
cd /
"$prefix/bin/pawchain" --version | grep -q '^pawchain [0-9]' || bad "--version"
"$prefix/bin/pawchain" --help | grep -q -- '--headless' || bad "--help"
out=$(printf 'tick 2\nfield param.level\nstore\n' | "$prefix/bin/pawchain" --headless --save-dir "$t/save" --script - 2>&1)
echo "$out" | grep -q '^field param.level: 1$' || bad "headless run of the installed game: $out"
[ -f "$t/save/progress.db" ] || bad "the installed game kept no save"
if [ "$window" = ON ]; then
  out=$(printf 'tick 2\n' | SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
        PAWCHAIN_NO_RASTER_CACHE=1 "$prefix/bin/pawchain" --save-dir "$t/save" --script - 2>&1) ||
    bad "the installed game found no window module: $out"
fi

# Uninstall as the README says: every file in the manifest goes.
[ -f "$build/install_manifest.txt" ] || bad "no install_manifest.txt"
xargs -d '\n' rm -f -- <"$build/install_manifest.txt"
left=$(find "$prefix" -type f)
[ -z "$left" ] || bad "left after uninstalling: $left"

[ $fail -eq 0 ] && echo "install: ok"
exit $fail
