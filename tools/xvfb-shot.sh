#!/usr/bin/env bash
# Starts a program under Xvfb with a window manager (openbox), waits for the
# main window, saves a screenshot of it and ends the program. The program
# inherits the environment.
# Usage: tools/xvfb-shot.sh SHOT.png PROGRAM [ARGS...]
set -euo pipefail
(($# >= 2)) || { echo "usage: $0 SHOT.png PROGRAM [ARGS...]" >&2; exit 2; }
helpers=$(cd "$(dirname "$0")" && pwd)/window-checks.sh

xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$helpers" "$@" <<'INNER'
set -uo pipefail
source "$1"
shot=$2
shift 2
start_window_manager || exit 1
"$@" 2>/dev/null & pid=$!
if ! wait_for_window "$pid"; then
  echo "xvfb-shot: the program's window did not show" >&2
  kill "$pid" 2>/dev/null
  exit 1
fi
sleep 1  # let it paint
shoot_window "$shot"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
INNER
