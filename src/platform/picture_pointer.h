// The host's pointer over a window that shows the 640x480 picture at a whole
// scale, centred, with black margins around it. The program's mouse lives
// in the picture only: presses in the margins never reach it, a drag that
// leaves the picture stops at its edge as a DOS mouse stops at the screen's,
// and a release is taken wherever it happens, so no button sticks.
#pragma once
#include <cstdint>

// Where the picture stands in a window (in the window's pixels).
struct PictureLayout {
  int scale;  // 1 at least; a window smaller than the picture crops it
  int left, top;
};
PictureLayout picture_layout(int window_width, int window_height);

struct PicturePointer {
  uint16_t buttons = 0;  // as the program sees them (MOUSE_LEFT, MOUSE_RIGHT)
  int x = 0, y = 0;      // the program's position, always inside the picture
  bool over_picture = true;  // the host pointer is over the picture now
};

void pointer_moved(PicturePointer* pointer, const PictureLayout& layout, int window_x, int window_y);
// These two answer whether the program's buttons changed.
bool pointer_pressed(PicturePointer* pointer, const PictureLayout& layout, int window_x, int window_y,
                     uint16_t button);
bool pointer_released(PicturePointer* pointer, const PictureLayout& layout, int window_x, int window_y,
                      uint16_t button);
// The host pointer left the window.
void pointer_left(PicturePointer* pointer);

// The picture's pixel at a window position (a turn of the wheel there);
// false over the margins, where the program sees nothing.
bool picture_pixel_at(const PictureLayout& layout, int window_x, int window_y, int* x, int* y);

// Whether the program's pointer is to be drawn (if the program shows it):
// over the picture, or held at its edge by a drag.
bool pointer_drawn(const PicturePointer& pointer);
