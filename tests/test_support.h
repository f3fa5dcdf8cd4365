// Shared helpers of the tests: temporary folders, voice file fixtures and
// the headless binary.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under /tmp that the test runs in; the previous working
// folder comes back and the folder is removed when it goes out of scope.
struct ScratchFolder {
  ScratchFolder();
  ~ScratchFolder();
  std::string path;
  std::string previous;
};

std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);

// A voice file: the standard 26-byte header, then raw block bytes.
std::vector<uint8_t> voc_header();
// A voice data block (type 1) with a time constant and pack byte.
std::vector<uint8_t> voc_voice_block(const std::vector<uint8_t>& samples, uint8_t time_constant,
                                     uint8_t pack = 0);
std::vector<uint8_t> voc_file(const std::vector<std::vector<uint8_t>>& blocks, bool terminator = true);
std::vector<uint8_t> samples_ramp(size_t count);

struct HeadlessRun {
  int exit_code;
  std::string output;
};
// Runs the headless editor in `folder` with the script text.
HeadlessRun run_headless(const std::string& folder, const std::string& script);
