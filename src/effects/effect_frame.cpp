#include "effects/effect_frame.h"

#include "platform/dos.h"
#include "screen/messages.h"
#include "screen/wave_view.h"
#include "shell/editor_state.h"
#include "shell/shutdown.h"
#include "sound/voc_format.h"

uint32_t marker_index(uint16_t column) {
  const double position = static_cast<double>(column) * static_cast<double>(editor.bytes_per_pixel) +
                          static_cast<double>(editor.view_start);
  return static_cast<uint32_t>(position);
}

// Views shorter than 639 bytes let Marke 2 stand past the data's end; the
// effects must never read or write beyond it.
EffectRange section_range() {
  EffectRange range{marker_index(editor.mark1_x), marker_index(editor.mark2_x)};
  if (range.end > editor.data_length) range.end = editor.data_length;
  if (range.start > range.end) range.start = range.end;
  return range;
}

EffectRange scope_range(uint8_t flag) {
  if (flag == 1) return {0, editor.data_length};
  return section_range();
}

uint8_t half_step(uint8_t byte) {
  if (byte > ZERO_LINE) return static_cast<uint8_t>(byte - (byte - ZERO_LINE) / 2);
  if (byte < ZERO_LINE) return static_cast<uint8_t>(byte + (ZERO_LINE - byte) / 2);
  return byte;
}

uint8_t quarter_step(uint8_t byte) {
  if (byte > ZERO_LINE) return static_cast<uint8_t>(byte - (byte - ZERO_LINE) / 4);
  if (byte < ZERO_LINE) return static_cast<uint8_t>(byte + (ZERO_LINE - byte) / 4);
  return byte;
}

// Both rules are b - (b - 127) / n with a division that truncates toward
// zero, which is what the per-byte forms above spell out case by case.
void half_step_bytes(uint8_t* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const int value = bytes[i];
    bytes[i] = static_cast<uint8_t>(value - (value - ZERO_LINE) / 2);
  }
}

void quarter_step_bytes(uint8_t* bytes, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const int value = bytes[i];
    bytes[i] = static_cast<uint8_t>(value - (value - ZERO_LINE) / 4);
  }
}

bool effect_has_room(uint64_t figure) {
  if (static_cast<uint64_t>(disk_free()) > figure) return true;
  editor.message_code = MSG_DISK_FULL;
  return false;
}

bool effect_may_grow_by(uint64_t added_samples) {
  if (static_cast<uint64_t>(editor.data_length) + added_samples <= MAX_DATA_LENGTH) return true;
  editor.message_code = MSG_TOO_LONG;
  return false;
}

void effect_progress(uint8_t code) {
  editor.message_code = code;
  progress_show();
}

void effect_done() {
  view_reset();
  progress_clear();
}

void effect_file_error() { editor.message_code = MSG_FILE_ERROR; }

bool in_place_pass(EffectRange range, uint32_t block_size, BlockTransform transform, void* context,
                   uint8_t* buffer) {
  DosFile* file = dos_open(WORK_DATA_FILE, "rb+");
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
  if (dos_rename(scratch_file, WORK_DATA_FILE)) return true;
  dos_delete(scratch_file);
  return false;
}

// The old terminator is overwritten last, so until then the file still ends
// in a valid work file that a cut back to the old length restores.
bool lengthen_with_zero_line(uint32_t count) {
  const int64_t old_length = dos_file_length(WORK_DATA_FILE);
  if (old_length < VOC_DATA_OFFSET + 1) return false;
  if (count == 0) return true;
  DosFile* file = dos_open(WORK_DATA_FILE, "rb+");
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
  if (ok && refresh_length_field(WORK_DATA_FILE)) return true;
  // Back to the old sound: cutting off the new tail and one byte, then
  // growing by one zero byte puts the terminator back without writing.
  dos_set_length(WORK_DATA_FILE, old_length - 1);
  dos_set_length(WORK_DATA_FILE, old_length);
  refresh_length_field(WORK_DATA_FILE);
  return false;
}
