// The framebuffer as a 640x480 RGB PNG, for snapshots of the screen.
#include <png.h>
#include <csetjmp>
#include <cstdio>
#include <vector>
#include "platform/graphics.h"

namespace {

// libpng reports failures by longjmp; everything that must be released after
// a jump is created before setjmp and owned by the caller.
bool write_rows(png_structp png, png_infop info, std::FILE* file,
                std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool gfx_write_png(const char* host_path) {
  std::vector<uint8_t> pixels(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 3);
  std::vector<png_bytep> rows(SCREEN_HEIGHT);
  const uint8_t* framebuffer = gfx_framebuffer();
  for (int index = 0; index < SCREEN_WIDTH * SCREEN_HEIGHT; ++index)
    gfx_palette_rgb(framebuffer[index], &pixels[static_cast<size_t>(index) * 3]);
  for (int row = 0; row < SCREEN_HEIGHT; ++row)
    rows[row] = &pixels[static_cast<size_t>(row) * SCREEN_WIDTH * 3];

  std::FILE* file = std::fopen(host_path, "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool written = info != nullptr && write_rows(png, info, file, rows);
  png_destroy_write_struct(&png, &info);
  bool closed = std::fclose(file) == 0;
  if (!written || !closed) std::remove(host_path);
  return written && closed;
}
