// The window over the screen while the card plays: the popup that names
// what plays, and the bar that runs on the progress strip until the driver
// has finished or the user stops it.
#pragma once

// The popup naming `name` while the voice file `file` (a host path) plays;
// returns when it has ended or been stopped, with the screen under the
// popup as it was.
void play_popup(const char* name, const char* file);
// Plays the voice file; returns when it has ended or been stopped. Nothing
// plays when it cannot be opened or the driver does not start.
void play_and_wait(const char* file);
// The colour animation on the progress strip while the driver plays; the
// right button alone, Space or Esc stop the output at once.
void play_bar();
