// What the model needs from the layers above it, handed down once at start:
// the progress line and the redraw that close a command, and the card's
// driver that must let go before the program ends. Each call does nothing
// while its hook is not set, so the model runs in tests without a screen.
#pragma once

struct CoreHooks {
  void (*progress_show)();   // the red line of message_code
  void (*progress_clear)();  // the line gone, the pointer shown again
  void (*view_reset)();      // the whole data redrawn, markers at both ends
  void (*sound_stop)();      // the voice driver ends its output for good
};

void core_hooks_install(const CoreHooks& hooks);

void hook_progress_show();
void hook_progress_clear();
void hook_view_reset();
void hook_sound_stop();
