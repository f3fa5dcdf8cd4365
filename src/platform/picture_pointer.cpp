#include "platform/picture_pointer.h"

#include <algorithm>

#include "platform/graphics.h"

namespace {

// Rounds towards minus infinity, so that the pixels left of the picture are
// not taken for its first column.
int floor_divide(int value, int divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

bool take_position(PicturePointer* pointer, const PictureLayout& layout, int window_x, int window_y) {
  int x = 0, y = 0;
  pointer->over_picture = picture_pixel_at(layout, window_x, window_y, &x, &y);
  if (pointer->over_picture || pointer->buttons != 0) {
    pointer->x = std::clamp(x, 0, SCREEN_WIDTH - 1);
    pointer->y = std::clamp(y, 0, SCREEN_HEIGHT - 1);
  }
  return pointer->over_picture;
}

}  // namespace

// The whole scale that fits, at least 1, and the picture centred: the same
// place a renderer with a logical size and integer scaling gives it.
PictureLayout picture_layout(int window_width, int window_height) {
  const int scale = std::max(1, std::min(window_width / SCREEN_WIDTH, window_height / SCREEN_HEIGHT));
  return {scale, (window_width - SCREEN_WIDTH * scale) / 2, (window_height - SCREEN_HEIGHT * scale) / 2};
}

void pointer_moved(PicturePointer* pointer, const PictureLayout& layout, int window_x, int window_y) {
  take_position(pointer, layout, window_x, window_y);
}

bool pointer_pressed(PicturePointer* pointer, const PictureLayout& layout, int window_x, int window_y,
                     uint16_t button) {
  const bool over_picture = take_position(pointer, layout, window_x, window_y);
  if (!over_picture || button == 0 || (pointer->buttons & button) != 0) return false;
  pointer->buttons |= button;
  return true;
}

bool pointer_released(PicturePointer* pointer, const PictureLayout& layout, int window_x, int window_y,
                      uint16_t button) {
  take_position(pointer, layout, window_x, window_y);
  if ((pointer->buttons & button) == 0) return false;
  pointer->buttons &= static_cast<uint16_t>(~button);
  return true;
}

bool picture_pixel_at(const PictureLayout& layout, int window_x, int window_y, int* x, int* y) {
  *x = floor_divide(window_x - layout.left, layout.scale);
  *y = floor_divide(window_y - layout.top, layout.scale);
  return *x >= 0 && *x < SCREEN_WIDTH && *y >= 0 && *y < SCREEN_HEIGHT;
}

void pointer_left(PicturePointer* pointer) { pointer->over_picture = false; }

bool pointer_drawn(const PicturePointer& pointer) { return pointer.over_picture || pointer.buttons != 0; }
