// An imported sound as the work data file holds it: the standard header, one
// voice data block (time constant, pack byte 0, the samples) and the
// terminator, the layout every command relies on.
#pragma once
#include <cstdint>

struct DosFile;
struct SoundImport;

// Writes the layout into `destination`, a fresh file at offset 0. Answers
// sound_import_run's code (7 also when a write failed) and, when 0, the
// sample count. The block length is mended when fewer or more samples came
// than the plan promised.
uint8_t sound_import_voice_data(SoundImport* import, DosFile* destination, uint32_t* sample_count);

// The whole import of an opened file into the work files, with the
// progress line while it converts, and closes the import: 0 when loaded
// (data_length and the time constant set), else the MessageCode that
// refuses it with the old work files and fields kept (2 no room or the
// disk filled up, 5 more samples than a sound may have, 7 the work files
// could not be written, 9 the resampler could not be set up). The room
// asked for is that of the samples promised, or `file_length` bytes for a
// file that does not tell.
uint8_t sound_import_work_files(SoundImport* import, int64_t file_length);
