// Lauter, Leiser, Einblenden and Ausblenden: level changes in quarter steps
// relative to the zero line, rewritten in place; the length never changes.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "core/view.h"

// The fades' block decides where their level changes fall, so it is part of
// what they compute, not only a memory bound.
constexpr uint32_t FADE_BLOCK = 41000;
constexpr uint32_t FADE_BUFFER = 41010;
// The whole-data fades touch only this many samples at the start or the end.
constexpr uint32_t FADE_WHOLE_SPAN = 5000;

// A quarter of the distance away from the zero line, clipped to 0..255.
uint8_t louder_step(uint8_t byte);

// The operations take their scope from the call and rewrite that range of "daten.tmp"
// through `buffer` (EFFECT_BUFFER bytes for louder and softer, FADE_BUFFER for
// the fades). False when a file operation failed; the bytes up to there are
// rewritten and the file keeps its length.
bool louder(uint8_t* buffer, const CommandCall& call);
bool softer(uint8_t* buffer, const CommandCall& call);
bool fade_in(uint8_t* buffer, const CommandCall& call);
bool fade_out(uint8_t* buffer, const CommandCall& call);

// Whole data: the first (fade-in) or last (fade-out) 5000 samples, or all of
// a shorter sound; otherwise the marked section.
EffectRange fade_in_range(const CommandCall& call);
EffectRange fade_out_range(const CommandCall& call);

enum FadeDirection : uint8_t { FADING_IN, FADING_OUT };

// The running state of one fade: `sixth` is a sixth of the range length,
// `counter` counts the bytes since the last level change.
struct FadeState {
  uint32_t sixth;
  uint32_t counter;
  int16_t fade_level;
  FadeDirection direction;
};
FadeState fade_start(uint32_t range_length, FadeDirection direction);
// Advances the level rule by one byte and answers how many quarter steps
// that byte receives. Bytes of full blocks count one later than those of
// the final partial block, so `in_full_block` shifts where the level changes.
int fade_next_steps(FadeState* state, bool in_full_block);
