// The Atari ST sample file: headerless signed 8-bit mono at 12500 Hz, a row
// of the format table.
#pragma once
#include <cstdint>

#include "formats/format_match.h"

struct DosFile;

// Headerless samples tell nothing by their bytes: the extension ".sam" in
// any letter case.
FormatMatch sam_detect(const char* host_path);

// Rate of the Atari ST samples: 1000000 / (256 - 176) is exactly 12500 Hz.
constexpr uint8_t SAM_TIME_CONSTANT = 176;

// Turns the file of host_path, `file_length` bytes long, into the work
// files. Answers 0 when loaded, else the MessageCode that refuses it
// (2 no room, 5 too long, 7 the work files could not be written); on a
// refusal the previous work files and fields are as they were.
uint8_t sam_import(int64_t file_length);
// The work data's samples as signed bytes into `destination`, through
// `buffer` (at least COPY_PIECE bytes).
bool sam_export_work(DosFile* destination, uint8_t* buffer, void* request);

// Atari ST samples are signed: flipping the top bit turns them into our
// unsigned samples and back. Copies `count` bytes so flipped.
bool sam_copy(DosFile* source, DosFile* destination, uint32_t count, uint8_t* buffer);
