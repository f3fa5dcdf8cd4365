#include "screen/wave_view.h"

#include "core/editor_state.h"
#include "core/work_files.h"
#include "platform/graphics.h"
#include "platform/mouse.h"

namespace {

constexpr int WAVE_RIGHT = 639;
constexpr int WAVE_BOTTOM = 255;
constexpr int CENTRE_Y = 127;
constexpr int SECTION_Y = 262;
constexpr int LOOP_Y = 267;
// Column 640 is the last point that still draws: its line ends in column 639.
constexpr uint32_t POINTS_THAT_DRAW = WAVE_RIGHT + 2;

}  // namespace

void section_line_draw(int black_x1, int black_x2) {
  gfx_set_line_style(LINE_SOLID, LINE_THICK);
  gfx_set_colour(COLOUR_BLACK);
  gfx_line(black_x1, SECTION_Y, black_x2, SECTION_Y);
  gfx_set_colour(COLOUR_GREEN);
  gfx_line(editor.view.mark1_x, SECTION_Y, editor.view.mark2_x, SECTION_Y);
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
}

namespace {

// The column a sample stands in: the view's columns turned back, a sample
// left of the view in column -1, right of it past 639.
int64_t column_of_sample(uint32_t sample) {
  const double offset = static_cast<double>(sample) - editor.view.view_start;
  if (offset < 0) return -1;
  return static_cast<int64_t>(offset / editor.view.bytes_per_pixel);
}

}  // namespace

void loop_line_draw() {
  gfx_set_line_style(LINE_SOLID, LINE_THICK);
  gfx_set_colour(COLOUR_BLACK);
  gfx_line(0, LOOP_Y, WAVE_RIGHT, LOOP_Y);
  const SoundLoop& loop = editor.sound.loop;
  const int64_t x1 = loop.set ? column_of_sample(loop.first) : WAVE_RIGHT + 1;
  const int64_t x2 = loop.set ? column_of_sample(loop.last) : -1;
  if (x2 >= 0 && x1 <= WAVE_RIGHT) {
    gfx_set_colour(COLOUR_LIGHT_CYAN);
    gfx_line(static_cast<int>(x1 < 0 ? 0 : x1), LOOP_Y, static_cast<int>(x2 > WAVE_RIGHT ? WAVE_RIGHT : x2), LOOP_Y);
  }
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
  float whole = editor.view.bytes_per_pixel < 32767.0f ? editor.view.bytes_per_pixel : 32767.0f;
  int16_t step = static_cast<int16_t>(whole);
  if (step < 1) step = 1;

  // Point j stands for sample view_start + j * step while j * step + 1 lies
  // within the view's bytes (the last byte of the view is never reached);
  // points past column 640 fall off the screen. Without the work data the
  // area keeps just its centre line.
  const uint32_t view_bytes = editor.view.view_end - editor.view.view_start;
  uint32_t points = 1;
  while (points < POINTS_THAT_DRAW && points * static_cast<uint32_t>(step) + 1 < view_bytes) ++points;
  uint8_t samples[POINTS_THAT_DRAW];
  const uint32_t read = work_data_points(editor.view.view_start, static_cast<uint32_t>(step), points, samples);
  if (read > 0) {
    gfx_move_to(0, WAVE_BOTTOM - samples[0]);
    for (uint32_t j = 1; j < read; ++j) gfx_line_to(static_cast<int>(j), WAVE_BOTTOM - samples[j]);
  }
  mouse_show();
}
