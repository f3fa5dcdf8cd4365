#include "screen/wave_view.h"

#include "core/editor_state.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "screen/fields.h"

namespace {

constexpr int WAVE_RIGHT = 639;
constexpr int WAVE_BOTTOM = 255;
constexpr int CENTRE_Y = 127;
constexpr int SECTION_Y = 262;

void scale_renew() {
  editor.bytes_per_pixel = scale_of_view(editor.view_start, editor.view_end);
}

// The marker columns and both value fields after the view changed.
void markers_and_fields_redraw() {
  mouse_hide();
  section_line_draw(0, WAVE_RIGHT);
  format_marker_texts();
  field_redraw_length();
  field_redraw_marks();
  mouse_show();
}

}  // namespace

float scale_of_view(uint32_t start, uint32_t end) {
  uint32_t span = end - start;
  float scale = static_cast<float>(span / 639.0);
  return scale < 1.0f ? 1.0f : scale;
}

int32_t section_length_of(uint16_t mark1, uint16_t mark2, float bytes_per_pixel,
                          uint32_t view_start) {
  // Both positions in double: for any data the 24-bit length field allows
  // they are exact, so only the difference is truncated.
  double scale = bytes_per_pixel;
  double end_position = mark2 * scale + view_start;
  double start_position = mark1 * scale + view_start;
  return static_cast<int32_t>(end_position - start_position);
}

void section_line_draw(int black_x1, int black_x2) {
  gfx_set_line_style(LINE_SOLID, LINE_THICK);
  gfx_set_colour(COLOUR_BLACK);
  gfx_line(black_x1, SECTION_Y, black_x2, SECTION_Y);
  gfx_set_colour(COLOUR_GREEN);
  gfx_line(editor.mark1_x, SECTION_Y, editor.mark2_x, SECTION_Y);
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
}

void wave_clear() {
  mouse_hide();
  gfx_set_viewport(0, 0, WAVE_RIGHT, WAVE_BOTTOM, false);
  gfx_clear_viewport();
  gfx_set_viewport(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, true);
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_line_style(LINE_DOTTED, LINE_NORMAL);
  gfx_line(0, CENTRE_Y, WAVE_RIGHT, CENTRE_Y);
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  mouse_show();
}

void wave_draw() {
  mouse_hide();
  gfx_set_colour(COLOUR_RED);
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);

  // The step is a 16-bit count; the 24-bit length field keeps every view
  // below 32767 bytes per column, the clamp only guards against nonsense.
  float whole = editor.bytes_per_pixel < 32767.0f ? editor.bytes_per_pixel : 32767.0f;
  int16_t step = static_cast<int16_t>(whole);
  if (step < 1) step = 1;

  // Without the work data the area keeps just its centre line.
  DosFile* file = work_open(WORK_DATA_FILE, "rb");
  if (file == nullptr) {
    mouse_show();
    return;
  }
  uint8_t sample = 0;
  dos_seek(file, VOC_DATA_OFFSET + editor.view_start, DOS_SEEK_SET);
  if (dos_read(file, &sample, 1) == 1) {
    gfx_move_to(0, WAVE_BOTTOM - sample);
    uint32_t view_bytes = static_cast<uint32_t>(editor.section_length);
    // Points past column 639 fall off the screen; the last byte of the view
    // is never reached.
    for (uint32_t j = 1; j * static_cast<uint32_t>(step) + 1 < view_bytes; ++j) {
      if (step > 1) dos_seek(file, step - 1, DOS_SEEK_CUR);
      if (dos_read(file, &sample, 1) != 1) break;
      gfx_line_to(static_cast<int>(j), WAVE_BOTTOM - sample);
    }
  }
  dos_close(file);
  mouse_show();
}

void view_reset() {
  wave_clear();
  editor.view_start = 0;
  editor.view_end = editor.data_length;
  editor.section_length = static_cast<int32_t>(editor.view_end - editor.view_start);
  scale_renew();
  wave_draw();
  // Column 639 even when the data is shorter than the width.
  editor.mark1_x = 0;
  editor.mark2_x = WAVE_RIGHT;
  format_length_text(editor.data_length);
  markers_and_fields_redraw();
}

void zoom_to_section() {
  wave_clear();
  double scale = editor.bytes_per_pixel;
  editor.view_end = static_cast<uint32_t>(editor.mark2_x * scale + editor.view_start);
  editor.view_start += static_cast<uint32_t>(editor.mark1_x * scale);
  editor.section_length = static_cast<int32_t>(editor.view_end - editor.view_start);
  scale_renew();
  wave_draw();
  editor.mark1_x = 0;
  editor.mark2_x = editor.section_length < WAVE_RIGHT
                       ? static_cast<uint16_t>(editor.section_length)
                       : static_cast<uint16_t>(WAVE_RIGHT);
  format_length_text(static_cast<uint32_t>(editor.section_length));
  markers_and_fields_redraw();
}
