// Pixel-exact lines, bars and text that the screens rely on.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "graphics_test_support.h"
#include "platform/graphics.h"

namespace {

using namespace graphics_test;

TEST_F(Graphics, DetectionAndModeReset) {
  int16_t driver = 0, mode = 0;
  gfx_detect(&driver, &mode);
  EXPECT_EQ(driver, 9);
  EXPECT_EQ(mode, 2);
  EXPECT_TRUE(gfx_in_graphics_mode());
  EXPECT_EQ(gfx_max_x(), 639);
  EXPECT_EQ(gfx_max_y(), 479);

  gfx_set_colour(COLOUR_RED);
  gfx_set_viewport(100, 100, 200, 200, true);
  gfx_set_line_style(LINE_DOTTED, LINE_THICK);
  gfx_bar(0, 0, 5, 5);
  gfx_enter_mode(mode);
  EXPECT_EQ(gfx_colour(), COLOUR_WHITE);
  EXPECT_TRUE(pixels_of_colour(COLOUR_WHITE).empty());
  // One line probes three resets at once. A leftover viewport would shift it to (100,100), a
  // leftover dotted style would draw only three of the five pixels, and a leftover thick style
  // would add a second visible row.
  gfx_line(0, 0, 4, 0);  // whole-screen viewport, solid, one pixel wide
  EXPECT_EQ(pixels_of_colour(COLOUR_WHITE).size(), 5u);
  EXPECT_EQ(count_in_rectangle(0, 0, 4, 0, COLOUR_WHITE), 5);

  gfx_restore_text_mode();
  EXPECT_FALSE(gfx_in_graphics_mode());
  EXPECT_EQ(gfx_pixel(0, 0), COLOUR_WHITE);  // the framebuffer survives

  gfx_set_adapter_present(false);
  gfx_detect(&driver, &mode);
  EXPECT_LT(driver, 0);
  gfx_set_adapter_present(true);
}

TEST_F(Graphics, LinesIncludeBothEndsWithOnePixelPerStep) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const std::vector<Case> cases = {
      {10, 10, 10, 10}, {10, 20, 90, 20}, {90, 20, 10, 20}, {30, 5, 30, 70},
      {0, 0, 50, 50},   {100, 100, 40, 70}, {200, 10, 210, 200}, {639, 479, 600, 470},
  };
  for (const Case& line : cases) {
    SCOPED_TRACE(testing::Message() << line.x1 << "," << line.y1 << " -> " << line.x2 << ","
                                    << line.y2);
    // Entering the mode wipes the previous case and restores white, so the counts below cover this
    // line alone.
    gfx_enter_mode(2);
    gfx_line(line.x1, line.y1, line.x2, line.y2);
    EXPECT_EQ(gfx_pixel(line.x1, line.y1), COLOUR_WHITE);
    EXPECT_EQ(gfx_pixel(line.x2, line.y2), COLOUR_WHITE);
    // The line advances one pixel per step along its longer axis. From (100,100) to (40,70) the
    // distances are 60 and 30, giving 60 steps and 61 pixels; the single point has no steps and
    // one pixel.
    size_t steps = std::max(std::abs(line.x2 - line.x1), std::abs(line.y2 - line.y1));
    std::vector<Point> drawn = pixels_of_colour(COLOUR_WHITE);
    EXPECT_EQ(drawn.size(), steps + 1);
    for (const Point& pixel : drawn) {
      EXPECT_GE(pixel.x, std::min(line.x1, line.x2));
      EXPECT_LE(pixel.x, std::max(line.x1, line.x2));
      EXPECT_GE(pixel.y, std::min(line.y1, line.y2));
      EXPECT_LE(pixel.y, std::max(line.y1, line.y2));
    }
  }
}

