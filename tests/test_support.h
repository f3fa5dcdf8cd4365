// Shared helpers of the tests: temporary folders, voice file fixtures and
// the headless binary.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A fresh folder under /tmp that the test runs in and that holds the work
// files of the commands it runs in-process; the previous working and work
// folders come back and the folder is removed when it goes out of scope.
struct ScratchFolder {
  ScratchFolder();
  ~ScratchFolder();
  std::string path;
  std::string previous;
  std::string previous_work_folder;
};

// A fresh empty folder under /tmp beside the test's own (for $TMPDIR, or
// a folder shared with another user), removed with all it holds when it
// goes out of scope.
struct SpareFolder {
  explicit SpareFolder(unsigned mode = 0700);
  ~SpareFolder();
  std::string path;
};

// $TMPDIR as a test sets it (nullptr: unset), and as it was before once
// the setting goes out of scope.
class TmpdirSetting {
 public:
  explicit TmpdirSetting(const char* value);
  ~TmpdirSetting();

 private:
  bool had_value_ = false;
  std::string before_;
};

// A work folder made as the program makes it, under `tmpdir`, for the
// commands a test runs in-process; it goes and the folder used before
// comes back at the end of the scope.
class RealWorkFolder {
 public:
  explicit RealWorkFolder(const char* tmpdir);
  ~RealWorkFolder();
  bool made() const { return made_; }

 private:
  TmpdirSetting tmpdir_;
  std::string previous_;
  bool made_ = false;
};

// Every file below a folder by its path relative to it, with its bytes.
std::map<std::string, std::vector<uint8_t>> folder_contents(const std::string& folder);

std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);

// A voice file: the standard 26-byte header, then raw block bytes.
std::vector<uint8_t> voc_header();
// A voice data block (type 1) with a time constant and pack byte.
std::vector<uint8_t> voc_voice_block(const std::vector<uint8_t>& samples, uint8_t time_constant, uint8_t pack = 0);
// The blocks of newer writers: type 9 (rate in Hz, bits, channels, codec:
// 0 unsigned 8-bit, 4 signed 16-bit, 6 A-law, 7 µ-law, 1 to 3 ADPCM), type
// 8 (rate and channels of the type 1 block after it), type 2
// (continuation) and type 3 (silence of `samples`).
std::vector<uint8_t> voc_new_voice_block(const std::vector<uint8_t>& payload, uint32_t rate, uint8_t bits,
                                         uint8_t channels, uint16_t codec);
std::vector<uint8_t> voc_extended_block(uint32_t rate, uint8_t channels, uint8_t pack = 0);
std::vector<uint8_t> voc_continuation_block(const std::vector<uint8_t>& payload);
std::vector<uint8_t> voc_silence_block(uint32_t samples, uint8_t time_constant);
std::vector<uint8_t> voc_file(const std::vector<std::vector<uint8_t>>& blocks, bool terminator = true);
std::vector<uint8_t> samples_ramp(size_t count);
// A canonical RIFF WAV of unsigned 8-bit mono samples at `rate` Hz: the
// 44-byte header, then the samples.
std::vector<uint8_t> wav_file(const std::vector<uint8_t>& samples, uint32_t rate);

struct HeadlessRun {
  int exit_code;
  std::string output;
};
// Runs the headless editor in `folder` with the script text; with $TMPDIR
// set to `tmpdir` unless that is empty, behind `prefix` (a command that
// runs it as another user) unless that is empty, and with the program's
// `arguments` (shell words, quoted as needed) after the script. LC_ALL,
// LC_MESSAGES and LANG are cleared: it speaks German unless told otherwise.
HeadlessRun run_headless(const std::string& folder, const std::string& script, const std::string& tmpdir = "",
                         const std::string& prefix = "", const std::string& arguments = "");

struct RunAnswer {
  int exit_code;
  std::string out;
  std::string error;
};
// Runs a shell command in `folder` without a display, its standard output
// and error apart.
RunAnswer run_apart(const std::string& folder, const std::string& command);
