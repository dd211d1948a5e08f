#!/usr/bin/env bash
# The three pages holding a long lot in precise mode, in the real window under
# Xvfb and openbox: "精确计算" pressed, then a long log list and a long sawn
# sheet opened through the pages' file dialogs and a receipt report made from
# a folder of long lists through the folder chooser. Each page must equal
# what caisuanbao-cli computes, and a screenshot of each is kept (in
# $CSB_SHOTS_DIR when it is set) to look at: no number may be clipped.
# Usage: tools/check-pages-window.sh [BUILD_DIR]   (default build/ci, else build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/window-checks.sh
find_programs check-pages-window "${1:-}" || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${CSB_SHOTS_DIR:-$work}
mkdir -p "$shots" "$work/month"

# Thirty diameter classes of long logs at a price with cents; a sawn sheet of
# a dozen lines with a freight in cents.
{
  printf '6\t20\t18\t2863.75\n'
  for ((i = 1; i < 30; i++)); do printf '\t\t%d\t\n' $((11 + i % 9)); done
} >"$work/logs.tsv"
for ((i = 0; i < 12; i++)); do
  printf '%s\t%d\t%d\t%d\t%d\t%s\n' "4.$((i % 9))" $((150 + 10 * i)) $((30 + i)) $((8 + i % 5)) $((3 + i % 4)) 2675.5
done >"$work/sawn.tsv"
"$cli" log --precise --step 2 --fee 12.5 -o "$work/month/long.Kv" <"$work/logs.tsv" >"$work/log.cli.tsv"
"$cli" log --precise --step 2 --fee 9.5 --customer 第二批 -o "$work/month/second.Kv" <"$work/logs.tsv" >/dev/null
"$cli" sawn --precise --freight 1234.56 -o "$work/long-sawn.Kv" <"$work/sawn.tsv" >"$work/sawn.cli.tsv"
"$cli" report receipt "$work/month" >"$work/report.cli.tsv"

xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$PWD/tools/window-checks.sh" "$bin" "$work" "$shots" <<'INNER'
set -uo pipefail
source "$1"
bin=$2 work=$3 shots=$4
start_window_manager || exit 1

precise=(556 11)

# Presses "精确计算", runs the page's command through its dialog, keeps a
# screenshot and ends the program.
# Usage: page_run MODE BUTTON_X BUTTON_Y DIALOG_PATTERN ANSWER
page_run() {
  local mode=$1 x=$2 y=$3 pattern=$4 answer=$5
  click "${precise[@]}"
  click "$x" "$y"
  answer_dialog "$pattern" "$answer" || echo "the dialog did not take $answer" >"$work/$mode.error"
  xdotool mousemove $(at 790 590)  # out of the way of the cells
  sleep 0.5
  shoot_window "$shots/page-$mode-precise.png"
  xdotool key ctrl+q
}

run_window log 0 logGrid page_run log 622 35 '只支持打开' "$work/month/long.Kv"
run_window sawn 1 sawnGrid page_run sawn 388 38 '保存的文件' "$work/long-sawn.Kv"
run_window report 2 reportGrid page_run report 50 38 '文件夹目录' "$work/month"
# Each run leaves what went wrong in a file; the reports below tell it.
exit 0
INNER

status=0
for mode in log sawn report; do
  report_run check-pages-window "$mode" "caisuanbao-cli" || status=1
done
exit $status
