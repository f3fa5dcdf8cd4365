// The view's moves of the wheel and the zoom keys: zooming around a column
// by halves and doubles, and moving sideways by quarters of the view. The
// scale and the drawing are Anzeige Ausschnitt's; the markers are carried
// by their samples (core/view.h has the rules).
#include <algorithm>

#include "core/view.h"

namespace {

uint32_t view_span() { return editor.view.view_end - editor.view.view_start; }

// The longest view that still lies inside the sound from its start.
int64_t last_start(uint32_t span) {
  return std::max<int64_t>(0, static_cast<int64_t>(editor.sound.data_length) - span);
}

// Halving (positive notches) or doubling (negative), one notch at a time:
// the truncation of each halving is the wheel's, whatever the count.
uint32_t span_after(uint32_t span, int notches) {
  const uint32_t whole = editor.sound.data_length;
  const uint32_t narrowest = std::min(NARROWEST_ZOOM, whole);
  uint64_t wanted = span;
  for (int notch = 0; notch < notches && wanted > narrowest; ++notch)
    wanted = std::max<uint64_t>(wanted / 2, narrowest);
  for (int notch = 0; notch > notches && wanted < whole; --notch)
    wanted = std::min<uint64_t>(std::max<uint64_t>(wanted * 2, 1), whole);
  return static_cast<uint32_t>(wanted);
}

// Where a column would be for a sample, truncated, within 0..last; the
// walks below make it exact against view_sample_at.
uint16_t column_near(uint32_t sample, uint16_t last) {
  const double estimate = (static_cast<double>(sample) - editor.view.view_start) / editor.view.bytes_per_pixel;
  return static_cast<uint16_t>(std::clamp(estimate, 0.0, static_cast<double>(last)));
}

// The last column whose sample is not after `sample` (column 0 at least).
uint16_t column_at_or_before(uint32_t sample, uint16_t last) {
  uint16_t column = column_near(sample, last);
  while (column < last && view_sample_at(static_cast<uint16_t>(column + 1)) <= sample) ++column;
  while (column > 0 && view_sample_at(column) > sample) --column;
  return column;
}

// The first column whose sample is not before `sample`; `last` when the
// float scale leaves the view's last sample short of it.
uint16_t column_at_or_after(uint32_t sample, uint16_t last) {
  uint16_t column = column_near(sample, last);
  while (column > 0 && view_sample_at(static_cast<uint16_t>(column - 1)) >= sample) --column;
  while (column < last && view_sample_at(column) < sample) ++column;
  return column;
}

bool in_view(uint32_t sample) { return sample >= editor.view.view_start && sample <= editor.view.view_end; }

void markers_carry(EffectRange marked) {
  ViewState& view = editor.view;
  const uint16_t last = view_last_column();
  view.mark1_x = in_view(marked.start) ? column_at_or_before(marked.start, last) : 0;
  view.mark2_x = in_view(marked.end) ? column_at_or_after(marked.end, last) : last;
  // Both in one column (Marke 2 on the view's first sample with Marke 1
  // before the view, or both past the last sample the float scale
  // reaches): they stay ordered, a column apart.
  if (view.mark2_x <= view.mark1_x) {
    view.mark2_x = std::min<uint16_t>(static_cast<uint16_t>(view.mark1_x + 1), last);
    view.mark1_x = static_cast<uint16_t>(view.mark2_x - 1);
  }
  view.section_length = section_length_of(view.mark1_x, view.mark2_x, view.bytes_per_pixel, view.view_start);
}

void view_move_to(int64_t start, uint32_t span) {
  ViewState& view = editor.view;
  const uint32_t new_start = static_cast<uint32_t>(std::clamp<int64_t>(start, 0, last_start(span)));
  if (new_start == view.view_start && new_start + span == view.view_end) return;
  const EffectRange marked = selection_samples();
  view.view_start = new_start;
  view.view_end = new_start + span;
  view.bytes_per_pixel = scale_of_view(view.view_start, view.view_end);
  markers_carry(marked);
  report_change(CHANGED_ZOOM);
}

}  // namespace

void view_zoom_around(uint16_t column, int notches) {
  const uint32_t span = view_span();
  if (editor.sound.data_length == 0 || notches == 0) return;
  const uint32_t new_span = span_after(span, notches);
  const uint16_t anchor_column = static_cast<uint16_t>(std::min<uint32_t>(column, span));
  const uint32_t anchor = view_sample_at(anchor_column);
  // The anchor's column in the new view stands for new start + the
  // truncated product, so the anchor lands on it exactly.
  const double new_scale = scale_of_view(0, new_span);
  const int64_t offset = static_cast<int64_t>(anchor_column * new_scale);
  view_move_to(static_cast<int64_t>(anchor) - offset, new_span);
}

void view_scroll(int quarters) {
  const uint32_t span = view_span();
  if (editor.sound.data_length == 0 || quarters == 0) return;
  const int64_t quarter = std::max<uint32_t>(span / 4, 1);
  view_move_to(static_cast<int64_t>(editor.view.view_start) + quarters * quarter, span);
}
