// The play file "14041212.tmp" the voice driver plays a section or a
// buffer from (screen/play_window.h shows it playing).
#pragma once
#include <cstdint>

#include "core/sound_loop.h"

// Writes "14041212.tmp": the header of "kopf.tmp", the samples in voice data
// blocks of 16378 under the time constant of sample_rate, the terminator.
// Buffer 0: samples from..to-1 of the work data. Otherwise the whole buffer
// file of that number (from and to are 0; to becomes its length). False
// when a file operation failed.
bool play_file_build(uint32_t from, uint32_t to, int16_t buffer);
// The play file of the loop: the work data from its first sample to the
// loop's last, with the loop between repeat blocks that repeat it for ever.
bool play_file_build_looped(const SoundLoop& loop);
