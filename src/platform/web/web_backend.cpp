// Browser backend: the program in a web page, compiled by emscripten.
// Implemented:
//  - the picture on a 640x480 <canvas>; the page scales it by whole numbers
//    with crisp pixels (page.js)
//  - graphics mode: the framebuffer in the adapter's palette; text mode: the
//    80x25 text screen, light grey on black
//  - the arrow pointer on a layer of its own over the canvas while the driver
//    shows it, so the canvas holds exactly the picture
//  - presents at most 60 times a second, and only after something changed;
//    a present before a long piece of work yields so the browser shows it
//  - mouse: the page maps events onto the picture (presses outside it are
//    ignored, a drag that leaves it keeps its last inside position); one
//    button change per poll so that even a quick click is seen pressed
//  - every poll yields to the browser (asyncify); an idle poll waits a few
//    milliseconds, as the desktop's does on its event queue
//  - files: one dropped on the picture is queued as a drop; files that came
//    into the start folder make an open file dialog list it again
//  - keys and the wheel: the page queues the program's keys and the wheel's
//    notches over the picture (page.js) and each poll hands them to the
//    input queue; key waits yield until any key is pressed
//  - audio pulled on every poll and played by an AudioWorklet (web_audio.cpp)
//  - a page is never closed under the program: polls never report closed
//  - console output to the browser's console
// The machine is emulated as having a card without jumpers on line 5 (it
// answers at whichever base the title screen picks), a VGA adapter and a
// mouse driver. Files: the page mounts the start folder (kept in the
// browser) and makes it the current folder before main runs.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "platform/pointer_shape.h"
#include "platform/screen_image.h"
#include "platform/web/web_page.h"

namespace {

constexpr unsigned IDLE_WAIT_MS = 5;
constexpr double FRAME_MS = 1000.0 / 60;

// A queued mouse change from the page: x in bits 0-9, y in 10-18, the
// buttons (1 left, 2 right) in 19-20, bit 21 set for a pure move.
constexpr int EVENT_Y_SHIFT = 10;
constexpr int EVENT_BUTTON_SHIFT = 19;
constexpr int EVENT_MOVE_BIT = 1 << 21;
// A queued turn of the wheel: x in bits 0-9, y in 10-18, bit 19 set for a
// sideways wheel, the modifiers in 20-23, the notches + 64 in 24-30.
constexpr int WHEEL_SIDEWAYS_BIT = 1 << 19;
constexpr int WHEEL_MODIFIER_SHIFT = 20;
constexpr int WHEEL_NOTCH_SHIFT = 24;
constexpr int WHEEL_NOTCH_BIAS = 64;

struct Page {
  std::vector<uint8_t> rgb;
  std::vector<uint8_t> rgba;

  // What the page shows now.
  bool presented = false;
  uint64_t shown_generation = 0;
  bool shown_graphics = false;
  bool shown_pointer = false;
  int shown_x = -1, shown_y = -1;
  double last_present = 0;
  bool text_changed = true;

  // The mouse as the program sees it.
  uint16_t buttons = 0;
  int x = 0, y = 0;

