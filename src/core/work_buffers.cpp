#include "core/work_buffers.h"

#include <cstdio>
#include <cstdlib>

#include "core/hooks.h"
#include "core/work_files.h"
#include "core/work_folder.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/os.h"
#include "platform/textmode.h"

uint8_t* work_buffer_alloc(size_t size) {
  void* buffer = std::calloc(size, 1);
  if (buffer == nullptr) out_of_memory_exit();
  return static_cast<uint8_t*>(buffer);
}

void work_buffer_free(uint8_t* buffer) { std::free(buffer); }

void out_of_memory_exit() {
  work_folder_close();
  mouse_hide();
  gfx_restore_text_mode();
  hook_sound_stop();
  // The message has always given the free heap as a 16-bit count.
  const size_t heap = os_free_heap();
  const unsigned free_bytes = heap > 0xFFFF ? 0xFFFFu : static_cast<unsigned>(heap);
  char message[80];
  std::snprintf(message, sizeof message, "\nFehler! Sie haben nur %u Bytes auf dem Heap frei.", free_bytes);
  text_print(message);
  text_wait_key();
  std::exit(1);
}
