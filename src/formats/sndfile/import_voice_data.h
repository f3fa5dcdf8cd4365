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
