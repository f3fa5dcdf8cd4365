// SDL2 backend: the program in a desktop window, driven by the host mouse.
// Implemented:
//  - a window that needs a display: SDL's windowless video drivers are
//    taken only when SDL_VIDEODRIVER asks for them
//  - resizable window "Tonquirl Demo" with the program's icon, at start the
//    largest whole scale of 640x480 that fits the display's usable area,
//    never smaller than 640x480; the picture at a whole scale, centred, drawn
//    without a renderer (sdl2_window.cpp, sdl2_frame.cpp); F11 and Alt+Return
//    switch fullscreen on and off
//  - mouse: left and right button in the picture, the margins ignored
//    (platform/picture_pointer.h); one button change per poll so that even
//    a quick click is seen pressed; the host's pointer over the margins
//  - keys, dropped files and the wheel go to the program's queue
//    (platform/input.h); a key held down repeats only where repeating
//    means something (the arrows); the wheel counts over the picture only,
//    its notches the way the user turned them even with natural scrolling
//  - idle polls and key waits sleep on the event queue without a time-out;
//    only while a sound plays (its bar moves) do they wake every few
//    milliseconds, and frames are then presented at most 30 times a second
//  - SIGTERM, SIGINT and SIGHUP wake the wait as a close (sdl2_wake.cpp)
//  - closing the window is told to the next poll, once for every close (the
//    program may stay, for its unsaved changes), and ends a key wait
//  - audio out tried once at start; without it the reason goes to standard
//    error and the program runs silent (sdl2_audio.cpp)
//  - sound in from the default capture device while a recording runs
//    (sdl2_capture.cpp)
//  - console output to standard error
// The machine is emulated as having a card without jumpers on line 5 (it
// answers at whichever base the title screen picks), a VGA adapter and a
// mouse driver.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "platform/picture_pointer.h"
#include "platform/sdl2/sdl2_audio.h"
#include "platform/sdl2/sdl2_wake.h"
#include "platform/sdl2/sdl2_window.h"
#include "platform/start_folder.h"

namespace {

// While a sound plays, the play bar moves one step a poll; the wait between
// polls paces it.
constexpr int PLAYING_WAIT_MS = 5;
constexpr int FRAMES_PER_SECOND = 60;
// The play bar looks the same at half the frames, at half the cost.
constexpr int PLAYING_FRAMES_PER_SECOND = 30;

// Drivers that open no window anyone could see or click.
constexpr const char* WINDOWLESS_DRIVERS[] = {"offscreen", "dummy", "evdev"};

PicturePointer pointer;
bool host_pointer_shown = false;
bool close_asked = false;

bool same_name(const std::string& first, const char* second) { return SDL_strcasecmp(first.c_str(), second) == 0; }

// SDL_VIDEODRIVER may name one driver or a list separated by commas.
bool driver_asked_for(const char* driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked == nullptr) return false;
  std::string list = asked;
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    if (same_name(list.substr(start, comma - start), driver)) return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

// Without a display SDL falls back to a driver that draws into memory: the
// program would run unseen for ever.
bool windowless_unasked() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  for (const char* windowless : WINDOWLESS_DRIVERS)
    if (same_name(windowless, driver)) return !driver_asked_for(driver);
  return false;
}

void report_windowless() {
  const char* display = std::getenv("DISPLAY");
  std::string where = display == nullptr ? "DISPLAY is not set" : std::string("DISPLAY is ") + display;
  std::fprintf(stderr, "cannot open a window: no display could be opened (%s); SDL offers only its %s video driver\n",
               where.c_str(), SDL_GetCurrentVideoDriver());
}

// The host's own pointer shows only where the program's does not.
void show_host_pointer() {
  if (host_pointer_shown == !pointer.over_picture) return;
  host_pointer_shown = !pointer.over_picture;
  SDL_ShowCursor(host_pointer_shown ? SDL_ENABLE : SDL_DISABLE);
}

uint16_t button_bit(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return MOUSE_LEFT;
  if (button == SDL_BUTTON_RIGHT) return MOUSE_RIGHT;
  return 0;
}

