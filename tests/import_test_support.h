// Helpers of the tests of sound files of other programs: fixtures written by
// sox, the import into memory, and sox's own conversion to compare with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Runs `sox -V1 ARGUMENTS`; false when it failed.
bool sox_run(const std::string& arguments);
// Whether this sox writes MP3 (it needs its MP3 format library); tries in
// the current folder.
bool sox_writes_mp3();

struct Imported {
  uint8_t code;  // of the open, else of the run
  uint8_t time_constant;
  uint32_t expected_samples;
  bool byte_for_byte;
  uint32_t sample_count;
  std::vector<uint8_t> samples;
};
// Opens and runs the import of a host file into memory.
Imported import_file(const std::string& host_path);

// `sox IN -r RATE -b 8 -e unsigned -c 1 -D`: the undithered unsigned 8-bit
// mono samples sox makes of the file at the time constant's exact rate.
std::vector<uint8_t> sox_converted(const std::string& path, uint8_t time_constant);
