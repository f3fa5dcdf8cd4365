/*
 * Both ways out remove the work folder and return to text mode before std::exit, so neither call
 * comes back and device_exit's message stays readable.
 */
#include "shell/shutdown.h"

#include <cstdlib>

#include "card/voice_driver.h"
#include "core/work_files.h"
#include "core/work_folder.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/textmode.h"

void normal_end() {
  mouse_hide();
  gfx_restore_text_mode();
  work_folder_close();
  voice_terminate();
  std::exit(0);
}

void device_exit(const char* message, int exit_code) {
  work_folder_close();
  gfx_restore_text_mode();
  text_print(message);
  text_wait_key();
  std::exit(exit_code);
}
