// Saving as WAV for other programs: what sox reads back, and the round trip
// through the import that must not change a sample.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "formats/sndfile/import_voice_data.h"
#include "formats/sndfile/sound_import.h"
#include "formats/sndfile/wav_export.h"
#include "import_test_support.h"
#include "platform/dos.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What `soxi -FLAG` says of the file, without the line end.
std::string soxi(const std::string& path, const char* flag) {
  std::string answer;
  FILE* pipe = popen(("soxi " + std::string(flag) + " '" + path + "' 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return answer;
  char piece[256];
  while (std::fgets(piece, sizeof piece, pipe) != nullptr) answer += piece;
  pclose(pipe);
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
  return answer;
}

// The samples of "daten.tmp" as `name`.
bool export_work_data(const char* name, uint8_t time_constant) {
  DosFile* source = dos_open(WORK_DATA_FILE, "rb");
  DosFile* destination = dos_open(name, "wb");
  Bytes buffer(COPY_PIECE);
  const bool exported = source != nullptr && destination != nullptr &&
                        dos_seek(source, VOC_DATA_OFFSET, DOS_SEEK_SET) &&
                        wav_export(source, editor.sound.data_length, time_constant, destination, buffer.data());
  if (source != nullptr) dos_close(source);
  return destination != nullptr && dos_close(destination) && exported;
}

// The host file imported into "daten.tmp", as a load leaves it.
uint8_t import_work_data(const std::string& host_path) {
  uint8_t code = 0;
  SoundImport* import = sound_import_open(host_path.c_str(), &code);
  if (import == nullptr) return code;
  DosFile* data = dos_open(WORK_DATA_FILE, "wb");
  uint32_t count = 0;
  code = sound_import_voice_data(import, data, &count);
  sound_import_close(import);
  if (!dos_close(data) && code == MSG_NONE) code = MSG_FILE_ERROR;
  editor.sound.data_length = count;
  return code;
}

class WavExportTest : public WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    if (!sox_available()) GTEST_SKIP() << "sox is not on PATH";
  }
  void TearDown() override {
    dos_fail_writes_after(-1);
    WorkDataTest::TearDown();
  }
};

TEST_F(WavExportTest, SoxReadsTheRateAndTheSamples) {
  const struct {
    uint8_t time_constant;
    const char* rate;
    size_t samples;
  } cases[] = {{131, "8000", 41001}, {165, "10989", 1}, {212, "22727", 5000}, {6, "4000", 0}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.time_constant);
    const Bytes samples = samples_ramp(item.samples);
    load_work_data(samples, item.time_constant);
    ASSERT_TRUE(export_work_data("OUT.WAV", item.time_constant));
    EXPECT_EQ(soxi("OUT.WAV", "-t"), "wav");
    EXPECT_EQ(soxi("OUT.WAV", "-r"), item.rate);
    EXPECT_EQ(soxi("OUT.WAV", "-c"), "1");
    EXPECT_EQ(soxi("OUT.WAV", "-b"), "8");
    EXPECT_EQ(soxi("OUT.WAV", "-e"), "Unsigned Integer PCM");
    EXPECT_EQ(sox_unsigned_samples("OUT.WAV", ""), samples);
  }
}

// An 8-bit WAV of sox's and one of ours (at a rate that is no whole number
// of hertz on the card) load and save again with the same samples; ours
// comes back as the same file.
TEST_F(WavExportTest, EightBitWavLoadsAndSavesUnchanged) {
  ASSERT_TRUE(sox_run("-n -r 8000 -b 8 -e unsigned -c 1 SOX.WAV synth 0.7 whitenoise vol 0.9"));
  ASSERT_EQ(import_work_data(folder.path + "/SOX.WAV"), MSG_NONE);
  ASSERT_TRUE(export_work_data("AGAIN.WAV", 131));
  EXPECT_EQ(sox_unsigned_samples("AGAIN.WAV", ""), sox_unsigned_samples("SOX.WAV", ""));

  load_work_data(samples_ramp(3001), 165);
  ASSERT_TRUE(export_work_data("OURS.WAV", 165));
  ASSERT_EQ(import_work_data(folder.path + "/OURS.WAV"), MSG_NONE);
  EXPECT_EQ(read_file(WORK_DATA_FILE)[VOC_TC_OFFSET], 165);
  ASSERT_TRUE(export_work_data("AGAIN.WAV", 165));
  EXPECT_EQ(read_file("AGAIN.WAV"), read_file("OURS.WAV"));
}

TEST_F(WavExportTest, AFailedWriteIsReported) {
  load_work_data(samples_ramp(50000), 165);
  for (int64_t budget : {0, 30, 44, 1000, 45000}) {
    SCOPED_TRACE(budget);
    dos_fail_writes_after(budget);
    EXPECT_FALSE(export_work_data("OUT.WAV", 165));
    dos_fail_writes_after(-1);
  }
}

}  // namespace
