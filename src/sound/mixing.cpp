#include "sound/mixing.h"

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/lengthening.h"
#include "core/sample_steps.h"
#include "core/view.h"
#include "core/work_files.h"
#include "core/work_passes.h"
#include "platform/dos.h"
#include "platform/open_file.h"
#include "sound/buffer_refusals.h"
#include "sound/sound_commands.h"

namespace {

constexpr uint32_t MIX_BLOCK = 20000;
constexpr uint32_t MIX_BUFFER = 20010;

// The lengthening runs two samples past the buffer's end: the buffer reaching
// k samples behind the data adds k + 2 samples of 127.
uint64_t mix_growth(uint32_t mark1, uint64_t buffer_count) {
  const uint64_t reach = mark1 + buffer_count;
  return reach > editor.sound.data_length ? reach + 2 - editor.sound.data_length : 0;
}

struct MixSource {
  DosFile* clip;
  uint8_t* clip_block;
  bool read_failed;
};

// A buffer block that cannot be read leaves its data block as it was.
void mix_block(uint8_t* bytes, uint32_t count, void* context) {
  MixSource* source = static_cast<MixSource*>(context);
  if (source->read_failed || dos_read(source->clip, source->clip_block, count) != count) {
    source->read_failed = true;
    return;
  }
  for (uint32_t i = 0; i < count; ++i) bytes[i] = mix_sample(bytes[i], source->clip_block[i]);
}

}  // namespace

uint8_t mix_sample(uint8_t data_sample, uint8_t buffer_sample) {
  const int mixed = 2 * half_step(data_sample) - buffer_sample;
  if (mixed < 0) return 0;
  if (mixed > 255) return 255;
  return static_cast<uint8_t>(mixed);
}

namespace {

uint64_t mix_growth_now(const CommandCall& call) { return mix_growth(mark1_sample(), buffer_bytes(call)); }

// Lengthens the data with 127 when the buffer reaches past its end, then
// mixes in place in blocks of 20000.
WorkResult mix_work(const CommandWork& work) {
  const uint32_t mark1 = mark1_sample();
  const int64_t length = buffer_length(work.call.buffer_no);
  const uint64_t growth = length < 0 ? 0 : mix_growth(mark1, static_cast<uint64_t>(length));
  bool ok = length >= 0 && growth <= MAX_DATA_LENGTH && lengthen_with_zero_line(static_cast<uint32_t>(growth));
  if (ok) {
    OpenFile clip(work_open(buffer_file_name(work.call.buffer_no).c_str(), "rb"));
    MixSource source{clip, work.second_buffer, false};
    const EffectRange range{mark1, mark1 + static_cast<uint32_t>(length)};
    ok =
        clip.is_open() && in_place_pass(range, MIX_BLOCK, mix_block, &source, work.first_buffer) && !source.read_failed;
  }
  return work_result(ok);
}

// The samples the buffer is mixed into; those it reaches behind the data
// come with the lengthening.
EffectRange mixed_range(const CommandCall& call) {
  const uint32_t mark1 = mark1_sample();
  const uint64_t end = mark1 + buffer_bytes(call);
  return {mark1, end < editor.sound.data_length ? static_cast<uint32_t>(end) : editor.sound.data_length};
}

}  // namespace

const CommandFrame MIX{.refused = buffer_missing,
                       .free_bytes = buffer_and_data_bytes,
                       .free_margin = BUFFER_FREE_MARGIN,
                       .growth = mix_growth_now,
                       .buffer_timing = BUFFERS_AFTER_PROGRESS,
                       .first_buffer_size = MIX_BUFFER,
                       .second_buffer_size = MIX_BUFFER,
                       .work = mix_work,
                       .after = AFTER_VIEW_RESET,
                       .undoable = true,
                       .rewrites_in_place = mixed_range};
