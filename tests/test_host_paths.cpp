// The loaded file is remembered by its host path: names of any length and
// form, folders of any depth, aliases that change while the sound is open,
// a start folder that is removed or may not be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "formats/format_table.h"
#include "mount_support.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/mouse.h"
#include "screen/file_dialog.h"
#include "screen_snapshot.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Port 220, then LADEN on the dialog's first file.
const std::string LOAD_FIRST = "card 220 5\nclick 210 360\nclick 330 415\nidle 1\n";
// Rückwärts on "   File", Rückwärts, Speichern, ENDE.
const std::string REVERSE_SAVE_END = "click 352 368\nclick 290 375\nclick 530 465\nidle 1\nclick 620 450\n";

Bytes reversed(const Bytes& samples) { return Bytes(samples.rbegin(), samples.rend()); }

// A folder whose DOS path runs past 123 characters (124 with its drive):
// what the old path field could not hold.
TEST(HostPaths, AFileInADeepFolderLoadsAndSaves) {
  ScratchFolder start;
  SpareFolder tmpdir;
  std::string deep = start.path;
  for (int level = 0; level < 14; ++level) deep += "/FOLDER" + std::to_string(level % 10);
  fs::create_directories(deep);
  ASSERT_GT(deep.size(), 123u);
  const Bytes samples = samples_ramp(5000);
  write_file(deep + "/DEEP.VOC", voc_file({voc_voice_block(samples, 131)}));

  const HeadlessRun run = run_headless(deep, LOAD_FIRST + REVERSE_SAVE_END, tmpdir.path);

  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(read_file(deep + "/DEEP.VOC"), voc_file({voc_voice_block(reversed(samples), 131)}));
  EXPECT_TRUE(fs::is_empty(tmpdir.path));
}

// Found by a test whose own output file appeared beside the folder of the
// loaded sound: the folder's alias moved from WF-QUA~1 to a hashed one, and
// the save no longer reached the file.
TEST(HostPaths, SavingReachesTheFileWhenItsFoldersAliasMoves) {
  ScratchFolder start;
  SpareFolder tmpdir;
  fs::create_directory("wf-quarx one");
  const Bytes samples = samples_ramp(4000);
  write_file("wf-quarx one/IN.VOC", voc_file({voc_voice_block(samples, 131)}));
  const std::string script =
      "card 220 5\nclick 210 360\n"
      "click 150 100\n"  // the third folder row: WF-QUA~1, after "." and ".."
      "click 330 415\nidle 1\n"
      "copy daten.tmp wf-quarx-out.bin\n" +
      REVERSE_SAVE_END;

  const HeadlessRun run = run_headless(start.path, script, tmpdir.path);

  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(dos_short_name(start.path.c_str(), "wf-quarx one"), "WF-QUA~1") << "the alias did move";
  EXPECT_EQ(read_file("wf-quarx one/IN.VOC"), voc_file({voc_voice_block(reversed(samples), 131)}));
  EXPECT_EQ(fs::directory_iterator("wf-quarx one")->path().filename(), "IN.VOC") << "nothing beside it";
  EXPECT_EQ(read_file("wf-quarx-out.bin").size(), samples.size() + 33);
}

// Loaded through the dialog by its alias, saved in the other format: the
// new file takes the host name.
TEST(HostPaths, ALongNameSavedAsSampleKeepsItsName) {
  ScratchFolder start;
  SpareFolder tmpdir;
  const Bytes samples = samples_ramp(3000);
  write_file("einsehen lang.voc", voc_file({voc_voice_block(samples, 131)}));
  // The save format's upper square: "ATARI ST.SAM".
  const HeadlessRun run = run_headless(start.path, LOAD_FIRST + "click 592 457\nclick 530 465\nidle 1\n", tmpdir.path);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(read_file("einsehen lang.sam"), sign_flipped(samples));
  EXPECT_FALSE(fs::exists("EINSEH~1.SAM"));
}

class VanishedFolder : public WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    fs::create_directories("left/gone");
    fs::create_directory("left/beside");
    write_file("left/X.VOC", voc_file({voc_voice_block(samples_ramp(100), 131)}));
    load_work_data(samples_ramp(1000), 131);
    // As the editor goes there: it has seen the folder current.
    ASSERT_TRUE(dos_chdir("LEFT"));
    ASSERT_TRUE(dos_chdir("GONE"));
    fs::remove(folder.path + "/left/gone");
  }
  void TearDown() override {
    mouse_set_close_handler(nullptr);
    WorkDataTest::TearDown();
  }
};

