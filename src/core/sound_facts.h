// What a sound file holds beyond its samples' count: channels, bits, rate and
// whether it is compressed. The loaded file's are kept at load (each format
// row's import tells them); each format row says what its save keeps; a save
// that would replace the loaded file with less asks first.
#pragma once
#include <cstdint>

struct SoundFacts {
  uint16_t channels;  // 0: not known (nothing to lose)
  uint16_t bits;      // per sample, as stored or as decoded
  uint32_t rate;      // whole samples a second
  bool compressed;    // a codec (FLAC, ADPCM, MP3, u-law ...) rather than plain samples
};

// What the editor's own files hold (a voice file, a .SAM, the WAV it
// writes): 8-bit mono samples at the whole-Hz rate of a time constant.
SoundFacts eight_bit_mono(uint8_t time_constant);
// The same of the sound being edited, at the time constant it is saved at.
SoundFacts eight_bit_mono_now();

// Whether `saved` keeps less than `original` holds: fewer channels, fewer
// bits, a lower rate, or plain samples in place of a compressed form. An
// original not known loses nothing.
bool save_loses(const SoundFacts& original, const SoundFacts& saved);
