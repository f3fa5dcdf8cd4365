#!/usr/bin/env bash
# The Debian package as a user gets it: packed by cpack from the build,
# clean for lintian (no error, no warning), its menu entry, metadata and
# manual page valid; then, as root only, installed with apt-get, the
# installed program started the way its desktop entry says from a fresh
# home under Xvfb (as a shell starts it, with a file as a file manager
# gives it, and as a desktop launcher starts it, in the home's music
# folder), each time compared pixel for pixel with the headless runner's
# snapshot of the same clicks, and purged again, every file it had
# installed gone.
# Usage: package_test.sh BUILD_FOLDER PATH/TO/tonquirl-headless
# Exits 77 (skipped) when a tool is missing, and after the checks of the
# package file when not root or when a tonquirl package is installed already
# (this test does not replace someone's installation).
set -euo pipefail

build="$(realpath "$1")"
headless="$(realpath "$2")"
source "$(dirname "$0")/x_session.sh"
require_tools cpack dpkg-deb lintian desktop-file-validate appstreamcli man

readonly EXPECTED_FILES="./usr/bin/tonquirl
./usr/share/applications/tonquirl.desktop
./usr/share/doc/tonquirl/changelog.gz
./usr/share/doc/tonquirl/copyright
./usr/share/icons/hicolor/128x128/apps/tonquirl.png
./usr/share/icons/hicolor/48x48/apps/tonquirl.png
./usr/share/icons/hicolor/scalable/apps/tonquirl.svg
./usr/share/man/man1/tonquirl.1.gz
./usr/share/metainfo/io.github.tonquirl.tonquirl.metainfo.xml"
readonly DESKTOP_FILE=/usr/share/applications/tonquirl.desktop

# Another apt or dpkg at work (an upgrade in the background) is waited for.
apt_options=(-y -o DPkg::Lock::Timeout=120)
work="$(mktemp -d)"
home="$work/home"
installed=""

clean_up() {
  stop_editor
  stop_xvfb
  if [ -n "$installed" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_options[@]}" -qq tonquirl >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap clean_up EXIT

fail() {
  echo "FAIL: $*"
  show_editor_output
  if [ -f "$work/screen.png" ]; then
    # The last look at the window and what it should have shown, kept.
    mkdir -p "$build/package-test-failure"
    cp "$work/screen.png" "$work/expected_masked.png" "$build/package-test-failure/" 2>/dev/null || true
    echo "window and expected screen kept in $build/package-test-failure/"
  fi
  exit 1
}

# --- The package file -------------------------------------------------------

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb="$(find "$work/package" -maxdepth 1 -name 'tonquirl_*.deb')"
[ -n "$deb" ] || fail "cpack made no tonquirl_*.deb"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

files="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)"
[ "$files" = "$EXPECTED_FILES" ] ||
  fail "the package holds other files than expected: $(diff <(echo "$EXPECTED_FILES") <(echo "$files") | grep '^[<>]' | tr '\n' ' ')"
depends="$(dpkg-deb -f "$deb" Depends)"
[[ "$depends" == *libsdl2-2.0-0* ]] || fail "Depends was not computed from the program's libraries: '$depends'"

lint_status=0
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || lint_status=$?
echo "--- lintian (info tags shown, errors and warnings fail):"
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$lint_status" -eq 0 ] || fail "lintian found errors or warnings"

tree="$work/tree"
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree$DESKTOP_FILE" || fail "desktop-file-validate"
appstreamcli validate-tree --no-net "$tree" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate-tree"; }
manual_warnings="$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$tree/usr/share/man/man1/tonquirl.1.gz" 2>&1 >/dev/null)"
[ -z "$manual_warnings" ] || fail "the manual page draws warnings: $manual_warnings"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: the package file passed its checks; installing it needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' tonquirl 2>/dev/null | grep -q 'installed'; then
  echo "skipped: the package file passed its checks; a tonquirl package is installed already (apt-get purge tonquirl to run this)"
  exit 77
fi
require_tools apt-get Xvfb xdotool import convert compare sox

# --- Installed --------------------------------------------------------------

installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install "${apt_options[@]}" "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install"; }
mapfile -t listed < <(dpkg-query -L tonquirl)
package_files=()
for path in "${listed[@]}"; do
  [ -f "$path" ] && package_files+=("$path")
