// The rates an imported sound can get: the card plays only the rates
// 1000000 / (256 - time constant), and sound files of other programs carry
// whole-Hz rates.
#pragma once
#include <cstdint>

constexpr uint8_t IMPORT_LOWEST_TIME_CONSTANT = 6;    // 4000 Hz
constexpr uint8_t IMPORT_HIGHEST_TIME_CONSTANT = 212;  // 22727.27 Hz

// The time constant whose rate, rounded down to whole Hz, lies nearest to
// `source_rate`, between 6 and 212. Of two equally near ones the higher
// wins: it keeps more of the source's treble for the same cost in samples
// as the file already had.
uint8_t import_time_constant(int64_t source_rate);

// The rate the card plays at, as a real number.
double time_constant_rate(uint8_t time_constant);

// The whole-Hz rate of a file written for other programs: the card's rate
// rounded, round(1000000 / (256 - time_constant)).
int32_t time_constant_file_rate(uint8_t time_constant);

// A source at exactly the whole-Hz rate of its time constant is played as
// it is: the card is off by less than half a hertz, which nobody hears,
// and a file we wrote comes back with the same samples.
bool plays_without_resampling(int64_t source_rate, uint8_t time_constant);
