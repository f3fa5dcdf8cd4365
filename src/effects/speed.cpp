#include "effects/speed.h"

#include <cstring>

#include <optional>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/rebuild.h"
#include "core/view.h"
#include "core/work_buffers.h"
#include "core/work_files.h"
#include "effects/effect_commands.h"
#include "platform/dos.h"
#include "platform/open_file.h"

namespace {

constexpr uint32_t BUFFER_SLACK = 10;  // every buffer is its block plus ten
constexpr uint32_t COPY_CHUNK = 20000;
constexpr uint16_t FASTER_SPACING = 5;
constexpr uint16_t SLOWER_SPACING = 4;

using BlockRule = uint32_t (*)(const uint8_t* in, uint32_t count, uint16_t a, bool last_block, uint8_t* out);

struct SpeedPass {
  BlockRule rule;
  uint16_t a;
  uint32_t block;
  uint8_t* input;
  uint8_t* output;
  uint8_t* copy_buffer;  // at least COPY_CHUNK bytes
};

uint32_t drop_rule(const uint8_t* in, uint32_t count, uint16_t a, bool, uint8_t* out) {
  return speed_drop_block(in, count, a, out);
}

bool copy_through(DosFile* source, DosFile* destination, uint32_t count, uint8_t* buffer) {
  return dos_copy_along(source, destination, count, buffer, COPY_CHUNK) == count;
}

// A block only counts as full while more than a block remains, so a rest of
// exactly one block is handled as the last block.
bool transform_section(DosFile* source, DosFile* scratch, uint32_t n, const SpeedPass& pass) {
  uint32_t remaining = n;
  while (remaining > 0) {
    const bool last_block = remaining <= pass.block;
    const uint32_t count = last_block ? remaining : pass.block;
    if (dos_read(source, pass.input, count) != count) return false;
    const uint32_t produced = pass.rule(pass.input, count, pass.a, last_block, pass.output);
    if (dos_write(scratch, pass.output, produced) != produced) return false;
    remaining -= count;
  }
  return true;
}

bool write_rewritten_section(DosFile* scratch, uint8_t*, void* request) {
  const SpeedPass& pass = *static_cast<const SpeedPass*>(request);
  const EffectRange range = section_range();
  const int64_t section_start = work_data_offset(range.start);
  const int64_t section_end = work_data_offset(range.end);
  OpenFile source(work_open(WORK_DATA_FILE, "rb"));
  const int64_t file_length = dos_length(source);
  // The samples after the section follow; the terminator is written afresh.
  return file_length > section_end &&
         copy_through(source, scratch, static_cast<uint32_t>(section_start), pass.copy_buffer) &&
         transform_section(source, scratch, range_length(range), pass) &&
         copy_through(source, scratch, static_cast<uint32_t>(file_length - section_end - 1), pass.copy_buffer) &&
         write_terminator(scratch);
}

// The new work data is complete, length field included, before it takes the
// name "daten.tmp": whatever fails on the way leaves the old sound and a
// data_length that matches it.
bool rewrite_section(SpeedPass pass) {
  if (range_length(section_range()) == 0) return true;
  const std::optional<uint32_t> length =
      rebuild_work_data(SPEED_SCRATCH_FILE, LENGTH_FIELD_REFRESHED, write_rewritten_section, nullptr, &pass);
  if (length) editor.sound.data_length = *length;
  return length.has_value();
}

}  // namespace

namespace {

// Every group of `a` keeps its first a - 1 bytes; a rest shorter than a group
// is kept whole. The factors the panel uses get loops the compiler can unroll.
template <uint32_t A>
uint32_t drop_groups(const uint8_t* in, uint32_t count, uint32_t a, uint8_t* out) {
  const uint32_t group = A != 0 ? A : a;
  uint32_t written = 0;
  uint32_t i = 0;
  for (; i + group <= count; i += group) {
    std::memcpy(out + written, in + i, group - 1);
    written += group - 1;
  }
  for (; i < count; ++i) out[written++] = in[i];
  return written;
}

// Byte 0 once, then groups of `a` whose last byte (an index divisible by a)
// stands twice; a rest shorter than a group holds no such index.
template <uint32_t A>
uint32_t stretch_groups(const uint8_t* in, uint32_t count, uint32_t a, uint8_t* out) {
  const uint32_t group = A != 0 ? A : a;
  if (count == 0) return 0;
  uint32_t written = 0;
  out[written++] = in[0];
  uint32_t i = 1;
  for (; i + group <= count; i += group) {
    std::memcpy(out + written, in + i, group);
    written += group;
    out[written++] = in[i + group - 1];
  }
  for (; i < count; ++i) out[written++] = in[i];
  return written;
}

}  // namespace

