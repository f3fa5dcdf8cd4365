// The waveform view: scale, the drawn curve, view_reset and the zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "control_support.h"
#include "screen/wave_view.h"
#include "shell/control_actions.h"
#include "wave_test_support.h"

namespace {

using wave_test::WaveTest;

TEST(WaveScale, SpanOverSixHundredThirtyNineIntervalsWithFloorOne) {
  struct Case {
    uint32_t start, end;
    float expected;
  };
  const std::vector<Case> cases = {
      {0, 1000, static_cast<float>(1000 / 639.0)},
      {0, 959, static_cast<float>(959 / 639.0)},
      {0, 639, 1.0f},
      {0, 1278, 2.0f},
      {500, 1778, 2.0f},
      {0, 300, 1.0f},  // short views are drawn one byte per column
      {1, 3, 1.0f},
      {0, 0, 1.0f},
      {0, 16000000, static_cast<float>(16000000 / 639.0)},
  };
  for (const Case& view : cases) {
    SCOPED_TRACE(testing::Message() << view.start << ".." << view.end);
    EXPECT_EQ(scale_of_view(view.start, view.end), view.expected);
  }
}

TEST(WaveScale, SectionLengthTruncatesTheDifferenceOnly) {
  struct Case {
    uint16_t mark1, mark2;
    float scale;
    uint32_t view_start;
    int32_t expected;
  };
  const float scale_959 = static_cast<float>(959 / 639.0);
  const float scale_1000 = static_cast<float>(1000 / 639.0);
  const std::vector<Case> cases = {
      // 3.0016 - 1.5008: one byte, though the truncated positions lie two apart
      {1, 2, scale_959, 0, 1}, {0, 639, scale_1000, 0, 999}, {0, 639, 1.0f, 0, 639},
      {10, 100, 1.0f, 0, 90},  {10, 20, 2.0f, 16000000, 20}, {5, 5, scale_1000, 0, 0},
  };
  for (const Case& section : cases) {
    SCOPED_TRACE(testing::Message() << section.mark1 << ".." << section.mark2 << " x " << section.scale << " + "
                                    << section.view_start);
    EXPECT_EQ(section_length_of(section.mark1, section.mark2, section.scale, section.view_start), section.expected);
  }
}

// Column j shows sample j * step; the columns after the last point stay
// free of red.
TEST_F(WaveTest, CurvePointsSitAtTheirSamples) {
  struct Case {
    size_t sample_count;
    int step;
    int last_column;  // of the last point, on screen or not
  };
  const std::vector<Case> cases = {
      {10, 1, 8},                      // the last byte of the view is never drawn
      {300, 1, 298},  {1000, 1, 998},  // 1.565 bytes per column, step 1
      {2000, 3, 666}, {1278, 2, 638},
  };
  for (const Case& view : cases) {
    SCOPED_TRACE(testing::Message() << view.sample_count << " samples");
    gfx_enter_mode(2);
    std::vector<uint8_t> samples = wave_test::wave_samples(view.sample_count);
    load_work_data(samples);
    show_whole_view();
    EXPECT_EQ(static_cast<int>(editor.view.bytes_per_pixel), view.step);
    for (int column = 0; column <= view.last_column && column < SCREEN_WIDTH; ++column) {
      int y = 255 - samples[column * view.step];
      ASSERT_EQ(gfx_pixel(column, y), COLOUR_RED) << "column " << column;
    }
    for (int column = view.last_column + 1; column < SCREEN_WIDTH; ++column)
      ASSERT_EQ(wave_test::red_pixels_in_column(column), 0) << "column " << column;
  }
}

TEST_F(WaveTest, TinyViewIsExactlyThePolylineOfItsPoints) {
  const std::vector<uint8_t> samples = {200, 50, 51, 240, 100, 20};
  load_work_data(samples);
  show_whole_view();
  // The points 0..4 joined by one-pixel lines: every red pixel lies on a
  // segment between two neighbouring points, and each segment is complete.
  for (int column = 0; column < SCREEN_WIDTH; ++column) {
    for (int y = 0; y <= 255; ++y) {
      bool red = gfx_pixel(column, y) == COLOUR_RED;
      bool on_curve = false;
      for (int j = 0; j + 1 <= 4; ++j) {
        int y1 = 255 - samples[j], y2 = 255 - samples[j + 1];
        int low = std::min(y1, y2), high = std::max(y1, y2);
        if ((column == j || column == j + 1) && y >= low && y <= high) on_curve = true;
      }
      if (red) {
        ASSERT_TRUE(on_curve) << column << "," << y;
      }
    }
  }
  for (int j = 0; j <= 4; ++j) EXPECT_EQ(gfx_pixel(j, 255 - samples[j]), COLOUR_RED);
  EXPECT_EQ(wave_test::red_pixels_in_column(5), 0);
}

TEST_F(WaveTest, ViewResetShowsTheWholeData) {
  struct Case {
    size_t sample_count;
    const char* length_text;
  };
  const std::vector<Case> cases = {
      {1000, "00001000 Byte"},
      {300, "00000300 Byte"},  // Marke 2 stays at 639 though the data ends at 300
      {959, "00000959 Byte"},
  };
  for (const Case& view : cases) {
    SCOPED_TRACE(testing::Message() << view.sample_count << " samples");
    gfx_enter_mode(2);
    load_work_data(wave_test::wave_samples(view.sample_count));
    editor.view.view_start = 7;
    editor.view.mark1_x = 20;
    editor.view.mark2_x = 30;
    show_whole_view();
    EXPECT_EQ(editor.view.view_start, 0u);
    EXPECT_EQ(editor.view.view_end, view.sample_count);
    EXPECT_EQ(editor.view.section_length, static_cast<int32_t>(view.sample_count));
    EXPECT_EQ(editor.view.bytes_per_pixel, scale_of_view(0, static_cast<uint32_t>(view.sample_count)));
    EXPECT_EQ(editor.view.mark1_x, 0);
    EXPECT_EQ(editor.view.mark2_x, 639);
    EXPECT_EQ(shown_length(), view.length_text);
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_LENGTH), view.length_text));
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_MARK1), "000"));
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_MARK2), "639"));
    EXPECT_EQ(wave_test::section_line_fault(0, 639), -1);
  }
}

