# Helpers shared by the tools/check-*-window.sh scripts, which drive the real
# window under Xvfb and compare what it shows with caisuanbao-cli. Source it;
# it defines functions only.

# Sets $bin and $cli (absolute paths) from BUILD_DIR, else $CSB_BUILD_DIR,
# else build/ci, else build/default; fails with NAME's FAIL line when either
# program is not built. Run from the repository's top folder.
# Usage: find_programs NAME [BUILD_DIR]
find_programs() {
  local name=$1 build=${2:-${CSB_BUILD_DIR:-}} program
  if [[ -z $build ]]; then
    build=build/ci
    [[ -x $build/caisuanbao ]] || build=build/default
  fi
  bin=$PWD/$build/caisuanbao
  cli=$PWD/$build/caisuanbao-cli
  for program in "$bin" "$cli"; do
    if [[ ! -x $program ]]; then
      echo "$name: FAIL: $program is not built" >&2
      return 1
    fi
  done
}

# The xdotool key names that type a number ("3.6" -> 3 period 6), one a line.
keys_of() {
  local text=$1 i ch
  for ((i = 0; i < ${#text}; i++)); do
    ch=${text:i:1}
    case $ch in
      .) printf '%s\n' period ;;
      -) printf '%s\n' minus ;;
      *) printf '%s\n' "$ch" ;;
    esac
  done
}

# Waits up to 20 s for the main window; no window manager runs under Xvfb, so
# it sits undecorated at (50, 50). Fails at once when the program has ended.
wait_for_window() {
  local pid=$1
  for _ in $(seq 200); do
    xwininfo -root -tree 2>/dev/null | grep -q '800x600+50+50' && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to 20 s for the program to end; then ends it and fails.
wait_for_exit() {
  local pid=$1
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null
  sleep 1
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 1
}

# One grid out of a CAISUANBAO_DUMP_ON_EXIT file: the lines after its
# "== GRID" line up to the next one.
# Usage: grid_of_dump DUMP GRID
grid_of_dump() {
  awk -v grid="$2" '/^== /{on = ($2 == grid); next} on' "$1"
}

# Prints the PASS or FAIL line of one run and returns 1 on failure. The run
# left either $work/$mode.error (what went wrong) or $work/$mode.window.tsv;
# $work/$mode.cli.tsv holds what caisuanbao-cli computed.
# Usage: report_run NAME MODE WHAT   (WHAT names the cli subcommand, say)
report_run() {
  local name=$1 mode=$2 what=$3
  if [[ -s $work/$mode.error ]]; then
    echo "$name: FAIL ($mode): $(cat "$work/$mode.error")"
    sed 's/^/  program: /' "$work/$mode.stderr" 2>/dev/null | grep -v XDG_RUNTIME_DIR || true
    return 1
  fi
  if diff -u "$work/$mode.cli.tsv" "$work/$mode.window.tsv" >"$work/$mode.diff"; then
    echo "$name: PASS ($mode): totals $(tail -n 1 "$work/$mode.window.tsv" | tr '\t' ' ')"
    return 0
  fi
  echo "$name: FAIL ($mode): the window differs from $what"
  sed 's/^/  /' "$work/$mode.diff"
  return 1
}

# One run of the window: starts the program on a drive of its own with PAGE
# in front, sends the xdotool arguments (which end with ctrl+q, so every key
# before it has been handled), waits for the program to end and leaves GRID
# in $work/$mode.window.tsv, or what went wrong in $work/$mode.error.
# Needs $bin and $work.
# Usage: run_window MODE PAGE GRID XDOTOOL-ARGUMENTS...
run_window() {
  local mode=$1 page=$2 grid=$3 drive pid
  shift 3
  drive=$(mktemp -d -p "$work")
  CAISUANBAO_DRIVE_D=$drive CAISUANBAO_SHOW_PAGE=$page CAISUANBAO_DUMP_ON_EXIT=$work/$mode.dump \
    "$bin" 2>"$work/$mode.stderr" &
  pid=$!
  if ! wait_for_window "$pid"; then
    echo "the window of the $mode run did not show" >"$work/$mode.error"
    kill "$pid" 2>/dev/null
    return 1
  fi
  xdotool "$@"
  if ! wait_for_exit "$pid"; then
    echo "the $mode run did not end after Ctrl+Q" >"$work/$mode.error"
    return 1
  fi
  if [[ ! -s $work/$mode.dump ]]; then
    echo "the $mode run wrote no grids" >"$work/$mode.error"
    return 1
  fi
  grid_of_dump "$work/$mode.dump" "$grid" >"$work/$mode.window.tsv"
}

# ---- under a window manager -------------------------------------------------
# Dialogs of their own (the table settings) need one: without it no window
# holds the input focus once a second window shows, and keys are lost.

# Starts openbox on $DISPLAY and waits up to 10 s until it manages windows;
# sets $wm_pid (stop it with kill "$wm_pid").
start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 1
}

# The id of the visible window whose title starts with TITLE, once it shows
# (up to TENTHS tenths of a second, default 200); fails when PID has ended.
# Usage: wait_for_titled_window PID TITLE [TENTHS]
wait_for_titled_window() {
  local pid=$1 title=$2 tries=${3:-200} id
  for ((i = 0; i < tries; i++)); do
    id=$(xdotool search --onlyvisible --name "^$title" 2>/dev/null | head -n 1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Where a window's own area starts on the screen, inside the frame the window
# manager draws: "X Y". (xdotool getwindowgeometry counts the frame twice.)
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}
