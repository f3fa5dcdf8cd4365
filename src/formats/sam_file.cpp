#include "formats/sam_file.h"

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/rebuild.h"
#include "core/room.h"
#include "core/time_constants.h"
#include "core/work_buffers.h"
#include "core/work_files.h"
#include "formats/voc_write.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "platform/open_file.h"

namespace {

bool write_work_data(DosFile* data, uint8_t* buffer, void* request) {
  const uint32_t samples = *static_cast<const uint32_t*>(request);
  OpenFile source(dos_open(editor.sound.host_path, "rb"));
  return source.is_open() && voc_write_standard_header(data) &&
         voc_write_block_head(data, samples, SAM_TIME_CONSTANT) && sam_copy(source, data, samples, buffer) &&
         write_terminator(data);
}

}  // namespace

FormatMatch sam_detect(const char* host_path) {
  return host_name_ends_with(host_path, ".sam") ? FORMAT_MATCH_BY_EXTENSION : FORMAT_NO_MATCH;
}

// The file carries no header of its own, so the play file gets ours.
uint8_t sam_import(int64_t file_length) {
  if (!work_folder_room_above(static_cast<uint64_t>(file_length) + WORK_FILE_OVERHEAD)) return MSG_DISK_FULL;
  if (file_length > static_cast<int64_t>(MAX_DATA_LENGTH)) return MSG_TOO_LONG;
  uint32_t samples = static_cast<uint32_t>(file_length);
  uint8_t* buffer = work_buffer_alloc(COPY_BUFFER_SIZE);
  const bool ok = work_files_with_standard_header(write_work_data, buffer, &samples);
  work_buffer_free(buffer);
  if (!ok) return write_failure_code();
  editor.sound.data_length = samples;
  sound_take_time_constant(SAM_TIME_CONSTANT);
  editor.sound.file_facts = eight_bit_mono_now();
  return MSG_NONE;
}

bool sam_export_work(DosFile* destination, uint8_t* buffer, void*) {
  OpenFile source(work_open(WORK_DATA_FILE, "rb"));
  return work_data_seek(source, 0) && sam_copy(source, destination, editor.sound.data_length, buffer);
}

bool sam_copy(DosFile* source, DosFile* destination, uint32_t count, uint8_t* buffer) {
  uint32_t remaining = count;
  while (remaining > 0) {
    const uint32_t piece = remaining > COPY_PIECE ? static_cast<uint32_t>(COPY_PIECE) : remaining;
    if (dos_read(source, buffer, piece) != piece) return false;
    for (uint32_t index = 0; index < piece; ++index) buffer[index] ^= 0x80;
    if (dos_write(destination, buffer, piece) != piece) return false;
    remaining -= piece;
  }
  return true;
}
