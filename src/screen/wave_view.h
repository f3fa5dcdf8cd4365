// Drawing the waveform view (core/view.h says which stretch of the sound it
// shows, at what scale, and where the markers stand): the red polyline of
// the samples, the dotted centre line and the thick section line under it.
// The sample bytes are read from the work data on every draw; none of them
// is kept in memory.
#pragma once

// Black wave area with the dotted yellow centre line.
void wave_clear();
// Red polyline of the view, view_start to view_end.
void wave_draw();
// Thick line at y 262: black from black_x1 to black_x2, then green between
// the markers. Leaves solid lines of normal width. The caller hides the
// pointer.
void section_line_draw(int black_x1, int black_x2);
// Thick line at y 267, under the section line: light cyan at the columns
// of the view the sound's loop covers, black elsewhere. The caller hides
// the pointer.
void loop_line_draw();
