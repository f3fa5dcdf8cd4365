// Loading a sound: the dialog's choice through the free-space check and the
// voice file check into the work files.
#pragma once
#include <cstdint>

// One attempt on the file of file_path: 0 when loaded, else the MessageCode
// that refuses it (2 no room, 3 packed, 4 no voice file, 5 too long,
// 7 the work files could not be written). In "ATARI ST.SAM" mode the file is
// imported as an Atari ST sample file.
uint8_t load_attempt();
// Start-up: the dialog until a file is loaded; ABBRUCH ends the program.
void first_load();
