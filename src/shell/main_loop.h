// The main loop: one mouse poll per pass, offered to the controls of the
// control table in their order, after the oldest key or drop that waits.
#pragma once
#include <cstdint>

#include "platform/input.h"

[[noreturn]] void main_loop();
// One pass without the poll: a note on the progress line cleared when a
// key, drop or click comes, the oldest key or drop queued (input.h) with
// its box, the dispatch, the release wait, a pending box, and after ENDE
// the question about unsaved changes. Answers true when the program is to
// end.
bool main_loop_pass(uint16_t buttons, int x, int y);
// One event taken from the queue at the start of a pass: a key of the
// control table acts as the click it stands for, a key without a row does
// nothing, and a dropped file is loaded as File Laden loads one.
void main_loop_take(const InputEvent& event);
// A file dropped onto the window, by its absolute host path, loaded as File
// Laden loads the dialog's choice, in the format its content or name shows.
void load_dropped_file(const char* host_path);
