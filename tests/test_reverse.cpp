// Rückwärts, Glätten, Entfernen and Rauschfilter on real work files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/messages.h"
#include "core/sample_steps.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "effects/rearrange_effects.h"
#include "platform/dos.h"

namespace {

// No period in it, so a block moved by any distance shows.
std::vector<uint8_t> varied_samples(size_t count) {
  // The seed is fixed, so the same count gives the same samples in each run, and a shorter
  // sequence is the start of a longer one.
  std::vector<uint8_t> samples(count);
  uint32_t state = 12345;
  for (uint8_t& sample : samples) {
    // Unsigned arithmetic wraps modulo 2^32, which this generator relies on. The sample is taken
    // from bits 16 to 23 because the lowest bits of such a generator repeat after a few steps.
    state = state * 1103515245u + 12345u;
    sample = static_cast<uint8_t>(state >> 16);
  }
  return samples;
}

std::vector<uint8_t> work_file() { return read_file(WORK_DATA_FILE); }
// The complete file expected for these samples: header, one block under time constant 165,
// terminator. Comparing whole files also catches a wrong length field or a lost terminator.
std::vector<uint8_t> work_file_of(const std::vector<uint8_t>& samples) {
  return voc_file({voc_voice_block(samples, 165)});
}

// Three bytes, lowest first, behind the 26 header bytes and the block's type byte. The value is
// the sample count plus 2.
uint32_t length_field() {
  const std::vector<uint8_t> file = work_file();
  return file[27] | (file[28] << 8) | (file[29] << 16);
}

// After a command: the checks every effect must pass, no scratch file left.
void expect_clean_finish(uint8_t message_code) {
  // Serves failed writes as well as successes, since both must leave a consistent file and a reset
  // view. It does not fit a refusal for lack of space, which leaves the view alone.
  EXPECT_TRUE(work_file_consistent());
  EXPECT_TRUE(view_is_reset());
  EXPECT_FALSE(dos_exists(CUT_SCRATCH_FILE));
  EXPECT_EQ(editor.report.message_code, message_code);
}

}  // namespace

// The zero line is 127. 125 to 129 become 127, while 124 and 130, the nearest values outside, stay
// as they are.
TEST(RearrangeByteRules, NoiseGateMovesOnlyTheTwoStepsAroundTheZeroLine) {
  const struct {
    uint8_t in, out;
  } cases[] = {{0, 0},     {123, 123}, {124, 124}, {125, 127}, {126, 127},
               {127, 127}, {128, 127}, {129, 127}, {130, 130}, {255, 255}};
  for (const auto& c : cases) EXPECT_EQ(noise_gate_byte(c.in), c.out) << int(c.in);
}

TEST(RearrangeByteRules, ReverseBytesTurnsAnyCountRound) {
  const std::vector<std::vector<uint8_t>> cases = {{}, {9}, {1, 2}, {10, 11, 12, 13, 14}, {1, 2, 3, 4}};
  // Taken by value because the bytes are turned round in place. For the empty case the count is 0
  // and data() may be null, so nothing may be read or written.
  for (std::vector<uint8_t> bytes : cases) {
    std::vector<uint8_t> expected(bytes.rbegin(), bytes.rend());
    reverse_bytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(bytes, expected);
  }
}

using ReverseTest = WorkDataTest;

