// The time constant byte of a voice data block and the rate it stands for,
// 1000000 / (256 - time constant) samples a second: the one place that
// turns one into the other, in every form the editor shows or writes.
#pragma once
#include <cstdint>

#include "platform/voice_blocks.h"

// A rate as the rate field shows it: in hundreds, 50 and more rounded up.
int32_t rounded_to_hundreds(uint32_t rate);
// The rate field's figure of a time constant.
int32_t rate_from_tc(uint8_t time_constant);
// The time constant of a rate chosen by hand.
uint8_t tc_from_rate(int32_t rate);

// The rate the card plays at as a real number (time_constant_whole_rate,
// truncated, is the packing's and the driver's figure).
double time_constant_rate(uint8_t time_constant);
// The time constant whose whole rate is `rate`, truncated as the card's
// divisor is: the inverse of time_constant_whole_rate where one exists.
uint8_t time_constant_of_whole_rate(uint32_t rate);

// The whole-Hz rate of a file written for other programs: the card's rate
// rounded, round(1000000 / (256 - time_constant)).
int32_t time_constant_file_rate(uint8_t time_constant);

// The rates an imported sound can get: sound files of other programs carry
// whole-Hz rates, the card plays only those of a time constant.
constexpr uint8_t IMPORT_LOWEST_TIME_CONSTANT = 6;     // 4000 Hz
constexpr uint8_t IMPORT_HIGHEST_TIME_CONSTANT = 212;  // 22727.27 Hz

// The time constant whose rate, rounded down to whole Hz, lies nearest to
// `source_rate`, between 6 and 212. Of two equally near ones the higher
// wins: it keeps more of the source's treble for the same cost in samples
// as the file already had.
uint8_t import_time_constant(int64_t source_rate);

// A source at exactly the whole-Hz rate of its time constant is played as
// it is: the card is off by less than half a hertz, which nobody hears,
// and a file we wrote comes back with the same samples. So is an 8-bit
// source within 1 % of it (11025 Hz at 10989 Hz): its samples are already
// as coarse as the card's, and resampling and dithering every one of them
// would add more noise than the pitch it moves, a sixth of a semitone at
// most, is worth.
bool plays_without_resampling(int64_t source_rate, uint8_t time_constant, bool eight_bit_source = false);
