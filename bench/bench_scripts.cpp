#include "bench_scripts.h"

namespace {

// Any row of the waveform: a click there sets a marker at its column.
constexpr int WAVE_ROW = 130;
constexpr uint16_t FIRST_COLUMN = 0;
constexpr uint16_t LAST_COLUMN = SCREEN_WIDTH - 1;

std::string click_line(const char* kind, int x, int y) {
  return std::string(kind) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A command runs within the poll of its press; the poll after the release
// lets the main loop finish the pass, as a user's next move would.
std::string click_in(ScreenRect area) {
  return click_line("click", (area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2) + "idle 1\n";
}

}  // namespace

std::string script_start() { return "card 220 5\nclick 210 360\nidle 1\n"; }

std::string script_click(Control control) { return click_in(panel_command_area(CONTROLS[control].panel)); }

std::string script_whole_sound(Control control) { return click_in(panel_square_area(CONTROLS[control].panel, SQUARE_UP)); }

// Marke 1 moves left of Marke 2 only and Marke 2 right of Marke 1 only, so
// from the two ends Marke 1 goes first.
std::string script_markers(uint16_t mark1, uint16_t mark2) {
  std::string lines;
  if (mark1 != FIRST_COLUMN) lines += click_line("click", mark1, WAVE_ROW);
  if (mark2 != LAST_COLUMN) lines += click_line("rclick", mark2, WAVE_ROW);
  return lines;
}

std::string script_drop(const std::string& file_name) { return "drop " + file_name + "\nidle 1\n"; }

std::string script_key(const char* name) { return std::string("key ") + name + "\n"; }

std::string script_copy_work_file(const char* work_file, const std::string& copy_name) {
  return std::string("copy ") + work_file + " " + copy_name + "\nidle 1\n";
}
