// The help window driven by scripted clicks; what it shows while open is read
// back from the script's snapshots.
#include "screen/help_screen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/mouse.h"
#include "screen_snapshot.h"
#include "test_support.h"

namespace {

#define ENDE "click 140 325\n"
#define WEITER "click 200 325\n"
// The first poll opens page 1 whatever it says; a plain move lets the
// clicks after it count.
#define OPEN "move 0 0\n"

void script_ran_out() {
  std::fprintf(stderr, "the script ended while the help window was still open\n");
  std::abort();
}

bool shows_page_one(const uint8_t* screen) {
  return shows_text(screen, 124, 160, "         Tonquirl Funktionsübersicht         ", COLOUR_LIGHT_GREY,
                    COLOUR_DARK_GREY) &&
         shows_text(screen, 124, 170, "Ausschnitt wählen :                              ", COLOUR_YELLOW,
                    COLOUR_DARK_GREY) &&
         shows_text(screen, 124, 260, "p.s. Hören kann man mit rechter Maustaste ab-    ", COLOUR_LIGHT_GREY,
                    COLOUR_DARK_GREY) &&
         shows_text(screen, 124, 300, "Text  Seite 1  Seite 1 K M Seite 1  Seite 1  Ende", COLOUR_LIGHT_GREY,
                    COLOUR_DARK_GREY);
}

bool shows_page_two(const uint8_t* screen) {
  for (int y = 160; y <= 300; y += 10)
    if (!shows_text(screen, 124, y, "Text  Seite 2  Seite 2 K M Seite 2  Seite 2  Ende", COLOUR_LIGHT_GREY,
                    COLOUR_DARK_GREY))
      return false;
  return true;
}

class HelpScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    gfx_enter_mode(2);
    paint_test_pattern();
    mouse_reset();
    mouse_show();
    mouse_set_close_handler(script_ran_out);
  }
  void TearDown() override {
    mouse_set_close_handler(nullptr);
  }
  std::string snap_path() { return scratch.path + "/help.png"; }
  ScratchFolder scratch;
};

TEST_F(HelpScreenTest, ShowsThePagesInTurnAndRestoresTheScreen) {
  struct Case {
    const char* what;
    const char* before_snap;
    int page;  // shown at the snapshot
  };
  const std::vector<Case> cases = {
      {"page 1 at once", OPEN, 1},
      {"a press at opening only opens", ENDE, 1},
      {"WEITER", OPEN WEITER, 2},
      {"WEITER twice", OPEN WEITER WEITER, 1},
      {"WEITER three times", OPEN WEITER WEITER WEITER, 2},
      {"WEITER at its corner", OPEN "click 172 317\n", 2},
      {"WEITER just outside", OPEN "click 229 320\n", 1},
      {"held WEITER acts once", OPEN "press 200 325 1\nidle 3\nmove 210 326\nrelease\n", 2},
      {"right button on WEITER", OPEN "press 200 325 2\nrelease\n", 1},
      {"ENDE's frame", OPEN "click 125 320\n", 1},
      {"above ENDE's hit area", OPEN "click 130 317\n", 1},
      {"right button on ENDE", OPEN "press 140 325 2\nrelease\n", 1},
      {"both buttons on ENDE", OPEN WEITER "press 140 325 3\nrelease\n", 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    std::vector<uint8_t> before(gfx_framebuffer(), gfx_framebuffer() + SCREEN_WIDTH * SCREEN_HEIGHT);
    std::string script = std::string(test.before_snap) + "snap " + snap_path() + "\n" ENDE;
    headless_load_script_text(script.c_str());
    help_screen();

    EXPECT_EQ(0, std::memcmp(before.data(), gfx_framebuffer(), before.size()));
    EXPECT_TRUE(mouse_visible());
    std::vector<uint8_t> screen = read_snapshot(snap_path());
    ASSERT_FALSE(screen.empty());
    EXPECT_TRUE(shows_text(screen.data(), 300, 145, "HILFE", COLOUR_YELLOW, COLOUR_DARK_GREY));
    EXPECT_TRUE(shows_text(screen.data(), 130, 321, "ENDE", COLOUR_YELLOW, COLOUR_RED));
    EXPECT_TRUE(shows_text(screen.data(), 178, 321, "WEITER", COLOUR_YELLOW, COLOUR_BLUE));
    EXPECT_EQ(shows_page_one(screen.data()), test.page == 1);
    EXPECT_EQ(shows_page_two(screen.data()), test.page == 2);
    std::remove(snap_path().c_str());
  }
}

}  // namespace
