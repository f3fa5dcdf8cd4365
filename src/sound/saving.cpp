// Speichern: the work data as a voice file or an Atari ST sample file beside
// the loaded file, and a clip buffer as "PUFF_%03d.VOC". Each file is
// written under a temporary name in its target folder and takes the target
// name only when complete, so a failed save keeps the file that was there.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/room.h"
#include "core/work_buffers.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "screen/messages.h"
#include "sound/sound_commands.h"
#include "sound/voc_format.h"
#include "sound/voc_write.h"

namespace {

constexpr uint64_t SAVE_MARGIN = 50;
constexpr const char* SAVE_SCRATCH_NAME = "TQSAVE.$$$";

bool room_for(uint64_t bytes) { return static_cast<uint64_t>(disk_free()) > bytes + SAVE_MARGIN; }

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

using SaveWriter = bool (*)(DosFile* destination, uint8_t* buffer, void* context);

bool save_atomically(const std::string& target, SaveWriter writer, void* context) {
  const std::string scratch = folder_of(target) + SAVE_SCRATCH_NAME;
  uint8_t* buffer = work_buffer_alloc(COPY_BUFFER_SIZE);
  DosFile* destination = dos_open(scratch.c_str(), "wb");
  bool ok = destination != nullptr && writer(destination, buffer, context);
  if (destination != nullptr) ok = dos_close(destination) && ok;
  work_buffer_free(buffer);
  ok = ok && dos_rename(scratch.c_str(), target.c_str());
  if (!ok) dos_delete(scratch.c_str());
  return ok;
}

// The time constant comes from sample_rate: the byte in "daten.tmp" is only
// brought up to date when the whole data is played.
bool write_work_voc(DosFile* destination, uint8_t* buffer, void*) {
  DosFile* source = work_open(WORK_DATA_FILE, "rb");
  bool ok = source != nullptr && dos_seek(source, VOC_DATA_OFFSET, DOS_SEEK_SET) &&
            voc_write_standard_header(destination) &&
            voc_write_block_head(destination, editor.data_length, tc_from_rate(editor.sample_rate)) &&
            chunk_copy(source, destination, editor.data_length, buffer) == editor.data_length;
  const uint8_t terminator = 0;
  ok = ok && dos_write(destination, &terminator, 1) == 1;
  if (source != nullptr) dos_close(source);
  return ok;
}

bool write_work_sam(DosFile* destination, uint8_t* buffer, void*) {
  DosFile* source = work_open(WORK_DATA_FILE, "rb");
  const bool ok = source != nullptr && dos_seek(source, VOC_DATA_OFFSET, DOS_SEEK_SET) &&
                  sam_copy(source, destination, editor.data_length, buffer);
  if (source != nullptr) dos_close(source);
  return ok;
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
  DosFile* source = work_open(buffer_source->name, "rb");
  bool ok = source != nullptr && voc_write_standard_header(destination);
  if (ok && buffer_source->length == 0) ok = voc_write_block_head(destination, 0, time_constant);
  ok = ok && voc_write_blocks(source, destination, buffer_source->length, PLAY_BLOCK_SAMPLES, time_constant,
                              buffer);
  if (source != nullptr) dos_close(source);
  return ok;
}

}  // namespace

void save_file_command() {
  if (!room_for(editor.data_length)) {
    editor.message_code = MSG_DISK_FULL;
    return;
  }
  editor.message_code = MSG_SAVE_FILE;
  progress_show();
  const bool sam = editor.format_save == 1;
  const std::string target = with_extension(editor.file_path, sam ? ".SAM" : ".VOC");
  const bool saved = save_atomically(target, sam ? write_work_sam : write_work_voc, nullptr);
  progress_clear();
  if (!saved) editor.message_code = MSG_FILE_ERROR;
}

void save_buffer_command() {
  const std::string buffer_name = buffer_file_name(editor.buffer_no_save);
  const int64_t length = work_file_length(buffer_name.c_str());
  if (length < 0) {
    editor.message_code = MSG_NO_BUFFER;
    return;
  }
  if (!room_for(static_cast<uint64_t>(length))) {
    editor.message_code = MSG_DISK_FULL;
    return;
  }
  editor.message_code = MSG_SAVE_BUFFER;
  progress_show();
  char target_name[16];
  std::snprintf(target_name, sizeof target_name, "PUFF_%03d.VOC", editor.buffer_no_save);
  BufferSource source{buffer_name.c_str(), static_cast<uint32_t>(length)};
  const bool saved = save_atomically(in_current_folder(target_name), write_buffer_voc, &source);
  progress_clear();
  if (!saved) editor.message_code = MSG_FILE_ERROR;
}
