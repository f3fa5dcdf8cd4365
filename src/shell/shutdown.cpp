#include "shell/shutdown.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include "card/voice_driver.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/textmode.h"
#include "sound/voc_format.h"

uint32_t disk_free() { return dos_free_space(); }

void purge_temp_files() {
  char name[16];
  for (int number = 0; number <= 999; ++number) {
    std::snprintf(name, sizeof name, "%03d.tmp", number);
    dos_delete(name);
  }
  for (const char* file : {WORK_DATA_FILE, WORK_HEADER_FILE, PLAY_FILE, CUT_SCRATCH_FILE,
                           BUFFER_SCRATCH_FILE, SPEED_SCRATCH_FILE})
    dos_delete(file);
}

void normal_end() {
  mouse_hide();
  gfx_restore_text_mode();
  purge_temp_files();
  voice_terminate();
  std::exit(0);
}

void out_of_memory_exit() {
  purge_temp_files();
  mouse_hide();
  gfx_restore_text_mode();
  voice_terminate();
  // The message has always given the free heap as a 16-bit count.
  const struct mallinfo2 heap = mallinfo2();
  const unsigned free_bytes = heap.fordblks > 0xFFFF ? 0xFFFFu : static_cast<unsigned>(heap.fordblks);
  char message[80];
  std::snprintf(message, sizeof message, "\nFehler! Sie haben nur %u Bytes auf dem Heap frei.", free_bytes);
  text_print(message);
  text_wait_key();
  std::exit(1);
}

void device_exit(const char* message, int exit_code) {
  gfx_restore_text_mode();
  text_print(message);
  text_wait_key();
  std::exit(exit_code);
}
