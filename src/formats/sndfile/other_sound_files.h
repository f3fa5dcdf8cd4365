// The sound files of other programs as rows of the format table: WAV,
// AIFF, FLAC, Ogg/Vorbis, MP3, Amiga IFF 8SVX and whatever else libsndfile
// reads come in through the import (sound_import.h); the work data goes
// out as an 8-bit WAV, or as an Amiga IFF 8SVX.
#pragma once
#include <cstdint>

#include "formats/format_match.h"

struct DosFile;

// What the file dialog lists in this format, in any letter case.
inline constexpr const char* OTHER_SOUND_EXTENSIONS[] = {".wav", ".aif", ".aiff", ".flac", ".ogg",
                                                         ".mp3", ".iff", ".8svx", ".svx",  nullptr};

// By content: libsndfile opens the file (a voice file, which it opens as
// well, is the earlier row's).
FormatMatch other_sound_detect(const char* host_path);

// The file of host_path into the work files, with the progress line while
// it converts: 0 when loaded, else the MessageCode that refuses it with the
// old work files and fields kept (2 no room or the disk filled up, 5 more
// samples than a sound may have, 7 the work files could not be written,
// 9 a file libsndfile cannot read).
uint8_t other_sound_import(int64_t file_length);

// The work data as a RIFF WAV of unsigned 8-bit mono samples at the kept
// time constant's rate, into `destination` through `buffer` (at least
// COPY_PIECE bytes).
bool other_sound_export_work(DosFile* destination, uint8_t* buffer, void* request);

// The work data as an IFF 8SVX of signed 8-bit mono samples at the kept
// time constant's rate in whole Hz, into `destination` through `buffer`.
bool iff_export_work(DosFile* destination, uint8_t* buffer, void* request);
