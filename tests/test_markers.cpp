// The marker handlers, the unit arrows of the length field and the rate arrows.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "control_support.h"
#include "screen/wave_view.h"
#include "shell/control_actions.h"
#include "wave_test_support.h"

namespace {

using wave_test::WaveTest;

enum Marker { MARKE1, MARKE2 };

// One row of the table: the view and both marks before the click, the poll, and the marks after
// it. The section length and the field texts are not listed, because the test derives them from
// the marks.
struct Click {
  const char* name;
  uint32_t view_bytes;  // view 0..view_bytes
  uint16_t mark1, mark2;
  Marker handler;
  uint16_t buttons;
  int x, y;
  uint16_t expected_mark1, expected_mark2;  // equal to the start: nothing happens
};

// The row names the handler, not the position clicked. That is how a row can give a handler a
// click that lies just beside its own arrow and expect no reaction.
void run_click(const Click& click) {
  marker_poll(click.handler == MARKE1 ? CONTROL_MARK1 : CONTROL_MARK2, click.buttons, click.x, click.y);
}

TEST_F(WaveTest, MarkerClicks) {
  // In the wave Marke 1 takes button value 1 and Marke 2 takes 2, while the arrows of both take 1;
  // the value 3 moves neither mark. Several rows sit on an edge: y 263 still counts as the wave
  // and 264 does not, and the left arrow of Marke 1 reaches from 481,316 to 494,329.
  const std::vector<Click> cases = {
      {"Marke 1 set in the wave", 1000, 0, 639, MARKE1, 1, 100, 50, 100, 639},
      {"Marke 1 moves right, the old green goes", 1000, 5, 639, MARKE1, 1, 300, 263, 300, 639},
      {"Marke 1 moves left", 1000, 300, 400, MARKE1, 1, 20, 0, 20, 400},
      {"Marke 1 not on Marke 2", 1000, 0, 400, MARKE1, 1, 400, 50, 0, 400},
      {"Marke 1 not right of Marke 2", 1000, 0, 400, MARKE1, 1, 500, 50, 0, 400},
      {"Marke 1 below the marker zone", 1000, 0, 639, MARKE1, 1, 100, 264, 0, 639},
      {"Marke 1 ignores the right button", 1000, 0, 639, MARKE1, 2, 100, 50, 0, 639},
      {"Marke 1 ignores both buttons", 1000, 0, 639, MARKE1, 3, 100, 50, 0, 639},
      {"Marke 1 left arrow", 1000, 5, 639, MARKE1, 1, 481, 316, 4, 639},
      {"Marke 1 left arrow far corner", 1000, 5, 639, MARKE1, 1, 494, 329, 4, 639},
      {"Marke 1 left arrow at column 0", 1000, 0, 639, MARKE1, 1, 488, 320, 0, 639},
      {"Marke 1 left arrow, right button", 1000, 5, 639, MARKE1, 2, 488, 320, 5, 639},
      {"beside the Marke 1 left arrow", 1000, 5, 639, MARKE1, 1, 480, 320, 5, 639},
      {"above the Marke 1 left arrow", 1000, 5, 639, MARKE1, 1, 488, 315, 5, 639},
      {"Marke 1 right arrow", 1000, 5, 7, MARKE1, 1, 546, 320, 6, 7},
      {"Marke 1 right arrow next to Marke 2", 1000, 5, 6, MARKE1, 1, 559, 320, 5, 6},
      {"beside the Marke 1 right arrow", 1000, 5, 639, MARKE1, 1, 560, 320, 5, 639},

      {"Marke 2 set in the wave", 1000, 0, 639, MARKE2, 2, 300, 0, 0, 300},
      {"Marke 2 moves left, the old green goes", 1000, 10, 639, MARKE2, 2, 50, 263, 10, 50},
      {"Marke 2 clamped to a 100-byte view", 100, 10, 639, MARKE2, 2, 630, 100, 10, 100},
      {"Marke 2 inside a 100-byte view", 100, 10, 639, MARKE2, 2, 50, 100, 10, 50},
      {"Marke 2 not on Marke 1", 1000, 300, 639, MARKE2, 2, 300, 50, 300, 639},
      {"Marke 2 below the marker zone", 1000, 0, 639, MARKE2, 2, 300, 264, 0, 639},
      {"Marke 2 ignores the left button in the wave", 1000, 0, 639, MARKE2, 1, 300, 50, 0, 639},
      {"Marke 2 ignores both buttons", 1000, 0, 639, MARKE2, 3, 300, 50, 0, 639},
      {"Marke 2 left arrow", 1000, 0, 639, MARKE2, 1, 561, 316, 0, 638},
      {"Marke 2 left arrow next to Marke 1", 1000, 5, 6, MARKE2, 1, 574, 329, 5, 6},
      {"Marke 2 left arrow, right button", 1000, 0, 639, MARKE2, 2, 567, 320, 0, 639},
      // the arrow moves it to 499, the clamp on the click column puts it
      // back: the redraw leaves everything as it was
      {"Marke 2 left arrow in a 500-byte view", 500, 0, 500, MARKE2, 1, 567, 320, 0, 500},
      {"Marke 2 right arrow", 1000, 0, 500, MARKE2, 1, 639, 320, 0, 501},
      {"Marke 2 right arrow at column 639", 1000, 0, 639, MARKE2, 1, 630, 320, 0, 639},
      {"beside the Marke 2 right arrow", 1000, 0, 500, MARKE2, 1, 625, 320, 0, 500},
      {"below the Marke 2 right arrow", 1000, 0, 500, MARKE2, 1, 630, 330, 0, 500},

      // Marke 1 beyond the end of a short view: the clamp would put Marke 2
      // left of it, so the click changes nothing.
      {"clamp behind Marke 1, click", 300, 400, 639, MARKE2, 2, 630, 100, 400, 639},
      {"clamp behind Marke 1, left arrow", 300, 400, 639, MARKE2, 1, 567, 320, 400, 639},
      {"clamp on Marke 1, right arrow", 300, 300, 500, MARKE2, 1, 630, 320, 300, 500},
      {"clamp before any data", 0, 0, 0, MARKE2, 2, 100, 100, 0, 0},
  };
  // SetUp runs once for the whole test and not once per row, so each round sets the mode, the
  // view, the marks and the fields again before it clicks.
  for (const Click& click : cases) {
    SCOPED_TRACE(click.name);
    gfx_enter_mode(2);
    editor.view.view_start = 0;
    editor.view.view_end = click.view_bytes;
    editor.view.bytes_per_pixel = scale_of_view(0, click.view_bytes);
    editor.view.mark1_x = click.mark1;
    editor.view.mark2_x = click.mark2;
    // The starting length has to fit the starting marks. Otherwise a click that rightly changes
    // nothing could still correct the length and fail the comparison below.
    editor.view.section_length = section_length_of(click.mark1, click.mark2, editor.view.bytes_per_pixel, 0);
    editor.panel.show_seconds = 0;
    section_line_draw(0, 639);
    field_redraw_length(panel_field(CONTROL_LENGTH));
    field_redraw_mark(panel_field(CONTROL_MARK1), editor.view.mark1_x);
    field_redraw_mark(panel_field(CONTROL_MARK2), editor.view.mark2_x);
    const int32_t section_before = editor.view.section_length;
    // Taken after the line and the three fields are drawn and right before the click, so that a
    // difference can only come from the handler.
    const std::vector<uint8_t> screen_before = wave_test::screen_copy();

    run_click(click);

    EXPECT_EQ(editor.view.mark1_x, click.expected_mark1);
    EXPECT_EQ(editor.view.mark2_x, click.expected_mark2);
    // Equal marks mean that the click was refused or had no lasting effect. Then the whole screen
    // has to match, not only the fields, and the checks for a moved mark are skipped.
    bool unchanged = click.expected_mark1 == click.mark1 && click.expected_mark2 == click.mark2;
    if (unchanged) {
      EXPECT_EQ(editor.view.section_length, section_before);
      EXPECT_TRUE(wave_test::screen_copy() == screen_before) << "the screen changed";
      continue;
    }
    // Uses the same function and scale as the setup, so this checks that the handler renewed the
    // length for the new marks, not the formula itself.
    int32_t expected_length =
        section_length_of(click.expected_mark1, click.expected_mark2, editor.view.bytes_per_pixel, 0);
    EXPECT_GE(expected_length, 0);
    EXPECT_EQ(editor.view.section_length, expected_length);
    EXPECT_EQ(wave_test::section_line_fault(click.expected_mark1, click.expected_mark2), -1);
    char text[32];
    // int32_t need not be a long, so the cast makes the argument fit the format on any platform.
    std::snprintf(text, sizeof text, "%08ld Byte", static_cast<long>(expected_length));
    // Two separate checks: the text reported for the length, and then the field as it stands on
    // the screen.
    EXPECT_EQ(shown_length(), text);
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_LENGTH), text));
    std::snprintf(text, sizeof text, "%03d", click.handler == MARKE1 ? click.expected_mark1 : click.expected_mark2);
    EXPECT_TRUE(wave_test::field_shows(
        click.handler == MARKE1 ? panel_field(CONTROL_MARK1) : panel_field(CONTROL_MARK2), text));
  }
}