TEST_F(WaveTest, ViewResetShowsSecondsOfTheWholeData) {
  load_work_data(wave_test::wave_samples(11025), 11000);
  editor.panel.show_seconds = 1;
  show_whole_view();
  EXPECT_EQ(shown_length(), "00001.002 Sek.");
  EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_LENGTH), "00001.002 Sek."));
}

TEST_F(WaveTest, MarkerTwoAtTheLastColumnStandsForTheEndOfTheData) {
  load_work_data(wave_test::wave_samples(1000));
  show_whole_view();
  EXPECT_NEAR(639 * static_cast<double>(editor.view.bytes_per_pixel), 1000.0, 1e-3);
}

TEST_F(WaveTest, ZoomMakesTheSectionTheView) {
  struct Case {
    size_t sample_count;
    int mark1_click, mark2_click;  // -1: marker stays where view_reset put it
    uint32_t view_start, view_end;
    uint16_t mark2;
    const char* length_text;
  };
  const std::vector<Case> cases = {
      // 1.5008 bytes per column: positions 1.5008 and 3.0016
      {959, 1, 2, 1, 3, 2, "00000002 Byte"},
      // a click beyond the data puts Marke 2 on its end, the zoom keeps it there
      {300, -1, 630, 0, 300, 300, "00000300 Byte"},
      {1278, 100, 400, 200, 800, 600, "00000600 Byte"},
      // 639 x 1.565 falls just short of 1000: the truncation loses the last byte
      {1000, -1, -1, 0, 999, 639, "00000999 Byte"},
  };
  for (const Case& zoom : cases) {
    SCOPED_TRACE(testing::Message() << zoom.sample_count << " samples");
    gfx_enter_mode(2);
    std::vector<uint8_t> samples = wave_test::wave_samples(zoom.sample_count);
    load_work_data(samples);
    show_whole_view();
    if (zoom.mark1_click >= 0) marker_poll(CONTROL_MARK1, 1, zoom.mark1_click, 100);
    if (zoom.mark2_click >= 0) marker_poll(CONTROL_MARK2, 2, zoom.mark2_click, 100);
    zoom_and_draw();
    EXPECT_EQ(editor.view.view_start, zoom.view_start);
    EXPECT_EQ(editor.view.view_end, zoom.view_end);
    EXPECT_EQ(editor.view.section_length, static_cast<int32_t>(zoom.view_end - zoom.view_start));
    EXPECT_EQ(editor.view.bytes_per_pixel, scale_of_view(zoom.view_start, zoom.view_end));
    EXPECT_EQ(editor.view.mark1_x, 0);
    EXPECT_EQ(editor.view.mark2_x, zoom.mark2);
    EXPECT_EQ(shown_length(), zoom.length_text);
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_LENGTH), zoom.length_text));
    char mark2_text[8];
    std::snprintf(mark2_text, sizeof mark2_text, "%03d", zoom.mark2);
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_MARK1), "000"));
    EXPECT_TRUE(wave_test::field_shows(panel_field(CONTROL_MARK2), mark2_text));
    EXPECT_EQ(wave_test::section_line_fault(0, zoom.mark2), -1);
    // The curve now starts at the section's first sample; a view of two
    // bytes has a single point and so no line at all.
    if (zoom.view_end - zoom.view_start > 2) {
      EXPECT_EQ(gfx_pixel(0, 255 - samples[zoom.view_start]), COLOUR_RED);
    } else {
      EXPECT_EQ(wave_test::red_pixels_in_column(0), 0);
    }
  }
}

