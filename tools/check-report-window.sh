#!/usr/bin/env bash
# Makes a receipt report in the real window under Xvfb and openbox, from a folder of
# calculation files the log page saved, choosing the folder in the window's
# own folder dialog, and compares the window's report sheet with what
# `caisuanbao-cli report receipt` prints for the same folder.
# Usage: tools/check-report-window.sh [BUILD_DIR]   (default $CSB_BUILD_DIR, else
# build/ci, else build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-${CSB_BUILD_DIR:-}}
if [[ -z $build ]]; then
  build=build/ci
  [[ -x $build/caisuanbao ]] || build=build/default
fi
app=$build/caisuanbao
cli=$build/caisuanbao-cli
for tool in "$app" "$cli"; do
  [[ -x $tool ]] || { echo "check-report-window: $tool is not built" >&2; exit 1; }
done
for tool in xvfb-run xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "check-report-window: $tool is missing (tools/setup.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Typed into the dialog letter by letter: keep the path plain ASCII.
month=$work/month
mkdir -p "$month/older" "$work/D"

# Lists entered and saved by the log page: with a fee, without one, a name
# whose extension is in capitals, and a file in a sub-folder that is not read.
log() { "$cli" log "$@" >/dev/null; }
printf '4\t20\t10\t1350\n4\t22\t8\t1400\n' | log --fee 12 --customer 客户甲 -o "$month/客户甲.Kv"
printf '3\t18\t5\t1200\n' | log --customer 客户乙 -o "$month/客户乙.Kv"
printf '6\t30\t2\t1500\t1\n' | log --fee 20 --precise --customer 客户丙 -o "$month/客户丙.KV"
printf '5\t40\t1\t900\n' | log --customer 旧客户 -o "$month/older/旧客户.Kv"
"$cli" report receipt "$month" >"$work/expected.tsv"

xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$PWD/tools/window-checks.sh" "$app" "$month" "$work" <<'INNER'
set -uo pipefail
source "$1"
app=$2 month=$3 work=$4
fail() { echo "check-report-window: $*" >&2; kill "$pid" 2>/dev/null; exit 1; }
start_window_manager || exit 1
chooser() { window_named '文件夹目录'; }
chooser_open() { [[ -n $(chooser) ]]; }
chooser_closed() { [[ -z $(chooser) ]]; }

CAISUANBAO_DRIVE_D=$work/D CAISUANBAO_SHOW_PAGE=2 CAISUANBAO_DUMP_ON_EXIT=$work/dump.tsv \
  "$app" 2>"$work/app.log" &
pid=$!
wait_for_window "$pid" || fail "the main window did not show"

# "制作收货报表" is at (5, 26) in the window, 91 x 25.
for _ in 1 2 3 4 5; do
  xdotool mousemove $(at 50 38) click 1
  until_ok 30 chooser_open && break
done
dialog=$(chooser)
[[ -n $dialog ]] || fail "the folder chooser did not open"

for _ in 1 2 3; do
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$month"
  xdotool key Return
  until_ok 30 chooser_closed && break
done
chooser_closed || fail "the folder chooser did not take the folder"

# The report runs inside the click, before the event loop sees the signal.
kill -TERM "$pid"
until_ok 100 test -s "$work/dump.tsv" || fail "the program wrote no dump"
wait "$pid" 2>/dev/null
exit 0
INNER

# The report sheet's part of the dump: from its "==" line to the next one.
awk '/^== /{on = ($2 == "reportGrid"); next} on' "$work/dump.tsv" >"$work/window.tsv"
if ! diff -u "$work/expected.tsv" "$work/window.tsv"; then
  echo "check-report-window: FAILED: the window's report differs from caisuanbao-cli report receipt" >&2
  exit 1
fi
echo "check-report-window: passed ($(($(wc -l <"$work/window.tsv") - 3)) files in the report)"
