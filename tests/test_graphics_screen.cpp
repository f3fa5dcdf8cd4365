// Saved rectangles, viewports, clipping, change tracking and PNG snapshots.
#include <gtest/gtest.h>
#include <png.h>
#include <cstdio>
#include <string>
#include <vector>
#include "graphics_test_support.h"
#include "platform/graphics.h"
#include "platform/screen_image.h"

namespace {

using namespace graphics_test;

TEST_F(Graphics, SavedRectangleRestoresExactly) {
  for (int colour = 0; colour < 16; ++colour) {
    // Lines of different slopes and colours give the area uneven content, so an image put back
    // shifted or with its rows mixed up would show.
    gfx_set_colour(colour);
    gfx_line(0, 300 + colour, 639, 260 + 3 * colour);
  }
  gfx_set_viewport(50, 40, 600, 470, true);
  // A copy, because the framebuffer itself changes with the drawing that follows.
  const std::vector<uint8_t> before(gfx_framebuffer(), gfx_framebuffer() + SCREEN_WIDTH * SCREEN_HEIGHT);
  // Four header bytes and one byte per pixel: 100 to 299 is 200 columns, 200 to 279 is 80 rows.
  ASSERT_EQ(gfx_image_size(100, 200, 299, 279), 4u + 200u * 80u);
  std::vector<uint8_t> saved(gfx_image_size(100, 200, 299, 279));
  gfx_get_image(100, 200, 299, 279, saved.data());
  gfx_set_fill(COLOUR_MAGENTA);
  gfx_bar(90, 190, 310, 290);
  gfx_put_image(100, 200, saved.data());
  // gfx_pixel takes screen coordinates, and the viewport origin (50,40) puts the saved corner
  // (100,200) at (150,240).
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
  // Only 10 of the 20 columns and 10 of the 20 rows fit on the screen in each corner.
  EXPECT_EQ(count_in_rectangle(630, 470, 639, 479, COLOUR_RED), 100);
  EXPECT_EQ(count_in_rectangle(0, 470, 9, 479, COLOUR_RED), 100);
  EXPECT_EQ(pixels_of_colour(COLOUR_RED).size(), 400u + 100u + 100u);
}

TEST_F(Graphics, ViewportOffsetsClipsAndClears) {
  gfx_set_fill(COLOUR_GREEN);
  gfx_bar(0, 0, 639, 479);
  gfx_set_viewport(100, 50, 200, 150, true);
  gfx_set_fill(COLOUR_CYAN);
  // From -5 to 10 is 16 pixels, of which the clip at the viewport's edge leaves 0 to 10, or 11
  // each way.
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
  // Without clipping the offset still applies but the bar may leave the viewport: -5 to 0 lands on
  // x 95 to 100 and y 45 to 50, 36 pixels in the cyan still set.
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
  // This probe and the next lie on the vertical line at x 639, which enters above the screen and
  // leaves below it.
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
         // A hand-built image: four header bytes giving one by one pixel, low bytes first, then
         // the pixel itself.
         static uint8_t image[4 + 1] = {1, 0, 1, 0, COLOUR_RED};
         gfx_put_image(3, 3, image);
       }},
      {"mode", [] { gfx_enter_mode(2); }},
  };
  for (const Step& step : steps) {
    uint64_t before = gfx_generation();
    step.draw();
    // Only growth is checked, so a call may advance the counter by more than one.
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
  // PNG_IMAGE_SIZE depends on the format, so the format must be set first; RGB gives three bytes
  // per pixel.
  result.pixels.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 tells libpng that the rows are packed without padding, which the index
  // arithmetic in the palette test relies on.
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
  ASSERT_TRUE(screen_write_png(path.c_str()));
  RgbImage image = read_png(path);
  // Removed before the checks on its content, so a failed one leaves no file behind.
  std::remove(path.c_str());
  ASSERT_TRUE(image.ok);
  ASSERT_EQ(image.width, 640u);
  ASSERT_EQ(image.height, 480u);
  for (int colour = 0; colour < 16; ++colour) {
    for (int y : {0, 479}) {
      // Probes the bar's top left and bottom right corners: colour 2 is read at (80,0) and
      // (119,479).
      int x = colour * 40 + (y == 0 ? 0 : 39);
      const uint8_t* rgb = &image.pixels[(static_cast<size_t>(y) * 640 + x) * 3];
      EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3),
                std::vector<uint8_t>(expected[colour], expected[colour] + 3))
          << "colour " << colour << " at " << x << "," << y;
    }
  }
  EXPECT_FALSE(screen_write_png("/nonexistent-directory/snapshot.png"));
}

}  // namespace
