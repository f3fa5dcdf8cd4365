// The window over the screen while the card plays: the popup that names
// what plays, and the bar that runs on the progress strip until the driver
// has finished or the user stops it.
#pragma once
#include <cstdint>

// What the play bar shows while a loop plays (screen/loop_play_bar.cpp):
// the sound's `length` samples over the strip's width, the loop's first to
// last sample in light cyan under them, and a white mark where the output is.
struct LoopShown {
  uint32_t length;
  uint32_t first;
  uint32_t last;
};

// The popup naming `name` while the voice file `file` (a host path) plays;
// returns when it has ended or been stopped, with the screen under the
// popup as it was. With `loop`, the file repeats it until stopped, and the
// bar shows where the output is.
void play_popup(const char* name, const char* file, const LoopShown* loop = nullptr);
// Plays the voice file; returns when it has ended or been stopped. Nothing
// plays when it cannot be opened or the driver does not start.
void play_and_wait(const char* file, const LoopShown* loop = nullptr);
// The colour animation on the progress strip while the driver plays; the
// right button alone, Space or Esc stop the output at once.
void play_bar();
void play_bar_looped(const LoopShown& loop);
