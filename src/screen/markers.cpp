/*
 * Turns mouse polls into changes of the two markers, the length's unit and the sample rate. Each
 * function first checks whether the click concerns it, then changes the shared editor state,
 * renews the texts made from it and redraws the fields that show them. That order matters, since
 * the texts are formed from the state just stored. No function waits for the button to be let go,
 * so a held arrow acts again with each call until its limit.
 */
#include "screen/markers.h"

#include "core/editor_state.h"
#include "platform/mouse.h"
#include "screen/fields.h"
#include "screen/panel_table.h"
#include "screen/wave_view.h"

namespace {

constexpr int MARKER_ZONE_BOTTOM = 263;
constexpr int LAST_COLUMN = 639;

bool on_square(PanelRow row, ArrowSquare square, int x, int y) {
  return rect_contains(panel_square_area(row, square), x, y);
}

// Call this after the moved marker has been stored: the length comes from both columns, and the
// texts must be renewed before the fields are redrawn.
void section_length_renew() {
  editor.section_length = section_length_of(editor.mark1_x, editor.mark2_x,
                                            editor.bytes_per_pixel, editor.view_start);
  format_length_text(static_cast<uint32_t>(editor.section_length));
  format_marker_texts();
}

// Only the seconds depend on the rate; the byte count stays as shown.
void seconds_follow_rate() {
  field_redraw_rate();
  if (editor.show_seconds != 1) return;
  format_length_text(static_cast<uint32_t>(editor.section_length));
  field_redraw_length();
}

}  // namespace

void marke1_handler(uint16_t buttons, int x, int y) {
  if (buttons != MOUSE_LEFT) return;
  bool in_wave = y <= MARKER_ZONE_BOTTOM && x < editor.mark2_x;
  // The test against 0 keeps the unsigned column from wrapping round on the decrement.
  bool left_arrow = on_square(PANEL_MARK1, SQUARE_LEFT, x, y) && editor.mark1_x > 0;
  bool right_arrow = on_square(PANEL_MARK1, SQUARE_RIGHT, x, y) && editor.mark1_x + 1 < editor.mark2_x;
  if (!in_wave && !left_arrow && !right_arrow) return;

  // The arrow squares lie below the wave zone and apart from each other, so at most one of these
  // three lines acts.
  if (left_arrow) --editor.mark1_x;
  if (right_arrow) ++editor.mark1_x;
  if (in_wave) editor.mark1_x = static_cast<uint16_t>(x);

  section_length_renew();
  mouse_hide();
  section_line_draw(0, editor.mark1_x);
  field_redraw_length();
  field_redraw(panel_field(PANEL_MARK1), editor.mark1_text);
  mouse_show();
}

void marke2_handler(uint16_t buttons, int x, int y) {
  bool in_wave = buttons == MOUSE_RIGHT && y <= MARKER_ZONE_BOTTOM && x > editor.mark1_x;
  bool left_arrow = buttons == MOUSE_LEFT && on_square(PANEL_MARK2, SQUARE_LEFT, x, y) &&
                    editor.mark1_x + 1 < editor.mark2_x;
  bool right_arrow = buttons == MOUSE_LEFT && on_square(PANEL_MARK2, SQUARE_RIGHT, x, y) &&
                     editor.mark2_x < LAST_COLUMN;
  if (!in_wave && !left_arrow && !right_arrow) return;

  // The new column is worked out in a local, so a click that is refused further down leaves the
  // marker untouched.
  uint16_t column = editor.mark2_x;
  if (left_arrow) --column;
  if (right_arrow) ++column;
  if (in_wave) column = static_cast<uint16_t>(x);
  // The clamp looks at the click column, not at the new marker: a click
  // right of a short view's last byte lands on that byte.
  uint32_t view_bytes = editor.view_end - editor.view_start;
  // If the view spans 300 bytes, a right click at column 500 gives column 300; with Marke 1 at 350
  // the next test then drops the click.
  if (static_cast<uint32_t>(x) > view_bytes) column = static_cast<uint16_t>(view_bytes);
  // Where the clamp would put Marke 2 on or left of Marke 1 the click is
  // ignored, so the section never turns round.
  if (column <= editor.mark1_x) return;
  editor.mark2_x = column;

  section_length_renew();
  mouse_hide();
  section_line_draw(editor.mark2_x, LAST_COLUMN);
  field_redraw_length();
  field_redraw(panel_field(PANEL_MARK2), editor.mark2_text);
  mouse_show();
}

void show_length_in_seconds() {
  if (editor.show_seconds != 0) return;
  editor.show_seconds = 1;
  // The stored length stays the same; only its text is formed anew in the other unit.
  format_length_text(static_cast<uint32_t>(editor.section_length));
  field_redraw_length();
}

void show_length_in_bytes() {
  if (editor.show_seconds != 1) return;
  editor.show_seconds = 0;
  format_length_text(static_cast<uint32_t>(editor.section_length));
  field_redraw_length();
}

void rate_up(uint16_t buttons) {
  if (buttons != MOUSE_LEFT && buttons != MOUSE_RIGHT) return;
  // From 22900 a step of 100 just reaches 23000. The right button goes from 22000 to 23000, but
  // from 22100 only to 22200.
  if (editor.sample_rate > 22900) return;
  set_sample_rate(editor.sample_rate + ((editor.sample_rate <= 22000 && buttons == MOUSE_RIGHT) ? 1000 : 100));
  seconds_follow_rate();
}

void rate_down(uint16_t buttons) {
  if (buttons != MOUSE_LEFT && buttons != MOUSE_RIGHT) return;
  // From 4100 a step of 100 just reaches 4000. The right button goes from 5000 to 4000, but from
  // 4900 only to 4800.
  if (editor.sample_rate < 4100) return;
  set_sample_rate(editor.sample_rate - ((editor.sample_rate >= 5000 && buttons == MOUSE_RIGHT) ? 1000 : 100));
  seconds_follow_rate();
}
