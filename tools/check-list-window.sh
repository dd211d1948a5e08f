#!/usr/bin/env bash
# What a clerk does with a lot in the real window under Xvfb and openbox,
# keyboard and mouse, each run checked against caisuanbao-cli:
#   fee      a lot with fee 12 is saved, the list and the input row cleared,
#            the file opened again and a line clicked: fee and net unchanged;
#   precise  "精确计算" pressed and "保存" at once: the file holds the
#            precise values;
#   other    a sawn sheet opened on the log page is refused with a message
#            and the list stays as it was;
#   thirty   thirty lines typed: the last line and the totals row show (the
#            view reports its last whole row; a screenshot is kept);
#   delete   a line deleted through its context menu ("删除此行").
# Screenshots go to $CSB_SHOTS_DIR when it is set.
# Usage: tools/check-list-window.sh [BUILD_DIR]   (default build/ci, else build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/window-checks.sh
find_programs check-list-window "${1:-}" || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${CSB_SHOTS_DIR:-$work}
mkdir -p "$shots"
fee=12
printf '%s\n' $'4\t20\t10\t1350' $'4\t22\t8\t1350' $'2\t8\t5\t20\t1' >"$work/lot.tsv"
# Thirty diameter classes, 2 cm apart from 8 cm: the count changes, the
# length and the price stay.
{
  printf '4\t8\t5\t1350\n'
  for ((i = 1; i < 30; i++)); do printf '\t\t%d\t\n' $((3 + i % 7)); done
} >"$work/thirty.tsv"
"$cli" sawn --freight 30 -o "$work/sheet.Kv" <<<$'4\t200\t50\t10\t5\t1000' >/dev/null

xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$PWD/tools/window-checks.sh" "$bin" "$work" "$fee" "$shots" <<'INNER'
set -uo pipefail
source "$1"
bin=$2 work=$3 fee=$4 shots=$5
start_window_manager || exit 1

# Places in the window's client area: the controls' design places.
clear_input=(553 35)
clear_list=(553 66)
open=(622 35)
save=(621 66)
precise=(556 11)
# LogGrid's cell (row, column): 30-pixel rows and 88-pixel columns below
# the list's top at 110.
cell() { at $((1 + 88 * $2 + 44)) $((111 + 30 * $1 + 15)); }

# Keys that type the example lot into the input row, which has the cursor
# at start: the fee once, then each line (see check-log-window.sh).
lot_keys() {
  keys=(Return)
  mapfile -t -O "${#keys[@]}" keys < <(keys_of "$fee")
  keys+=(Return Return)
  keys+=(4 Return 2 0 Return 1 0 Return 1 3 5 0 Return)
  keys+=(Left 2 2 Return 8 Return Return)
  keys+=(ctrl Left Left 2 Return 8 Return 5 Return 2 0 Return)
}

fee_run() {
  lot_keys
  xdotool key --delay 15 "${keys[@]}"
  click "${save[@]}"
  answer_dialog '保存的文件' "$work/fee.Kv" || echo "the save dialog did not take the file" >"$work/fee.error"
  click "${clear_list[@]}"
  click "${clear_input[@]}"
  click "${open[@]}"
  answer_dialog '只支持打开' "$work/fee.Kv" || echo "the open dialog did not take the file" >"$work/fee.error"
  xdotool mousemove $(cell 2 2) click 1 key ctrl+q
}

precise_run() {
  lot_keys
  xdotool key --delay 15 "${keys[@]}"
  click "${precise[@]}"
  click "${save[@]}"
  answer_dialog '保存的文件' "$work/precise.Kv" || echo "the save dialog did not take the file" >"$work/precise.error"
  xdotool key ctrl+q
}

other_run() {
  lot_keys
  xdotool key --delay 15 "${keys[@]}"
  click "${open[@]}"
  answer_dialog '只支持打开' "$work/sheet.Kv" || echo "the open dialog did not take the file" >"$work/other.error"
  if until_ok 50 window_shows '^提示：$'; then
    shoot_window "$shots/log-refuses-sawn-sheet.png"
    xdotool windowactivate --sync "$(window_named '^提示：$')" key Return
    until_ok 50 window_gone '^提示：$' || echo "the message did not close" >"$work/other.error"
  else
    echo "no message named the refused file" >"$work/other.error"
  fi
  xdotool key ctrl+q
}

thirty_run() {
  keys=(2 Return)  # the diameter step
  mapfile -t -O "${#keys[@]}" keys < <(keys_of "$fee")
  keys+=(Return Return 4 Return 8 Return 5 Return 1 3 5 0 Return)
  for ((i = 1; i < 30; i++)); do keys+=($((3 + i % 7)) Return Return); done
  xdotool key --delay 10 "${keys[@]}"
  sleep 0.5
  shoot_window "$shots/log-thirty-lines.png"
  xdotool key ctrl+q
}

delete_run() {
  lot_keys
  xdotool key --delay 15 "${keys[@]}"
  # The menu of line 2; its one entry is "删除此行".
  xdotool mousemove $(cell 2 0) click 3
  sleep 0.5
  xdotool key Down Return ctrl+q
}

for mode in fee precise other thirty delete; do
  run_window "$mode" 0 logGrid "${mode}_run"
  grid_of_dump "$work/$mode.dump" views >"$work/$mode.views" 2>/dev/null
done
# Each run leaves what went wrong in a file; the reports below tell it.
exit 0
INNER

status=0
cli_log() { "$cli" log --fee "$fee" "$@"; }
cli_log <"$work/lot.tsv" >"$work/fee.cli.tsv"
report_run check-list-window fee "caisuanbao-cli log (the lot as saved)" || status=1

# The file the precise run saved, without its company and customer rows and
# the hidden column, against the precise lot.
if [[ ! -s $work/precise.error ]]; then
  cli_log --precise <"$work/lot.tsv" | cut -f1-8 >"$work/precise.cli.tsv"
  "$cli" show "$work/precise.Kv" 2>&1 | head -n -2 | cut -f1-8 >"$work/precise.window.tsv"
fi
report_run check-list-window precise "caisuanbao-cli log --precise" || status=1

cli_log <"$work/lot.tsv" >"$work/other.cli.tsv"
report_run check-list-window other "the list typed before the refused file" || status=1

"$cli" log --step 2 --fee "$fee" <"$work/thirty.tsv" >"$work/thirty.cli.tsv"
if ! report_run check-list-window thirty "caisuanbao-cli log"; then
  status=1
else
  rows=$(wc -l <"$work/thirty.window.tsv")
  shown=$(awk -F'\t' '$1 == "logGrid" {print $2}' "$work/thirty.views")
  if [[ $shown != $((rows - 1)) ]]; then
    echo "check-list-window: FAIL (thirty): the list shows up to row ${shown:-?}, its totals are row $((rows - 1))"
    status=1
  fi
fi

sed -n '1p;3p' "$work/lot.tsv" | cli_log >"$work/delete.cli.tsv"
report_run check-list-window delete "caisuanbao-cli log without the deleted line" || status=1
exit $status
