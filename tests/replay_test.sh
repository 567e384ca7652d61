#!/usr/bin/env bash
# A window session played by a script is recorded with --record; the replay,
# run headless with nothing but --script, reaches the same board, store and
# log. A session killed in the middle still leaves a replay up to the kill.
set -euo pipefail
bin=$1
out=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$out"' EXIT
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
[ -n "${DISPLAY:-}" ] || export SDL_VIDEODRIVER=dummy
fail() { echo "replay test: $*"; exit 1; }

# Progress from earlier play, so the replay must carry the store it began with.
"$bin" --headless --seed 2 --save-dir "$out/save" --script - >/dev/null <<EOS
tick 1
set level 4
set rib 777
set cat2lvl 3
load main
tick 5
EOS

# What the player does: the map, a campaign board with drags, the pause
# panel, the cat screen, the practice board's auto-player, the second map.
cat >"$out/play.txt" <<EOS
tick 130
move 0,0
tick 3
tap knopkaLevel4
tick 140
press Clon33
tick 2
move Clon34
tick 2
move Clon44
tick 2
move Clon45
tick 2
release
tick 50
press -0.55,-2.3
move 0.1,-2.3
move 0.7,-3.0
tick 3
release
tick 45
tap pause333
tick 20
tap continue333
tick 60
load main
tick 20
tap catLevel
tick 10
tap levelup
tick 10
tap backMap
tick 20
tap start
tick 30
tap auto
tick 700
load main
tick 30
tap portal
tick 60
tap knopka2mapLvl1
tick 100
tap Clon44
tick 40
press Clon52
move Clon53
tick 1
move Clon54
tick 40
EOS
# What both runs print at the end: the boards, the store, the sounds.
cat >"$out/ask.txt" <<EOS
field tab3.sss
field tab3.xxx
field tab3.hod
field tab.sss
field tab.hod
field pm2.pm2sss
field pm2.pm2xxx
field param.rib
store
sounds
EOS

cat "$out/play.txt" "$out/ask.txt" |
  "$bin" --seed 11 --save-dir "$out/save" --record "$out/replay.txt" --script - >"$out/window.txt" ||
  fail "the window session failed"
cat "$out/replay.txt" "$out/ask.txt" | "$bin" --headless --script - >"$out/replayed.txt" 2>"$out/err.txt" ||
  fail "the replay failed: $(cat "$out/err.txt")"
if ! cmp -s "$out/window.txt" "$out/replayed.txt"; then
  diff "$out/window.txt" "$out/replayed.txt" | head -20
  fail "the replay differs from the window session"
fi
# The session really played: the store it began with, three boards, scene loads.
grep -q '^store level=4$' "$out/replayed.txt" || fail "the replay lost the stored level"
grep -q '^store rib=' "$out/replayed.txt" || fail "no store in the output"
for want in '^seed 11$' '^scene main$' '^set rib 777$' '^press ' '^move ' '^release$' '^load main$' \
  '^# scene play333 ' '^# scene play ' '^# scene playMap2 ' '^# end of the session at tick '; do
  grep -q "$want" "$out/replay.txt" || fail "the replay has no line matching $want"
done

# The settings: in a window the music is on by default, headless off. The
# player switches it off and a script line turns the sound off; the replay
# ends with the same settings and store.
printf 'tick 130\ntap settingsGear\ntick 2\ntap settingsMusic\ntick 2\nset sound 0\ntick 2\ntap settingsClose\ntick 2\nfield settings.music\nfield settings.sound\nstore\nsounds\n' >"$out/settings.txt"
"$bin" --seed 5 --save-dir "$out/save3" --record "$out/settings-replay.txt" --script "$out/settings.txt" \
  >"$out/settings-window.txt" || fail "the settings session failed"
grep -q '^field settings.music: false$' "$out/settings-window.txt" || fail "the music switch did not switch"
grep -q '^store sound=0$' "$out/settings-window.txt" || fail "set sound 0 was not stored"
grep -q '^field settings.sound: false$' "$out/settings-window.txt" || fail "set sound 0 did not reach the setting"
tail -n 4 "$out/settings.txt" | cat "$out/settings-replay.txt" - | "$bin" --headless --script - >"$out/settings-replayed.txt" ||
  fail "the settings replay failed"
