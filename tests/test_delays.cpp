/*
 * Checks the delay effects behind hall, echo and raumklang, which reach back 1800, 3200 and 900
 * samples, byte for byte against a second computation. A test loads samples as the work data, runs
 * a control on the whole sound or the marked section, and reads back the work file and the global
 * editor state. The expected bytes mostly come from reference_delay, fed with the same region: the
 * samples followed by ZERO_LINE where the sound grows, or by the samples already there. Later
 * tests withhold disk space, length or writes; a write limit stays set until it is lifted right
 * after the command.
 */
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/messages.h"
#include "core/sample_steps.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "effects/delay.h"
#include "effects/effect_commands.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse.h"

namespace {

using Command = void (*)();

std::vector<uint8_t> random_samples(size_t count, uint32_t seed) {
  // mt19937 gives the same numbers for a seed with any standard library. The low byte is taken
  // directly because the standard's distributions do not promise that.
  std::mt19937 generator(seed);
  std::vector<uint8_t> samples(count);
  for (uint8_t& sample : samples) sample = static_cast<uint8_t>(generator() & 0xFF);
  return samples;
}

std::vector<uint8_t> with_zero_line_tail(std::vector<uint8_t> samples, size_t count) {
  samples.insert(samples.end(), count, ZERO_LINE);
  return samples;
}

// The window walk done the plain way: each window is attenuated into a copy
// and combined upward from that copy, so it does not share the in-place
// downward order of the effect.
struct ReferenceWalk {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> window_ends;
};

// The region must already carry its tail, since nothing is appended here. The first delay samples
// have no partner and stay as they are, so a region no longer than the delay comes back unchanged.
ReferenceWalk reference_delay(std::vector<uint8_t> region, uint16_t delay) {
  ReferenceWalk walk{std::move(region), {}};
  auto work = [&](uint32_t begin, uint32_t count) {
    walk.window_ends.push_back(begin + count);
    std::vector<uint8_t> attenuated(walk.bytes.begin() + begin, walk.bytes.begin() + begin + count);
    // The window's first delay samples stay unattenuated in the copy: the samples one delay
    // further on read them raw as partners.
    for (uint32_t i = delay; i < count; ++i) attenuated[i] = half_step(attenuated[i]);
    for (uint32_t i = delay; i < count; ++i) {
      const int value = 2 * attenuated[i] - attenuated[i - delay];
      walk.bytes[begin + i] = static_cast<uint8_t>(std::clamp(value, 0, 255));
    }
  };
  uint32_t end = static_cast<uint32_t>(walk.bytes.size());
  while (end > 41000) {
    work(end - 41000, 41000);
    // The next window ends delay samples inside this one, because those samples served only as
    // partners and still have to be worked. Going from the end keeps them raw until then. With
    // 51800 samples and a delay of 1800 the ends are 51800 and 51800 - 39200 = 12600.
    end -= 41000 - delay;
  }
  // After the loop more than delay samples are left; the test only catches a region that was too
  // short from the start.
  if (end > delay) work(0, end);
  return walk;
}

std::vector<uint8_t> slice(const std::vector<uint8_t>& bytes, size_t begin, size_t end) {
  return std::vector<uint8_t>(bytes.begin() + begin, bytes.begin() + end);
}

// A consistent work file of `length` samples without writing them: the file
// is zero-extended, so every sample is 0.
void load_long_work_data(uint32_t length) {
  load_work_data({0});
  grow_work_data(length);
  ASSERT_EQ(editor.sound.data_length, length);
}

}  // namespace

