#include "core/time_constants.h"

int32_t rounded_to_hundreds(uint32_t rate) {
  const uint32_t hundreds = rate / 100u;
  return static_cast<int32_t>(rate - 100u * hundreds >= 50u ? 100u * (hundreds + 1u) : 100u * hundreds);
}

int32_t rate_from_tc(uint8_t time_constant) {
  return rounded_to_hundreds(TIME_CONSTANT_CLOCK / (256u - time_constant));
}

uint8_t tc_from_rate(int32_t rate) {
  if (rate <= 0) return 0;
  return static_cast<uint8_t>((256 - static_cast<int32_t>(TIME_CONSTANT_CLOCK) / rate) & 0xFF);
}
