/*
 * Drives the clip buffer commands by clicking their controls and compares the files and the
 * editor's state with results worked out in memory. A test loads known samples as work data, sets
 * the marks, writes a buffer number into the panel entry of the control and clicks it. Panel, view
 * and report belong to one global `editor` and the buffers are files, so state carries over from
 * click to click; the loops over cases therefore load the work data afresh in each round. Refused
 * and failed commands are checked for what they must leave untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "platform/dos.h"
#include "sound/sound_commands.h"

namespace {

using ClipBuffers = WorkDataTest;

// Falls by 3 per sample and wraps within a byte: 255, 252, 249 and so on, 0 at index 85, then 253
// at index 86. The result depends only on the count, so a test can call it again for the expected
// bytes instead of keeping a copy.
std::vector<uint8_t> buffer_pattern(size_t count) {
  std::vector<uint8_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<uint8_t>(255 - i * 3);
  return samples;
}

// `front` is taken by value, so the caller's vector stays as it is and calls can be nested.
std::vector<uint8_t> joined(std::vector<uint8_t> front, const std::vector<uint8_t>& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

// `to` is not included: slice(samples, 1234, 2234) holds 1000 samples. It needs from <= to <=
// samples.size(); equal bounds give an empty vector.
std::vector<uint8_t> slice(const std::vector<uint8_t>& samples, size_t from, size_t to) {
  return std::vector<uint8_t>(samples.begin() + from, samples.begin() + to);
}

TEST(ClipBufferNames, ThreeDigits) {
  EXPECT_EQ(buffer_file_name(7), "007.tmp");
  EXPECT_EQ(buffer_file_name(42), "042.tmp");
  EXPECT_EQ(buffer_file_name(999), "999.tmp");
}

TEST_F(ClipBuffers, StoreCopiesTheSectionAndLeavesTheViewAlone) {
  const auto samples = samples_ramp(5000);
  load_work_data(samples);
  const auto work_file = read_file(WORK_DATA_FILE);
  select_samples(1234, 2234);
  // The number in the control's own panel entry picks the file: 5 means "005.tmp".
  editor.panel.buffer_no[CONTROL_STORE_BUFFER] = 5;
  control_click(CONTROL_STORE_BUFFER);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_EQ(read_file("005.tmp"), slice(samples, 1234, 2234));
  EXPECT_EQ(read_file(WORK_DATA_FILE), work_file);
  // The view still starts at the selected section, unlike after the commands that change the work
  // data, which are expected to reset it.
  EXPECT_EQ(editor.view.view_start, 1234u);
  EXPECT_FALSE(dos_exists(BUFFER_SCRATCH_FILE));
}

TEST_F(ClipBuffers, ASecondStoreReplacesTheBufferCompletely) {
  const auto samples = samples_ramp(3000);
  load_work_data(samples);
  editor.panel.buffer_no[CONTROL_STORE_BUFFER] = 3;
  select_samples(0, 2000);
  control_click(CONTROL_STORE_BUFFER);
  // The second section has 100 samples against 2000 in the first, so old bytes left behind the new
  // ones would make the file too long.
  select_samples(2500, 2600);
  control_click(CONTROL_STORE_BUFFER);
  EXPECT_EQ(read_file("003.tmp"), slice(samples, 2500, 2600));
}

TEST_F(ClipBuffers, StoreOfAnEmptySectionWritesNothing) {
  load_work_data(samples_ramp(100));  // Marke 2 at column 639 stands behind the data
  // With only 100 samples, column 300 lies behind the data as well, so no sample stands between
  // the two marks.
  editor.view.mark1_x = 300;
  editor.panel.buffer_no[CONTROL_STORE_BUFFER] = 4;
  control_click(CONTROL_STORE_BUFFER);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_FALSE(dos_exists("004.tmp"));
}

enum class Command { insert, overwrite, append };

// Each command has its own entry in buffer_no, so the number must go to the control that is
// clicked next; a number set for another control has no part in it.
void run(Command command, int number) {
  switch (command) {
    case Command::insert:
      editor.panel.buffer_no[CONTROL_INSERT_BUFFER] = static_cast<int16_t>(number);
      control_click(CONTROL_INSERT_BUFFER);
      break;
    case Command::overwrite:
      editor.panel.buffer_no[CONTROL_OVERWRITE_BUFFER] = static_cast<int16_t>(number);
      control_click(CONTROL_OVERWRITE_BUFFER);
      break;
    case Command::append:
      editor.panel.buffer_no[CONTROL_APPEND_BUFFER] = static_cast<int16_t>(number);
      control_click(CONTROL_APPEND_BUFFER);
      break;
  }
}

// Works out in plain vectors what the work data must hold. Insert pushes the samples from `mark1`
// on back by the buffer's length. Overwrite replaces them and lengthens the data only when the
// buffer reaches past the end: 5000 samples, mark 4900 and a buffer of 300 give 5200, while mark
// 1000 and a buffer of 100 keep samples 1100 to 4999 and the length of 5000. Append does not look
// at `mark1`.
std::vector<uint8_t> expected_result(Command command, const std::vector<uint8_t>& data, uint32_t mark1,
                                     const std::vector<uint8_t>& buffer) {
  switch (command) {
    case Command::insert: return joined(joined(slice(data, 0, mark1), buffer), slice(data, mark1, data.size()));
    case Command::overwrite: {
      auto result = joined(slice(data, 0, mark1), buffer);
      if (result.size() < data.size()) result = joined(result, slice(data, result.size(), data.size()));
      return result;
    }
    case Command::append: return joined(data, buffer);
  }
  return {};
}

TEST_F(ClipBuffers, BufferIntoWorkData) {
  const struct {
    const char* what;
    Command command;
    uint32_t data_length;
    int64_t mark1;  // -1: the whole view after loading, Marke 1 at column 0
    uint32_t buffer_length;
    // Written out as a number and not computed, so it also checks the lengths expected_result
    // arrives at.
    uint32_t new_length;
  } cases[] = {
      {"insert at column 0 of the whole view", Command::insert, 5000, -1, 1000, 6000},
      {"insert in the middle", Command::insert, 5000, 2500, 10, 5010},
      {"insert across copy pieces", Command::insert, 90000, 45001, 50000, 140000},
      {"overwrite past the end", Command::overwrite, 5000, 4900, 300, 5200},
      {"overwrite up to the last sample", Command::overwrite, 5000, 4900, 100, 5000},
      {"overwrite one past the last sample", Command::overwrite, 5000, 4900, 101, 5001},
      {"overwrite inside", Command::overwrite, 5000, 1000, 100, 5000},
      {"overwrite across copy pieces", Command::overwrite, 90000, 30000, 45000, 90000},
      {"append", Command::append, 5000, -1, 300, 5300},
      {"append across copy pieces", Command::append, 1000, -1, 85000, 86000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto data = samples_ramp(c.data_length);
    const auto buffer = buffer_pattern(c.buffer_length);
    load_work_data(data);
    write_file("012.tmp", buffer);
    // Rows with -1 skip the selection and run on the view as loading leaves it, which puts an
    // insert at sample 0.
    if (c.mark1 >= 0) select_samples(static_cast<uint32_t>(c.mark1), c.data_length);
    const uint32_t mark1 = c.mark1 >= 0 ? static_cast<uint32_t>(c.mark1) : 0;
    run(c.command, 12);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(editor.sound.data_length, c.new_length);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(view_is_reset());
    EXPECT_TRUE(work_samples() == expected_result(c.command, data, mark1, buffer));
    // The commands only read the buffer, so it can be used again.
    EXPECT_EQ(read_file("012.tmp"), buffer);
    EXPECT_FALSE(dos_exists(BUFFER_SCRATCH_FILE));
  }
}

TEST_F(ClipBuffers, Marke1BehindAShortDataPutsTheBufferAtTheEnd) {
  const auto data = samples_ramp(100);
  const auto buffer = buffer_pattern(20);
  for (Command command : {Command::insert, Command::overwrite}) {
    load_work_data(data);
    editor.view.mark1_x = 300;
    write_file("002.tmp", buffer);
    run(command, 2);
    // There is no sample at the mark to push back or replace, so insert and overwrite agree here:
    // 100 samples and then the 20 of the buffer.
    EXPECT_EQ(work_samples(), joined(data, buffer));
    EXPECT_TRUE(work_file_consistent());
  }
}

TEST_F(ClipBuffers, StoreThenInsertRoundTrip) {
  const auto data = samples_ramp(2000);
  load_work_data(data);
  select_samples(100, 300);
  editor.panel.buffer_no[CONTROL_STORE_BUFFER] = 9;
  control_click(CONTROL_STORE_BUFFER);
  // The target is marked only after the store, since both commands take their place from the same
  // marks. The 200 stored samples land at 1000, which makes 2200 in all.
  select_samples(1000, 2000);
  run(Command::insert, 9);
  EXPECT_EQ(work_samples(), joined(joined(slice(data, 0, 1000), slice(data, 100, 300)), slice(data, 1000, 2000)));
}

// Refusals leave every file as it was and show their box.
TEST_F(ClipBuffers, Refusals) {
  const uint32_t data_length = 5000, buffer_length = 400;
  // Data, buffer and a margin of 50 make 5450 bytes. Free space must be greater than that: 5450 is
  // refused and 5451 is enough.
  const uint64_t figure = data_length + buffer_length + 50;
  const struct {
    const char* what;
    Command command;
    int buffer_number;
    int64_t free_space;
    uint8_t code;
  } cases[] = {
      {"insert without buffer", Command::insert, 8, -1, MSG_NO_BUFFER},
      {"overwrite without buffer", Command::overwrite, 8, -1, MSG_NO_BUFFER},
      {"append without buffer", Command::append, 8, -1, MSG_NO_BUFFER},
      {"insert, free space equal", Command::insert, 1, static_cast<int64_t>(figure), MSG_DISK_FULL},
      {"overwrite, free space equal", Command::overwrite, 1, static_cast<int64_t>(figure), MSG_DISK_FULL},
      {"append, free space equal", Command::append, 1, static_cast<int64_t>(figure), MSG_DISK_FULL},
      {"insert, one byte more", Command::insert, 1, static_cast<int64_t>(figure) + 1, MSG_NONE},
      {"append, one byte more", Command::append, 1, static_cast<int64_t>(figure) + 1, MSG_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    load_work_data(samples_ramp(data_length));
    write_file("001.tmp", buffer_pattern(buffer_length));
    select_samples(1000, 2000);
    const auto before = read_file(WORK_DATA_FILE);
    // Set after the files of this round are written, just before the command that has to judge it.
    dos_set_free_space_override(c.free_space);
    run(c.command, c.buffer_number);
    EXPECT_EQ(editor.report.message_code, c.code);
    if (c.code != MSG_NONE) {
      EXPECT_EQ(read_file(WORK_DATA_FILE), before);
      EXPECT_EQ(editor.sound.data_length, data_length);
      EXPECT_EQ(editor.view.view_start, 1000u);  // the view stays
    } else {
      // This sum fits insert and append only. An accepted overwrite of 400 samples at 1000 would
      // stay inside the data and keep the length at 5000, so such a row would need its own
      // expectation.
      EXPECT_EQ(editor.sound.data_length, data_length + buffer_length);
    }
    // A command given the number of a missing buffer must not create that file.
    EXPECT_FALSE(dos_exists("008.tmp"));
    EXPECT_FALSE(dos_exists(BUFFER_SCRATCH_FILE));
  }
}

TEST_F(ClipBuffers, StoreRefusedWhenFreeSpaceEqualsTheSectionAndMargin) {
  load_work_data(samples_ramp(3000));
  select_samples(1000, 2000);
  editor.panel.buffer_no[CONTROL_STORE_BUFFER] = 6;
  // The section has 1000 samples and the margin is 50, so 1050 free bytes are exactly one too few.
  dos_set_free_space_override(1000 + 50);
  control_click(CONTROL_STORE_BUFFER);
  EXPECT_EQ(editor.report.message_code, MSG_DISK_FULL);
  EXPECT_FALSE(dos_exists("006.tmp"));
}

// A work data just below the length field's limit, made sparse by growing
// the file with zero bytes.
void load_almost_full_work_data(uint32_t room) {
  load_work_data(samples_ramp(10));
  // The argument is the length to reach, not the amount to add, so `room` samples still fit
  // afterwards.
  grow_work_data(MAX_DATA_LENGTH - room);
  // Two gigabytes of reported space keep the check for a full disk from answering before the one
  // for the length.
  dos_set_free_space_override(int64_t(1) << 31);
}

TEST_F(ClipBuffers, GrowthPastTheLengthFieldIsRefused) {
  const struct {
    Command command;
    uint32_t buffer_length;
    uint8_t code;
  } cases[] = {
      {Command::insert, 101, MSG_TOO_LONG},
      {Command::append, 101, MSG_TOO_LONG},
      {Command::overwrite, 102, MSG_TOO_LONG},  // from one sample before the end
      {Command::append, 100, MSG_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command));
    load_almost_full_work_data(100);
    // An overwrite from here replaces one sample and adds the rest: 102 bytes lengthen the data by
    // 101, one more than the room of 100. Insert and append add the whole buffer, so 101 is
    // already too much for them and 100 just fits.
    editor.view.view_start = editor.sound.data_length - 1;  // Marke 1 on the last sample
    write_file("001.tmp", buffer_pattern(c.buffer_length));
    const int64_t before = dos_file_length(WORK_DATA_FILE);
    run(c.command, 1);
    EXPECT_EQ(editor.report.message_code, c.code);
    if (c.code == MSG_TOO_LONG) {
      // Only the lengths are compared, which spares reading the nearly full file into memory
      // twice.
      EXPECT_EQ(dos_file_length(WORK_DATA_FILE), before);
    }
    EXPECT_TRUE(work_file_consistent());
  }
}

TEST_F(ClipBuffers, AFailedWriteKeepsTheOldSound) {
  const struct {
    Command command;
    // The number of bytes that still get through before writing fails. For append with its buffer
    // of 300 samples, 0 fails at the start, 150 halfway, and 300 lets all the samples pass and
    // stops at the terminator.
    int64_t bytes_before_failure;
  } cases[] = {
      {Command::insert, 100}, {Command::insert, 5000}, {Command::overwrite, 0}, {Command::overwrite, 4000},
      {Command::append, 0},   {Command::append, 150},  {Command::append, 300},  // the terminator cannot be written
  };
  const auto data = samples_ramp(5000);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.command) << " after " << c.bytes_before_failure);
    load_work_data(data);
    write_file("001.tmp", buffer_pattern(300));
    select_samples(2000, 5000);
    // Taken before the failure is switched on, as the whole file, so a changed header or
    // terminator would show as well as a changed sample.
    const auto before = read_file(WORK_DATA_FILE);
    dos_fail_writes_after(c.bytes_before_failure);
    run(c.command, 1);
    // Ends the failure before the next round has to write its own work data and buffer.
    dos_fail_writes_after(-1);
    EXPECT_EQ(editor.report.message_code, MSG_FILE_ERROR);
    EXPECT_EQ(read_file(WORK_DATA_FILE), before);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_FALSE(dos_exists(BUFFER_SCRATCH_FILE));
  }
}

TEST_F(ClipBuffers, AFailedStoreKeepsTheBuffer) {
  load_work_data(samples_ramp(3000));
  write_file("007.tmp", buffer_pattern(50));
  select_samples(0, 2000);
  editor.panel.buffer_no[CONTROL_STORE_BUFFER] = 7;
  // Half of the 2000 samples get through. The 50 old bytes can only survive this if the new
  // section does not go straight into 007.tmp, and the scratch file must be gone afterwards too.
  dos_fail_writes_after(1000);
  control_click(CONTROL_STORE_BUFFER);
  dos_fail_writes_after(-1);
  EXPECT_EQ(editor.report.message_code, MSG_FILE_ERROR);
  EXPECT_EQ(read_file("007.tmp"), buffer_pattern(50));
  EXPECT_FALSE(dos_exists(BUFFER_SCRATCH_FILE));
}

}  // namespace
