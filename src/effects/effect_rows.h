// What the effects' command rows share: the block most of them stream the
// data in, its buffer with the usual ten spare bytes, and the row of an
// effect that rewrites the data in place through that one buffer.
#pragma once
#include <cstdint>

#include "core/command_frame.h"

constexpr uint32_t EFFECT_BLOCK = 40000;
constexpr uint32_t EFFECT_BUFFER = 40010;

// No free-space rule; the data keeps its length; the whole new data is
// shown after; the work goes through in_place_pass alone, so it streams. Effects differ in when they take their buffer
// and in the samples they rewrite.
constexpr CommandFrame in_place_effect(BufferTiming buffer_timing, uint32_t buffer_size,
                                       WorkResult (*work)(const CommandWork&),
                                       EffectRange (*rewrites)(const CommandCall&)) {
  return {.buffer_timing = buffer_timing,
          .first_buffer_size = buffer_size,
          .work = work,
          .after = AFTER_VIEW_RESET,
          .undoable = true,
          .rewrites_in_place = rewrites,
          .streams = true};
}
