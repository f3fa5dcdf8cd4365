#include "core/lengthening.h"

#include <optional>

#include "core/editor_state.h"
#include "core/sample_steps.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "platform/open_file.h"

void work_data_cut_back(int64_t old_length) {
  work_set_length(WORK_DATA_FILE, old_length - 1);
  work_set_length(WORK_DATA_FILE, old_length);
  if (const std::optional<uint32_t> restored = refresh_length_field(WORK_DATA_FILE))
    editor.sound.data_length = *restored;
}

// The old terminator is overwritten last, so until then the file still ends
// in a valid work file that a cut back to the old length restores.
bool lengthen_with_zero_line(uint32_t count) {
  const int64_t old_length = work_file_length(WORK_DATA_FILE);
  if (old_length < work_data_offset(0) + 1) return false;
  if (count == 0) return true;
  OpenFile file(work_open(WORK_DATA_FILE, "rb+"));
  if (!file.is_open()) return false;
  uint8_t piece[4096];
  for (uint8_t& byte : piece) byte = ZERO_LINE;
  bool ok = dos_seek(file, old_length, DOS_SEEK_SET);
  uint32_t remaining = count - 1;  // the old terminator's place takes the first one
  while (ok && remaining > 0) {
    const uint32_t chunk = remaining > sizeof piece ? static_cast<uint32_t>(sizeof piece) : remaining;
    ok = dos_write(file, piece, chunk) == chunk;
    remaining -= chunk;
  }
  ok = ok && write_terminator(file);
  ok = ok && dos_seek(file, old_length - 1, DOS_SEEK_SET) && dos_write(file, piece, 1) == 1;
  ok = file.close() && ok;
  std::optional<uint32_t> length = ok ? refresh_length_field(WORK_DATA_FILE) : std::nullopt;
  if (length) {
    editor.sound.data_length = *length;
    return true;
  }
  work_data_cut_back(old_length);
  return false;
}
