// The fixed main screen: waveform area, section line, status line and the
// control panel, drawn once at start-up from the panel's rows; afterwards
// only the value fields, the waveform, the section and progress lines
// change.
#pragma once
#include <span>

#include "screen/panel.h"

// The fields whose first texts the start draws over their labels: the
// section's length and the two markers' columns.
struct StartFields {
  const ValueField& length;
  const ValueField& mark1;
  const ValueField& mark2;
};

void draw_main_screen(std::span<const PanelControl> panel, const StartFields& fields);