  // For the page's figures: when the program last got control back from a
  // wait, and how long it has waited since inside presents.
  double resumed_at = 0;
  double waited_since = 0;
};

Page page;

bool screen_dirty() {
  if (!page.presented) return true;
  bool graphics = gfx_in_graphics_mode();
  if (graphics != page.shown_graphics) return true;
  if (!graphics) return page.text_changed;
  return gfx_generation() != page.shown_generation;
}

void present() {
  screen_render_rgb(page.rgb.data());
  for (size_t pixel = 0; pixel < size_t{SCREEN_WIDTH} * SCREEN_HEIGHT; ++pixel) {
    std::memcpy(&page.rgba[pixel * 4], &page.rgb[pixel * 3], 3);
    page.rgba[pixel * 4 + 3] = 0xFF;
  }
  tonquirl_page_draw(page.rgba.data());
  page.presented = true;
  page.shown_generation = gfx_generation();
  page.shown_graphics = gfx_in_graphics_mode();
  page.text_changed = false;
  page.last_present = emscripten_get_now();
}

void show_pointer() {
  bool shown = gfx_in_graphics_mode() && mouse_visible();
  if (shown == page.shown_pointer && page.x == page.shown_x && page.y == page.shown_y) return;
  tonquirl_page_pointer(shown, page.x, page.y);
  page.shown_pointer = shown;
  page.shown_x = page.x;
  page.shown_y = page.y;
}

void present_if_due() {
  show_pointer();
  if (!screen_dirty()) return;
  if (page.presented && emscripten_get_now() - page.last_present < FRAME_MS) return;
  present();
}

// Takes queued mouse changes up to the first button change; false when the
// page had nothing queued.
bool take_mouse_events() {
  bool any = false;
  for (int event = tonquirl_page_take_mouse(); event >= 0; event = tonquirl_page_take_mouse()) {
    any = true;
    page.x = event & 0x3FF;
    page.y = (event >> EVENT_Y_SHIFT) & 0x1FF;
    page.buttons = static_cast<uint16_t>((event >> EVENT_BUTTON_SHIFT) & 3);
    if (!(event & EVENT_MOVE_BIT)) break;  // later changes wait for the next poll
  }
  return any;
}

bool take_key_events() {
  bool any = false;
  for (int stroke = tonquirl_page_take_stroke(); stroke >= 0; stroke = tonquirl_page_take_stroke()) {
    any = true;
    input_push_key({static_cast<KeyCode>(stroke & 0xFF), static_cast<uint8_t>(stroke >> 8)});
  }
  return any;
}

bool take_wheel_events() {
  bool any = false;
  for (int turn = tonquirl_page_take_wheel(); turn >= 0; turn = tonquirl_page_take_wheel()) {
    any = true;
    input_push_wheel({turn & 0x3FF, (turn >> EVENT_Y_SHIFT) & 0x1FF,
                      ((turn >> WHEEL_NOTCH_SHIFT) & 0x7F) - WHEEL_NOTCH_BIAS, (turn & WHEEL_SIDEWAYS_BIT) != 0,
                      static_cast<uint8_t>((turn >> WHEEL_MODIFIER_SHIFT) & 0xF)});
  }
  return any;
}

// A file dropped on the picture is loaded as the desktop loads one dropped
// on its window; any file that came into the start folder shows in an open
// file dialog.
bool take_file_events() {
  if (tonquirl_page_take_folder_change()) dos_note_outside_change();
  bool any = false;
  char path[4096];
  for (int length = tonquirl_page_take_drop(path, sizeof path); length >= 0;
       length = tonquirl_page_take_drop(path, sizeof path)) {
    any = true;
    if (length < static_cast<int>(sizeof path)) input_push_drop(path);
  }
  return any;
}

// Hands control to the browser for `milliseconds` (0: just one turn of its
// event loop), keeping the time out of the program's working figures.
void yield_to_browser(unsigned milliseconds) {
  double before = emscripten_get_now();
  emscripten_sleep(milliseconds);
  page.waited_since += emscripten_get_now() - before;
}

void report_work() {
  double now = emscripten_get_now();
  tonquirl_page_polled(now - page.resumed_at - page.waited_since);
}

void start_waiting_clock() {
  page.resumed_at = emscripten_get_now();
  page.waited_since = 0;
}

void hand_over_pointer_shape() {
  std::vector<uint8_t> rgba(size_t{POINTER_WIDTH} * POINTER_HEIGHT * 4, 0);
  for (int row = 0; row < POINTER_HEIGHT; ++row)
    for (int column = 0; column < POINTER_WIDTH; ++column) {
      char shade = POINTER_SHAPE[row][column];
      if (shade == '.') continue;
      uint8_t* pixel = &rgba[(size_t(row) * POINTER_WIDTH + column) * 4];
      std::memset(pixel, shade == 'W' ? 0xFF : 0x00, 3);
      pixel[3] = 0xFF;
    }
  tonquirl_page_pointer_shape(rgba.data(), POINTER_WIDTH, POINTER_HEIGHT);
}

// The last picture stays on the page once the program has ended.
void present_at_exit() {
  if (screen_dirty()) present();
  tonquirl_page_pointer(0, 0, 0);
}

}  // namespace

// A page has no command line; emscripten passes the program's name alone.
int backend_program_arguments_start(int argc) { return argc < 1 ? argc : 1; }

bool backend_init(int /*argc*/, char** /*argv*/, BackendSetup* setup) {
  // Emscripten starts with a mask of 0777: a file saved under a new name
  // would get no permissions at all, and the page could not read it back
  // to hand it over. A shell's usual mask instead.
  umask(022);
  *setup = BackendSetup{};
  setup->card_has_jumpers = false;
  page = Page{};
  page.rgb.assign(SCREEN_RGB_BYTES, 0);
  page.rgba.assign(size_t{SCREEN_WIDTH} * SCREEN_HEIGHT * 4, 0);
  hand_over_pointer_shape();
  std::atexit(present_at_exit);
  start_waiting_clock();
  return true;
}

void backend_shutdown() { backend_audio_stop(); }

BackendMouse backend_mouse_poll() {
  report_work();
  web_audio_pump();
  bool any_event = take_mouse_events();
  any_event = take_key_events() || any_event;
  any_event = take_wheel_events() || any_event;
  any_event = take_file_events() || any_event;
  present_if_due();
  yield_to_browser(any_event ? 0 : IDLE_WAIT_MS);
  start_waiting_clock();
  return BackendMouse{page.buttons, page.x, page.y, BACKEND_OPEN};
}

void backend_wait_key() {
  tonquirl_page_take_key();  // only a press from now on counts
  for (;;) {
    present_if_due();
    yield_to_browser(IDLE_WAIT_MS);
    if (tonquirl_page_take_key()) break;
  }
  start_waiting_clock();
}

void backend_screen_changed() { page.text_changed = true; }

void backend_present_now() {
  if (!screen_dirty()) return;
  present();
  yield_to_browser(0);
}

void backend_console_write(const char* utf8) {
  std::fputs(utf8, stdout);
  std::fflush(stdout);
}
