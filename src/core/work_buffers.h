// The working buffers of a command: taken zero-filled when it starts, given
// back before it returns. Without them the program cannot go on: it ends
// the way every out-of-memory end goes (END_OUT_OF_MEMORY).
#pragma once
#include <cstddef>
#include <cstdint>

uint8_t* work_buffer_alloc(size_t size);
void work_buffer_free(uint8_t* buffer);
