// A rectangle of the screen, both corners included, and whether a click
// falls in it.
#pragma once

struct ScreenRect {
  int x1, y1, x2, y2;
};

constexpr bool rect_contains(const ScreenRect& rect, int x, int y) {
  return x >= rect.x1 && x <= rect.x2 && y >= rect.y1 && y <= rect.y2;
}
