// SDL2 backend: the program in a desktop window, driven by the host mouse.
// Implemented:
//  - resizable window "Tonquirl Demo", 1280x960 at start, 640x480 logical
//    size with integer, nearest-neighbour scaling
//  - graphics mode: the framebuffer in the adapter's palette, the arrow
//    pointer drawn over it while the driver shows it
//  - text mode: the 80x25 text screen, light grey on black
//  - presents at most 60 times a second, and only after something changed
//  - mouse: position in 640x480 (clamped), left and right button; one button
//    change per poll so that even a quick click is seen pressed
//  - idle polls and key waits sleep on the event queue
//  - closing the window counts as closed for every later poll and key wait
//  - console output to standard error (audio: sdl2_audio.cpp)
// The machine is emulated as having a card at 0x220 on line 5, a VGA
// adapter and a mouse driver.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/screen_image.h"

namespace {

constexpr int WINDOW_SCALE = 2;
// Long enough to leave the core alone, short enough for the pointer to follow.
constexpr Uint32 IDLE_WAIT_MS = 5;
constexpr int FRAMES_PER_SECOND = 60;

// The classic arrow; the hot spot is the tip at the top left.
// 'X' black outline, 'W' white body, '.' transparent.
constexpr const char* POINTER_SHAPE[] = {
    "X..........", "XX.........", "XWX........", "XWWX.......", "XWWWX......", "XWWWWX.....",
    "XWWWWWX....", "XWWWWWWX...", "XWWWWWWWX..", "XWWWWWWWWX.", "XWWWWWXXXXX", "XWWXWWX....",
    "XWX.XWWX...", "XX..XWWX...", "X....XWWX..", ".....XWWX..", "......XX...",
};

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

  // The host mouse as the program sees it.
  uint16_t buttons = 0;
  int x = 0, y = 0;
  bool closed = false;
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

bool pointer_shown() { return gfx_in_graphics_mode() && mouse_visible(); }

bool screen_dirty() {
  if (!display.presented || display.window_changed) return true;
  bool graphics = gfx_in_graphics_mode();
  if (graphics != display.shown_graphics) return true;
  if (!graphics) return display.text_changed;
  bool pointer = mouse_visible();
  if (gfx_generation() != display.shown_generation || pointer != display.shown_pointer) return true;
  return pointer && (display.x != display.shown_x || display.y != display.shown_y);
}

void present() {
  screen_render_rgb(display.rgb.data());
  bool pointer = pointer_shown();
  if (pointer) draw_pointer(display.rgb.data(), display.x, display.y);
  SDL_UpdateTexture(display.texture, nullptr, display.rgb.data(), SCREEN_WIDTH * 3);
  SDL_SetRenderDrawColor(display.renderer, 0, 0, 0, 255);
  SDL_RenderClear(display.renderer);
  SDL_RenderCopy(display.renderer, display.texture, nullptr, nullptr);
  SDL_RenderPresent(display.renderer);

  display.presented = true;
  display.shown_generation = gfx_generation();
  display.shown_graphics = gfx_in_graphics_mode();
  display.shown_pointer = pointer;
  display.shown_x = display.x;
  display.shown_y = display.y;
  display.text_changed = false;
  display.window_changed = false;
  display.last_present = SDL_GetPerformanceCounter();
}

void present_if_due() {
  if (!screen_dirty()) return;
  Uint64 elapsed = SDL_GetPerformanceCounter() - display.last_present;
  if (display.presented && elapsed * FRAMES_PER_SECOND < SDL_GetPerformanceFrequency()) return;
  present();
}

void set_position(int x, int y) {
  display.x = std::clamp(x, 0, SCREEN_WIDTH - 1);
  display.y = std::clamp(y, 0, SCREEN_HEIGHT - 1);
}

uint16_t button_bit(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return MOUSE_LEFT;
  if (button == SDL_BUTTON_RIGHT) return MOUSE_RIGHT;
  return 0;
}

// Takes one event into the mouse state; true when a button went up or down.
// Event coordinates arrive already in the renderer's logical 640x480.
bool take_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      display.closed = true;
      return false;
    case SDL_MOUSEMOTION:
      set_position(event.motion.x, event.motion.y);
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint16_t bit = button_bit(event.button.button);
      set_position(event.button.x, event.button.y);
      if (bit == 0) return false;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        display.buttons |= bit;
      } else {
        display.buttons &= uint16_t(~bit);
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      display.window_changed = true;
      return false;
    default:
      return false;
  }
}

bool open_window() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  display.window = SDL_CreateWindow("Tonquirl Demo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    SCREEN_WIDTH * WINDOW_SCALE, SCREEN_HEIGHT * WINDOW_SCALE,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (display.window == nullptr) return false;
  display.renderer = SDL_CreateRenderer(display.window, -1, 0);
  if (display.renderer == nullptr) display.renderer = SDL_CreateRenderer(display.window, -1, SDL_RENDERER_SOFTWARE);
  if (display.renderer == nullptr) return false;
  SDL_RenderSetLogicalSize(display.renderer, SCREEN_WIDTH, SCREEN_HEIGHT);
  SDL_RenderSetIntegerScale(display.renderer, SDL_TRUE);
  display.texture = SDL_CreateTexture(display.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                      SCREEN_WIDTH, SCREEN_HEIGHT);
  if (display.texture == nullptr) return false;
  SDL_SetTextureScaleMode(display.texture, SDL_ScaleModeNearest);
  // The program draws its own pointer; the host's would stand beside it.
  SDL_ShowCursor(SDL_DISABLE);
  display.rgb.assign(SCREEN_RGB_BYTES, 0);
  // Shown only now: an OpenGL renderer replaces the window it is given by a
  // new one, and a window shown before that would blink, and clicks on it
  // would be lost with it.
  SDL_ShowWindow(display.window);
  return true;
}

}  // namespace

bool backend_init(int /*argc*/, char** /*argv*/, BackendSetup* setup) {
  *setup = BackendSetup{};
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
    return false;
  }
  if (!open_window()) {
    std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
    backend_shutdown();
    return false;
  }
  return true;
}

void backend_shutdown() {
  backend_audio_stop();
  if (display.texture != nullptr) SDL_DestroyTexture(display.texture);
  if (display.renderer != nullptr) SDL_DestroyRenderer(display.renderer);
  if (display.window != nullptr) SDL_DestroyWindow(display.window);
  display = Window{};
  SDL_Quit();
}

BackendMouse backend_mouse_poll() {
  bool any_event = false;
  SDL_Event event;
  while (!display.closed && SDL_PollEvent(&event)) {
    any_event = true;
    if (take_event(event)) break;  // later events wait for the next poll
  }
  present_if_due();
  if (!any_event && !display.closed) SDL_WaitEventTimeout(nullptr, int(IDLE_WAIT_MS));
  return BackendMouse{display.buttons, display.x, display.y, display.closed};
}

void backend_wait_key() {
  while (!display.closed) {
    present_if_due();
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, int(IDLE_WAIT_MS))) continue;
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) return;
    take_event(event);
  }
}

void backend_screen_changed() { display.text_changed = true; }

void backend_present_now() {
  if (display.renderer == nullptr) return;
  SDL_PumpEvents();
  if (screen_dirty()) present();
}

void backend_console_write(const char* utf8) {
  std::fputs(utf8, stderr);
  std::fflush(stderr);
}
