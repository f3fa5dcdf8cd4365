// Start-up and its exits, through the headless editor as a user meets them.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dos.h"
#include "test_support.h"

namespace {

bool exists(const std::string& path) { return std::filesystem::exists(path); }

TEST(Startup, DeviceExits) {
  const struct {
    const char* script;
    int exit_code;
    const char* message;
  } cases[] = {
      {"vga off\nclick 210 360\n", 1, "Für dieses Programm benötigen Sie eine VGA Karte !"},
      {"mouse off\nclick 210 360\n", 1, "Sie haben keinen Maustreiber installiert !"},
      {"card none\nclick 210 360\n", 2, "Sound Blaster nicht vorhanden oder I/O Adresse falsch !"},
      {"card 220 5\nclick 270 360\n", 2, "Sound Blaster nicht vorhanden oder I/O Adresse falsch !"},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    write_file("daten.tmp", {1, 2, 3});
    const HeadlessRun run = run_headless(folder.path, c.script);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.script;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // Nothing is deleted before the card has answered.
    EXPECT_TRUE(exists("daten.tmp")) << c.script;
  }
}

// A card without jumpers, as the desktop's and the browser's, answers at
// whichever port is picked: every button leads to the same first dialog.
TEST(Startup, ACardWithoutJumpersAnswersAtThePortPicked) {
  ScratchFolder folder;
  const std::string dialog = "idle 2\nsnap dialog.png\n";
  ASSERT_EQ(run_headless(folder.path, "card 220 5\nclick 210 360\n" + dialog).exit_code, 0);
  const std::vector<uint8_t> with_jumpers = read_file("dialog.png");
  for (int x : {140, 210, 280, 360, 430, 500}) {
    SCOPED_TRACE(x);
    const HeadlessRun run = run_headless(folder.path, "card chosen\nclick " + std::to_string(x) + " 360\n" + dialog);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output.find("Sound Blaster"), std::string::npos) << run.output;
    EXPECT_EQ(read_file("dialog.png"), with_jumpers);
  }
}

TEST(Startup, NoMouseNeverShowsTheTitle) {
  ScratchFolder folder;
  const HeadlessRun run = run_headless(folder.path, "mouse off\nsnap title.png\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_FALSE(exists("title.png"));  // no poll ever happened
}

TEST(Startup, ClickBetweenPortButtonsIsIgnored) {
  ScratchFolder folder;
  const HeadlessRun run = run_headless(folder.path, "card 220 5\nclick 175 360\nclick 160 360\nidle 2\n");
  // The window closed on the title screen: no card test, no message.
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output.find("Sound Blaster"), std::string::npos) << run.output;
}

// Files of the user's own that bear the names of work files stay as they
// were: the work files live in a folder of their own, which is gone at the
// end.
TEST(Startup, FilesNamedLikeWorkFilesAreTheUsersAndStay) {
  ScratchFolder folder;
  SpareFolder tmpdir;
  for (const char* name : {"daten.tmp", "kopf.tmp", "042.tmp", "005.tmp", "999.tmp", "quarx.tmp", "netad.tmp",
                           "2616.tmp", "14041212.tmp", "tonquirl.lck"})
    write_file(name, {1, 2, 3});
  write_file("keep.txt", {1});
  const auto before = folder_contents(folder.path);
  const HeadlessRun run =
      run_headless(folder.path, "card 220 5\nclick 210 360\nidle 3\ncopy keep.txt seen.txt\n", tmpdir.path);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  auto after = folder_contents(folder.path);
  EXPECT_EQ(after["seen.txt"], std::vector<uint8_t>{1});
  after.erase("seen.txt");
  EXPECT_EQ(after, before);
  EXPECT_TRUE(folder_contents(tmpdir.path).empty());
}

}  // namespace
