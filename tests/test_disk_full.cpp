// Full disks: the free space a command asks for is that of the file system
// it writes to, and a disk that fills up while a command writes says so
// (" Plattenspeicher zu klein ! ") with the sound as it was. On small real
// file systems where mounting is allowed; the runner's free-space lines
// stand in for them elsewhere.
#include <gtest/gtest.h>

#include <filesystem>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "mount_support.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/os.h"
#include "screen/wave_view.h"
#include "screen_snapshot.h"
#include "sound/loading.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr uint32_t SOUND_LENGTH = 200000;

bool scratch_left_in(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".tonquirl-", 0) == 0 || name == BUFFER_SCRATCH_FILE || name == CUT_SCRATCH_FILE ||
        name == SPEED_SCRATCH_FILE || name == PLAY_FILE)
      return true;
  }
  return false;
}

class DiskFull : public WorkDataTest {
 protected:
  void load_sound(const Bytes& samples) {
    write_file("SOUND.VOC", voc_file({voc_voice_block(samples, 131)}));
    choose_file("SOUND.VOC");
    ASSERT_EQ(load_attempt(), MSG_NONE);
    show_whole_view();  // the whole sound the section, as after File Laden
  }
};

// The work folder's file system full, the target's with room: the sound
// saves, and only what writes work files is refused.
TEST_F(DiskFull, OnlyTheWorkFolderFullStillSaves) {
  SmallTmpfs small("1m");
  if (!small.mounted()) GTEST_SKIP() << small.reason;
  const RealWorkFolder work(small.path.c_str());
  ASSERT_TRUE(work.made());
  const Bytes samples = samples_ramp(SOUND_LENGTH);
  load_sound(samples);
  fill_until(small.path, 4096);

  control_click(CONTROL_SAVE);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_EQ(read_file("SOUND.VOC"), voc_file({voc_voice_block(samples, 131)}));
  editor.report.message_code = MSG_NONE;
  control_click(CONTROL_STORE_BUFFER);
  EXPECT_EQ(editor.report.message_code, MSG_DISK_FULL);
}

struct FillingCommand {
  const char* name;
  void (*run)();
};

// The free space read as plenty when the command began; the disk fills up
// while it writes.
TEST_F(DiskFull, ADiskThatFillsUpDuringACommandSaysSo) {
  SmallTmpfs small("1m");
  if (!small.mounted()) GTEST_SKIP() << small.reason;
  const std::vector<FillingCommand> commands = {
      {"Langsamer", [] { control_click(CONTROL_SLOWER); }},
      {"Rückwärts File",
       [] {
         editor.panel.scope[CONTROL_REVERSE] = SCOPE_WHOLE;
         control_click(CONTROL_REVERSE);
       }},
      {"Einlesen", [] { control_click(CONTROL_STORE_BUFFER); }},
      {"Einfügen", [] { control_click(CONTROL_INSERT_BUFFER); }},
      {"Anfügen", [] { control_click(CONTROL_APPEND_BUFFER); }},
      {"File Laden, the same file once more", [] { editor.report.message_code = load_attempt(); }},
  };
  const Bytes samples = samples_ramp(SOUND_LENGTH);
  for (const FillingCommand& command : commands) {
    SCOPED_TRACE(command.name);
    const RealWorkFolder work(small.path.c_str());
    ASSERT_TRUE(work.made());
    load_sound(samples);
    editor.panel.buffer_no[CONTROL_STORE_BUFFER] = editor.panel.buffer_no[CONTROL_INSERT_BUFFER] =
        editor.panel.buffer_no[CONTROL_APPEND_BUFFER] = 1;
    write_file(work_path(buffer_file_name(1).c_str()), samples_ramp(SOUND_LENGTH));
    fill_until(small.path, 100000);
    dos_set_free_space_override(100000000, DOS_FREE_SPACE_WORK_FOLDER);
    const Bytes work_data = read_file(work_path(WORK_DATA_FILE));
    editor.report.message_code = MSG_NONE;

    command.run();
    dos_set_free_space_override(-1);

    EXPECT_EQ(editor.report.message_code, MSG_DISK_FULL);
    EXPECT_EQ(read_file(work_path(WORK_DATA_FILE)), work_data);
    EXPECT_EQ(editor.sound.data_length, SOUND_LENGTH);
    EXPECT_FALSE(scratch_left_in(os_work_folder()));
    fs::remove(small.path + "/filler");
  }
}

// Saving onto a file system that fills up: the old file stays, whole.
TEST_F(DiskFull, ASaveThatFillsTheTargetKeepsTheOldFile) {
  SmallTmpfs small("1m");
  if (!small.mounted()) GTEST_SKIP() << small.reason;
  const Bytes old_file = voc_file({voc_voice_block(samples_ramp(1000), 131)});
  write_file(small.path + "/SOUND.VOC", old_file);
  load_work_data(samples_ramp(SOUND_LENGTH), 131);
  fs::current_path(small.path);
  choose_file("SOUND.VOC");
  fs::current_path(folder.path);
  fill_until(small.path, 100000);
  dos_set_free_space_override(100000000, DOS_FREE_SPACE_ELSEWHERE);

  control_click(CONTROL_SAVE);
  dos_set_free_space_override(-1);

  EXPECT_EQ(editor.report.message_code, MSG_DISK_FULL);
  EXPECT_EQ(read_file(small.path + "/SOUND.VOC"), old_file);
  EXPECT_FALSE(scratch_left_in(small.path));
}

// Where nothing can be mounted: the runner's free-space lines for the work
// folder and for everywhere else, told apart.
TEST(DiskFullRunner, EachFreeSpaceCountsWhereItsCommandWrites) {
  const struct {
    const char* what;
    const char* line;
    bool saves;   // Speichern
    bool stores;  // Einlesen Puffer 001
  } cases[] = {
      {"the work folder full", "diskfree work 0", true, false},
      {"the target full", "diskfree target 0", false, true},
      {"both full", "diskfree 0", false, false},
  };
  const Bytes samples = samples_ramp(3000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder start;
    SpareFolder tmpdir;
    write_file("SOUND.VOC", voc_file({voc_voice_block(samples, 131)}));
    // Rückwärts on "   File" first, so that a save shows; without an error
    // box to close, the click on WEITER only sets Marke 1.
    const std::string script = std::string("card 220 5\nclick 210 360\nclick 330 415\nidle 1\n") +
                               "click 352 368\nclick 290 375\n" + c.line +
                               "\nclick 530 465\nsnap save.png\nclick 320 134\n"
                               "click 290 435\nsnap store.png\nclick 320 134\n"
                               "diskfree real\nclick 400 375\nidle 1\n";  // Speichern Puffer 001
    const HeadlessRun run = run_headless(start.path, script, tmpdir.path);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const Bytes reversed(samples.rbegin(), samples.rend());
    const Bytes reversed_file = voc_file({voc_voice_block(reversed, 131)});
    EXPECT_EQ(read_file("SOUND.VOC") == reversed_file, c.saves);
    EXPECT_EQ(fs::exists("PUFF_001.VOC"), c.stores);
    for (const auto& [snap, done] : {std::pair{"save.png", c.saves}, std::pair{"store.png", c.stores}}) {
      const Bytes screen = read_snapshot(start.path + "/" + snap);
      ASSERT_FALSE(screen.empty()) << snap;
      EXPECT_EQ(shows_text(screen.data(), 208, 115, " Plattenspeicher zu klein ! ", COLOUR_YELLOW, COLOUR_RED), !done)
          << snap;
    }
  }
}

}  // namespace
