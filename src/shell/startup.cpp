#include "shell/startup.h"

#include "card/card_detect.h"
#include "card/voice_driver.h"
#include "core/editor_state.h"
#include "core/hooks.h"
#include "core/work_folder.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/os.h"
#include "platform/platform.h"
#include "platform/textmode.h"
#include "screen/main_screen.h"
#include "screen/messages.h"
#include "screen/title_screen.h"
#include "shell/control_table.h"
#include "shell/main_loop.h"
#include "shell/program_end.h"
#include "shell/refresh.h"
#include "sound/loading.h"

namespace {

// Before anything is on disk, closing the window just ends the program.
[[noreturn]] void close_before_clean_up(CloseKind) { program_end(END_CLOSED_AT_START); }

}  // namespace

void editor_hooks_install() { core_hooks_install({progress_show, progress_clear, program_end}); }

void program_run(const char* start_file) {
  editor_hooks_install();
  editor_state_reset();
  mouse_set_close_handler(close_before_clean_up);

  MachineState& machine = editor.machine;
  gfx_detect(&machine.graph_driver, &machine.graph_mode);
  if (machine.graph_driver < 0 || gfx_max_y() != 479 || gfx_max_x() != 639) program_end(END_NO_VGA);
  gfx_enter_mode(machine.graph_mode);

  if (mouse_reset() == 0) program_end(END_NO_MOUSE);

  title_screen();
  platform_card_choose(editor.machine.port_base);
  gfx_restore_text_mode();

  editor.sound.data_length = 0;
  editor.view.view_start = 0;
  editor.view.view_end = 0;
  editor.view.section_length = 0;
  card_port = machine.port_base;
  if ((card_check() & CARD_DSP) == 0) program_end(END_NO_CARD);

  irq_scan();
  voice_init(16);
  voice_speaker(1);
  program_end_driver_started();
  // A signal to end is met as the window's close, which from here on
  // removes the work folder.
  os_watch_end_signals();
  // Made only now, so that a start that ends early leaves nothing behind;
  // its purge is the start-up clean-up.
  if (!work_folder_open()) program_end(END_NO_WORK_FOLDER);
  mouse_set_close_handler(close_as_ende);

  draw_main_screen(PANEL, {CONTROLS[CONTROL_LENGTH].panel.field, CONTROLS[CONTROL_MARK1].panel.field,
                           CONTROLS[CONTROL_MARK2].panel.field});
  panel_state_reset();
  first_load(start_file, &LOAD_DIALOG_HOOKS);
  screen_refresh();
  main_loop();
}
