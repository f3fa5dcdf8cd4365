#include "sound/sam_import.h"

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/room.h"
#include "core/work_buffers.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "sound/voc_format.h"
#include "sound/voc_write.h"

namespace {

// The file carries no header of its own, so the play file gets ours.
bool write_header_file(const char* name) {
  DosFile* file = work_open(name, "wb");
  if (file == nullptr) return false;
  const bool written = voc_write_standard_header(file);
  return dos_close(file) && written;
}

bool write_work_data(const char* name, uint32_t samples) {
  uint8_t* buffer = work_buffer_alloc(COPY_BUFFER_SIZE);
  DosFile* source = dos_open(editor.file_path, "rb");
  DosFile* data = work_open(name, "wb");
  const uint8_t terminator = 0;
  bool ok = source != nullptr && data != nullptr && voc_write_standard_header(data) &&
            voc_write_block_head(data, samples, SAM_TIME_CONSTANT) && sam_copy(source, data, samples, buffer) &&
            dos_write(data, &terminator, 1) == 1;
  if (source != nullptr) dos_close(source);
  if (data != nullptr) ok = dos_close(data) && ok;
  work_buffer_free(buffer);
  return ok;
}

}  // namespace

// Both new work files are complete before either takes its name; the header
// goes first, as the standard header suits the old data as well.
uint8_t sam_import(int64_t file_length) {
  if (static_cast<uint64_t>(disk_free()) <= static_cast<uint64_t>(file_length) + WORK_FILE_OVERHEAD) return MSG_DISK_FULL;
  if (file_length > static_cast<int64_t>(MAX_DATA_LENGTH)) return MSG_TOO_LONG;
  const uint32_t samples = static_cast<uint32_t>(file_length);
  const bool ok = write_work_data(BUFFER_SCRATCH_FILE, samples) && write_header_file(CUT_SCRATCH_FILE) &&
                  work_rename(CUT_SCRATCH_FILE, WORK_HEADER_FILE) && work_rename(BUFFER_SCRATCH_FILE, WORK_DATA_FILE);
  if (!ok) {
    work_delete(BUFFER_SCRATCH_FILE);
    work_delete(CUT_SCRATCH_FILE);
    return MSG_FILE_ERROR;
  }
  editor.data_length = samples;
  editor.sample_rate = rate_from_tc(SAM_TIME_CONSTANT);
  return MSG_NONE;
}
