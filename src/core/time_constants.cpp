/*
 * Converts between time constants and sample rates with a different rounding for each use:
 * hundreds for the rate field, truncation for the whole rate, nearest Hz for files. An import
 * picks its time constant by trying the allowed ones and keeping the nearest.
 */
#include "core/time_constants.h"

#include <cmath>
#include <cstdlib>

int32_t rounded_to_hundreds(uint32_t rate) {
  const uint32_t hundreds = rate / 100u;
  // 10989 leaves 89 above 109 hundreds and becomes 11000.
  return static_cast<int32_t>(rate - 100u * hundreds >= 50u ? 100u * (hundreds + 1u) : 100u * hundreds);
}

int32_t rate_from_tc(uint8_t time_constant) { return rounded_to_hundreds(time_constant_whole_rate(time_constant)); }

uint8_t tc_from_rate(int32_t rate) {
  if (rate <= 0) return 0;
  return static_cast<uint8_t>((256 - static_cast<int32_t>(TIME_CONSTANT_CLOCK) / rate) & 0xFF);
}

double time_constant_rate(uint8_t time_constant) {
  return static_cast<double>(TIME_CONSTANT_CLOCK) / (256 - time_constant);
}

uint8_t time_constant_of_whole_rate(uint32_t rate) { return static_cast<uint8_t>(256u - TIME_CONSTANT_CLOCK / rate); }

int32_t time_constant_file_rate(uint8_t time_constant) {
  const int32_t divisor = 256 - time_constant;
  // Half the divisor added first makes the integer division round: for 178 the divisor is 78, and
  // 1000039 / 78 gives 12821 where plain truncation gives 12820.
  return (static_cast<int32_t>(TIME_CONSTANT_CLOCK) + divisor / 2) / divisor;
}

uint8_t import_time_constant(int64_t source_rate) {
  uint8_t best = IMPORT_LOWEST_TIME_CONSTANT;
  int64_t best_distance = INT64_MAX;
  for (int time_constant = IMPORT_LOWEST_TIME_CONSTANT; time_constant <= IMPORT_HIGHEST_TIME_CONSTANT;
       ++time_constant) {
    const int64_t distance = std::llabs(source_rate - time_constant_whole_rate(uint8_t(time_constant)));
    // A source of 11050 Hz is 61 away from both 10989 (165) and 11111 (166), so <= lets 166 win.
    if (distance <= best_distance) {  // rates rise with the time constant: a tie goes up
      best = static_cast<uint8_t>(time_constant);
      best_distance = distance;
    }
  }
  return best;
}

bool plays_without_resampling(int64_t source_rate, uint8_t time_constant, bool eight_bit_source) {
  if (source_rate == time_constant_file_rate(time_constant)) return true;
  const double off_by = std::abs(time_constant_rate(time_constant) - static_cast<double>(source_rate));
  return eight_bit_source && off_by * 100.0 <= static_cast<double>(source_rate);
}