cmp -s "$out/settings-window.txt" "$out/settings-replayed.txt" || {
  diff "$out/settings-window.txt" "$out/settings-replayed.txt" | head
  fail "the settings replay differs"
}

# A session that dies: every line written so far is on disk.
mkfifo "$out/in"
"$bin" --seed 3 --save-dir "$out/save2" --record "$out/killed.txt" --script - <"$out/in" >/dev/null 2>&1 &
pid=$!
exec 3>"$out/in"
printf 'tick 130\ntap knopkaLevel1\ntick 140\npress Clon33\nmove Clon34\ntick 2\nmove Clon35\ntick 200\n' >&3
for _ in $(seq 300); do
  # Two seconds on the map, two on the board, then the drag and a second more.
  n=$(grep -c '^tick 60$' "$out/killed.txt" 2>/dev/null || true)
  [ "${n:-0}" -ge 5 ] && break
  sleep 0.1
done
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=""
exec 3>&-
grep -q '^press ' "$out/killed.txt" || fail "the killed session left no press"
grep -q '^move ' "$out/killed.txt" || fail "the killed session left no move"
"$bin" --headless --script "$out/killed.txt" >/dev/null || fail "the killed session's replay does not run"
# With a real pointer where the desktop offers one: mouse moves, clicks and
# drags through SDL into the recorder, replayed headless into a fresh save.
if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null; then
  # A loaded 2-core machine can take several seconds to open the window.
  # In a full test run the game has, rarely, left at once without a window
  # (cause not found yet): that start is told in full and tried once more,
  # in a fresh save.
  win=""
  for attempt in 1 2; do
    rm -rf "$out/real" "$out/real.txt"
    "$bin" --seed 21 --save-dir "$out/real" --record "$out/real.txt" >"$out/real-log.txt" 2>"$out/real-err.txt" &
    pid=$!
    for _ in $(seq 300); do
      win=$(xdotool search --pid "$pid" 2>/dev/null | head -1 || true)
      [ -n "$win" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$win" ] && break
    echo "replay test: start $attempt showed no window; the game's output:"
    cat "$out/real-log.txt" "$out/real-err.txt"
    if kill -0 "$pid" 2>/dev/null; then echo "(still running)"; kill -9 "$pid"; else rc=0; wait "$pid" || rc=$?; echo "(it had exited: $rc)"; fi
    pid=""
  done
  [ -n "$win" ] || fail "no window to click"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  at() { echo $((X + WIDTH * $1 / 1000)) $((Y + HEIGHT * $2 / 1000)); }
  # The level button of level 1 (world 0.82,-3.72 on the map), clicked until
  # the board opens (the intro overlay takes the first clicks on a slow machine).
  for _ in $(seq 20); do
    sleep 1
    grep -q '^# scene play333 ' "$out/real.txt" && break
    xdotool mousemove $(at 641 860) click 1
  done
  sleep 1.5
  for d in "350 600 470 600 470 670" "400 530 530 530 530 600" "300 670 420 740 540 740"; do
    set -- $d
    xdotool mousemove $(at "$1" "$2") mousedown 1
    sleep 0.05
    xdotool mousemove $(at "$3" "$4")
    sleep 0.05
    xdotool mousemove $(at "$5" "$6")
    sleep 0.05
    xdotool mouseup 1
    sleep 0.8
  done
  kill -TERM "$pid"  # SDL turns it into a quit: the session ends as if closed
  wait "$pid" || fail "the window session did not end cleanly"
  pid=""
  grep -q '^# scene play333 ' "$out/real.txt" || fail "the click did not reach the board"
  "$bin" --headless --save-dir "$out/real2" --script "$out/real.txt" >"$out/real-replayed.txt" ||
    fail "the real session's replay failed"
  cmp -s "$out/real-log.txt" "$out/real-replayed.txt" || fail "the real session's log differs in the replay"
  for d in real real2; do echo store | "$bin" --headless --save-dir "$out/$d" --script - >"$out/$d.store"; done
  cmp -s "$out/real.store" "$out/real2.store" || fail "the real session's store differs in the replay"
  real="; a real pointer session too"
fi
echo "replay: ok ($(grep -c . "$out/replay.txt") lines replayed alike${real:-})"
