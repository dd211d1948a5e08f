#!/usr/bin/env bash
# Prints a log list from the real window to a real printer: a CUPS scheduler
# of its own (in a temporary folder, on a socket of its own) with a cups-pdf
# queue as the system's default printer. Under Xvfb with openbox, the list is
# opened with "打开", "打印" shows the preview, Ctrl+P and Enter in the print
# dialog print it; the PDF that cups-pdf writes must have as many pages as
# `caisuanbao-cli print` gives for the same list on A4, and the list must have
# no extra rows afterwards. Stops the scheduler and removes its PDF at the end.
#   CSB_SHOT_DIR=DIR   keep a screenshot of the preview and page 1 as printed there
# Usage: tools/check-print-window.sh [BUILD_DIR]   (default $CSB_BUILD_DIR, else
# build/ci, else build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/window-checks.sh
find_programs check-print-window "${1:-}" || exit 1
for tool in xvfb-run xdotool xwininfo xprop openbox cupsd lpadmin pdfinfo import; do
  command -v "$tool" >/dev/null || { echo "check-print-window: FAIL: $tool is missing (tools/setup.sh)"; exit 1; }
done
# cups-pdf writes as root only, so a scheduler of our own must run as root.
if [[ $(id -u) -ne 0 ]]; then
  echo "check-print-window: SKIP: the cups-pdf backend needs root"
  exit 0
fi

work=$(mktemp -d)
cups=$work/cups
outbox=$(getent passwd root | cut -d: -f6)/PDF
cupsd_pid=
stop_cups() {
  if [[ -n $cupsd_pid ]] && kill -0 "$cupsd_pid" 2>/dev/null; then
    kill -TERM "$cupsd_pid"
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  cupsd_pid=
}
trap 'stop_cups; rm -rf "$work"' EXIT

# ---- the list, and the pages it makes on A4 ----------------------------------
# 80 lines: two pages and a half on A4, far from a page break either way.
for i in $(seq 80); do printf '4\t%d\t%d\t1350\n' $((20 + i % 30)) "$i"; done |
  "$cli" log --fee 12 --company PrintCheck --customer 打印检查 -o "$work/lot.Kv" >/dev/null
"$cli" print log "$work/lot.Kv" -o "$work/expected.pdf"
expected_pages=$(pdfinfo "$work/expected.pdf" | awk '/^Pages:/ {print $2}')
# Opening takes the fee rate the saved totals row parks in its hidden ninth
# column back into the input row: the list opened has that cell empty.
"$cli" show "$work/lot.Kv" | head -n -2 |
  awk -F '\t' -v OFS='\t' '$1 == "合计" { $9 = "" } { print }' >"$work/expected.tsv"

# ---- a scheduler of our own, and its default printer ---------------------------
mkdir -p "$cups"/{etc,spool,tmp,cache,state,log}
# Filters run as the lp user: it must reach the spool and the temporary folder.
chmod 0755 "$work" "$cups"
chmod 1777 "$cups/tmp"
cat >"$cups/etc/cupsd.conf" <<EOF
LogLevel warn
Listen $cups/socket
Browsing No
WebInterface No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$cups/etc/cups-files.conf" <<EOF
SystemGroup root
ServerRoot $cups/etc
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
EOF
cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" </dev/null >"$cups/log/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER=$cups/socket
for _ in $(seq 100); do [[ -S $CUPS_SERVER ]] && break; sleep 0.1; done
if [[ ! -S $CUPS_SERVER ]]; then
  echo "check-print-window: FAIL: the scheduler did not start"
  sed 's/^/  cupsd: /' "$cups/log/cupsd.out" "$cups/log/error_log" 2>/dev/null
  exit 1
fi
lpadmin -p CheckPDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
lpadmin -d CheckPDF

mkdir -p "$outbox"
LC_ALL=C ls -1 "$outbox" >"$work/outbox.before"

# ---- the window ----------------------------------------------------------------
# The inner script leaves what went wrong in window.error.
xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$PWD/tools/window-checks.sh" "$bin" "$work" "${CSB_SHOT_DIR:-}" \
  <<'INNER' || true
set -uo pipefail
source "$1"
bin=$2 work=$3 shots=$4
pid=
fail() {
  echo "$*" >"$work/window.error"
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  exit 1
}
# Clicks a point of the main window's client area until a window titled
# TITLE shows (a click before the window takes input can be lost).
click_for() {
  local x=$1 y=$2 title=$3
  for _ in 1 2 3; do
    click "$x" "$y"
    until_ok 30 window_shows "$title" && return 0
  done
  return 1
}

