// Start-up: device checks, title screen, card, clean-up, main screen, the
// first load, then the main loop. Does not return.
#pragma once

// Two editors in one folder would delete each other's work files: the first
// holds this file of the folder locked, a second one stops at start.
constexpr const char* INSTANCE_LOCK_FILE = "tonquirl.lck";

[[noreturn]] void program_run();
