// Pixel checks of drawn screens: texts, fills and frames.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"

// Every set bit of every glyph of `text` (UTF-8) at (x,y), size 1, has `colour`.
inline ::testing::AssertionResult text_drawn_at(int x, int y, const char* text, int colour) {
  char bytes[256];
  gfx_to_cp437(text, bytes, sizeof bytes);
  for (int i = 0; bytes[i] != '\0'; ++i) {
    const uint8_t* rows = gfx_glyph(static_cast<uint8_t>(bytes[i]));
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column)
        if (rows[row] & (0x80 >> column)) {
          const int px = x + 8 * i + column, py = y + row;
          if (px < 0 || px >= SCREEN_WIDTH || py < 0 || py >= SCREEN_HEIGHT) continue;
          if (gfx_pixel(px, py) != colour)
            return ::testing::AssertionFailure()
                   << "\"" << text << "\" at (" << x << "," << y << "): pixel (" << px << "," << py
                   << ") is " << int(gfx_pixel(px, py)) << ", not " << colour;
        }
  }
  return ::testing::AssertionSuccess();
}

// The pixel has the colour.
inline ::testing::AssertionResult pixel_is(int x, int y, int colour) {
  if (gfx_pixel(x, y) == colour) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << int(gfx_pixel(x, y))
                                       << ", not " << colour;
}
