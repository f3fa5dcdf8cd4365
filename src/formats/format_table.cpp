/*
 * Maps load and save states through LOAD_ROWS and SAVE_ROWS to rows of SOUND_FORMATS, and finds
 * the state that fits a file or a format name.
 */
#include "formats/format_table.h"

#include <cstring>

const FormatLoad& load_format(uint8_t state) {
  return SOUND_FORMATS[state < LOAD_FORMAT_COUNT ? LOAD_ROWS[state] : LOAD_ROWS[0]].load;
}

const FormatSave& save_format(uint8_t state) {
  return SOUND_FORMATS[state < SAVE_FORMAT_COUNT ? SAVE_ROWS[state] : SAVE_ROWS[0]].save;
}

SoundFacts facts_of_save(const FormatSave& save) {
  SoundFacts facts = eight_bit_mono_now();
  facts.channels = save.keeps.channels;
  facts.bits = save.keeps.bits;
  return facts;
}

uint8_t format_for_file(const char* host_path) {
  uint8_t chosen = LOAD_FORMAT_COUNT;
  FormatMatch best = FORMAT_NO_MATCH;
  for (uint8_t state = 0; state < LOAD_FORMAT_COUNT; ++state) {
    const FormatMatch match = load_format(state).detects(host_path);
    // Strictly greater, so the lowest state wins a tie, while a content match still replaces an
    // earlier extension match.
    if (match > best) {
      best = match;
      chosen = state;
    }
  }
  return chosen;
}

uint8_t save_state_named(const char* name) {
  for (uint8_t state = 0; state < SAVE_FORMAT_COUNT; ++state)
    if (std::strcmp(SOUND_FORMATS[SAVE_ROWS[state]].name, name) == 0) return state;
  // The count means no row has this name; save_format would turn it into the first row's format.
  return SAVE_FORMAT_COUNT;
}
