/*
 * Hands out zeroed heap memory, ends the program when there is none, and frees it again.
 */
#include "core/work_buffers.h"

#include <cstdlib>

#include "core/hooks.h"

uint8_t* work_buffer_alloc(size_t size) {
  void* buffer = std::calloc(size, 1);
  if (buffer == nullptr) hook_program_end(END_OUT_OF_MEMORY);
  return static_cast<uint8_t*>(buffer);
}

void work_buffer_free(uint8_t* buffer) { std::free(buffer); }
