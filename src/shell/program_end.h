// The one way the program ends, whatever the reason: the pointer hidden,
// the card's driver stopped, text mode, the work folder removed with
// everything in it, the reason's message printed with a key waited for,
// and its exit code. Each step is left out where the start had not got
// that far.
#pragma once
#include "core/hooks.h"

[[noreturn]] void program_end(EndReason reason);

// What the start-up has brought up so far.
void program_end_driver_started();
