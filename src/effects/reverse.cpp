#include <algorithm>
#include <cstring>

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

// Eight bytes at a time from both ends, each word byte-swapped, then the
// middle byte by byte: the same order as a plain swap loop, several times faster.
void reverse_bytes(uint8_t* bytes, uint32_t count) {
  uint32_t low = 0;
  uint32_t high = count;  // one past the last byte not yet placed
  while (high - low >= 16) {
    uint64_t front, back;
    std::memcpy(&front, bytes + low, 8);
    std::memcpy(&back, bytes + high - 8, 8);
    front = __builtin_bswap64(front);
    back = __builtin_bswap64(back);
    std::memcpy(bytes + low, &back, 8);
    std::memcpy(bytes + high - 8, &front, 8);
    low += 8;
    high -= 8;
  }
  std::reverse(bytes + low, bytes + high);
}

namespace {

// A range that fits the buffer turns round in memory and goes back where it was.
bool reverse_in_memory(EffectRange range, uint8_t* buffer) {
  const uint32_t count = range_length(range);
  OpenFile file(work_open(WORK_DATA_FILE, "rb+"));
  if (!file.is_open()) return false;
  bool ok = work_data_seek(file, range.start) && dos_read(file, buffer, count) == count;
  if (ok) {
    reverse_bytes(buffer, count);
    ok = work_data_seek(file, range.start) && dos_write(file, buffer, count) == count;
  }
  return file.close() && ok;
}

// Appends the range to `scratch` back to front: blocks are read from the
// range's end toward its start, so the first block written is the last one
// of the range and the remainder below a full block comes from its start.
bool append_reversed(DosFile* source, DosFile* scratch, EffectRange range, uint8_t* buffer) {
  uint32_t remaining = range_length(range);
  while (remaining > 0) {
    const uint32_t count = remaining > EFFECT_BLOCK ? EFFECT_BLOCK : remaining;
    remaining -= count;
    if (!work_data_seek(source, range.start + remaining) || dos_read(source, buffer, count) != count) return false;
    reverse_bytes(buffer, count);
    if (dos_write(scratch, buffer, count) != count) return false;
  }
  return true;
}

// The whole data reversed makes a complete new work file with the same head
// (the length does not change, so neither does its length field).
bool write_whole_reversed(DosFile* scratch, uint8_t* buffer, void*) {
  OpenFile source(work_open(WORK_DATA_FILE, "rb"));
  return copy_work_head(source, scratch) && append_reversed(source, scratch, {0, editor.sound.data_length}, buffer) &&
         write_terminator(scratch);
}

bool write_section_reversed(DosFile* scratch, uint8_t* buffer, void* request) {
  OpenFile source(work_open(WORK_DATA_FILE, "rb"));
  return append_reversed(source, scratch, *static_cast<const EffectRange*>(request), buffer);
}

// A long section is gathered reversed in the scratch file and then copied
// back over itself; until that copy starts "daten.tmp" is untouched.
bool reverse_section_through_scratch(EffectRange range, uint8_t* buffer) {
  if (!work_file_write(CUT_SCRATCH_FILE, write_section_reversed, buffer, &range)) return false;
  OpenFile data(work_open(WORK_DATA_FILE, "rb+"));
  OpenFile reversed(work_open(CUT_SCRATCH_FILE, "rb"));
  const uint32_t count = range_length(range);
  const bool ok = work_data_seek(data, range.start) && chunk_copy(reversed, data, count, buffer) == count;
  reversed.close();
  return data.close() && ok;
}

// The long whole data is rebuilt; anything else turns round in place.
bool rebuilds_whole(EffectRange range, Scope scope) {
  return range_length(range) >= EFFECT_BLOCK && editor.sound.data_length >= EFFECT_BLOCK && scope == SCOPE_WHOLE;
}

EffectRange reversed_in_place(const CommandCall& call) {
  const EffectRange range = call_scope_range(call);
  return rebuilds_whole(range, call.scope) ? EffectRange{0, 0} : range;
}

}  // namespace

bool reverse_range(uint8_t* buffer, const CommandCall& call) {
  const EffectRange range = call_scope_range(call);
  if (range_length(range) == 0) return true;
  bool ok = true;
  if (range_length(range) < EFFECT_BLOCK || editor.sound.data_length < EFFECT_BLOCK)
    ok = reverse_in_memory(range, buffer);
  else if (rebuilds_whole(range, call.scope))
    ok = rebuild_work_data(CUT_SCRATCH_FILE, LENGTH_FIELD_WRITTEN, write_whole_reversed, buffer, nullptr).has_value();
  else
    ok = reverse_section_through_scratch(range, buffer);
  work_delete(CUT_SCRATCH_FILE);
  return ok;
}

const CommandFrame REVERSE{.free_bytes = data_bytes,
                           .free_margin = SCRATCH_FREE_MARGIN,
                           .buffer_timing = BUFFERS_AFTER_PROGRESS,
                           .first_buffer_size = EFFECT_BUFFER,
                           .work = with_buffer<reverse_range>,
                           .after = AFTER_VIEW_RESET,
                           .undoable = true,
                           .rewrites_in_place = reversed_in_place};
