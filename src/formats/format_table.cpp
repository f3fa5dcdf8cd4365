#include "formats/format_table.h"

const SoundFormat& sound_format(uint8_t index) {
  return index < SOUND_FORMAT_COUNT ? SOUND_FORMATS[index] : SOUND_FORMATS[0];
}

uint8_t format_for_file(const char* host_path) {
  uint8_t chosen = SOUND_FORMAT_COUNT;
  FormatMatch best = FORMAT_NO_MATCH;
  for (uint8_t row = 0; row < SOUND_FORMAT_COUNT; ++row) {
    const FormatMatch match = SOUND_FORMATS[row].detects(host_path);
    if (match > best) {
      best = match;
      chosen = row;
    }
  }
  return chosen;
}
