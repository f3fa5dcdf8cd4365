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
#include "platform/host_files.h"
#include "platform/mouse.h"
#include "screen/fields.h"
#include "screen/file_dialog.h"
#include "screen/messages.h"
#include "screen/wave_view.h"
#include "sound/file_saving.h"
#include "sound/sound_commands.h"
#include "sound/sound_formats.h"

namespace {

// The names of the loaded file, kept while another is tried.
struct LoadedNames {
  char file_path[sizeof editor.file_path];
  char file_name[sizeof editor.file_name];
  char host_path[sizeof editor.host_path];
};

void keep_names(LoadedNames* kept) {
  std::memcpy(kept->file_path, editor.file_path, sizeof kept->file_path);
  std::memcpy(kept->file_name, editor.file_name, sizeof kept->file_name);
  std::memcpy(kept->host_path, editor.host_path, sizeof kept->host_path);
}

void restore_names(const LoadedNames& kept) {
  std::memcpy(editor.file_path, kept.file_path, sizeof kept.file_path);
  std::memcpy(editor.file_name, kept.file_name, sizeof kept.file_name);
  std::memcpy(editor.host_path, kept.host_path, sizeof kept.host_path);
}

// A path the host cannot take whole (a folder nested past PATH_MAX) cannot
// be loaded by its name: an access error, not a file of the wrong kind.
uint8_t load_named(const char* host_path) {
  if (std::strlen(host_path) >= sizeof editor.host_path) return MSG_FILE_ERROR;
  file_dialog_name_file(host_path);
  return load_attempt_as(format_for_file(host_path));
}

// The load attempt's answer over the loaded sound, as the step the caller
// began; a refusal leaves its MessageCode for the box and the loaded file's
// names as they were, so that the status line, the play popup and the
// progress lines keep naming the file that is still loaded.
void load_over(const LoadedNames& kept, uint8_t refusal) {
  history_step_end(refusal != MSG_NONE);
  if (refusal == MSG_NONE) {
    view_reset();
    rate_and_name_redraw();
    return;
  }
  editor.message_code = refusal;
  restore_names(kept);
}

}  // namespace

void rate_and_name_redraw() {
  mouse_hide();
  field_redraw_rate();
  field_redraw_file_name();
  mouse_show();
}

uint8_t load_attempt_as(uint8_t format) {
  // A file that cannot even be opened, or that no format knows, is as good
  // as no voice file.
  const int64_t length = dos_file_length(editor.host_path);
  if (length < 0 || format >= SOUND_FORMAT_COUNT) return MSG_NOT_VOC;
  // Taken before the reading: a save replaces only this very file.
  const HostFileIdentity loaded = host_file_identity(editor.host_path);
  dos_write_faults_clear();
  const uint8_t refusal = sound_format(format).import(length);
  if (refusal == MSG_NONE) save_remember_loaded(editor.host_path, loaded);
  return refusal;
}

uint8_t load_attempt() { return load_attempt_as(editor.format_load); }

void first_load(const char* start_file) {
  bool loaded = false;
  if (start_file != nullptr && start_file[0] != '\0') {
    editor.message_code = load_named(start_file);
    loaded = editor.message_code == MSG_NONE;
    if (!loaded) error_box();
  }
  while (!loaded) {
    if (file_dialog(sound_format(editor.format_load).listing) != 1) {
      mouse_hide();
      gfx_restore_text_mode();
      voice_terminate();
      work_folder_close();
      std::exit(0);
    }
    editor.message_code = load_attempt();
    loaded = editor.message_code == MSG_NONE;
    if (!loaded) error_box();
  }
  rate_and_name_redraw();
  view_reset();
}

void load_command() {
  LoadedNames kept;
  keep_names(&kept);
  // The step holds the sound and names of before the dialog; a load that
  // replaced no work file keeps none.
  history_step_begin();
  if (file_dialog(sound_format(editor.format_load).listing) != 1) {
    history_step_end(false);
    return;
  }
  load_over(kept, load_attempt());
}

void load_dropped_file(const char* host_path) {
  LoadedNames kept;
  keep_names(&kept);
  history_step_begin();
  load_over(kept, load_named(host_path));
}
