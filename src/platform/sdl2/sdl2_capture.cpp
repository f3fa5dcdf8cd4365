// SDL2 sound in: the default capture device opened at exactly the rate
// asked for, one channel of floats, SDL converting from whatever the device
// takes in. Without a callback SDL queues what the device hands over, and
// each poll of the recording takes it from that queue.
#include <SDL.h>

#include "platform/backend.h"
#include "platform/sdl2/sdl2_audio.h"

namespace {

// About 20 ms at the common rates: the queue fills in small steps, so the
// level follows the voice closely.
constexpr Uint16 CAPTURE_BUFFER_FRAMES = 512;

SDL_AudioDeviceID capture_device = 0;

}  // namespace

bool backend_capture_start(uint32_t rate) {
  backend_capture_stop();
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(rate);
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = CAPTURE_BUFFER_FRAMES;
  SDL_AudioSpec obtained{};
  // No change allowed: SDL converts to the rate and form asked for.
  capture_device = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);
  if (capture_device == 0) return false;
  SDL_PauseAudioDevice(capture_device, 0);
  return true;
}

size_t backend_capture_take(float* out, size_t capacity) {
  if (capture_device == 0) return 0;
  const Uint32 got = SDL_DequeueAudio(capture_device, out, static_cast<Uint32>(capacity * sizeof(float)));
  return got / sizeof(float);
}

void backend_capture_stop() {
  if (capture_device != 0) SDL_CloseAudioDevice(capture_device);
  capture_device = 0;
}

bool sdl2_capture_device_open() { return capture_device != 0; }
