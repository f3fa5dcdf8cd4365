#include "shell/convert.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/editor_state.h"
#include "core/history.h"
#include "core/hooks.h"
#include "core/messages.h"
#include "core/room.h"
#include "core/view.h"
#include "core/work_buffers.h"
#include "core/work_files.h"
#include "core/work_folder.h"
#include "formats/format_table.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "platform/os.h"
#include "screen/file_dialog.h"
#include "shell/convert_arguments.h"
#include "sound/file_saving.h"
#include "sound/loading.h"
#ifndef TONQUIRL_WITHOUT_SOUND_LIBRARIES
#include "formats/sndfile/sound_import.h"
#include "formats/sndfile/work_data_rate.h"
#endif

namespace {

constexpr uint64_t SAVE_MARGIN = 50;

// What refused a file, in the words of the command line; the box's own
// words follow in brackets.
struct Refusal {
  uint8_t code;
  const char* reason;
};
constexpr Refusal REFUSALS[] = {
    {MSG_DISK_FULL, "not enough free space"},
    {MSG_PACKED, "packed voice data"},
    {MSG_NOT_VOC, "not a sound file Tonquirl reads"},
    {MSG_TOO_LONG, "more than 16,777,213 samples"},
    {MSG_NO_PACKING, "packed down to the lowest rate already"},
    {MSG_FILE_ERROR, "a file could not be read or written"},
    {MSG_UNKNOWN_FORMAT, "a sound format libsndfile does not read"},
    {MSG_FILE_EXISTS, "the target exists (--force replaces it)"},
};

std::string reason_of(uint8_t code) {
  std::string box = error_text(code) != nullptr ? error_text(code) : "";
  box.erase(0, box.find_first_not_of(' '));
  box.erase(box.find_last_not_of(' ') + 1);
  for (const Refusal& refusal : REFUSALS)
    if (refusal.code == code) return std::string(refusal.reason) + " (" + box + ")";
  return box;
}

// The command line shows no screen: no progress line, and the one end
// that a command may take (out of memory) leaves no work folder behind.
void no_line(const char*) {}
void no_clear() {}
[[noreturn]] void end_conversion(EndReason) {
  work_folder_close();
  std::fprintf(stderr, "tonquirl convert: out of memory\n");
  std::exit(1);
}

// The rate field a .RAW loads at: --rate's, else none as at the start.
void fresh_sound(const ConvertRequest& request) {
  if (request.time_constant != 0)
    sound_take_time_constant(request.time_constant);
  else
    sound_set_rate(0, 0);
}

// A rate of a time constant of its own (a voice file, .SAM, .RAW) goes to
// --rate's; the import of other files went there at once.
// The loop goes along, at the same places of the sound in time.
uint8_t to_requested_rate(const ConvertRequest& request) {
  if (request.time_constant == 0 || request.time_constant == editor.sound.time_constant) return MSG_NONE;
#ifndef TONQUIRL_WITHOUT_SOUND_LIBRARIES
  const SoundLoop loop = editor.sound.loop;
  const uint32_t old_length = editor.sound.data_length;
  const uint8_t code = work_data_to_time_constant(request.time_constant);
  if (code == MSG_NONE && loop.set && old_length > 0) {
    const double scale = static_cast<double>(editor.sound.data_length) / old_length;
    editor.sound.loop =
        loop_of(std::llround(loop.first * scale), std::llround((loop.last + 1.0) * scale), editor.sound.data_length);
  }
  return code;
#else
  return MSG_UNKNOWN_FORMAT;
#endif
}

// Each effect as its control runs it on the whole sound: the scoped ones
// with their scope on "   File", the others on the section that Anzeige
// Alles marks, which is the whole sound. The history keeps no steps here.
uint8_t apply_effects(const ConvertRequest& request) {
  for (Control control : request.effects) {
    view_show_all();
    const ControlRow& row = CONTROLS[control];
    editor.report.message_code = MSG_NONE;
    command_run(*row.whole, {SCOPE_WHOLE, 0, {}, 0, nullptr});
    history_clear();
    if (editor.report.message_code != MSG_NONE) return editor.report.message_code;
  }
  return MSG_NONE;
}

std::string target_of(const ConvertRequest& request, const FormatSave& format) {
  const std::string beside = loaded_file_with_extension(format.extension);
  if (request.folder.empty()) return beside;
  return host_path_in(request.folder, host_name_in_folder(request.folder, host_name_of(beside)));
}

// What keeps the save from its target: a file there (unless --force), one
// that may not be written, no room.
uint8_t target_refusal(const ConvertRequest& request, const std::string& target) {
  const std::string reached = host_final_path(target);
  const HostFileFacts facts = host_file_facts(reached);
  if (reached.empty() || (facts.exists && request.force && (!facts.regular || !facts.writable))) return MSG_FILE_ERROR;
  if (facts.exists && !request.force) return MSG_FILE_EXISTS;
  const uint64_t free_space = save_free_space(target);
  return free_space > editor.sound.data_length + SAVE_MARGIN ? MSG_NONE : MSG_DISK_FULL;
}

uint8_t save_to(const ConvertRequest& request) {
  const FormatSave& format = save_format(request.save_state);
  const std::string target = target_of(request, format);
  // The file --force lets go is the one looked at now, no other.
  const HostFileIdentity accepted = host_file_identity(host_final_path(target));
  const uint8_t refusal = target_refusal(request, target);
  if (refusal != MSG_NONE) return refusal;
  uint8_t* buffer = work_buffer_alloc(COPY_BUFFER_SIZE);
  dos_write_faults_clear();
  const bool saved = save_replacing_accepted(target, accepted, format.export_work, buffer, nullptr);
  work_buffer_free(buffer);
  return saved ? static_cast<uint8_t>(MSG_NONE) : write_failure_code();
}

// One FILE through the whole chain: "" when converted, else why not.
std::string convert_file(const ConvertRequest& request, const std::string& file) {
  const std::string refusal = host_read_refusal(file);
  if (!refusal.empty()) return refusal;
  if (host_is_folder(file)) return "a folder, no sound file";
  std::error_code ignored;
  const std::string host_path = std::filesystem::absolute(file, ignored).lexically_normal().string();
  file_dialog_name_file(host_path.c_str());
  fresh_sound(request);
  const uint8_t format = format_for_file(host_path.c_str());
  uint8_t code = load_attempt_as(format);
  if (code == MSG_NONE) code = to_requested_rate(request);
  if (code == MSG_NONE) code = apply_effects(request);
  if (code == MSG_NONE && request.loop_given) {
    editor.sound.loop = loop_of(request.loop_first, uint64_t(request.loop_last) + 1, editor.sound.data_length);
    if (!editor.sound.loop.set)
      return "the loop " + std::to_string(request.loop_first) + ":" + std::to_string(request.loop_last) +
             " lies beyond the sound's " + std::to_string(editor.sound.data_length) + " samples";
  }
  if (code == MSG_NONE) code = save_to(request);
  return code == MSG_NONE ? "" : reason_of(code);
}

// A line that the next overwrites, on a terminal only.
void show_progress(size_t done, size_t count, const std::string& file) {
  std::fprintf(stderr, "\rtonquirl convert: %zu of %zu: %s\033[K", done + 1, count, file.c_str());
  std::fflush(stderr);
}

bool convert_start(const ConvertRequest& request) {
  editor_state_reset();
  panel_state_reset();
  core_hooks_install({no_line, no_clear, end_conversion});
  // The folder started in, as the editor keeps it (current_folder_file).
  dos_current_host_folder();
#ifndef TONQUIRL_WITHOUT_SOUND_LIBRARIES
  sound_import_choose_time_constant(request.time_constant);
#endif
  os_watch_end_signals();
  if (work_folder_open()) return true;
  std::fprintf(stderr, "tonquirl convert: no folder for the work files can be made\n");
  return false;
}

}  // namespace

bool convert_asked(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments[0] == "convert";
}

int convert_run(const std::vector<std::string>& arguments) {
  ConvertRequest request;
  bool help = false;
  if (!convert_arguments_read(std::vector<std::string>(arguments.begin() + 1, arguments.end()), &request, &help))
    return help ? 0 : 2;
  if (!convert_start(request)) return 1;
  const bool on_terminal = isatty(STDERR_FILENO) != 0;
  bool refused = false;
  for (size_t index = 0; index < request.files.size() && !os_end_requested(); ++index) {
    const std::string& file = request.files[index];
    if (on_terminal) show_progress(index, request.files.size(), file);
    const std::string refusal = convert_file(request, file);
    if (on_terminal) std::fprintf(stderr, "\r\033[K");
    if (!refusal.empty()) std::fprintf(stderr, "tonquirl: %s: %s\n", file.c_str(), refusal.c_str());
    refused = refused || !refusal.empty();
  }
  work_folder_close();
  // A signal to end leaves the files after it unconverted.
  return refused || os_end_requested() ? 1 : 0;
}
