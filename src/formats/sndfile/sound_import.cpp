#include "formats/sndfile/sound_import.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/messages.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "formats/dither.h"
#include "formats/sndfile/source_facts.h"
#include "platform/host_files.h"

struct SoundImport {
  SNDFILE* file;
  SF_INFO info;
  SoundImportPlan plan;
  bool resampled;
  bool dithered;
};

namespace {

bool dither_on = true;
uint32_t sample_limit = MAX_DATA_LENGTH;
uint8_t chosen_time_constant = 0;  // 0: the nearest to the file's own rate

// Floats of one read, shared by the channels of a frame; about 64 KB, so a
// file of many channels reads fewer frames at a time, never more memory.
constexpr size_t READ_FLOATS = 16384;
constexpr size_t OUTPUT_SAMPLES = 16384;

// The samples leave in pieces; this keeps the count, the limit and the
// dither's state across them.
struct Output {
  const SampleSink* sink;
  uint32_t count;
  uint32_t limit;
  Dither dither;
  std::vector<uint8_t> bytes;
};

uint8_t hand_on(Output& output, const uint8_t* samples, size_t count) {
  if (count > output.limit - output.count) return MSG_TOO_LONG;
  output.count += static_cast<uint32_t>(count);
  return count == 0 || (*output.sink)(samples, count) ? MSG_NONE : MSG_FILE_ERROR;
}

uint8_t quantize(Output& output, const float* values, size_t count) {
  for (size_t done = 0; done < count;) {
    const size_t piece = std::min(count - done, OUTPUT_SAMPLES);
    for (size_t index = 0; index < piece; ++index)
      output.bytes[index] = dithered_sample(values[done + index], output.dither);
    const uint8_t code = hand_on(output, output.bytes.data(), piece);
    if (code != MSG_NONE) return code;
    done += piece;
  }
  return MSG_NONE;
}

uint8_t run_byte_for_byte(SoundImport* import, Output& output) {
  sf_count_t got = 0;
  while ((got = sf_read_raw(import->file, output.bytes.data(), OUTPUT_SAMPLES)) > 0) {
    const uint8_t code = hand_on(output, output.bytes.data(), static_cast<size_t>(got));
    if (code != MSG_NONE) return code;
  }
  return MSG_NONE;
}

// Every piece of resampled output goes on as soon as it is there.
uint8_t drain(soxr_t resampler, const float* input, size_t length, float* resampled, Output& output) {
  size_t offset = 0;
  for (;;) {
    size_t used = 0, made = 0;
    if (soxr_process(resampler, input == nullptr ? nullptr : input + offset, length - offset, &used, resampled,
                     OUTPUT_SAMPLES, &made) != nullptr)
      return MSG_UNKNOWN_FORMAT;
    offset += used;
    const uint8_t code = quantize(output, resampled, made);
    if (code != MSG_NONE) return code;
    if (input == nullptr ? made == 0 : offset >= length && made < OUTPUT_SAMPLES) return MSG_NONE;
  }
}

// High quality (20 bits, linear phase) in single precision: far more than
// 8-bit samples can show, at a fraction of the cost of the very high recipes.
soxr_t resampler_for(const SoundImport* import) {
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_error_t error = nullptr;
  soxr_t resampler = soxr_create(import->info.samplerate, time_constant_rate(import->plan.time_constant), 1, &error,
                                 &io, &quality, &runtime);
  return error == nullptr ? resampler : nullptr;
}

uint8_t run_converted(SoundImport* import, Output& output) {
  const int channels = import->info.channels;
  const size_t frames_per_read = std::max<size_t>(1, READ_FLOATS / channels);
  std::vector<float> values(frames_per_read * channels);
  std::vector<float> resampled(import->resampled ? OUTPUT_SAMPLES : 0);
  soxr_t resampler = import->resampled ? resampler_for(import) : nullptr;
  if (import->resampled && resampler == nullptr) return MSG_UNKNOWN_FORMAT;
  uint8_t code = MSG_NONE;
  sf_count_t got = 0;
  while (code == MSG_NONE &&
         (got = sf_readf_float(import->file, values.data(), static_cast<sf_count_t>(frames_per_read))) > 0) {
    mix_to_mono(values.data(), static_cast<size_t>(got), channels);
    code = resampler != nullptr ? drain(resampler, values.data(), static_cast<size_t>(got), resampled.data(), output)
                                : quantize(output, values.data(), static_cast<size_t>(got));
  }
  if (code == MSG_NONE && resampler != nullptr) code = drain(resampler, nullptr, 0, resampled.data(), output);
  if (resampler != nullptr) soxr_delete(resampler);
  return code;
}

// What the library's frame count promises after the resampling.
uint64_t promised_samples(const SoundImport* import) {
  const double frames = static_cast<double>(import->info.frames);
  if (!import->resampled) return static_cast<uint64_t>(frames);
  return static_cast<uint64_t>(
      std::llround(frames * time_constant_rate(import->plan.time_constant) / import->info.samplerate));
}

// The first loop libsndfile reads from the file's instrument data, its
// frames turned into samples at the rate the import writes.
void take_loop(SoundImport* import) {
  SF_INSTRUMENT instrument{};
  if (sf_command(import->file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) != SF_TRUE ||
      instrument.loop_count < 1 || instrument.loops[0].mode == SF_LOOP_NONE)
    return;
  const double scale =
      import->resampled ? time_constant_rate(import->plan.time_constant) / import->info.samplerate : 1.0;
  import->plan.loop_start = static_cast<uint64_t>(std::llround(instrument.loops[0].start * scale));
  import->plan.loop_end = static_cast<uint64_t>(std::llround(instrument.loops[0].end * scale));
}

}  // namespace