// Holding the left button in the wave drags Marke 1 on every poll, but never
// onto or past Marke 2.
TEST_F(WaveTest, DraggingMarkerOneStopsShortOfMarkerTwo) {
  // Marke 2 is put on column 2 first, which leaves Marke 1 only columns 0 and 1.
  load_work_data(wave_test::wave_samples(959));
  show_whole_view();
  marker_poll(CONTROL_MARK2, 2, 2, 100);
  marker_poll(CONTROL_MARK1, 1, 1, 100);
  EXPECT_EQ(shown_length(), "00000001 Byte");
  // Marke 1 follows to 0 and 1, refuses 2 because Marke 2 stands there and 3 because it lies
  // beyond, and ends on 1. Marke 2 is polled with the same left button each time and has to stay
  // on 2, since it takes only the right button in the wave.
  for (int x : {0, 1, 2, 3, 1}) {
    marker_poll(CONTROL_MARK1, 1, x, 100);
    marker_poll(CONTROL_MARK2, 1, x, 100);
  }
  EXPECT_EQ(editor.view.mark1_x, 1);
  EXPECT_EQ(editor.view.mark2_x, 2);
  EXPECT_LT(editor.view.mark1_x, editor.view.mark2_x);
}

TEST_F(WaveTest, LengthUnitArrows) {
  struct Step {
    ControlAction arrow;
    bool show_seconds;
    const char* text;
  };
  // The order matters, as each step starts from the unit the one before left. Asking for the unit
  // already shown changes nothing. 11025 bytes at 11000 Hz are 1.00227 seconds, shown as 1.002.
  const std::vector<Step> steps = {
      {show_length_in_bytes, 0, "00011025 Byte"},  // bytes already: nothing
      {show_length_in_seconds, 1, "00001.002 Sek."},
      {show_length_in_seconds, 1, "00001.002 Sek."},
      {show_length_in_bytes, 0, "00011025 Byte"},
  };
  // Length and rate are set directly, without loading a sound, so the field has to be redrawn by
  // hand before the first step.
  editor.view.section_length = 11025;
  editor.sound.sample_rate = 11000;
  field_redraw_length(panel_field(CONTROL_LENGTH));
  for (size_t index = 0; index < steps.size(); ++index) {
    SCOPED_TRACE(testing::Message() << "step " << index);
    act(steps[index].arrow);
    EXPECT_EQ(editor.panel.show_seconds, steps[index].show_seconds);
    EXPECT_EQ(shown_length(), steps[index].text);
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_LENGTH), steps[index].text));
  }
}