TEST(DelayRules, CombStepIsTwiceCurrentLessDelayedClipped) {
  struct Case {
    uint8_t current, delayed, expected;
  };
  // Twice the current less the delayed: 2 * 150 - 100 = 200, while 2 * 200 - 100 = 300 stops at
  // 255 and 2 * 127 - 255 = -1 stops at 0.
  const std::vector<Case> cases = {
      {191, 255, 127}, {127, 255, 0},  {127, 191, 63},  {200, 100, 255}, {150, 100, 200},
      {128, 1, 255},   {100, 150, 50}, {100, 200, 0},   {50, 101, 0},    {50, 99, 1},
      {159, 159, 159}, {0, 0, 0},      {255, 255, 255}, {0, 255, 0},     {255, 0, 255},
  };
  for (const Case& c : cases)
    EXPECT_EQ(comb_step(c.current, c.delayed), c.expected) << int(c.current) << ", " << int(c.delayed);
}

class DelayTest : public WorkDataTest {};

// The half step leaves ZERO_LINE where it is, and twice ZERO_LINE less ZERO_LINE is ZERO_LINE
// again, so only the length shows that the effect ran.
TEST_F(DelayTest, ZeroLineOnlyGrowsByTheDelay) {
  struct Case {
    Command command;
    uint16_t delay;
  };
  for (const Case& c : std::vector<Case>{{[] { run_scoped(CONTROL_HALL, SCOPE_WHOLE); }, 1800},
                                         {[] { run_scoped(CONTROL_ECHO, SCOPE_WHOLE); }, 3200},
                                         {[] { run_scoped(CONTROL_RAUMKLANG, SCOPE_WHOLE); }, 900}}) {
    load_work_data(std::vector<uint8_t>(5000, ZERO_LINE));
    c.command();
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(work_samples(), std::vector<uint8_t>(5000u + c.delay, ZERO_LINE)) << c.delay;
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(view_is_reset());
  }
}

TEST_F(DelayTest, RaumklangWholeOnFullScaleSamples) {
  load_work_data(std::vector<uint8_t>(1000, 255));
  run_scoped(CONTROL_RAUMKLANG, SCOPE_WHOLE);
  // The half step takes 255 to 191 and leaves ZERO_LINE at 127. The first 900 samples have no
  // partner; the next 100 give 2 * 191 - 255 = 127; over the tail 2 * 127 - 255 falls below 0 and
  // is clipped; the last 100 reach back to the attenuated 191 and give 2 * 127 - 191 = 63.
  std::vector<uint8_t> expected(900, 255);
  expected.insert(expected.end(), 100, 127);
  expected.insert(expected.end(), 800, 0);
  expected.insert(expected.end(), 100, 63);
  EXPECT_EQ(work_samples(), expected);
  EXPECT_EQ(editor.sound.data_length, 1900u);
  EXPECT_TRUE(work_file_consistent());
  EXPECT_TRUE(view_is_reset());
}

TEST_F(DelayTest, HallWholeLeavesTheFirstDelaySamples) {
  const std::vector<uint8_t> samples = random_samples(50000, 7);
  load_work_data(samples);
  run_scoped(CONTROL_HALL, SCOPE_WHOLE);
  const std::vector<uint8_t> result = work_samples();
  ASSERT_EQ(result.size(), 51800u);
  EXPECT_EQ(slice(result, 0, 1800), slice(samples, 0, 1800));
  const ReferenceWalk walk = reference_delay(with_zero_line_tail(samples, 1800), 1800);
  EXPECT_EQ(walk.window_ends, (std::vector<uint32_t>{51800, 12600}));
  EXPECT_EQ(result, walk.bytes);
}

TEST_F(DelayTest, EchoWholeWalksOverlappingWindowsFromTheEnd) {
  const std::vector<uint8_t> samples = random_samples(96800, 11);
  load_work_data(samples);
  run_scoped(CONTROL_ECHO, SCOPE_WHOLE);
  const ReferenceWalk walk = reference_delay(with_zero_line_tail(samples, 3200), 3200);
  // 96800 samples and the tail of 3200 make 100000. A window is 41000 long and overlaps the next
  // by 3200, so the ends are 37800 apart.
  EXPECT_EQ(walk.window_ends, (std::vector<uint32_t>{100000, 62200, 24400}));
  EXPECT_EQ(editor.sound.data_length, 100000u);
  EXPECT_EQ(work_samples(), walk.bytes);
  EXPECT_TRUE(work_file_consistent());
}

