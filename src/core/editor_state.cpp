#include "core/editor_state.h"

#include <cstdio>
#include <cstring>

#include "core/time_constants.h"

EditorState editor;

void editor_state_reset() { std::memset(&editor, 0, sizeof editor); }

void set_sample_rate(int32_t rate) {
  editor.sample_rate = rate;
  editor.time_constant = tc_from_rate(rate);
}

void format_marker_texts() {
  std::snprintf(editor.mark1_text, sizeof editor.mark1_text, "%03d", editor.mark1_x % 1000);
  std::snprintf(editor.mark2_text, sizeof editor.mark2_text, "%03d", editor.mark2_x % 1000);
}

// The length field shows either bytes or, at the current rate, seconds. The
// seconds go through single-precision floats on purpose: that is the figure
// the field has always shown.
void format_length_text(uint32_t byte_count) {
  if (editor.show_seconds == 1 && editor.sample_rate != 0) {
    editor.rate_as_float = static_cast<float>(editor.sample_rate);
    editor.length_seconds = static_cast<float>(byte_count) / editor.rate_as_float;
    std::snprintf(editor.length_text, sizeof editor.length_text, "%09.3f Sek.",
                  static_cast<double>(editor.length_seconds));
  } else {
    std::snprintf(editor.length_text, sizeof editor.length_text, "%08ld Byte",
                  static_cast<long>(byte_count));
  }
}