// The lengths lie around a block of 40000 samples: 39999 just below, exactly 40000, and 124996,
// which is three blocks and a rest of 4996. A block put back in the wrong place or left unreversed
// breaks the comparison.
TEST_F(ReverseTest, RangeEndsUpInExactlyReverseOrder) {
  const struct {
    std::string name;
    uint32_t data_length;
    uint8_t whole;
    uint32_t start, end;  // marked section; with `whole` set the range is all data
  } cases[] = {
      {"section of 5", 1000, 0, 100, 105},
      {"section of 2", 1000, 0, 100, 102},
      {"section of 1", 1000, 0, 100, 101},
      {"section just below a block", 50000, 0, 1000, 40999},
      {"section of exactly one block", 50000, 0, 5000, 45000},
      {"section over several blocks", 130000, 0, 7, 125003},
      {"section to the data end", 100000, 0, 20000, 100000},
      {"short whole data", 1000, 1, 10, 20},
      {"whole data of exactly one block", 40000, 1, 10, 20},
      {"whole data of 100000", 100000, 1, 10, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> samples = varied_samples(c.data_length);
    load_work_data(samples);
    editor.panel.scope[CONTROL_REVERSE] = c.whole ? SCOPE_WHOLE : SCOPE_SECTION;
    // Markers are set for the whole-data cases too. Their 10 to 20 must be ignored; a command that
    // followed them would reverse ten samples and fail.
    select_samples(c.start, c.end);
    control_click(CONTROL_REVERSE);

    std::vector<uint8_t> expected = samples;
    const uint32_t start = c.whole ? 0 : c.start, end = c.whole ? c.data_length : c.end;
    // The end is exclusive: 100 to 105 turns samples 100 to 104 round and leaves 105 in place. A
    // section of one sample therefore changes nothing.
    std::reverse(expected.begin() + start, expected.begin() + end);
    EXPECT_EQ(work_file(), work_file_of(expected));
    EXPECT_EQ(editor.sound.data_length, c.data_length);
    expect_clean_finish(MSG_NONE);
  }
}

TEST_F(ReverseTest, MarkerPastAShortDataEndReversesUpToTheEnd) {
  const std::vector<uint8_t> samples = varied_samples(600);
  load_work_data(samples);  // Marke 2 stands at column 639, beyond the data
  editor.panel.scope[CONTROL_REVERSE] = SCOPE_SECTION;
  control_click(CONTROL_REVERSE);
  EXPECT_EQ(work_samples(), std::vector<uint8_t>(samples.rbegin(), samples.rend()));
  expect_clean_finish(MSG_NONE);
}

// The allowance decides where the failure strikes. Before the samples a file has 32 bytes, so
// 100032 lets everything but the terminator of 100000 samples through. A section of 80000 fills
// its scratch file first, and 30000 bytes more stop the copy back part way.
TEST_F(ReverseTest, FailedWriteLeavesAValidWorkFileAndReportsIt) {
  const struct {
    std::string name;
    uint32_t data_length;
    uint8_t whole;
    uint32_t start, end;
    int64_t writes_allowed;
    // When false, part of the section has already been overwritten. The old sound is lost then,
    // but the file must still be valid and of the old length.
    bool keeps_old_sound;  // the failure came before "daten.tmp" was touched
  } cases[] = {
      {"whole data, scratch file half written", 100000, 1, 0, 0, 50000, true},
      {"whole data, terminator missing", 100000, 1, 0, 0, 100032, true},
      {"long section, scratch file half written", 90000, 0, 1000, 81000, 40000, true},
      {"long section, copy back half done", 90000, 0, 1000, 81000, 80000 + 30000, false},
      {"short section, nothing written", 1000, 0, 100, 900, 0, true},
      {"short section, part written", 1000, 0, 100, 900, 300, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> samples = varied_samples(c.data_length);
    load_work_data(samples);
    editor.panel.scope[CONTROL_REVERSE] = c.whole ? SCOPE_WHOLE : SCOPE_SECTION;
    if (!c.whole) select_samples(c.start, c.end);
    // Set after loading and selecting, so the count begins with the command's own writes. It is
    // lifted before the checks.
    dos_fail_writes_after(c.writes_allowed);
    control_click(CONTROL_REVERSE);
    dos_fail_writes_after(-1);

    EXPECT_EQ(editor.sound.data_length, c.data_length);
    if (c.keeps_old_sound) {
      EXPECT_EQ(work_file(), work_file_of(samples));
    } else {
      const std::vector<uint8_t> result = work_samples();
      // The sound must have changed, or the failure came earlier than the case intends. The
      // samples before and behind the section have to be untouched; what stands within it is left
      // open.
      EXPECT_NE(result, samples);
      EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + c.start, result.begin()));
      EXPECT_TRUE(std::equal(samples.begin() + c.end, samples.end(), result.begin() + c.end));
    }
    expect_clean_finish(MSG_FILE_ERROR);
  }
}

using FlattenTest = WorkDataTest;

TEST_F(FlattenTest, SectionBecomesZeroLineAndTheRestStays) {
  const struct {
    std::string name;
    uint32_t data_length, start, end;
  } cases[] = {
      {"short section", 1000, 100, 300},
      {"one sample", 1000, 999, 1000},
      {"section over several blocks", 100000, 5, 95000},
  };
  // The three sections are a short one, the very last sample alone, and 94995 samples, which are
  // too many for one block of 40000.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> samples = varied_samples(c.data_length);
    load_work_data(samples);
    select_samples(c.start, c.end);
    control_click(CONTROL_FLATTEN);
    std::vector<uint8_t> expected = samples;
    std::fill(expected.begin() + c.start, expected.begin() + c.end, ZERO_LINE);
    EXPECT_EQ(work_file(), work_file_of(expected));
    expect_clean_finish(MSG_NONE);
  }
}

TEST_F(FlattenTest, MarkersAtBothEndsOf1000SamplesLeaveTheLastOne) {
  // After loading, the markers stand at the outer columns. The right one names sample 999, and the
  // section's end is exclusive, so that sample keeps its 200.
  const std::vector<uint8_t> samples(1000, 200);
  load_work_data(samples);
  control_click(CONTROL_FLATTEN);
  std::vector<uint8_t> expected(1000, ZERO_LINE);
  expected[999] = 200;
  EXPECT_EQ(work_samples(), expected);
  expect_clean_finish(MSG_NONE);
}

