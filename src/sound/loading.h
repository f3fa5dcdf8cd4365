// Loading a sound: the dialog's choice through the free-space check and the
// voice file check into the work files.
#pragma once
#include <cstdint>

// One attempt on the file of host_path in the load format's way
// (sound_formats.h): 0 when loaded, else the MessageCode that refuses it
// (4 when the file cannot even be opened).
uint8_t load_attempt();
// Start-up: the dialog until a file is loaded; ABBRUCH ends the program.
void first_load();
// The rate and name fields drawn anew for another sound, the pointer hidden
// meanwhile.
void rate_and_name_redraw();
