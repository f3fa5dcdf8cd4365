// The help window driven by scripted clicks; what it shows while open is read
// back from the script's snapshots.
#include "screen/help_screen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/mouse.h"
#include "screen/help_pages.h"
#include "screen_snapshot.h"
#include "test_support.h"

namespace {

#define ENDE "click 140 325\n"
#define WEITER "click 200 325\n"
// The first poll opens page 1 whatever it says; a plain move lets the
// clicks after it count.
#define OPEN "move 0 0\n"

void script_ran_out(CloseKind) {
  std::fprintf(stderr, "the script ended while the help window was still open\n");
  std::abort();
}

int page_count() { return static_cast<int>(help_pages().size()); }

// The lines the window has always opened with, as they were drawn before
// the pages came from a table.
bool shows_the_opening_lines(const uint8_t* screen) {
  const char* const lines[] = {
      "         Tonquirl Funktionsübersicht         ",     "Ausschnitt wählen :                              ",
      "In der oberen Bildschirmhälfte mit der linken    ", "Maustaste den Anfang und der rechten Maustaste   ",
      "das Ende setzen. Feineinstellung können Sie mit  ", "den Pfeilen bei MARKE 1 und MARKE 2 vornehmen.   ",
      "                                                 ",
  };
  for (int line = 0; line < 7; ++line)
    if (!shows_text(screen, 124, 160 + 10 * line, lines[line], line == 1 ? COLOUR_YELLOW : COLOUR_LIGHT_GREY,
                    COLOUR_DARK_GREY))
      return false;
  return true;
}

// Every line of the page in its colour on the dark grey, and nothing below
// the last one: no line of the page before stays behind.
bool shows_page(const uint8_t* screen, int page) {
  const HelpPage lines = help_pages()[page - 1];
  for (int line = 0; line < HELP_LINES_PER_PAGE; ++line) {
    const int y = 160 + 10 * line;
    const bool drawn =
        line < static_cast<int>(lines.size())
            ? shows_text(screen, 124, y, lines[line].text,
                         lines[line].kind == HELP_HEADING ? COLOUR_YELLOW : COLOUR_LIGHT_GREY, COLOUR_DARK_GREY)
            : area_is(screen, 121, y, 519, y + 7, COLOUR_DARK_GREY);
    if (!drawn) return false;
  }
  return true;
}

std::string weiter_times(int count) {
  std::string clicks;
  for (int press = 0; press < count; ++press) clicks += WEITER;
  return clicks;
}

// The lines are drawn as code page 437 from UTF-8: a character the font
// lacks would show as "?" and a line of another width would break the
// block or run past the text area (x 121..519, y 157..316).
TEST(HelpPages, EveryLineFillsTheTextAreaExactly) {
  static_assert(124 + 8 * HELP_LINE_LENGTH - 1 <= 519 && 160 + 10 * (HELP_LINES_PER_PAGE - 1) + 7 <= 316);
  ASSERT_GE(page_count(), 2);
  for (int page = 1; page <= page_count(); ++page) {
    const HelpPage lines = help_pages()[page - 1];
    EXPECT_GE(lines.size(), 1u) << "page " << page;
    EXPECT_LE(lines.size(), size_t(HELP_LINES_PER_PAGE)) << "page " << page;
    for (const HelpLine& line : lines) {
      SCOPED_TRACE(testing::Message() << "page " << page << ": \"" << line.text << "\"");
      char drawn[4 * HELP_LINE_LENGTH];
      gfx_to_cp437(line.text, drawn, sizeof drawn);
      EXPECT_EQ(std::strlen(drawn), size_t(HELP_LINE_LENGTH));
      EXPECT_EQ(std::count(drawn, drawn + std::strlen(drawn), '?'),
                std::count(line.text, line.text + std::strlen(line.text), '?'));
    }
  }
}

TEST(HelpPages, NameEveryKey) {
  std::string all;
  for (const HelpPage& page : help_pages())
    for (const HelpLine& line : page) all += std::string(line.text) + "\n";
  for (const char* key :
       {"Strg+Z",           "Strg+Y", "Strg+Umschalt+Z", "Leertaste", "Esc",   "Eingabe",           "Pfeiltasten",
        "Bild auf/ab",      "F1 ",    "Strg+O",          "Strg+S",    "F11",   "Alt+Eingabe",       "Mausrad",
        "Umschalt+Mausrad", "Pos1",   "Ende ",           "Plus",      "Minus", "Pfeil links/rechts"})
    EXPECT_NE(all.find(key), std::string::npos) << key;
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
  void TearDown() override { mouse_set_close_handler(nullptr); }
  std::string snap_path() { return scratch.path + "/help.png"; }
  ScratchFolder scratch;
};

TEST_F(HelpScreenTest, ShowsThePagesInTurnAndRestoresTheScreen) {
  struct Case {
    const char* what;
    const char* before_snap;
    int page;  // shown at the snapshot
  };
  std::vector<Case> cases = {
      {"page 1 at once", OPEN, 1},
      {"a press at opening only opens", ENDE, 1},
      {"WEITER at its corner", OPEN "click 172 317\n", 2},
      {"WEITER just outside", OPEN "click 229 320\n", 1},
      {"held WEITER acts once", OPEN "press 200 325 1\nidle 3\nmove 210 326\nrelease\n", 2},
      {"right button on WEITER", OPEN "press 200 325 2\nrelease\n", 1},
      {"ENDE's frame", OPEN "click 125 320\n", 1},
      {"above ENDE's hit area", OPEN "click 130 317\n", 1},
      {"right button on ENDE", OPEN "press 140 325 2\nrelease\n", 1},
      {"both buttons on ENDE", OPEN WEITER "press 140 325 3\nrelease\n", 2},
  };
  // WEITER turns to every page in turn, and from the last to the first.
  std::vector<std::string> turns;
  for (int presses = 1; presses <= page_count(); ++presses) turns.push_back(OPEN + weiter_times(presses));
  for (int presses = 1; presses <= page_count(); ++presses)
    cases.push_back({"WEITER", turns[presses - 1].c_str(), presses % page_count() + 1});
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.what << ", page " << test.page);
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
    EXPECT_TRUE(shows_page(screen.data(), test.page));
    EXPECT_EQ(shows_the_opening_lines(screen.data()), test.page == 1);
    std::remove(snap_path().c_str());
  }
}

// Esc closes the window on any page; a snapshot after it is never taken
// while the window is open.
TEST_F(HelpScreenTest, EscClosesOnEveryPage) {
  for (int page = 1; page <= page_count(); ++page) {
    SCOPED_TRACE(testing::Message() << "page " << page);
    std::vector<uint8_t> before(gfx_framebuffer(), gfx_framebuffer() + SCREEN_WIDTH * SCREEN_HEIGHT);
    const std::string script = OPEN + weiter_times(page - 1) + "key escape\nidle 1\nsnap " + snap_path() + "\n" ENDE;
    headless_load_script_text(script.c_str());
    help_screen();

    EXPECT_EQ(0, std::memcmp(before.data(), gfx_framebuffer(), before.size()));
    EXPECT_TRUE(read_snapshot(snap_path()).empty()) << "the window stayed open after Esc";
    std::remove(snap_path().c_str());
  }
}

}  // namespace
