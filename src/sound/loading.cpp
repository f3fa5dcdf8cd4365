#include "sound/loading.h"

#include <cstring>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/hooks.h"
#include "core/messages.h"
#include "core/view.h"
#include "formats/format_table.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "screen/file_dialog.h"
#include "screen/messages.h"
#include "sound/file_saving.h"
#include "sound/recording.h"
#include "sound/sound_commands.h"

namespace {

// The names of the loaded file, kept while another is tried.
struct LoadedNames {
  char file_path[sizeof editor.sound.file_path];
  char file_name[sizeof editor.sound.file_name];
  char host_path[sizeof editor.sound.host_path];
};

void keep_names(LoadedNames* kept) {
  std::memcpy(kept->file_path, editor.sound.file_path, sizeof kept->file_path);
  std::memcpy(kept->file_name, editor.sound.file_name, sizeof kept->file_name);
  std::memcpy(kept->host_path, editor.sound.host_path, sizeof kept->host_path);
}

void restore_names(const LoadedNames& kept) {
  std::memcpy(editor.sound.file_path, kept.file_path, sizeof kept.file_path);
  std::memcpy(editor.sound.file_name, kept.file_name, sizeof kept.file_name);
  std::memcpy(editor.sound.host_path, kept.host_path, sizeof kept.host_path);
}

// A path the host cannot take whole (a folder nested past PATH_MAX) cannot
// be loaded by its name: an access error, not a file of the wrong kind.
uint8_t load_named(const char* host_path) {
  if (std::strlen(host_path) >= sizeof editor.sound.host_path) return MSG_FILE_ERROR;
  file_dialog_name_file(host_path);
  return load_attempt_as(format_for_file(host_path));
}

// The load attempt's answer over the loaded sound; a refusal leaves its
// MessageCode for the box and the loaded file's names as they were, so that
// the status line, the play popup and the progress lines keep naming the
// file that is still loaded.
WorkResult load_over(const LoadedNames& kept, uint8_t refusal) {
  if (refusal == MSG_NONE) {
    report_change(CHANGED_RATE | CHANGED_NAME);
    history_mark_saved();
    return WORK_DONE;
  }
  editor.report.message_code = refusal;
  restore_names(kept);
  return WORK_REFUSED;
}

// A load that replaced no work file (the dialog left with ABBRUCH) keeps no
// step of the history. The format is read after the dialog, whose arrows
// may have changed it. In the microphone's state there is no dialog: File
// Laden records.
WorkResult load_work(const CommandWork& work) {
  if (load_format(editor.panel.format_load).records) return record_work(work);
  LoadedNames kept;
  keep_names(&kept);
  const FileDialogHooks* hooks = static_cast<const FileDialogHooks*>(work.call.request);
  if (file_dialog(load_format(editor.panel.format_load).listing, hooks) != 1) return WORK_VIEW_KEPT;
  return load_over(kept, load_attempt());
}

WorkResult load_dropped_work(const CommandWork& work) {
  LoadedNames kept;
  keep_names(&kept);
  return load_over(kept, load_named(static_cast<const char*>(work.call.request)));
}

}  // namespace

const CommandFrame LOAD{.work = load_work, .after = AFTER_VIEW_RESET_IF_DONE, .undoable = true, .brings_loop = true};
const CommandFrame LOAD_DROPPED{
    .work = load_dropped_work, .after = AFTER_VIEW_RESET_IF_DONE, .undoable = true, .brings_loop = true};

uint8_t load_attempt_as(uint8_t format) {
  // A file that cannot even be opened, or that no format knows, is as good
  // as no voice file.
  const int64_t length = dos_file_length(editor.sound.host_path);
  if (length < 0 || format >= LOAD_FORMAT_COUNT || load_format(format).import == nullptr) return MSG_NOT_VOC;
  // Taken before the reading: a save replaces only this very file.
  const HostFileIdentity loaded = host_file_identity(editor.sound.host_path);
  dos_write_faults_clear();
  const uint8_t refusal = load_format(format).import(length);
  if (refusal == MSG_NONE) save_remember_loaded(editor.sound.host_path, loaded);
  return refusal;
}

uint8_t load_attempt() { return load_attempt_as(editor.panel.format_load); }

void first_load(const char* start_file, const FileDialogHooks* hooks) {
  bool loaded = false;
  // A folder is no file to load: the first dialog opens in it instead.
  if (start_file != nullptr && start_file[0] != '\0' && !file_dialog_open_in(start_file)) {
    editor.report.message_code = load_named(start_file);
    loaded = editor.report.message_code == MSG_NONE;
    if (!loaded) error_box();
  }
  while (!loaded) {
    if (file_dialog(load_format(editor.panel.format_load).listing, hooks) != 1)
      hook_program_end(END_FIRST_DIALOG_LEFT);
    editor.report.message_code = load_attempt();
    loaded = editor.report.message_code == MSG_NONE;
    if (!loaded) error_box();
  }
  view_show_all();
  report_change(CHANGED_RATE | CHANGED_NAME);
  history_mark_saved();
}