# A key sent while the window manager still hands the focus over can be
# lost: send it again until the window it acts on goes.
key_until_gone() {
  local title=$1 key=$2
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$(window_named "$title")" 2>/dev/null
    xdotool key --clearmodifiers "$key"
    until_ok 50 window_gone "$title" && return 0
  done
  return 1
}

# A window mapped while openbox is still starting is left unmanaged and
# never counts as visible: the program starts once openbox runs.
start_window_manager || fail "openbox did not start"
mkdir -p "$work/D"
CAISUANBAO_DRIVE_D=$work/D CAISUANBAO_DUMP_ON_EXIT=$work/dump.tsv "$bin" 2>"$work/app.log" &
pid=$!
wait_for_window "$pid" || fail "the main window did not show"

# "打开" of the log page stands at (590, 23), 65 x 25; its dialog takes a
# typed path.
click_for 622 35 '只支持打开' || fail "the open dialog did not show"
dialog=$(window_named '只支持打开')
# The name field's completer may take the first Return: type again until
# the dialog closes.
for _ in 1 2 3; do
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$work/lot.Kv"
  sleep 0.3
  xdotool key Return
  until_ok 30 window_gone '只支持打开' && break
done
window_gone '只支持打开' || fail "the open dialog did not take the file"

# "打印" stands at (659, 23).
click_for 691 35 '打印预览' || fail "the preview did not show"
sleep 1
[[ -n $shots ]] && import -window root "$shots/print-preview.png"
key_until_gone '打印预览' ctrl+p || fail "Ctrl+P did not close the preview"

# The system print dialog, on the program's printer: Enter prints. Its
# first showing asks the scheduler for every printer's options.
until_ok 200 window_shows '^(Print|打印)$' || fail "the print dialog did not show"
sleep 0.5
key_until_gone '^(Print|打印)$' Return || fail "the print dialog did not close"

xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key --clearmodifiers ctrl+q
until_ok 50 test -s "$work/dump.tsv" || { kill -TERM "$pid"; until_ok 50 test -s "$work/dump.tsv"; }
wait "$pid" 2>/dev/null
exit 0
INNER

if [[ -s $work/window.error ]]; then
  echo "check-print-window: FAIL: $(cat "$work/window.error")"
  sed 's/^/  program: /' "$work/app.log" 2>/dev/null | grep -v XDG_RUNTIME_DIR || true
  exit 1
fi

# ---- what came out of the printer ------------------------------------------------
# cups-pdf writes the job's file a few seconds after the job was sent.
printed=
for _ in $(seq 300); do
  printed=$(LC_ALL=C comm -13 "$work/outbox.before" <(LC_ALL=C ls -1 "$outbox") | grep '\.pdf$' | head -1 || true)
  [[ -n $printed && -z $(lpstat -o 2>/dev/null) ]] && break
  sleep 0.1
done
stop_cups
if [[ -z $printed ]]; then
  echo "check-print-window: FAIL: no PDF came out of the printer"
  tail -n 20 "$cups/log/error_log" 2>/dev/null | sed 's/^/  cupsd: /'
  exit 1
fi
cp "$outbox/$printed" "$work/printed.pdf"
rm -f "$outbox/$printed"
rmdir "$outbox" 2>/dev/null || true
pages=$(pdfinfo "$work/printed.pdf" | awk '/^Pages:/ {print $2}')
if [[ -n ${CSB_SHOT_DIR:-} ]]; then
  pdftoppm -r 40 -png -f 1 -l 1 "$work/printed.pdf" "$CSB_SHOT_DIR/printed-page"
fi

grid_of_dump "$work/dump.tsv" logGrid >"$work/window.tsv"
status=0
if [[ $pages != "$expected_pages" ]]; then
  echo "check-print-window: FAIL: the printer made $pages pages, caisuanbao-cli print $expected_pages"
  status=1
fi
if ! diff -u "$work/expected.tsv" "$work/window.tsv" >"$work/list.diff"; then
  echo "check-print-window: FAIL: the list after printing differs from the list opened"
  sed 's/^/  /' "$work/list.diff"
  status=1
fi
((status == 0)) && echo "check-print-window: PASS: $pages pages printed on CheckPDF, the list as it was"
exit $status
