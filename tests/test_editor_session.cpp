// A user's first minutes with the editor, through the headless program:
// pick the port, load a voice file made by SoX, look at it, refuse a bad
// file, keep the old sound, and end without losing an edit by one click.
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

// A folder of the user's own sound files, none of them a voice file: the
// first dialog lists nothing until File Laden's arrows (or Right) show the
// sound files of other programs, and LADEN loads one.
TEST_F(EditorSession, TheFirstDialogsFormatArrowsShowTheUsersSoundFiles) {
  const std::string songs = folder.path + "/songs";
  std::filesystem::create_directory(songs);
  ASSERT_EQ(std::system(("cd '" + songs + "' && sox -n -r 44100 -b 16 -c 2 song.wav synth 0.2 sine 440").c_str()), 0);
  for (const char* keys : {"click 592 427\nclick 592 427\n", "key right\nkey right\n"}) {
    SCOPED_TRACE(keys);
    const std::string script = std::string("card 220 5\nclick 210 360\nsnap empty.png\n") + keys +
                               "snap listed.png\nclick 330 415\nidle 1\nsnap loaded.png\n";
    const HeadlessRun run = run_headless(folder.path, script, "", "", "songs");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const auto empty = read_snapshot(folder.path + "/empty.png");
    const auto listed = read_snapshot(folder.path + "/listed.png");
    const auto loaded = read_snapshot(folder.path + "/loaded.png");
    ASSERT_FALSE(loaded.empty());
    EXPECT_TRUE(area_is(empty.data(), 255, 78, 366, 390, COLOUR_DARK_GREY)) << "no voice file listed";
    EXPECT_TRUE(shows_text_right(listed.data(), 365, 80, "SONG.WAV", COLOUR_LIGHT_GREY, COLOUR_DARK_GREY));
    EXPECT_TRUE(shows_text(listed.data(), 486, 439, "WAV/FLAC/MP3", COLOUR_YELLOW, COLOUR_LIGHT_BLUE));
    EXPECT_TRUE(shows_text(loaded.data(), 60, 289, "SONG.WAV", COLOUR_YELLOW, COLOUR_LIGHT_RED));
  }
}

// ENDE and the window's close ask first when the sound has changed since it
// was loaded or saved (the end of a script ends at once, as a signal does:
// test_work_folder.cpp).
TEST_F(EditorSession, UnsavedChangesAreAskedAboutBeforeTheEnd) {
  const struct {
    const char* what;
    const char* lines;  // after LOAD_X_VOC
    bool asked;         // box.png shows the question
    bool goes_on;       // the program runs on to after.png
  } cases[] = {
      {"ENDE with nothing changed ends at once", "click 620 450\nidle 1\nsnap box.png\n", false, false},
      {"ENDE after Lauter asks; ZURÜCK goes back",
       "click 170 375\nclick 620 450\nidle 1\nsnap box.png\nclick 384 134\n", true, true},
      {"ENDE in the box ends", "click 170 375\nclick 620 450\nidle 1\nsnap box.png\nclick 256 134\n", true, false},
      {"Return in the box is ENDE", "click 170 375\nclick 620 450\nidle 1\nsnap box.png\nkey return\n", true, false},
      {"Esc in the box is ZURÜCK", "click 170 375\nclick 620 450\nidle 1\nsnap box.png\nkey escape\n", true, true},
      {"a click beside the buttons keeps the box",
       "click 170 375\nclick 620 450\nidle 1\nclick 320 134\nclick 256 120\nidle 1\nsnap box.png\nkey escape\n", true,
       true},
      {"undone back to the loaded sound, ENDE ends", "click 170 375\nkey ctrl+z\nclick 620 450\nidle 1\nsnap box.png\n",
       false, false},
      {"the window closed asks; ZURÜCK goes back", "click 170 375\nclose\nidle 1\nsnap box.png\nclick 384 134\n", true,
       true},
      {"the window closed again while it asks ends", "click 170 375\nclose\nidle 1\nsnap box.png\nclose\n", true,
       false},
      {"the window closed with nothing changed ends", "close\nidle 1\nsnap box.png\n", false, false},
      // Last: it saves over x.voc.
      {"saved, ENDE ends", "click 170 375\nkey ctrl+s\nclick 620 450\nidle 1\nsnap box.png\n", false, false},
  };
  const auto before = [this] {
    const HeadlessRun run = run_headless(folder.path, std::string(LOAD_X_VOC) + "click 170 375\nsnap before.png\n");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return read_snapshot(folder.path + "/before.png");
  }();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder.path + "/box.png");
    std::filesystem::remove(folder.path + "/after.png");
    const HeadlessRun run = run_headless(folder.path, std::string(LOAD_X_VOC) + c.lines + "idle 1\nsnap after.png\n");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const auto box = read_snapshot(folder.path + "/box.png");
    EXPECT_EQ(!box.empty(), c.asked);
    if (c.asked) {
      EXPECT_TRUE(shows_text(box.data(), 208, 115, "Änderungen nicht gespeichert", COLOUR_YELLOW, COLOUR_RED));
      EXPECT_TRUE(shows_text(box.data(), 240, 131, "ENDE", COLOUR_YELLOW, COLOUR_BLUE));
      EXPECT_TRUE(shows_text(box.data(), 360, 131, "ZURÜCK", COLOUR_YELLOW, COLOUR_BLUE));
    }
    const auto after = read_snapshot(folder.path + "/after.png");
    EXPECT_EQ(!after.empty(), c.goes_on);
    if (c.goes_on) EXPECT_EQ(after, before) << "the screen as it was before the box";
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/daten.tmp"));
  }
}

}  // namespace
