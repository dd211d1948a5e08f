#!/usr/bin/env bash
# Types a sheet of sawn timber into the real window under Xvfb and openbox with the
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

xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$PWD/tools/window-checks.sh" "$bin" "$work" "$freight" <<'INNER'
set -uo pipefail
source "$1"
bin=$2 work=$3 freight=$4
mapfile -t lines <"$work/lines.tsv"
start_window_manager || exit 1

# Places in the window's client area: the controls' design places.
add_row=(40 38)      # "增加行"
precise=(556 11)     # "精确计算"
first_cell=(32 125)  # SawnGrid row 1, column 0 (30-pixel rows, 60-pixel columns)

type_sheet() {
  local mode=$1 clicks=() keys=() line f i
  # Everything goes through the X input queue, in order; Ctrl+Q comes last,
  # so the program has handled every key before it ends.
  [[ $mode == precise ]] && clicks+=(mousemove $(at "${precise[@]}") click 1)
  for ((i = 3; i < ${#lines[@]}; i++)); do clicks+=(mousemove $(at "${add_row[@]}") click 1); done
  clicks+=(mousemove $(at "${first_cell[@]}") click 1)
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
  xdotool "${clicks[@]}" key --delay 15 "${keys[@]}"
}

for mode in whole precise; do
  run_window "$mode" 1 sawnGrid type_sheet "$mode"
done
# Each run leaves what went wrong in a file; the reports below tell it.
exit 0
INNER

status=0
for mode in whole precise; do
  options=(--freight "$freight")
  [[ $mode == precise ]] && options+=(--precise)
  "$cli" sawn "${options[@]}" <"$work/lines.tsv" >"$work/$mode.cli.tsv"
  report_run check-sawn-window "$mode" "caisuanbao-cli sawn" || status=1
done
exit $status
