/*
 * Repaints only the screen rows that differ from what the window last showed, found by comparing
 * the framebuffer with a kept copy of its colour numbers. Each such row is built at one value per
 * screen pixel, gets the pointer laid over it, and is then widened to the window's scale and
 * converted into the surface. The steps share one Frame, which holds the old state while rows are
 * compared and the new state while they are built. Text mode, a new surface size or a mode switch
 * repaints everything.
 */
#include "platform/sdl2/sdl2_frame.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/picture_pointer.h"
#include "platform/pointer_shape.h"
#include "platform/screen_image.h"

namespace {

// Rows are built as 0x00RRGGBB (SDL's RGB888) and converted to whatever the
// surface holds; where that is the same, the conversion is a copy.
constexpr Uint32 ROW_FORMAT = SDL_PIXELFORMAT_RGB888;
constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t WHITE = 0xFFFFFF;

struct Frame {
  bool whole = true;  // the next frame repaints everything
  bool graphics = false;
  int width = 0, height = 0;  // of the surface drawn last
  // The colour numbers the window shows (graphics mode).
  std::vector<uint8_t> shown = std::vector<uint8_t>(size_t{SCREEN_WIDTH} * SCREEN_HEIGHT);
  bool pointer_shown = false;
  int pointer_x = 0, pointer_y = 0;
  std::vector<uint8_t> rgb = std::vector<uint8_t>(SCREEN_RGB_BYTES);  // the text screen
  std::vector<uint32_t> row = std::vector<uint32_t>(SCREEN_WIDTH);    // one screen row
  std::vector<uint32_t> wide;                                         // ... at the window's scale
};

Frame frame;

using Rows = std::array<bool, SCREEN_HEIGHT>;

// Clipped at both ends, so the pointer may hang over an edge: with top at -2, marking starts at
// row 0 and stops before row POINTER_HEIGHT - 2.
void mark_pointer_rows(Rows& changed, int top) {
  for (int y = std::max(top, 0); y < std::min(top + POINTER_HEIGHT, SCREEN_HEIGHT); ++y) changed[y] = true;
}

// The rows whose colours differ from what the window shows, and those the
// pointer left or entered.
void mark_changed_rows(Rows& changed, bool pointer_shown, int pointer_x, int pointer_y) {
  const uint8_t* now = gfx_framebuffer();
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const size_t start = size_t(y) * SCREEN_WIDTH;
    // Sets every entry, true or false, because frame_draw hands the array over uninitialised. The
    // pointer's marks come afterwards and only add rows.
    changed[y] = std::memcmp(now + start, frame.shown.data() + start, SCREEN_WIDTH) != 0;
  }
  // A hidden pointer that moves costs no repaint: its position counts only while it is shown.
  const bool pointer_same = pointer_shown == frame.pointer_shown &&
                            (!pointer_shown || (pointer_x == frame.pointer_x && pointer_y == frame.pointer_y));
  if (pointer_same) return;
  // frame.pointer_y is still the old position here. Those rows must be painted again to wipe the
  // pointer off, as the colour comparison knows nothing of it.
  if (frame.pointer_shown) mark_pointer_rows(changed, frame.pointer_y);
  if (pointer_shown) mark_pointer_rows(changed, pointer_y);
}

