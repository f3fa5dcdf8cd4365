// Sound files of other programs decoded by the host itself: the browser's
// own decoder (WAV, MP3, FLAC, Ogg) and a resampler that comes with the
// page. Only the browser build has them (web/web_decoder.cpp); the desktop
// reads such files through libsndfile and libsoxr (formats/sndfile/).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// What the file holds and its samples at the file's own rate, the channels
// of a frame side by side, -1 to 1.
struct HostDecodedSound {
  uint32_t rate = 0;
  uint16_t channels = 0;
  uint16_t bits = 0;
  bool compressed = false;
  std::vector<float> samples;
};

// The rate of a sound file the host can decode, read from its header; 0
// for anything else. Cheap: for telling a file by its content.
uint32_t host_sound_rate(const char* host_path);
// Decodes the whole file; false when the host cannot.
bool host_decode_sound(const char* host_path, HostDecodedSound* sound);
// One channel from one rate to another: round(count * to / from) samples;
// false when the resampler is not there.
bool host_resample(const std::vector<float>& samples, uint32_t from_rate, double to_rate,
                   std::vector<float>* resampled);
