// File Laden in its microphone state, as a user meets it in the headless
// program: the runner's microphone hears a sound file at its audio clock
// (HEADLESS_SAMPLES_PER_POLL samples with every poll), the recording
// becomes the sound, named AUFN_nnn.VOC, and the ways it stops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/work_files.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "screen_snapshot.h"
#include "test_support.h"

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr uint32_t TONE_RATE = 22050;
constexpr double TONE_HZ = 1000.0;
constexpr uint32_t POLL = HEADLESS_SAMPLES_PER_POLL;

// Six seconds of a loud 1 kHz tone, as unsigned 8-bit samples.
std::vector<uint8_t> tone() {
  std::vector<uint8_t> samples(TONE_RATE * 6);
  for (size_t index = 0; index < samples.size(); ++index)
    samples[index] =
        static_cast<uint8_t>(std::lround(128.0 + 100.0 * std::sin(2.0 * PI * TONE_HZ * index / TONE_RATE)));
  return samples;
}

// The loaded sound's time constant is the rate the recording is made at.
std::string loaded_at(uint8_t time_constant, const std::string& microphone = "tone.wav") {
  write_file("A.VOC", voc_file({voc_voice_block(samples_ramp(1000), time_constant)}));
  write_file("tone.wav", wav_file(tone(), TONE_RATE));
  return "card 220 5\nmicrophone " + microphone +
         "\n"
         "click 210 360\n"
         "click 330 415\n"  // LADEN: A.VOC, the first file
         "idle 1\n"
         "copy daten.tmp before.tmp\n"
         "click 592 427\nclick 592 427\nclick 592 427\nclick 592 427\n";  // File Laden to "  MIKROFON"
}

// File Laden's cell: in that state it records at once. The release of the
// click is the recording's first poll.
constexpr const char* RECORD = "click 530 435\n";

std::vector<uint8_t> samples_of(const std::vector<uint8_t>& work_data) {
  if (work_data.size() < WORK_FILE_OVERHEAD) return {};
  return std::vector<uint8_t>(work_data.begin() + VOC_DATA_OFFSET, work_data.end() - 1);
}

// Upward crossings of the zero line, first to last, over their distance.
double frequency(const std::vector<uint8_t>& samples, size_t from, size_t to, double rate) {
  long first = -1, last = -1, crossings = 0;
  for (size_t index = from + 1; index < to && index < samples.size(); ++index)
    if (samples[index - 1] < 128 && samples[index] >= 128) {
      if (first < 0) first = static_cast<long>(index);
      last = static_cast<long>(index);
      ++crossings;
    }
  return crossings < 2 ? 0.0 : (crossings - 1) * rate / static_cast<double>(last - first);
}

