// The orderly ways out of the program.
#pragma once

// ENDE (and the window's close once the voice driver is up): text mode, clean-up, exit 0.
[[noreturn]] void normal_end();
// A start-up device check failed: message in text mode, key wait, exit code.
[[noreturn]] void device_exit(const char* message, int exit_code);
