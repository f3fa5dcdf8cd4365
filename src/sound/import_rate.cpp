/*
 * Matches whole-Hz source rates to the card's time constants by trying each allowed one, and turns
 * a time constant back into an exact or a rounded rate.
 */
#include "sound/import_rate.h"

#include <cstdlib>

#include "core/time_constants.h"

uint8_t import_time_constant(int64_t source_rate) {
  uint8_t best = IMPORT_LOWEST_TIME_CONSTANT;
  int64_t best_distance = INT64_MAX;
  for (int time_constant = IMPORT_LOWEST_TIME_CONSTANT; time_constant <= IMPORT_HIGHEST_TIME_CONSTANT;
       ++time_constant) {
    // The integer division rounds down. For 11025 Hz, 165 gives 10989 (36 off) and 166 gives 11111
    // (86 off), so 165 wins.
    const int64_t distance = std::llabs(source_rate - TIME_CONSTANT_CLOCK / (256 - time_constant));
    if (distance <= best_distance) {  // rates rise with the time constant: a tie goes up
      best = static_cast<uint8_t>(time_constant);
      best_distance = distance;
    }
  }
  return best;
}

double time_constant_rate(uint8_t time_constant) {
  return static_cast<double>(TIME_CONSTANT_CLOCK) / (256 - time_constant);
}

int32_t time_constant_file_rate(uint8_t time_constant) {
  const int32_t divisor = 256 - time_constant;
  // Half the divisor added first rounds to the nearest: 209 gives 1000023 / 47 = 21277, not 21276.
  return (static_cast<int32_t>(TIME_CONSTANT_CLOCK) + divisor / 2) / divisor;
}

bool plays_without_resampling(int64_t source_rate, uint8_t time_constant) {
  return source_rate == time_constant_file_rate(time_constant);
}
