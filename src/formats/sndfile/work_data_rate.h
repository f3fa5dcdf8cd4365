// The work data brought to another time constant, by the import's rules:
// the converter's --rate for a sound that loaded at a rate of its own (a
// voice file, a .SAM, a .RAW).
#pragma once
#include <cstdint>

// Resamples the work data with libsoxr to `time_constant` (or takes its
// samples as they are where the import would: within 1 %), dithered as the
// import dithers. 0 when done, else the import's MessageCode with the work
// files as they were.
uint8_t work_data_to_time_constant(uint8_t time_constant);