TEST(Recording, AToneComesBackAtItsFrequencyAtEveryRate) {
  for (const uint8_t time_constant : {131, 165, 212}) {  // 8000, 10989 and 22727 Hz
    SCOPED_TRACE(static_cast<int>(time_constant));
    ScratchFolder folder;
    const std::string script =
        loaded_at(time_constant) + RECORD + "idle 1\nkey escape\nidle 1\ncopy daten.tmp rec.tmp\n";
    const HeadlessRun run = run_headless(folder.path, script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::vector<uint8_t> work_data = read_file("rec.tmp");
    ASSERT_EQ(work_data.size(), 3 * POLL + WORK_FILE_OVERHEAD);
    EXPECT_EQ(work_data[VOC_TC_OFFSET], time_constant);
    const double rate = 1000000.0 / (256 - time_constant);
    const std::vector<uint8_t> samples = samples_of(work_data);
    EXPECT_NEAR(frequency(samples, 100, static_cast<size_t>(rate * 5), rate), TONE_HZ, TONE_HZ * 0.002);
  }
}

// However it is stopped, what came with the stopping poll is kept; the
// sound is named after the first number free in the folder, where
// Speichern writes it; Ctrl+Z brings the loaded sound back, Ctrl+Y the
// recording.
TEST(Recording, StopsByTheRightButtonEscOrSpaceAndIsALoad) {
  const struct {
    const char* what;
    const char* stop;
  } ways[] = {{"the right button", "rclick 300 100\n"}, {"Esc", "key escape\n"}, {"Space", "key space\n"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    ScratchFolder folder;
    write_file("AUFN_001.VOC", {1, 2, 3});  // the user's own
    const std::string script = loaded_at(165) + RECORD + "idle 2\nsnap recording.png\n" + way.stop +
                               "idle 1\nsnap recorded.png\ncopy daten.tmp rec.tmp\n"
                               "click 530 465\nidle 1\n"  // Speichern
                               "key ctrl+z\nidle 1\ncopy daten.tmp undone.tmp\n"
                               "key ctrl+y\nidle 1\ncopy daten.tmp redone.tmp\n";
    const HeadlessRun run = run_headless(folder.path, script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::vector<uint8_t> recorded = read_file("rec.tmp");
    ASSERT_EQ(recorded.size(), 4 * POLL + WORK_FILE_OVERHEAD);
    EXPECT_EQ(read_file("AUFN_002.VOC"), recorded);
    EXPECT_EQ(read_file("AUFN_001.VOC"), std::vector<uint8_t>({1, 2, 3}));
    EXPECT_EQ(read_file("undone.tmp"), read_file("before.tmp"));
    EXPECT_EQ(read_file("redone.tmp"), recorded);

    // While it records: the line over the level of a loud tone, the length
    // counting three polls.
    const std::vector<uint8_t> during = read_snapshot("recording.png");
    ASSERT_FALSE(during.empty());
    // The line's letters stand on the level and the strip's red below it.
    size_t yellow = 0;
    for (int y = 273; y <= 280; ++y)
      for (int x = 164; x < 476; ++x) yellow += during[y * SCREEN_WIDTH + x] == COLOUR_YELLOW ? 1 : 0;
    EXPECT_GT(yellow, 300u);
    EXPECT_TRUE(area_is(during.data(), 100, 271, 160, 278, COLOUR_GREEN));
    EXPECT_TRUE(area_is(during.data(), 0, 271, 40, 281, COLOUR_RED));
    EXPECT_TRUE(shows_text(during.data(), 500, 349, "00049152 Byte", COLOUR_YELLOW, COLOUR_LIGHT_BLUE));
    const std::vector<uint8_t> after = read_snapshot("recorded.png");
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(area_is(after.data(), 0, 271, 639, 281, COLOUR_BLACK));
    EXPECT_TRUE(shows_text(after.data(), 60, 289, "AUFN_002.VOC", COLOUR_YELLOW, COLOUR_LIGHT_RED));
  }
}

// A recording is a new sound: the loop of the sound before goes with it,
// and comes back with Ctrl+Z.
TEST(Recording, LeavesTheLoopOfTheSoundBeforeToItsUndo) {
  ScratchFolder folder;
  const std::string script = loaded_at(165) + "key ctrl+l\nidle 1\nsnap looped.png\n" + RECORD +
                             "idle 1\nkey escape\nidle 1\nsnap recorded.png\nkey ctrl+z\nidle 1\nsnap undone.png\n";
  const HeadlessRun run = run_headless(folder.path, script);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const auto loop_shown = [](const char* snapshot) {
    const std::vector<uint8_t> pixels = read_snapshot(snapshot);
    return !pixels.empty() && pixels[267 * SCREEN_WIDTH + 2] == COLOUR_LIGHT_CYAN;
  };
  EXPECT_TRUE(loop_shown("looped.png"));
  EXPECT_FALSE(loop_shown("recorded.png"));
  EXPECT_TRUE(loop_shown("undone.png"));
}

// It stops by itself, keeping what it has, with the box of its reason.
TEST(Recording, StopsAtTheLongestSoundAndWhenTheWorkFolderIsFull) {
  const struct {
    const char* what;
    const char* polls;
    const char* box;
    uint32_t samples;
  } limits[] = {
      {"the most samples a sound may have", "idle 1100\n", " Daten zu lang (max. 16 MB)!", MAX_DATA_LENGTH},
      {"the work folder full", "idle 2\ndiskfree work 100\nidle 2\n", " Plattenspeicher zu klein ! ", 3 * POLL},
  };
  for (const auto& limit : limits) {
    SCOPED_TRACE(limit.what);
    ScratchFolder folder;
    const std::string script = loaded_at(212) + RECORD + limit.polls +
                               "snap box.png\ndiskfree work real\nclick 320 134\nidle 1\ncopy daten.tmp rec.tmp\n";
    const HeadlessRun run = run_headless(folder.path, script);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::vector<uint8_t> box = read_snapshot("box.png");
    ASSERT_FALSE(box.empty());
    EXPECT_TRUE(shows_text(box.data(), 208, 115, limit.box, COLOUR_YELLOW, COLOUR_RED));
    const std::vector<uint8_t> recorded = read_file("rec.tmp");
    ASSERT_EQ(recorded.size(), limit.samples + WORK_FILE_OVERHEAD);
    const uint32_t block_length = recorded[27] | recorded[28] << 8 | recorded[29] << 16;
    EXPECT_EQ(block_length, limit.samples + 2);
    EXPECT_EQ(recorded.back(), 0);
  }
}

// Without a capture device: the box, and the sound as it was.
TEST(Recording, WithoutAMicrophoneNothingChanges) {
  ScratchFolder folder;
  const std::string script = loaded_at(165, "none") + "idle 1\nsnap before.png\n" + RECORD +
                             "idle 1\nsnap box.png\nclick 320 134\nidle 1\nsnap after.png\ncopy daten.tmp after.tmp\n";
  const HeadlessRun run = run_headless(folder.path, script);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::vector<uint8_t> box = read_snapshot("box.png");
  ASSERT_FALSE(box.empty());
  EXPECT_TRUE(shows_text(box.data(), 208, 115, " Kein Mikrofon vorhanden !  ", COLOUR_YELLOW, COLOUR_RED));
  EXPECT_EQ(read_snapshot("after.png"), read_snapshot("before.png"));
  EXPECT_EQ(read_file("after.tmp"), read_file("before.tmp"));
  EXPECT_FALSE(read_file("before.tmp").empty());
}

}  // namespace
