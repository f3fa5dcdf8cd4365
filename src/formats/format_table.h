// The sound formats the editor loads and saves, one row each: the texts its
// toggles show, what the file dialog lists for it, the extension a save
// gives the file, how it tells a file of its own, and how it comes into the
// work files and goes out of them. format_load and format_save are rows of
// this table.
#pragma once
#include <cstdint>
#include <iterator>

#include "core/rebuild.h"
#include "core/sound_facts.h"
#include "formats/file_filter.h"
#include "formats/sam_file.h"
#include "formats/voc_file.h"
#ifndef TONQUIRL_WITHOUT_SOUND_LIBRARIES
#include "formats/sndfile/other_sound_files.h"
#endif

struct SoundFormat {
  const char* load_text;  // the File Laden field
  const char* save_text;  // the Speichern field
  FileFilter listing;
  const char* extension;
  // Whether a file that comes without the load toggle's word is one of
  // this format's (format_for_file).
  FormatMatch (*detects)(const char* host_path);
  // The file of host_path, `file_length` bytes long, into the work files:
  // 0, or the MessageCode that refuses it with the old work files kept.
  uint8_t (*import)(int64_t file_length);
  // The work data into an open file through a buffer of COPY_BUFFER_SIZE.
  FileWriter export_work;
  // What a save in this format keeps of the sound now (channels, bits,
  // rate, compression): a save over the loaded file that keeps less than the
  // file holds asks first (core/sound_facts.h).
  SoundFacts (*saves)();
};

inline constexpr SoundFormat SOUND_FORMATS[] = {
    // The voice files Tonquirl writes itself carry the extension VOC.
    {"   PC.VOC", "   PC.VOC", {"*.VOC", nullptr}, ".VOC", voc_detect, voc_import, voc_export_work, eight_bit_mono_now},
    {"ATARI ST.SAM",
     "ATARI ST.SAM",
     {"*.SAM", nullptr},
     ".SAM",
     sam_detect,
     sam_import,
     sam_export_work,
     eight_bit_mono_now},
// A build without libsndfile and libsoxr (the browser's) has no row for the
// sound files of other programs: its toggles have the two states above.
#ifndef TONQUIRL_WITHOUT_SOUND_LIBRARIES
    // Loaded in whatever form libsndfile reads; saved as an 8-bit WAV.
    {"WAV/FLAC/MP3",
     "   PC.WAV",
     {nullptr, OTHER_SOUND_EXTENSIONS},
     ".WAV",
     other_sound_detect,
     other_sound_import,
     other_sound_export_work,
     eight_bit_mono_now},
#endif
};

constexpr uint8_t SOUND_FORMAT_COUNT = static_cast<uint8_t>(std::size(SOUND_FORMATS));

// The row of a toggle's value; a value without a row is the first format.
const SoundFormat& sound_format(uint8_t index);
// The row of the format a file is, chosen by its content before its name,
// the earlier row first among equals; SOUND_FORMAT_COUNT when no row knows
// it.
uint8_t format_for_file(const char* host_path);
