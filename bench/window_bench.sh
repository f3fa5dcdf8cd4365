#!/usr/bin/env bash
# What the desktop window costs, measured under a private Xvfb and printed
# against its targets as ratios (measured / target; at most 1 meets it):
#   mapped     from the program's start to its window on the screen (median of
#              BENCH_STARTS starts), target 0.3 s
#   resident   the program's resident memory on the main screen with a sound
#              loaded, and its peak after playing, target 30 MB
#   idle       CPU while nothing moves, on the title screen and on the main
#              screen, target 1 % of a core
#   playing    CPU while a 30-second sound plays with its bar, target 8 %
# CPU is the run time of all the program's threads over BENCH_SECONDS (the X
# server's own is printed beside it), with the wake-ups per second.
# Run by hand, never by ctest:
#   bench/window_bench.sh build/tonquirl
# BENCH_SCREEN (default 1600x1200x24, where the window opens at twice the
# picture's size) sets the display; SDL's own variables pick other drivers,
# e.g. SDL_FRAMEBUFFER_ACCELERATION=opengl draws through OpenGL.
set -euo pipefail

binary="$(realpath "$1")"
source "$(dirname "$0")/../tests/e2e/x_session.sh"
require_tools Xvfb xdotool sox

readonly SECONDS_MEASURED="${BENCH_SECONDS:-5}"
readonly STARTS="${BENCH_STARTS:-5}"
readonly TARGET_MAPPED=0.3 TARGET_RESIDENT_MB=30 TARGET_IDLE=1 TARGET_PLAYING=8
xvfb_screen="${BENCH_SCREEN:-1600x1200x24}"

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
  exit 1
}

now_ns() { date +%s%N; }

# Run time in nanoseconds of every thread of a process, and its context
# switches (each a wake-up or a preemption).
run_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { print sum + 0 }'; }
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { sum += $2 } END { print sum + 0 }'
}
resident_kb() { awk "/^$2:/ { print \$2 }" /proc/"$1"/status; }

# Prints "PERCENT_OF_A_CORE WAKEUPS_PER_SECOND XSERVER_PERCENT" over the measured seconds.
measure_cpu() {
  local run0 switch0 server0 start run1 switch1 server1 end
  run0=$(run_ns "$editor_pid") switch0=$(switches "$editor_pid") server0=$(run_ns "$xvfb_pid") start=$(now_ns)
  sleep "$SECONDS_MEASURED"
  run1=$(run_ns "$editor_pid") switch1=$(switches "$editor_pid") server1=$(run_ns "$xvfb_pid") end=$(now_ns)
  awk -v r=$((run1 - run0)) -v s=$((switch1 - switch0)) -v x=$((server1 - server0)) -v t=$((end - start)) \
    'BEGIN { printf "%.2f %.1f %.2f\n", 100 * r / t, s * 1e9 / t, 100 * x / t }'
}

ratio() { awk -v measured="$1" -v target="$2" 'BEGIN { printf "%.2f", measured / target }'; }

report() {  # NAME MEASURED UNIT TARGET [DETAILS]
  printf '%-30s %8s %-12s target %-6s ratio %s  %s\n' "$1" "$2" "$3" "$4" "$(ratio "$2" "$4")" "${5:-}"
}

readonly SOUND_SAMPLES=$((22222 * 30))
work_data_loaded() {
  local data
  for data in "$TMPDIR"/tonquirl-*/daten.tmp; do
    [ -f "$data" ] && [ "$(stat -c %s "$data")" -eq $((SOUND_SAMPLES + 33)) ] && return 0
  done
  return 1
}

start_editor() {
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$binary" >"$work/editor.log" 2>&1 &
  editor_pid=$!
}

end_editor() {
  kill -TERM "$editor_pid"
  wait "$editor_pid" 2>/dev/null || true
  editor_pid=""
}

start_xvfb
export TMPDIR="$work/tmp"
cd "$folder"
sox -n -r 22222 -b 8 -e unsigned -c 1 long.voc synth 30 sine 440

# The start: from the process's start to its window mapped, polled every
# few milliseconds (a search takes about as long itself).
: >"$work/mapped.txt"
for _ in $(seq "$STARTS"); do
  started=$(now_ns)
  start_editor
  window=""
  until find_window; do
    editor_ended && fail "the editor ended before its window showed"
    [ $(($(now_ns) - started)) -lt 30000000000 ] || fail "no window after 30 s"
  done
  echo $(($(now_ns) - started)) >>"$work/mapped.txt"
  end_editor
  wait_until "the window to go" eval '! find_window'
done
read -r mapped mapped_low mapped_high <<<"$(sort -n "$work/mapped.txt" | awk '
  { value[NR] = $1 / 1e9 } END { printf "%.3f %.3f %.3f\n", value[int((NR + 1) / 2)], value[1], value[NR] }')"

start_editor
wait_until "the window" find_window
read_layout
echo "window bench: $binary on Xvfb ${xvfb_screen}, window ${WIDTH}x${HEIGHT} (scale $scale)," \
  "SDL settings: $(env | grep '^SDL_' | tr '\n' ' ' || true)"
report "mapped after the start" "$mapped" s "$TARGET_MAPPED" "(median of $STARTS, $mapped_low..$mapped_high)"

wait_until "the editor to idle on the title screen" editor_idles
read -r title_cpu title_wakeups title_server <<<"$(measure_cpu)"
report "idle, title screen" "$title_cpu" "% of a core" "$TARGET_IDLE" \
  "($title_wakeups switches/s; X server $title_server %)"

click 210 360  # port 220
wait_until "the editor to idle in the dialog" editor_idles
click 330 415  # LADEN: long.voc, the only file
wait_until "the loaded sound" work_data_loaded
wait_until "the editor to idle on the main screen" editor_idles
read -r main_cpu main_wakeups main_server <<<"$(measure_cpu)"
resident=$(awk -v kb="$(resident_kb "$editor_pid" VmRSS)" 'BEGIN { printf "%.1f", kb / 1024 }')
report "idle, main screen" "$main_cpu" "% of a core" "$TARGET_IDLE" \
  "($main_wakeups switches/s; X server $main_server %)"
report "resident, main screen" "$resident" MB "$TARGET_RESIDENT_MB"

click 110 455  # Hören's scope: "   File"
click 50 465   # Hören
sleep 1
read -r play_cpu play_wakeups play_server <<<"$(measure_cpu)"
report "playing" "$play_cpu" "% of a core" "$TARGET_PLAYING" \
  "($play_wakeups switches/s; X server $play_server %)"
peak=$(awk -v kb="$(resident_kb "$editor_pid" VmHWM)" 'BEGIN { printf "%.1f", kb / 1024 }')
report "peak resident after playing" "$peak" MB "$TARGET_RESIDENT_MB"

xdotool key --window "$window" Escape  # stops the sound
sleep 0.3
click 620 450  # ENDE
expect_exit 0
