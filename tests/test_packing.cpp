// File Packen: the rates and time constants of repeated packing, the two
// refusals, the stored rate that forbids packing, and failed writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/view.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "effects/packing.h"
#include "effects/speed.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "screen/fields.h"
#include "screen_test_support.h"

namespace {

class PackingTest : public WorkDataTest {};

uint8_t stored_time_constant() { return read_file(WORK_DATA_FILE)[VOC_TC_OFFSET]; }

// The samples the whole view's section gives: every third byte of it gone.
std::vector<uint8_t> packed(const std::vector<uint8_t>& samples, uint32_t section_end) {
  std::vector<uint8_t> out;
  for (uint32_t i = 0; i < samples.size(); ++i)
    if (i >= section_end || (i % DROP_BLOCK) % 3 != 2) out.push_back(samples[i]);
  return out;
}

struct PackCase {
  const char* name;
  uint32_t sample_count;
  uint8_t time_constant;
  int32_t shown_rate;  // as the handler sees it
  uint8_t packed_time_constant;
  int32_t packed_rate;
  uint32_t packed_count;
  const char* rate_text;
};

TEST_F(PackingTest, RatesAndTimeConstants) {
  const std::vector<PackCase> cases = {
      {"10989 Hz", 30000, 165, 11000, 120, 7300, 20001, " 7300 Hz"},
      // 639 × the scale of 3000 bytes falls short of 3000: the last byte stays
      {"7352 Hz", 3000, 120, 7400, 53, 4900, 2001, " 4900 Hz"},
      {"6024 Hz shown as 6000", 1000, 90, 6000, 7, 4000, 667, " 4000 Hz"},
      {"short data, column 639 past its end", 100, 165, 11000, 120, 7300, 67, " 7300 Hz"},
  };
  for (const PackCase& item : cases) {
    SCOPED_TRACE(item.name);
    const std::vector<uint8_t> samples = samples_ramp(item.sample_count);
    load_work_data(samples, item.time_constant);
    ASSERT_EQ(editor.sound.sample_rate, item.shown_rate);
    const uint32_t section_end = section_range().end;  // of the whole view
    select_samples(1, 5);                              // a zoomed view and section that packing ignores
    control_click(CONTROL_PACK);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(editor.sound.data_length, item.packed_count);
    EXPECT_EQ(work_samples(), packed(samples, section_end));
    EXPECT_EQ(stored_time_constant(), item.packed_time_constant);
    EXPECT_EQ(editor.sound.sample_rate, item.packed_rate);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(view_is_reset());
    EXPECT_FALSE(dos_exists(SPEED_SCRATCH_FILE));
    EXPECT_TRUE(text_drawn_at(panel_field(CONTROL_RATE).text_x, panel_field(CONTROL_RATE).text_y, item.rate_text,
                              COLOUR_YELLOW));
  }
}

// Each packing takes a third off the rate until the shown rate is below 6000
// and the box says so.
TEST_F(PackingTest, RepeatedUntilRefused) {
  load_work_data(samples_ramp(30000), 165);
  const struct {
    uint8_t time_constant;
    int32_t rate;
    uint32_t count;
  } steps[] = {{120, 7300, 20001}, {53, 4900, 13335}};
  for (const auto& step : steps) {
    control_click(CONTROL_PACK);
    EXPECT_EQ(stored_time_constant(), step.time_constant);
    EXPECT_EQ(editor.sound.sample_rate, step.rate);
    EXPECT_EQ(editor.sound.data_length, step.count);
  }
  const std::vector<uint8_t> before = read_file(WORK_DATA_FILE);
  select_samples(1, 5);
  control_click(CONTROL_PACK);
  EXPECT_EQ(editor.report.message_code, MSG_NO_PACKING);
  EXPECT_EQ(read_file(WORK_DATA_FILE), before);
  EXPECT_EQ(editor.sound.sample_rate, 4900);
  EXPECT_EQ(editor.view.view_start, 1u);  // the refusal leaves the view alone
}

// Shown at 8000 Hz after the rate arrows, stored at 5000 Hz: the handler lets
// it through, nothing is packed, and only the view is back at the whole data.
TEST_F(PackingTest, StoredRateTooLowOnlyResetsTheView) {
  const std::vector<uint8_t> samples = samples_ramp(3000);
  load_work_data(samples, 56);
  editor.sound.sample_rate = 8000;
  select_samples(100, 200);
  const std::vector<uint8_t> before = read_file(WORK_DATA_FILE);
  control_click(CONTROL_PACK);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_EQ(read_file(WORK_DATA_FILE), before);
  EXPECT_EQ(editor.sound.sample_rate, 8000);
  EXPECT_TRUE(view_is_reset());
  EXPECT_EQ(editor.view.section_length, 3000);
}

TEST_F(PackingTest, SecondsShownFollowTheNewRate) {
  load_work_data(samples_ramp(30000), 165);
  editor.panel.show_seconds = 1;
  control_click(CONTROL_PACK);
  EXPECT_EQ(shown_length(), "00002.740 Sek.");  // 20001 / 7300
  EXPECT_TRUE(text_drawn_at(panel_field(CONTROL_LENGTH).text_x, panel_field(CONTROL_LENGTH).text_y, "00002.740 Sek.",
                            COLOUR_YELLOW));
}

TEST_F(PackingTest, Refusals) {
  struct Case {
    const char* name;
    int32_t shown_rate;
    int64_t free_space;
    uint8_t expected_code;
  };
  const std::vector<Case> cases = {
      {"shown rate below 6000", 5900, -1, MSG_NO_PACKING},
      {"free space equal to data_length", 11000, 30000, MSG_DISK_FULL},
      {"one byte more is enough", 11000, 30001, MSG_NONE},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    load_work_data(samples_ramp(30000), 165);
    editor.sound.sample_rate = item.shown_rate;
    dos_set_free_space_override(item.free_space);
    const std::vector<uint8_t> before = read_file(WORK_DATA_FILE);
    control_click(CONTROL_PACK);
    EXPECT_EQ(editor.report.message_code, item.expected_code);
    EXPECT_EQ(read_file(WORK_DATA_FILE) == before, item.expected_code != MSG_NONE);
  }
}

// A write failing in the scratch file keeps the old sound and rate; one
// failing only at the time constant (the scratch file and its length field
// take 20037 bytes) leaves the packed sound with the new rate to play at.
TEST_F(PackingTest, FailedWrites) {
  struct Case {
    int64_t written;
    uint32_t length;
    uint8_t time_constant;
    int32_t rate;
  };
  const std::vector<Case> cases = {{0, 30000, 165, 11000}, {100, 30000, 165, 11000}, {20037, 20001, 165, 7300}};
  const std::vector<uint8_t> samples = samples_ramp(30000);
  for (const Case& item : cases) {
    SCOPED_TRACE(item.written);
    load_work_data(samples, 165);
    dos_fail_writes_after(item.written);
    control_click(CONTROL_PACK);
    dos_fail_writes_after(-1);
    EXPECT_EQ(editor.report.message_code, MSG_FILE_ERROR);
    EXPECT_EQ(editor.sound.data_length, item.length);
    if (item.length == samples.size()) {
      EXPECT_EQ(work_samples(), samples);
    }
    EXPECT_EQ(stored_time_constant(), item.time_constant);
    EXPECT_EQ(editor.sound.sample_rate, item.rate);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(view_is_reset());
    EXPECT_FALSE(dos_exists(SPEED_SCRATCH_FILE));
  }
}

}  // namespace
