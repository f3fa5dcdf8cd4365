#include "sound/loading.h"

#include <cstdlib>
#include <cstring>

#include "card/voice_driver.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "screen/fields.h"
#include "screen/file_dialog.h"
#include "screen/messages.h"
#include "screen/wave_view.h"
#include "sound/sound_commands.h"
#include "sound/sound_formats.h"

uint8_t load_attempt() {
  // A file that cannot even be opened is as good as no voice file.
  const int64_t length = dos_file_length(editor.host_path);
  if (length < 0) return MSG_NOT_VOC;
  dos_write_faults_clear();
  return sound_format(editor.format_load).import(length);
}

void rate_and_name_redraw() {
  mouse_hide();
  field_redraw_rate();
  field_redraw_file_name();
  mouse_show();
}

void first_load() {
  for (;;) {
    if (file_dialog(sound_format(editor.format_load).listing) != 1) {
      mouse_hide();
      gfx_restore_text_mode();
      voice_terminate();
      work_folder_close();
      std::exit(0);
    }
    editor.message_code = load_attempt();
    if (editor.message_code == MSG_NONE) break;
    error_box();
  }
  rate_and_name_redraw();
  view_reset();
}

void load_command() {
  char kept_path[sizeof editor.file_path];
  char kept_name[sizeof editor.file_name];
  char kept_host_path[sizeof editor.host_path];
  std::memcpy(kept_path, editor.file_path, sizeof kept_path);
  std::memcpy(kept_name, editor.file_name, sizeof kept_name);
  std::memcpy(kept_host_path, editor.host_path, sizeof kept_host_path);
  // The step holds the sound and names of before the dialog; a load that
  // replaced no work file keeps none.
  history_step_begin();
  if (file_dialog(sound_format(editor.format_load).listing) != 1) {
    history_step_end(false);
    return;
  }
  const uint8_t refusal = load_attempt();
  history_step_end(refusal != MSG_NONE);
  if (refusal == MSG_NONE) {
    view_reset();
    rate_and_name_redraw();
    return;
  }
  editor.message_code = refusal;
  std::memcpy(editor.file_path, kept_path, sizeof kept_path);
  std::memcpy(editor.file_name, kept_name, sizeof kept_name);
  std::memcpy(editor.host_path, kept_host_path, sizeof kept_host_path);
}
