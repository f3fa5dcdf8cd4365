/*
 * Carries out view, marker, unit and rate requests on the shared `editor` record. View and marker
 * changes go through the view_ functions, while the length and rate actions call report_change
 * themselves. The marker tests take raw mouse polls and answer whether they acted. Ending has two
 * routes: end_action just raises quit_requested for the main loop, whereas close_as_ende calls
 * program_end itself.
 */
#include "shell/control_actions.h"

#include "core/editor_state.h"
#include "core/history.h"
#include "core/messages.h"
#include "core/view.h"
#include "formats/format_table.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "screen/help_screen.h"
#include "screen/messages.h"
#include "shell/control_table.h"
#include "shell/dispatch.h"
#include "shell/program_end.h"

bool quit_requested = false;

void view_all_action(const CommandCall&) { view_show_all(); }
void view_section_action(const CommandCall&) { view_zoom_to_section(); }
void help_action(const CommandCall&) { help_screen(); }
void end_action(const CommandCall&) { quit_requested = true; }

namespace {

bool asking_to_end = false;

}  // namespace

// Nothing can be asked in text mode, where nothing unsaved is either.
bool end_confirmed() {
  if (asking_to_end || !gfx_in_graphics_mode() || !history_unsaved_changes()) return true;
  // Raised around the box alone, since closing the window while question_box waits can lead back
  // here; cleared afterwards so that a later request asks afresh.
  asking_to_end = true;
  const Answer answer = question_box(UNSAVED_QUESTION);
  asking_to_end = false;
  return answer == ANSWER_FIRST;
}

void close_as_ende(CloseKind kind) {
  if (kind == CLOSE_AT_ONCE || end_confirmed()) program_end(END_ENDE);
}

namespace {

// The dialog lists files: its arrows stop before a state that records.
const FileFilter* load_format_step(ArrowSquare square) {
  const uint8_t state = editor.panel.format_load;
  if (square == SQUARE_UP && state + 1 < LOAD_FORMAT_COUNT && load_format(state + 1).records) return nullptr;
  if (!control_step(CONTROL_LOAD, square)) return nullptr;
  // Read again from the panel, because `state` still holds the format from before the step.
  return &load_format(editor.panel.format_load).listing;
}

}  // namespace

const FileDialogHooks LOAD_DIALOG_HOOKS{{panel_square_area(CONTROLS[CONTROL_LOAD].panel, SQUARE_UP),
                                         panel_square_area(CONTROLS[CONTROL_LOAD].panel, SQUARE_DOWN)},
                                        load_format_step};

namespace {

constexpr int MARKER_ZONE_BOTTOM = 263;

bool on_square(Control control, ArrowSquare square, int x, int y) {
  return rect_contains(panel_square_area(CONTROLS[control].panel, square), x, y);
}

}  // namespace

bool marke1_pointer(uint16_t buttons, int x, int y) {
  const ViewState& view = editor.view;
  if (buttons != MOUSE_LEFT) return false;
  bool in_wave = y <= MARKER_ZONE_BOTTOM && x < view.mark2_x;
  bool left_arrow = on_square(CONTROL_MARK1, SQUARE_LEFT, x, y) && view.mark1_x > 0;
  // With the markers at 99 and 100 the step is refused, as 99 + 1 is not below 100.
  bool right_arrow = on_square(CONTROL_MARK1, SQUARE_RIGHT, x, y) && view.mark1_x + 1 < view.mark2_x;
  if (!in_wave && !left_arrow && !right_arrow) return false;

  uint16_t column = view.mark1_x;
  // left_arrow requires mark1_x above 0, so the unsigned column cannot wrap round to 65535.
  if (left_arrow) --column;
  if (right_arrow) ++column;
  if (in_wave) column = static_cast<uint16_t>(x);
  view_set_mark1(column);
  return true;
}

