/*
 * Checks how voice files are judged and split into work files, and how time constants and sample
 * rates convert. The file tests build their input from the fixtures, write it to a scratch folder
 * and name it in the global `editor` through use_file, which has to come before voc_check or
 * work_split. The results are then read from the return value, from daten.tmp and kopf.tmp, and
 * from the length and rate in `editor.sound`.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/editor_state.h"
#include "core/time_constants.h"
#include "core/work_files.h"
#include "formats/voc_format.h"
#include "platform/dos.h"
#include "test_support.h"

namespace {

// Sets both paths to the same bare name, which resolves because the ScratchFolder of the test is
// the current folder.
void use_file(const char* name) {
  std::snprintf(editor.sound.file_path, sizeof editor.sound.file_path, "%s", name);
  std::snprintf(editor.sound.host_path, sizeof editor.sound.host_path, "%s", name);
}

// The expected rates are 1000000 / (256 - constant), rounded to the nearest hundred: 166 gives
// 1000000 / 90 = 11111 and so 11100, while 165 gives 10989 and so 11000.
TEST(VocRates, TimeConstantToRateRoundsToHundreds) {
  const struct {
    uint8_t time_constant;
    int32_t rate;
  } cases[] = {{166, 11100},
               {165, 11000},
               {156, 10000},
               {131, 8000},
               {211, 22200},
               {0, 3900},
               // 226 and above run past 32767 Hz and must keep their true rate
               {226, 33300},
               {246, 100000}};
  for (const auto& c : cases) EXPECT_EQ(rate_from_tc(c.time_constant), c.rate) << int(c.time_constant);
}

// The expected constants are 256 less the whole part of 1000000 / rate. The way back is not exact:
// 11000 gives 90.9, cut to 90, and so 166, although 165 is the constant that yields 11000.
TEST(VocRates, RateToTimeConstant) {
  const struct {
    int32_t rate;
    uint8_t time_constant;
  } cases[] = {{11100, 166}, {11000, 166}, {8000, 131}, {22200, 211}, {4000, 6}, {23000, 213}};
  for (const auto& c : cases) EXPECT_EQ(tc_from_rate(c.rate), c.time_constant) << c.rate;
}

// Takes the file by value, so the caller's bytes stay unchanged and calls can be nested.
std::vector<uint8_t> with_byte(std::vector<uint8_t> file, size_t offset, uint8_t value) {
  file[offset] = value;
  return file;
}

std::vector<uint8_t> first_bytes(std::vector<uint8_t> file, size_t count) {
  file.resize(count);
  return file;
}

TEST(VocCheck, Verdicts) {
  const auto ramp = samples_ramp(100);
  const auto voice = voc_voice_block(ramp, 166);
  // The length 3 counts the two letters and the closing null.
  const std::vector<uint8_t> text_block = {5, 3, 0, 0, 'h', 'i', 0};
  const std::vector<uint8_t> continuation = {2, 4, 0, 0, 1, 2, 3, 4};
  const std::vector<uint8_t> type8 = {8, 4, 0, 0, 0xA6, 0xD2, 0, 1};
  const std::vector<uint8_t> type10 = {10, 0, 0, 0};
  auto truncated = voc_file({voice}, false);
  // Of 132 bytes 92 remain: the header, the block head and 60 of the 100 samples the head
  // declares.
  truncated.resize(truncated.size() - 40);
  // Some files pair a good block with a bad one, to show that a sound start does not save the
  // file; with a packed block ahead of a type 8 the verdict is the packed one.
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    int result;
  } cases[] = {
      {"plain file", voc_file({voice}), VOC_OK},
      {"byte 19 and the header fields are not looked at", with_byte(with_byte(voc_file({voice}), 19, 'X'), 22, 0),
       VOC_OK},
      {"wrong signature", with_byte(voc_file({voice}), 3, 'A'), VOC_NOT_VOICE},
      {"packed first block", voc_file({voc_voice_block(ramp, 166, 1)}), VOC_PACKED},
      {"packed second block", voc_file({voice, voc_voice_block(ramp, 166, 3)}), VOC_PACKED},
      {"type 8 block", voc_file({voice, type8}), VOC_NEWER_BLOCKS},
      {"a block of a type above 9", voc_file({voice, type10}), VOC_NOT_VOICE},
      {"a packed block before a type 8", voc_file({voc_voice_block(ramp, 166, 1), type8}), VOC_PACKED},
      {"no terminator", voc_file({voice}, false), VOC_OK},
      {"ends inside the samples", truncated, VOC_OK},
      {"no voice data at all", voc_file({}), VOC_NOT_VOICE},
      {"only text", voc_file({text_block}), VOC_NOT_VOICE},
      {"text before the voice data", voc_file({text_block, voice}), VOC_OK},
      {"samples before the voice data block head", voc_file({continuation, voice}), VOC_NOT_VOICE},
      {"shorter than a header", first_bytes(voc_header(), 10), VOC_NOT_VOICE},
  };
  ScratchFolder folder;
  for (const auto& c : cases) {
    write_file("X.VOC", c.file);
    use_file("X.VOC");
    EXPECT_EQ(voc_check(), c.result) << c.what;
  }
  // A file that is missing gets the same verdict as one that is no voice file.
  use_file("MISSING.VOC");
  EXPECT_EQ(voc_check(), VOC_NOT_VOICE);
}

TEST(VocCheck, CountsTheSamplesTheSplitWillCopy) {
  ScratchFolder folder;
  write_file("X.VOC", voc_file({voc_voice_block(samples_ramp(1000), 166), voc_voice_block(samples_ramp(500), 131)}));
  use_file("X.VOC");
  uint64_t samples = 0;
  EXPECT_EQ(voc_check_counting(&samples), VOC_OK);
  // 1000 + 500: the samples of both blocks count whatever their time constants, and the head bytes
  // do not.
  EXPECT_EQ(samples, 1500u);
}

// Byte 26 is the type of the first block, right after the header; its three length bytes follow,
// lowest first.
uint32_t length_field(const std::vector<uint8_t>& file) { return file[27] | (file[28] << 8) | (file[29] << 16); }

TEST(WorkSplit, TwoBlocksBecomeOneUnderTheFirstTimeConstant) {
  ScratchFolder folder;
  const auto first = samples_ramp(1000);
  const auto second = std::vector<uint8_t>(500, 200);
  write_file("X.VOC", voc_file({voc_voice_block(first, 166), voc_voice_block(second, 131)}));
  use_file("X.VOC");
  ASSERT_TRUE(work_split());
  const auto data = read_file("daten.tmp");
  // 26 for the header, 6 for the one block head, 1500 samples and the terminator.
  ASSERT_EQ(data.size(), 1533u);
  EXPECT_EQ(length_field(data), 1502u);
  EXPECT_EQ(data[26], 1);
  EXPECT_EQ(data[30], 166);
  EXPECT_EQ(data[31], 0);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), data.begin() + 32));
  // The second block's samples follow directly on the first's, at 26 + 6 + 1000, with no head
  // between them.
  EXPECT_TRUE(std::equal(second.begin(), second.end(), data.begin() + 1032));
  EXPECT_EQ(data.back(), 0);
  EXPECT_EQ(editor.sound.data_length, 1500u);
  // Both the rate and the constant come from the first block; the second block's 131 would mean
  // 8000.
  EXPECT_EQ(editor.sound.sample_rate, 11100);
  const auto header = read_file("kopf.tmp");
  EXPECT_EQ(header, voc_header());
  EXPECT_FALSE(dos_exists("2616.tmp"));
}

TEST(WorkSplit, LengthBytesOf5000Samples) {
  ScratchFolder folder;
  write_file("X.VOC", voc_file({voc_voice_block(samples_ramp(5000), 165)}));
  use_file("X.VOC");
  ASSERT_TRUE(work_split());
  const auto data = read_file("daten.tmp");
  ASSERT_EQ(data.size(), 5033u);
  // 5000 samples and the two head bytes make 5002, or 0x138A, stored lowest byte first.
  EXPECT_EQ(data[27], 0x8A);
  EXPECT_EQ(data[28], 0x13);
  EXPECT_EQ(data[29], 0x00);
  EXPECT_EQ(editor.sound.sample_rate, 11000);
}

// A text block is skipped by exactly its length; reading one byte more would
// swallow the type byte of the next block and garble the rest.
TEST(WorkSplit, TextBlockDoesNotSwallowTheNextBlock) {
  ScratchFolder folder;
  const std::vector<uint8_t> text_block = {5, 3, 0, 0, 'h', 'i', 0};
  const auto second = std::vector<uint8_t>(300, 50);
  write_file("X.VOC", voc_file({voc_voice_block(samples_ramp(200), 166), text_block, voc_voice_block(second, 166)}));
  use_file("X.VOC");
  ASSERT_TRUE(work_split());
  // 200 + 300, with nothing of the text block counted.
  EXPECT_EQ(editor.sound.data_length, 500u);
  const auto data = read_file("daten.tmp");
  EXPECT_TRUE(std::equal(second.begin(), second.end(), data.begin() + 32 + 200));
}

TEST(WorkSplit, TruncatedFileLoadsWhatItHolds) {
  ScratchFolder folder;
  auto file = voc_file({voc_voice_block(samples_ramp(1000), 166)}, false);
  // Cuts 1032 bytes to 632, leaving 600 samples under a head that still declares 1000.
  file.resize(file.size() - 400);
  write_file("X.VOC", file);
  use_file("X.VOC");
  ASSERT_EQ(voc_check(), VOC_OK);
  ASSERT_TRUE(work_split());
  EXPECT_EQ(editor.sound.data_length, 600u);
  const auto data = read_file("daten.tmp");
  EXPECT_EQ(data.size(), 633u);
  // The length written is that of the samples found, 600 + 2, not the 1002 the source declares;
  // the terminator missing from the source is added, making 633 bytes.
  EXPECT_EQ(length_field(data), 602u);
}

TEST(WorkSplit, FailedWriteKeepsThePreviousSound) {
  ScratchFolder folder;
  write_file("OLD.VOC", voc_file({voc_voice_block(samples_ramp(300), 131)}));
  use_file("OLD.VOC");
  ASSERT_TRUE(work_split());
  const auto before = read_file("daten.tmp");
  // Far more than the 50000 bytes set below, so the write fails partway through the sound.
  write_file("NEW.VOC", voc_file({voc_voice_block(samples_ramp(90000), 166)}));
  use_file("NEW.VOC");
  dos_fail_writes_after(50000);
  const bool split = work_split();
  // Lifted before the first check and before other work, as the limit outlives this call and would
  // reach later tests.
  dos_fail_writes_after(-1);
  EXPECT_FALSE(split);
  EXPECT_EQ(read_file("daten.tmp"), before);
  // Length and rate must still be those of OLD.VOC, matching the daten.tmp that was kept.
  EXPECT_EQ(editor.sound.data_length, 300u);
  EXPECT_EQ(editor.sound.sample_rate, 8000);
  EXPECT_FALSE(dos_exists("2616.tmp"));
}

TEST(ChunkCopy, CopiesInPiecesAndStopsAtTheEnd) {
  ScratchFolder folder;
  const auto bytes = samples_ramp(95000);
  write_file("src.bin", bytes);
  std::vector<uint8_t> buffer(COPY_BUFFER_SIZE);
  // Covers nothing, one byte, the whole source and more than it holds: asking for 120000 must
  // return 95000.
  for (uint32_t count : {0u, 1u, 40000u, 40001u, 95000u, 120000u}) {
    DosFile* source = dos_open("src.bin", "rb");
    DosFile* destination = dos_open("dst.bin", "wb");
    const uint32_t copied = chunk_copy(source, destination, count, buffer.data());
    // Closed before reading back, so that no bytes are still waiting in a buffer.
    dos_close(source);
    dos_close(destination);
    const uint32_t expected = count < 95000u ? count : 95000u;
    EXPECT_EQ(copied, expected) << count;
    const auto written = read_file("dst.bin");
    ASSERT_EQ(written.size(), expected);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), bytes.begin()));
  }
}

}  // namespace