TEST_F(DelayTest, EqualPartnerKeepsItsHalfStep) {
  // half_step(191) is 159, which is what stands 900 samples earlier.
  std::vector<uint8_t> samples(900, 159);
  samples.insert(samples.end(), 100, 191);
  load_work_data(samples);
  run_scoped(CONTROL_RAUMKLANG, SCOPE_WHOLE);
  const std::vector<uint8_t> result = work_samples();
  // 2 * 159 - 159 is 159, equal to the partner, yet the sample has moved there from 191. An effect
  // that left equal pairs unwritten would keep the 191.
  EXPECT_EQ(slice(result, 900, 1000), std::vector<uint8_t>(100, 159));
  EXPECT_EQ(result, reference_delay(with_zero_line_tail(samples, 900), 900).bytes);
}

TEST_F(DelayTest, RaumklangSectionNeedsARegionOfAThousand) {
  struct Case {
    uint32_t section_end;
    bool processed;
  };
  const std::vector<uint8_t> samples = random_samples(50000, 3);
  // The region is the section and the 900 samples after it: 5000 to 5100 gives exactly 1000 and is
  // worked, one sample less gives 999 and is passed over without a message.
  for (const Case& c : std::vector<Case>{{5100, true}, {5099, false}}) {
    load_work_data(samples);
    select_samples(5000, c.section_end);
    const uint16_t mark2 = editor.view.mark2_x;
    run_scoped(CONTROL_RAUMKLANG, SCOPE_SECTION);
    const std::vector<uint8_t> result = work_samples();
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(mouse_visible());
    EXPECT_EQ(gfx_pixel(0, 271), COLOUR_BLACK);  // progress line gone either way
    if (c.processed) {
      const uint32_t region_end = c.section_end + 900;
      std::vector<uint8_t> expected = samples;
      const ReferenceWalk walk = reference_delay(slice(samples, 5000, region_end), 900);
      std::copy(walk.bytes.begin(), walk.bytes.end(), expected.begin() + 5000);
      EXPECT_EQ(result, expected);
      EXPECT_NE(result, samples);
      EXPECT_TRUE(view_is_reset());
    } else {
      EXPECT_EQ(result, samples);
      EXPECT_EQ(editor.view.view_start, 5000u);
      EXPECT_EQ(editor.view.mark2_x, mark2);
    }
  }
}

TEST_F(DelayTest, HallSectionNearTheEndLengthensOnlyAsFarAsNeeded) {
  const std::vector<uint8_t> samples = random_samples(60000, 5);
  load_work_data(samples);
  select_samples(10000, 59990);
  run_scoped(CONTROL_HALL, SCOPE_SECTION);
  const std::vector<uint8_t> result = work_samples();
  // The region has to reach 59990 + 1800 = 61790; 60000 samples are there, so 1790 are added. The
  // ten old samples behind the section belong to the region and are worked too.
  ASSERT_EQ(editor.sound.data_length, 60000u + 1790u);
  EXPECT_TRUE(work_file_consistent());
  EXPECT_TRUE(view_is_reset());
  EXPECT_EQ(slice(result, 0, 10000), slice(samples, 0, 10000));
  const ReferenceWalk walk = reference_delay(with_zero_line_tail(slice(samples, 10000, 60000), 1790), 1800);
  EXPECT_EQ(walk.window_ends.size(), 2u);
  EXPECT_EQ(slice(result, 10000, result.size()), walk.bytes);
}

TEST_F(DelayTest, SectionWithEnoughSamplesAfterItKeepsTheLength) {
  const std::vector<uint8_t> samples = random_samples(20000, 9);
  load_work_data(samples);
  select_samples(2000, 12000);
  run_scoped(CONTROL_ECHO, SCOPE_SECTION);
  std::vector<uint8_t> expected = samples;
  const ReferenceWalk walk = reference_delay(slice(samples, 2000, 15200), 3200);
  std::copy(walk.bytes.begin(), walk.bytes.end(), expected.begin() + 2000);
  EXPECT_EQ(work_samples(), expected);
  EXPECT_TRUE(work_file_consistent());
}