bool marke2_pointer(uint16_t buttons, int x, int y) {
  const ViewState& view = editor.view;
  // The button is tested per condition here, because the wave area takes the right button and the
  // arrows the left.
  bool in_wave = buttons == MOUSE_RIGHT && y <= MARKER_ZONE_BOTTOM && x > view.mark1_x;
  bool left_arrow =
      buttons == MOUSE_LEFT && on_square(CONTROL_MARK2, SQUARE_LEFT, x, y) && view.mark1_x + 1 < view.mark2_x;
  bool right_arrow =
      buttons == MOUSE_LEFT && on_square(CONTROL_MARK2, SQUARE_RIGHT, x, y) && view.mark2_x < WAVE_LAST_COLUMN;
  if (!in_wave && !left_arrow && !right_arrow) return false;

  uint16_t column = view.mark2_x;
  if (left_arrow) --column;
  if (right_arrow) ++column;
  if (in_wave) column = static_cast<uint16_t>(x);
  // The clamp looks at the click column, not at the new marker: a click
  // right of a short view's last byte lands on that byte.
  uint32_t view_bytes = view.view_end - view.view_start;
  // With 300 bytes in view, a right click at column 500 gives column 300, and one at column 200
  // stays at 200.
  if (static_cast<uint32_t>(x) > view_bytes) column = static_cast<uint16_t>(view_bytes);
  // Where the clamp would put Marke 2 on or left of Marke 1 the click is
  // ignored, so the section never turns round.
  if (column <= view.mark1_x) return false;
  view_set_mark2(column);
  return true;
}

void mark1_to_first_column(const CommandCall&) {
  if (editor.view.mark1_x != 0) view_set_mark1(0);
}

void mark2_to_last_column(const CommandCall&) {
  const uint16_t last = view_last_column();
  if (last > editor.view.mark1_x && last != editor.view.mark2_x) view_set_mark2(last);
}

namespace {

// The sum is formed as int, so it cannot overflow 16 bits; the half is rounded down: markers at
// 100 and 203 give 151.
uint16_t section_middle() { return static_cast<uint16_t>((editor.view.mark1_x + editor.view.mark2_x) / 2); }

}  // namespace

void zoom_in_at_section(const CommandCall&) { view_zoom_around(section_middle(), 1); }
void zoom_out_at_section(const CommandCall&) { view_zoom_around(section_middle(), -1); }

void wheel_turned(const WheelTurn& turn) {
  // Also guards the cast below: a negative x would turn into a large unsigned column.
  if (turn.y > MARKER_ZONE_BOTTOM || turn.y < 0 || turn.x < 0 || turn.x > WAVE_LAST_COLUMN) return;
  // Tested before Shift, so a sideways turn keeps its sign even with Shift held.
  if (turn.sideways)
    view_scroll(turn.notches);
  else if (turn.modifiers & MODIFIER_SHIFT)
    view_scroll(-turn.notches);
  else
    view_zoom_around(static_cast<uint16_t>(turn.x), turn.notches);
}

void show_length_in_seconds(const CommandCall&) {
  if (editor.panel.show_seconds) return;
  editor.panel.show_seconds = true;
  report_change(CHANGED_LENGTH);
}

void show_length_in_bytes(const CommandCall&) {
  if (!editor.panel.show_seconds) return;
  editor.panel.show_seconds = false;
  report_change(CHANGED_LENGTH);
}

void rate_up(const CommandCall& call) {
  const int32_t rate = editor.sound.sample_rate;
  if (call.buttons != MOUSE_LEFT && call.buttons != MOUSE_RIGHT) return;
  if (rate > 22900) return;
  // 22000 is the last rate from which 1000 still fits under 23000. From 22100 on the right button
  // steps by 100 too, and 22900 reaches 23000 exactly.
  set_sample_rate(rate + ((rate <= 22000 && call.buttons == MOUSE_RIGHT) ? 1000 : 100));
  report_change(CHANGED_RATE);
}

void rate_down(const CommandCall& call) {
  const int32_t rate = editor.sound.sample_rate;
  if (call.buttons != MOUSE_LEFT && call.buttons != MOUSE_RIGHT) return;
  if (rate < 4100) return;
  // The mirror of rate_up: the right button takes 5000 to 4000, but 4900 just to 4800.
  set_sample_rate(rate - ((rate >= 5000 && call.buttons == MOUSE_RIGHT) ? 1000 : 100));
  report_change(CHANGED_RATE);
}
