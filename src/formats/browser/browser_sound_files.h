// The sound files of other programs in the browser build, which has no
// libsndfile: decoded by the browser (platform/host_decoder.h), then mixed
// to mono, resampled to the time constant the desktop's import picks, and
// dithered by the same rules as there (formats/dither.h).
#pragma once
#include <cstdint>

#include "formats/format_match.h"

// What the file dialog lists in this format, in any letter case.
inline constexpr const char* BROWSER_SOUND_EXTENSIONS[] = {".wav", ".flac", ".ogg", ".mp3", nullptr};

// By content: the header of a file the browser decodes.
FormatMatch browser_sound_detect(const char* host_path);

// The file of host_path into the work files: 0 when loaded, else the
// MessageCode that refuses it with the old work files kept (2 no room, 5
// more samples than a sound may have, 7 the work files could not be
// written, 9 a file the browser cannot decode).
uint8_t browser_sound_import(int64_t file_length);
