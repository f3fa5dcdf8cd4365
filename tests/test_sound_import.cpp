// Importing sound files of other programs: the rate chosen, the samples
// against sox's own conversion, the dither, the files taken as they are, the
// refusals and the work data layout the import writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "formats/sndfile/import_voice_data.h"
#include "formats/sndfile/sound_import.h"
#include "import_test_support.h"
#include "platform/dos.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct RateCase {
  int64_t source_rate;
  uint8_t time_constant;
  bool as_it_is;         // played at the source rate, no resampling
  bool eight_bit_as_is;  // the same for an 8-bit source: within 1 %
};

TEST(ImportRate, NearestTimeConstantWithinTheCardsRange) {
  const std::vector<RateCase> cases = {
      {8000, 131, true, true},                                                          // 1000000 / 125 exactly
      {4000, 6, true, true},                                                            // the lowest
      {3999, 6, false, true},    {1, 6, false, false},       {22727, 212, true, true},  // 22727.27 rounded
      {22728, 212, false, true}, {44100, 212, false, false}, {48000, 212, false, false},
      {11025, 165, false, true},                              // 10989 is 36 Hz (0.33 %) away, 11111 is 86
      {10989, 165, true, true},                               // what a WAV we wrote at 165 carries
      {22050, 211, false, true},                              // 22222 is 172 Hz (0.78 %) away, 21739 is 311
      {16000, 193, false, true},                              // 15873 is 127 Hz away, 16129 is 129
      {7968, 131, false, true},                               // halfway between 7936 and 8000: the higher
      {7967, 130, false, true},  {22474, 211, false, false},  // 22222 is 252 Hz (1.12 %) away, 22727 is 253
  };
  for (const RateCase& item : cases) {
    SCOPED_TRACE(item.source_rate);
    EXPECT_EQ(import_time_constant(item.source_rate), item.time_constant);
    EXPECT_EQ(plays_without_resampling(item.source_rate, item.time_constant), item.as_it_is);
    EXPECT_EQ(plays_without_resampling(item.source_rate, item.time_constant, true), item.eight_bit_as_is);
  }
}

TEST(ImportRate, NewMessagesFitTheirPlaces) {
  ASSERT_NE(error_text(MSG_UNKNOWN_FORMAT), nullptr);
  EXPECT_EQ(std::string(error_text(MSG_UNKNOWN_FORMAT)).size(), 28u);
  char text[64];
  progress_text(IMPORT_PROGRESS, 0, text, sizeof text);
  EXPECT_GT(std::string(text).size(), 0u);
  EXPECT_LE(std::string(text).size(), 49u);
}

class SoundImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sox_available()) GTEST_SKIP() << "sox is not on PATH";
  }
  void TearDown() override {
    sound_import_set_dither(true);
    sound_import_set_sample_limit(0);
    dos_fail_writes_after(-1);
  }
  std::string here(const std::string& name) const { return folder.path + "/" + name; }
  ScratchFolder folder;
};

// One second of two tones, a different one in each channel of a stereo file.
const char* const TONES = "synth 1 sine 300 sine 1250 vol 0.7";

struct Fixture {
  const char* name;
  const char* sox_options;  // the file's format, before its name
  uint8_t time_constant;
  uint32_t samples;  // one second at the time constant's rate
  // An MP3 decodes with the encoder's delay and padding, up to two frames of
  // 1152 at the source rate, and the two decoders end differently.
  uint32_t slack;
};

const Fixture MP3_FIXTURE = {"song.mp3", "-r 44100 -c 2", 212, 22727, 1200};

std::vector<Fixture> fixtures() {
  std::vector<Fixture> list = {
      {"stereo.wav", "-r 44100 -b 16 -c 2", 212, 22727, 0}, {"deep.aiff", "-r 48000 -b 24 -c 2", 212, 22727, 0},
      {"phone.flac", "-r 8000 -b 16 -c 1", 131, 8000, 0},   {"voice.ogg", "-r 32000 -c 2", 212, 22727, 0},
      {"cd.wav", "-r 11025 -b 16 -c 1", 165, 10989, 0},
  };
  if (sox_writes_mp3()) list.push_back(MP3_FIXTURE);
  return list;
}