void build_row(int y, const uint32_t palette[16]) {
  if (frame.graphics) {
    const uint8_t* colours = gfx_framebuffer() + size_t(y) * SCREEN_WIDTH;
    // The mask keeps the index within the 16 entries: a byte of 0x1F takes colour 15.
    for (int x = 0; x < SCREEN_WIDTH; ++x) frame.row[x] = palette[colours[x] & 15];
    return;
  }
  const uint8_t* rgb = frame.rgb.data() + size_t(y) * SCREEN_WIDTH * 3;
  // Bytes 0x12, 0x34, 0x56 become 0x00123456, the layout ROW_FORMAT names.
  for (int x = 0; x < SCREEN_WIDTH; ++x, rgb += 3) frame.row[x] = uint32_t(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
}

// Must run after build_row, which overwrites the whole row. The pointer goes into frame.row only,
// never into frame.shown.
void draw_pointer_row(int y) {
  const int shape_row = y - frame.pointer_y;
  if (!frame.pointer_shown || shape_row < 0 || shape_row >= POINTER_HEIGHT) return;
  const char* shape = POINTER_SHAPE[shape_row];
  for (int column = 0; shape[column] != '\0'; ++column) {
    const int x = frame.pointer_x + column;
    // A '.' lets the picture show through; of the other characters, 'W' is white and the rest
    // black.
    if (x < 0 || x >= SCREEN_WIDTH || shape[column] == '.') continue;
    frame.row[x] = shape[column] == 'W' ? WHITE : BLACK;
  }
}

// Puts screen row y (frame.row) into the surface as `scale` rows of pixels
// `scale` wide, cut at the surface's edges.
void put_row(SDL_Surface* surface, const PictureLayout& layout, int y) {
  const int scale = layout.scale;
  for (int x = 0; x < SCREEN_WIDTH; ++x) std::fill_n(frame.wide.data() + size_t(x) * scale, scale, frame.row[x]);
  // Both limits count pixels within the widened row. With layout.left at -10, the first 10 are
  // skipped and the target starts at the surface's column 0.
  const int first = std::max(0, -layout.left);
  const int end = std::min(SCREEN_WIDTH * scale, surface->w - layout.left);
  if (end <= first) return;
  for (int copy = 0; copy < scale; ++copy) {
    const int window_y = layout.top + y * scale + copy;
    if (window_y < 0 || window_y >= surface->h) continue;
    uint8_t* target = static_cast<uint8_t*>(surface->pixels) + size_t(window_y) * surface->pitch +
                      size_t(layout.left + first) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(end - first, 1, ROW_FORMAT, frame.wide.data() + first, (end - first) * 4, surface->format->format,
                      target, surface->pitch);
  }
}

// Sends the runs of changed rows to the display, one rectangle a run.
void send_rows(SDL_Window* window, SDL_Surface* surface, const PictureLayout& layout, const Rows& changed) {
  std::vector<SDL_Rect> rectangles;
  const SDL_Rect whole_surface{0, 0, surface->w, surface->h};
  for (int y = 0; y < SCREEN_HEIGHT;) {
    if (!changed[y]) {
      ++y;
      continue;
    }
    int end = y;
    while (end < SCREEN_HEIGHT && changed[end]) ++end;
    // With scale 2 and top 10, changed rows 4 to 6 give a rectangle at y 18 that is 6 high.
    const SDL_Rect run{layout.left, layout.top + y * layout.scale, SCREEN_WIDTH * layout.scale,
                       (end - y) * layout.scale};
    SDL_Rect cut;
    if (SDL_IntersectRect(&run, &whole_surface, &cut)) rectangles.push_back(cut);
    y = end;
  }
  if (!rectangles.empty()) SDL_UpdateWindowSurfaceRects(window, rectangles.data(), int(rectangles.size()));
}

void palette_rows(uint32_t palette[16]) {
  for (int colour = 0; colour < 16; ++colour) {
    uint8_t rgb[3];
    gfx_palette_rgb(colour, rgb);
    palette[colour] = uint32_t(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
  }
}

}  // namespace

// The flag stays set until a frame_draw gets through; one that finds no surface leaves it for the
// next.
void frame_invalidate() { frame.whole = true; }

bool frame_draw(SDL_Window* window, bool pointer_shown, int pointer_x, int pointer_y) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  const bool graphics = gfx_in_graphics_mode();
  // The text screen changes seldom and all at once.
  if (surface->w != frame.width || surface->h != frame.height || graphics != frame.graphics || !graphics)
    frame.whole = true;
  Rows changed;
  if (frame.whole) {
    changed.fill(true);
  } else {
    mark_changed_rows(changed, pointer_shown, pointer_x, pointer_y);
  }
  // Stored only now: mark_changed_rows needed the old values, while build_row and draw_pointer_row
  // read the new ones.
  frame.graphics = graphics;
  frame.width = surface->w;
  frame.height = surface->h;
  frame.pointer_shown = pointer_shown;
  frame.pointer_x = pointer_x;
  frame.pointer_y = pointer_y;
  if (!graphics) screen_render_rgb(frame.rgb.data());

  const PictureLayout layout = picture_layout(surface->w, surface->h);
  frame.wide.resize(size_t{SCREEN_WIDTH} * layout.scale);
  // The rows cover only the picture, so without this the margins would keep old pixels after a
  // resize.
  if (frame.whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  uint32_t palette[16];
  palette_rows(palette);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    if (!changed[y]) continue;
    build_row(y, palette);
    draw_pointer_row(y);
    put_row(surface, layout, y);
    // Text mode leaves frame.shown stale, which does no harm: the switch back to graphics
    // repaints, and so copies, every row.
    if (graphics) {
      const size_t start = size_t(y) * SCREEN_WIDTH;
      std::memcpy(frame.shown.data() + start, gfx_framebuffer() + start, SCREEN_WIDTH);
    }
  }
  if (frame.whole) {
    // The whole surface goes out, since send_rows would leave out the freshly blackened margins.
    SDL_UpdateWindowSurface(window);
  } else {
    send_rows(window, surface, layout, changed);
  }
  frame.whole = false;
  return true;
}

// A fresh Frame has whole set, so the first draw in a new window compares nothing and paints all
// rows.
void frame_forget() { frame = Frame{}; }
