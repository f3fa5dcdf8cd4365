// The wheel over the waveform and the keys of the view: each step as the
// main loop takes it from the queue, against the view's and the markers'
// fields and what the screen shows of them; and the queue's own rules for
// the wheel.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "control_support.h"
#include "platform/input.h"
#include "screen/wave_view.h"
#include "wave_test_support.h"

namespace {

using wave_test::WaveTest;

struct ViewFields {
  uint32_t start, end;
  uint16_t mark1, mark2;
  bool operator==(const ViewFields&) const = default;
};

InputEvent wheel(int x, int y, int notches, uint8_t modifiers = MODIFIER_NONE) {
  return {INPUT_WHEEL, {KEY_NONE, MODIFIER_NONE}, "", {x, y, notches, false, modifiers}};
}
InputEvent shift_wheel(int x, int y, int notches) { return wheel(x, y, notches, MODIFIER_SHIFT); }
InputEvent sideways(int x, int y, int notches, uint8_t modifiers = MODIFIER_NONE) {
  return {INPUT_WHEEL, {KEY_NONE, MODIFIER_NONE}, "", {x, y, notches, true, modifiers}};
}
InputEvent key(KeyCode code, uint8_t modifiers = MODIFIER_NONE) { return {INPUT_KEY, {code, modifiers}, "", {}}; }

struct ViewStep {
  const char* what;
  uint32_t sound;  // samples
  ViewFields before;
  InputEvent event;
  ViewFields after;  // equal to before: nothing happens
};

// The view and the markers as given, drawn as the main loop draws a view.
void show_view(const ViewFields& fields) {
  ViewState& view = editor.view;
  view.view_start = fields.start;
  view.view_end = fields.end;
  view.bytes_per_pixel = scale_of_view(fields.start, fields.end);
  view.mark1_x = fields.mark1;
  view.mark2_x = fields.mark2;
  view.section_length = section_length_of(fields.mark1, fields.mark2, view.bytes_per_pixel, fields.start);
  report_change(CHANGED_ZOOM);
  screen_refresh();
}

ViewFields view_now() {
  const ViewState& view = editor.view;
  return {view.view_start, view.view_end, view.mark1_x, view.mark2_x};
}

std::string mark_text(uint16_t column) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", column);
  return text;
}

