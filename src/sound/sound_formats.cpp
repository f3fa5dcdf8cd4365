/*
 * Looks up a format; an out-of-range index gets row 0.
 */
#include "sound/sound_formats.h"

const SoundFormat& sound_format(uint8_t index) {
  return index < SOUND_FORMAT_COUNT ? SOUND_FORMATS[index] : SOUND_FORMATS[0];
}
