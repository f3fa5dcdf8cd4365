// Loading a sound: the dialog's choice, a dropped file or the one named on
// the command line through the free-space check and the format's check
// into the work files.
#pragma once
#include <cstdint>

// One attempt on the file of host_path in the way of a row of the format
// table (sound_formats.h): 0 when loaded, else the MessageCode that refuses
// it (4 when the file cannot even be opened, or no row knows it).
uint8_t load_attempt_as(uint8_t format);
// The same in the load toggle's format.
uint8_t load_attempt();
// Start-up: the file named on the command line (nullptr or "": none), in
// the format its content or name shows; when it is refused, its box and
// then the dialog, until a file is loaded. ABBRUCH ends the program.
void first_load(const char* start_file);
// A file dropped onto the window, by its absolute host path, loaded as
// File Laden loads the dialog's choice, in the format its content or name
// shows.
void load_dropped_file(const char* host_path);
// The rate and name fields drawn anew for another sound, the pointer hidden
// meanwhile.
void rate_and_name_redraw();
