#include <optional>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/ranges.h"
#include "core/work_files.h"
#include "core/work_passes.h"
#include "effects/effect_block.h"
#include "effects/effect_commands.h"
#include "effects/rearrange_effects.h"
#include "platform/dos.h"

// The data without the section is built in the scratch file, which gets its
// own length field before it replaces "daten.tmp" in one rename: whatever
// fails on the way, the old sound stays.
bool cut_section(uint8_t* buffer) {
  const EffectRange range = section_range();
  if (range_length(range) == 0) return true;
  const uint32_t old_length = editor.data_length;
  DosFile* source = work_open(WORK_DATA_FILE, "rb");
  DosFile* scratch = work_open(CUT_SCRATCH_FILE, "wb");
  uint8_t head[VOC_DATA_OFFSET];
  bool ok = source != nullptr && scratch != nullptr && dos_read(source, head, sizeof head) == sizeof head &&
            dos_write(scratch, head, sizeof head) == sizeof head;
  ok = ok && chunk_copy(source, scratch, range.start, buffer) == range.start;
  ok = ok && dos_seek(source, range_length(range), DOS_SEEK_CUR);
  const uint32_t tail = old_length - range.end;  // the old terminator stays behind
  ok = ok && chunk_copy(source, scratch, tail, buffer) == tail;
  const uint8_t terminator = 0;
  ok = ok && dos_write(scratch, &terminator, 1) == 1;
  if (source != nullptr) dos_close(source);
  if (scratch != nullptr) ok = dos_close(scratch) && ok;
  const std::optional<uint32_t> length = ok ? refresh_length_field(CUT_SCRATCH_FILE) : std::nullopt;
  if (length && scratch_replace(CUT_SCRATCH_FILE)) {
    editor.data_length = *length;
    return true;
  }
  work_delete(CUT_SCRATCH_FILE);
  return false;
}

namespace {

constexpr CommandFrame CUT{.progress = MSG_CUT,
                           .free_bytes = data_bytes,
                           .free_margin = SCRATCH_FREE_MARGIN,
                           .buffer_timing = BUFFERS_BEFORE_PROGRESS,
                           .first_buffer_size = EFFECT_BUFFER,
                           .work = with_buffer<cut_section>,
                           .after = AFTER_VIEW_RESET};

}  // namespace

void cut_command() { command_run(CUT); }
