// The picture the display shows right now, for the backends: the framebuffer
// in graphics mode, the 80x25 text screen in text mode. The mouse pointer is
// never part of it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/graphics.h"

constexpr size_t SCREEN_RGB_BYTES = size_t{SCREEN_WIDTH} * SCREEN_HEIGHT * 3;

// Fills `rgb` (SCREEN_RGB_BYTES, rows top to bottom, 3 bytes a pixel).
void screen_render_rgb(uint8_t* rgb);
// Writes the picture as a 640x480 RGB PNG; false when the file cannot be written.
bool screen_write_png(const char* host_path);
