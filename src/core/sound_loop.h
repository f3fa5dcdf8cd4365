// The loop of the sound: a stretch of samples that loop playback repeats
// and that saved files name (a WAV's smpl chunk, a voice file's repeat
// blocks). It belongs to the sound like its rate: the history keeps it with
// every step, a load brings the loaded file's or none, and a command that
// changes the samples moves or clears it by one rule (loop_follow_change).
#pragma once
#include <cstdint>

struct SoundLoop {
  bool set;
  uint32_t first;  // the first sample that repeats
  uint32_t last;   // the last one, inclusive
};

inline bool operator==(const SoundLoop& a, const SoundLoop& b) {
  return a.set == b.set && (!a.set || (a.first == b.first && a.last == b.last));
}

// No loop: what a sound has after a load of a file without one.
constexpr SoundLoop NO_LOOP = {false, 0, 0};

// The samples start..end-1 as a loop of a sound of `length` samples; no
// loop when that stretch is empty or does not lie within the sound.
SoundLoop loop_of(uint64_t start, uint64_t end, uint32_t length);
// Samples in the loop; 0 without one.
uint32_t loop_length(const SoundLoop& loop);

// The loop of the sound being edited after a command changed the samples
// start..end-1 of the old data (end == start: it inserted there) and the
// data went from old_length to new_length samples:
//  - the length stayed: the loop keeps its place (samples rewritten in
//    place, Lauter to Mix, keep their indices);
//  - the change ends at or before the loop's first sample: the loop moves
//    with its samples, by the samples the data gained or lost;
//  - the change starts after the loop's last sample: the loop stays;
//  - else the change reached into the loop and moved samples: it goes.
void loop_follow_change(uint32_t start, uint32_t end, uint32_t old_length, uint32_t new_length);
