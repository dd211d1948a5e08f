#!/usr/bin/env bash
# Types a sheet of sawn timber into the real window under Xvfb with the
# keyboard (xdotool), as a clerk would: "增加行" for the rows it needs, each
# line field by field with Enter, Tab to the next line, the freight typed
# into its cell. The program writes its grids when it ends
# (CAISUANBAO_DUMP_ON_EXIT); the sheet must equal what `caisuanbao-cli sawn`
# computes for the same lines. Once in whole yuan, once in precise mode.
# Usage: tools/check-sawn-window.sh [BUILD_DIR]   (default build/ci, else build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/window-checks.sh
find_programs check-sawn-window "${1:-}" || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# length, width, thickness, pieces per bundle, bundles, price
printf '%s\n' \
  $'3.6\t150\t18\t12\t\t1350' \
  $'4\t200\t50\t10\t5\t1000' \
  $'6\t100\t20\t\t\t880' \
  $'2.5\t120\t30\t8\t3\t1500' \
  $'5\t250\t40\t\t2\t1280' >"$work/lines.tsv"
freight=30

# One run of the window: types the lines, ends the program with Ctrl+Q and
# leaves the sawn sheet in $work/<mode>.window.tsv.
xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$PWD/tools/window-checks.sh" "$bin" "$work" "$freight" <<'INNER'
set -uo pipefail
source "$1"
bin=$2 work=$3 freight=$4
mapfile -t lines <"$work/lines.tsv"

# No window manager runs under Xvfb: the window sits undecorated at (50, 50),
# so the controls are at their design places plus (50, 50).
add_row=(90 88)        # "增加行"
precise=(606 61)       # "精确计算"
first_cell=(82 175)    # SawnGrid row 1, column 0 (30-pixel rows, 60-pixel columns)

for mode in whole precise; do
  # Everything goes through the X input queue, in order; Ctrl+Q comes last,
  # so the program has handled every key before it ends.
  clicks=()
  [[ $mode == precise ]] && clicks+=(mousemove "${precise[@]}" click 1)
  for ((i = 3; i < ${#lines[@]}; i++)); do clicks+=(mousemove "${add_row[@]}" click 1); done
  clicks+=(mousemove "${first_cell[@]}" click 1)
  keys=()
  for line in "${lines[@]}"; do
    # Tabs are white space to read: split at a plain character so that
    # empty fields stay fields.
    IFS='|' read -r -a fields <<<"${line//$'\t'/|}"
    for ((f = 0; f < 6; f++)); do
      mapfile -t -O "${#keys[@]}" keys < <(keys_of "${fields[f]:-}")
      keys+=(Return)
    done
    keys+=(Tab)
  done
  # From column 0 of the totals row, Enter passes the two merged cells and
  # the total value to reach the freight cell.
  keys+=(Return Return Return Return)
  mapfile -t -O "${#keys[@]}" keys < <(keys_of "$freight")
  keys+=(Return ctrl+q)
  run_window "$mode" 1 sawnGrid "${clicks[@]}" key --delay 15 "${keys[@]}"
done
INNER

status=0
for mode in whole precise; do
  options=(--freight "$freight")
  [[ $mode == precise ]] && options+=(--precise)
  "$cli" sawn "${options[@]}" <"$work/lines.tsv" >"$work/$mode.cli.tsv"
  report_run check-sawn-window "$mode" "caisuanbao-cli sawn" || status=1
done
exit $status
