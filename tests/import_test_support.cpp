/*
 * Runs a sound file through the import into memory and through sox into raw bytes, so tests can
 * compare the two. Both take their rate from a time constant: the import reports the one it
 * planned, and the caller passes one to the sox conversion.
 */
#include "import_test_support.h"

#include <cstdio>
#include <cstdlib>

#include "core/time_constants.h"
#include "formats/sndfile/sound_import.h"
#include "sound_test_support.h"
#include "test_support.h"

bool sox_run(const std::string& arguments) { return std::system(("sox -V1 " + arguments).c_str()) == 0; }

bool sox_writes_mp3() {
  // Removing the probe also proves that sox really created it.
  return std::system("sox -V1 -n -r 8000 -c 1 probe.mp3 trim 0 0.1 2>/dev/null") == 0 && std::remove("probe.mp3") == 0;
}

Imported import_file(const std::string& host_path) {
  Imported result{};
  SoundImport* import = sound_import_open(host_path.c_str(), &result.code);
  // The code then holds the reason of the refusal, and the other fields stay zero or empty.
  if (import == nullptr) return result;
  const SoundImportPlan plan = sound_import_plan(import);
  result.time_constant = plan.time_constant;
  result.expected_samples = plan.expected_samples;
  result.byte_for_byte = plan.byte_for_byte;
  // Samples arrive in pieces and are appended in order; returning true lets the run go on.
  const SampleSink sink = [&result](const uint8_t* samples, size_t count) {
    result.samples.insert(result.samples.end(), samples, samples + count);
    return true;
  };
  result.code = sound_import_run(import, sink, &result.sample_count);
  sound_import_close(import);
  return result;
}

std::vector<uint8_t> sox_converted(const std::string& path, uint8_t time_constant) {
  char rate[32];
  std::snprintf(rate, sizeof rate, "%.6f", time_constant_rate(time_constant));
  const std::string raw = path + ".sox.raw";
  // An empty result can mean that sox failed as well as that there were no samples.
  if (!sox_run("'" + path + "' -r " + rate + " -b 8 -e unsigned -c 1 -D -t raw '" + raw + "'")) return {};
  std::vector<uint8_t> samples = read_file(raw);
  std::remove(raw.c_str());
  return samples;
}
