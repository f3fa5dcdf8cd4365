// Shared by the graphics tests: a fresh screen per test and pixel queries.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "platform/graphics.h"

namespace graphics_test {

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_set_adapter_present(true);
    gfx_enter_mode(2);
  }
};

struct Point {
  int x, y;
};

inline std::vector<Point> pixels_of_colour(int colour) {
  std::vector<Point> found;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (gfx_pixel(x, y) == colour) found.push_back({x, y});
  return found;
}

inline int count_in_rectangle(int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += gfx_pixel(x, y) == colour;
  return count;
}

// Every pixel of the glyph cell at (x,y): glyph bits in colour, the rest black.
inline void expect_glyph_at(int x, int y, uint8_t code, int size, int colour) {
  const uint8_t* rows = gfx_glyph(code);
  for (int row = 0; row < 8 * size; ++row)
    for (int column = 0; column < 8 * size; ++column) {
      bool set = rows[row / size] & (0x80 >> (column / size));
      ASSERT_EQ(gfx_pixel(x + column, y + row), set ? colour : COLOUR_BLACK)
          << "glyph " << int(code) << " at " << x << "," << y << " cell " << column << ","
          << row;
    }
}

}  // namespace graphics_test
