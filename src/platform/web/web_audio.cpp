// Audio out in the browser. The voice driver is pulled on the program's own
// thread, once per mouse poll, and its samples go to the page's AudioWorklet
// (audio_worklet.js), which converts the rate and plays them. A little is
// queued ahead to bridge the gaps between polls; a stop drops it at once.
#include "platform/backend.h"
#include "platform/web/web_page.h"

namespace {

// Polls come every few milliseconds; a tenth of a second covers a slow one.
constexpr double LEAD_SECONDS = 0.1;
constexpr size_t PULL_CHUNK = 1024;

struct Output {
  AudioPull pull = nullptr;
  uint32_t rate = 0;
};

Output output;

}  // namespace

bool backend_audio_start(AudioPull pull) {
  backend_audio_stop();
  if (!tonquirl_audio_available()) return false;
  output.pull = pull;
  return true;
}

void backend_audio_stop() {
  if (output.pull != nullptr) tonquirl_audio_drop();
  output = Output{};
}

void web_audio_pump() {
  while (output.pull != nullptr && tonquirl_audio_lead() < LEAD_SECONDS) {
    uint8_t chunk[PULL_CHUNK];
    uint32_t rate = output.rate;
    const size_t got = output.pull(chunk, sizeof chunk, &rate);
    if (rate != 0) output.rate = rate;  // a pull that leaves the rate alone keeps the last one
    if (got == 0 || output.rate == 0) return;
    tonquirl_audio_queue(chunk, static_cast<int>(got), static_cast<int>(output.rate));
  }
}