TEST_F(Graphics, DottedPatternStartsAtTheFirstPoint) {
  struct Case {
    int x1, y1, x2, y2;
    std::string expected;  // '#' drawn, '.' not, one character per step
  };
  // The pattern is two on, two off, counted in steps from the first point. The right-to-left case
  // tells this apart from a pattern tied to screen columns: x 19 and 18 must be drawn, although
  // counted from x 0 they would fall in a gap.
  const std::vector<Case> cases = {
      {0, 5, 19, 5, "##..##..##..##..##.."},
      {19, 6, 0, 6, "##..##..##..##..##.."},
      {7, 0, 7, 9, "##..##..##"},
      {0, 10, 9, 19, "##..##..##"},
  };
  for (const Case& line : cases) {
    SCOPED_TRACE(line.expected);
    gfx_enter_mode(2);
    gfx_set_line_style(LINE_DOTTED, LINE_NORMAL);
    gfx_line(line.x1, line.y1, line.x2, line.y2);
    int steps = static_cast<int>(line.expected.size());
    for (int step = 0; step < steps; ++step) {
      // The division is exact only because each axis either stays put or moves by steps - 1: in
      // the second case step 3 gives 19 + (-19 * 3) / 19 = 16. A new case must keep this relation
      // and have at least two characters.
      int x = line.x1 + (line.x2 - line.x1) * step / (steps - 1);
      int y = line.y1 + (line.y2 - line.y1) * step / (steps - 1);
      EXPECT_EQ(gfx_pixel(x, y) == COLOUR_WHITE, line.expected[step] == '#') << "step " << step;
    }
  }
}

TEST_F(Graphics, ThickLinesAreThreeParallelCopies) {
  struct Case {
    int x1, y1, x2, y2;
    int offset_x, offset_y;  // direction of the side copies
  };
  const std::vector<Case> cases = {
      {10, 50, 100, 50, 0, 1},
      {60, 10, 60, 90, 1, 0},
      {200, 200, 240, 220, 0, 1},  // flat enough: copies above and below
      {300, 100, 310, 160, 1, 0},  // steep: copies left and right
  };
  for (const Case& line : cases) {
    SCOPED_TRACE(testing::Message() << line.x1 << "," << line.y1 << " -> " << line.x2 << ","
                                    << line.y2);
    gfx_enter_mode(2);
    gfx_line(line.x1, line.y1, line.x2, line.y2);
    // The thin line is the reference, collected before the next mode change erases it.
    std::vector<Point> centre = pixels_of_colour(COLOUR_WHITE);
    gfx_enter_mode(2);
    gfx_set_line_style(LINE_SOLID, LINE_THICK);
    gfx_line(line.x1, line.y1, line.x2, line.y2);
    for (const Point& pixel : centre)
      for (int side = -1; side <= 1; ++side)
        EXPECT_EQ(gfx_pixel(pixel.x + side * line.offset_x, pixel.y + side * line.offset_y),
                  COLOUR_WHITE);
    // Copies shifted along the shorter axis do not overlap, so 91 thin pixels become 273 in the
    // first case. The cases must stay clear of the screen edges, where clipping would lower the
    // count.
    EXPECT_EQ(pixels_of_colour(COLOUR_WHITE).size(), 3 * centre.size());
  }
}

TEST_F(Graphics, MoveToAndLineToChainFromTheCurrentPosition) {
  gfx_move_to(10, 10);
  gfx_line_to(20, 10);
  gfx_line_to(20, 30);
  EXPECT_EQ(count_in_rectangle(10, 10, 20, 10, COLOUR_WHITE), 11);
  EXPECT_EQ(count_in_rectangle(20, 10, 20, 30, COLOUR_WHITE), 21);
  // The corner (20,10) lies on both segments but counts once here: 11 + 21 - 1 = 31.
  EXPECT_EQ(pixels_of_colour(COLOUR_WHITE).size(), 31u);
}

TEST_F(Graphics, BarFillsWithoutOutlineInAnyCornerOrder) {
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_fill(COLOUR_BLUE);
  gfx_bar(30, 40, 10, 20);
  EXPECT_EQ(count_in_rectangle(10, 20, 30, 40, COLOUR_BLUE), 21 * 21);
  EXPECT_EQ(pixels_of_colour(COLOUR_BLUE).size(), 21u * 21u);
  EXPECT_TRUE(pixels_of_colour(COLOUR_YELLOW).empty());
}

