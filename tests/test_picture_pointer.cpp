// The host pointer over a window larger than the picture: where the picture
// stands, and which presses, drags and releases reach the program.
#include <gtest/gtest.h>

#include <vector>

#include "platform/mouse.h"
#include "platform/picture_pointer.h"

namespace {

// A window size in host pixels and the layout it must give, with `expected` in the order scale,
// left, top.
struct LayoutCase {
  int width, height;
  PictureLayout expected;
};

// The scale is the largest whole number at which 640x480 fits both ways, but at least 1, and half
// of what is left over goes before the picture. At 1919x1440 the height would allow 3, but 3 * 640
// = 1920 is one pixel too wide, so the scale is 2, with left (1919 - 1280) / 2 = 319 and top (1440
// - 960) / 2 = 240. An odd remainder loses its half: 1301 gives 21 / 2 = 10.
TEST(PicturePointer, PictureStandsCentredAtTheLargestWholeScale) {
  const std::vector<LayoutCase> cases = {
      {1280, 960, {2, 0, 0}},    {1600, 1200, {2, 160, 120}}, {1301, 977, {2, 10, 8}},
      {640, 480, {1, 0, 0}},     {700, 900, {1, 30, 210}},    {1700, 700, {1, 530, 110}},
      {1920, 1440, {3, 0, 0}},   {1919, 1440, {2, 319, 240}},
      // Smaller than the picture (a window manager that ignores the minimum): cropped, centred.
      {500, 400, {1, -70, -40}},
  };
  for (const LayoutCase& item : cases) {
    SCOPED_TRACE(testing::Message() << item.width << "x" << item.height);
    const PictureLayout layout = picture_layout(item.width, item.height);
    EXPECT_EQ(layout.scale, item.expected.scale);
    EXPECT_EQ(layout.left, item.expected.left);
    EXPECT_EQ(layout.top, item.expected.top);
  }
}

enum Kind { MOVE, PRESS, RELEASE, LEAVE };

// One event and the whole pointer state expected after it. The state carries over from step to
// step, so a row can be read only together with those before it.
struct Step {
  Kind kind;
  // In window pixels, margins included; a LEAVE does not use them.
  int window_x, window_y;
  uint16_t button;
  // What follows.
  bool changed;
  // The buttons the program sees as held, which is not always what the hand holds: a press in the
  // margin leaves this at 0.
  uint16_t buttons;
  // In picture pixels, 0 to 639 and 0 to 479: at scale 2 with the corner at (160, 120), window
  // (800, 600) becomes (320, 240). Outside the picture they keep their last value, unless a held
  // button drags them along the edge.
  int x, y;
  bool drawn;
};

struct PointerCase {
  const char* name;
  std::vector<Step> steps;
};

// A 1600x1200 window: the picture at scale 2 from (160, 120) to (1439, 1079),
// margins of 160 left and right, 120 above and below.
TEST(PicturePointer, MarginsNeverReachTheProgramAndReleasesAlwaysDo) {
  const PictureLayout layout = picture_layout(1600, 1200);
  const std::vector<PointerCase> cases = {
      {"a click in each margin is ignored",
       {{MOVE, 800, 600, 0, false, 0, 320, 240, true},
        {PRESS, 100, 600, MOUSE_LEFT, false, 0, 320, 240, false},
        {RELEASE, 100, 600, MOUSE_LEFT, false, 0, 320, 240, false},
        {PRESS, 1500, 600, MOUSE_RIGHT, false, 0, 320, 240, false},
        {PRESS, 800, 50, MOUSE_LEFT, false, 0, 320, 240, false},
        {PRESS, 800, 1150, MOUSE_LEFT, false, 0, 320, 240, false}}},
      {"the picture's first and last pixels are inside, their neighbours not",
       {{PRESS, 159, 600, MOUSE_LEFT, false, 0, 0, 0, false},
        {PRESS, 160, 119, MOUSE_LEFT, false, 0, 0, 0, false},
        {PRESS, 160, 120, MOUSE_LEFT, true, MOUSE_LEFT, 0, 0, true},
        {RELEASE, 160, 120, MOUSE_LEFT, true, 0, 0, 0, true},
        {PRESS, 1440, 1079, MOUSE_LEFT, false, 0, 0, 0, false},
        {PRESS, 1439, 1080, MOUSE_LEFT, false, 0, 0, 0, false},
        {PRESS, 1439, 1079, MOUSE_LEFT, true, MOUSE_LEFT, 639, 479, true}}},
      {"a drag out of the picture stops at its edge; the release outside is taken",
       {{PRESS, 800, 600, MOUSE_LEFT, true, MOUSE_LEFT, 320, 240, true},
        {MOVE, 1500, 600, 0, false, MOUSE_LEFT, 639, 240, true},
        {MOVE, 1590, 10, 0, false, MOUSE_LEFT, 639, 0, true},
        {PRESS, 1590, 10, MOUSE_RIGHT, false, MOUSE_LEFT, 639, 0, true},
        {RELEASE, 1590, 10, MOUSE_LEFT, true, 0, 639, 0, false},
        {MOVE, 10, 1190, 0, false, 0, 639, 0, false}}},
      {"a press from the margin stays unseen over the picture",
       {{PRESS, 100, 100, MOUSE_LEFT, false, 0, 0, 0, false},
        {MOVE, 400, 300, 0, false, 0, 120, 90, true},
        {RELEASE, 400, 300, MOUSE_LEFT, false, 0, 120, 90, true}}},
      {"leaving the window hides our pointer unless a drag holds it",
       {{MOVE, 800, 600, 0, false, 0, 320, 240, true},
        {LEAVE, 0, 0, 0, false, 0, 320, 240, false},
        {PRESS, 800, 600, MOUSE_RIGHT, true, MOUSE_RIGHT, 320, 240, true},
        {LEAVE, 0, 0, 0, false, MOUSE_RIGHT, 320, 240, true}}},
      {"other buttons do nothing",
       {{PRESS, 800, 600, 0, false, 0, 320, 240, true}}},
  };
  for (const PointerCase& item : cases) {
    // A new pointer for each case, at (0, 0) with no button held, which the cases opening with a
    // margin press rely on.
    PicturePointer pointer;
    for (size_t index = 0; index < item.steps.size(); ++index) {
      SCOPED_TRACE(testing::Message() << item.name << ", step " << index);
      const Step& step = item.steps[index];
      // Stays false for MOVE and LEAVE, whose calls give no result to compare, so their rows must
      // say false.
      bool changed = false;
      switch (step.kind) {
        case MOVE: pointer_moved(&pointer, layout, step.window_x, step.window_y); break;
        case PRESS: changed = pointer_pressed(&pointer, layout, step.window_x, step.window_y, step.button); break;
        case RELEASE: changed = pointer_released(&pointer, layout, step.window_x, step.window_y, step.button); break;
        case LEAVE: pointer_left(&pointer); break;
      }
      EXPECT_EQ(changed, step.changed);
      EXPECT_EQ(pointer.buttons, step.buttons);
      EXPECT_EQ(pointer.x, step.x);
      EXPECT_EQ(pointer.y, step.y);
      EXPECT_EQ(pointer_drawn(pointer), step.drawn);
    }
  }
}

}  // namespace
