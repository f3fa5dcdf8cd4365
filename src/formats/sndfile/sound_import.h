// Importing sound files of other programs (WAV, AIFF, FLAC, Ogg/Vorbis, MP3
// and whatever else libsndfile reads): mixed to mono, resampled to a rate
// the card plays and turned into our unsigned 8-bit samples, streamed
// through fixed buffers into a sink, so no file ever sits whole in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/sound_facts.h"
#include <sndfile.h>

// Takes the next `count` samples; false stops the import (a failed write).
using SampleSink = std::function<bool(const uint8_t* samples, size_t count)>;

struct SoundImport;  // an opened host sound file and how it will be converted

struct SoundImportPlan {
  uint8_t time_constant;
  // The sample count the library's frame count promises: exact for WAV,
  // AIFF, FLAC and Ogg; an MP3 may give a few hundred fewer. 0 with
  // length_known false when the file does not tell (an Ogg stream cut
  // short): then only the run finds out.
  uint32_t expected_samples;
  bool length_known;
  // Unsigned 8-bit mono at the time constant's whole-Hz rate, or within 1 %
  // of it (plays_without_resampling): its bytes are the samples.
  bool byte_for_byte;
  // What the file itself holds.
  SoundFacts source;
  // The file's first loop (a WAV's smpl chunk, an AIFF's sustain loop), in
  // samples of the work data: start and end (exclusive) at the import's
  // rate; end 0: none.
  uint64_t loop_start;
  uint64_t loop_end;
};

// Opens the host file and plans the conversion. nullptr with *code set when
// refused: 9 (MSG_UNKNOWN_FORMAT) for a file libsndfile cannot read, 5
// (MSG_TOO_LONG) when the promised sample count passes MAX_DATA_LENGTH.
SoundImport* sound_import_open(const char* host_path, uint8_t* code);
// The same for a file libsndfile has opened (through a virtual file, say),
// which the import takes over: closed by sound_import_close, or at once
// when refused. A `time_constant` other than 0 is the one it goes to.
SoundImport* sound_import_of(SNDFILE* file, const SF_INFO& info, uint8_t* code, uint8_t time_constant = 0);
SoundImportPlan sound_import_plan(const SoundImport* import);

// Streams every sample into `sink` and answers 0 with *sample_count set, or
// the MessageCode that stopped it: 5 when more samples come than a sound may
// have (nothing beyond the limit reaches the sink), 7 when the sink said
// false, 9 when the resampler could not be set up. The sink may have taken
// samples before a refusal: write them where a refusal changes nothing. A
// file damaged or cut short gives the samples decoded up to the damage, as
// a cut WAV gives the ones it holds. Once per opened import.
uint8_t sound_import_run(SoundImport* import, const SampleSink& sink, uint32_t* sample_count);

void sound_import_close(SoundImport* import);

// The converter's --rate: every import from now on goes to this time
// constant, resampled unless the source plays at it as it is (0: the one
// nearest the file's own rate, as the editor imports).
void sound_import_choose_time_constant(uint8_t time_constant);

// Test switches. The dither is on unless switched off, so that a test can
// compare samples with another converter's undithered ones; the limit
// (0: MAX_DATA_LENGTH again) lets a small file stand for a long one.
void sound_import_set_dither(bool on);
void sound_import_set_sample_limit(uint32_t limit);
