#include "core/editor_state.h"
#include "core/messages.h"
#include "core/ranges.h"
#include "core/sample_steps.h"
#include "core/work_buffers.h"
#include "core/work_passes.h"
#include "effects/effect_commands.h"
#include "effects/effect_frame.h"
#include "effects/rearrange_effects.h"

uint8_t noise_gate_byte(uint8_t byte) {
  return byte >= ZERO_LINE - 2 && byte <= ZERO_LINE + 2 ? ZERO_LINE : byte;
}

namespace {

void to_zero_line(uint8_t* bytes, uint32_t count, void*) {
  for (uint32_t i = 0; i < count; ++i) bytes[i] = ZERO_LINE;
}

void gate(uint8_t* bytes, uint32_t count, void*) {
  for (uint32_t i = 0; i < count; ++i) bytes[i] = noise_gate_byte(bytes[i]);
}

// Neither effect has a free-space rule; the buffer comes before the progress line.
void run_in_place(uint8_t code, bool (*operation)(uint8_t*)) {
  uint8_t* buffer = work_buffer_alloc(EFFECT_BUFFER);
  effect_progress(code);
  const bool ok = operation(buffer);
  work_buffer_free(buffer);
  if (!ok) effect_file_error();
  effect_done();
}

}  // namespace

bool flatten_section(uint8_t* buffer) {
  const EffectRange range = section_range();
  if (range_length(range) == 0) return true;
  return in_place_pass(range, EFFECT_BLOCK, to_zero_line, nullptr, buffer);
}

bool noise_gate(uint8_t* buffer) {
  const EffectRange range = scope_range(editor.scope_rauschfilter);
  if (range_length(range) == 0) return true;
  return in_place_pass(range, EFFECT_BLOCK, gate, nullptr, buffer);
}

void flatten_command() { run_in_place(MSG_FLATTEN, flatten_section); }
void noise_filter_command() { run_in_place(MSG_NOISE_FILTER, noise_gate); }