// Short data leaves Marke 2 past the end; the section stops at the data end
// and then works like the whole-data form.
TEST_F(DelayTest, SectionPastTheDataEndIsClamped) {
  const std::vector<uint8_t> samples = random_samples(300, 13);
  load_work_data(samples);
  run_scoped(CONTROL_HALL, SCOPE_WHOLE);
  const std::vector<uint8_t> whole = work_samples();
  load_work_data(samples);
  ASSERT_EQ(editor.view.mark2_x, 639);
  run_scoped(CONTROL_HALL, SCOPE_SECTION);
  EXPECT_EQ(work_samples(), whole);
  EXPECT_TRUE(work_file_consistent());
}

TEST_F(DelayTest, SectionBeyondTheDataChangesNothing) {
  const std::vector<uint8_t> samples = random_samples(300, 17);
  for (Control control : {CONTROL_HALL, CONTROL_ECHO, CONTROL_RAUMKLANG}) {
    load_work_data(samples);
    // Both marks stand behind the 300 samples, so nothing is left of the section once it stops at
    // the data end. The sound must then not grow by a tail either.
    editor.view.mark1_x = 400;
    editor.view.mark2_x = 500;
    run_scoped(control, SCOPE_SECTION);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_EQ(work_samples(), samples);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(mouse_visible());
  }
}

TEST_F(DelayTest, FreeSpaceMustExceedTheFigure) {
  struct Case {
    Command command;
    uint32_t figure;
  };
  const std::vector<Case> cases = {
      {[] { run_scoped(CONTROL_HALL, SCOPE_WHOLE); }, 3000},
      {[] { run_scoped(CONTROL_HALL, SCOPE_SECTION); }, 3000},
      {[] { run_scoped(CONTROL_ECHO, SCOPE_WHOLE); }, 4000},
      {[] { run_scoped(CONTROL_ECHO, SCOPE_SECTION); }, 4000},
      {[] { run_scoped(CONTROL_RAUMKLANG, SCOPE_WHOLE); }, 2000},
      {[] { run_scoped(CONTROL_RAUMKLANG, SCOPE_SECTION); }, 2000},
  };
  const std::vector<uint8_t> samples = random_samples(3000, 19);
  for (const Case& c : cases) {
    load_work_data(samples);
    select_samples(100, 2500);
    const std::vector<uint8_t> before = read_file(WORK_DATA_FILE);
    dos_set_free_space_override(c.figure);
    c.command();
    EXPECT_EQ(editor.report.message_code, MSG_DISK_FULL) << c.figure;
    EXPECT_EQ(read_file(WORK_DATA_FILE), before);
    EXPECT_EQ(editor.view.mark1_x, 0);

    // The refused run changed nothing, so the second one starts from the same samples without a
    // new load. The message is cleared so that the check reads what this run reports.
    editor.report.message_code = MSG_NONE;
    dos_set_free_space_override(c.figure + 1);
    c.command();
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_NE(work_samples(), samples) << c.figure;
  }
}