void script_ran_out(CloseKind) {
  std::fprintf(stderr, "the script ended while the dialog was still open\n");
  std::abort();
}

// The dialog opens in what is left of the folder, never at the root, and
// it stays the current folder.
TEST_F(VanishedFolder, TheDialogOpensInItsNearestAncestor) {
  mouse_set_close_handler(script_ran_out);
  std::snprintf(editor.sound.file_name, sizeof editor.sound.file_name, "OLD.VOC");
  headless_load_script_text("click 330 415\n");  // LADEN: X.VOC, the only voice file there
  EXPECT_EQ(file_dialog(load_format(0).listing), 1);
  EXPECT_STREQ(editor.sound.file_name, "X.VOC");
  EXPECT_EQ(std::string(editor.sound.host_path), folder.path + "/left/X.VOC");
  EXPECT_EQ(fs::current_path(), fs::path(folder.path + "/left"));
}

// A clip buffer saved into the vanished folder fails there; nothing lands
// in its ancestors or at the root.
TEST_F(VanishedFolder, SavingABufferThereFails) {
  const bool at_root_before = fs::exists("/PUFF_001.VOC");
  write_file(folder.path + "/" + buffer_file_name(1), samples_ramp(50));
  editor.panel.buffer_no[CONTROL_SAVE_BUFFER] = 1;
  control_click(CONTROL_SAVE_BUFFER);
  EXPECT_EQ(editor.report.message_code, MSG_FILE_ERROR);
  EXPECT_FALSE(fs::exists(folder.path + "/left/PUFF_001.VOC"));
  EXPECT_FALSE(fs::exists(folder.path + "/PUFF_001.VOC"));
  EXPECT_EQ(fs::exists("/PUFF_001.VOC"), at_root_before);
}

// A folder nobody may write in loads, edits and plays; Speichern and
// Speichern Puffer say they could not write, and nothing is left anywhere.
TEST(HostPaths, AReadOnlyStartFolderLoadsEditsAndPlays) {
  SmallTmpfs read_only("1m");
  if (!read_only.mounted()) GTEST_SKIP() << read_only.reason;
  SpareFolder tmpdir;
  const Bytes samples = samples_ramp(3000);
  write_file(read_only.path + "/SOUND.VOC", voc_file({voc_voice_block(samples, 131)}));
  ASSERT_TRUE(read_only.remount_read_only());
  SpareFolder outputs;
  const std::string script = LOAD_FIRST +
                             "click 352 368\nclick 290 375\n"         // Rückwärts "   File"
                             "click 110 455\nclick 50 465\nidle 5\n"  // Hören "   File"
                             "played " +
                             outputs.path +
                             "/played.raw\n"
                             "copy daten.tmp " +
                             outputs.path +
                             "/daten.bin\n"
                             "click 530 465\nsnap " +
                             outputs.path +
                             "/save.png\nclick 320 134\n"
                             "click 290 435\n"  // Einlesen Puffer 001
                             "click 400 375\nsnap " +
                             outputs.path +
                             "/buffer.png\nclick 320 134\n"
                             "click 620 450\n";

  const HeadlessRun run = run_headless(read_only.path, script, tmpdir.path);

  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(read_file(outputs.path + "/played.raw"), reversed(samples));
  EXPECT_EQ(read_file(outputs.path + "/daten.bin"), voc_file({voc_voice_block(reversed(samples), 131)}));
  for (const char* snap : {"/save.png", "/buffer.png"}) {
    SCOPED_TRACE(snap);
    const Bytes screen = read_snapshot(outputs.path + snap);
    ASSERT_FALSE(screen.empty());
    EXPECT_TRUE(shows_text(screen.data(), 208, 115, "  Fehler beim Dateizugriff! ", COLOUR_YELLOW, COLOUR_RED));
  }
  EXPECT_EQ(folder_contents(read_only.path).size(), 1u);
  EXPECT_TRUE(fs::is_empty(tmpdir.path));
}

}  // namespace
