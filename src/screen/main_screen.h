// The fixed main screen: waveform area, section line, status line and the
// control panel of 33 cells. Drawn once at start-up; afterwards only the
// value fields, the waveform, the section and progress lines change.
#pragma once

void draw_main_screen();
