// The adapter's state, mode switches, bars, viewport and saved rectangles.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace {

// Keeps one drawing state and one framebuffer with a palette index per byte. Bars, images, lines
// and text all set their pixels through graphics_plot, which moves viewport-relative coordinates
// to the screen, clips them and masks the colour. Each finished drawing call then raises the
// generation once through graphics_touch, which is how a reader of the framebuffer notices a
// change. Entering graphics mode resets the state and clears the framebuffer directly.
GraphicsState state;
uint8_t framebuffer[SCREEN_WIDTH * SCREEN_HEIGHT];

// Rows hold red, green and blue in the order of the Colour values, so row 4 is red.
constexpr uint8_t PALETTE[16][3] = {
    {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},    {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},   {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

bool inside_clip(int absolute_x, int absolute_y) {
  // The screen limits hold even with clipping off, because the viewport may reach beyond the
  // screen and graphics_plot uses the result to guard its framebuffer index.
  if (absolute_x < 0 || absolute_y < 0 || absolute_x >= SCREEN_WIDTH ||
      absolute_y >= SCREEN_HEIGHT)
    return false;
  if (!state.viewport_clip) return true;
  return absolute_x >= state.viewport_x1 && absolute_x <= state.viewport_x2 &&
         absolute_y >= state.viewport_y1 && absolute_y <= state.viewport_y2;
}

// Fills a viewport-relative rectangle, corners in any order.
void fill_rectangle(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) graphics_plot(x, y, colour);
  graphics_touch();
}

}  // namespace

GraphicsState& graphics_state() { return state; }

void graphics_plot(int x, int y, int colour) {
  int absolute_x = x + state.viewport_x1;
  int absolute_y = y + state.viewport_y1;
  if (!inside_clip(absolute_x, absolute_y)) return;
  framebuffer[absolute_y * SCREEN_WIDTH + absolute_x] = static_cast<uint8_t>(colour & 15);
}

void graphics_touch() { ++state.generation; }

void gfx_set_adapter_present(bool present) { state.adapter_present = present; }

void gfx_detect(int16_t* driver, int16_t* mode) {
  if (!state.adapter_present) {
    *driver = -2;
    *mode = 0;
    return;
  }
  *driver = 9;
  *mode = 2;
}

void gfx_enter_mode(int16_t) {
  bool adapter_present = state.adapter_present;
  // The generation survives the reset: starting again from 0 could repeat a number a backend has
  // already seen, and the new picture would look unchanged. The adapter flag is kept because it
  // describes the backend, not the mode.
  uint64_t generation = state.generation;
  state = GraphicsState{};
  state.adapter_present = adapter_present;
  state.generation = generation;
  state.graphics_mode = true;
  std::memset(framebuffer, COLOUR_BLACK, sizeof framebuffer);
  graphics_touch();
  backend_screen_changed();
}

void gfx_restore_text_mode() {
  // Only the flag changes; the framebuffer and the drawing settings keep their contents until the
  // next gfx_enter_mode.
  state.graphics_mode = false;
  backend_screen_changed();
}

bool gfx_in_graphics_mode() { return state.graphics_mode; }
int gfx_max_x() { return SCREEN_WIDTH - 1; }
int gfx_max_y() { return SCREEN_HEIGHT - 1; }

void gfx_set_colour(int colour) { state.colour = colour & 15; }
int gfx_colour() { return state.colour; }
void gfx_set_fill(int colour) { state.fill_colour = colour & 15; }

void gfx_set_line_style(LineStyle style, LineWidth width) {
  state.line_style = style;
  state.line_width = width;
}

void gfx_bar(int x1, int y1, int x2, int y2) {
  fill_rectangle(x1, y1, x2, y2, state.fill_colour);
}

// The corners are absolute screen coordinates, not relative to the previous viewport, and may come
// in any order. The current position returns to the new top left corner, while colours, line style
// and text settings stay.
void gfx_set_viewport(int x1, int y1, int x2, int y2, bool clip) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  state.viewport_x1 = x1;
  state.viewport_y1 = y1;
  state.viewport_x2 = x2;
  state.viewport_y2 = y2;
  state.viewport_clip = clip;
  state.current_x = 0;
  state.current_y = 0;
}

