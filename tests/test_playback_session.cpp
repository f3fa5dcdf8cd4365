// Playing and saving through the panel, as a user does it, in the headless
// program: the sound recorded and the file written are read against sox.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics.h"
#include "screen_snapshot.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

// Through the panel as a user does it: load a file made by sox, switch Hören
// to "   File", listen, save over the file.
TEST(PlaybackSession, HearTheWholeFileAndSaveIt) {
  if (!sox_available()) GTEST_SKIP() << "sox is not on PATH";
  ScratchFolder folder;
  ASSERT_EQ(std::system("sox -n -r 11025 -b 8 -e unsigned -c 1 x.voc synth 3 sine 440"), 0);
  write_file("BAD.VOC", std::vector<uint8_t>(100, 'x'));
  const std::vector<uint8_t> samples = sox_unsigned_samples("x.voc", "");
  ASSERT_FALSE(samples.empty());
  const std::vector<uint8_t> made_by_sox = read_file("x.voc");
  const std::string script =
      "card 220 5\n"
      "click 210 360\n"
      "click 300 90\n"   // X.VOC, the dialog's second row
      "click 330 415\n"  // LADEN
      "idle 1\n"
      "click 110 455\n"  // Hören: "   File"
      "click 50 465\n"   // Hören
      "idle 5\n"         // the play bar polls until the sound has ended
      "played whole.raw\n"
      "click 530 465\n"  // Speichern, "   PC.VOC"
      "idle 1\n";
  const HeadlessRun run = run_headless(folder.path, script);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(read_file("whole.raw"), samples);
  // Our header and one block under the file's own time constant (165, shown
  // as 11000 Hz): sox wrote exactly that, so the file comes back unchanged.
  EXPECT_EQ(read_file("x.voc"), voc_file({voc_voice_block(samples, 165)}));
  EXPECT_EQ(read_file("x.voc"), made_by_sox);
  EXPECT_EQ(sox_unsigned_samples("x.voc", ""), samples);
}

struct SilentCase {
  const char* name;
  const char* arrange;  // clicks that make the command ready to play
  const char* hoeren;   // the click that plays
};

// A machine without audio out: each Hören shows its box, plays nothing and
// leaves the sound and the screen as they were once WEITER is clicked.
TEST(PlaybackSession, WithoutAudioOutEveryHoerenShowsItsBox) {
  if (!sox_available()) GTEST_SKIP() << "sox is not on PATH";
  const std::vector<SilentCase> cases = {
      {"whole", "click 110 455\n", "click 50 465\n"},     // Hören: "   File"
      {"section", "", "click 50 465\n"},                   // Marke 1 to Marke 2
      {"buffer", "click 270 435\nidle 1\n", "click 270 465\n"},  // Einlesen Puffer 001 first
  };
  for (const SilentCase& item : cases) {
    SCOPED_TRACE(item.name);
    ScratchFolder folder;
    ASSERT_EQ(std::system("sox -n -r 8000 -b 8 -e unsigned -c 1 x.voc synth 0.5 sine 440"), 0);
    const std::string script = std::string("audio none\n") +
                               "click 210 360\n"
                               "click 330 415\n"  // LADEN: X.VOC is the only file
                               "idle 1\n" +
                               item.arrange + "snap before.png\ncopy daten.tmp before.tmp\n" + item.hoeren +
                               "idle 1\n"
                               "snap box.png\n"
                               "click 320 134\n"  // WEITER
                               "idle 1\n"
                               "snap after.png\n"
                               "copy daten.tmp after.tmp\n"
                               "played played.raw\n";
    const HeadlessRun run = run_headless(folder.path, script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const auto box = read_snapshot("box.png");
    ASSERT_FALSE(box.empty());
    EXPECT_TRUE(shows_text(box.data(), 208, 115, " Keine Tonausgabe vorhanden!", COLOUR_YELLOW, COLOUR_RED));
    EXPECT_EQ(read_snapshot("after.png"), read_snapshot("before.png"));
    EXPECT_EQ(read_file("after.tmp"), read_file("before.tmp"));
    EXPECT_FALSE(read_file("before.tmp").empty());
    EXPECT_TRUE(read_file("played.raw").empty());
  }
}

}  // namespace
