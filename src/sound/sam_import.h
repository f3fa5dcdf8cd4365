// Loading an Atari ST sample file: headerless signed 8-bit mono at 12500 Hz.
#pragma once
#include <cstdint>

// Turns the file of file_path, `file_length` bytes long, into the work
// files. Answers 0 when loaded, else the MessageCode that refuses it
// (2 no room, 5 too long, 7 the work files could not be written); on a
// refusal the previous work files and fields are as they were.
uint8_t sam_import(int64_t file_length);
