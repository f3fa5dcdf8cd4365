// What each backend (sdl2, headless) provides to the rest of platform/.
// Nothing outside platform/ includes this.
#pragma once
#include <cstdint>
#include "platform/audio.h"

struct BackendSetup {
  bool vga_present = true;
  bool mouse_present = true;
  bool card_present = true;
  bool audio_present = true;  // a backend without it has said why
  // Started by the desktop rather than a shell (start_folder.h): the program
  // then works in the user's music folder or home, not the current folder.
  bool started_by_desktop = false;
  // Jumpers put a card at card_base. Without them (the desktop's and the
  // browser's card: a PC of today has no jumper to set) the card answers at
  // whichever base the title screen picks (platform_card_choose).
  bool card_has_jumpers = true;
  uint16_t card_base = 0x220;
  int card_irq = 5;
  // The language the backend asks for ("de", "en"), over the environment's
  // and --lang (the runner's `lang` line); "" leaves them be.
  char language[3] = "";
};

// Where the program's own arguments start on the command line: the
// backend's come first (the headless runner's SCRIPT). Opens nothing.
int backend_program_arguments_start(int argc);
// Parses the command line, opens what the backend needs; false on failure
// (a message has been printed).
bool backend_init(int argc, char** argv, BackendSetup* setup);
void backend_shutdown();

// Whether the program is to end: the user's close of the window may still be
// answered (once per close), an ended script may not.
enum BackendClose : uint8_t { BACKEND_OPEN, BACKEND_CLOSE_ASKED, BACKEND_ENDED };

struct BackendMouse {
  uint16_t buttons;
  int x, y;
  BackendClose close;
};
// One poll of the mouse; the backend presents the screen when due, and
// pushes the keys and drops that came meanwhile (input.h).
BackendMouse backend_mouse_poll();
// Waits for one key press (or the window's close).
void backend_wait_key();
// The text screen changed or the display switched modes: present soon.
void backend_screen_changed();

bool backend_audio_start(AudioPull pull);
void backend_audio_stop();

// Sound in (capture.h): the default capture device at `rate`, mono floats.
bool backend_capture_start(uint32_t rate);
size_t backend_capture_take(float* out, size_t capacity);
void backend_capture_stop();

// Shows the screen now if it changed (a command about to work for a while
// has drawn its progress line).
void backend_present_now();

// Console copy of text-mode output: standard error (sdl2) or standard output
// (headless).
void backend_console_write(const char* utf8);