TEST_F(WaveTest, ZoomingAgainNarrowsFurther) {
  load_work_data(wave_test::wave_samples(1278 * 4));  // 8 bytes per column
  show_whole_view();
  marker_poll(CONTROL_MARK1, 1, 100, 10);
  marker_poll(CONTROL_MARK2, 2, 300, 10);
  zoom_and_draw();  // view 800..2400, 2.5 bytes per column
  ASSERT_EQ(editor.view.view_start, 800u);
  ASSERT_EQ(editor.view.view_end, 2400u);
  marker_poll(CONTROL_MARK1, 1, 10, 10);
  marker_poll(CONTROL_MARK2, 2, 20, 10);
  zoom_and_draw();
  EXPECT_EQ(editor.view.view_start, 825u);
  EXPECT_EQ(editor.view.view_end, 850u);
  EXPECT_EQ(editor.view.mark2_x, 25);
}

TEST_F(WaveTest, WithoutWorkDataOnlyTheCentreLineIsDrawn) {
  editor.sound.data_length = 1000;  // but no "daten.tmp"
  gfx_set_fill(COLOUR_RED);
  gfx_bar(0, 0, 639, 255);  // an old curve that must go
  show_whole_view();
  int centre_pixels = 0;
  for (int y = 0; y <= 255; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      uint8_t pixel = gfx_pixel(x, y);
      if (y == 127 && pixel == COLOUR_YELLOW)
        ++centre_pixels;
      else
        ASSERT_EQ(pixel, COLOUR_BLACK) << x << "," << y;
    }
  EXPECT_GT(centre_pixels, 0);
  EXPECT_LT(centre_pixels, SCREEN_WIDTH);  // dotted
  EXPECT_EQ(editor.view.mark2_x, 639);
  EXPECT_EQ(shown_length(), "00001000 Byte");
}

TEST_F(WaveTest, WaveClearLeavesTheRestOfTheScreen) {
  gfx_set_fill(COLOUR_BLUE);
  gfx_bar(0, 0, 639, 479);
  wave_clear();
  EXPECT_EQ(gfx_pixel(0, 0), COLOUR_BLACK);
  EXPECT_EQ(gfx_pixel(639, 255), COLOUR_BLACK);
  EXPECT_EQ(gfx_pixel(0, 256), COLOUR_BLUE);
  EXPECT_EQ(gfx_pixel(639, 479), COLOUR_BLUE);
  // Later drawing is relative to the whole screen again.
  gfx_set_colour(COLOUR_WHITE);
  gfx_line(300, 400, 300, 400);
  EXPECT_EQ(gfx_pixel(300, 400), COLOUR_WHITE);
}

}  // namespace
