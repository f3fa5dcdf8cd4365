#include "shell/startup.h"

#include <cstdlib>

#include "card/card_detect.h"
#include "card/voice_driver.h"
#include "core/editor_state.h"
#include "core/work_files.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/os.h"
#include "platform/platform.h"
#include "platform/textmode.h"
#include "screen/main_screen.h"
#include "screen/title_screen.h"
#include "shell/editor_hooks.h"
#include "shell/main_loop.h"
#include "shell/shutdown.h"
#include "sound/loading.h"

namespace {

// Before anything is on disk, closing the window just ends the program.
[[noreturn]] void close_before_clean_up() {
  gfx_restore_text_mode();
  std::exit(0);
}

[[noreturn]] void close_as_ende() { normal_end(); }

}  // namespace

void program_run(const char* start_file) {
  editor_hooks_install();
  editor_state_reset();
  mouse_set_close_handler(close_before_clean_up);

  gfx_detect(&editor.graph_driver, &editor.graph_mode);
  if (editor.graph_driver < 0 || gfx_max_y() != 479 || gfx_max_x() != 639)
    device_exit("\nFür dieses Programm benötigen Sie eine VGA Karte !\n", 1);
  gfx_enter_mode(editor.graph_mode);

  if (mouse_reset() == 0) device_exit("\nSie haben keinen Maustreiber installiert !\n", 1);

  title_screen();
  platform_card_choose(editor.port_base);
  gfx_restore_text_mode();

  editor.data_length = 0;
  editor.view_start = 0;
  editor.view_end = 0;
  editor.section_length = 0;
  card_port = editor.port_base;
  if ((card_check() & CARD_DSP) == 0)
    device_exit("\nSound Blaster nicht vorhanden oder I/O Adresse falsch !\n", 2);

  irq_scan();
  voice_init(16);
  voice_speaker(1);
  // A signal to end is met as the window's close, which from here on
  // removes the work folder.
  os_watch_end_signals();
  // Made only now, so that a start that ends early leaves nothing behind;
  // its purge is the start-up clean-up.
  if (!work_folder_open()) {
    voice_terminate();
    device_exit("\nTonquirl kann keinen Ordner für seine Arbeitsdateien anlegen !\n", 1);
  }
  mouse_set_close_handler(close_as_ende);

  draw_main_screen();
  first_load(start_file);
  main_loop();
}
