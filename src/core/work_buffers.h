// The working buffers of a command: taken zero-filled when it starts, given
// back before it returns. Without them the program cannot go on.
#pragma once
#include <cstddef>
#include <cstdint>

// Zero-filled working buffer; ends the program through out_of_memory_exit
// when the heap cannot supply it.
uint8_t* work_buffer_alloc(size_t size);
void work_buffer_free(uint8_t* buffer);

// Work files deleted and their folder removed, text mode, the driver
// stopped, the free heap named, a key waited for, exit code 1.
[[noreturn]] void out_of_memory_exit();