void expect_agrees_with_sox(const Fixture& fixture, const std::string& folder) {
  SCOPED_TRACE(fixture.name);
  ASSERT_TRUE(sox_run(std::string("-n ") + fixture.sox_options + " " + fixture.name + " " + TONES));
  const Imported ours = import_file(folder + "/" + fixture.name);
  ASSERT_EQ(ours.code, MSG_NONE);
  EXPECT_EQ(ours.time_constant, fixture.time_constant);
  EXPECT_EQ(ours.sample_count, ours.samples.size());
  EXPECT_GE(ours.sample_count, fixture.samples);
  EXPECT_LE(ours.sample_count, fixture.samples + fixture.slack);
  if (fixture.slack == 0) {
    EXPECT_EQ(ours.expected_samples, ours.sample_count);
  }

  const Bytes theirs = sox_converted(fixture.name, fixture.time_constant);
  if (fixture.slack == 0) {
    EXPECT_EQ(theirs.size(), ours.samples.size());
  }
  // Where the decoders end at different places, the resampler's filter
  // sees a different end over its last few dozen samples.
  size_t common = std::min(theirs.size(), ours.samples.size());
  if (theirs.size() != ours.samples.size()) common -= std::min<size_t>(common, 64);
  ASSERT_GT(common, fixture.samples / 2);
  size_t same = 0;
  int worst = 0;
  for (size_t index = 0; index < common; ++index) {
    const int difference = std::abs(int(ours.samples[index]) - int(theirs[index]));
    same += difference == 0;
    worst = std::max(worst, difference);
  }
  EXPECT_GE(same * 100, common * 99) << same << " of " << common << " the same";
  EXPECT_LE(worst, 1);
}

TEST_F(SoundImportTest, EveryFormatAgreesWithSoxUndithered) {
  sound_import_set_dither(false);
  for (const Fixture& fixture : fixtures())
    if (fixture.slack == 0) expect_agrees_with_sox(fixture, folder.path);
}

TEST_F(SoundImportTest, Mp3AgreesWithSoxUndithered) {
  if (!sox_writes_mp3()) GTEST_SKIP() << "this sox writes no MP3: it needs libsox-fmt-mp3 (tools/install-deps)";
  sound_import_set_dither(false);
  expect_agrees_with_sox(MP3_FIXTURE, folder.path);
}

TEST_F(SoundImportTest, DitherAddsNoOffsetToSilence) {
  ASSERT_TRUE(sox_run("-n -r 44100 -b 16 -c 2 silence.wav trim 0 2"));
  const Imported ours = import_file(here("silence.wav"));
  ASSERT_EQ(ours.code, MSG_NONE);
  ASSERT_EQ(ours.samples.size(), 45455u);
  const double mean = std::accumulate(ours.samples.begin(), ours.samples.end(), 0.0) / ours.samples.size();
  EXPECT_NEAR(mean, 128.0, 0.01);
  EXPECT_EQ(*std::min_element(ours.samples.begin(), ours.samples.end()), 127) << "the dither is there";
  EXPECT_EQ(*std::max_element(ours.samples.begin(), ours.samples.end()), 129) << "and never more than a step";
  EXPECT_EQ(import_file(here("silence.wav")).samples, ours.samples) << "the same bytes every time";
}

struct AsItIsCase {
  const char* name;
  const char* sox_options;
  uint8_t time_constant;
  bool byte_for_byte;  // else exact through the float path: a signed byte on the grid
};

// Samples already on the 8-bit grid at a rate the card plays, or within 1 %
// of one, need neither resampling nor dither, even with the dither
// switched on.
TEST_F(SoundImportTest, EightBitMonoAtACardRateComesThroughUnchanged) {
  const std::vector<AsItIsCase> cases = {
      {"u8.wav", "-r 8000 -b 8 -e unsigned -c 1", 131, true},
      {"u8_10989.wav", "-r 10989 -b 8 -e unsigned -c 1", 165, true},
      {"s8.aiff", "-r 8000 -b 8 -e signed -c 1", 131, false},
      // Within 1 % of the time constant's rate: the bytes stay, the rate moves.
      {"u8_11025.wav", "-r 11025 -b 8 -e unsigned -c 1", 165, true},
      {"s8_22050.aiff", "-r 22050 -b 8 -e signed -c 1", 211, false},
  };
  for (const AsItIsCase& item : cases) {
    SCOPED_TRACE(item.name);
    ASSERT_TRUE(sox_run(std::string("-n ") + item.sox_options + " " + item.name + " synth 0.5 whitenoise vol 0.9"));
    const Imported ours = import_file(here(item.name));
    ASSERT_EQ(ours.code, MSG_NONE);
    EXPECT_EQ(ours.time_constant, item.time_constant);
    EXPECT_EQ(ours.byte_for_byte, item.byte_for_byte);
    const Bytes file_samples = sox_unsigned_samples(item.name, "");
    ASSERT_FALSE(file_samples.empty());
    EXPECT_EQ(ours.samples, file_samples);
  }
}

