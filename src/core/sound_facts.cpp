/*
 * Describes the editor's 8-bit mono output and compares two such descriptions to tell whether a
 * save loses something.
 */
#include "core/sound_facts.h"

#include "core/editor_state.h"
#include "core/time_constants.h"

SoundFacts eight_bit_mono(uint8_t time_constant) {
  return {1, 8, static_cast<uint32_t>(time_constant_file_rate(time_constant)), false};
}

SoundFacts eight_bit_mono_now() { return eight_bit_mono(editor.sound.time_constant); }

bool save_loses(const SoundFacts& original, const SoundFacts& saved) {
  if (original.channels == 0) return false;
  // One worse property is enough: 16 bits at 8000 Hz saved as 8 bits at 10989 Hz loses.
  return original.channels > saved.channels || original.bits > saved.bits || original.rate > saved.rate ||
         (original.compressed && !saved.compressed);
}