// After a resize the picture moved under the host pointer.
void pointer_after_resize() {
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  if (SDL_GetMouseFocus() != nullptr) pointer_moved(&pointer, window_layout(), x, y);
  show_host_pointer();
}

struct KeyOfSdl {
  SDL_Keycode sdl;
  KeyCode key;
};

constexpr KeyOfSdl NAMED_KEYS[] = {
    {SDLK_ESCAPE, KEY_ESCAPE},
    {SDLK_RETURN, KEY_RETURN},
    {SDLK_KP_ENTER, KEY_RETURN},
    {SDLK_SPACE, KEY_SPACE},
    {SDLK_UP, KEY_UP},
    {SDLK_DOWN, KEY_DOWN},
    {SDLK_PAGEUP, KEY_PAGE_UP},
    {SDLK_PAGEDOWN, KEY_PAGE_DOWN},
    {SDLK_F1, KEY_F1},
    {SDLK_LEFT, KEY_LEFT},
    {SDLK_RIGHT, KEY_RIGHT},
    {SDLK_HOME, KEY_HOME},
    {SDLK_END, KEY_END},
    {SDLK_PLUS, KEY_PLUS},
    {SDLK_KP_PLUS, KEY_PLUS},
    {SDLK_MINUS, KEY_MINUS},
    {SDLK_KP_MINUS, KEY_MINUS},
    // The plus key of a US layout, typed with Shift.
    {SDLK_EQUALS, KEY_PLUS},
};

KeyCode key_of(SDL_Keycode sdl) {
  if (sdl >= SDLK_a && sdl <= SDLK_z) return static_cast<KeyCode>(KEY_A + (sdl - SDLK_a));
  for (const KeyOfSdl& named : NAMED_KEYS)
    if (named.sdl == sdl) return named.key;
  return KEY_NONE;
}

uint8_t modifiers_of(Uint16 sdl) {
  uint8_t modifiers = MODIFIER_NONE;
  if (sdl & KMOD_CTRL) modifiers |= MODIFIER_CTRL;
  if (sdl & KMOD_SHIFT) modifiers |= MODIFIER_SHIFT;
  if (sdl & KMOD_ALT) modifiers |= MODIFIER_ALT;
  if (sdl & KMOD_GUI) modifiers |= MODIFIER_SUPER;
  return modifiers;
}

// Only moving through a list or a marker along the wave gains from a held
// key; a held Space or Ctrl+Z would start and stop or undo step after step.
// A held Left or Right in the file dialog stops at the last format.
bool repeats(KeyCode key) {
  return key == KEY_UP || key == KEY_DOWN || key == KEY_PAGE_UP || key == KEY_PAGE_DOWN || key == KEY_LEFT ||
         key == KEY_RIGHT;
}

// The window's own keys, which the program never sees.
bool toggles_fullscreen(const SDL_Keysym& key) {
  if (key.sym == SDLK_F11) return true;
  return (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
}

void take_key(const SDL_KeyboardEvent& event) {
  if (toggles_fullscreen(event.keysym)) {
    if (event.repeat == 0) window_toggle_fullscreen();
    return;
  }
  const KeyCode key = key_of(event.keysym.sym);
  if (key == KEY_NONE || (event.repeat != 0 && !repeats(key))) return;
  input_push_key({key, modifiers_of(event.keysym.mod)});
}

// Natural scrolling turns SDL's figures round; the program counts the
// notches as the hand turned them.
void take_wheel(const SDL_MouseWheelEvent& event) {
  const int flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
  int x = 0, y = 0;
  if (!picture_pixel_at(window_layout(), event.mouseX, event.mouseY, &x, &y)) return;
  const uint8_t modifiers = modifiers_of(static_cast<Uint16>(SDL_GetModState()));
  input_push_wheel({x, y, event.y * flip, false, modifiers});
  input_push_wheel({x, y, event.x * flip, true, modifiers});
}

void take_drop(SDL_DropEvent& event) {
  if (event.type == SDL_DROPFILE && event.file != nullptr) input_push_drop(event.file);
  SDL_free(event.file);
}

// Takes one event into the mouse state or the program's queue; true when a
// button went up or down. A dropped text is freed and forgotten.
bool take_event(SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: close_asked = true; return false;
    case SDL_KEYDOWN: take_key(event.key); return false;
    case SDL_DROPFILE:
    case SDL_DROPTEXT: take_drop(event.drop); return false;
    case SDL_MOUSEWHEEL: take_wheel(event.wheel); return false;
    case SDL_MOUSEMOTION:
      pointer_moved(&pointer, window_layout(), event.motion.x, event.motion.y);
      show_host_pointer();
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint16_t bit = button_bit(event.button.button);
      const bool changed = event.type == SDL_MOUSEBUTTONDOWN
                               ? pointer_pressed(&pointer, window_layout(), event.button.x, event.button.y, bit)
                               : pointer_released(&pointer, window_layout(), event.button.x, event.button.y, bit);
      show_host_pointer();
      return changed;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        pointer_left(&pointer);
      } else {
        window_changed();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) pointer_after_resize();
      }
      return false;
    default: return false;
  }
}

