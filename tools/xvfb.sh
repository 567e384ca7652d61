# Sourced by the scripts that need a display: start_xvfb FIRST LAST starts a
# private Xvfb on the first free display number in FIRST..LAST, stops it when
# the script exits, and exports DISPLAY.
start_xvfb() {
  local n disp=""
  for n in $(seq "$1" "$2"); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then disp=$n; break; fi
  done
  [ -n "$disp" ] || { echo "no free X display between $1 and $2" >&2; return 1; }
  Xvfb ":$disp" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$disp" ] && break; sleep 0.1; done
  export DISPLAY=":$disp"
}
