/*
 * Converts between a time constant byte and a sample rate in Hz, the rate rounded to the nearest
 * hundred.
 */
#include "sound/voc_format.h"

int32_t rate_from_tc(uint8_t time_constant) {
  const uint32_t rate = 1000000u / (256u - time_constant);
  const uint32_t hundreds = rate / 100u;
  // Time constant 165 gives 1000000 / 91 = 10989; the remainder 89 rounds it up to 11000.
  return static_cast<int32_t>(rate - 100u * hundreds >= 50u ? 100u * (hundreds + 1u) : 100u * hundreds);
}

uint8_t tc_from_rate(int32_t rate) {
  if (rate <= 0) return 0;
  return static_cast<uint8_t>((256 - 1000000 / rate) & 0xFF);
}
