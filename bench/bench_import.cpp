// Importing a 3-minute 44.1 kHz 16-bit stereo WAV (written by SoX) into the
// work data file, against SoX converting the same file to an unsigned 8-bit
// mono voice file at the same rate. Prints our time / SoX's time and how
// far the process's peak memory rose during the import (the file must
// stream, never sit in memory).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/work_files.h"
#include "platform/dos.h"
#include "formats/sndfile/import_voice_data.h"
#include "formats/sndfile/sound_import.h"

namespace {

constexpr const char* SOURCE_FILE = "in.wav";
constexpr int RUNS = 3;

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); -1 without it.
long status_kilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return std::atol(line.c_str() + key.size());
  return -1;
}

// Writing 5 sets the peak back to the present figure (Linux 4.0 on).
bool reset_peak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Run {
  double seconds;
  uint8_t code;
  uint8_t time_constant;
  uint32_t samples;
};

Run import_once() {
  const auto start = std::chrono::steady_clock::now();
  Run run{0, 0, 0, 0};
  SoundImport* import = sound_import_open(SOURCE_FILE, &run.code);
  if (import == nullptr) return run;
  run.time_constant = sound_import_plan(import).time_constant;
  DosFile* data = dos_open(WORK_DATA_FILE, "wb");
  run.code = sound_import_voice_data(import, data, &run.samples);
  sound_import_close(import);
  if (!dos_close(data) && run.code == 0) run.code = 7;
  run.seconds = seconds_since(start);
  return run;
}

double sox_seconds() {
  double best = 1e30;
  for (int run = 0; run < RUNS; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system("sox -V1 in.wav -r 22727 -b 8 -e unsigned -c 1 out.voc") != 0) return -1;
    best = std::min(best, seconds_since(start));
  }
  return best;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/tqbenchXXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::filesystem::path folder = pattern;
  std::filesystem::current_path(folder);
  int status = 0;
  if (std::system("sox -V1 -n -r 44100 -b 16 -c 2 in.wav synth 180 sine 300 pinknoise vol 0.5") != 0) {
    std::printf("sox could not write the 3-minute WAV: nothing to time\n");
    status = 1;
  } else {
    // The first import also measures the memory: nothing before it grew the peak.
    const long resident = status_kilobytes("VmRSS");
    const bool peak_reset = reset_peak();
    Run best = import_once();
    const long peak = status_kilobytes("VmHWM");
    for (int run = 1; run < RUNS && best.code == 0; ++run) {
      const Run again = import_once();
      if (again.seconds < best.seconds) best = again;
    }
    if (best.code != 0) {
      std::printf("the import failed with code %d\n", best.code);
      status = 1;
    } else {
      const double sox = sox_seconds();
      std::printf("3-minute 44.1 kHz 16-bit stereo WAV (%ju bytes) to %u samples at time constant %d\n",
                  static_cast<uintmax_t>(std::filesystem::file_size(SOURCE_FILE)), best.samples,
                  best.time_constant);
      std::printf("ours: %.3f s, best of %d, into the work data file\n", best.seconds, RUNS);
      if (sox > 0)
        std::printf("SoX:  %.3f s, best of %d, wall clock with process start (sox in.wav -r 22727 -b 8 "
                    "-e unsigned -c 1 out.voc)\nours/SoX: %.3f (target 0.6 or less)\n",
                    sox, RUNS, best.seconds / sox);
      else
        std::printf("SoX failed: no ratio\n");
      std::printf("peak resident memory above the start of the import: %.2f MB (target under 8 MB)%s\n",
                  (peak - resident) / 1024.0, peak_reset ? "" : " (peak not resettable: measured from start)");
    }
  }
  std::filesystem::current_path("/");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status;
}
