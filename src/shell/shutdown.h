// The ways out of the program, the temp-file clean-up and the free-space query.
#pragma once
#include <cstdint>

// Free bytes on the current drive (the drive of the temp files).
uint32_t disk_free();
// Deletes the buffer files 000..999.tmp and the six named temp files.
void purge_temp_files();
// ENDE (and the window's close once the voice driver is up): text mode, clean-up, exit 0.
[[noreturn]] void normal_end();
// A command's working buffer could not be allocated.
[[noreturn]] void out_of_memory_exit();
// A start-up device check failed: message in text mode, key wait, exit code.
[[noreturn]] void device_exit(const char* message, int exit_code);
