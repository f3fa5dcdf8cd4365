#include "core/ranges.h"

#include "core/editor_state.h"

uint32_t marker_index(uint16_t column) {
  const double position = static_cast<double>(column) * static_cast<double>(editor.bytes_per_pixel) +
                          static_cast<double>(editor.view_start);
  return static_cast<uint32_t>(position);
}

// Views shorter than 639 bytes let Marke 2 stand past the data's end; the
// commands must never read or write beyond it.
EffectRange section_range() {
  EffectRange range{marker_index(editor.mark1_x), marker_index(editor.mark2_x)};
  if (range.end > editor.data_length) range.end = editor.data_length;
  if (range.start > range.end) range.start = range.end;
  return range;
}

EffectRange scope_range(uint8_t flag) {
  if (flag == 1) return {0, editor.data_length};
  return section_range();
}

uint32_t mark1_sample() {
  const uint32_t index = marker_index(editor.mark1_x);
  return index < editor.data_length ? index : editor.data_length;
}
