#!/usr/bin/env bash
# Types the example lot into the log page of the real window under Xvfb and
# openbox with the keyboard alone, as a clerk would, the first time right
# after start without a click: the fee rate once, then per line the
# length, diameter, pieces and price, each followed by Enter (Enter on the
# price adds the line), Ctrl for the per-piece line. The program writes its
# grids when it ends (CAISUANBAO_DUMP_ON_EXIT); the list must equal what
# `caisuanbao-cli log` computes for the same lines, once in whole yuan and
# once in precise mode.
# Usage: tools/check-log-window.sh [BUILD_DIR]   (default build/ci, else build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/window-checks.sh
find_programs check-log-window "${1:-}" || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fee=12
printf '%s\n' $'4\t20\t10\t1350' $'4\t22\t8\t1350' $'2\t8\t5\t20\t1' >"$work/lines.tsv"

xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$PWD/tools/window-checks.sh" "$bin" "$work" "$fee" <<'INNER'
set -uo pipefail
source "$1"
bin=$2 work=$3 fee=$4
start_window_manager || exit 1

# Places in the window's client area.
first_input=(34 63)  # InputGrid row 1, column 0 ("跳径(cm)")
precise=(556 11)     # "精确计算"

# The whole-yuan run types right after start, without a click: the window
# takes the focus as it shows and the input row has the cursor, as start-up
# leaves it. The precise run clicks the button, then into the input row.
type_lot() {
  local mode=$1 keys
  if [[ $mode == precise ]]; then
    xdotool mousemove $(at "${precise[@]}") click 1 mousemove $(at "${first_input[@]}") click 1
  fi
  # Step (none), fee, mode (none): then the cursor stands on the length.
  keys=(Return)
  mapfile -t -O "${#keys[@]}" keys < <(keys_of "$fee")
  keys+=(Return Return)
  # Line 1: length, diameter, pieces, price; Enter on the price adds it and
  # leaves the cursor on the pieces.
  keys+=(4 Return 2 0 Return 1 0 Return 1 3 5 0 Return)
  # Line 2: back to the diameter, 22, 8 pieces, the price stays.
  keys+=(Left 2 2 Return 8 Return Return)
  # Line 3: per piece (Ctrl), back to the length: 2 m, 8 cm, 5 pieces at 20.
  keys+=(ctrl Left Left 2 Return 8 Return 5 Return 2 0 Return)
  keys+=(ctrl+q)
  xdotool key --delay 15 "${keys[@]}"
}

for mode in whole precise; do
  run_window "$mode" 0 logGrid type_lot "$mode"
done
# Each run leaves what went wrong in a file; the reports below tell it.
exit 0
INNER

status=0
for mode in whole precise; do
  options=(--fee "$fee")
  [[ $mode == precise ]] && options+=(--precise)
  "$cli" log "${options[@]}" <"$work/lines.tsv" >"$work/$mode.cli.tsv"
  report_run check-log-window "$mode" "caisuanbao-cli log" || status=1
done
exit $status
