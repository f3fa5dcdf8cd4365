/*
 * Tests mixing a numbered buffer file into the work data from Marke 1 onwards. The byte rule is
 * checked by itself first; reference_mix then applies it to whole sounds and gives the result
 * expected of a click on the mix control. The click tests share one course: write work data and
 * buffer file, place the marker, choose the buffer number, click, then look at message code,
 * length and file. Further tests cover refusals and writes that fail midway.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "platform/dos.h"
#include "sound/mixing.h"
#include "sound/sound_commands.h"

namespace {

using Mixing = WorkDataTest;

// The rows follow from 2 * half_step(data) - buffer, clipped to 0..255, where half_step halves the
// distance from 127 and rounds it outwards. For 200 with 50 the distance 73 becomes 37, so 2 * 164
// - 50 = 278 is clipped to 255. For 0 with 127 the result 2 * 63 - 127 = -1 is clipped to 0.
TEST(MixSample, ByteRule) {
  const struct {
    uint8_t data, buffer, mixed;
  } cases[] = {
      // silence in the buffer: even distances from 127 stay, odd ones move one further out
      {127, 127, 127},
      {129, 127, 129},
      {125, 127, 125},
      {126, 127, 125},
      {128, 127, 129},
      {130, 127, 131},
      {0, 127, 0},
      {255, 127, 255},
      {1, 127, 1},
      // silence in the data: 254 - b, clipped at 0
      {127, 200, 54},
      {127, 0, 254},
      {127, 254, 0},
      {127, 255, 0},
      // clipped at 255: half_step(255) = 191, 382 - 0
      {255, 0, 255},
      {200, 50, 255},
      {0, 255, 0},
      {63, 0, 190},
  };
  // The int casts make a failure print numbers; a uint8_t would be printed as a character.
  for (const auto& c : cases)
    EXPECT_EQ(mix_sample(c.data, c.buffer), c.mixed) << int(c.data) << " with " << int(c.buffer);
}

// Index and value are the same, so sample i of a mixed result shows directly what became of the
// byte i.
std::vector<uint8_t> every_byte_value() {
  std::vector<uint8_t> samples(256);
  for (int i = 0; i < 256; ++i) samples[i] = static_cast<uint8_t>(i);
  return samples;
}

// The mix as its result is defined: sample m + i becomes mix(old, buffer i);
// a buffer reaching k samples past the end first adds k + 2 samples of 127.
std::vector<uint8_t> reference_mix(std::vector<uint8_t> data, uint32_t mark1, const std::vector<uint8_t>& buffer) {
  // Has to come before the loop, which reads old samples up to the buffer's end. A buffer of 1001
  // at 4000 ends at 5001, so 5000 samples become 5003; one of 1000 ends exactly at 5000 and adds
  // nothing.
  if (mark1 + buffer.size() > data.size()) data.resize(mark1 + buffer.size() + 2, 127);
  for (size_t i = 0; i < buffer.size(); ++i) data[mark1 + i] = mix_sample(data[mark1 + i], buffer[i]);
  return data;
}

TEST_F(Mixing, BufferMixedFromMarke1) {
  const struct {
    const char* what;
    std::vector<uint8_t> data;
    uint32_t mark1;
    std::vector<uint8_t> buffer;
    uint32_t new_length;
  } cases[] = {
      {"silence buffer mixed in", every_byte_value(), 0, std::vector<uint8_t>(256, 127), 256},
      {"buffer into silence", std::vector<uint8_t>(300, 127), 20, every_byte_value(), 300},
      {"255 and 0", std::vector<uint8_t>(1000, 255), 500, std::vector<uint8_t>(10, 0), 1000},
      {"buffer ends at the last sample", samples_ramp(5000), 4000, std::vector<uint8_t>(1000, 40), 5000},
      {"buffer one past the last sample", samples_ramp(5000), 4000, std::vector<uint8_t>(1001, 40), 5003},
      {"three blocks", samples_ramp(60000), 10000, std::vector<uint8_t>(45000, 90), 60000},
      {"three blocks and lengthening", samples_ramp(30000), 1000, samples_ramp(45000), 46002},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load_work_data(c.data);
    write_file("004.tmp", c.buffer);
    select_samples(c.mark1, static_cast<uint32_t>(c.data.size()));
    // The number has to match the file name: 4 selects 004.tmp.
    editor.panel.buffer_no[CONTROL_MIX] = 4;
    control_click(CONTROL_MIX);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(editor.sound.data_length, c.new_length);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(view_is_reset());
    EXPECT_TRUE(work_samples() == reference_mix(c.data, c.mark1, c.buffer));
    // The buffer is only read, so it can be mixed in again.
    EXPECT_EQ(read_file("004.tmp"), c.buffer);
  }
}

// Compares with written-out numbers, because reference_mix calls mix_sample itself and would share
// an error in it.
TEST_F(Mixing, WorkedSamples) {
  load_work_data(every_byte_value());
  write_file("001.tmp", std::vector<uint8_t>(256, 127));
  editor.panel.buffer_no[CONTROL_MIX] = 1;
  control_click(CONTROL_MIX);
  const auto mixed = work_samples();
  EXPECT_EQ(mixed[126], 125);
  EXPECT_EQ(mixed[128], 129);
  EXPECT_EQ(mixed[130], 131);
  EXPECT_EQ(mixed[129], 129);
  EXPECT_EQ(mixed[0], 0);

  load_work_data(samples_ramp(5000));
  write_file("001.tmp", std::vector<uint8_t>(1001, 200));
  // From 4000 the 1001 samples reach one past the end. Sample 5000 is new silence mixed with 200,
  // 254 - 200 = 54, and the two after it stay plain 127.
  select_samples(4000, 5000);
  control_click(CONTROL_MIX);
  const auto lengthened = work_samples();
  ASSERT_EQ(lengthened.size(), 5003u);
  EXPECT_EQ(lengthened[5000], 54);  // mixed from 127
  EXPECT_EQ(lengthened[5001], 127);
  EXPECT_EQ(lengthened[5002], 127);
}

TEST_F(Mixing, Marke1BehindAShortDataMixesFromTheEnd) {
  load_work_data(samples_ramp(100));
  // Column 300 lies behind the 100 samples, so the mix starts at 100: ten new samples are mixed
  // and two of 127 follow, 112 in all.
  editor.view.mark1_x = 300;
  write_file("001.tmp", std::vector<uint8_t>(10, 0));
  editor.panel.buffer_no[CONTROL_MIX] = 1;
  control_click(CONTROL_MIX);
  EXPECT_EQ(work_samples(), reference_mix(samples_ramp(100), 100, std::vector<uint8_t>(10, 0)));
  EXPECT_TRUE(work_file_consistent());
}

TEST_F(Mixing, Refusals) {
  const uint32_t data_length = 5000, buffer_length = 400;
  // 5000 + 400 + 50 = 5450 bytes. Exactly that much free space is still refused; 5451 is enough.
  const int64_t figure = data_length + buffer_length + 50;
  const struct {
    const char* what;
    int buffer_number;
    int64_t free_space;
    uint8_t code;
  } cases[] = {
      {"no buffer file", 8, -1, MSG_NO_BUFFER},
      {"free space equal", 1, figure, MSG_DISK_FULL},
      {"one byte more", 1, figure + 1, MSG_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load_work_data(samples_ramp(data_length));
    write_file("001.tmp", std::vector<uint8_t>(buffer_length, 0));
    select_samples(1000, 2000);
    const auto before = read_file(WORK_DATA_FILE);
    dos_set_free_space_override(c.free_space);
    editor.panel.buffer_no[CONTROL_MIX] = static_cast<int16_t>(c.buffer_number);
    control_click(CONTROL_MIX);
    EXPECT_EQ(editor.report.message_code, c.code);
    // The file has to stay the same on a refusal and has to differ after a mix, so one comparison
    // serves both outcomes. The view start below works alike: 1000 survives only a refusal.
    EXPECT_EQ(read_file(WORK_DATA_FILE) == before, c.code != MSG_NONE);
    EXPECT_EQ(editor.view.view_start == 1000u, c.code != MSG_NONE);
  }
}

TEST_F(Mixing, LengtheningPastTheLengthFieldIsRefused) {
  const struct {
    uint32_t buffer_length;
    uint8_t code;
  } cases[] = {{98, MSG_TOO_LONG}, {97, MSG_NONE}};  // from the last sample a buffer of B adds B + 1
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buffer_length);
    load_work_data(samples_ramp(10));
    // Leaves room for 98 more samples. A buffer of 97 adds 98 and reaches the limit exactly; one
    // of 98 would add 99 and is refused.
    grow_work_data(MAX_DATA_LENGTH - 98);
    // Plenty of space, so that the length limit decides and not a full disk.
    dos_set_free_space_override(int64_t(1) << 31);
    // With Marke 1 at column 0 the mix starts at the view's first sample, here the last one of the
    // sound.
    editor.view.view_start = editor.sound.data_length - 1;
    editor.view.mark1_x = 0;
    write_file("001.tmp", std::vector<uint8_t>(c.buffer_length, 0));
    editor.panel.buffer_no[CONTROL_MIX] = 1;
    control_click(CONTROL_MIX);
    EXPECT_EQ(editor.report.message_code, c.code);
    EXPECT_EQ(editor.sound.data_length, c.code == MSG_NONE ? MAX_DATA_LENGTH : MAX_DATA_LENGTH - 98);
    EXPECT_TRUE(work_file_consistent());
  }
}

// In place, a failed write leaves the old or a partly mixed sound, always a
// consistent work file.
TEST_F(Mixing, AFailedWriteLeavesAConsistentWorkFile) {
  const struct {
    uint32_t mark1;
    uint32_t buffer_length;
    int64_t bytes_before_failure;
  } cases[] = {
      {1000, 45000, 0},       // nothing mixed
      {1000, 45000, 25000},   // inside the second block
      {40000, 30000, 0},      // the lengthening fails: the old sound
      {40000, 30000, 30000},  // lengthened, then the mixing fails
  };
  const auto data = samples_ramp(50000);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mark1 << "+" << c.buffer_length << " after " << c.bytes_before_failure);
    load_work_data(data);
    const auto buffer = samples_ramp(c.buffer_length);
    write_file("001.tmp", buffer);
    select_samples(c.mark1, 50000);
    editor.panel.buffer_no[CONTROL_MIX] = 1;
    // Set only after the work data and the buffer are written, so that the count covers the writes
    // of the click.
    dos_fail_writes_after(c.bytes_before_failure);
    control_click(CONTROL_MIX);
    dos_fail_writes_after(-1);
    EXPECT_EQ(editor.report.message_code, MSG_FILE_ERROR);
    EXPECT_TRUE(work_file_consistent());
    const auto samples = work_samples();
    const auto mixed = reference_mix(data, c.mark1, buffer);
    ASSERT_GE(samples.size(), data.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      // The size is tested first, because samples added by the lengthening have no counterpart in
      // the old data.
      const bool old = i < data.size() && samples[i] == data[i];
      const bool padded = i >= data.size() && samples[i] == 127;
      ASSERT_TRUE(old || padded || samples[i] == mixed[i]) << "sample " << i;
    }
    // When not a single byte could be written, a partly mixed sound is no longer acceptable:
    // length and samples have to be the old ones.
    if (c.bytes_before_failure == 0) {
      EXPECT_EQ(samples, data);
    }
  }
}

}  // namespace
