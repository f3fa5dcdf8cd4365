// Floats from -1 to 1 into our unsigned 8-bit samples, with the triangular
// dither of the import: the same rule for a sound file of another program
// (decoded by libsndfile or by the browser) and for a recording; and the
// import's mix of a frame's channels to one.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Averages the channels of each frame into the first `frames` floats. A
// float file may hold anything; what no converter could mean becomes
// silence or full scale before the resampler sees it.
inline void mix_to_mono(float* values, size_t frames, int channels) {
  const float share = 1.0f / static_cast<float>(channels);
  for (size_t frame = 0; frame < frames; ++frame) {
    float sum = 0.0f;
    for (int channel = 0; channel < channels; ++channel) sum += values[frame * channels + channel];
    sum = channels == 1 ? sum : sum * share;
    values[frame] = std::isnan(sum) ? 0.0f : std::clamp(sum, -2.0f, 2.0f);
  }
}

// The noise's xorshift32 state: the same input always gives the same bytes.
struct Dither {
  bool on = true;
  uint32_t noise = 0x2545F491u;
};

// Uniform in [0, 1) from the top 24 bits of the next xorshift32 value.
inline float dither_uniform(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

// u = clamp(round(x * 128 + d) + 128, 0, 255). The triangular noise d of
// +-1 step, the difference of two uniform values, goes in before the
// rounding: that makes the error's mean and power independent of the signal
// (no distortion of quiet passages) and keeps the mean at zero (no DC).
inline uint8_t dithered_sample(float value, Dither& dither) {
  float level = value * 128.0f + 128.5f;
  if (dither.on) level += dither_uniform(dither.noise) - dither_uniform(dither.noise);
  // Positive after the clamp, so the truncation rounds down; a NaN fails
  // both tests and ends as 0.
  level = level >= 0.0f ? (level <= 255.0f ? level : 255.0f) : 0.0f;
  return static_cast<uint8_t>(level);
}
