# Shared by the tests that drive the SDL2 program in a real X window: a
# private Xvfb, polling, finding the window, clicks and screenshots at the
# program's 640x480 coordinates, the program's end. Sourced; the sourcing
# script provides `work` (a scratch folder) and `fail MESSAGE`, starts the
# program in the background with its output in $work/editor.log and its
# process id in `editor_pid`, and calls stop_editor and stop_xvfb when it
# ends.

readonly WAIT_SECONDS=30
xvfb_pid=""
editor_pid=""
window=""

# Exits 77 (skipped) when one of the given commands is not installed.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}

# Polls a condition (a command) every 20 ms until it holds or time runs out.
wait_until() {
  local what="$1"
  shift
  local deadline=$((SECONDS + WAIT_SECONDS))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.02
  done
}

# A server of our own on the first free display from :90; a display taken
# meanwhile by someone else makes Xvfb exit, and the next number is tried.
# The screen is also kept as $work/Xvfb_screen0 (XWD). Its size is
# $xvfb_screen (WIDTHxHEIGHTxDEPTH), 1600x1200x24 unless the sourcing script
# sets another.
start_xvfb() {
  local screen="${xvfb_screen:-1600x1200x24}"
  local number
  for number in $(seq 90 140); do
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    : >"$work/displayfd"
    # -noreset: by default the server resets when its last client leaves,
    # and a program that connects meanwhile is refused ("x11 not available").
    Xvfb ":$number" -nolisten tcp -noreset -screen 0 "$screen" -fbdir "$work" -displayfd 3 3>"$work/displayfd" \
      >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local deadline=$((SECONDS + WAIT_SECONDS))
    # -displayfd gets the number written once the server takes connections.
    while [ ! -s "$work/displayfd" ] && kill -0 "$xvfb_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
      sleep 0.02
    done
    if [ -s "$work/displayfd" ]; then
      export DISPLAY=":$number"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  cat "$work/xvfb.log"
  fail "no free display for Xvfb"
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid" 2>/dev/null || true; fi
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

find_window() {
  window="$(xdotool search --onlyvisible --name '^Tonquirl Demo$' 2>/dev/null | head -n 1)"
  [ -n "$window" ]
}

read_window_size() { eval "$(xdotool getwindowgeometry --shell "$window")"; }

# Reads where the picture stands: the window maps 640x480 onto its pixels at
# the largest whole scale, centred.
read_layout() {
  read_window_size
  scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
  [ "$scale" -ge 1 ] || fail "window of ${WIDTH}x${HEIGHT} is smaller than the screen"
  offset_x=$(((WIDTH - 640 * scale) / 2))
  offset_y=$(((HEIGHT - 480 * scale) / 2))
}

# Waits for the window and reads where the picture stands in it.
wait_for_window() {
  window=""
  wait_until "the window" find_window
  read_layout
}

# (x, y) on the program's screen becomes the middle of that pixel's square.
click() {
  local x=$(((2 * $1 + 1) * scale / 2 + offset_x))
  local y=$(((2 * $2 + 1) * scale / 2 + offset_y))
  xdotool mousemove --window "$window" "$x" "$y" click 1
  # Enough for the editor to see the press and the release in two polls.
  sleep 0.15
}

# The program's screen as the window shows it now, back at 640x480 (each
# screen pixel is a scale x scale square of one colour), written to FILE.
window_screen() {
  import -window "$window" "$work/window.png" 2>/dev/null || return 1
  convert "$work/window.png" -crop "$((640 * scale))x$((480 * scale))+$offset_x+$offset_y" +repage \
    -sample 640x480 -alpha off -depth 8 "$1"
}

editor_ended() { ! kill -0 "$editor_pid" 2>/dev/null; }

# CPU time of the editor in clock ticks (user and system).
cpu_ticks() { awk '{ print $14 + $15 }' /proc/"$editor_pid"/stat; }

# At most one tick of CPU in a third of a second: waiting in its poll.
editor_idles() {
  local before
  before=$(cpu_ticks)
  sleep 0.3
  [ $(($(cpu_ticks) - before)) -le 1 ]
}

# Waits for the program to end and checks its exit code.
expect_exit() {
  wait_until "the editor to end" editor_ended
  local status=0
  wait "$editor_pid" || status=$?
  editor_pid=""
  [ "$status" -eq "$1" ] || fail "exit code $status, expected $1"
}

# A program still running when a test ends early is ended.
stop_editor() {
  if [ -n "$editor_pid" ] && kill -0 "$editor_pid" 2>/dev/null; then kill "$editor_pid" 2>/dev/null || true; fi
}

show_editor_output() {
  if [ -f "$work/editor.log" ]; then
    echo "--- editor output:"
    cat "$work/editor.log"
  fi
  # A window that could not open: was our server there?
  if grep -q "cannot open a window" "$work/editor.log" 2>/dev/null; then
    echo "--- DISPLAY=$DISPLAY, Xvfb ${xvfb_pid:-none} $(kill -0 "${xvfb_pid:-0}" 2>/dev/null && echo running || echo gone); its log:"
    cat "$work/xvfb.log" 2>/dev/null || true
  fi
}