// 20000 samples unless a row says otherwise. The figures follow the float
// scale: 20000 samples over 639 columns is 31.298904 a column, so column
// 320 stands for sample 10015 and column 639 for 19999; 10000 samples is
// 15.649452 a column (column 320: 5007 on).
TEST_F(WaveTest, WheelAndKeysMoveTheViewAndCarryTheMarkers) {
  const std::vector<ViewStep> steps = {
      {"away from the user: half the view, sample 10015 stays in column 320",
       20000,
       {0, 20000, 0, 639},
       wheel(320, 100, 1),
       {5008, 15008, 0, 639}},
      {"at column 0 the first sample stays", 20000, {0, 20000, 0, 639}, wheel(0, 100, 1), {0, 10000, 0, 639}},
      {"at column 639 the view stops at the sound's end",
       20000,
       {0, 20000, 0, 639},
       wheel(639, 100, 1),
       {10000, 20000, 0, 639}},
      {"two notches in one poll: a quarter", 20000, {0, 20000, 0, 639}, wheel(320, 100, 2), {7512, 12512, 0, 639}},
      {"on the section line it zooms as well", 20000, {0, 20000, 0, 639}, wheel(320, 263, 1), {5008, 15008, 0, 639}},
      {"Ctrl changes nothing of it",
       20000,
       {0, 20000, 0, 639},
       wheel(320, 100, 1, MODIFIER_CTRL),
       {5008, 15008, 0, 639}},
      // 1000 samples at 1.565 a column: the markers stand for samples 156 and 469.
      {"halving stops at one sample a column, the markers on their samples",
       20000,
       {0, 1000, 100, 300},
       wheel(0, 50, 1),
       {0, 639, 156, 469}},
      {"no zoom in past one sample a column", 20000, {0, 639, 100, 300}, wheel(300, 50, 1), {0, 639, 100, 300}},
      {"a section narrower than that only zooms out",
       20000,
       {1000, 1100, 0, 100},
       wheel(50, 50, 1),
       {1000, 1100, 0, 100}},
      // Marke 1 on sample 5008 lands in column 160 (sample 5007), Marke 2
      // on 15007 in column 480 (15023): the section loses no sample.
      {"toward the user: the whole sound and no further",
       20000,
       {5008, 15008, 0, 639},
       wheel(320, 100, -1),
       {0, 20000, 160, 480}},
      {"ten notches out from the narrowest view", 20000, {0, 639, 0, 639}, wheel(320, 100, -10), {0, 20000, 0, 21}},
      {"right of a short view's end the pointer counts as on it",
       20000,
       {1000, 1100, 0, 100},
       wheel(600, 50, -1),
       {1000, 1200, 0, 100}},

      // 4000 samples at 6.259781 a column: a quarter is 1000 samples.
      {"Shift, away: a quarter toward the start; Marke 2 left the view",
       20000,
       {8000, 12000, 0, 639},
       shift_wheel(320, 100, 1),
       {7000, 11000, 159, 639}},
      {"Shift, toward: a quarter toward the end; Marke 1 left the view",
       20000,
       {8000, 12000, 0, 639},
       shift_wheel(320, 100, -1),
       {9000, 13000, 0, 480}},
      {"sideways to the right: toward the end",
       20000,
       {8000, 12000, 0, 639},
       sideways(320, 100, 1),
       {9000, 13000, 0, 480}},
      {"sideways with Shift: still sideways",
       20000,
       {8000, 12000, 0, 639},
       sideways(320, 100, 1, MODIFIER_SHIFT),
       {9000, 13000, 0, 480}},
      {"moving stops at the sound's start", 20000, {500, 4500, 0, 639}, shift_wheel(320, 100, 1), {0, 4000, 80, 639}},
      {"at the start it does not move", 20000, {0, 4000, 0, 639}, shift_wheel(320, 100, 1), {0, 4000, 0, 639}},
      {"at the end it does not move", 20000, {16000, 20000, 0, 639}, sideways(320, 100, 1), {16000, 20000, 0, 639}},
      {"the whole sound does not move", 20000, {0, 20000, 0, 639}, sideways(320, 100, -3), {0, 20000, 0, 639}},
      {"both markers left behind: the whole view is the section",
       20000,
       {0, 4000, 10, 20},
       sideways(320, 100, 4),
       {4000, 8000, 0, 639}},
      // 2556 samples are 4.0 a column: Marke 2 stands for sample 2556, the new view's first.
      {"Marke 2 on the view's first sample: a column right of Marke 1",
       20000,
       {0, 2556, 10, 639},
       sideways(320, 100, 4),
       {2556, 5112, 0, 1}},

      {"below the waveform the wheel does nothing", 20000, {0, 20000, 0, 639}, wheel(320, 264, 1), {0, 20000, 0, 639}},
      {"over the panel sideways does nothing",
       20000,
       {8000, 12000, 0, 639},
       sideways(100, 400, 1),
       {8000, 12000, 0, 639}},
      {"a sound shorter than the width: no zoom in", 300, {0, 300, 0, 639}, wheel(100, 100, 1), {0, 300, 0, 639}},
      {"a sound shorter than the width: no zoom out", 300, {0, 300, 0, 639}, wheel(100, 100, -1), {0, 300, 0, 639}},
      {"a sound shorter than the width: no move", 300, {0, 300, 0, 639}, sideways(100, 100, 1), {0, 300, 0, 639}},

      {"Left: Marke 1 a column left", 20000, {0, 20000, 5, 639}, key(KEY_LEFT), {0, 20000, 4, 639}},
      {"Left at column 0: nothing", 20000, {0, 20000, 0, 639}, key(KEY_LEFT), {0, 20000, 0, 639}},
      {"Right: Marke 1 a column right", 20000, {0, 20000, 5, 7}, key(KEY_RIGHT), {0, 20000, 6, 7}},
      {"Right next to Marke 2: nothing", 20000, {0, 20000, 5, 6}, key(KEY_RIGHT), {0, 20000, 5, 6}},
      {"Shift+Left: Marke 2 a column left",
       20000,
       {0, 20000, 0, 639},
       key(KEY_LEFT, MODIFIER_SHIFT),
       {0, 20000, 0, 638}},
      {"Shift+Left next to Marke 1: nothing", 20000, {0, 20000, 5, 6}, key(KEY_LEFT, MODIFIER_SHIFT), {0, 20000, 5, 6}},
      {"Shift+Right: Marke 2 a column right",
       20000,
       {0, 20000, 0, 500},
       key(KEY_RIGHT, MODIFIER_SHIFT),
       {0, 20000, 0, 501}},
      {"Shift+Right at column 639: nothing",
       20000,
       {0, 20000, 0, 639},
       key(KEY_RIGHT, MODIFIER_SHIFT),
       {0, 20000, 0, 639}},
      // As its arrow square: the clamp looks at the square's column, which
      // lies right of a 500-sample view's end.
      {"Shift+Left in a 500-sample view: nothing, as its arrow",
       20000,
       {1000, 1500, 0, 500},
       key(KEY_LEFT, MODIFIER_SHIFT),
       {1000, 1500, 0, 500}},
      {"Ctrl+Left: no key of the view", 20000, {0, 20000, 5, 639}, key(KEY_LEFT, MODIFIER_CTRL), {0, 20000, 5, 639}},
      {"Home: Marke 1 to column 0", 20000, {0, 20000, 100, 400}, key(KEY_HOME), {0, 20000, 0, 400}},
      {"End: Marke 2 to column 639", 20000, {0, 20000, 100, 400}, key(KEY_END), {0, 20000, 100, 639}},
      {"End in a short view: its end", 20000, {1000, 1100, 10, 50}, key(KEY_END), {1000, 1100, 10, 100}},
      {"End after Anzeige Alles of a short sound: its end", 300, {0, 300, 0, 639}, key(KEY_END), {0, 300, 0, 300}},
      {"End with Marke 1 past a short view's end: nothing", 300, {0, 300, 400, 639}, key(KEY_END), {0, 300, 400, 639}},
      // The section's middle is column 319: sample 9984, 4992 columns' worth on.
      {"plus: one notch in around the section's middle",
       20000,
       {0, 20000, 0, 639},
       key(KEY_PLUS),
       {4992, 14992, 0, 639}},
      {"minus: one notch out around it", 20000, {5008, 15008, 0, 639}, key(KEY_MINUS), {0, 20000, 160, 480}},
      {"minus on the whole sound: nothing", 20000, {0, 20000, 0, 639}, key(KEY_MINUS), {0, 20000, 0, 639}},
  };
  uint32_t loaded = 0;
  std::vector<uint8_t> samples;
  for (const ViewStep& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.sound != loaded) {
      samples = wave_test::wave_samples(step.sound);
      load_work_data(samples);
      loaded = step.sound;
    }
    gfx_enter_mode(2);
    show_view(step.before);
    const std::vector<uint8_t> screen_before = wave_test::screen_copy();
    const int32_t section_before = editor.view.section_length;

    main_loop_take(step.event);

    EXPECT_TRUE(view_now() == step.after) << "view " << editor.view.view_start << ".." << editor.view.view_end
                                          << ", markers " << editor.view.mark1_x << " / " << editor.view.mark2_x;
    if (step.after == step.before) {
      EXPECT_EQ(editor.view.section_length, section_before);
      EXPECT_TRUE(wave_test::screen_copy() == screen_before) << "the screen changed";
      continue;
    }
    const ViewState& view = editor.view;
    EXPECT_EQ(view.bytes_per_pixel, scale_of_view(view.view_start, view.view_end));
    EXPECT_EQ(view.section_length,
              section_length_of(view.mark1_x, view.mark2_x, view.bytes_per_pixel, view.view_start));
    EXPECT_EQ(wave_test::section_line_fault(view.mark1_x, view.mark2_x), -1);
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_MARK1), mark_text(view.mark1_x).c_str()));
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_MARK2), mark_text(view.mark2_x).c_str()));
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_LENGTH), shown_length().c_str()));
    // The curve starts at the view's first sample.
    EXPECT_EQ(gfx_pixel(0, 255 - samples[view.view_start]), COLOUR_RED);
  }
}

