// Shared between the graphics source files of platform/: the adapter's
// drawing state and the one place where pixels are set.
#pragma once
#include <cstdint>
#include "platform/graphics.h"

struct GraphicsState {
  bool graphics_mode = false;
  bool adapter_present = true;
  int colour = COLOUR_WHITE;
  int fill_colour = COLOUR_WHITE;
  LineStyle line_style = LINE_SOLID;
  LineWidth line_width = LINE_NORMAL;
  TextAlign text_align = ALIGN_LEFT;
  int text_size = 1;
  int viewport_x1 = 0, viewport_y1 = 0;
  int viewport_x2 = SCREEN_WIDTH - 1, viewport_y2 = SCREEN_HEIGHT - 1;
  bool viewport_clip = true;
  int current_x = 0, current_y = 0;
  uint64_t generation = 0;
};

GraphicsState& graphics_state();
// Sets one pixel at viewport-relative coordinates; dropped outside the screen
// and, with clipping on, outside the viewport.
void graphics_plot(int x, int y, int colour);
// Marks the framebuffer as changed for the backends.
void graphics_touch();
