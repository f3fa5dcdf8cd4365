// A user's first minutes with the editor, through the headless program:
// pick the port, load a voice file made by SoX, look at it, refuse a bad
// file, keep the old sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/graphics.h"
#include "screen_snapshot.h"
#include "test_support.h"

namespace {

bool sox_available() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

// Counts red waveform pixels in the wave area of a snapshot.
int red_in_wave_area(const std::vector<uint8_t>& screen) {
  int count = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) count += screen[y * SCREEN_WIDTH + x] == COLOUR_RED;
  return count;
}

class EditorSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sox_available()) GTEST_SKIP() << "sox is not installed";
    ASSERT_EQ(std::system("sox -n -r 11025 -b 8 -e unsigned -c 1 x.voc synth 3 sine 440"), 0);
    write_file("BAD.VOC", std::vector<uint8_t>(100, 'x'));
  }
  ScratchFolder folder;
};

// The dialog lists BAD.VOC before X.VOC; row 2 at y 88..96 is X.VOC.
constexpr const char* LOAD_X_VOC =
    "card 220 5\n"
    "click 210 360\n"
    "click 300 90\n"
    "click 330 415\n"
    "idle 1\n";

TEST_F(EditorSession, LoadsAVoiceFileMadeBySox) {
  const HeadlessRun run = run_headless(folder.path, std::string(LOAD_X_VOC) + "snap loaded.png\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const auto screen = read_snapshot(folder.path + "/loaded.png");
  ASSERT_FALSE(screen.empty());
  EXPECT_TRUE(shows_text(screen.data(), 60, 289, "X.VOC", COLOUR_YELLOW, COLOUR_LIGHT_RED));
  EXPECT_TRUE(shows_text(screen.data(), 502, 409, "11000 Hz", COLOUR_YELLOW, COLOUR_LIGHT_BLUE));
  EXPECT_TRUE(shows_text(screen.data(), 500, 349, "00033075 Byte", COLOUR_YELLOW, COLOUR_LIGHT_BLUE));
  EXPECT_TRUE(shows_text(screen.data(), 509, 319, "000", COLOUR_YELLOW, COLOUR_LIGHT_BLUE));
  EXPECT_TRUE(shows_text(screen.data(), 589, 319, "639", COLOUR_YELLOW, COLOUR_LIGHT_BLUE));
  EXPECT_GT(red_in_wave_area(screen), 640);
  // Nothing is left behind after the end.
  for (const char* name : {"daten.tmp", "kopf.tmp", "tonquirl.lck"})
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/" + name)) << name;
}

TEST_F(EditorSession, BadFileIsRefusedAndTheOldSoundStays) {
  const std::string script = std::string(LOAD_X_VOC) +
                             "snap before.png\n"
                             "click 530 435\n"   // File Laden
                             "click 330 415\n"   // LADEN on row 1: BAD.VOC
                             "idle 1\n"
                             "snap box.png\n"
                             "click 320 134\n"   // WEITER
                             "idle 1\n"
                             "snap after.png\n";
  const HeadlessRun run = run_headless(folder.path, script);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const auto box = read_snapshot(folder.path + "/box.png");
  const auto before = read_snapshot(folder.path + "/before.png");
  const auto after = read_snapshot(folder.path + "/after.png");
  ASSERT_FALSE(box.empty());
  ASSERT_FALSE(after.empty());
  EXPECT_TRUE(shows_text(box.data(), 208, 115, "Achtung kein org. Voc File !", COLOUR_YELLOW, COLOUR_RED));
  EXPECT_EQ(before, after);  // waveform, name, rate, markers all as they were
}

TEST_F(EditorSession, CancellingTheFirstDialogEndsWithoutDeleting) {
  const HeadlessRun run = run_headless(folder.path, "card 220 5\nclick 210 360\nclick 280 415\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/daten.tmp"));
}

TEST_F(EditorSession, EndeAfterAPendingBox) {
  const std::string script = std::string(LOAD_X_VOC) +
                             "click 530 435\n"
                             "click 330 415\n"  // BAD.VOC: a box is pending
                             "idle 2\n"
                             "click 320 134\n"
                             "click 620 450\n"  // ENDE
                             "idle 50\n"
                             "snap never.png\n";
  const HeadlessRun run = run_headless(folder.path, script);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/never.png"));  // ended at ENDE, not at script end
  EXPECT_FALSE(std::filesystem::exists(folder.path + "/daten.tmp"));
}

}  // namespace