// Presents what is due and answers how long to wait for the next event: no
// longer than until a frame held back is due, a few milliseconds while a
// sound plays or a recording runs, else for ever (-1).
int present_and_wait_time() {
  const bool playing = sdl2_audio_device_open() || sdl2_capture_device_open();
  const int frame_due = window_present_if_due(pointer, playing ? PLAYING_FRAMES_PER_SECOND : FRAMES_PER_SECOND);
  if (!playing) return frame_due;
  return frame_due < 0 ? PLAYING_WAIT_MS : std::min(frame_due, PLAYING_WAIT_MS);
}

}  // namespace

int backend_program_arguments_start(int argc) { return argc < 1 ? argc : 1; }

bool backend_init(int /*argc*/, char** /*argv*/, BackendSetup* setup) {
  *setup = BackendSetup{};
  setup->card_has_jumpers = false;
  // Before SDL, which may take the launcher's startup token for itself.
  setup->started_by_desktop = started_by_desktop(start_facts_of_this_process());
  wake_on_end_signals_prepare();
  // An editor waiting for a click is no reason to keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return false;
  }
  if (windowless_unasked()) {
    report_windowless();
    SDL_Quit();
    return false;
  }
  if (!wake_on_end_signals_start() || !window_open()) {
    std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
    backend_shutdown();
    return false;
  }
  if (!sdl2_audio_probe()) {
    std::fprintf(stderr, "sound is off: %s\n", SDL_GetError());
    setup->audio_present = false;
  }
  return true;
}

void backend_shutdown() {
  backend_capture_stop();
  backend_audio_stop();
  window_close();
  pointer = PicturePointer{};
  host_pointer_shown = false;
  close_asked = false;
  SDL_Quit();
}

BackendMouse backend_mouse_poll() {
  sdl2_audio_close_when_done();
  bool any_event = false;
  SDL_Event event;
  while (!close_asked && SDL_PollEvent(&event)) {
    any_event = true;
    if (take_event(event)) break;  // later events wait for the next poll
  }
  const int wait = present_and_wait_time();
  if (!any_event && !close_asked) SDL_WaitEventTimeout(nullptr, wait);
  const BackendClose close = close_asked ? BACKEND_CLOSE_ASKED : BACKEND_OPEN;
  close_asked = false;
  return BackendMouse{pointer.buttons, pointer.x, pointer.y, close};
}

void backend_wait_key() {
  while (!close_asked) {
    sdl2_audio_close_when_done();
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, present_and_wait_time())) continue;
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0) return;
    take_event(event);
  }
}

void backend_screen_changed() { window_text_changed(); }

void backend_present_now() {
  SDL_PumpEvents();
  window_present_now(pointer);
}

void backend_console_write(const char* utf8) {
  std::fputs(utf8, stderr);
  std::fflush(stderr);
}
