// SDL2 audio out: a device callback that pulls the voice driver's samples
// and converts them from whatever rate the pull reports to the device.
// The device is open only while something plays: a paused SDL device still
// streams silence from a thread of its own. Opened when a sound starts, it
// asks the pull for the first samples before it plays anything, so none is
// lost; closed once the pull has run dry and a few buffers of silence have
// followed the last samples into the device, so none is cut off either.
#include "platform/sdl2/sdl2_audio.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

#include "platform/backend.h"

namespace {

constexpr int DEVICE_RATE = 44100;
constexpr Uint16 DEVICE_BUFFER_FRAMES = 1024;
constexpr size_t PULL_CHUNK = 512;
// Buffers of silence after the last samples before the device may close:
// by then the device has played what it held (SDL keeps at most two).
constexpr int QUIET_BUFFERS_BEFORE_CLOSE = 3;

struct Output {
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec obtained{};  // what the device plays
  AudioPull pull = nullptr;
  SDL_AudioStream* stream = nullptr;    // converts from `rate`
  SDL_AudioStream* draining = nullptr;  // the tail of the previous rate
  uint32_t rate = 0;
  bool flushed = false;
  int quiet_buffers = 0;  // in a row, since the pull ran dry
};

// Touched by the audio thread only while the device is open; start and stop
// change it only while the device is closed.
Output output;
// Set by the audio thread when the device may close.
std::atomic<bool> output_done{false};

SDL_AudioSpec wanted_spec(SDL_AudioCallback callback) {
  SDL_AudioSpec wanted{};
  wanted.freq = DEVICE_RATE;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = DEVICE_BUFFER_FRAMES;
  wanted.callback = callback;
  return wanted;
}

int take_converted(Uint8* out, int length) {
  int filled = 0;
  if (output.draining != nullptr) {
    int got = SDL_AudioStreamGet(output.draining, out, length);
    if (got > 0) filled += got;
    if (SDL_AudioStreamAvailable(output.draining) == 0) {
      SDL_FreeAudioStream(output.draining);
      output.draining = nullptr;
    }
  }
  if (output.stream != nullptr && filled < length) {
    int got = SDL_AudioStreamGet(output.stream, out + filled, length - filled);
    if (got > 0) filled += got;
  }
  return filled;
}

void switch_rate(uint32_t rate) {
  if (output.stream != nullptr) {
    SDL_AudioStreamFlush(output.stream);
    if (output.draining != nullptr) SDL_FreeAudioStream(output.draining);
    output.draining = output.stream;
  }
  output.stream = SDL_NewAudioStream(AUDIO_U8, 1, int(rate), output.obtained.format, output.obtained.channels,
                                     output.obtained.freq);
  output.rate = rate;
}

void fill_device(void* /*context*/, Uint8* out, int length) {
  int filled = take_converted(out, length);
  while (filled < length) {
    uint8_t chunk[PULL_CHUNK];
    uint32_t rate = output.rate;
    size_t got = output.pull(chunk, sizeof chunk, &rate);
    if (got == 0) {
      // Nothing more for now: let the converter give up what it holds, then
      // silence; the next callback asks the pull again.
      if (output.stream != nullptr && !output.flushed) SDL_AudioStreamFlush(output.stream);
      output.flushed = true;
      filled += take_converted(out + filled, length - filled);
      break;
    }
    if (rate == 0) rate = output.rate;  // a pull that leaves the rate alone keeps the last one
    if (output.stream == nullptr || rate != output.rate) switch_rate(rate);
    if (output.stream != nullptr) SDL_AudioStreamPut(output.stream, chunk, int(got));
    output.flushed = false;
    filled += take_converted(out + filled, length - filled);
  }
  if (filled > 0) {
    output.quiet_buffers = 0;
  } else if (++output.quiet_buffers >= QUIET_BUFFERS_BEFORE_CLOSE) {
    output_done = true;
  }
  if (filled < length) std::memset(out + filled, output.obtained.silence, size_t(length - filled));
}

}  // namespace

bool backend_audio_start(AudioPull pull) {
  backend_audio_stop();
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  output = Output{};
  output.pull = pull;
  SDL_AudioSpec wanted = wanted_spec(fill_device);
  output.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &output.obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (output.device == 0) {
    output = Output{};
    return false;
  }
  SDL_PauseAudioDevice(output.device, 0);
  return true;
}

void backend_audio_stop() {
  if (output.device != 0) SDL_CloseAudioDevice(output.device);  // returns after the last callback
  if (output.stream != nullptr) SDL_FreeAudioStream(output.stream);
  if (output.draining != nullptr) SDL_FreeAudioStream(output.draining);
  output = Output{};
  output_done = false;
}

bool sdl2_audio_probe() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // Opened paused and closed at once: nothing is heard.
  SDL_AudioSpec wanted = wanted_spec(nullptr);
  SDL_AudioSpec obtained{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (device == 0) return false;
  SDL_CloseAudioDevice(device);
  return true;
}

void sdl2_audio_close_when_done() {
  if (output.device != 0 && output_done.load()) backend_audio_stop();
}

bool sdl2_audio_device_open() { return output.device != 0; }
