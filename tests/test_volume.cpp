/*
 * Checks the louder, softer and fade effects, first as bare byte and level rules and then through
 * the panel controls on loaded work data. A control test loads samples, sets the control's scope,
 * selects a section if it needs one, clicks, and reads the work data back; loading comes before
 * selecting because it places the markers itself. Expected fades come from two sources: runs
 * worked out by hand, and a reference walk that is first checked against those runs and then used
 * alone for ranges too long to list. The last tests cover empty data and a write that fails
 * midway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/messages.h"
#include "core/sample_steps.h"
#include "core/view.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "effects/volume.h"
#include "platform/dos.h"

namespace {

// The quarter steps each position of a fade range receives, counted by
// walking the range as the fade does: full blocks of 41000 bytes compare the
// counter before it advances, the final block after.
std::vector<int> reference_fade_steps(uint32_t range_length, bool fading_out) {
  // Positions the walk does not visit keep 0 steps. For a fade-out that is the first sixth, for a
  // fade-in the last: with 3000 samples a fade-out starts at position 500 and a fade-in stops
  // before 2500.
  std::vector<int> steps(range_length, 0);
  const uint32_t sixth = range_length / 6;
  uint32_t left = range_length - sixth;
  uint32_t position = fading_out ? sixth : 0;
  uint32_t counter = 0;
  // A fade-out records the level as it is, starting at 1. A fade-in records one less, so 5 gives 4
  // steps at its start.
  int level = fading_out ? 1 : 5;
  auto change = [&] {
    counter = 0;
    if (fading_out) {
      ++level;
    } else if (--level < 2) {
      // Level 1 is passed over, as it would record 0 steps just like level 0. A fade-in thus goes
      // 4, 3, 2, 1 and then stays at 0 however often the level changes.
      level = 0;
    }
  };
  auto record = [&] { steps[position++] = fading_out ? level : std::max(level - 1, 0); };
  // Exactly 41000 bytes left go to the final loop, not this one. Counter and level carry over from
  // block to block, so a part may span a border.
  for (; left > 41000; left -= 41000) {
    for (int i = 0; i < 41000; ++i) {
      // Comparing before the increment lets a whole sixth pass first. With a sixth of 10 the first
      // change falls on the 11th byte, where the final loop has it on the 10th.
      if (counter++ >= sixth) change();
      record();
    }
  }
  for (uint32_t i = 0; i < left; ++i) {
    if (++counter >= sixth) change();
    record();
  }
  return steps;
}

// The steps must be applied one after another because each one rounds: 255 goes to 223, 199, 181
// and 168. A single multiplication would not give the same bytes.
uint8_t stepped(uint8_t byte, int steps) {
  for (int step = 0; step < steps; ++step) byte = quarter_step(byte);
  return byte;
}

// A stretch of range positions that all receive the same number of quarter steps.
struct Run {
  uint32_t from, to;  // range positions, `to` exclusive
  int steps;
};

std::vector<int> steps_of_runs(uint32_t range_length, const std::vector<Run>& runs) {
  // The -1 marks positions no run covers. No fade gives that count, so a gap in a hand-written
  // table fails the comparison instead of passing as 0 steps.
  std::vector<int> steps(range_length, -1);
  for (const Run& run : runs)
    for (uint32_t position = run.from; position < run.to; ++position) steps[position] = run.steps;
  return steps;
}

// Compares the whole work data, so samples outside the range are checked to be untouched. The
// steps are indexed from the start of the range, not of the data. A failed assertion leaves this
// helper but not the test that called it.
void expect_fade_result(const std::vector<uint8_t>& before, uint32_t range_start, const std::vector<int>& steps) {
  const std::vector<uint8_t> after = work_samples();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const bool inside = i >= range_start && i < range_start + steps.size();
    const uint8_t expected = inside ? stepped(before[i], steps[i - range_start]) : before[i];
    ASSERT_EQ(after[i], expected) << "sample " << i;
  }
}

using VolumeTest = WorkDataTest;

// The values fit a distance from 127 that grows by a quarter of itself, the fraction dropped, and
// is then held within 0 to 255. 200 lies 73 above, gains 18 and becomes 218; 231 would reach 257
// and stops at 255. Distances under 4 gain nothing, so 124 to 130 stay while 123 becomes 122.
TEST(VolumeRules, LouderStep) {
  const struct {
    uint8_t byte, expected;
  } cases[] = {
      {255, 255}, {231, 255}, {223, 247}, {200, 218}, {130, 130}, {128, 128}, {127, 127},
      {124, 124}, {123, 122}, {125, 125}, {50, 31},   {26, 1},    {25, 0},    {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(louder_step(c.byte), c.expected) << int(c.byte);
}

// Five samples have a sixth of 0, so the counter reaches it at every byte and the level changes
// before the first answer. That is why the fade-in begins with 3 steps and the fade-out with 2,
// and why both block forms agree.
TEST(VolumeRules, LevelRuleChangesAtEveryByteOfATinyRange) {
  const struct {
    FadeDirection direction;
    bool in_full_block;
    std::vector<int> steps;
  } cases[] = {
      {FADING_IN, false, {3, 2, 1, 0, 0}},
      {FADING_OUT, false, {2, 3, 4, 5, 6}},
      {FADING_IN, true, {3, 2, 1, 0, 0}},
      {FADING_OUT, true, {2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    FadeState state = fade_start(5, c.direction);
    EXPECT_EQ(state.sixth, 0u);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) seen.push_back(fade_next_steps(&state, c.in_full_block));
    EXPECT_EQ(seen, c.steps) << int(c.direction) << c.in_full_block;
  }
}

// Two equal states are advanced side by side, differing just in the block flag. 23 bytes are
// enough to show the third part beginning in both, at 19 and at 21.
TEST(VolumeRules, FullBlocksChangeOneByteLaterThanTheLastBlock) {
  FadeState last = fade_start(60, FADING_IN);  // sixth 10
  FadeState full = fade_start(60, FADING_IN);
  std::vector<int> last_steps, full_steps;
  for (int i = 0; i < 23; ++i) {
    last_steps.push_back(fade_next_steps(&last, false));
    full_steps.push_back(fade_next_steps(&full, true));
  }
  // Last-block form: parts of 9, then 10; full blocks: 10, then 11.
  EXPECT_EQ(last_steps, steps_of_runs(23, {{0, 9, 4}, {9, 19, 3}, {19, 23, 2}}));
  EXPECT_EQ(full_steps, steps_of_runs(23, {{0, 10, 4}, {10, 21, 3}, {21, 23, 2}}));
}

TEST_F(VolumeTest, LouderOnTheWholeData) {
  load_work_data({255, 231, 200, 127, 125, 50, 25, 0});
  editor.panel.scope[CONTROL_LOUDER] = SCOPE_WHOLE;
  control_click(CONTROL_LOUDER);
  EXPECT_EQ(work_samples(), (std::vector<uint8_t>{255, 255, 218, 127, 125, 31, 0, 0}));
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_TRUE(work_file_consistent());
  EXPECT_TRUE(view_is_reset());
}

// The distance from 127 loses a quarter each round, the fraction dropped: 96, 72, 54, 41, 31, 24.
// From the first round on the two samples lie equally far above and below 127, so the pair shows
// that both sides round alike.
TEST_F(VolumeTest, SofterSixTimes) {
  load_work_data({255, 0});
  editor.panel.scope[CONTROL_SOFTER] = SCOPE_WHOLE;
  const uint8_t high[] = {223, 199, 181, 168, 158, 151};
  const uint8_t low[] = {31, 55, 73, 86, 96, 103};
  for (int round = 0; round < 6; ++round) {
    control_click(CONTROL_SOFTER);
    EXPECT_EQ(work_samples(), (std::vector<uint8_t>{high[round], low[round]})) << "round " << round;
  }
  EXPECT_TRUE(work_file_consistent());
}

// Both in-place level effects over several 40000-byte blocks, on the whole
// data and on a section, checked byte by byte against their byte rule.
TEST_F(VolumeTest, LouderAndSofterOnRanges) {
  // The louder section is 80001 samples long, two blocks and one byte, and starts off any block
  // border. The softer section is five samples, far less than one block.
  const struct {
    const char* name;
    Control control;
    uint8_t (*rule)(uint8_t);
    Scope scope;
    bool select;  // otherwise the markers stay where loading put them
    uint32_t length, start, end;
  } cases[] = {
      {"louder whole", CONTROL_LOUDER, louder_step, SCOPE_WHOLE, false, 100000, 0, 100000},
      {"louder section", CONTROL_LOUDER, louder_step, SCOPE_SECTION, true, 100000, 1234, 81235},
      {"softer whole", CONTROL_SOFTER, quarter_step, SCOPE_WHOLE, false, 100000, 0, 100000},
      {"softer section", CONTROL_SOFTER, quarter_step, SCOPE_SECTION, true, 100000, 40000, 40005},
      // The markers at both ends of 1000 samples miss the last one.
      {"louder reset view", CONTROL_LOUDER, louder_step, SCOPE_SECTION, false, 1000, 0, 999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> before = samples_ramp(c.length);
    load_work_data(before);
    editor.panel.scope[CONTROL_LOUDER] = editor.panel.scope[CONTROL_SOFTER] = SCOPE_SECTION;
    // The selection has to follow the loading, which sets the markers anew. Cases without one rely
    // on exactly those markers.
    if (c.select) select_samples(c.start, c.end);
    run_scoped(c.control, c.scope);
    const std::vector<uint8_t> after = work_samples();
    ASSERT_EQ(after.size(), before.size());
    for (uint32_t i = 0; i < c.length; ++i) {
      const bool inside = i >= c.start && i < c.end;
      ASSERT_EQ(after[i], inside ? c.rule(before[i]) : before[i]) << "sample " << i;
    }
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(view_is_reset());
  }
}

// One fade and the range it should work on. The runs are given for the worked examples and left
// empty where reference_fade_steps supplies the expectation.
struct FadeCase {
  const char* name;
  bool fading_out;
  uint32_t data_length;
  bool whole;
  uint32_t start, end;  // the range in samples (for the whole data, the one expected)
  std::vector<Run> runs;
};

// Loads the data, sets the scope of the fade under test and starts it from its control. Before the
// click it asks the effect for its range and compares it with the case, so a wrong range shows up
// by itself and not just as wrong samples.
void run_fade(const FadeCase& c, const std::vector<uint8_t>& before) {
  load_work_data(before);
  editor.panel.scope[CONTROL_FADE_IN] = editor.panel.scope[CONTROL_FADE_OUT] = SCOPE_SECTION;
  const Scope scope = c.whole ? SCOPE_WHOLE : SCOPE_SECTION;
  (c.fading_out ? editor.panel.scope[CONTROL_FADE_OUT] : editor.panel.scope[CONTROL_FADE_IN]) = scope;
  if (!c.whole) select_samples(c.start, c.end);
  const CommandCall call{.scope = scope};
  const EffectRange range = c.fading_out ? fade_out_range(call) : fade_in_range(call);
  EXPECT_EQ(range.start, c.start);
  EXPECT_EQ(range.end, c.end);
  if (c.fading_out) {
    control_click(CONTROL_FADE_OUT);
  } else {
    control_click(CONTROL_FADE_IN);
  }
}

// With the scope on the whole data, 12000 samples give a range of 5000 and 3000 samples are taken
// entirely. For the 5000 the sixth is 833: the first part is 832 long, the following ones 833, and
// the rest from 3331 is left as it is. The fade-out of 3000 reaches 6 steps at its very last
// sample.
TEST_F(VolumeTest, FadeWorkedExamples) {
  const FadeCase cases[] = {
      {"fade-in whole 12000",
       false,
       12000,
       true,
       0,
       5000,
       {{0, 832, 4}, {832, 1665, 3}, {1665, 2498, 2}, {2498, 3331, 1}, {3331, 5000, 0}}},
      {"fade-out whole 3000",
       true,
       3000,
       true,
       0,
       3000,
       {{0, 500, 0},
        {500, 999, 1},
        {999, 1499, 2},
        {1499, 1999, 3},
        {1999, 2499, 4},
        {2499, 2999, 5},
        {2999, 3000, 6}}},
      {"fade-in section 100000",
       false,
       120000,
       false,
       7000,
       107000,
       {{0, 16666, 4}, {16666, 33333, 3}, {33333, 50000, 2}, {50000, 66667, 1}, {66667, 100000, 0}}},
      {"fade-in section 5", false, 20, false, 5, 10, {{0, 1, 3}, {1, 2, 2}, {2, 3, 1}, {3, 5, 0}}},
      {"fade-out section 5", true, 20, false, 5, 10, {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 6}}},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t length = c.end - c.start;
    const std::vector<int> steps = steps_of_runs(length, c.runs);
    // Ties the reference walk to the hand-written runs before the effect is run.
    // FadesMatchTheReferenceAcrossBlocks has no other ground for its expectations.
    EXPECT_EQ(reference_fade_steps(length, c.fading_out), steps);
    // Starting from 255, each count from 0 to 6 steps ends at a different byte, so a wrong count
    // cannot hide behind rounding.
    const std::vector<uint8_t> before(c.data_length, 255);
    run_fade(c, before);
    expect_fade_result(before, c.start, steps);
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
    EXPECT_TRUE(work_file_consistent());
    EXPECT_TRUE(view_is_reset());
  }
}

// Four quarter steps take 255 to 168, which is 41 above 127 where it was 128, a little under a
// third.
TEST_F(VolumeTest, FadeInOfTheWholeDataStartsNearAThird) {
  load_work_data(std::vector<uint8_t>(12000, 255));
  editor.panel.scope[CONTROL_FADE_IN] = SCOPE_WHOLE;
  control_click(CONTROL_FADE_IN);
  EXPECT_EQ(work_samples()[0], 168);
}

// Ranges around the block size, where the two forms of the level rule meet:
// a processed count of exactly one block, one byte more, two blocks, and a
// long range; and the whole-data ranges at the data's other end.
TEST_F(VolumeTest, FadesMatchTheReferenceAcrossBlocks) {
  // The processed count is the range less its sixth. 49200 samples leave exactly 41000, which the
  // last-block form handles; 49201 leave 41001, so a full block and one byte. 98400 leave 82000,
  // one full block and a last one of 41000, and 250000 leave 208334, five full blocks and 3334.
  const FadeCase cases[] = {
      {"in, one full block", false, 60000, false, 3000, 52200, {}},
      {"out, one full block", true, 60000, false, 3000, 52200, {}},
      {"in, one block and a byte", false, 60000, false, 3000, 52201, {}},
      {"out, one block and a byte", true, 60000, false, 3000, 52201, {}},
      {"in, two blocks", false, 100000, false, 0, 98400, {}},
      {"out, long", true, 260000, false, 5000, 255000, {}},
      {"in, long", false, 260000, false, 5000, 255000, {}},
      {"out, whole 12000", true, 12000, true, 7000, 12000, {}},
      {"in, whole 3000", false, 3000, true, 0, 3000, {}},
      {"out, whole 5000", true, 5000, true, 0, 5000, {}},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> before = samples_ramp(c.data_length);
    run_fade(c, before);
    expect_fade_result(before, c.start, reference_fade_steps(c.end - c.start, c.fading_out));
    EXPECT_TRUE(work_file_consistent());
  }
}

// With no samples there is no range to work on, and the controls must treat that as nothing to do
// and not as an error.
TEST_F(VolumeTest, EmptyDataChangesNothing) {
  load_work_data({});
  editor.panel.scope[CONTROL_FADE_IN] = editor.panel.scope[CONTROL_FADE_OUT] = editor.panel.scope[CONTROL_LOUDER] =
      SCOPE_WHOLE;
  control_click(CONTROL_FADE_IN);
  control_click(CONTROL_FADE_OUT);
  control_click(CONTROL_LOUDER);
  EXPECT_TRUE(work_samples().empty());
  EXPECT_EQ(editor.report.message_code, MSG_NONE);
  EXPECT_TRUE(work_file_consistent());
}

// A write failing halfway: the file keeps its length and form and the user
// is told. Rewritten in place (no room for the history), what was rewritten
// before the failure stays rewritten; streamed from the file the history
// keeps, the sound stays as it was and no step is kept.
TEST_F(VolumeTest, FailedWriteLeavesAConsistentFile) {
  const struct {
    const char* name;
    void (*command)();
    // The size of one block of that effect. Writing is made to fail ten bytes later, inside the
    // second block, so one block is complete by then.
    uint32_t written_before;
  } cases[] = {
      {"louder", [] { control_click(CONTROL_LOUDER); }, 40000},
      {"fade-in", [] { control_click(CONTROL_FADE_IN); }, 41000},
  };
  for (const bool in_place : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (in_place ? " in place" : " streamed"));
      load_work_data(std::vector<uint8_t>(100000, 200));
      if (in_place) leave_the_history_no_room();
      editor.panel.scope[CONTROL_LOUDER] = SCOPE_WHOLE;
      // The fade-in needs a section over all the samples. With the whole-data scope its range
      // would be too short to reach a second block.
      select_samples(0, 100000);
      editor.panel.scope[CONTROL_FADE_IN] = SCOPE_SECTION;
      dos_fail_writes_after(c.written_before + 10);
      c.command();
      // Both overrides outlive the command, so they are lifted before the checks and before the
      // next round loads its data.
      dos_fail_writes_after(-1);
      dos_set_free_space_override(-1);
      EXPECT_EQ(editor.report.message_code, MSG_FILE_ERROR);
      EXPECT_EQ(editor.sound.data_length, 100000u);
      EXPECT_TRUE(work_file_consistent());
      const std::vector<uint8_t> after = work_samples();
      // The first sample tells the two ways apart: changed when the first block was rewritten in
      // place, still 200 when the effect was streamed and given up.
      EXPECT_EQ(after[0] != 200, in_place);
      EXPECT_EQ(after[99999], 200);
      EXPECT_FALSE(history_can_undo());
    }
  }
}

}  // namespace
