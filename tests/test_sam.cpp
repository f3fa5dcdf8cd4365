// Atari ST sample files: the import in "ATARI ST.SAM" mode and the round trip
// through the export.
#include <gtest/gtest.h>

#include <cstdio>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "platform/dos.h"
#include "sound/loading.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each test begins with 100 loaded samples at time constant 131. A voice file's rate is 1000000 /
// (256 - constant), so 131 gives the 8000 Hz that the refusal tests expect to find again.
class SamTest : public WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    // Something loaded before, which a refused import must leave alone.
    load_work_data(samples_ramp(100), 131);
    editor.panel.format_load = 1;
  }
};

void choose(const char* name) {
  std::snprintf(editor.sound.file_name, sizeof editor.sound.file_name, "%s", name);
  choose_file(name);
}

TEST_F(SamTest, ImportFlipsTheTopBitAndPlaysAt12500Hz) {
  for (size_t count : {size_t{0}, size_t{1}, size_t{5000}, size_t{41000}}) {
    SCOPED_TRACE(count);
    const Bytes file = samples_ramp(count);
    write_file("DRUM.SAM", file);
    choose("DRUM.SAM");

    EXPECT_EQ(load_attempt(), MSG_NONE);

    // Flipping the top bit turns signed samples into unsigned ones: 0x80 (-128) becomes 0x00, and
    // 0x00 becomes 0x80, the middle.
    EXPECT_EQ(work_samples(), sign_flipped(file));
    EXPECT_EQ(editor.sound.data_length, count);
    EXPECT_EQ(editor.sound.sample_rate, 12500);
    EXPECT_TRUE(work_file_consistent());
    const Bytes data = read_file(WORK_DATA_FILE);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 26), voc_header());
    // 1000000 / (256 - 176) = 12500, so the constant gives the rate exactly.
    EXPECT_EQ(data[VOC_TC_OFFSET], 176);
    EXPECT_EQ(data[VOC_TC_OFFSET + 1], 0) << "pack byte";
    EXPECT_EQ(read_file(WORK_HEADER_FILE), voc_header());
    EXPECT_FALSE(dos_exists(BUFFER_SCRATCH_FILE));
    EXPECT_FALSE(dos_exists(CUT_SCRATCH_FILE));
  }
}

struct RefusalCase {
  const char* name;
  int64_t length;
  int64_t free_space;
  uint8_t code;
};

TEST_F(SamTest, RefusalsKeepTheLoadedSound) {
  // The free space must be more than length + 33: 26 bytes of header, 6 ahead of the samples in
  // the block and 1 terminator. For 1000 bytes, 1033 is refused and 1034 passes. The last row
  // offers ample space, so only the length can be the reason for its refusal.
  const std::vector<RefusalCase> cases = {
      {"free space exactly length + 33", 1000, 1033, MSG_DISK_FULL},
      {"one byte more", 1000, 1034, MSG_NONE},
      {"longer than a block can describe", int64_t{MAX_DATA_LENGTH} + 1, 0xFFFFFFFF, MSG_TOO_LONG},
  };
  for (const RefusalCase& item : cases) {
    SCOPED_TRACE(item.name);
    // Loaded anew for each row, because the accepted row replaces the sound.
    load_work_data(samples_ramp(100), 131);
    const Bytes work_file = read_file(WORK_DATA_FILE);
    const Bytes header = read_file(WORK_HEADER_FILE);
    write_file("LONG.SAM", {});
    ASSERT_TRUE(dos_set_length("LONG.SAM", item.length));  // sparse: costs no disk
    choose("LONG.SAM");
    dos_set_free_space_override(item.free_space);

    EXPECT_EQ(load_attempt(), item.code);

    if (item.code != MSG_NONE) {
      EXPECT_EQ(read_file(WORK_DATA_FILE), work_file);
      EXPECT_EQ(read_file(WORK_HEADER_FILE), header);
      EXPECT_EQ(editor.sound.data_length, 100u);
      EXPECT_EQ(editor.sound.sample_rate, 8000);
    }
  }
}

TEST_F(SamTest, FailedWriteKeepsTheLoadedSound) {
  write_file("DRUM.SAM", samples_ramp(45000));
  choose("DRUM.SAM");
  // The finished file would have 26 + 6 + 45000 + 1 = 45033 bytes. The budgets stop the writing at
  // once, after the size of the header, among the samples and one byte short of the end.
  for (int64_t budget : {0, 26, 20000, 45000 + 32}) {
    SCOPED_TRACE(budget);
    load_work_data(samples_ramp(100), 131);
    const Bytes work_file = read_file(WORK_DATA_FILE);
    dos_fail_writes_after(budget);

    EXPECT_EQ(load_attempt(), MSG_FILE_ERROR);
    // Switched off before the next round, whose load_work_data() has to write its files.
    dos_fail_writes_after(-1);

    EXPECT_EQ(read_file(WORK_DATA_FILE), work_file);
    EXPECT_EQ(editor.sound.data_length, 100u);
    EXPECT_EQ(editor.sound.sample_rate, 8000);
    EXPECT_FALSE(dos_exists(BUFFER_SCRATCH_FILE));
    EXPECT_FALSE(dos_exists(CUT_SCRATCH_FILE));
  }
}

// In "   PC.VOC" mode the same file is no voice file.
TEST_F(SamTest, VoiceModeDoesNotImportSamples) {
  write_file("DRUM.SAM", samples_ramp(500));
  choose("DRUM.SAM");
  editor.panel.format_load = 0;
  EXPECT_EQ(load_attempt(), MSG_NOT_VOC);
  EXPECT_EQ(editor.sound.data_length, 100u);
}

TEST_F(SamTest, ImportThenExportGivesTheFileBack) {
  // More than 65535 bytes, so a length cut to 16 bits would show in the comparison.
  Bytes file = samples_ramp(70000);
  file[0] = 0x00;  // the extremes of both sample forms
  file[1] = 0x7F;
  file[2] = 0x80;
  file[3] = 0xFF;
  write_file("DRUM.SAM", file);
  choose("DRUM.SAM");
  ASSERT_EQ(load_attempt(), MSG_NONE);
  write_file("DRUM.SAM", {});  // the export must write every byte itself
  editor.panel.format_save = 1;

  control_click(CONTROL_SAVE);

  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_EQ(read_file("DRUM.SAM"), file);
}

TEST_F(SamTest, ExportThenImportGivesTheSamplesBack) {
  const Bytes samples = samples_ramp(3000);
  load_work_data(samples, 131);
  // No KICK.VOC is written here; the name only decides the target, which in format 1 becomes
  // KICK.SAM.
  choose("KICK.VOC");
  editor.panel.format_save = 1;
  control_click(CONTROL_SAVE);
  ASSERT_EQ(editor.report.message_code, MSG_NONE);

  // Ten other samples replace the work data, so the last comparison holds only if the import
  // brought the 3000 back.
  load_work_data(samples_ramp(10), 131);
  choose("KICK.SAM");
  ASSERT_EQ(load_attempt(), MSG_NONE);
  EXPECT_EQ(work_samples(), samples);
}

}  // namespace