TEST_F(DelayTest, GrowthPastTheLengthFieldIsRefused) {
  struct Case {
    Command command;
    uint32_t end_offset;  // section end before the data end
  };
  // 899 samples of room: every whole form and a section close to the end
  // would need more.
  const uint32_t length = MAX_DATA_LENGTH - 899;
  const std::vector<Case> cases = {
      {[] { run_scoped(CONTROL_HALL, SCOPE_WHOLE); }, 0},        {[] { run_scoped(CONTROL_ECHO, SCOPE_WHOLE); }, 0},
      {[] { run_scoped(CONTROL_RAUMKLANG, SCOPE_WHOLE); }, 0},   {[] { run_scoped(CONTROL_HALL, SCOPE_SECTION); }, 10},
      {[] { run_scoped(CONTROL_RAUMKLANG, SCOPE_SECTION); }, 0},
  };
  load_long_work_data(length);
  for (const Case& c : cases) {
    select_samples(length - c.end_offset - 2000, length - c.end_offset);
    editor.report.message_code = MSG_NONE;
    c.command();
    EXPECT_EQ(editor.report.message_code, MSG_TOO_LONG);
    EXPECT_EQ(editor.sound.data_length, length);
    EXPECT_EQ(dos_file_length(WORK_DATA_FILE), static_cast<int64_t>(length) + 33);
    EXPECT_EQ(editor.view.view_start, length - c.end_offset - 2000);
  }
  // A section with enough samples after it needs no room.
  select_samples(1000, 3000);
  editor.report.message_code = MSG_NONE;
  run_scoped(CONTROL_RAUMKLANG, SCOPE_SECTION);
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_EQ(editor.sound.data_length, length);
  EXPECT_TRUE(view_is_reset());
}

TEST_F(DelayTest, FailedLengtheningKeepsTheOldSound) {
  const std::vector<uint8_t> samples = random_samples(5000, 23);
  load_work_data(samples);
  dos_fail_writes_after(100);
  run_scoped(CONTROL_HALL, SCOPE_WHOLE);
  dos_fail_writes_after(-1);
  EXPECT_EQ(editor.report.message_code, MSG_FILE_ERROR);
  EXPECT_EQ(editor.sound.data_length, 5000u);
  EXPECT_EQ(work_samples(), samples);
  EXPECT_TRUE(work_file_consistent());
}

TEST_F(DelayTest, FailedWindowLeavesAConsistentFile) {
  const std::vector<uint8_t> samples = random_samples(96800, 29);
  load_work_data(samples);
  // Without room for the history the effect rewrites the work file in place, so a failure cannot
  // be taken back; with room it streams into a new file, as the next test has it.
  leave_the_history_no_room();
  // In place: the lengthening and the last window get through; the middle
  // one fails.
  dos_fail_writes_after(3300 + 41000 + 20000);
  run_scoped(CONTROL_ECHO, SCOPE_WHOLE);
  dos_fail_writes_after(-1);
  EXPECT_EQ(editor.report.message_code, MSG_FILE_ERROR);
  EXPECT_EQ(editor.sound.data_length, 100000u);
  EXPECT_TRUE(work_file_consistent());
  const std::vector<uint8_t> result = work_samples();
  const ReferenceWalk walk = reference_delay(with_zero_line_tail(samples, 3200), 3200);
  // The last window runs from 59000 to 100000 but works only from 62200 on; its first 3200 samples
  // were left to the window that failed.
  EXPECT_EQ(slice(result, 62200, 100000), slice(walk.bytes, 62200, 100000));
  // The failed window began at 62200 - 41000 = 21200, and nothing before that had been reached.
  EXPECT_EQ(slice(result, 0, 21200), slice(samples, 0, 21200));
}

// Streamed from the file the history keeps, a failure anywhere in the new
// file leaves the old one: the sound as it was, and nothing to undo.
TEST_F(DelayTest, FailedStreamLeavesTheSoundAsItWas) {
  const std::vector<uint8_t> samples = random_samples(96800, 29);
  // From just inside the header to shortly before the end: the new file is over 100000 bytes long,
  // so even 99990 breaks it off.
  for (const int64_t written : {int64_t(10), int64_t(20000), int64_t(60000), int64_t(99990)}) {
    SCOPED_TRACE(written);
    load_work_data(samples);
    dos_fail_writes_after(written);
    run_scoped(CONTROL_ECHO, SCOPE_WHOLE);
    dos_fail_writes_after(-1);
    EXPECT_EQ(editor.report.message_code, MSG_FILE_ERROR);
    EXPECT_EQ(editor.sound.data_length, 96800u);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_EQ(work_samples(), samples);
    EXPECT_FALSE(history_can_undo());
  }
}
