#include "platform/sdl2/sdl2_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/pointer_shape.h"
#include "platform/screen_image.h"

namespace {

constexpr int WINDOW_SCALE = 2;
constexpr int FRAMES_PER_SECOND = 60;

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<uint8_t> rgb;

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

void draw_pointer(uint8_t* rgb, int tip_x, int tip_y) {
  for (int row = 0; row < int(std::size(POINTER_SHAPE)); ++row) {
    int y = tip_y + row;
    if (y >= SCREEN_HEIGHT) break;
    for (int column = 0; POINTER_SHAPE[row][column] != '\0'; ++column) {
      int x = tip_x + column;
      char shade = POINTER_SHAPE[row][column];
      if (x >= SCREEN_WIDTH || shade == '.') continue;
      std::memset(rgb + (size_t(y) * SCREEN_WIDTH + x) * 3, shade == 'W' ? 0xFF : 0x00, 3);
    }
  }
}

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
  screen_render_rgb(display.rgb.data());
  bool shown = pointer_shown(pointer);
  if (shown) draw_pointer(display.rgb.data(), pointer.x, pointer.y);
  SDL_UpdateTexture(display.texture, nullptr, display.rgb.data(), SCREEN_WIDTH * 3);
  SDL_SetRenderDrawColor(display.renderer, 0, 0, 0, 255);
  SDL_RenderClear(display.renderer);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(display.renderer, &width, &height);
  const PictureLayout layout = picture_layout(width, height);
  const SDL_Rect picture{layout.left, layout.top, SCREEN_WIDTH * layout.scale, SCREEN_HEIGHT * layout.scale};
  SDL_RenderCopy(display.renderer, display.texture, nullptr, &picture);
  SDL_RenderPresent(display.renderer);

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

}  // namespace

bool window_open() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  display.window = SDL_CreateWindow("Tonquirl Demo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    SCREEN_WIDTH * WINDOW_SCALE, SCREEN_HEIGHT * WINDOW_SCALE,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (display.window == nullptr) return false;
  SDL_SetWindowMinimumSize(display.window, SCREEN_WIDTH, SCREEN_HEIGHT);
  display.renderer = SDL_CreateRenderer(display.window, -1, 0);
  if (display.renderer == nullptr) display.renderer = SDL_CreateRenderer(display.window, -1, SDL_RENDERER_SOFTWARE);
  if (display.renderer == nullptr) return false;
  display.texture = SDL_CreateTexture(display.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                      SCREEN_WIDTH, SCREEN_HEIGHT);
  if (display.texture == nullptr) return false;
  SDL_SetTextureScaleMode(display.texture, SDL_ScaleModeNearest);
  // The program draws its own pointer over the picture; the host's would
  // stand beside it. It comes back over the margins.
  SDL_ShowCursor(SDL_DISABLE);
  display.rgb.assign(SCREEN_RGB_BYTES, 0);
  // Shown only now: an OpenGL renderer replaces the window it is given by a
  // new one, and a window shown before that would blink, and clicks on it
  // would be lost with it.
  SDL_ShowWindow(display.window);
  return true;
}

void window_close() {
  if (display.texture != nullptr) SDL_DestroyTexture(display.texture);
  if (display.renderer != nullptr) SDL_DestroyRenderer(display.renderer);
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

void window_present_if_due(const PicturePointer& pointer) {
  if (!screen_dirty(pointer)) return;
  Uint64 elapsed = SDL_GetPerformanceCounter() - display.last_present;
  if (display.presented && elapsed * FRAMES_PER_SECOND < SDL_GetPerformanceFrequency()) return;
  present(pointer);
}

void window_present_now(const PicturePointer& pointer) {
  if (display.renderer == nullptr) return;
  if (screen_dirty(pointer)) present(pointer);
}
