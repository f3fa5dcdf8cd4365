// The loop keys: Ctrl+L makes the marked section the sound's loop, Ctrl+Shift+L
// takes it away (core/sound_loop.h has what a loop is; Shift+Space plays it,
// sound/play_commands.cpp). Neither is a step of the history: the loop goes
// with the sound, and undo and redo bring back the one a step had.
#pragma once

#include "core/command_frame.h"

// The section's first to last sample, clamped to the data; an empty
// section leaves the loop as it is.
void loop_from_section(const CommandCall& call);
void loop_clear(const CommandCall& call);
