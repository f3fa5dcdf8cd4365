// Helpers of the tests of files we write for other programs: DOS paths in the
// scratch folder, sox as an outside reader, our own loader as a reader, and
// the loaded sound as a whole to compare before and after a command.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// "C:\...\NAME" of a name in the current folder.
std::string dos_path_here(const char* name);
// The file as the dialog chooses it and a load takes it: its DOS path in
// file_path, its host path (found by its 8.3 name when it exists) in
// host_path, and the file there now as the loaded one a save may replace.
void choose_file(const char* name);
bool sox_available();
// What sox reads from the file as unsigned 8-bit samples. `input_options`
// go before the file name ("" for a voice file, "-t s8 -r 12500 -c 1" for
// a headerless signed one).
std::vector<uint8_t> sox_unsigned_samples(const std::string& path, const std::string& input_options);
// Each byte XOR 0x80.
std::vector<uint8_t> sign_flipped(std::vector<uint8_t> bytes);

struct ReadBack {
  int check;  // voc_check's answer
  bool split;
  std::vector<uint8_t> samples;
  int32_t rate;
};
// Loads the file with voc_check and work_split as the editor does (this
// replaces the work files).
ReadBack read_back_voc(const char* name);

// The work files and what the editor says of them and of the loaded file.
struct SoundSnapshot {
  std::vector<uint8_t> data;
  std::vector<uint8_t> header;
  uint32_t data_length;
  int32_t sample_rate;
  uint8_t time_constant;
  std::string file_name;
  std::string file_path;
  std::string host_path;
};
SoundSnapshot sound_now();
// Equal in every part, or where the first difference lies.
::testing::AssertionResult same_sound(const SoundSnapshot& now, const SoundSnapshot& wanted);
