#!/usr/bin/env bash
# Starts the program under Xvfb once per page, each time with the same fresh
# temporary D: drive, and saves a screenshot of the main window per page:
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

drive=$(mktemp -d)
trap 'rm -rf "$drive"' EXIT

names=(log sawn report)
for page in 0 1 2; do
  shot=$out/page-$page-${names[$page]}.png
  CAISUANBAO_DRIVE_D=$drive CAISUANBAO_SHOW_PAGE=$page tools/xvfb-shot.sh "$shot" "$bin"
  echo "$shot"
done
