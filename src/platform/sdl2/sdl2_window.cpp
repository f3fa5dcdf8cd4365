#include "platform/sdl2/sdl2_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/sdl2/sdl2_frame.h"
#include "window_icon.h"

namespace {

// Each of the icon's pixels a square of this many, as the package's 48x48.
constexpr int ICON_SCALE = 3;

struct Window {
  SDL_Window* window = nullptr;

  // What the window shows now.
  bool presented = false;
  uint64_t shown_generation = 0;
  bool shown_graphics = false;
  bool shown_pointer = false;
  int shown_x = 0, shown_y = 0;
  Uint64 last_present = 0;
  bool text_changed = true;
  bool window_changed = true;
};

Window display;

bool pointer_shown(const PicturePointer& pointer) {
  return gfx_in_graphics_mode() && mouse_visible() && pointer_drawn(pointer);
}

bool screen_dirty(const PicturePointer& pointer) {
  if (!display.presented || display.window_changed) return true;
  bool graphics = gfx_in_graphics_mode();
  if (graphics != display.shown_graphics) return true;
  if (!graphics) return display.text_changed;
  bool shown = pointer_shown(pointer);
  if (gfx_generation() != display.shown_generation || shown != display.shown_pointer) return true;
  return shown && (pointer.x != display.shown_x || pointer.y != display.shown_y);
}

void present(const PicturePointer& pointer) {
  const bool shown = pointer_shown(pointer);
  if (display.window_changed || display.shown_graphics != gfx_in_graphics_mode()) frame_invalidate();
  if (!frame_draw(display.window, shown, pointer.x, pointer.y)) return;
  display.presented = true;
  display.shown_generation = gfx_generation();
  display.shown_graphics = gfx_in_graphics_mode();
  display.shown_pointer = shown;
  display.shown_x = pointer.x;
  display.shown_y = pointer.y;
  display.text_changed = false;
  display.window_changed = false;
  display.last_present = SDL_GetPerformanceCounter();
}

// The largest whole scale whose window, with the frame the window manager
// puts around it where that is known already, fits the usable area of the
// display (without panels and docks).
int scale_that_fits(SDL_Window* window, SDL_Rect* usable) {
  const int display_index = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetDisplayUsableBounds(display_index, usable) != 0 && SDL_GetDisplayBounds(display_index, usable) != 0)
    return 1;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  usable->y += top;
  usable->w -= left + right;
  usable->h -= top + bottom;
  return picture_layout(usable->w, usable->h).scale;
}

// Sized and placed in the middle of the usable area before it is shown, so
// that it opens once where it stays.
void size_to_display(SDL_Window* window) {
  SDL_Rect usable{};
  const int scale = scale_that_fits(window, &usable);
  const int width = SCREEN_WIDTH * scale, height = SCREEN_HEIGHT * scale;
  SDL_SetWindowSize(window, width, height);
  if (usable.w > 0 && usable.h > 0)
    SDL_SetWindowPosition(window, usable.x + std::max(0, (usable.w - width) / 2),
                          usable.y + std::max(0, (usable.h - height) / 2));
}

void give_icon(SDL_Window* window) {
  constexpr int size = WINDOW_ICON_SIZE * ICON_SCALE;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;  // a window without its icon still works
  for (int y = 0; y < size; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + size_t(y) * icon->pitch);
    for (int x = 0; x < size; ++x) {
      uint8_t rgb[3];
      gfx_palette_rgb(WINDOW_ICON_COLOURS[(y / ICON_SCALE) * WINDOW_ICON_SIZE + x / ICON_SCALE], rgb);
      row[x] = 0xFF000000u | uint32_t(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
    }
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

bool window_open() {
  // X11 hands the window's pixels to the display in shared memory; SDL's
  // default would draw them through OpenGL, which without a GPU means a
  // software rasteriser that costs far more memory, start-up and CPU. The
  // environment's SDL_FRAMEBUFFER_ACCELERATION still decides.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  display.window = SDL_CreateWindow("Tonquirl Demo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                                    SCREEN_HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (display.window == nullptr) return false;
  // The surface first: one drawn through OpenGL replaces the window it is
  // given by a new one, which would forget a size and place set before,
  // and a window shown before would blink, its clicks lost with it.
  if (SDL_GetWindowSurface(display.window) == nullptr) return false;
  SDL_SetWindowMinimumSize(display.window, SCREEN_WIDTH, SCREEN_HEIGHT);
  size_to_display(display.window);
  give_icon(display.window);
  // The program draws its own pointer over the picture; the host's would
  // stand beside it. It comes back over the margins.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_ShowWindow(display.window);
  return true;
}

void window_close() {
  frame_forget();
  if (display.window != nullptr) SDL_DestroyWindow(display.window);
  display = Window{};
}

PictureLayout window_layout() {
  int width = SCREEN_WIDTH, height = SCREEN_HEIGHT;
  if (display.window != nullptr) SDL_GetWindowSize(display.window, &width, &height);
  return picture_layout(width, height);
}

void window_changed() {
  display.window_changed = true;
  if (display.window == nullptr) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(display.window, &width, &height);
  if (width < SCREEN_WIDTH || height < SCREEN_HEIGHT)
    SDL_SetWindowSize(display.window, std::max(width, SCREEN_WIDTH), std::max(height, SCREEN_HEIGHT));
}

void window_text_changed() { display.text_changed = true; }

void window_toggle_fullscreen() {
  if (display.window == nullptr) return;
  const bool full = (SDL_GetWindowFlags(display.window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(display.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  window_changed();
}

int window_present_if_due(const PicturePointer& pointer, int frames_per_second) {
  if (display.window == nullptr || !screen_dirty(pointer)) return -1;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 frame_ticks = frequency / Uint64(frames_per_second);
  const Uint64 elapsed = SDL_GetPerformanceCounter() - display.last_present;
  if (display.presented && elapsed < frame_ticks) return int((frame_ticks - elapsed) * 1000 / frequency) + 1;
  present(pointer);
  return -1;
}

void window_present_now(const PicturePointer& pointer) {
  if (display.window != nullptr && screen_dirty(pointer)) present(pointer);
}
