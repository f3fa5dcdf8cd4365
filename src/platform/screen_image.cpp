// Turns palette indices or character cells into the RGB picture that a
// window shows and a snapshot stores.
#include "platform/screen_image.h"

#include <cstring>

#include "platform/textmode.h"

namespace {

// Glyph rows are doubled, as a VGA's 8x16 text font would stand, and sit in
// the middle of a row's 19 or 20 pixels.
constexpr int GLYPH_HEIGHT = 16;

int text_row_top(int row) { return row * SCREEN_HEIGHT / TEXT_ROWS; }

void render_text(uint8_t* rgb) {
  std::memset(rgb, 0, SCREEN_RGB_BYTES);
  uint8_t ink[3];
  gfx_palette_rgb(COLOUR_LIGHT_GREY, ink);
  const char* cells = text_cells();
  for (int row = 0; row < TEXT_ROWS; ++row) {
    int top = text_row_top(row);
    int height = text_row_top(row + 1) - top;
    int glyph_top = top + (height - GLYPH_HEIGHT) / 2;
    for (int column = 0; column < TEXT_COLUMNS; ++column) {
      const uint8_t* glyph = gfx_glyph(static_cast<uint8_t>(cells[row * TEXT_COLUMNS + column]));
      for (int y = 0; y < GLYPH_HEIGHT; ++y) {
        uint8_t bits = glyph[y / 2];
        uint8_t* pixel = rgb + (size_t(glyph_top + y) * SCREEN_WIDTH + column * 8) * 3;
        for (int x = 0; x < 8; ++x, pixel += 3) {
          if (bits & (0x80 >> x)) std::memcpy(pixel, ink, 3);
        }
      }
    }
  }
}

void render_framebuffer(uint8_t* rgb) {
  uint8_t palette[16][3];
  for (int colour = 0; colour < 16; ++colour) gfx_palette_rgb(colour, palette[colour]);
  const uint8_t* indices = gfx_framebuffer();
  for (size_t i = 0; i < size_t{SCREEN_WIDTH} * SCREEN_HEIGHT; ++i) {
    std::memcpy(rgb + i * 3, palette[indices[i] & 15], 3);
  }
}

}  // namespace

void screen_render_rgb(uint8_t* rgb) {
  if (gfx_in_graphics_mode()) {
    render_framebuffer(rgb);
  } else {
    render_text(rgb);
  }
}