// In place (no room for the history) the samples flattened before the
// failure stay flattened; streamed, the old file stays as it was.
TEST_F(FlattenTest, FailedWriteLeavesAPartlyFlattenedValidFile) {
  const std::vector<uint8_t> samples(100000, 200);
  for (const bool in_place : {true, false}) {
    SCOPED_TRACE(in_place ? "in place" : "streamed");
    load_work_data(samples);
    // Chooses between the two ways of writing: without room for the history the command works on
    // the file itself.
    if (in_place) leave_the_history_no_room();
    select_samples(0, 90000);
    // The section has 90000 samples, so 50000 bytes end the writing inside it in both ways.
    dos_fail_writes_after(50000);
    control_click(CONTROL_FLATTEN);
    dos_fail_writes_after(-1);
    dos_set_free_space_override(-1);
    const std::vector<uint8_t> result = work_samples();
    ASSERT_EQ(result.size(), samples.size());
    // The first sample tells the two apart: already flattened in place, still 200 when streamed.
    // Sample 89999, the last of the section, is beyond the allowance and keeps its 200 in both.
    EXPECT_EQ(result[0], in_place ? ZERO_LINE : 200);
    EXPECT_EQ(result[89999], 200);
    expect_clean_finish(MSG_FILE_ERROR);
  }
}

using NoiseFilterTest = WorkDataTest;

TEST_F(NoiseFilterTest, ValuesNearTheZeroLineBecomeIt) {
  // 125 and 129 are the outermost values the filter moves; 124 and 130 stand right beside them and
  // must survive.
  load_work_data({124, 125, 127, 129, 130});
  editor.panel.scope[CONTROL_NOISE_FILTER] = SCOPE_WHOLE;
  control_click(CONTROL_NOISE_FILTER);
  EXPECT_EQ(work_samples(), (std::vector<uint8_t>{124, 127, 127, 127, 130}));
  expect_clean_finish(MSG_NONE);
}

TEST_F(NoiseFilterTest, ScopeChoosesTheRange) {
  const struct {
    std::string name;
    uint8_t whole;
    uint32_t start, end;
  } cases[] = {
      {"whole data over several blocks", 1, 0, 100000},
      {"section", 0, 30000, 70001},
  };
  std::vector<uint8_t> samples(100000);
  // The values run from 122 to 132 over and over, so both moved and unmoved samples occur
  // throughout the range and at its edges.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(122 + i % 11);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load_work_data(samples);
    editor.panel.scope[CONTROL_NOISE_FILTER] = c.whole ? SCOPE_WHOLE : SCOPE_SECTION;
    // The same markers are set in both cases; for the whole data they must have no effect.
    select_samples(30000, 70001);
    control_click(CONTROL_NOISE_FILTER);
    std::vector<uint8_t> expected = samples;
    // The rule for a single byte has its own test above, so this one is about where it is applied.
    std::transform(expected.begin() + c.start, expected.begin() + c.end, expected.begin() + c.start, noise_gate_byte);
    EXPECT_EQ(work_file(), work_file_of(expected));
    expect_clean_finish(MSG_NONE);
  }
}

using CutTest = WorkDataTest;

