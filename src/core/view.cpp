/*
 * Keeps the view's range, its scale and the two markers in editor.view and turns marker columns
 * into sample ranges. Columns become samples through view_sample_at, and the ranges for commands
 * are then clamped to the data. The functions that change the view set its range first, derive the
 * scale from it, place the markers and report the change last.
 */
#include "core/view.h"

// The start must not lie after the end, since the span is unsigned. A span of 6390 gives 10.0; a
// span of 300 stays at 1.0 and fills only part of the width.
float scale_of_view(uint32_t start, uint32_t end) {
  uint32_t span = end - start;
  float scale = static_cast<float>(span / 639.0);
  return scale < 1.0f ? 1.0f : scale;
}

// With 2.5 bytes a pixel and a view from 100, column 3 stands at 107.5 and yields sample 107.
uint32_t view_sample_at(uint16_t column) {
  const double position = static_cast<double>(column) * static_cast<double>(editor.view.bytes_per_pixel) +
                          static_cast<double>(editor.view.view_start);
  return static_cast<uint32_t>(position);
}

EffectRange selection_samples() { return {view_sample_at(editor.view.mark1_x), view_sample_at(editor.view.mark2_x)}; }

// Views shorter than 639 bytes let Marke 2 stand past the data's end; the
// commands must never read or write beyond it.
EffectRange section_range() {
  EffectRange range = selection_samples();
  if (range.end > editor.sound.data_length) range.end = editor.sound.data_length;
  // Compared with the end already clamped: in 300 samples, markers at 350 and 639 give 300..300,
  // an empty range.
  if (range.start > range.end) range.start = range.end;
  return range;
}

EffectRange scope_range(Scope scope) {
  if (scope == SCOPE_WHOLE) return {0, editor.sound.data_length};
  return section_range();
}

uint32_t mark1_sample() {
  const uint32_t index = view_sample_at(editor.view.mark1_x);
  return index < editor.sound.data_length ? index : editor.sound.data_length;
}

int32_t section_length_of(uint16_t mark1, uint16_t mark2, float bytes_per_pixel, uint32_t view_start) {
  // Both positions in double: for any data the 24-bit length field allows
  // they are exact, so only the difference is truncated.
  double scale = bytes_per_pixel;
  double end_position = mark2 * scale + view_start;
  double start_position = mark1 * scale + view_start;
  // At scale 2.5 from 0, columns 1 and 2 stand at 2.5 and 5.0: the result is 2, not 5 - 2 = 3.
  return static_cast<int32_t>(end_position - start_position);
}

void view_show_all() {
  ViewState& view = editor.view;
  view.view_start = 0;
  view.view_end = editor.sound.data_length;
  view.section_length = static_cast<int32_t>(view.view_end - view.view_start);
  view.bytes_per_pixel = scale_of_view(view.view_start, view.view_end);
  // Column 639 even when the data is shorter than the width.
  view.mark1_x = 0;
  view.mark2_x = WAVE_LAST_COLUMN;
  report_change(CHANGED_SOUND);
}

void view_zoom_to_section() {
  ViewState& view = editor.view;
  // Taken before the view changes, because the markers' samples depend on the old start and scale.
  const EffectRange selection = selection_samples();
  view.view_end = selection.end;
  view.view_start = selection.start;
  view.section_length = static_cast<int32_t>(view.view_end - view.view_start);
  view.bytes_per_pixel = scale_of_view(view.view_start, view.view_end);
  view.mark1_x = 0;
  // A section of 200 samples puts Marke 2 on column 200, where its end stands at scale 1.0.
  view.mark2_x = view.section_length < WAVE_LAST_COLUMN ? static_cast<uint16_t>(view.section_length) : WAVE_LAST_COLUMN;
  report_change(CHANGED_ZOOM);
}

namespace {

void section_length_renew() {
  ViewState& view = editor.view;
  view.section_length = section_length_of(view.mark1_x, view.mark2_x, view.bytes_per_pixel, view.view_start);
}

}  // namespace

void view_set_mark1(uint16_t column) {
  editor.view.mark1_x = column;
  section_length_renew();
  report_change(CHANGED_MARK1);
}

void view_set_mark2(uint16_t column) {
  editor.view.mark2_x = column;
  section_length_renew();
  report_change(CHANGED_MARK2);
}

uint16_t view_last_column() {
  const uint32_t span = editor.view.view_end - editor.view.view_start;
  return span < WAVE_LAST_COLUMN ? static_cast<uint16_t>(span) : WAVE_LAST_COLUMN;
}
