// The sound formats the editor loads and saves, one row each: how it loads
// (the File Laden field's text, what the file dialog lists, how it tells a
// file of its own, the import into the work files), how it saves (the
// Speichern field's text, the extension, the export, what of the sound the
// file keeps) and its name on the converter's command line. A format may
// only load or only save; each toggle steps through the rows that have its
// half, in the table's order, so format_load and format_save are states of
// two lists of their own (load_format, save_format).
#pragma once
#include <array>
#include <cstdint>
#include <iterator>

#include "core/rebuild.h"
#include "core/sound_facts.h"
#include "formats/file_filter.h"
#include "formats/raw_file.h"
#include "formats/sam_file.h"
#include "formats/voc_file.h"
#ifndef TONQUIRL_WITHOUT_SOUND_LIBRARIES
#include "formats/sndfile/other_sound_files.h"
#else
#include "formats/browser/browser_sound_files.h"
#endif

struct FormatLoad {
  const char* text;  // the File Laden field; nullptr: the format does not load
  FileFilter listing;
  // Whether a file that comes without the load toggle's word is one of
  // this format's (format_for_file).
  FormatMatch (*detects)(const char* host_path);
  // The file of host_path, `file_length` bytes long, into the work files:
  // 0, or the MessageCode that refuses it with the old work files kept.
  // None for the state that records.
  uint8_t (*import)(int64_t file_length);
  // No file at all: File Laden records from the microphone in this state
  // (sound/recording.h), and the file dialog never lists it.
  bool records = false;
};

// What a saved file holds of the rate: nothing (the player must be told),
// the rate in whole Hz, which loads back at the same time constant, or the
// time constant itself.
enum RateKept : uint8_t { RATE_NOT_KEPT, RATE_WHOLE_HZ, RATE_TIME_CONSTANT };

// What of a sound a saved file keeps. Every save writes the work data's
// one channel of 8-bit samples, uncompressed.
struct FormatKeeps {
  uint8_t channels;
  uint8_t bits;
  RateKept rate;
};

struct FormatSave {
  const char* text;  // the Speichern field; nullptr: the format does not save
  const char* extension;
  // The work data into an open file through a buffer of COPY_BUFFER_SIZE.
  FileWriter export_work;
  FormatKeeps keeps;
};

struct SoundFormat {
  const char* name;  // the converter's --to
  FormatLoad load;
  FormatSave save;
};

inline constexpr SoundFormat SOUND_FORMATS[] = {
    // The voice files Tonquirl writes itself carry the extension VOC.
    {"voc",
     {"   PC.VOC", {"*.VOC", nullptr}, voc_detect, voc_import},
     {"   PC.VOC", ".VOC", voc_export_work, {1, 8, RATE_TIME_CONSTANT}}},
    {"sam",
     {"ATARI ST.SAM", {"*.SAM", nullptr}, sam_detect, sam_import},
     {"ATARI ST.SAM", ".SAM", sam_export_work, {1, 8, RATE_NOT_KEPT}}},
#ifndef TONQUIRL_WITHOUT_SOUND_LIBRARIES
    // Loaded in whatever form libsndfile reads; saved as an 8-bit WAV.
    {"wav",
     {"WAV/FLAC/MP3", {nullptr, OTHER_SOUND_EXTENSIONS}, other_sound_detect, other_sound_import},
     {"   PC.WAV", ".WAV", other_sound_export_work, {1, 8, RATE_WHOLE_HZ}}},
#else
    // A build without libsndfile and libsoxr (the browser's) has the
    // browser decode them, and writes no WAV.
    {"wav", {"WAV/FLAC/MP3", {nullptr, BROWSER_SOUND_EXTENSIONS}, browser_sound_detect, browser_sound_import}, {}},
#endif
    {"raw",
     {"   PC.RAW", {"*.RAW", nullptr}, raw_detect, raw_import},
     {"   PC.RAW", ".RAW", raw_export_work, {1, 8, RATE_NOT_KEPT}}},
#ifndef TONQUIRL_WITHOUT_SOUND_LIBRARIES
    // Loaded by the row of the other programs' files, which libsndfile reads.
    {"iff", {}, {"  AMIGA.IFF", ".IFF", iff_export_work, {1, 8, RATE_WHOLE_HZ}}},
#endif
// A build without a capture device has no state to record in.
#ifndef TONQUIRL_WITHOUT_MICROPHONE
    {"mic", {"  MIKROFON", {nullptr, nullptr}, [](const char*) { return FORMAT_NO_MATCH; }, nullptr, true}, {}},
#endif
};

constexpr uint8_t SOUND_FORMAT_COUNT = static_cast<uint8_t>(std::size(SOUND_FORMATS));

constexpr bool format_loads(const SoundFormat& format) { return format.load.text != nullptr; }
constexpr bool format_saves(const SoundFormat& format) { return format.save.text != nullptr; }

constexpr uint8_t formats_that(bool (*has)(const SoundFormat&)) {
  uint8_t count = 0;
  for (const SoundFormat& format : SOUND_FORMATS) count = static_cast<uint8_t>(count + (has(format) ? 1 : 0));
  return count;
}

// The states of the two toggles: File Laden's and Speichern's.
constexpr uint8_t LOAD_FORMAT_COUNT = formats_that(format_loads);
constexpr uint8_t SAVE_FORMAT_COUNT = formats_that(format_saves);

// The row of each state of a toggle.
template <uint8_t Count>
constexpr std::array<uint8_t, Count> rows_that(bool (*has)(const SoundFormat&)) {
  std::array<uint8_t, Count> rows{};
  uint8_t state = 0;
  for (uint8_t row = 0; row < SOUND_FORMAT_COUNT; ++row)
    if (has(SOUND_FORMATS[row])) rows[state++] = row;
  return rows;
}
inline constexpr std::array<uint8_t, LOAD_FORMAT_COUNT> LOAD_ROWS = rows_that<LOAD_FORMAT_COUNT>(format_loads);
inline constexpr std::array<uint8_t, SAVE_FORMAT_COUNT> SAVE_ROWS = rows_that<SAVE_FORMAT_COUNT>(format_saves);

// The load or save half of a toggle's state; a state without a row is the
// first format's.
const FormatLoad& load_format(uint8_t state);
const FormatSave& save_format(uint8_t state);
// What a save in this format holds of the sound now: its channels and
// bits, at the whole-Hz rate of the time constant the sound is saved at; a
// save over the loaded file that keeps less than the file holds asks first.
SoundFacts facts_of_save(const FormatSave& save);
// The load state of the format a file is, chosen by its content before its
// name, the earlier row first among equals; LOAD_FORMAT_COUNT when no row
// knows it.
uint8_t format_for_file(const char* host_path);
// The save state of the format of that name ("wav"); SAVE_FORMAT_COUNT
// when none saves under it.
uint8_t save_state_named(const char* name);