TEST_F(WaveTest, MarkersShowTheirSectionInSeconds) {
  load_work_data(wave_test::wave_samples(22050), 11025);
  show_whole_view();
  act(show_length_in_seconds);
  EXPECT_EQ(shown_length(), "00002.000 Sek.");
  marker_poll(CONTROL_MARK2, 1, 567, 320);  // one column back: 34.5 bytes less
  // 22050 - 34.5 is 22015.5, and the half byte is dropped. At 11025 Hz that makes 1.9968 seconds,
  // which the field rounds to 1.997 rather than cutting it to 1.996.
  EXPECT_EQ(editor.view.section_length, 22015);
  EXPECT_EQ(shown_length(), "00001.997 Sek.");
  EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_LENGTH), "00001.997 Sek."));
}

TEST_F(WaveTest, RateArrows) {
  enum Direction { UP, DOWN };
  struct Case {
    int32_t rate;
    Direction direction;
    uint16_t buttons;
    int32_t expected;
  };
  // Button value 1 steps by 100 and 2 by 1000, or by 100 above 22000 going up and below 5000 going
  // down; 0 and 3 do nothing. The rate stays within 4000 to 23000, and a step that would leave
  // this range is dropped, not shortened: 22950 up stays at 22950 instead of becoming 23000.
  const std::vector<Case> cases = {
      {22000, UP, 2, 23000},   {22000, UP, 1, 22100}, {21000, UP, 2, 22000},
      {22100, UP, 2, 22200},  // above 22000 the right button steps by 100
      {22900, UP, 1, 23000},   {22950, UP, 1, 22950}, {22950, UP, 2, 22950},
      {23000, UP, 1, 23000},   {11000, UP, 3, 11000},  // both buttons
      {11000, UP, 0, 11000},   {4100, DOWN, 1, 4000}, {4050, DOWN, 1, 4050},
      {4000, DOWN, 2, 4000},   {5000, DOWN, 2, 4000}, {5000, DOWN, 1, 4900},
      {4900, DOWN, 2, 4800},  // below 5000 the right button steps by 100
      {11000, DOWN, 3, 11000},
  };
  for (const Case& arrow : cases) {
    SCOPED_TRACE(testing::Message() << arrow.rate << (arrow.direction == UP ? " up" : " down") << " buttons "
                                    << arrow.buttons);
    gfx_enter_mode(2);
    editor.sound.sample_rate = arrow.rate;
    field_redraw_rate(panel_field(CONTROL_RATE));
    const std::vector<uint8_t> screen_before = wave_test::screen_copy();
    if (arrow.direction == UP)
      act(rate_up, arrow.buttons);
    else
      act(rate_down, arrow.buttons);
    EXPECT_EQ(editor.sound.sample_rate, arrow.expected);
    char text[16];
    // The width of five keeps the unit in place: 9100 gets a leading space, 11000 does not.
    std::snprintf(text, sizeof text, "%5d Hz", static_cast<int>(arrow.expected));
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_RATE), text));
    // A dropped step must not leave a trace on the screen either.
    if (arrow.expected == arrow.rate) {
      EXPECT_TRUE(wave_test::screen_copy() == screen_before);
    }
  }
}

// The length in bytes does not depend on the rate, but the length in seconds does, so a rate arrow
// has to renew the length field while seconds are shown.
TEST_F(WaveTest, RateChangeRenewsSecondsButNotBytes) {
  editor.view.section_length = 11025;
  editor.sound.sample_rate = 11000;
  field_redraw_length(panel_field(CONTROL_LENGTH));
  act(rate_up, 1);
  EXPECT_EQ(shown_length(), "00011025 Byte");

  act(show_length_in_seconds);
  EXPECT_EQ(shown_length(), "00000.993 Sek.");  // 11025 / 11100
  act(rate_down, 2);
  // The right button steps by 1000, so the rate goes from 11100 over 10100 to 9100. 11025 / 9100
  // is 1.2115, rounded to 1.212.
  act(rate_down, 2);
  EXPECT_EQ(editor.sound.sample_rate, 9100);
  EXPECT_EQ(shown_length(), "00001.212 Sek.");
  EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_LENGTH), "00001.212 Sek."));
}

}  // namespace
