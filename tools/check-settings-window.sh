#!/usr/bin/env bash
# Changes the log list's font size in the real window under Xvfb and openbox,
# as a clerk would: clicks "设置表格", clicks into the dialog's "字体大小" box
# of the log list and types 24 with the keyboard. The list's text must grow on
# the screen at once (measured in screenshots), and the settings file must
# hold the key in GBK. Then "全部默认" must store the defaults and bring the
# text back to its first size, and the dialog's close box must close it
# without touching the file.
# Usage: tools/check-settings-window.sh [BUILD_DIR]   (default $CSB_BUILD_DIR,
# else build/ci, else build/default). With CSB_SHOTS_DIR set, the screenshots
# are kept there (before.png, typed.png, restored.png).
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/window-checks.sh
find_programs check-settings-window "${1:-}" || exit 1
for tool in xvfb-run openbox xdotool xwininfo xprop import convert iconv; do
  command -v "$tool" >/dev/null || { echo "check-settings-window: FAIL: $tool is missing (tools/setup.sh)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shots=${CSB_SHOTS_DIR:-$work}
mkdir -p "$shots" "$work/D"

xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$PWD/tools/window-checks.sh" "$bin" "$work" "$shots" <<'INNER'
set -uo pipefail
source "$1"
bin=$2 work=$3 shots=$4
pid=
fail() {
  echo "$*" >"$work/error"
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  kill "$wm_pid" 2>/dev/null
  exit 1
}

start_window_manager || fail "openbox did not start"
CAISUANBAO_DRIVE_D=$work/D CAISUANBAO_DUMP_ON_EXIT=$work/dump.tsv "$bin" 2>"$work/stderr" &
pid=$!
main=$(wait_for_titled_window "$pid" '材算宝') || fail "the main window did not show"
read -r mx my < <(client_origin "$main")
settings="$work/D/Documents/Tencent Files/Kv/ule.dll"

# The height of the text in LogGrid's totals row, column 5 ("= 元"), which
# the dialog does not cover: the cell is (440, 140, 88, 30) in the window.
text_height() {
  import -window root "$shots/$1.png"
  convert "$shots/$1.png" -crop "80x24+$((mx + 444))+$((my + 143))" +repage -colorspace Gray \
    -threshold 50% -negate -trim -format '%h' info: 2>/dev/null
}
# Whether the settings file holds the line KEY=VALUE, in GBK.
stores() {
  local line
  line=$(printf '%s=%s' "$1" "$2" | iconv -f UTF-8 -t GBK) || return 1
  grep -qaF -- "$line" "$settings" 2>/dev/null
}
# Waits up to 5 s for a command to succeed.
within_5s() {
  for _ in $(seq 50); do "$@" && return 0; sleep 0.1; done
  return 1
}

sleep 0.5  # the first paint
before=$(text_height before)
((before > 0)) || fail "no text found in the log list's totals row"

# "设置表格" is at (593, 2), 63 x 19, in the window.
xdotool mousemove $((mx + 624)) $((my + 11)) click 1
dialog=$(wait_for_titled_window "$pid" '表格设置 列宽' 50) || fail "设置表格 opened no dialog"
size=$(xwininfo -id "$dialog" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[[ $size == 320x235 ]] || fail "the dialog is $size, not 320x235"
read -r dx dy < <(client_origin "$dialog")

# The log list's "字体大小" box is at (159, 41), 39 x 20, in the dialog.
xdotool mousemove $((dx + 178)) $((dy + 51)) click 1
xdotool key --delay 40 2 4
within_5s stores 原木字体大小 24 || fail "原木字体大小=24 is not in the settings file (GBK)"
grown=0
for _ in $(seq 20); do
  grown=$(text_height typed)
  ((grown >= before + 6)) && break
  sleep 0.1
done
((grown >= before + 6)) || fail "the list's text did not grow: $before px, then $grown px"

# "全部默认" is at (242, 180), 64 x 24.
xdotool mousemove $((dx + 274)) $((dy + 192)) click 1
for pair in 原木字体大小=14 原木字体=黑体 原木行高=30 锯材字体大小=14 报表行高=30 原木表格列宽0=88 \
  原木表格列宽7=156 锯材表格列宽8=136 报表表格列宽0=213; do
  within_5s stores "${pair%%=*}" "${pair#*=}" || fail "全部默认 did not store $pair"
done
restored=0
for _ in $(seq 20); do
  restored=$(text_height restored)
  ((restored == before)) && break
  sleep 0.1
done
((restored == before)) || fail "the defaults did not bring the text back: $before px, then $restored px"

# The close box (the window manager's Close) ends the dialog and changes
# nothing; the main window takes the keys again.
sum=$(md5sum <"$settings")
xdotool windowactivate --sync "$dialog" key alt+F4 2>/dev/null
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^表格设置 列宽' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^表格设置 列宽' >/dev/null 2>&1 && fail "the close box did not close the dialog"
[[ $(md5sum <"$settings") == "$sum" ]] || fail "closing the dialog changed the settings file"
xdotool windowactivate --sync "$main" key ctrl+q 2>/dev/null
wait_for_exit "$pid" || fail "the program did not end after Ctrl+Q"
pid=
kill "$wm_pid" 2>/dev/null
echo "$before $grown $restored" >"$work/heights"
INNER

if [[ -s $work/error || ! -s $work/heights ]]; then
  echo "check-settings-window: FAIL: $(cat "$work/error" 2>/dev/null || echo 'the run ended early')"
  grep -v XDG_RUNTIME_DIR "$work/stderr" 2>/dev/null | sed 's/^/  program: /' || true
  exit 1
fi
read -r before grown restored <"$work/heights"
echo "check-settings-window: PASS: log list text ${before} px, ${grown} px at size 24, ${restored} px after 全部默认;" \
  "原木字体大小=24 then 14 stored in GBK"
