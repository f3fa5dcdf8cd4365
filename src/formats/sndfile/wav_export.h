// Saving the sound for other programs through libsndfile: a RIFF WAV of
// unsigned 8-bit mono samples, the samples exactly as the editor holds
// them, and an Amiga IFF 8SVX of the same samples signed.
#pragma once
#include <cstdint>

#include "core/sound_loop.h"

struct DosFile;

// Copies `count` samples from the current position of `source` into
// `destination`, a fresh file at offset 0 (opened "wb"), as a WAV at
// round(1000000 / (256 - time_constant)) Hz. `buffer` holds at least
// COPY_PIECE bytes. False when a read or a write failed; then the
// destination is incomplete and must not take the target's name. A loop
// goes into a smpl chunk as one forward loop (libsndfile's instrument
// data), its first and last sample as they are.
bool wav_export(DosFile* source, uint32_t count, uint8_t time_constant, DosFile* destination, uint8_t* buffer,
                const SoundLoop& loop = NO_LOOP);
// The same as an IFF 8SVX (FORM, VHDR, BODY), signed 8-bit mono at that
// rate, the one form Amiga players and trackers all read. libsndfile writes
// no loop into it (its VHDR's repeat part stays 0), nor reads one.
bool iff_export(DosFile* source, uint32_t count, uint8_t time_constant, DosFile* destination, uint8_t* buffer);
