// The main loop: one mouse poll per pass, offered to the controls of the
// control table in their order, after the oldest key, drop or turn of the
// wheel that waits.
#pragma once
#include <cstdint>

#include "platform/input.h"

[[noreturn]] void main_loop();
// One pass without the poll: a note on the progress line cleared when a
// key, drop, wheel or click comes, the oldest key, drop or wheel queued
// (input.h) with its box, the dispatch, the release wait, a pending box,
// and after ENDE the question about unsaved changes. Answers true when the
// program is to end.
bool main_loop_pass(uint16_t buttons, int x, int y);
// One event taken from the queue at the start of a pass: a key of the
// control table acts as the click it stands for, a key without a row does
// nothing, a dropped file is loaded as File Laden loads one, and a turn of
// the wheel moves the view (shell/control_actions.h).
void main_loop_take(const InputEvent& event);
// A file dropped onto the window, by its absolute host path, loaded as File
// Laden loads the dialog's choice, in the format its content or name shows.
void load_dropped_file(const char* host_path);