void gfx_clear_viewport() {
  bool clip = state.viewport_clip;
  state.viewport_clip = true;
  // fill_rectangle takes relative coordinates, so a viewport from x 100 to 299 is filled from 0 to
  // 199. Black is passed directly and the fill colour stays untouched.
  fill_rectangle(0, 0, state.viewport_x2 - state.viewport_x1,
                 state.viewport_y2 - state.viewport_y1, COLOUR_BLACK);
  state.viewport_clip = clip;
  state.current_x = 0;
  state.current_y = 0;
}

size_t gfx_image_size(int x1, int y1, int x2, int y2) {
  size_t width = static_cast<size_t>(std::abs(x2 - x1)) + 1;
  size_t height = static_cast<size_t>(std::abs(y2 - y1)) + 1;
  // Two 16-bit sizes come first, then one byte per pixel: corners (0,0) and (9,4) give 10 by 5
  // pixels and 54 bytes.
  return 4 + width * height;
}

// The buffer must have room for gfx_image_size bytes of the same corners. The size goes in with
// memcpy, so the buffer needs no particular alignment.
void gfx_get_image(int x1, int y1, int x2, int y2, void* buffer) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  uint16_t size[2] = {static_cast<uint16_t>(x2 - x1 + 1), static_cast<uint16_t>(y2 - y1 + 1)};
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  std::memcpy(bytes, size, sizeof size);
  uint8_t* pixels = bytes + sizeof size;
  // gfx_pixel wants absolute coordinates, hence the added viewport origin. Pixels off the screen
  // are stored as 0, which keeps every row at full width.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      *pixels++ = gfx_pixel(x + state.viewport_x1, y + state.viewport_y1);
}

void gfx_put_image(int x, int y, const void* buffer) {
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  uint16_t size[2];
  std::memcpy(size, bytes, sizeof size);
  const uint8_t* pixels = bytes + sizeof size;
  // The source pointer advances for clipped pixels as well; otherwise an image partly outside the
  // viewport would be sheared.
  for (int row = 0; row < size[1]; ++row)
    for (int column = 0; column < size[0]; ++column)
      graphics_plot(x + column, y + row, *pixels++);
  graphics_touch();
}

uint8_t gfx_pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
  return framebuffer[y * SCREEN_WIDTH + x];
}

const uint8_t* gfx_framebuffer() { return framebuffer; }

void gfx_palette_rgb(int colour, uint8_t rgb[3]) {
  std::memcpy(rgb, PALETTE[colour & 15], 3);
}

uint64_t gfx_generation() { return state.generation; }

// The values must follow the field order of GfxSettings, as many neighbours are plain ints and a
// swapped pair would still compile.
GfxSettings gfx_settings() {
  return {state.colour,        state.fill_colour, state.line_style,  state.line_width,  state.text_align,
          state.text_size,     state.viewport_x1, state.viewport_y1, state.viewport_x2, state.viewport_y2,
          state.viewport_clip, state.current_x,   state.current_y};
}

// Fields are set directly because gfx_set_viewport would reset the current position. Pixels,
// generation and mode are not part of the settings and stay as they are.
void gfx_use_settings(const GfxSettings& settings) {
  state.colour = settings.colour;
  state.fill_colour = settings.fill_colour;
  state.line_style = settings.line_style;
  state.line_width = settings.line_width;
  state.text_align = settings.text_align;
  state.text_size = settings.text_size;
  state.viewport_x1 = settings.viewport_x1;
  state.viewport_y1 = settings.viewport_y1;
  state.viewport_x2 = settings.viewport_x2;
  state.viewport_y2 = settings.viewport_y2;
  state.viewport_clip = settings.viewport_clip;
  state.current_x = settings.current_x;
  state.current_y = settings.current_y;
}

void gfx_flush() { backend_present_now(); }
