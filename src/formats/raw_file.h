// Raw samples (.RAW): headerless unsigned 8-bit mono, the samples exactly
// as the editor holds them, as DOS players and microcontroller tools take
// them. A row of the format table.
#pragma once
#include <cstdint>

#include "formats/format_match.h"

struct DosFile;

// Headerless samples tell nothing by their bytes: the extension ".raw" in
// any letter case.
FormatMatch raw_detect(const char* host_path);

// The rate a raw file loads at before any sound was loaded, when the rate
// field shows none: 1000000 / (256 - 165), the 11 kHz of the classic
// cards.
constexpr uint8_t RAW_FIRST_TIME_CONSTANT = 165;

// The file carries no rate: it loads at the rate field's (its time
// constant), as a .SAM loads at 12500 Hz. Answers as sam_import does.
uint8_t raw_import(int64_t file_length);
// The work data's samples as they are into `destination`, through
// `buffer` (at least COPY_PIECE bytes).
bool raw_export_work(DosFile* destination, uint8_t* buffer, void* request);
