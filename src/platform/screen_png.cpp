// Snapshots of the picture as PNG files (libpng); the browser build has no
// use for them and leaves this file out.
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/screen_image.h"

bool screen_write_png(const char* host_path) {
  std::vector<uint8_t> rgb(SCREEN_RGB_BYTES);
  screen_render_rgb(rgb.data());
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = SCREEN_WIDTH;
  image.height = SCREEN_HEIGHT;
  image.format = PNG_FORMAT_RGB;
  bool written = png_image_write_to_file(&image, host_path, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return written;
}
