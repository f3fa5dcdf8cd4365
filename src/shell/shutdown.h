// The orderly ways out of the program.
#pragma once

// ENDE (and the window's close or a signal to end once the voice driver is
// up): text mode, the work folder removed, exit 0.
[[noreturn]] void normal_end();
// A start-up check failed: the work folder removed if there is one yet,
// message in text mode, key wait, exit code.
[[noreturn]] void device_exit(const char* message, int exit_code);
