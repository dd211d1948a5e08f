#!/usr/bin/env bash
# Starts a program under Xvfb, waits for the main window, saves a screenshot
# of it and ends the program. The program inherits the environment.
# Usage: tools/xvfb-shot.sh SHOT.png PROGRAM [ARGS...]
set -euo pipefail
(($# >= 2)) || { echo "usage: $0 SHOT.png PROGRAM [ARGS...]" >&2; exit 2; }

xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$@" <<'INNER'
set -uo pipefail
shot=$1; shift
"$@" 2>/dev/null & pid=$!
# No window manager runs under Xvfb: the window sits undecorated at (50, 50).
for _ in $(seq 150); do
  xwininfo -root -tree 2>/dev/null | grep -q '800x600+50+50' && break
  kill -0 "$pid" 2>/dev/null || { echo "xvfb-shot: the program ended before showing its window" >&2; exit 1; }
  sleep 0.1
done
sleep 1  # let it paint
import -window root -crop 800x600+50+50 +repage "$shot"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
INNER
