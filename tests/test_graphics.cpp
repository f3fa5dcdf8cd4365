// Pixel-exact behaviour of the graphics adapter that the screens rely on.
#include <gtest/gtest.h>
#include <png.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/graphics.h"

namespace {

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_set_adapter_present(true);
    gfx_enter_mode(2);
  }
};

struct Point {
  int x, y;
};

std::vector<Point> pixels_of_colour(int colour) {
  std::vector<Point> found;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      if (gfx_pixel(x, y) == colour) found.push_back({x, y});
  return found;
}

int count_in_rectangle(int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) count += gfx_pixel(x, y) == colour;
  return count;
}

// Every pixel of the glyph cell at (x,y): glyph bits in colour, the rest black.
void expect_glyph_at(int x, int y, uint8_t code, int size, int colour) {
  const uint8_t* rows = gfx_glyph(code);
  for (int row = 0; row < 8 * size; ++row)
    for (int column = 0; column < 8 * size; ++column) {
      bool set = rows[row / size] & (0x80 >> (column / size));
      ASSERT_EQ(gfx_pixel(x + column, y + row), set ? colour : COLOUR_BLACK)
          << "glyph " << int(code) << " at " << x << "," << y << " cell " << column << ","
          << row;
    }
}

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
    gfx_enter_mode(2);
    gfx_line(line.x1, line.y1, line.x2, line.y2);
    EXPECT_EQ(gfx_pixel(line.x1, line.y1), COLOUR_WHITE);
    EXPECT_EQ(gfx_pixel(line.x2, line.y2), COLOUR_WHITE);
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
    std::vector<Point> centre = pixels_of_colour(COLOUR_WHITE);
    gfx_enter_mode(2);
    gfx_set_line_style(LINE_SOLID, LINE_THICK);
    gfx_line(line.x1, line.y1, line.x2, line.y2);
    for (const Point& pixel : centre)
      for (int side = -1; side <= 1; ++side)
        EXPECT_EQ(gfx_pixel(pixel.x + side * line.offset_x, pixel.y + side * line.offset_y),
                  COLOUR_WHITE);
    EXPECT_EQ(pixels_of_colour(COLOUR_WHITE).size(), 3 * centre.size());
  }
}

TEST_F(Graphics, MoveToAndLineToChainFromTheCurrentPosition) {
  gfx_move_to(10, 10);
  gfx_line_to(20, 10);
  gfx_line_to(20, 30);
  EXPECT_EQ(count_in_rectangle(10, 10, 20, 10, COLOUR_WHITE), 11);
  EXPECT_EQ(count_in_rectangle(20, 10, 20, 30, COLOUR_WHITE), 21);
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
    EXPECT_EQ(pixels_of_colour(COLOUR_BLUE).size(), 19u * 9u);
  }
}

