// The view of the sound: which samples the waveform's columns stand for,
// the markers and the section between them, and the ranges of samples a
// command works on. The one place of the rule that turns a screen column
// into a sample, with its quirks, and of the changes of the view; drawing
// it is screen/'s.
#pragma once
#include <cstdint>

#include "core/editor_state.h"

struct EffectRange {
  uint32_t start;  // first sample index
  uint32_t end;    // one past the last
};

inline uint32_t range_length(EffectRange range) { return range.end - range.start; }

// The last column of the waveform.
constexpr uint16_t WAVE_LAST_COLUMN = 639;
// The narrowest view the wheel and the zoom keys zoom into: one sample a
// column, the width filled. Anzeige Ausschnitt may narrow further.
constexpr uint32_t NARROWEST_ZOOM = WAVE_LAST_COLUMN;

// Sample bytes per screen column for the view [start, end): the span over
// 639 intervals, never below 1.0 (short views do not fill the width).
float scale_of_view(uint32_t start, uint32_t end);

// idx(m): the sample a column stands for, truncated toward zero. The
// position is formed in double from the single-precision scale.
uint32_t view_sample_at(uint16_t column);
// The samples the markers stand for, as they are: Marke 2 may stand past
// the data's end in a view shorter than the width.
EffectRange selection_samples();
// The marked section, clamped to the data: end at most data_length, and a
// range whose start is not below its end is empty (start == end).
EffectRange section_range();
// SCOPE_WHOLE: the whole data; SCOPE_SECTION: section_range().
EffectRange scope_range(Scope scope);
// Marke 1 as a sample index, at most data_length: with a data shorter than
// the view's width Marke 1 can stand behind the last sample, and then a
// buffer goes right behind it.
uint32_t mark1_sample();

// Bytes between the positions that two marker columns stand for, truncated
// as one difference (so it can be one less than the distance between the
// two positions truncated separately). The length field shows it.
int32_t section_length_of(uint16_t mark1, uint16_t mark2, float bytes_per_pixel, uint32_t view_start);

// The whole data in view, the markers at columns 0 and 639 (CHANGED_SOUND).
void view_show_all();
// The marked section becomes the view, the markers go to its two ends
// (CHANGED_ZOOM).
void view_zoom_to_section();
// A marker put on a column, the section length following (CHANGED_MARK1,
// CHANGED_MARK2). The callers keep Marke 1 left of Marke 2.
void view_set_mark1(uint16_t column);
void view_set_mark2(uint16_t column);
// The column of the view's end: 639, or the length of a shorter view (as
// the zoom puts Marke 2).
uint16_t view_last_column();

// The wheel's and the zoom keys' moves (core/view_moves.cpp). Both keep
// Anzeige Ausschnitt's scale rule and report CHANGED_ZOOM when the view
// changed; a view that cannot move further stays as it is, unreported.
// Each marker keeps the sample it stands for while that sample stays in
// view (on the view's last sample or before it), Marke 1 in the last
// column at or before it, Marke 2 in the first at or after it, so that a
// coarser view loses no sample of the section; a marker whose sample left
// the view goes to its end of the view (Marke 1 to column 0, Marke 2 to
// view_last_column). The section length then follows the markers.
//
// `notches` halvings (positive) or doublings (negative) of the view's
// length, down to NARROWEST_ZOOM (or the whole sound when that is
// shorter) and up to the whole sound. The sample `column` stands for
// stays in that column (a column right of a short view's end counts as
// that end), unless the view would then pass an end of the sound: it
// then stops at that end.
void view_zoom_around(uint16_t column, int notches);
// The view moved by `quarters` quarters of its length (at least one sample
// each), positive toward the sound's end, and stopped at its ends.
void view_scroll(int quarters);
