// Speichern: the work data in the chosen format (sound_formats.h) beside
// the loaded file, and a clip buffer as "PUFF_%03d.VOC". Each file is
// written under a temporary name in its target folder and takes the target
// name only when complete, so a failed save keeps the file that was there.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/rebuild.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "platform/open_file.h"
#include "sound/sound_commands.h"
#include "sound/sound_formats.h"
#include "sound/voc_write.h"

namespace {

constexpr uint64_t SAVE_MARGIN = 50;
constexpr const char* SAVE_SCRATCH_NAME = "TQSAVE.$$$";

// The folder part of a DOS path with its backslash ("" for a bare name).
std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string with_extension(const std::string& path, const char* extension) {
  const size_t slash = path.find_last_of('\\');
  const size_t dot = path.find_last_of('.');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_extension ? path.substr(0, dot) : path) + extension;
}

// A bare name would be taken as it is; inside a full path it is looked up
// case-insensitively like every other DOS name, so it replaces the user's
// "puff_007.voc" rather than standing beside it.
std::string in_current_folder(const char* name) {
  const std::string folder = dos_getcwd();
  return folder + (!folder.empty() && folder.back() == '\\' ? "" : "\\") + name;
}

bool save_atomically(const std::string& target, FileWriter writer, void* request, uint8_t* buffer) {
  const std::string scratch = folder_of(target) + SAVE_SCRATCH_NAME;
  if (!file_write_whole(scratch.c_str(), writer, buffer, request)) return false;
  if (dos_rename(scratch.c_str(), target.c_str())) return true;
  dos_delete(scratch.c_str());
  return false;
}

struct BufferSource {
  const char* name;
  uint32_t length;
};

// Blocks like those of the play file; an empty buffer still gets one empty
// voice data block, so that the file is a voice file the check accepts.
bool write_buffer_voc(DosFile* destination, uint8_t* buffer, void* context) {
  const BufferSource* buffer_source = static_cast<const BufferSource*>(context);
  const uint8_t time_constant = tc_from_rate(editor.sample_rate);
  OpenFile source(work_open(buffer_source->name, "rb"));
  bool ok = source.is_open() && voc_write_standard_header(destination);
  if (ok && buffer_source->length == 0) ok = voc_write_block_head(destination, 0, time_constant);
  return ok && voc_write_blocks(source, destination, buffer_source->length, PLAY_BLOCK_SAMPLES, time_constant,
                                buffer);
}

std::string buffer_name() { return buffer_file_name(editor.buffer_no_save); }

// Unlike the other buffer commands, this one does not clear an earlier message.
bool save_buffer_missing() {
  if (work_file_length(buffer_name().c_str()) >= 0) return false;
  editor.message_code = MSG_NO_BUFFER;
  return true;
}

uint64_t save_buffer_bytes() { return static_cast<uint64_t>(work_file_length(buffer_name().c_str())); }

WorkResult save_file_work(const CommandWork& work) {
  const SoundFormat& format = sound_format(editor.format_save);
  const std::string target = with_extension(editor.file_path, format.extension);
  return work_result(save_atomically(target, format.export_work, nullptr, work.first_buffer));
}

WorkResult save_buffer_work(const CommandWork& work) {
  const std::string name = buffer_name();
  char target_name[16];
  std::snprintf(target_name, sizeof target_name, "PUFF_%03d.VOC", editor.buffer_no_save);
  BufferSource source{name.c_str(), static_cast<uint32_t>(work_file_length(name.c_str()))};
  return work_result(save_atomically(in_current_folder(target_name), write_buffer_voc, &source, work.first_buffer));
}

constexpr CommandFrame SAVE_FILE{.progress = MSG_SAVE_FILE,
                                 .free_bytes = data_bytes,
                                 .free_margin = SAVE_MARGIN,
                                 .buffer_timing = BUFFERS_AFTER_PROGRESS,
                                 .first_buffer_size = COPY_BUFFER_SIZE,
                                 .work = save_file_work,
                                 .after = AFTER_LINE_ONLY};
constexpr CommandFrame SAVE_BUFFER{.progress = MSG_SAVE_BUFFER,
                                   .refused = save_buffer_missing,
                                   .free_bytes = save_buffer_bytes,
                                   .free_margin = SAVE_MARGIN,
                                   .buffer_timing = BUFFERS_AFTER_PROGRESS,
                                   .first_buffer_size = COPY_BUFFER_SIZE,
                                   .work = save_buffer_work,
                                   .after = AFTER_LINE_ONLY};

}  // namespace

void save_file_command() { command_run(SAVE_FILE); }
void save_buffer_command() { command_run(SAVE_BUFFER); }
