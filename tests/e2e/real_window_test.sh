#!/usr/bin/env bash
# The desktop program in a real X window, driven by xdotool the way a user
# clicks: choose port 220, load a voice file made by sox, set Lauter to
# "   File", click Lauter, save, ENDE. The saved samples must be the louder
# step of the input's, and nothing of the editor's may be left behind: not
# in the folder, not in its work folder under $TMPDIR.
# On the way, in a 1600x1200 window: clicks and wheel turns in the four
# black margins change nothing; the wheel over the waveform (X buttons 4
# and 5, Shift with them, and 6 and 7 sideways) zooms and moves the view
# pixel for pixel as the headless runner's wheel lines do; Hören reaches
# SDL's disk driver from its first sample to its last and the device closes
# afterwards (the idle CPU after it is printed); the window does not shrink
# below 640x480; F1 and Esc open and close the help; File Laden at
# "  MIKROFON" records what SDL's disk driver reads from a file at the
# loaded sound's rate, Esc stops it and Ctrl+Z undoes it. Besides: without a
# display the program says so and ends with 1 at once, leaving nothing
# behind; without audio out it says so and runs.
# Usage: real_window_test.sh PATH/TO/tonquirl PATH/TO/tonquirl-headless
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick or sox is missing.
set -euo pipefail

binary="$(realpath "$1")"
headless="$(realpath "$2")"
source "$(dirname "$0")/x_session.sh"
require_tools Xvfb xdotool sox od awk import convert compare

readonly SAMPLE_COUNT=8000  # 1 s at 8000 Hz: time constant 131, exact both ways
readonly DEVICE_RATE=44100  # what the backend asks of SDL's disk driver (16-bit mono)
readonly NO_WINDOW_SECONDS=2

work="$(mktemp -d)"
folder="$work/folder"
mkdir "$folder" "$work/tmp"

clean_up() {
  stop_editor
  stop_xvfb
  rm -rf "$work"
}
trap clean_up EXIT

fail() {
  echo "FAIL: $*"
  show_editor_output
  echo "--- folder:"
  ls -la "$folder"
  exit 1
}

unsigned_samples() { sox "$1" -t raw -e unsigned -b 8 - | od -An -v -tu1 -w1 | awk '{print $1}'; }

# The work data lives in the editor's private folder under TMPDIR where it
# has one, else in the folder it was started in.
work_data_path() {
  local private
  for private in "$TMPDIR"/tonquirl-*/daten.tmp; do
    [ -f "$private" ] && echo "$private" && return
  done
  echo "$folder/daten.tmp"
}

work_data_loaded() { [ "$(stat -c %s "$(work_data_path)" 2>/dev/null || echo 0)" -eq $((SAMPLE_COUNT + 33)) ]; }
work_data_recorded() { ! work_data_loaded && [ "$(stat -c %s "$(work_data_path)" 2>/dev/null || echo 0)" -gt 33 ]; }