TEST_F(Graphics, TextPlacementAlignmentAndSize) {
  struct Case {
    TextAlign align;
    int size, x;
    std::string text;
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
  char short_out[3];
  gfx_to_cp437("Größe", short_out, sizeof short_out);
  EXPECT_EQ(std::string(short_out), "Gr");
}

TEST(Glyphs, GermanLettersAndArrowsHaveDistinctShapes) {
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

TEST_F(Graphics, SavedRectangleRestoresExactly) {
  for (int colour = 0; colour < 16; ++colour) {
    gfx_set_colour(colour);
    gfx_line(0, 300 + colour, 639, 260 + 3 * colour);
  }
  gfx_set_viewport(50, 40, 600, 470, true);
  const std::vector<uint8_t> before(gfx_framebuffer(), gfx_framebuffer() + SCREEN_WIDTH * SCREEN_HEIGHT);
  ASSERT_EQ(gfx_image_size(100, 200, 299, 279), 4u + 200u * 80u);
  std::vector<uint8_t> saved(gfx_image_size(100, 200, 299, 279));
  gfx_get_image(100, 200, 299, 279, saved.data());
  gfx_set_fill(COLOUR_MAGENTA);
  gfx_bar(90, 190, 310, 290);
  gfx_put_image(100, 200, saved.data());
  for (int y = 240; y <= 319; ++y)
    for (int x = 150; x <= 349; ++x)
      ASSERT_EQ(gfx_pixel(x, y), before[y * SCREEN_WIDTH + x]) << x << "," << y;
  EXPECT_EQ(gfx_pixel(140, 230), COLOUR_MAGENTA);  // outside the saved rectangle
}

TEST_F(Graphics, PutImageIsClippedAtTheScreenEdge) {
  gfx_set_fill(COLOUR_RED);
  gfx_bar(0, 0, 19, 19);
  std::vector<uint8_t> saved(gfx_image_size(0, 0, 19, 19));
  gfx_get_image(0, 0, 19, 19, saved.data());
  gfx_put_image(630, 470, saved.data());
  gfx_put_image(-10, 470, saved.data());
  EXPECT_EQ(count_in_rectangle(630, 470, 639, 479, COLOUR_RED), 100);
  EXPECT_EQ(count_in_rectangle(0, 470, 9, 479, COLOUR_RED), 100);
  EXPECT_EQ(pixels_of_colour(COLOUR_RED).size(), 400u + 100u + 100u);
}

TEST_F(Graphics, ViewportOffsetsClipsAndClears) {
  gfx_set_fill(COLOUR_GREEN);
  gfx_bar(0, 0, 639, 479);
  gfx_set_viewport(100, 50, 200, 150, true);
  gfx_set_fill(COLOUR_CYAN);
  gfx_bar(-5, -5, 10, 10);
  EXPECT_EQ(count_in_rectangle(100, 50, 110, 60, COLOUR_CYAN), 11 * 11);
  EXPECT_EQ(pixels_of_colour(COLOUR_CYAN).size(), 11u * 11u);
  gfx_set_colour(COLOUR_RED);
  gfx_line(0, 20, 300, 20);
  EXPECT_EQ(count_in_rectangle(100, 70, 200, 70, COLOUR_RED), 101);
  EXPECT_EQ(gfx_pixel(201, 70), COLOUR_GREEN);

  gfx_clear_viewport();
  EXPECT_EQ(count_in_rectangle(100, 50, 200, 150, COLOUR_BLACK), 101 * 101);
  EXPECT_EQ(pixels_of_colour(COLOUR_BLACK).size(), 101u * 101u);

  gfx_set_viewport(100, 50, 200, 150, false);
  gfx_bar(-5, -5, 0, 0);
  EXPECT_EQ(count_in_rectangle(95, 45, 100, 50, COLOUR_CYAN), 36);
}

TEST_F(Graphics, DrawingOffTheScreenIsClipped) {
  gfx_set_line_style(LINE_SOLID, LINE_THICK);
  gfx_line(-100, -100, 800, 700);
  gfx_line(-5000, 0, 5000, 0);
  gfx_line(639, -10, 639, 490);
  gfx_bar(-10, -10, 5, 5);
  gfx_bar3d(600, -5, 700, 10, 1);
  gfx_set_text_size(2);
  gfx_text(630, 470, "XYZ");
  gfx_set_text_align(ALIGN_RIGHT);
  gfx_text(5, -3, "Links");
  std::vector<uint8_t> saved(gfx_image_size(-20, -20, 20, 20));
  gfx_get_image(-20, -20, 20, 20, saved.data());
  gfx_put_image(-20, -20, saved.data());
  EXPECT_EQ(gfx_pixel(0, 0), COLOUR_WHITE);
  EXPECT_EQ(gfx_pixel(639, 479), COLOUR_WHITE);
  EXPECT_EQ(gfx_pixel(639, 200), COLOUR_WHITE);
  EXPECT_EQ(gfx_pixel(-1, 5), 0);
}

TEST_F(Graphics, GenerationMovesOnlyWithDrawing) {
  uint64_t start = gfx_generation();
  gfx_set_colour(COLOUR_RED);
  gfx_set_viewport(0, 0, 100, 100, true);
  gfx_move_to(5, 5);
  EXPECT_EQ(gfx_generation(), start);
  struct Step {
    const char* name;
    void (*draw)();
  };
  const std::vector<Step> steps = {
      {"line", [] { gfx_line(0, 0, 5, 5); }},
      {"line_to", [] { gfx_line_to(9, 9); }},
      {"bar", [] { gfx_bar(0, 0, 5, 5); }},
      {"bar3d", [] { gfx_bar3d(10, 10, 20, 20, 1); }},
      {"text", [] { gfx_text(0, 30, "x"); }},
      {"clear", [] { gfx_clear_viewport(); }},
      {"put", [] {
         static uint8_t image[4 + 1] = {1, 0, 1, 0, COLOUR_RED};
         gfx_put_image(3, 3, image);
       }},
      {"mode", [] { gfx_enter_mode(2); }},
  };
  for (const Step& step : steps) {
    uint64_t before = gfx_generation();
    step.draw();
    EXPECT_GT(gfx_generation(), before) << step.name;
  }
}

struct RgbImage {
  bool ok = false;
  unsigned width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

RgbImage read_png(const std::string& path) {
  RgbImage result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
  image.format = PNG_FORMAT_RGB;
  result.pixels.resize(PNG_IMAGE_SIZE(image));
  result.ok = png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) != 0;
  result.width = image.width;
  result.height = image.height;
  return result;
}

TEST_F(Graphics, PngHoldsThePaletteColours) {
  const uint8_t expected[16][3] = {
      {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
      {170, 0, 0},    {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
      {85, 85, 85},   {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
      {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  for (int colour = 0; colour < 16; ++colour) {
    gfx_set_fill(colour);
    gfx_bar(colour * 40, 0, colour * 40 + 39, 479);
  }
  std::string path = testing::TempDir() + "tonquirl_graphics_snapshot.png";
  ASSERT_TRUE(gfx_write_png(path.c_str()));
  RgbImage image = read_png(path);
  std::remove(path.c_str());
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(image.width, 640u);
  ASSERT_EQ(image.height, 480u);
  for (int colour = 0; colour < 16; ++colour) {
    for (int y : {0, 479}) {
      int x = colour * 40 + (y == 0 ? 0 : 39);
      const uint8_t* rgb = &image.pixels[(static_cast<size_t>(y) * 640 + x) * 3];
      EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3),
                std::vector<uint8_t>(expected[colour], expected[colour] + 3))
          << "colour " << colour << " at " << x << "," << y;
    }
  }
  EXPECT_FALSE(gfx_write_png("/nonexistent-directory/snapshot.png"));
}

}  // namespace