// Head and tail cuts leave nothing to copy on one side, and cutting every sample leaves nothing on
// either. In the long case 45000 samples before the section and 90000 behind it have to be moved.
TEST_F(CutTest, SectionLeavesTheData) {
  const struct {
    std::string name;
    uint32_t data_length, start, end;
  } cases[] = {
      {"1000..1999 of 5000", 5000, 1000, 2000},
      {"every sample", 5000, 0, 5000},
      {"the head", 5000, 0, 100},
      {"the tail", 5000, 4900, 5000},
      {"one sample", 5000, 2500, 2501},
      {"long data, several chunks either side", 200000, 45000, 110000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> samples = varied_samples(c.data_length);
    load_work_data(samples);
    select_samples(c.start, c.end);
    control_click(CONTROL_CUT);
    std::vector<uint8_t> expected = samples;
    expected.erase(expected.begin() + c.start, expected.begin() + c.end);
    EXPECT_EQ(work_file(), work_file_of(expected));
    EXPECT_EQ(editor.sound.data_length, expected.size());
    expect_clean_finish(MSG_NONE);
  }
}

TEST_F(CutTest, WorkedExampleSizes) {
  load_work_data(varied_samples(5000));
  select_samples(1000, 2000);
  control_click(CONTROL_CUT);
  // 32 bytes before the samples, 4000 samples and the terminator make 4033; the length field holds
  // 4000 + 2.
  EXPECT_EQ(work_file().size(), 4033u);
  EXPECT_EQ(length_field(), 4002u);

  load_work_data(varied_samples(5000));
  select_samples(0, 5000);
  control_click(CONTROL_CUT);
  // An empty sound is still a file: the 32 bytes in front and the terminator.
  EXPECT_EQ(work_file().size(), 33u);
  EXPECT_EQ(editor.sound.data_length, 0u);
}

// The shortened sound has 4000 samples: 32 + 4000 bytes stop before the terminator, one more stops
// before the length field is corrected. Even then the old file must be intact, so it may be
// replaced only once that last write has succeeded.
TEST_F(CutTest, FailureKeepsTheOldSound) {
  const struct {
    std::string name;
    int64_t writes_allowed;
  } cases[] = {
      {"head not written", 10},
      {"samples half copied", 2000},
      {"terminator missing", 32 + 4000},
      {"length field not written", 32 + 4000 + 1},
  };
  const std::vector<uint8_t> samples = varied_samples(5000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load_work_data(samples);
    select_samples(1000, 2000);
    dos_fail_writes_after(c.writes_allowed);
    control_click(CONTROL_CUT);
    dos_fail_writes_after(-1);
    EXPECT_EQ(work_file(), work_file_of(samples));
    EXPECT_EQ(editor.sound.data_length, 5000u);
    expect_clean_finish(MSG_FILE_ERROR);
  }
}

using RearrangeCommandTest = WorkDataTest;

TEST_F(RearrangeCommandTest, FreeSpaceMustExceedDataLengthPlus40) {
  const struct {
    std::string name;
    void (*command)();
  } cases[] = {{"Rückwärts", [] { control_click(CONTROL_REVERSE); }},
               {"Entfernen", [] { control_click(CONTROL_CUT); }}};
  const std::vector<uint8_t> samples = varied_samples(5000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load_work_data(samples);
    select_samples(1000, 2000);
    // Exactly 5040 free bytes are refused, 5041 suffice. The figure comes from the whole data, not
    // from the 1000 samples marked.
    dos_set_free_space_override(5000 + 40);
    c.command();
    EXPECT_EQ(editor.report.message_code, MSG_DISK_FULL);
    EXPECT_EQ(work_file(), work_file_of(samples));
    // A refusal comes before any work, so the markers stay where they were and the second attempt
    // below uses the same section.
    EXPECT_FALSE(view_is_reset());

    // Cleared so that the code left by the refusal cannot be taken for the result of the second
    // run.
    editor.report.message_code = MSG_NONE;
    dos_set_free_space_override(5000 + 41);
    c.command();
    EXPECT_NE(work_file(), work_file_of(samples));
    expect_clean_finish(MSG_NONE);
  }
}

TEST_F(RearrangeCommandTest, FlattenAndNoiseFilterNeedNoFreeSpace) {
  // Set before loading and kept for both commands, so neither may ask for room.
  dos_set_free_space_override(0);
  load_work_data(std::vector<uint8_t>(100, 126));
  editor.panel.scope[CONTROL_NOISE_FILTER] = SCOPE_WHOLE;
  control_click(CONTROL_NOISE_FILTER);
  EXPECT_EQ(work_samples(), std::vector<uint8_t>(100, ZERO_LINE));
  load_work_data(std::vector<uint8_t>(100, 0));
  // With 100 samples the right marker stands past the data's end, so the last sample is flattened
  // too, unlike in the test with 1000.
  control_click(CONTROL_FLATTEN);
  EXPECT_EQ(work_samples(), std::vector<uint8_t>(100, ZERO_LINE));
  expect_clean_finish(MSG_NONE);
}

TEST_F(RearrangeCommandTest, EmptyRangeChangesNothing) {
  const struct {
    std::string name;
    void (*command)();
  } cases[] = {{"Rückwärts", [] { control_click(CONTROL_REVERSE); }},
               {"Glätten", [] { control_click(CONTROL_FLATTEN); }},
               {"Entfernen", [] { control_click(CONTROL_CUT); }},
               {"Rauschfilter", [] { control_click(CONTROL_NOISE_FILTER); }}};
  std::vector<uint8_t> samples = varied_samples(600);
  // 126 is a value that each of flattening and the noise filter would change, so a range clamped
  // to the last sample instead of to nothing shows up.
  samples[599] = 126;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load_work_data(samples);
    // Both markers past the data end of a short view: clamped to nothing.
    editor.view.mark1_x = 620;
    editor.view.mark2_x = 639;
    c.command();
    EXPECT_EQ(work_file(), work_file_of(samples));
    EXPECT_EQ(editor.sound.data_length, 600u);
    // An empty range counts as a finished command: no message, and the view is reset although the
    // file is the same.
    expect_clean_finish(MSG_NONE);
  }
}
