#include <optional>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/rebuild.h"
#include "core/view.h"
#include "core/work_files.h"
#include "effects/effect_commands.h"
#include "effects/effect_rows.h"
#include "effects/rearrange_effects.h"
#include "platform/dos.h"
#include "platform/open_file.h"

namespace {

bool write_without_section(DosFile* scratch, uint8_t* buffer, void* request) {
  const EffectRange range = *static_cast<const EffectRange*>(request);
  OpenFile source(work_open(WORK_DATA_FILE, "rb"));
  const uint32_t tail = editor.sound.data_length - range.end;  // the old terminator stays behind
  return copy_work_head(source, scratch) && chunk_copy(source, scratch, range.start, buffer) == range.start &&
         dos_seek(source, range_length(range), DOS_SEEK_CUR) && chunk_copy(source, scratch, tail, buffer) == tail &&
         write_terminator(scratch);
}

}  // namespace

// The data without the section is built in the scratch file, which gets its
// own length field before it replaces "daten.tmp": whatever fails on the
// way, the old sound stays.
bool cut_section(uint8_t* buffer, const CommandCall&) {
  EffectRange range = section_range();
  if (range_length(range) == 0) return true;
  const std::optional<uint32_t> length =
      rebuild_work_data(CUT_SCRATCH_FILE, LENGTH_FIELD_REFRESHED, write_without_section, buffer, &range);
  if (length) editor.sound.data_length = *length;
  return length.has_value();
}

const CommandFrame CUT{.free_bytes = data_bytes,
                       .free_margin = SCRATCH_FREE_MARGIN,
                       .buffer_timing = BUFFERS_BEFORE_PROGRESS,
                       .first_buffer_size = EFFECT_BUFFER,
                       .work = with_buffer<cut_section>,
                       .after = AFTER_VIEW_RESET,
                       .undoable = true};