// Through a descriptor of a plain file only: the library would wait in
// the open of a FIFO for a writer that never comes.
SoundImport* sound_import_open(const char* host_path, uint8_t* code) {
  SF_INFO info{};
  const int descriptor = host_open_plain_for_reading(host_path);
  return sound_import_of(descriptor >= 0 ? sf_open_fd(descriptor, SFM_READ, &info, SF_TRUE) : nullptr, info, code);
}

SoundImport* sound_import_of(SNDFILE* file, const SF_INFO& info, uint8_t* code, uint8_t wanted_time_constant) {
  if (file == nullptr || info.samplerate < 1 || info.channels < 1 || info.frames < 0) {
    if (file != nullptr) sf_close(file);
    *code = MSG_UNKNOWN_FORMAT;
    return nullptr;
  }
  SoundImport* import = new SoundImport{file, info, {}, false, false};
  const int subtype = info.format & SF_FORMAT_SUBMASK;
  const bool eight_bit = subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_S8;
  const uint8_t time_constant = wanted_time_constant != 0   ? wanted_time_constant
                                : chosen_time_constant != 0 ? chosen_time_constant
                                                            : import_time_constant(info.samplerate);
  import->resampled = !plays_without_resampling(info.samplerate, time_constant, eight_bit);
  const bool on_grid = !import->resampled && info.channels == 1 && eight_bit;
  import->dithered = dither_on && !on_grid;
  import->plan.time_constant = time_constant;
  import->plan.byte_for_byte = on_grid && subtype == SF_FORMAT_PCM_U8;
  import->plan.source = sound_file_facts(info.format, info.channels, info.samplerate);
  // libsndfile answers the largest count there is for a length it cannot tell.
  import->plan.length_known = info.frames != SF_COUNT_MAX;
  const uint64_t promised = import->plan.length_known ? promised_samples(import) : 0;
  if (promised > sample_limit) {
    sound_import_close(import);
    *code = MSG_TOO_LONG;
    return nullptr;
  }
  import->plan.expected_samples = static_cast<uint32_t>(promised);
  take_loop(import);
  *code = MSG_NONE;
  return import;
}

SoundImportPlan sound_import_plan(const SoundImport* import) { return import->plan; }

uint8_t sound_import_run(SoundImport* import, const SampleSink& sink, uint32_t* sample_count) {
  Output output{&sink, 0, sample_limit, Dither{import->dithered}, std::vector<uint8_t>(OUTPUT_SAMPLES)};
  const uint8_t code = import->plan.byte_for_byte ? run_byte_for_byte(import, output) : run_converted(import, output);
  *sample_count = output.count;
  return code;
}

void sound_import_close(SoundImport* import) {
  if (import == nullptr) return;
  sf_close(import->file);
  delete import;
}

void sound_import_set_dither(bool on) { dither_on = on; }

void sound_import_set_sample_limit(uint32_t limit) { sample_limit = limit == 0 ? MAX_DATA_LENGTH : limit; }

void sound_import_choose_time_constant(uint8_t time_constant) { chosen_time_constant = time_constant; }
