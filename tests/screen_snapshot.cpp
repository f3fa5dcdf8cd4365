/*
 * Turns a PNG of the screen back into palette indexes and compares areas and texts in such a
 * buffer. Pixel (x, y) stands at y * SCREEN_WIDTH + x, and callers keep their coordinates on the
 * screen. Expected glyphs and colours come from the gfx functions.
 */
#include "screen_snapshot.h"

#include <png.h>

#include <cstring>

#include "platform/graphics.h"

std::vector<uint8_t> read_snapshot(const std::string& png_path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, png_path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // The size is tested first, so a picture of other dimensions is not decoded; png_image_free then
  // releases what the begin call set up.
  if (image.width != SCREEN_WIDTH || image.height != SCREEN_HEIGHT ||
      !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  uint8_t palette[16][3];
  for (int colour = 0; colour < 16; ++colour) gfx_palette_rgb(colour, palette[colour]);
  // 0xFF stays where a pixel matches none of the 16 colours, so it equals no palette index in a
  // later check.
  std::vector<uint8_t> screen(size_t{SCREEN_WIDTH} * SCREEN_HEIGHT, 0xFF);
  for (size_t pixel = 0; pixel < screen.size(); ++pixel)
    for (int colour = 0; colour < 16; ++colour)
      if (std::memcmp(&rgb[pixel * 3], palette[colour], 3) == 0) screen[pixel] = uint8_t(colour);
  return screen;
}

bool shows_text(const uint8_t* screen, int x, int y, const char* utf8, int colour, int background) {
  char text[256];
  gfx_to_cp437(utf8, text, sizeof text);
  for (int index = 0; text[index] != '\0'; ++index) {
    const uint8_t* glyph = gfx_glyph(uint8_t(text[index]));
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column) {
        // Bit 7 is the leftmost pixel: column 0 tests 0x80, column 7 tests 0x01.
        int wanted = (glyph[row] & (0x80 >> column)) != 0 ? colour : background;
        if (screen[(y + row) * SCREEN_WIDTH + x + 8 * index + column] != wanted) return false;
      }
  }
  return true;
}

bool shows_text_right(const uint8_t* screen, int x, int y, const char* utf8, int colour, int background) {
  char text[256];
  gfx_to_cp437(utf8, text, sizeof text);
  // The CP437 length counts cells, where UTF-8 may need several bytes for one. Three characters
  // with x = 100 start at 76 and end at 99.
  return shows_text(screen, x - 8 * int(std::strlen(text)), y, utf8, colour, background);
}

bool area_is(const uint8_t* screen, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (screen[y * SCREEN_WIDTH + x] != colour) return false;
  return true;
}

void paint_test_pattern() {
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    gfx_set_colour((y * 7) % 16);
    gfx_line(0, y, SCREEN_WIDTH - 1, y);
  }
  for (int x = 0; x < SCREEN_WIDTH; x += 5) {
    gfx_set_colour((x / 5) % 16);
    gfx_line(x, 0, x, SCREEN_HEIGHT - 1);
  }
}
