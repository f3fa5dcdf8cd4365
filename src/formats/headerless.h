// Files of bare 8-bit samples without a header (the Atari ST's .SAM, the
// .RAW of DOS and microcontroller tools): they carry no rate, so the play
// file gets our header and the rate comes from elsewhere.
#pragma once
#include <cstdint>

struct DosFile;

// Copies `count` samples between two open files, turning them into the
// other side's form on the way (or not at all).
using SampleCopy = bool (*)(DosFile* source, DosFile* destination, uint32_t count, uint8_t* buffer);

// The file of host_path, `file_length` bytes long, into the work files at
// `time_constant`, its bytes through `copy`: 0 when loaded, else the
// MessageCode that refuses it (2 no room, 5 too long, 7 the work files
// could not be written) with the previous work files and fields as they
// were.
uint8_t headerless_import(int64_t file_length, uint8_t time_constant, SampleCopy copy);
// The work data's samples through `copy` into `destination`, through
// `buffer` (at least COPY_PIECE bytes).
bool headerless_export_work(DosFile* destination, uint8_t* buffer, SampleCopy copy);
// The samples as they are.
bool samples_copy(DosFile* source, DosFile* destination, uint32_t count, uint8_t* buffer);
