// Sound files of other programs in the browser: the page decodes them
// (page_sound.js, the browser's decoder and the Speex resampler); this
// hands the samples over.
#include <cmath>

#include "platform/host_decoder.h"
#include "platform/web/web_page.h"

namespace {

enum DecodedFact { FACT_RATE, FACT_CHANNELS, FACT_FRAMES, FACT_BITS, FACT_COMPRESSED, FACT_COUNT };

}  // namespace

uint32_t host_sound_rate(const char* host_path) {
  const int rate = tonquirl_sound_rate(host_path);
  return rate > 0 ? static_cast<uint32_t>(rate) : 0;
}

bool host_decode_sound(const char* host_path, HostDecodedSound* sound) {
  int32_t facts[FACT_COUNT] = {};
  // The checks come before the casts to unsigned, where a negative count would turn huge, and
  // before anything is written, so a failure leaves *sound as it was. Zero frames pass and give
  // empty samples.
  if (!tonquirl_sound_decode(host_path, facts) || facts[FACT_CHANNELS] < 1 || facts[FACT_FRAMES] < 0) return false;
  sound->rate = static_cast<uint32_t>(facts[FACT_RATE]);
  sound->channels = static_cast<uint16_t>(facts[FACT_CHANNELS]);
  sound->bits = static_cast<uint16_t>(facts[FACT_BITS]);
  sound->compressed = facts[FACT_COMPRESSED] != 0;
  // Sized before the page fills it, one float per frame and channel: 1000 stereo frames take 2000.
  // Widening the frames first keeps the product out of int.
  sound->samples.resize(size_t(facts[FACT_FRAMES]) * sound->channels);
  tonquirl_sound_take(sound->samples.data(), static_cast<int>(sound->samples.size()));
  return true;
}

bool host_resample(const std::vector<float>& samples, uint32_t from_rate, double to_rate,
                   std::vector<float>* resampled) {
  // The multiplication by to_rate comes first and makes it all floating point: 1000 samples from
  // 22050 to 11025 give 500. from_rate must not be 0.
  resampled->assign(static_cast<size_t>(std::llround(samples.size() * to_rate / from_rate)), 0.0f);
  return tonquirl_sound_resample(samples.data(), static_cast<int>(samples.size()), static_cast<int>(from_rate),
                                 to_rate, resampled->data(), static_cast<int>(resampled->size())) != 0;
}
