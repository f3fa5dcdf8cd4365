// The graphics adapter: a 640x480 framebuffer of 16 palette colours with the
// drawing calls the screens use (lines, bars, framed bars, 8x8 text, viewports,
// saving and restoring rectangles). Coordinates are relative to the viewport;
// every rectangle includes both corners and everything is clipped to the screen.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

enum Colour : int {
  COLOUR_BLACK = 0, COLOUR_BLUE = 1, COLOUR_GREEN = 2, COLOUR_CYAN = 3,
  COLOUR_RED = 4, COLOUR_MAGENTA = 5, COLOUR_BROWN = 6, COLOUR_LIGHT_GREY = 7,
  COLOUR_DARK_GREY = 8, COLOUR_LIGHT_BLUE = 9, COLOUR_LIGHT_GREEN = 10,
  COLOUR_LIGHT_CYAN = 11, COLOUR_LIGHT_RED = 12, COLOUR_LIGHT_MAGENTA = 13,
  COLOUR_YELLOW = 14, COLOUR_WHITE = 15
};

enum LineStyle : int { LINE_SOLID = 0, LINE_DOTTED = 1 };
enum LineWidth : int { LINE_NORMAL = 1, LINE_THICK = 3 };
enum TextAlign : int { ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2 };

// Start-up with detection: driver > 0 and a mode when a 640x480 adapter is
// present, a negative driver when not.
void gfx_detect(int16_t* driver, int16_t* mode);
// Enters graphics mode: clears to black and resets colour (15), fill (15),
// line style (solid, normal), text (left, size 1) and viewport (whole screen).
void gfx_enter_mode(int16_t mode);
void gfx_restore_text_mode();
bool gfx_in_graphics_mode();
int gfx_max_x();
int gfx_max_y();

void gfx_set_colour(int colour);
int gfx_colour();
void gfx_set_fill(int colour);
void gfx_set_line_style(LineStyle style, LineWidth width);

void gfx_line(int x1, int y1, int x2, int y2);
void gfx_move_to(int x, int y);
void gfx_line_to(int x, int y);
// Filled rectangle in the fill colour, no outline.
void gfx_bar(int x1, int y1, int x2, int y2);
// Filled rectangle outlined in the drawing colour; depth > 0 adds a 3-D edge
// of that many pixels on the right side and the top.
void gfx_bar3d(int x1, int y1, int x2, int y2, int depth);

void gfx_set_text_align(TextAlign horizontal);  // vertical alignment is always top
void gfx_set_text_size(int size);                // 1: 8x8 glyphs, 2: 16x16
// Text is UTF-8 in the source; it is turned into code page 437 bytes here.
// Bytes below 0x20 (the arrows 24..27) are drawn as their glyphs.
void gfx_text(int x, int y, const char* utf8);
// Converts UTF-8 to code page 437 (unknown characters become '?').
void gfx_to_cp437(const char* utf8, char* out, size_t capacity);

// Coordinates of all later drawing are relative to (x1,y1); clip limits
// drawing to the viewport when set.
void gfx_set_viewport(int x1, int y1, int x2, int y2, bool clip);
void gfx_clear_viewport();  // fills the viewport with black

size_t gfx_image_size(int x1, int y1, int x2, int y2);
void gfx_get_image(int x1, int y1, int x2, int y2, void* buffer);
void gfx_put_image(int x, int y, const void* buffer);  // plain copy

// The drawing settings: colours, line style, text alignment and size, the
// viewport and the current position. A window that can open in the middle of
// another one's drawing (the question when the window is closed) puts them
// back as it found them.
struct GfxSettings {
  int colour, fill_colour;
  LineStyle line_style;
  LineWidth line_width;
  TextAlign text_align;
  int text_size;
  int viewport_x1, viewport_y1, viewport_x2, viewport_y2;
  bool viewport_clip;
  int current_x, current_y;
};
GfxSettings gfx_settings();
void gfx_use_settings(const GfxSettings& settings);

// Direct access for the backends, snapshots and tests (absolute coordinates).
uint8_t gfx_pixel(int x, int y);
const uint8_t* gfx_framebuffer();  // SCREEN_WIDTH * SCREEN_HEIGHT palette indices
void gfx_palette_rgb(int colour, uint8_t rgb[3]);
// Framebuffer generation: grows on every change so backends present only when needed.
uint64_t gfx_generation();
// Puts what has been drawn on the display now, before a long piece of work.
void gfx_flush();

// The adapter the backend offers; without it gfx_detect answers a negative driver.
void gfx_set_adapter_present(bool present);

// The 8x8 code page 437 glyph of a byte: 8 rows, bit 7 is the leftmost pixel.
const uint8_t* gfx_glyph(uint8_t code);
