// Schneller and Langsamer: the block rules alone, then the commands on the
// work data with the sections of the worked examples.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "effects/speed.h"
#include "platform/dos.h"

namespace {

// Distinct values x0, x1, ... (as long as there are fewer than 251).
std::vector<uint8_t> numbered(uint32_t count, uint32_t first = 0) {
  std::vector<uint8_t> samples(count);
  for (uint32_t i = 0; i < count; ++i) samples[i] = static_cast<uint8_t>((first + i) % 251);
  return samples;
}

// The values of the listed positions of numbered(...).
std::vector<uint8_t> positions(const std::vector<uint32_t>& indices) {
  std::vector<uint8_t> samples;
  for (uint32_t index : indices) samples.push_back(static_cast<uint8_t>(index % 251));
  return samples;
}

std::vector<uint8_t> joined(std::vector<uint8_t> first, const std::vector<uint8_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct BlockCase {
  const char* name;
  uint32_t count;
  uint16_t a;
  bool last_block;
  std::vector<uint32_t> expected;  // input positions in output order
};

TEST(SpeedBlocks, DropAndStretchSmallBlocks) {
  const std::vector<BlockCase> drops = {
      {"10 bytes, a 5", 10, 5, true, {0, 1, 2, 3, 5, 6, 7, 8}},
      {"7 bytes, a 5", 7, 5, true, {0, 1, 2, 3, 5, 6}},
      {"8 bytes, a 3", 8, 3, true, {0, 1, 3, 4, 6, 7}},
      {"4 bytes, a 5", 4, 5, true, {0, 1, 2, 3}},
  };
  for (const BlockCase& item : drops) {
    std::vector<uint8_t> out(item.count + 10);
    const uint32_t produced = speed_drop_block(numbered(item.count).data(), item.count, item.a, out.data());
    out.resize(produced);
    EXPECT_EQ(out, positions(item.expected)) << item.name;
  }
  const std::vector<BlockCase> stretches = {
      {"10 bytes", 10, 4, true, {0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 8, 9}},
      {"8 bytes", 8, 4, true, {0, 1, 2, 3, 4, 4, 5, 6, 7}},
      {"5 bytes", 5, 4, true, {0, 1, 2, 3, 4, 4}},
      {"1 byte", 1, 4, true, {0}},
      {"7 bytes, a 3", 7, 3, true, {0, 1, 2, 3, 3, 4, 5, 6, 6}},
  };
  for (const BlockCase& item : stretches) {
    std::vector<uint8_t> out(2 * item.count + 10);
    const uint32_t produced =
        speed_stretch_block(numbered(item.count).data(), item.count, item.a, item.last_block, out.data());
    out.resize(produced);
    EXPECT_EQ(out, positions(item.expected)) << item.name;
  }
}

// A full block's sequence is cut to block + block / a - 1 bytes: nothing is
// lost for a = 4, the second copy of the last byte for a = 3.
TEST(SpeedBlocks, FullStretchBlockIsCutShort) {
  const std::vector<uint8_t> block = numbered(STRETCH_BLOCK);
  std::vector<uint8_t> out(2 * STRETCH_BLOCK + 10);
  EXPECT_EQ(speed_stretch_block(block.data(), STRETCH_BLOCK, 4, false, out.data()), 12499u);
  EXPECT_EQ(out[12498], block[9999]);
  EXPECT_EQ(speed_stretch_block(block.data(), STRETCH_BLOCK, 4, true, out.data()), 12499u);
  EXPECT_EQ(speed_stretch_block(block.data(), STRETCH_BLOCK, 3, false, out.data()), 13332u);
  EXPECT_EQ(speed_stretch_block(block.data(), STRETCH_BLOCK, 3, true, out.data()), 13333u);
}

TEST(SpeedBlocks, SectionLengths) {
  struct Case {
    uint32_t n;
    uint16_t a;
    uint32_t dropped, stretched;
  };
  const std::vector<Case> cases = {
      {0, 5, 0, 0},
      {1, 4, 1, 1},
      {10, 5, 8, 11},
      {10, 4, 8, 12},
      {50000, 5, 40000, 59995},
      {30000, 3, 20001, 39997},
      {25000, 4, 18750, 31247},
      {10000, 3, 6667, 13333},  // one block, handled as the last one
      {20000, 3, 13334, 26665},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(speed_drop_length(item.n, item.a), item.dropped) << item.n << " / " << int(item.a);
    EXPECT_EQ(speed_stretch_length(item.n, item.a), item.stretched) << item.n << " / " << int(item.a);
  }
}

class SpeedTest : public WorkDataTest {};

// Expected samples of a section after the command, from the positions the
// blocks drop or repeat (block-relative: the spacing starts afresh).
std::vector<uint8_t> expected_section(const std::vector<uint8_t>& section, uint32_t block, uint16_t a, bool stretch) {
  std::vector<uint8_t> out;
  for (uint32_t i = 0; i < section.size(); ++i) {
    const uint32_t place = i % block;
    if (!stretch && place % a == a - 1u) continue;
    out.push_back(section[i]);
    if (stretch && place > 0 && place % a == 0) out.push_back(section[i]);
  }
  return out;
}

struct CommandCase {
  const char* name;
  void (*command)();
  uint32_t before, section, after;  // samples before, in and after the section
  uint32_t block;
  uint16_t a;
  bool stretch;
};

TEST_F(SpeedTest, CommandsRewriteOnlyTheSection) {
  const std::vector<CommandCase> cases = {
      {"Schneller on 10", [] { control_click(CONTROL_FASTER); }, 20, 10, 15, DROP_BLOCK, 5, false},
      {"Schneller on 7", [] { control_click(CONTROL_FASTER); }, 3, 7, 4, DROP_BLOCK, 5, false},
      {"Schneller on 50000", [] { control_click(CONTROL_FASTER); }, 100, 50000, 77, DROP_BLOCK, 5, false},
      {"Langsamer on 10", [] { control_click(CONTROL_SLOWER); }, 20, 10, 15, STRETCH_BLOCK, 4, true},
      {"Langsamer on 8", [] { control_click(CONTROL_SLOWER); }, 0, 8, 5, STRETCH_BLOCK, 4, true},
      {"Langsamer on 5", [] { control_click(CONTROL_SLOWER); }, 6, 5, 0, STRETCH_BLOCK, 4, true},
      {"Langsamer on 1", [] { control_click(CONTROL_SLOWER); }, 6, 1, 6, STRETCH_BLOCK, 4, true},
      {"Langsamer on 25000", [] { control_click(CONTROL_SLOWER); }, 333, 25000, 1234, STRETCH_BLOCK, 4, true},
  };
  for (const CommandCase& item : cases) {
    SCOPED_TRACE(item.name);
    const std::vector<uint8_t> samples = numbered(item.before + item.section + item.after, 7);
    load_work_data(samples, 166);
    select_samples(item.before, item.before + item.section);
    item.command();

    const std::vector<uint8_t> head(samples.begin(), samples.begin() + item.before);
    const std::vector<uint8_t> section(samples.begin() + item.before, samples.end() - item.after);
    const std::vector<uint8_t> tail(samples.end() - item.after, samples.end());
    const std::vector<uint8_t> changed = expected_section(section, item.block, item.a, item.stretch);
    EXPECT_EQ(work_samples(), joined(joined(head, changed), tail));
    EXPECT_EQ(editor.sound.data_length, item.before + changed.size() + item.after);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(view_is_reset());
    EXPECT_EQ(read_file(WORK_DATA_FILE)[30], 166);
    EXPECT_FALSE(dos_exists(SPEED_SCRATCH_FILE));
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
  }
}

TEST_F(SpeedTest, WorkedLengths) {
  load_work_data(numbered(50000));
  select_samples(0, 50000);
  control_click(CONTROL_FASTER);
  EXPECT_EQ(editor.sound.data_length, 40000u);
  load_work_data(numbered(25000));
  select_samples(0, 25000);
  control_click(CONTROL_SLOWER);
  EXPECT_EQ(editor.sound.data_length, 31247u);
  EXPECT_TRUE(work_file_consistent());
}

// The packing's dropping over 30000 samples: positions 2, 5, ..., 19997
// in the first block, then 20002, 20005, ... in the second, so 20000 stays.
TEST_F(SpeedTest, DropByThreeRestartsAtTheBlock) {
  const std::vector<uint8_t> samples = numbered(30000);
  load_work_data(samples);
  select_samples(0, 30000);
  ASSERT_TRUE(speed_drop(3));
  const std::vector<uint8_t> result = work_samples();
  ASSERT_EQ(result.size(), 20001u);
  EXPECT_EQ(std::vector<uint8_t>(result.begin() + 13331, result.begin() + 13338),
            positions({19996, 19998, 19999, 20000, 20001, 20003, 20004}));
  EXPECT_EQ(result, expected_section(samples, DROP_BLOCK, 3, false));
  EXPECT_TRUE(work_file_consistent());
  EXPECT_TRUE(view_is_reset());
}

struct RefusalCase {
  const char* name;
  void (*command)();
  int64_t free_space;  // in units of data_length, plus the extra below
  int64_t extra;
  uint8_t expected_code;
};

// Free space equal to the figure is too little; one byte more is enough.
TEST_F(SpeedTest, FreeSpaceRefusals) {
  const std::vector<RefusalCase> cases = {
      {"Schneller, exactly data_length", [] { control_click(CONTROL_FASTER); }, 1, 0, MSG_DISK_FULL},
      {"Schneller, one more", [] { control_click(CONTROL_FASTER); }, 1, 1, MSG_NONE},
      {"Langsamer, exactly twice", [] { control_click(CONTROL_SLOWER); }, 2, 0, MSG_DISK_FULL},
      {"Langsamer, one more", [] { control_click(CONTROL_SLOWER); }, 2, 1, MSG_NONE},
  };
  for (const RefusalCase& item : cases) {
    SCOPED_TRACE(item.name);
    load_work_data(numbered(1000));
    select_samples(100, 200);
    const std::vector<uint8_t> before = read_file(WORK_DATA_FILE);
    dos_set_free_space_override(item.free_space * 1000 + item.extra);
    item.command();
    EXPECT_EQ(editor.report.message_code, item.expected_code);
    EXPECT_EQ(read_file(WORK_DATA_FILE) == before, item.expected_code != MSG_NONE);
    EXPECT_EQ(editor.view.view_start == 100, item.expected_code != MSG_NONE);  // refusals keep the view
  }
}

// The grown data must fit the 24-bit length field; the check comes before
// any file is opened.
TEST_F(SpeedTest, LangsamerRefusesToGrowPastTheLengthField) {
  load_work_data(numbered(1000));
  select_samples(0, 1000);  // grows by 249
  const std::vector<uint8_t> before = read_file(WORK_DATA_FILE);
  editor.sound.data_length = MAX_DATA_LENGTH - 248;  // only the figure matters here
  dos_set_free_space_override(int64_t{1} << 31);
  control_click(CONTROL_SLOWER);
  EXPECT_EQ(editor.report.message_code, MSG_TOO_LONG);
  EXPECT_EQ(read_file(WORK_DATA_FILE), before);
  EXPECT_EQ(editor.sound.data_length, MAX_DATA_LENGTH - 248);
  editor.sound.data_length = MAX_DATA_LENGTH - 249;
  control_click(CONTROL_SLOWER);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
}

// A failed write while the scratch file is built, or while its length field
// is set, keeps the old sound. The scratch files are 25035 (Schneller) and
// 36278 (Langsamer) bytes long here.
TEST_F(SpeedTest, FailedWriteKeepsTheOldSound) {
  struct Case {
    void (*command)();
    int64_t written;
  };
  const std::vector<Case> cases = {
      {[] { control_click(CONTROL_FASTER); }, 0},     {[] { control_click(CONTROL_FASTER); }, 20},
      {[] { control_click(CONTROL_FASTER); }, 5000},  {[] { control_click(CONTROL_FASTER); }, 25035},
      {[] { control_click(CONTROL_SLOWER); }, 41},    {[] { control_click(CONTROL_SLOWER); }, 30000},
      {[] { control_click(CONTROL_SLOWER); }, 36278},
  };
  const std::vector<uint8_t> samples = numbered(30000);
  for (const Case& item : cases) {
    SCOPED_TRACE(item.written);
    load_work_data(samples);
    select_samples(10, 25000);
    dos_fail_writes_after(item.written);
    item.command();
    dos_fail_writes_after(-1);
    EXPECT_EQ(editor.report.message_code, MSG_FILE_ERROR);
    EXPECT_EQ(work_samples(), samples);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(view_is_reset());
    EXPECT_FALSE(dos_exists(SPEED_SCRATCH_FILE));
  }
}

// Markers beyond the end of a short view select nothing: nothing changes.
TEST_F(SpeedTest, SectionBeyondTheDataChangesNothing) {
  const std::vector<uint8_t> samples = numbered(100);
  for (Control control : {CONTROL_FASTER, CONTROL_SLOWER}) {
    load_work_data(samples);
    editor.view.mark1_x = 200;
    editor.view.mark2_x = 300;
    control_click(control);
    EXPECT_EQ(work_samples(), samples);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(view_is_reset());
  }
}

}  // namespace
