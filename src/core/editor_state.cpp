/*
 * Holds the editor's one global record and its setters; both ways of choosing a rate go through
 * sound_set_rate, which keeps the pair together.
 */
#include "core/editor_state.h"

#include <cstring>

#include "core/time_constants.h"

EditorState editor;

void editor_state_reset() { std::memset(&editor, 0, sizeof editor); }

void panel_state_reset() {
  PanelState& panel = editor.panel;
  for (Scope& scope : panel.scope) scope = SCOPE_SECTION;
  for (int16_t& number : panel.buffer_no) number = 1;
  panel.format_load = panel.format_save = 0;
  panel.show_seconds = false;
}

void sound_set_rate(int32_t sample_rate, uint8_t time_constant) {
  editor.sound.sample_rate = sample_rate;
  editor.sound.time_constant = time_constant;
}

void sound_take_time_constant(uint8_t time_constant) { sound_set_rate(rate_from_tc(time_constant), time_constant); }

void set_sample_rate(int32_t rate) { sound_set_rate(rate, tc_from_rate(rate)); }

// Bits add up until cleared elsewhere: CHANGED_MARK1 (4), then CHANGED_LENGTH (16), leaves 20.
void report_change(uint16_t changes) { editor.report.changes |= changes; }
