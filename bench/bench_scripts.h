// The headless runner's script lines for what a user does to measure an
// effect: clicks on the panel found through the panel table, markers set in
// the waveform, keys, a file dropped to load it again. Whatever the code
// behind a control does, the click lands on the control.
#pragma once
#include <cstdint>
#include <string>

#include "shell/control_table.h"

// The title screen's "Normal 220": the voice file named on the runner's
// command line loads right after it.
std::string script_start();
// A click in the middle of the control's command area, then a poll.
std::string script_click(Control control);
// A click on the upper arrow of the control's scope: "   File", the whole
// sound (a scope starts at " Ausschnitt").
std::string script_whole_sound(Control control);
// Marke 1 and Marke 2 to these columns of the waveform, from where a load
// or an effect leaves them (the two ends).
std::string script_markers(uint16_t mark1, uint16_t mark2);
// The file, named from the runner's folder, dropped onto the window: it
// loads as File Laden loads it.
std::string script_drop(const std::string& file_name);
std::string script_key(const char* name);
// A work file copied out of the work folder into the runner's folder.
std::string script_copy_work_file(const char* work_file, const std::string& copy_name);
