// The headless runner's microphone: it hears the sound file of the script's
// `microphone PATH` line (any file libsndfile reads, mixed to one channel
// and brought to the rate the recording asks for), then silence; without a
// line it hears silence, and `microphone none` is a machine without one.
// Its samples arrive at the runner's audio clock: HEADLESS_SAMPLES_PER_POLL
// with every mouse poll while it records, so a run is repeatable.
#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace {

struct Microphone {
  bool present = true;
  std::string file;          // "": silence
  int line = 0;              // of the script, which named it
  std::vector<float> heard;  // the file at the recording's rate
  bool recording = false;
  size_t position = 0;  // into `heard`, then on into the silence behind it
  size_t arrived = 0;   // samples the device holds, not yet taken
};

Microphone microphone;

[[noreturn]] void unreadable(const std::string& why) {
  std::fprintf(stderr, "script line %d: cannot read microphone %s: %s\n", microphone.line, microphone.file.c_str(),
               why.c_str());
  std::exit(3);
}

// The whole file as one channel at its own rate.
std::vector<float> read_mono(int* rate) {
  SF_INFO info{};
  SNDFILE* file = sf_open(microphone.file.c_str(), SFM_READ, &info);
  if (file == nullptr) unreadable(sf_strerror(nullptr));
  std::vector<float> frames(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)) * info.channels);
  const sf_count_t got = sf_readf_float(file, frames.data(), info.frames);
  sf_close(file);
  std::vector<float> mono(static_cast<size_t>(std::max<sf_count_t>(got, 0)));
  for (size_t frame = 0; frame < mono.size(); ++frame) {
    float sum = 0.0f;
    for (int channel = 0; channel < info.channels; ++channel) sum += frames[frame * info.channels + channel];
    mono[frame] = sum / static_cast<float>(info.channels);
  }
  *rate = info.samplerate;
  return mono;
}

std::vector<float> at_rate(const std::vector<float>& samples, int from, uint32_t to) {
  if (samples.empty() || static_cast<uint32_t>(from) == to) return samples;
  std::vector<float> out(static_cast<size_t>(std::ceil(samples.size() * double(to) / from)) + 16);
  size_t made = 0;
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  if (soxr_oneshot(from, to, 1, samples.data(), samples.size(), nullptr, out.data(), out.size(), &made, nullptr,
                   &quality, nullptr) != nullptr)
    unreadable("cannot be resampled");
  out.resize(made);
  return out;
}

}  // namespace

void headless_microphone_use(bool present, const std::string& file, int line) {
  backend_capture_stop();
  microphone = Microphone{};
  microphone.present = present;
  microphone.file = file;
  microphone.line = line;
  if (!file.empty()) {
    int rate = 0;
    read_mono(&rate);  // a file that cannot be read stops the run before the program starts
  }
}

void headless_capture_feed(size_t samples) {
  if (microphone.recording) microphone.arrived += samples;
}

bool backend_capture_start(uint32_t rate) {
  backend_capture_stop();
  if (!microphone.present) return false;
  if (!microphone.file.empty()) {
    int file_rate = 0;
    const std::vector<float> mono = read_mono(&file_rate);
    microphone.heard = at_rate(mono, file_rate, rate);
  }
  microphone.recording = true;
  return true;
}

size_t backend_capture_take(float* out, size_t capacity) {
  const size_t count = std::min(capacity, microphone.arrived);
  for (size_t index = 0; index < count; ++index, ++microphone.position)
    out[index] = microphone.position < microphone.heard.size() ? microphone.heard[microphone.position] : 0.0f;
  microphone.arrived -= count;
  return count;
}

void backend_capture_stop() {
  microphone.recording = false;
  microphone.heard.clear();
  microphone.position = 0;
  microphone.arrived = 0;
}
