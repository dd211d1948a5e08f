#!/usr/bin/env bash
# Starts the program under Xvfb once per page, with a fresh temporary D: drive,
# and saves a screenshot of the main window for each page:
#   shots/page-0-log.png, shots/page-1-sawn.png, shots/page-2-report.png
# Usage: tools/screenshots.sh [program] [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."

bin=${1:-build/default/caisuanbao}
out=${2:-shots}
if [[ ! -x $bin ]]; then
  echo "screenshots: $bin is not built (run tools/run.sh or cmake --build first)" >&2
  exit 1
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")

drive=$(mktemp -d)
trap 'rm -rf "$drive"' EXIT

xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$bin" "$out" "$drive" <<'INNER'
set -euo pipefail
bin=$1 out=$2 drive=$3
names=(log sawn report)
for page in 0 1 2; do
  CAISUANBAO_DRIVE_D=$drive CAISUANBAO_SHOW_PAGE=$page "$bin" 2>/dev/null & pid=$!
  # No window manager runs here: the window sits undecorated at (50, 50).
  for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '800x600+50+50' && break
    sleep 0.1
  done
  sleep 1  # let it paint
  shot=$out/page-$page-${names[$page]}.png
  import -window root -crop 800x600+50+50 +repage "$shot"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$shot"
done
INNER
