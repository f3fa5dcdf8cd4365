#include "core/work_passes.h"

#include <optional>

#include "core/editor_state.h"
#include "core/sample_steps.h"
#include "core/work_files.h"
#include "platform/dos.h"

bool in_place_pass(EffectRange range, uint32_t block_size, BlockTransform transform, void* context,
                   uint8_t* buffer) {
  DosFile* file = work_open(WORK_DATA_FILE, "rb+");
  if (file == nullptr) return false;
  bool ok = dos_seek(file, VOC_DATA_OFFSET + static_cast<int64_t>(range.start), DOS_SEEK_SET);
  uint32_t remaining = range_length(range);
  while (ok && remaining > 0) {
    const uint32_t count = remaining > block_size ? block_size : remaining;
    ok = dos_read(file, buffer, count) == count && dos_seek(file, -static_cast<int64_t>(count), DOS_SEEK_CUR);
    if (!ok) break;
    transform(buffer, count, context);
    ok = dos_write(file, buffer, count) == count;
    remaining -= count;
  }
  return dos_close(file) && ok;
}

bool scratch_replace(const char* scratch_file) {
  if (work_rename(scratch_file, WORK_DATA_FILE)) return true;
  work_delete(scratch_file);
  return false;
}

// The old terminator is overwritten last, so until then the file still ends
// in a valid work file that a cut back to the old length restores.
bool lengthen_with_zero_line(uint32_t count) {
  const int64_t old_length = work_file_length(WORK_DATA_FILE);
  if (old_length < VOC_DATA_OFFSET + 1) return false;
  if (count == 0) return true;
  DosFile* file = work_open(WORK_DATA_FILE, "rb+");
  if (file == nullptr) return false;
  uint8_t piece[4096];
  for (uint8_t& byte : piece) byte = ZERO_LINE;
  bool ok = dos_seek(file, old_length, DOS_SEEK_SET);
  uint32_t remaining = count - 1;  // the old terminator's place takes the first one
  while (ok && remaining > 0) {
    const uint32_t chunk = remaining > sizeof piece ? static_cast<uint32_t>(sizeof piece) : remaining;
    ok = dos_write(file, piece, chunk) == chunk;
    remaining -= chunk;
  }
  const uint8_t terminator = 0;
  ok = ok && dos_write(file, &terminator, 1) == 1;
  ok = ok && dos_seek(file, old_length - 1, DOS_SEEK_SET) && dos_write(file, piece, 1) == 1;
  ok = dos_close(file) && ok;
  std::optional<uint32_t> length = ok ? refresh_length_field(WORK_DATA_FILE) : std::nullopt;
  if (length) {
    editor.data_length = *length;
    return true;
  }
  // Back to the old sound: cutting off the new tail and one byte, then
  // growing by one zero byte puts the terminator back without writing.
  work_set_length(WORK_DATA_FILE, old_length - 1);
  work_set_length(WORK_DATA_FILE, old_length);
  if (const std::optional<uint32_t> restored = refresh_length_field(WORK_DATA_FILE)) editor.data_length = *restored;
  return false;
}