uint32_t speed_drop_block(const uint8_t* in, uint32_t count, uint16_t a, uint8_t* out) {
  switch (a) {
    case 3: return drop_groups<3>(in, count, a, out);
    case 5: return drop_groups<5>(in, count, a, out);
    default: return drop_groups<0>(in, count, a, out);
  }
}

uint32_t speed_stretch_block(const uint8_t* in, uint32_t count, uint16_t a, bool last_block, uint8_t* out) {
  const uint32_t written = a == 4 ? stretch_groups<4>(in, count, a, out) : stretch_groups<0>(in, count, a, out);
  if (last_block) return written;
  const uint32_t full_output = STRETCH_BLOCK + STRETCH_BLOCK / a - 1;
  return written < full_output ? written : full_output;
}

// Only the blocks followed by more of the section are full; the rest is
// between one byte and one whole block.
uint32_t speed_drop_length(uint32_t n, uint16_t a) {
  if (n == 0) return 0;
  const uint32_t full_blocks = (n - 1) / DROP_BLOCK;
  const uint32_t rest = n - full_blocks * DROP_BLOCK;
  return full_blocks * (DROP_BLOCK - DROP_BLOCK / a) + rest - rest / a;
}

uint32_t speed_stretch_length(uint32_t n, uint16_t a) {
  if (n == 0) return 0;
  const uint32_t full_blocks = (n - 1) / STRETCH_BLOCK;
  const uint32_t rest = n - full_blocks * STRETCH_BLOCK;
  return full_blocks * (STRETCH_BLOCK + STRETCH_BLOCK / a - 1) + rest + (rest - 1) / a;
}

namespace {

// The dropping's output is its input buffer less the bytes it drops.
constexpr uint32_t drop_output_size(uint16_t a) { return DROP_BLOCK + BUFFER_SLACK - DROP_BLOCK / a; }

bool drop_pass(uint16_t a, uint8_t* input, uint8_t* output) {
  return rewrite_section({drop_rule, a, DROP_BLOCK, input, output, input});
}

WorkResult faster_work(const CommandWork& work) {
  return work_result(drop_pass(FASTER_SPACING, work.first_buffer, work.second_buffer));
}

WorkResult slower_work(const CommandWork& work) {
  return work_result(rewrite_section(
      {speed_stretch_block, SLOWER_SPACING, STRETCH_BLOCK, work.first_buffer, work.second_buffer, work.second_buffer}));
}

uint64_t twice_data_bytes(const CommandCall&) { return 2ull * editor.sound.data_length; }

uint64_t slower_growth(const CommandCall&) {
  const uint32_t section = range_length(section_range());
  return speed_stretch_length(section, SLOWER_SPACING) - section;
}

}  // namespace

// Schneller rewrites the whole file beside the old one.
const CommandFrame FASTER{.free_bytes = data_bytes,
                          .buffer_timing = BUFFERS_AFTER_PROGRESS,
                          .first_buffer_size = DROP_BLOCK + BUFFER_SLACK,
                          .second_buffer_size = drop_output_size(FASTER_SPACING),
                          .work = faster_work,
                          .after = AFTER_VIEW_RESET,
                          .undoable = true};

// Langsamer needs room for the old file and a new one of up to twice its
// length; the length field must still describe the result.
const CommandFrame SLOWER{.free_bytes = twice_data_bytes,
                          .growth = slower_growth,
                          .buffer_timing = BUFFERS_AFTER_PROGRESS,
                          .first_buffer_size = STRETCH_BLOCK + BUFFER_SLACK,
                          .second_buffer_size = 2 * STRETCH_BLOCK + BUFFER_SLACK,
                          .work = slower_work,
                          .after = AFTER_VIEW_RESET,
                          .undoable = true};

bool speed_drop(uint16_t a) {
  bool ok = true;
  if (a > 0) {
    uint8_t* input = work_buffer_alloc(DROP_BLOCK + BUFFER_SLACK);
    uint8_t* output = work_buffer_alloc(drop_output_size(a));
    ok = drop_pass(a, input, output);
    work_buffer_free(output);
    work_buffer_free(input);
  }
  view_show_all();
  return ok;
}
