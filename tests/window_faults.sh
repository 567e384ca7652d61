#!/usr/bin/env bash
# The window game in a hostile environment: no display, screenshots aimed at
# the save or at a full device, a damaged picture cache, a damaged window
# module. Needs no display: the off-screen driver is chosen by name, which the
# game accepts (only a silent fallback to it is refused).
set -uo pipefail
bin=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy PAWCHAIN_NO_RASTER_CACHE=1
fail=0
bad() { echo "FAIL: $*"; fail=1; }
run() { timeout -k 5 30 "$@"; }

# ---- no display: say why and exit 1, never run unseen holding the save
for disp in unset :9999; do
  for script in "tick 1" ""; do
    args=(--save-dir "$t/nodisplay")
    [ -n "$script" ] && args+=(--script -)
    if [ "$disp" = unset ]; then
      printf '%s\n' "$script" | run env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" "${args[@]}" 2>"$t/err"
    else
      printf '%s\n' "$script" | run env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=$disp "$bin" "${args[@]}" 2>"$t/err"
    fi
    rc=$?
    [ $rc -eq 1 ] || bad "no display ($disp, script '$script'): exit $rc, want 1"
    grep -q "display" "$t/err" || bad "no display ($disp): no reason given: $(cat "$t/err")"
  done
done
export SDL_VIDEODRIVER=dummy
printf 'tick 1\n' | run "$bin" --save-dir "$t/nodisplay" --script - 2>"$t/err" || bad "SDL_VIDEODRIVER=dummy asked for by name: $(cat "$t/err")"

# ---- screenshots: never over the save's files, and a failed write is a failure
save=$t/save
mkdir -p "$t/links"
for target in "$save/progress.db" "$save/progress.db-wal" "$save/progress.db-shm" "$t/links/to-save"; do
  rm -rf "$save"
  printf 'tick 1\nset gem 777\n' | run "$bin" --headless --save-dir "$save" --script - >/dev/null
  ln -sf "$save/progress.db" "$t/links/to-save"
  printf 'tick 1\nset gem 778\nscreenshot %s\n' "$target" | run "$bin" --save-dir "$save" --script - 2>"$t/err"
  rc=$?
  [ $rc -eq 2 ] || bad "screenshot onto $target: exit $rc, want 2"
  grep -q "will not write a screenshot over the save" "$t/err" || bad "screenshot onto $target: $(cat "$t/err")"
  got=$(printf 'store\n' | run "$bin" --headless --save-dir "$save" --script - 2>"$t/err2" | grep '^store gem=')
  [ "$got" = "store gem=778" ] || bad "screenshot onto $target: save now holds '$got' ($(cat "$t/err2"))"
done
printf 'tick 1\nscreenshot /dev/full\n' | run "$bin" --save-dir "$save" --script - 2>"$t/err"
rc=$?
[ $rc -eq 2 ] || bad "screenshot onto /dev/full: exit $rc, want 2"
grep -q "No space left on device" "$t/err" || bad "screenshot onto /dev/full: $(cat "$t/err")"

# ---- the picture cache: whatever sits in it, the same frame, promptly
unset PAWCHAIN_NO_RASTER_CACHE
export XDG_CACHE_HOME=$t/cache
shoot() { printf 'tick 3\nscreenshot %s\n' "$1" | run "$bin" --seed 3 --save-dir "$t/cachesave" --script - 2>"$t/err"; }
shoot "$t/fresh.png" || bad "first cached run: $(cat "$t/err")"
mapfile -t cached < <(ls "$t/cache/pawchain/"*.png 2>/dev/null)
[ ${#cached[@]} -gt 0 ] || bad "nothing was cached"
python3 - "$t/red.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"\x00\xff\x00\x00")) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
for damage in fifo red truncated empty; do
  for f in "${cached[@]}"; do
    rm -f "$f"
    case $damage in
      fifo) mkfifo "$f" ;;
      red) cp "$t/red.png" "$f" ;;
      truncated) head -c 100 "$t/fresh.png" >"$f" ;;
      empty) : >"$f" ;;
    esac
  done
  start=$(date +%s)
  shoot "$t/$damage.png"
  rc=$?
  [ $rc -eq 0 ] || bad "cache with $damage files: exit $rc ($(cat "$t/err"))"
  cmp -s "$t/fresh.png" "$t/$damage.png" || bad "cache with $damage files: a different frame"
  for f in "${cached[@]}"; do [ -f "$f" ] && [ ! -p "$f" ] || bad "cache with $damage files: $f not rasterised again"; done
  echo "cache with $damage files: $(( $(date +%s) - start )) s"
done
shoot "$t/again.png" && cmp -s "$t/fresh.png" "$t/again.png" || bad "the cache written again does not give the same frame"
# A sound cache is used as it is, not rewritten at every start.
before=$(ls -i "$t/cache/pawchain/")
shoot "$t/again.png" || bad "a run on a sound cache: $(cat "$t/err")"
[ "$(ls -i "$t/cache/pawchain/")" = "$before" ] || bad "a sound cache was rasterised again"
unset XDG_CACHE_HOME
export PAWCHAIN_NO_RASTER_CACHE=1

# ---- a damaged window module: a clear message, never SIGBUS
module=$(dirname "$bin")/pawchain-window.so
size=$(stat -c %s "$module")
mkdir -p "$t/inst"
cp "$bin" "$t/inst/pawchain"
for keep in 0 4096 $((size / 2)) $((size - 512)) $((size - 1)); do
  head -c "$keep" "$module" >"$t/inst/pawchain-window.so"
  printf 'tick 1\n' | run "$t/inst/pawchain" --save-dir "$t/modsave" --script - 2>"$t/err"
  rc=$?
  [ $rc -eq 1 ] || bad "module cut to $keep of $size bytes: exit $rc, want 1"
  grep -q "is damaged" "$t/err" || bad "module cut to $keep bytes: $(cat "$t/err")"
done
# One byte zeroed, the size unchanged (this crashed the loader with SIGSEGV):
# in the code, in the middle, near the end of what is mapped.
for at in 4200 $((size / 3)) $((size / 2)); do
  cp "$module" "$t/inst/pawchain-window.so"
  printf '\0' | dd of="$t/inst/pawchain-window.so" bs=1 seek="$at" conv=notrunc status=none
  cmp -s "$module" "$t/inst/pawchain-window.so" || {
    printf 'tick 1\n' | run "$t/inst/pawchain" --save-dir "$t/modsave" --script - 2>"$t/err"
    rc=$?
    [ $rc -eq 1 ] || bad "module with byte $at zeroed: exit $rc, want 1"
    grep -q "is damaged" "$t/err" || bad "module with byte $at zeroed: $(cat "$t/err")"
  }
done
cp "$module" "$t/inst/pawchain-window.so"
printf 'tick 1\n' | run "$t/inst/pawchain" --save-dir "$t/modsave" --script - 2>"$t/err" || bad "intact module copy: $(cat "$t/err")"
# Stripped, as a package strips it: still the same module.
strip "$t/inst/pawchain-window.so"
printf 'tick 1\n' | run "$t/inst/pawchain" --save-dir "$t/modsave" --script - 2>"$t/err" || bad "stripped module: $(cat "$t/err")"

[ $fail -eq 0 ] && echo "window faults: ok"
exit $fail
