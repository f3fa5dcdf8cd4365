/*
 * Converts half-open sample ranges into a loop with inclusive ends and carries the edited sound's
 * loop through changes of its data.
 */
#include "core/sound_loop.h"

#include "core/editor_state.h"

SoundLoop loop_of(uint64_t start, uint64_t end, uint32_t length) {
  if (start >= end || end > length) return NO_LOOP;
  return {true, static_cast<uint32_t>(start), static_cast<uint32_t>(end - 1)};
}

uint32_t loop_length(const SoundLoop& loop) { return loop.set ? loop.last - loop.first + 1 : 0; }

void loop_follow_change(uint32_t start, uint32_t end, uint32_t old_length, uint32_t new_length) {
  SoundLoop& loop = editor.sound.loop;
  if (!loop.set) return;
  if (new_length != old_length) {
    if (end <= loop.first) {
      const int64_t shift = static_cast<int64_t>(new_length) - old_length;
      // Cutting samples 0..99 out of 5000 gives a shift of -100: a loop 1000..1999 becomes
      // loop_of(900, 1900, 4900), which is 900..1899.
      loop = loop_of(loop.first + shift, loop.last + 1 + shift, new_length);
    } else if (start <= loop.last) {
      loop = NO_LOOP;
    }
  }
  if (loop.set && loop.last >= new_length) loop = NO_LOOP;
  report_change(CHANGED_LOOP);
}
