// The time constant byte of a voice data block and the rate it stands for,
// 1000000 / (256 - time constant) samples a second.
#pragma once
#include <cstdint>

constexpr uint32_t TIME_CONSTANT_CLOCK = 1000000;

// A rate as the rate field shows it: in hundreds, 50 and more rounded up.
int32_t rounded_to_hundreds(uint32_t rate);
int32_t rate_from_tc(uint8_t time_constant);
uint8_t tc_from_rate(int32_t rate);