TEST_F(SoundImportTest, WhatLibsndfileCannotReadIsAnUnknownFormat) {
  const std::vector<std::pair<const char*, Bytes>> files = {
      {"empty.wav", {}},
      {"text.mp3", Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't', '\n'}},
      {"cut.wav", Bytes{'R', 'I', 'F', 'F', 36, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    write_file(name, bytes);
    EXPECT_EQ(import_file(here(name)).code, MSG_UNKNOWN_FORMAT);
  }
  EXPECT_EQ(import_file(here("missing.wav")).code, MSG_UNKNOWN_FORMAT);
}

// 100 Hz plays at 4000 Hz, forty samples for each of the file's: a file of
// 400 KB stands for the longest sound.
TEST_F(SoundImportTest, TooLongIsRefusedBeforeAnySample) {
  const struct {
    uint32_t frames;
    uint8_t code;
  } cases[] = {{419430, MSG_NONE}, {419431, MSG_TOO_LONG}};  // 16,777,200 and 16,777,240 samples
  for (const auto& item : cases) {
    SCOPED_TRACE(item.frames);
    write_file("slow.raw", samples_ramp(item.frames));
    ASSERT_TRUE(sox_run("-t u8 -r 100 -c 1 slow.raw slow.wav"));
    uint8_t code = 0xFF;
    SoundImport* import = sound_import_open(here("slow.wav").c_str(), &code);
    EXPECT_EQ(code, item.code);
    EXPECT_EQ(import != nullptr, item.code == MSG_NONE);
    if (import != nullptr) {
      EXPECT_EQ(sound_import_plan(import).expected_samples, item.frames * 40u);
    }
    sound_import_close(import);
  }
}

// A file whose length the library cannot tell is held to the limit while
// it streams: nothing beyond the limit reaches the sink.
TEST_F(SoundImportTest, TooLongIsRefusedWhileStreaming) {
  ASSERT_TRUE(sox_run(std::string("-n -r 44100 -b 16 -c 1 tones.wav ") + TONES));
  uint8_t code = 0xFF;
  SoundImport* import = sound_import_open(here("tones.wav").c_str(), &code);
  ASSERT_NE(import, nullptr);
  sound_import_set_sample_limit(22726);  // one short of what comes
  size_t taken = 0;
  uint32_t count = 0;
  EXPECT_EQ(sound_import_run(
                import, [&taken](const uint8_t*, size_t piece) { return (taken += piece), true; }, &count),
            MSG_TOO_LONG);
  sound_import_close(import);
  EXPECT_LE(taken, 22726u);
}

// The work data a load leaves: what every command relies on, the block
// length mended where the decoder gave other than promised (the MP3).
TEST_F(SoundImportTest, VoiceDataHoldsTheSamplesInOneBlock) {
  for (const Fixture& fixture : fixtures()) {
    if (fixture.time_constant == 131) continue;  // one unresampled row is enough elsewhere
    SCOPED_TRACE(fixture.name);
    ASSERT_TRUE(sox_run(std::string("-n ") + fixture.sox_options + " " + fixture.name + " " + TONES));
    const Imported in_memory = import_file(here(fixture.name));
    uint8_t code = 0xFF;
    SoundImport* import = sound_import_open(here(fixture.name).c_str(), &code);
    ASSERT_NE(import, nullptr);
    DosFile* data = dos_open(WORK_DATA_FILE, "wb");
    uint32_t count = 0;
    EXPECT_EQ(sound_import_voice_data(import, data, &count), MSG_NONE);
    sound_import_close(import);
    ASSERT_TRUE(dos_close(data));
    editor.sound.data_length = count;
    EXPECT_TRUE(work_file_consistent());
    const Bytes file = read_file(WORK_DATA_FILE);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + VOC_HEADER_SIZE), voc_header());
    EXPECT_EQ(file[VOC_TC_OFFSET], fixture.time_constant);
    EXPECT_EQ(file[VOC_TC_OFFSET + 1], 0) << "pack byte";
    EXPECT_EQ(work_samples(), in_memory.samples);
  }
}

TEST_F(SoundImportTest, AFailedWriteIsAFileError) {
  ASSERT_TRUE(sox_run(std::string("-n -r 44100 -b 16 -c 2 tones.wav ") + TONES));
  for (int64_t budget : {0, 20, 40, 5000}) {
    SCOPED_TRACE(budget);
    uint8_t code = 0xFF;
    SoundImport* import = sound_import_open(here("tones.wav").c_str(), &code);
    ASSERT_NE(import, nullptr);
    DosFile* data = dos_open(WORK_DATA_FILE, "wb");
    dos_fail_writes_after(budget);
    uint32_t count = 0;
    EXPECT_EQ(sound_import_voice_data(import, data, &count), MSG_FILE_ERROR);
    dos_fail_writes_after(-1);
    sound_import_close(import);
    dos_close(data);
  }
}

}  // namespace
