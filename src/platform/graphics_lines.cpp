// Lines in the current style and the framed bar built from them.
#include <cstdlib>
#include <utility>
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace {

// Two pixels on, two off, read from the top bit down, one bit per step.
constexpr uint16_t DOTTED_PATTERN = 0xCCCC;

// One Bresenham pass from (x1,y1) to (x2,y2), both ends included, shifted by
// (offset_x, offset_y) for the outer copies of a thick line.
void draw_single_line(int x1, int y1, int x2, int y2, int offset_x, int offset_y) {
  const GraphicsState& state = graphics_state();
  int dx = std::abs(x2 - x1);
  int dy = -std::abs(y2 - y1);
  int step_x = x1 < x2 ? 1 : -1;
  int step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int step = 0;
  for (;;) {
    bool dotted = state.line_style == LINE_DOTTED;
    if (!dotted || (DOTTED_PATTERN >> (15 - step % 16)) & 1)
      graphics_plot(x1 + offset_x, y1 + offset_y, state.colour);
    if (x1 == x2 && y1 == y2) break;
    int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x1 += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      y1 += step_y;
    }
    ++step;
  }
}

void draw_styled_line(int x1, int y1, int x2, int y2) {
  if (graphics_state().line_width == LINE_THICK) {
    bool flat = std::abs(x2 - x1) >= std::abs(y2 - y1);
    for (int offset = -1; offset <= 1; ++offset)
      draw_single_line(x1, y1, x2, y2, flat ? 0 : offset, flat ? offset : 0);
  } else {
    draw_single_line(x1, y1, x2, y2, 0, 0);
  }
  graphics_touch();
}

}  // namespace

void gfx_line(int x1, int y1, int x2, int y2) { draw_styled_line(x1, y1, x2, y2); }

void gfx_move_to(int x, int y) {
  GraphicsState& state = graphics_state();
  state.current_x = x;
  state.current_y = y;
}

void gfx_line_to(int x, int y) {
  GraphicsState& state = graphics_state();
  draw_styled_line(state.current_x, state.current_y, x, y);
  state.current_x = x;
  state.current_y = y;
}

void gfx_bar3d(int x1, int y1, int x2, int y2, int depth) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  gfx_bar(x1, y1, x2, y2);
  draw_styled_line(x1, y1, x2, y1);
  draw_styled_line(x2, y1, x2, y2);
  draw_styled_line(x2, y2, x1, y2);
  draw_styled_line(x1, y2, x1, y1);
  if (depth <= 0) return;
  int back_top = y1 - depth;
  draw_styled_line(x1, y1, x1 + depth, back_top);
  draw_styled_line(x1 + depth, back_top, x2 + depth, back_top);
  draw_styled_line(x2 + depth, back_top, x2 + depth, y2 - depth);
  draw_styled_line(x2 + depth, y2 - depth, x2, y2);
  draw_styled_line(x2, y1, x2 + depth, back_top);
}
