// The history and the free space: it keeps within a quarter of the work
// folder's free space, however large, dropping the oldest steps, gives up a copy that
// would not fit rather than a command, and gives way to every free-space
// check, so that no command the history's files stand in the way of is
// refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "effects/speed.h"
#include "mount_support.h"
#include "platform/dos.h"
#include "screen/wave_view.h"
#include "sound/loading.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using HistoryRoom = WorkDataTest;

// Lauter on six sections of 6000 samples, each step about 6000 bytes,
// with the free space read as `free_space`: the sound after each one.
std::vector<Bytes> six_louder_sections(int64_t free_space) {
  load_work_data(samples_ramp(60000));
  dos_set_free_space_override(free_space);
  std::vector<Bytes> states{read_file(WORK_DATA_FILE)};
  for (uint32_t start = 0; start < 60000; start += 10000) {
    select_samples(start, start + 6000);
    control_click(CONTROL_LOUDER);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    states.push_back(read_file(WORK_DATA_FILE));
  }
  return states;
}

TEST_F(HistoryRoom, AQuarterOfTheFreeSpaceKeepsTheNewestSteps) {
  const struct {
    const char* what;
    int64_t free_space;
    size_t depth;
  } cases[] = {
      {"room for all", 100000000, 6},
      {"room for three", 80000, 3},
      {"room for one", 26000, 1},
      {"room for none", 20000, 0},
      {"a disk of more than 4 GiB", (int64_t{1} << 33) + 80000, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Bytes> states = six_louder_sections(c.free_space);
    EXPECT_EQ(history_undo_depth(), c.depth);
    EXPECT_EQ(history_room(), static_cast<uint64_t>(c.free_space) / 4);
    EXPECT_LE(history_bytes(), history_room());
    for (size_t step = 1; step <= c.depth; ++step) {
      control_click(CONTROL_UNDO);
      EXPECT_EQ(read_file(WORK_DATA_FILE), states[states.size() - 1 - step]) << "undo " << step;
    }
    EXPECT_FALSE(history_can_undo());
    dos_set_free_space_override(-1);
  }
}

// A copy that does not fit leaves no step, and none before it can be
// undone any more: the command itself runs all the same.
TEST_F(HistoryRoom, ACopyThatDoesNotFitGivesUpTheHistoryNotTheCommand) {
  load_work_data(samples_ramp(60000));
  select_samples(100, 900);
  control_click(CONTROL_SOFTER);
  ASSERT_TRUE(history_can_undo());
  dos_set_free_space_override(100000);
  editor.panel.scope[CONTROL_LOUDER] = SCOPE_WHOLE;
  control_click(CONTROL_LOUDER);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  const Bytes after = read_file(WORK_DATA_FILE);
  EXPECT_FALSE(history_can_undo());
  control_click(CONTROL_UNDO);
  EXPECT_EQ(read_file(WORK_DATA_FILE), after);
}

// With the free space fixed by a test the history cannot raise it: a
// command refused by the figure costs at most one step.
TEST_F(HistoryRoom, AFixedFigureRefusesAsBefore) {
  load_work_data(samples_ramp(60000));
  select_samples(100, 900);
  control_click(CONTROL_SOFTER);
  control_click(CONTROL_SOFTER);
  dos_set_free_space_override(60000);
  select_samples(100, 900);
  control_click(CONTROL_CUT);
  EXPECT_EQ(editor.report.message_code, MSG_DISK_FULL);
  EXPECT_GE(history_undo_depth(), 1u);
}

// On a real file system the history's files take space: once the disk has
// filled up, a command that would have had room without them gets it.
TEST_F(HistoryRoom, ACommandTheFreeSpaceAllowsIsNeverRefusedForTheHistory) {
  SmallTmpfs small("1m");
  if (!small.mounted()) GTEST_SKIP() << small.reason;
  const RealWorkFolder work(small.path.c_str());
  ASSERT_TRUE(work.made());
  constexpr uint32_t LENGTH = 100000;
  write_file("SOUND.VOC", voc_file({voc_voice_block(samples_ramp(LENGTH), 131)}));
  choose_file("SOUND.VOC");
  ASSERT_EQ(load_attempt(), MSG_NONE);
  show_whole_view();
  select_samples(1000, 2000);
  control_click(CONTROL_CUT);
  ASSERT_EQ(history_undo_depth(), 1u) << "the sound before the cut is kept whole";
  // Langsamer asks for more than twice the data: 150000 bytes free, and
  // the history holds the 100033 bytes of the sound before the cut.
  fill_until(small.path, 150000);
  select_samples(1000, 2000);
  control_click(CONTROL_SLOWER);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_EQ(editor.sound.data_length, LENGTH - 1000 + speed_stretch_length(1000, 4) - 1000);
  EXPECT_EQ(work_file_length(WORK_DATA_FILE), int64_t{editor.sound.data_length} + WORK_FILE_OVERHEAD);
}

// Saves refused for want of room: where the target is on the work folder's
// own file system the history gives way and the save goes through; on any
// other the history's files make no room there, and every step stays, however
// often the save is refused.
TEST_F(HistoryRoom, OnlyASaveOntoTheWorkFoldersDiskTakesTheHistorysRoom) {
  enum Place { TARGET_DISK_NEARLY_FULL, TARGET_FIGURE_TOO_SMALL, WORK_DISK_NEARLY_FULL };
  const struct {
    const char* what;
    Place place;
    uint8_t code;
    bool history_whole;
  } cases[] = {
      {"the target on another disk, nearly full", TARGET_DISK_NEARLY_FULL, MSG_DISK_FULL, true},
      {"the target's free space read as too small", TARGET_FIGURE_TOO_SMALL, MSG_DISK_FULL, true},
      {"the target on the work folder's disk, full but for the history", WORK_DISK_NEARLY_FULL, MSG_NONE, false},
  };
  constexpr uint32_t LENGTH = 30000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SmallTmpfs small("1m");
    if (c.place != TARGET_FIGURE_TOO_SMALL && !small.mounted()) {
      std::printf("skipped \"%s\": %s\n", c.what, small.reason.c_str());
      continue;
    }
    SpareFolder spare;
    const std::string target = c.place == TARGET_FIGURE_TOO_SMALL ? spare.path : small.path;
    const RealWorkFolder work(c.place == WORK_DISK_NEARLY_FULL ? small.path.c_str() : nullptr);
    ASSERT_TRUE(work.made());
    write_file(target + "/SOUND.VOC", voc_file({voc_voice_block(samples_ramp(LENGTH), 131)}));
    std::filesystem::current_path(target);
    choose_file("SOUND.VOC");
    ASSERT_EQ(load_attempt(), MSG_NONE);
    std::filesystem::current_path(folder.path);
    show_whole_view();
    editor.panel.scope[CONTROL_LOUDER] = SCOPE_WHOLE;  // each step keeps the whole sound
    for (int step = 0; step < 3; ++step) control_click(CONTROL_LOUDER);
    ASSERT_EQ(history_undo_depth(), 3u);
    if (c.place == TARGET_FIGURE_TOO_SMALL)
      dos_set_free_space_override(1000, DOS_FREE_SPACE_ELSEWHERE);
    else
      fill_until(small.path, c.place == WORK_DISK_NEARLY_FULL ? 20000 : 1000);

    for (int save = 0; save < 3; ++save) {
      editor.report.message_code = MSG_NONE;
      control_click(CONTROL_SAVE);
      EXPECT_EQ(editor.report.message_code, c.code);
    }
    dos_set_free_space_override(-1);
    EXPECT_EQ(history_undo_depth() == 3, c.history_whole) << history_undo_depth();
    history_clear();
  }
}

}  // namespace
