// What the model needs from the layers above it, handed down once at start
// (tools/check-layers lists these as the allowed hooks): the progress line
// a command shows while it works, and the one way the program ends, which
// running out of memory inside a command must take. Each call does nothing
// while its hook is not set, so the model runs in tests without a screen
// (program_end then ends the process with the reason's exit code).
#pragma once
#include <cstdint>

// Every way the program ends: the shell's program_end (shell/program_end.h)
// knows each one's message and exit code.
enum EndReason : uint8_t {
  END_ENDE,               // ENDE, the window closed, a signal to end
  END_FIRST_DIALOG_LEFT,  // ABBRUCH in the very first file dialog
  END_CLOSED_AT_START,    // the window closed before the work folder existed
  END_NO_VGA,
  END_NO_MOUSE,
  END_NO_CARD,
  END_NO_WORK_FOLDER,
  END_OUT_OF_MEMORY,
};

struct CoreHooks {
  void (*progress_show)(const char* text);  // the red line while a command works
  void (*progress_clear)();                 // the line gone, the pointer shown again
  void (*program_end)(EndReason reason);    // does not return
};

void core_hooks_install(const CoreHooks& hooks);

void hook_progress_show(const char* text);
void hook_progress_clear();
[[noreturn]] void hook_program_end(EndReason reason);
