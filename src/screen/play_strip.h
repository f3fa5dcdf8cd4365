// The strip below the waveform that the play bar, a loop's play bar and a
// recording's level share, and the keys that stop what it shows.
#pragma once
#include "platform/input.h"

constexpr int STRIP_TOP = 271;
constexpr int BAR_BOTTOM = 278;  // the bar's last row; the strip's rows below it stay black
constexpr int STRIP_BOTTOM = 281;

// Space and Esc stop playing and recording as the right button does.
constexpr KeyStroke STOP_KEYS[] = {{KEY_SPACE, MODIFIER_NONE}, {KEY_ESCAPE, MODIFIER_NONE}};

// Polls the mouse and the keys: true when the right button alone, Space or
// Esc asks to stop.
bool strip_stop_asked();
// The whole strip black again.
void strip_clear();
