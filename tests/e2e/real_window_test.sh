#!/usr/bin/env bash
# The desktop program in a real X window, driven by xdotool the way a user
# clicks: choose port 220, load a voice file made by sox, set Lauter to
# "   File", click Lauter, save, ENDE. The saved samples must be the louder
# step of the input's, and nothing of the editor's may be left behind: not
# in the folder, not in its work folder under $TMPDIR.
# Usage: real_window_test.sh PATH/TO/tonquirl
# Exits 77 (skipped) when Xvfb, xdotool or sox is missing.
set -euo pipefail

binary="$(realpath "$1")"
for tool in Xvfb xdotool sox od awk; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

readonly WAIT_SECONDS=30
readonly SAMPLE_COUNT=8000  # 1 s at 8000 Hz: time constant 131, exact both ways

work="$(mktemp -d)"
folder="$work/folder"
mkdir "$folder"
tmpdir="$work/tmp"
mkdir "$tmpdir"
xvfb_pid=""
editor_pid=""

clean_up() {
  if [ -n "$editor_pid" ] && kill -0 "$editor_pid" 2>/dev/null; then kill "$editor_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid" 2>/dev/null || true; fi
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap clean_up EXIT

fail() {
  echo "FAIL: $*"
  if [ -f "$work/editor.log" ]; then
    echo "--- editor output:"
    cat "$work/editor.log"
  fi
  echo "--- folder:"
  ls -la "$folder"
  exit 1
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
start_xvfb() {
  local number
  for number in $(seq 90 140); do
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    : >"$work/displayfd"
    Xvfb ":$number" -nolisten tcp -screen 0 1600x1200x24 -displayfd 3 3>"$work/displayfd" \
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

unsigned_samples() { sox "$1" -t raw -e unsigned -b 8 - | od -An -v -tu1 -w1 | awk '{print $1}'; }

find_window() {
  window="$(xdotool search --onlyvisible --name '^Tonquirl Demo$' 2>/dev/null | head -n 1)"
  [ -n "$window" ]
}

work_data_loaded() {
  [ "$(stat -c %s "$tmpdir"/tonquirl-*/daten.tmp 2>/dev/null || echo 0)" -eq $((SAMPLE_COUNT + 33)) ]
}

editor_ended() { ! kill -0 "$editor_pid" 2>/dev/null; }

# The window maps 640x480 onto its pixels at an integer scale, centred;
# (x, y) on the program's screen becomes the middle of that pixel's square.
click() {
  local x=$(((2 * $1 + 1) * scale / 2 + offset_x))
  local y=$(((2 * $2 + 1) * scale / 2 + offset_y))
  xdotool mousemove --window "$window" "$x" "$y" click 1
  # Enough for the editor to see the press and the release in two polls.
  sleep 0.15
}

cd "$folder"
sox -n -r 8000 -b 8 -e unsigned -c 1 x.voc synth 1 sine 440
unsigned_samples x.voc >"$work/input.txt"
[ "$(wc -l <"$work/input.txt")" -eq "$SAMPLE_COUNT" ] || fail "sox made $(wc -l <"$work/input.txt") samples"
awk '{
  b = $1
  if (b > 127) { b = b + int((b - 127) / 4); if (b > 255) b = 255 }
  else if (b < 127) { b = b - int((127 - b) / 4); if (b < 0) b = 0 }
  print b
}' "$work/input.txt" >"$work/expected.txt"

start_xvfb
TMPDIR="$tmpdir" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$binary" >"$work/editor.log" 2>&1 &
editor_pid=$!

window=""
wait_until "the window" find_window
eval "$(xdotool getwindowgeometry --shell "$window")"
scale=$((WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480))
[ "$scale" -ge 1 ] || fail "window of ${WIDTH}x${HEIGHT} is smaller than the screen"
offset_x=$(((WIDTH - 640 * scale) / 2))
offset_y=$(((HEIGHT - 480 * scale) / 2))

click 210 360  # title screen: port 220
click 330 415  # dialog: LADEN, X.VOC being the only file and selected
wait_until "the loaded work data" work_data_loaded
click 232 368  # Lauter's scope up: "   File"
click 170 375  # Lauter
click 530 465  # " Speichern   ", "   PC.VOC": over x.voc
click 620 450  # ENDE
wait_until "the editor to end" editor_ended
status=0
wait "$editor_pid" || status=$?
editor_pid=""

[ "$status" -eq 0 ] || fail "exit code $status"
left="$(ls -A "$folder")"
[ "$left" = "x.voc" ] || fail "files left in the folder: $(echo $left)"
left="$(ls -A "$tmpdir")"
[ -z "$left" ] || fail "left in \$TMPDIR: $(echo $left)"
unsigned_samples "$folder/x.voc" >"$work/saved.txt"
cmp -s "$work/expected.txt" "$work/saved.txt" ||
  fail "saved samples differ from the louder input: $(diff "$work/expected.txt" "$work/saved.txt" | head -n 5 | tr '\n' ' ')"
echo "passed: $SAMPLE_COUNT samples saved louder through the real window"
