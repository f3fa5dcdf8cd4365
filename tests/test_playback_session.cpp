// Playing and saving through the panel, as a user does it, in the headless
// program: the sound recorded and the file written are read against sox.
#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