TEST(WheelQueue, TurnsTheSameWayAtOnePlaceAddUp) {
  input_clear();
  const WheelTurn turns[] = {
      {10, 20, 1, false, MODIFIER_NONE},  {10, 20, 2, false, MODIFIER_NONE},  // one turn of 3
      {10, 20, -1, false, MODIFIER_NONE},                                     // the other way
      {11, 20, -1, false, MODIFIER_NONE},                                     // another place
      {11, 20, -1, true, MODIFIER_NONE},                                      // sideways
      {11, 20, -2, true, MODIFIER_SHIFT},                                     // with Shift
      {11, 20, 0, true, MODIFIER_SHIFT},                                      // nothing
  };
  for (const WheelTurn& turn : turns) input_push_wheel(turn);
  const int expected[] = {3, -1, -1, -1, -2};
  for (int notches : expected) {
    InputEvent event;
    ASSERT_TRUE(input_take(&event));
    EXPECT_EQ(event.kind, INPUT_WHEEL);
    EXPECT_EQ(event.wheel.notches, notches);
  }
  InputEvent event;
  EXPECT_FALSE(input_take(&event));
}

// A window over the main screen takes its keys and forgets the wheel,
// which would otherwise move the view once it closed; keys and drops it
// has no use for stay for the main loop.
TEST(WheelQueue, AWindowOverTheMainScreenForgetsTheWheel) {
  input_clear();
  input_push_wheel({10, 20, 1, false, MODIFIER_NONE});
  input_push_key({KEY_F1, MODIFIER_NONE});
  input_push_drop("/x/a.voc");
  input_push_wheel({10, 20, -1, true, MODIFIER_NONE});
  input_push_key({KEY_ESCAPE, MODIFIER_NONE});
  const KeyStroke escape[] = {{KEY_ESCAPE, MODIFIER_NONE}};
  EXPECT_EQ(input_take_key_of(escape).key, KEY_ESCAPE);
  InputEvent event;
  ASSERT_TRUE(input_take(&event));
  EXPECT_EQ(event.kind, INPUT_KEY);
  ASSERT_TRUE(input_take(&event));
  EXPECT_EQ(event.kind, INPUT_DROP);
  EXPECT_FALSE(input_take(&event));
}

// Some layouts type plus (and minus) only with Shift: it is plus all the same.
TEST(WheelQueue, PlusAndMinusAreTheirKeysWithOrWithoutShift) {
  input_clear();
  input_push_key({KEY_PLUS, MODIFIER_SHIFT});
  input_push_key({KEY_MINUS, MODIFIER_SHIFT | MODIFIER_CTRL});
  input_push_key({KEY_LEFT, MODIFIER_SHIFT});
  const KeyStroke expected[] = {{KEY_PLUS, MODIFIER_NONE}, {KEY_MINUS, MODIFIER_CTRL}, {KEY_LEFT, MODIFIER_SHIFT}};
  for (const KeyStroke& stroke : expected) {
    InputEvent event;
    ASSERT_TRUE(input_take(&event));
    EXPECT_EQ(event.stroke, stroke);
  }
}

}  // namespace
