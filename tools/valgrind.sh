#!/usr/bin/env bash
# A scripted session through every scene under valgrind: no invalid access,
# no use of uninitialised values, no leak.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-B/pawchain}
replay=$(mktemp)
trap 'rm -f "$replay"' EXIT
valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
  "$bin" --headless --seed 4 --record "$replay" --script tools/sessions/every_scene.txt >/dev/null
# The session's replay, which starts with a prelude.
valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
  "$bin" --headless --script "$replay" >/dev/null
echo "valgrind: clean"
