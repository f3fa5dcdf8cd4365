#!/usr/bin/env bash
# The desktop window on two screens under Xvfb, its pixels compared with the
# headless runner's snapshots of the same screens:
#  - 1366x768 with a window manager (openbox, which frames the window): the
#    window opens at 640x480, frame and all on the screen, with the
#    program's 48x48 icon; the title screen shows pixel for pixel; F11 fills
#    the screen with the picture at scale 1, black around; port 260 (not the
#    usual 220) leads to the first file dialog; Alt+Return brings the window
#    back; with a sound loaded and changed, the window manager's close
#    (Alt+F4) shows the question "Änderungen nicht gespeichert" and the
#    editor stays; SIGHUP then ends it with 0 at once, question and all.
#  - 1600x1200 without one: the window opens at 1280x960 on the screen, each
#    screen pixel an exact 2x2 square; SIGTERM ends it with 0.
# Usage: window_fit_test.sh PATH/TO/tonquirl PATH/TO/tonquirl-headless
# Exits 77 (skipped) when Xvfb, xdotool, openbox, the X utilities, ImageMagick
# or sox are missing.
set -euo pipefail

binary="$(realpath "$1")"
headless="$(realpath "$2")"
source "$(dirname "$0")/x_session.sh"
require_tools Xvfb xdotool xprop xwininfo openbox import convert compare sox

work="$(mktemp -d)"
folder="$work/folder"
mkdir "$folder" "$work/tmp"
export TMPDIR="$work/tmp"
wm_pid=""

stop_wm() {
  if [ -n "$wm_pid" ] && kill -0 "$wm_pid" 2>/dev/null; then kill "$wm_pid" 2>/dev/null || true; fi
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null || true
  wm_pid=""
}

clean_up() {
  stop_editor
  stop_wm
  stop_xvfb
  rm -rf "$work"
}
trap clean_up EXIT

fail() {
  echo "FAIL: $*"
  show_editor_output
  exit 1
}

# The headless runner's screen after the script's lines, in the same folder.
snapshot() {
  printf '%b' "$2snap $work/$1\n" >"$work/script.txt"
  (cd "$folder" && "$headless" "$work/script.txt" >/dev/null) || fail "the headless runner failed on: $2"
}

start_editor() {
  (cd "$folder" && exec env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$binary") >"$work/editor.log" 2>&1 &
  editor_pid=$!
  window=""
  wait_until "the window" find_window
  wait_until "the editor to idle on the title screen" editor_idles
}

window_is() { read_window_size && [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ]; }
wm_ready() { [[ "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null)" == *"window id"* ]]; }

# The host pointer through the window and out of it to (X, Y) of the screen:
# the program draws its own pointer only while the host's is over the
# picture.
pointer_away() {
  xdotool mousemove --window "$window" 10 10
  sleep 0.1
  xdotool mousemove "$1" "$2"
  sleep 0.3
}

# The window's pixels must be PICTURE at the window's scale, centred, black
# around: every screen pixel an exact square.
window_shows() {
  local expected="$work/expected.png" differing
  convert -size "${WIDTH}x${HEIGHT}" xc:black \( "$work/$1" -sample "$((scale * 100))%" \) \
    -geometry "+$offset_x+$offset_y" -composite "$expected"
  import -window "$window" "$work/window.png"
  differing="$(compare -metric AE "$work/window.png" "$expected" null: 2>&1 || true)"
  [ "$differing" = 0 ] || fail "$2: $differing pixels differ from $1 at scale $scale"
  echo "$2: ${WIDTH}x${HEIGHT}, $1 at scale $scale pixel for pixel"
}

# The window with the frame the window manager reports (none without one)
# lies on the screen.
frame_on_screen() {
  local x y extents left=0 right=0 top=0 bottom=0
  x="$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $NF }')"
  y="$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $NF }')"
  extents="$(xprop -id "$window" _NET_FRAME_EXTENTS)"
  [[ "$extents" == *" = "* ]] && read -r left right top bottom <<<"$(echo "${extents#*= }" | tr -d ,)"
  echo "window at $x,$y with a frame of $left,$right,$top,$bottom (left, right, top, bottom)"
  [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + WIDTH + right)) -le "$1" ] &&
    [ $((y + HEIGHT + bottom)) -le "$2" ] || fail "the window's frame leaves the ${1}x$2 screen"
}

sox -n -r 8000 -b 8 -e unsigned -c 1 "$folder/x.voc" synth 0.1 sine 440
snapshot title.png 'card 220 5\nidle 1\n'
snapshot dialog.png 'card chosen\nclick 500 360\nidle 2\n'
snapshot unsaved.png 'card chosen\nclick 500 360\nclick 330 415\nclick 170 375\nclose\nidle 2\n'

# 1366x768, framed by a window manager.
xvfb_screen=1366x768x24
start_xvfb
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_until "the window manager" wm_ready
start_editor
read_layout
[ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || fail "the window opened at ${WIDTH}x$HEIGHT on 1366x768"
frame_on_screen 1366 768
icon="$(xprop -id "$window" _NET_WM_ICON)"
[[ "$icon" == *"Icon (48 x 48)"* ]] || fail "the window has no 48x48 icon: ${icon:0:80}"
pointer_away 5 5
window_shows title.png "at 1366x768"

xdotool key F11
wait_until "the window to fill the screen" window_is 1366 768
read_layout
pointer_away 5 5  # over the margin, still in the window
window_shows title.png "F11"
click 500 360  # port 260
wait_until "the editor to idle in the first dialog" editor_idles
pointer_away 5 5
window_shows dialog.png "port 260 in fullscreen"
xdotool key alt+Return
wait_until "the window back at 640x480" window_is 640 480
echo "Alt+Return: the window back at 640x480"
read_layout
click 330 415  # LADEN: x.voc
click 170 375  # Lauter: a change not saved
xdotool key alt+F4
wait_until "the editor to idle in the question" editor_idles
editor_ended && fail "the window's close ended the editor with a change not saved"
pointer_away 5 5
window_shows unsaved.png "Alt+F4 after Lauter"
kill -HUP "$editor_pid"
expect_exit 0
echo "SIGHUP while the question waited: exit 0"
stop_wm
stop_xvfb

# 1600x1200, no window manager.
xvfb_screen=1600x1200x24
start_xvfb
start_editor
read_layout
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 960 ] || fail "the window opened at ${WIDTH}x$HEIGHT on 1600x1200"
frame_on_screen 1600 1200
pointer_away 5 5
window_shows title.png "at 1600x1200"
kill -TERM "$editor_pid"
expect_exit 0
echo "passed"
