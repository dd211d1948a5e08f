# Helpers shared by the tools/check-*-window.sh scripts, which drive the real
# window under Xvfb with a window manager (openbox) and compare what it shows
# with caisuanbao-cli. Source it; it defines functions only.
#
# Under openbox the main window takes the keyboard focus when it shows, as on
# a desktop, and has a title bar: places inside it are counted from its client
# area, which wait_for_window finds (see `at`).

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

# Starts openbox on the Xvfb display and waits until it manages the screen
# (trying twice); sets $wm_pid, and stops it when the calling shell exits.
# Run it inside xvfb-run, before the program starts. Without a window manager
# no window holds the input focus once a second window shows.
start_window_manager() {
  local log attempt
  log=$(mktemp)
  for attempt in 1 2; do
    openbox --sm-disable >"$log" 2>&1 &
    wm_pid=$!
    trap 'kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null' EXIT
    for _ in $(seq 150); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        rm -f "$log"
        return 0
      fi
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
  done
  echo "openbox did not start: $(grep -v 'menu file' "$log" | tr '\n' ' ')" >&2
  rm -f "$log"
  return 1
}

# The visible window whose title matches a pattern (xdotool's regular
# expression), or nothing; whether there is one, or none.
window_named() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1
}
window_shows() { [[ -n $(window_named "$1") ]]; }
window_gone() { [[ -z $(window_named "$1") ]]; }

# Waits up to 20 s for the main window and its focus; sets $win (its id),
# $win_x, $win_y (its client area's top left on the screen) and $win_w,
# $win_h (its size). Fails at once when the program has ended.
wait_for_window() {
  local pid=$1 i
  for ((i = 0; i < 200; i++)); do
    win=$(window_named '^材算宝')
    # A window mapped while openbox was still starting up may be left
    # without the focus; after 5 s the window manager is asked to give it,
    # as a desktop does for a program just started.
    if [[ -n $win && $i -ge 50 && $((i % 50)) -eq 0 ]]; then
      xdotool windowactivate "$win" 2>/dev/null
    fi
    if [[ -n $win && $(xdotool getactivewindow 2>/dev/null) == "$win" ]]; then
      read -r win_x win_y < <(client_origin "$win")
      read -r win_w win_h < <(xwininfo -id "$win" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# A place inside the main window's client area as screen coordinates for
# xdotool ("mousemove $(at 34 63)").
at() {
  echo "$((win_x + $1)) $((win_y + $2))"
}

# Clicks at window coordinates X Y.
click() { xdotool mousemove $(at "$1" "$2") click 1; }

# Waits up to $1 tenths of a second for a command to succeed.
until_ok() {
  local tries=$1 i
  shift
  for ((i = 0; i < tries; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# Waits for a dialog whose title matches a pattern, gives it the keyboard,
# types TEXT into its focused field (replacing what is there) and presses
# Enter; then waits for it to go. Fails when it did not open or close.
# Usage: answer_dialog PATTERN TEXT
answer_dialog() {
  local pattern=$1 text=$2 dialog
  until_ok 100 window_shows "$pattern" || return 1
  dialog=$(window_named "$pattern")
  xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$text"
  xdotool key Return
  until_ok 100 window_gone "$pattern"
}

# A screenshot of the screen where the main window's client area is, with
# whatever dialog stands over it.
shoot_window() {
  import -window root -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$1"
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
# Needs $bin and $work, and a window manager (start_window_manager). Instead
# of xdotool arguments the run may name a shell function, called once the
# window shows (so that it can count places from it with `at`); it ends the
# program the same way, with ctrl+q last.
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
  if declare -F "$1" >/dev/null; then
    "$@"
  else
    xdotool "$@"
  fi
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

# ---- windows found by their titles ------------------------------------------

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
