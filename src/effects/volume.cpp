#include "effects/volume.h"

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/sample_steps.h"
#include "core/vector_clones.h"
#include "core/view.h"
#include "core/work_passes.h"
#include "effects/effect_commands.h"
#include "effects/effect_rows.h"

namespace {

// louder_step over a block: b + (b - 127) / 4 truncated toward zero, held
// within 0..255, in a form the compiler can work many bytes at a time.
VECTOR_CLONES void louder_block(uint8_t* bytes, uint32_t count, void*) {
  for (uint32_t i = 0; i < count; ++i) {
    const int value = bytes[i];
    const int louder = value + (value - ZERO_LINE) / 4;
    bytes[i] = static_cast<uint8_t>(louder < 0 ? 0 : (louder > 255 ? 255 : louder));
  }
}

void softer_block(uint8_t* bytes, uint32_t count, void*) { quarter_step_bytes(bytes, count); }

struct FadePass {
  FadeState state;
  uint32_t remaining;  // bytes still to come, this block included
};

// Only the block that ends the pass takes the last-block form of the level
// rule; a pass of exactly one full block is such a block too.
void fade_block(uint8_t* bytes, uint32_t count, void* context) {
  FadePass* pass = static_cast<FadePass*>(context);
  const bool full_block = count < pass->remaining;
  for (uint32_t i = 0; i < count; ++i) {
    const int steps = fade_next_steps(&pass->state, full_block);
    for (int step = 0; step < steps; ++step) bytes[i] = quarter_step(bytes[i]);
  }
  pass->remaining -= count;
}

// The sixth of the range that gets no step by construction is neither read
// nor written: the last for a fade-in, the first for a fade-out.
bool fade_pass(EffectRange range, FadeDirection direction, uint8_t* buffer) {
  FadePass pass{fade_start(range_length(range), direction), 0};
  const uint32_t processed = range_length(range) - pass.state.sixth;
  pass.remaining = processed;
  if (processed == 0) return true;
  const uint32_t first = direction == FADING_OUT ? range.start + pass.state.sixth : range.start;
  return in_place_pass({first, first + processed}, FADE_BLOCK, fade_block, &pass, buffer);
}

}  // namespace

uint8_t louder_step(uint8_t byte) {
  if (byte > ZERO_LINE) {
    const int raised = byte + (byte - ZERO_LINE) / 4;
    return raised >= 255 ? 255 : static_cast<uint8_t>(raised);
  }
  if (byte < ZERO_LINE) {
    const int lowered = byte - (ZERO_LINE - byte) / 4;
    return lowered <= 0 ? 0 : static_cast<uint8_t>(lowered);
  }
  return byte;
}

bool louder(uint8_t* buffer, const CommandCall& call) {
  return in_place_pass(call_scope_range(call), EFFECT_BLOCK, louder_block, nullptr, buffer);
}

bool softer(uint8_t* buffer, const CommandCall& call) {
  return in_place_pass(call_scope_range(call), EFFECT_BLOCK, softer_block, nullptr, buffer);
}

EffectRange fade_in_range(const CommandCall& call) {
  if (call.scope != SCOPE_WHOLE) return section_range();
  const uint32_t end = editor.sound.data_length < FADE_WHOLE_SPAN ? editor.sound.data_length : FADE_WHOLE_SPAN;
  return {0, end};
}

EffectRange fade_out_range(const CommandCall& call) {
  if (call.scope != SCOPE_WHOLE) return section_range();
  const uint32_t length = editor.sound.data_length;
  return {length < FADE_WHOLE_SPAN ? 0 : length - FADE_WHOLE_SPAN, length};
}

bool fade_in(uint8_t* buffer, const CommandCall& call) { return fade_pass(fade_in_range(call), FADING_IN, buffer); }

bool fade_out(uint8_t* buffer, const CommandCall& call) { return fade_pass(fade_out_range(call), FADING_OUT, buffer); }

FadeState fade_start(uint32_t range_length, FadeDirection direction) {
  return {range_length / 6, 0, static_cast<int16_t>(direction == FADING_OUT ? 1 : 5), direction};
}

int fade_next_steps(FadeState* state, bool in_full_block) {
  const uint32_t before = state->counter++;
  const uint32_t compared = in_full_block ? before : state->counter;
  if (compared >= state->sixth) {
    state->counter = 0;
    if (state->direction == FADING_OUT) {
      ++state->fade_level;
    } else {
      --state->fade_level;
      if (state->fade_level < 2) state->fade_level = 0;
    }
  }
  if (state->direction == FADING_OUT) return state->fade_level;
  return state->fade_level > 1 ? state->fade_level - 1 : 0;
}

// Lauter and Leiser take their buffer before the progress line, the fades after it.
const CommandFrame LOUDER =
    in_place_effect(BUFFERS_BEFORE_PROGRESS, EFFECT_BUFFER, with_buffer<louder>, call_scope_range);
const CommandFrame SOFTER =
    in_place_effect(BUFFERS_BEFORE_PROGRESS, EFFECT_BUFFER, with_buffer<softer>, call_scope_range);
const CommandFrame FADE_IN = in_place_effect(BUFFERS_AFTER_PROGRESS, FADE_BUFFER, with_buffer<fade_in>, fade_in_range);
const CommandFrame FADE_OUT =
    in_place_effect(BUFFERS_AFTER_PROGRESS, FADE_BUFFER, with_buffer<fade_out>, fade_out_range);
