/*
 * Two effects that pull samples to ZERO_LINE: one overwrites the marked section unread through
 * fill_pass, the other tests each byte of the call's range through in_place_pass.
 */
#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/sample_steps.h"
#include "core/view.h"
#include "core/work_passes.h"
#include "effects/effect_commands.h"
#include "effects/effect_rows.h"
#include "effects/rearrange_effects.h"

// Both limits belong to the band: ZERO_LINE + 2 becomes ZERO_LINE, while ZERO_LINE + 3 stays
// unchanged.
uint8_t noise_gate_byte(uint8_t byte) { return byte >= ZERO_LINE - 2 && byte <= ZERO_LINE + 2 ? ZERO_LINE : byte; }

namespace {

void gate(uint8_t* bytes, uint32_t count, void*) {
  for (uint32_t i = 0; i < count; ++i) bytes[i] = noise_gate_byte(bytes[i]);
}

}  // namespace

bool flatten_section(uint8_t* buffer, const CommandCall&) {
  const EffectRange range = section_range();
  // An empty section counts as success, and no rewrite is opened for it.
  if (range_length(range) == 0) return true;
  return fill_pass(range, EFFECT_BLOCK, ZERO_LINE, buffer);
}

bool noise_gate(uint8_t* buffer, const CommandCall& call) {
  const EffectRange range = call_scope_range(call);
  if (range_length(range) == 0) return true;
  return in_place_pass(range, EFFECT_BLOCK, gate, nullptr, buffer);
}

namespace {

// Gives section_range the signature the row needs; it must name the same samples flatten_section
// rewrites.
EffectRange flattened_range(const CommandCall&) { return section_range(); }

}  // namespace

// Neither effect has a free-space rule; the buffer comes before the progress line.
const CommandFrame FLATTEN =
    in_place_effect(BUFFERS_BEFORE_PROGRESS, EFFECT_BUFFER, with_buffer<flatten_section>, flattened_range);
const CommandFrame NOISE_FILTER =
    in_place_effect(BUFFERS_BEFORE_PROGRESS, EFFECT_BUFFER, with_buffer<noise_gate>, call_scope_range);