TEST_F(Graphics, Bar3dOutlineAndDepthEdge) {
  struct Probe {
    int x, y, colour;
  };
  struct Case {
    int depth;
    std::vector<Probe> probes;
    // The front face is 21 by 11, so its outline has 2 * 21 + 2 * 9 = 60 pixels. Depth 3 adds 3
    // for the upper left diagonal, 20 for the rest of the back's top edge, 10 for its right side,
    // and 2 for each right-hand diagonal, whose ends are already counted.
    size_t outline_pixels;
  };
  // Bar (100,100)-(120,110), outline yellow, fill blue.
  const std::vector<Case> cases = {
      {0,
       {{100, 100, COLOUR_YELLOW}, {120, 110, COLOUR_YELLOW}, {110, 100, COLOUR_YELLOW},
        {100, 105, COLOUR_YELLOW}, {101, 101, COLOUR_BLUE}, {119, 109, COLOUR_BLUE},
        {110, 99, COLOUR_BLACK}, {121, 105, COLOUR_BLACK}, {121, 99, COLOUR_BLACK}},
       60},
      {1,
       {{100, 100, COLOUR_YELLOW}, {101, 101, COLOUR_BLUE}, {100, 99, COLOUR_BLACK},
        {101, 99, COLOUR_YELLOW}, {121, 99, COLOUR_YELLOW}, {121, 109, COLOUR_YELLOW},
        {121, 105, COLOUR_YELLOW}, {121, 110, COLOUR_BLACK}, {122, 99, COLOUR_BLACK},
        {110, 98, COLOUR_BLACK}},
       60 + 21 + 10},  // row 99 from 101..121, column 121 from 100..109
      {3,
       {{102, 98, COLOUR_YELLOW}, {103, 97, COLOUR_YELLOW}, {123, 97, COLOUR_YELLOW},
        {122, 98, COLOUR_YELLOW}, {123, 107, COLOUR_YELLOW}, {122, 108, COLOUR_YELLOW},
        {123, 108, COLOUR_BLACK}, {102, 97, COLOUR_BLACK}},
       60 + 3 + 20 + 10 + 2 + 2},
  };
  for (const Case& bar : cases) {
    SCOPED_TRACE(bar.depth);
    gfx_enter_mode(2);
    gfx_set_colour(COLOUR_YELLOW);
    gfx_set_fill(COLOUR_BLUE);
    gfx_bar3d(100, 100, 120, 110, bar.depth);
    for (const Probe& probe : bar.probes)
      EXPECT_EQ(gfx_pixel(probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
    EXPECT_EQ(pixels_of_colour(COLOUR_YELLOW).size(), bar.outline_pixels);
    // The fill covers the inside of the front outline, x 101 to 119 and y 101 to 109. The same 171
    // pixels are expected at each depth, so the top and side faces stay unfilled.
    EXPECT_EQ(pixels_of_colour(COLOUR_BLUE).size(), 19u * 9u);
  }
}

TEST_F(Graphics, TextPlacementAlignmentAndSize) {
  struct Case {
    TextAlign align;
    int size, x;
    std::string text;
    // Alignment works on the full text width of 8 * size per character. Centred at 320, 35
    // characters are 280 wide and start at 320 - 140 = 180; right-aligned at 100, two characters
    // start at 100 - 16 = 84.
    int start;  // left edge of the first glyph cell
  };
  const std::string thirty_five(35, 'W');
  const std::vector<Case> cases = {
      {ALIGN_LEFT, 1, 10, "Abc", 10},
      {ALIGN_CENTRE, 1, 320, thirty_five, 180},  // spans 180..459
      {ALIGN_CENTRE, 1, 100, "abc", 88},
      {ALIGN_CENTRE, 2, 320, "abc", 296},
      {ALIGN_RIGHT, 1, 100, "AB", 84},  // ends at x 99
      {ALIGN_LEFT, 2, 40, "Hg", 40},
  };
  for (const Case& text : cases) {
    SCOPED_TRACE(text.text);
    gfx_enter_mode(2);
    gfx_set_colour(COLOUR_LIGHT_GREEN);
    gfx_set_text_align(text.align);
    gfx_set_text_size(text.size);
    gfx_text(text.x, 200, text.text.c_str());
    int advance = 8 * text.size;
    for (size_t index = 0; index < text.text.size(); ++index)
      expect_glyph_at(text.start + static_cast<int>(index) * advance, 200,
                      static_cast<uint8_t>(text.text[index]), text.size, COLOUR_LIGHT_GREEN);
    int end = text.start + advance * static_cast<int>(text.text.size()) - 1;
    for (const Point& pixel : pixels_of_colour(COLOUR_LIGHT_GREEN)) {
      EXPECT_GE(pixel.x, text.start);
      EXPECT_LE(pixel.x, end);
    }
  }
}

TEST_F(Graphics, TextDrawsUmlautsAndArrowsAsTheirGlyphs) {
  // The umlaut takes two bytes in UTF-8 but must fill one cell, so the arrows after it belong at x
  // 16 and 24 and not one cell further right.
  gfx_text(0, 0, "Bä\x18\x1B");
  expect_glyph_at(0, 0, 'B', 1, COLOUR_WHITE);
  expect_glyph_at(8, 0, 0x84, 1, COLOUR_WHITE);
  expect_glyph_at(16, 0, 0x18, 1, COLOUR_WHITE);
  expect_glyph_at(24, 0, 0x1B, 1, COLOUR_WHITE);
  EXPECT_EQ(count_in_rectangle(32, 0, 639, 7, COLOUR_WHITE), 0);
}

TEST(Cp437, ConvertsTheGermanLettersArrowsAndUnknowns) {
  struct Case {
    const char* utf8;
    std::string expected;
  };
  // A character without an equivalent becomes one question mark however many bytes it has, while
  // codes 0x18 to 0x1B pass through unchanged. One expected string is split in two because the hex
  // escape would otherwise take in the letter c after it.
  const std::vector<Case> cases = {
      {"Hallo 123", "Hallo 123"},
      {"ä", "\x84"}, {"ö", "\x94"}, {"ü", "\x81"}, {"Ä", "\x8E"},
      {"Ö", "\x99"}, {"Ü", "\x9A"}, {"ß", "\xE1"}, {"é", "\x82"},
      {"\x18\x19\x1A\x1B", "\x18\x19\x1A\x1B"},
      {"Rückwärts", "R\x81" "ckw\x84rts"},
      {"€5", "?5"},          // three-byte character
      {"a\xF0\x9F\x8E\xB5z", "a?z"},  // four-byte character
      {"x\xA9y", "x?y"},        // stray continuation byte
  };
  for (const Case& text : cases) {
    char out[64];
    gfx_to_cp437(text.utf8, out, sizeof out);
    EXPECT_EQ(std::string(out), text.expected) << text.utf8;
  }
  // Room for two characters and the terminator, so the output must stop after Gr.
  char short_out[3];
  gfx_to_cp437("Größe", short_out, sizeof short_out);
  EXPECT_EQ(std::string(short_out), "Gr");
}

TEST(Glyphs, GermanLettersAndArrowsHaveDistinctShapes) {
  // A glyph is eight bytes, one per pixel row, and two are the same only if all eight agree.
  auto same = [](uint8_t first, uint8_t second) {
    return std::equal(gfx_glyph(first), gfx_glyph(first) + 8, gfx_glyph(second));
  };
  EXPECT_FALSE(same(0x84, 'a'));
  EXPECT_FALSE(same(0x94, 'o'));
  EXPECT_FALSE(same(0x81, 'u'));
  EXPECT_FALSE(same(0xE1, 'B'));
  EXPECT_FALSE(same(0x18, 0x19));
  EXPECT_FALSE(same(0x1A, 0x1B));
  EXPECT_FALSE(same(0x18, ' '));
}

}  // namespace