# SDL names the thread of an open audio device SDLAudioP<n>.
audio_device_open() { cat /proc/"$editor_pid"/task/*/comm 2>/dev/null | grep -q '^SDLAudioP'; }
audio_device_closed() { ! audio_device_open; }
device_output_started() { [ -s "$work/device.raw" ]; }
editor_said_sound_is_off() { grep -q '^sound is off: ' "$work/no-audio.log" 2>/dev/null; }

window_is() { read_window_size && [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ]; }
window_grew_back_from_below_minimum() {
  read_window_size && [ "$WIDTH" -ge 640 ] && [ "$HEIGHT" -ge 480 ] && ! [ "$WIDTH" -eq 800 -a "$HEIGHT" -eq 600 ]
}

# A click at a pixel of the window itself, with button 1 (left) or 3 (right).
click_window_pixel() {
  xdotool mousemove --window "$window" "$1" "$2" click "$3"
  sleep 0.15
}

# The screen as Xvfb holds it, the pointer parked in the top margin where
# neither the program's pointer nor a change of it could show.
screen_now() {
  xdotool mousemove --window "$window" 5 5
  sleep 0.3
  cp "$work/Xvfb_screen0" "$1"
}

# A turn of the wheel (X button 4 up, 5 down, 6 left, 7 right) with the
# pointer on the program's pixel (X, Y), with a key held if one is given.
wheel_at() {
  xdotool mousemove --window "$window" $(((2 * $1 + 1) * scale / 2 + offset_x)) $(((2 * $2 + 1) * scale / 2 + offset_y))
  [ -z "${4:-}" ] || xdotool keydown "$4"
  xdotool click "$3"
  [ -z "${4:-}" ] || xdotool keyup "$4"
}

# The window shows the headless runner's snapshot NAME, the pointer parked
# in the margin.
window_equals() {
  xdotool mousemove --window "$window" 5 5
  sleep 0.1
  window_screen "$work/window-$1" &&
    [ "$(compare -metric AE "$work/window-$1" "$work/reference/$1" null: 2>&1 || true)" = 0 ]
}

screen_as_loaded() {
  screen_now "$work/screen-whole.xwd"
  cmp -s "$work/screen-before.xwd" "$work/screen-whole.xwd"
}

# Frames of 16-bit device output without the silence before and after.
sound_span() {
  od -An -v -td2 -w2 "$1" | awk '
    { frame[NR] = $1 }
    END {
      first = 1; while (first <= NR && frame[first] == 0) first++
      last = NR; while (last >= first && frame[last] == 0) last--
      print first - 1, last - first + 1
    }'
}

# Without a display (none, or one that does not answer) the program must
# end at once with 1 and say why, before it has made anything.
no_display_folder="$work/no-display"
mkdir "$no_display_folder"
unanswered_display=3000
while [ -e "/tmp/.X11-unix/X$unanswered_display" ]; do unanswered_display=$((unanswered_display + 1)); done
# A sanitizer build's leak check alone can take a second at the exit, after
# the libraries of the display have been loaded; the bound is the program's.
no_leak_check="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for display in "" ":$unanswered_display"; do
  cd "$no_display_folder"
  started="$(date +%s.%N)"
  status=0
  if [ -z "$display" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy TMPDIR="$work/tmp" \
      ASAN_OPTIONS="$no_leak_check" timeout 10 "$binary" >"$work/no-display.log" 2>&1 || status=$?
  else
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$display" SDL_AUDIODRIVER=dummy TMPDIR="$work/tmp" \
      ASAN_OPTIONS="$no_leak_check" timeout 10 "$binary" >"$work/no-display.log" 2>&1 || status=$?
  fi
  elapsed="$(awk -v from="$started" -v to="$(date +%s.%N)" 'BEGIN { printf "%.3f", to - from }')"
  echo "without a display (DISPLAY='$display'): exit $status after $elapsed s"
  [ "$status" -eq 1 ] || fail "exit code $status without a display: $(cat "$work/no-display.log")"
  grep -q '^cannot open a window: ' "$work/no-display.log" ||
    fail "no message without a display: $(cat "$work/no-display.log")"
  awk -v elapsed="$elapsed" -v bound="$NO_WINDOW_SECONDS" 'BEGIN { exit !(elapsed < bound) }' ||
    fail "took $elapsed s to give up without a display"
  left_behind="$(ls -A "$no_display_folder")$(ls -A "$work/tmp")"
  [ -z "$left_behind" ] || fail "left behind without a display: $left_behind"
done

# What the capture device hears: floats at 8000 Hz, the rate of x.voc's
# time constant, so SDL passes them on as they are.
sox -n -r 8000 -c 1 -e floating-point -b 32 -t raw "$work/heard.raw" synth 3 sine 440 vol 0.5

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

# The wheel's screens as the headless runner draws them, from the same file
# and the same clicks, with a folder and a TMPDIR of its own.
mkdir "$work/reference" "$work/reference-tmp"
cp x.voc "$work/reference/"
printf '%s\n' 'card 220 5' 'click 210 360' 'click 330 415' 'idle 1' \
  'wheel 320 100 1' 'idle 1' 'snap wheel-in.png' \
  'wheel 320 100 -1 shift' 'idle 1' 'snap wheel-shift.png' \
  'hwheel 320 100 -1' 'idle 1' 'snap wheel-sideways.png' \
  'hwheel 320 100 1' 'idle 1' 'snap wheel-right.png' >"$work/wheel-script.txt"
(cd "$work/reference" && TMPDIR="$work/reference-tmp" "$headless" "$work/wheel-script.txt" >/dev/null) ||
  fail "the headless runner failed on the wheel's script"

start_xvfb
export TMPDIR="$work/tmp"

# Without audio out the program runs and says why sound is off.
mkdir "$work/no-audio"
cd "$work/no-audio"
SDL_AUDIODRIVER=no-such-driver SDL_VIDEODRIVER=x11 "$binary" >"$work/no-audio.log" 2>&1 &
editor_pid=$!
window=""
wait_until "the window without audio out" find_window
wait_until "the word that sound is off" editor_said_sound_is_off
kill -TERM "$editor_pid"  # wakes the editor's wait as closing the window does
expect_exit 0
echo "without audio out: $(grep '^sound is off: ' "$work/no-audio.log")"
wait_until "the window without audio out to go" eval '! find_window'
cd "$folder"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/device.raw" SDL_DISKAUDIOFILEIN="$work/heard.raw" SDL_VIDEODRIVER=x11 \
  "$binary" >"$work/editor.log" 2>&1 &
editor_pid=$!

window=""
wait_until "the window" find_window
# The whole window on the screen, or the pointer could not reach its margins.
xdotool windowmove "$window" 0 0 windowsize "$window" 1600 1200
wait_until "the window at 1600x1200" window_is 1600 1200
read_layout

# A slow start (a sanitizer build on a busy machine) must not meet clicks
# before the screens that take them are up: each click waits until the
# editor idles in its poll.
wait_until "the editor to idle on the title screen" editor_idles
click 210 360  # title screen: port 220
wait_until "the editor to idle in the dialog" editor_idles
click 330 415  # dialog: LADEN, X.VOC being the only file and selected
wait_until "the loaded work data" work_data_loaded

# The margins: 160 pixels left and right, 120 above and below. Each click
# would hit something next to it if it were taken at the picture's edge.
cp "$(work_data_path)" "$work/loaded.tmp"
screen_now "$work/screen-before.xwd"
margin_left=$((offset_x - 1))  # the first pixel outside, on each side
margin_right=$((offset_x + 640 * scale))
margin_above=$((offset_y - 1))
margin_below=$((offset_y + 480 * scale))
for button in 1 3 4 5; do
  click_window_pixel $((offset_x + 50 * scale)) "$margin_below" "$button"            # under Hören
  click_window_pixel $((offset_x + 170 * scale)) $((margin_below + 60)) "$button"    # under Ausblenden
  click_window_pixel "$margin_right" $((offset_y + 450 * scale)) "$button"           # right of ENDE
  click_window_pixel $((margin_right + 100)) $((offset_y + 100 * scale)) "$button"   # right of the waveform
  click_window_pixel "$margin_left" $((offset_y + 100 * scale)) "$button"            # left of the waveform
  click_window_pixel $((offset_x + 320 * scale)) "$margin_above" "$button"           # above the waveform
done
screen_now "$work/screen-after.xwd"
kill -0 "$editor_pid" 2>/dev/null || fail "the editor ended on clicks in the margins"
cmp -s "$work/loaded.tmp" "$(work_data_path)" || fail "the work data changed on clicks in the margins"
read -r leading frames <<<"$(sound_span "$work/device.raw")"
[ "$frames" -eq 0 ] || fail "$frames frames played on clicks in the margins"
cmp -s "$work/screen-before.xwd" "$work/screen-after.xwd" || fail "the screen changed on clicks in the margins"
echo "clicks and wheel turns in the margins: the sound byte-identical, the screen unchanged, the editor running"

# The wheel over the waveform: away from the user zooms in, Shift toward
# the user moves the view toward the end, sideways back and forth.
wheel_at 320 100 4
wait_until "the wheel's zoom as the runner draws it" window_equals wheel-in.png
wheel_at 320 100 5 shift
wait_until "Shift with the wheel as the runner draws it" window_equals wheel-shift.png
wheel_at 320 100 6
wait_until "the sideways wheel to the left as the runner draws it" window_equals wheel-sideways.png
wheel_at 320 100 7
wait_until "the sideways wheel to the right as the runner draws it" window_equals wheel-right.png
click 60 315  # Anzeige Alles: the whole sound again for what follows
wait_until "the whole sound again" screen_as_loaded
echo "the wheel: zoom, Shift and sideways as the headless runner draws them, Anzeige Alles back"

# Hören, the whole sound: the disk driver writes what the device plays.
click 110 455  # Hören's scope up: "   File"
click 50 465   # Hören
wait_until "the device output" device_output_started
wait_until "the audio device to close after the sound" audio_device_closed
read -r leading frames <<<"$(sound_span "$work/device.raw")"
# SDL's device thread may write silence before it is started; a sample lost
# at the start or the end would take a whole buffer of 1024 frames with it.
echo "device output: $leading silent frames, then $frames frames of sound (1 s resampled to $DEVICE_RATE Hz)"
[ "$frames" -ge $((DEVICE_RATE - 32)) ] && [ "$frames" -le $((DEVICE_RATE + 32)) ] ||
  fail "$frames frames of sound instead of about $DEVICE_RATE"
ticks_before="$(cpu_ticks)"
sleep 3
ticks_after="$(cpu_ticks)"
awk -v ticks=$((ticks_after - ticks_before)) -v per_second="$(getconf CLK_TCK)" 'BEGIN {
  printf "idle CPU after the sound: %.1f %% of a core (%d ticks in 3 s)\n", ticks * 100 / per_second / 3, ticks
}'

# Smaller than the picture: the window grows back to 640x480.
xdotool windowsize "$window" 800 600
wait_until "the window at 800x600" window_is 800 600
xdotool windowsize "$window" 500 400
wait_until "the window back at 640x480 or more" window_grew_back_from_below_minimum
echo "resized to 500x400, the window reads ${WIDTH}x${HEIGHT}"
read_layout

# The keyboard, through the window that has the pointer: F1 opens the
# help, Esc closes it with the screen as it was.
screen_now "$work/screen-main.xwd"
xdotool key F1
sleep 0.3
screen_now "$work/screen-help.xwd"
! cmp -s "$work/screen-main.xwd" "$work/screen-help.xwd" || fail "F1 did not open the help"
xdotool key Escape
sleep 0.3
screen_now "$work/screen-closed.xwd"
cmp -s "$work/screen-main.xwd" "$work/screen-closed.xwd" || fail "Esc did not close the help as it was"
echo "keys: F1 opened the help, Esc closed it"

# A recording: File Laden's upper arrow four times to "  MIKROFON", File
# Laden, Esc after a while. Its samples are the heard floats, dithered
# by one step at most.
for _ in 1 2 3 4; do click 592 427; done
click 530 435
sleep 1
xdotool key Escape
wait_until "the recording in the work data" work_data_recorded
python3 - "$work/heard.raw" "$(work_data_path)" <<'CHECK' || fail "the recording is not what the device heard"
import struct, sys
heard = open(sys.argv[1], "rb").read()
floats = struct.unpack("<%df" % (len(heard) // 4), heard)
recorded = open(sys.argv[2], "rb").read()[32:-1]
count = min(len(recorded), 2000)
off = [i for i in range(count) if abs(recorded[i] - round(floats[i] * 128 + 128)) > 1]
print("recorded: %d samples, the first %d within a step of what was heard" % (len(recorded), count - len(off)))
sys.exit(1 if off or count < 2000 else 0)
CHECK
xdotool key ctrl+z
wait_until "Ctrl+Z to bring the loaded sound back" eval 'cmp -s "$work/loaded.tmp" "$(work_data_path)"'

click 232 368  # Lauter's scope up: "   File"
click 170 375  # Lauter
click 530 465  # " Speichern   ", "   PC.VOC": over x.voc
click 620 450  # ENDE
expect_exit 0
left="$(ls -A "$folder")"
[ "$left" = "x.voc" ] || fail "files left in the folder: $(echo $left)"
[ -z "$(ls -A "$work/tmp")" ] || fail "files left in TMPDIR: $(ls -A "$work/tmp")"
unsigned_samples "$folder/x.voc" >"$work/saved.txt"
cmp -s "$work/expected.txt" "$work/saved.txt" ||
  fail "saved samples differ from the louder input: $(diff "$work/expected.txt" "$work/saved.txt" | head -n 5 | tr '\n' ' ')"
echo "passed: $SAMPLE_COUNT samples saved louder through the real window"
