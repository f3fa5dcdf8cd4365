// The Creative Voice File as a row of the format table: loading one into
// the work files, saving the work data as one.
#pragma once
#include <cstdint>

#include "formats/format_match.h"

struct DosFile;

// By content: the file starts with the signature "Creative Voice File".
FormatMatch voc_detect(const char* host_path);

// The accepted file of host_path, `file_length` bytes long, into the work
// files: 0 when loaded, else the MessageCode that refuses it (2 no room or
// the disk filled up, 3 packed, 4 no voice file, 5 too long, 7 the work
// files could not be written). A file with blocks of type 8 or 9 goes
// through the import (formats/sndfile/voc_stream_import.h), which may also
// answer 9.
uint8_t voc_import(int64_t file_length);
// The work data as a voice file with one voice data block at the kept time
// constant, into `destination` through `buffer` (at least COPY_PIECE bytes).
bool voc_export_work(DosFile* destination, uint8_t* buffer, void* request);