done
[ "${#package_files[@]}" -eq "$(echo "$EXPECTED_FILES" | wc -l)" ] ||
  fail "dpkg lists ${#package_files[@]} files installed: ${package_files[*]}"

# `man tonquirl` finds the page, and the page names every option and key
# that the program's --help names.
[ "$(man -w tonquirl 2>/dev/null)" = /usr/share/man/man1/tonquirl.1.gz ] || fail "man tonquirl finds no installed page"
manual="$(MANWIDTH=200 man -P cat tonquirl 2>/dev/null)"
help="$(/usr/bin/tonquirl --help)" || fail "tonquirl --help failed"
mapfile -t help_keys < <(echo "$help" | awk -F '  +' '/^Keys:/ { keys = 1; next } /^$/ { keys = 0 } keys && /^  [^ ]/ { print $2 }' |
  sed 's/, /\n/g')
[ "${#help_keys[@]}" -gt 0 ] || fail "no keys found in --help"
for name in "${help_keys[@]}" FILE --help --version user-dirs.dirs; do
  [[ "$manual" == *"$name"* ]] || fail "the manual page does not name $name, which --help does"
done

# The command a launcher runs for the desktop entry, %f filled with the
# file given or dropped when none is.
desktop_command() {
  local word
  command_words=()
  for word in $(sed -n 's/^Exec=//p' "$DESKTOP_FILE"); do
    if [ "$word" = "%f" ]; then
      [ $# -eq 0 ] || command_words+=("$1")
    else
      command_words+=("$word")
    fi
  done
}

# Starts the installed program from the fresh home as a desktop session
# would: its own environment, no terminal, the session's runtime folder
# (where the sound server's client keeps its files); its temporary files go
# to a folder of the test's. With launched=yes it also bears the mark that
# GLib's launchers (the menu, file managers, gtk-launch) give the process
# they start: the desktop file and the process's own id, which exec keeps.
start_installed() {
  desktop_command "$@"
  (
    local mark=()
    [ "${launched:-}" != yes ] || mark=(GIO_LAUNCHED_DESKTOP_FILE="$DESKTOP_FILE" GIO_LAUNCHED_DESKTOP_FILE_PID="$BASHPID")
    cd "$home" && exec env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="$DISPLAY" TMPDIR="$temporary" \
      XDG_RUNTIME_DIR="$runtime" "${mark[@]}" "${command_words[@]}" </dev/null >"$work/editor.log" 2>&1
  ) &
  editor_pid=$!
  wait_for_window
}

# The headless runner's snapshot after the given script lines, run from the
# fresh home, which is its HOME, with ARGUMENTS after the script.
headless_snap() {
  local snap="$1" lines="$2"
  shift 2
  printf '%s\nsnap %s\n' "$lines" "$snap" >"$work/script.txt"
  (cd "$home" && env -u XDG_CONFIG_HOME HOME="$home" TMPDIR="$temporary" "$headless" "$work/script.txt" "$@") \
    >"$work/headless.log" 2>&1 || { cat "$work/headless.log"; fail "the headless runner failed"; }
}

# The window shows what the headless snapshot shows, but for the pointer
# the window draws at the last click (its 11x17 box is left out).
shows() {
  local pointer="rectangle $last_x,$last_y $((last_x + 10)),$((last_y + 16))"
  window_screen "$work/screen.png" || return 1
  convert "$work/screen.png" -fill '#ff00ff' -draw "$pointer" "$work/screen_masked.png"
  convert "$1" -fill '#ff00ff' -draw "$pointer" "$work/expected_masked.png"
  compare -metric AE "$work/screen_masked.png" "$work/expected_masked.png" null: 2>/dev/null
}

click_at() {
  last_x=$1
  last_y=$2
  click "$1" "$2"
}

# What the home holds, every entry at any depth.
home_listing() { (cd "$home" && find . -mindepth 1 | sort); }

# Nothing may be left in the temporary folder after an end, nor in the home
# but what it held before the start (and the files given).
nothing_left() {
  local expected="$1" now
  [ -z "$(ls -A "$temporary")" ] || fail "left in $temporary: $(ls -A "$temporary" | tr '\n' ' ')"
  now="$(home_listing)"
  [ "$now" = "$expected" ] || fail "the home changed: $(diff <(echo "$expected") <(echo "$now") | grep '^[<>]' | tr '\n' ' ')"
}

start_xvfb
temporary="$work/tmp"
runtime="$work/runtime"
mkdir "$home" "$temporary"
mkdir -m 700 "$runtime"

headless_snap "$work/dialog.png" "click 210 360"
start_installed
click_at 210 360  # title screen: port 220
wait_until "the file dialog as the headless runner shows it" shows "$work/dialog.png"
echo "the installed program shows the file dialog as the headless runner does"
click_at 287 418  # ABBRUCH: the first dialog cancelled ends the program
expect_exit 0
nothing_left ""

# A file given as the desktop entry's FILE, as a file manager opens it.
sounds="$work/sounds"
mkdir "$sounds"
sox -n -r 8000 -b 8 -e unsigned -c 1 "$sounds/tone.voc" synth 1 sine 440
cp "$sounds/tone.voc" "$work/tone.voc"
headless_snap "$work/loaded.png" "click 210 360" "$sounds/tone.voc"
! compare -metric AE "$work/dialog.png" "$work/loaded.png" null: 2>/dev/null ||
  fail "the headless runner shows the file dialog, not the sound given as argument"
start_installed "$sounds/tone.voc"
click_at 210 360  # title screen: port 220; the file loads without the dialog
wait_until "the loaded sound as the headless runner shows it" shows "$work/loaded.png"
echo "the installed program opens a file given as the desktop entry gives it"
click_at 620 450  # ENDE
expect_exit 0
cmp -s "$sounds/tone.voc" "$work/tone.voc" || fail "the opened file changed"
[ "$(ls -A "$sounds")" = "tone.voc" ] || fail "left beside the sound: $(ls -A "$sounds" | tr '\n' ' ')"
nothing_left ""

# Started by a desktop launcher, from a home with a music folder: the
# dialog lists that folder, and a clip buffer saved lands there.
mkdir -p "$home/.config" "$home/Musik"
printf '# written as xdg-user-dirs-update does\nXDG_MUSIC_DIR="$HOME/Musik"\n' >"$home/.config/user-dirs.dirs"
cp "$work/tone.voc" "$home/Musik/tone.voc"
before="$(home_listing)"
headless_snap "$work/music_dialog.png" "started desktop
click 210 360"
headless_snap "$work/music_loaded.png" "started desktop
click 210 360
click 330 415
idle 1"
[ "$(home_listing)" = "$before" ] || fail "the headless runs changed the home"
! compare -metric AE "$work/dialog.png" "$work/music_dialog.png" null: 2>/dev/null ||
  fail "the headless runner shows the dialog of the home, not of the music folder"
launched=yes start_installed
click_at 210 360  # title screen: port 220
wait_until "the music folder's dialog as the headless runner shows it" shows "$work/music_dialog.png"
click_at 330 415  # LADEN: the music folder's first file
wait_until "the music folder's sound as the headless runner shows it" shows "$work/music_loaded.png"
echo "the installed program started by a launcher shows the music folder as the headless runner does"
click_at 290 435  # Einlesen Puffer 001
click_at 400 375  # Speichern Puffer 001
saved_in_music() { [ -f "$home/Musik/PUFF_001.VOC" ]; }
wait_until "PUFF_001.VOC in the music folder" saved_in_music
click_at 620 450  # ENDE
expect_exit 0
cmp -s "$home/Musik/tone.voc" "$work/tone.voc" || fail "the loaded file changed"
nothing_left "$(printf '%s\n./Musik/PUFF_001.VOC' "$before" | sort)"
echo "the clip buffer went into the music folder"

# --- Purged -----------------------------------------------------------------

DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_options[@]}" tonquirl >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get purge"; }
installed=""
if dpkg-query -W -f='${Status}' tonquirl 2>/dev/null | grep -qv 'not-installed'; then
  fail "dpkg still knows the package: $(dpkg-query -W -f='${Status}' tonquirl)"
fi
for path in "${package_files[@]}" /usr/share/doc/tonquirl; do
  [ ! -e "$path" ] || fail "$path is left after the purge"
done
echo "passed: packed, lint-free, installed, started from a shell, with a file and by a launcher, purged without a trace"
