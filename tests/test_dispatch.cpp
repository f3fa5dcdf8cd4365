/*
 * Feeds mouse polls, each a button mask and a position, to the panel's control table and checks
 * which controls answer and what they change. The fixture resets the shared editor state, the
 * mouse and the quit flag and redraws the main screen, so every test starts from the same panel.
 * Some tests click through offer_to_panel and then compare the panel values with the text or
 * pixels on screen. The others call controls_matching, which changes nothing and reports the hits
 * for one position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "formats/format_table.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "screen/main_screen.h"
#include "screen_test_support.h"
#include "shell/dispatch.h"

namespace {

// Markers are tested too, unlike in offer_to_panel, so an empty result also proves that no marker
// answers the position.
std::vector<Control> controls_matching(uint16_t buttons, int x, int y) {
  std::vector<Control> controls;
  for (int control = 0; control < CONTROL_COUNT; ++control)
    if (control_matches(static_cast<Control>(control), buttons, x, y))
      controls.push_back(static_cast<Control>(control));
  return controls;
}

// Offers a poll to every control but the two markers, as one pass does.
void offer_to_panel(uint16_t buttons, int x, int y) {
  // The loop goes on after a control has accepted, so two overlapping controls would both act on
  // one poll.
  for (int control = 0; control < CONTROL_COUNT; ++control)
    if (CONTROLS[control].kind != CONTROL_MARKER && control_offer(static_cast<Control>(control), buttons, x, y))
      screen_refresh();
}

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    editor_state_reset();
    gfx_set_adapter_present(true);
    mouse_reset();
    draw_main_screen_as_started();
    // The flag is global and would stay set after the ENDE test, which could then pass without its
    // click.
    quit_requested = false;
  }
};

TEST_F(Dispatch, HallToggleTwiceAndBack) {
  offer_to_panel(1, 110, 368);
  EXPECT_EQ(editor.panel.scope[CONTROL_HALL], 1);
  EXPECT_TRUE(text_drawn_at(10, 379, "   File", COLOUR_YELLOW));
  offer_to_panel(1, 110, 368);  // already "   File": nothing
  EXPECT_EQ(editor.panel.scope[CONTROL_HALL], 1);
  offer_to_panel(1, 110, 380);
  EXPECT_EQ(editor.panel.scope[CONTROL_HALL], 0);
  EXPECT_TRUE(text_drawn_at(6, 379, " Ausschnitt", COLOUR_YELLOW));
}

TEST_F(Dispatch, FormatTogglesWriteTheirTexts) {
  offer_to_panel(1, 590, 425);
  EXPECT_EQ(editor.panel.format_load, 1);
  EXPECT_TRUE(text_drawn_at(486, 439, "ATARI ST.SAM", COLOUR_YELLOW));
  offer_to_panel(1, 590, 470);  // save format lower square while 0: nothing
  EXPECT_EQ(editor.panel.format_save, 0);
  offer_to_panel(1, 590, 440);
  EXPECT_EQ(editor.panel.format_load, 0);
  EXPECT_TRUE(text_drawn_at(486, 439, "   PC.VOC", COLOUR_YELLOW));
}

// Both corners of the field belong to it. The pixels go row by row, so two results of the same
// field can be compared directly.
std::vector<uint8_t> field_pixels(const ValueField& field) {
  std::vector<uint8_t> pixels;
  for (int y = field.y1; y <= field.y2; ++y)
    for (int x = field.x1; x <= field.x2; ++x) pixels.push_back(static_cast<uint8_t>(gfx_pixel(x, y)));
  return pixels;
}

// Up steps through every row of the format table and stops at the last,
// down steps back and stops at the first; a field drawn on the way back
// is the field drawn on the way there.
TEST_F(Dispatch, FormatTogglesStepThroughEveryFormat) {
  const struct {
    const char* what;
    uint8_t PanelState::*flag;
    Control control;
    int y;  // of the upper square
    std::vector<const char*> texts;
  } toggles[] = {
      {"File Laden",
       &PanelState::format_load,
       CONTROL_LOAD,
       425,
       {"   PC.VOC", "ATARI ST.SAM", "WAV/FLAC/MP3", "   PC.RAW", "  MIKROFON"}},
      {"Speichern",
       &PanelState::format_save,
       CONTROL_SAVE,
       455,
       {"   PC.VOC", "ATARI ST.SAM", "   PC.WAV", "   PC.RAW", "  AMIGA.IFF"}},
  };
  for (const auto& toggle : toggles) {
    SCOPED_TRACE(toggle.what);
    const ValueField& field = panel_field(toggle.control);
    std::vector<std::vector<uint8_t>> drawn = {field_pixels(field)};  // by state
    // Runs one click past the last row: with five texts, state 5 expects min(5, 4) = 4, which
    // shows that the toggle stops there and does not wrap.
    for (size_t state = 1; state <= toggle.texts.size(); ++state) {
      offer_to_panel(1, 590, toggle.y);
      const size_t expected = std::min(state, toggle.texts.size() - 1);
      EXPECT_EQ(editor.panel.*toggle.flag, expected);
      EXPECT_TRUE(text_drawn_at(field.text_x, field.text_y, toggle.texts[expected], COLOUR_YELLOW));
      // The extra click is not stored, so drawn keeps one entry per state and its index is the
      // state.
      if (state < toggle.texts.size()) drawn.push_back(field_pixels(field));
    }
    // The test compares before it subtracts: from 4 the body sees 3, 2, 1 and 0, and the unsigned
    // counter never wraps inside it.
    for (size_t state = toggle.texts.size() - 1; state-- > 0;) {
      // The lower square lies 15 pixels below the upper one, so 425 becomes 440 and 455 becomes
      // 470.
      offer_to_panel(1, 590, toggle.y + 15);
      EXPECT_EQ(editor.panel.*toggle.flag, state);
      EXPECT_TRUE(text_drawn_at(field.text_x, field.text_y, toggle.texts[state], COLOUR_YELLOW));
      EXPECT_EQ(field_pixels(field), drawn[state]);
    }
    offer_to_panel(1, 590, toggle.y + 15);
    EXPECT_EQ(editor.panel.*toggle.flag, 0);
  }
}

TEST_F(Dispatch, SpinnersStopAtTheirLimits) {
  offer_to_panel(1, 350, 440);  // Einlesen down at 1
  EXPECT_EQ(editor.panel.buffer_no[CONTROL_STORE_BUFFER], 1);
  offer_to_panel(1, 350, 425);
  EXPECT_EQ(editor.panel.buffer_no[CONTROL_STORE_BUFFER], 2);
  EXPECT_TRUE(text_drawn_at(310, 439, "002", COLOUR_YELLOW));
  // Set directly to spare hundreds of clicks. The click up must leave 999, and the click down then
  // gives 998.
  editor.panel.buffer_no[CONTROL_STORE_BUFFER] = 999;
  offer_to_panel(1, 350, 425);
  EXPECT_EQ(editor.panel.buffer_no[CONTROL_STORE_BUFFER], 999);
  offer_to_panel(1, 350, 440);
  EXPECT_EQ(editor.panel.buffer_no[CONTROL_STORE_BUFFER], 998);
  EXPECT_TRUE(text_drawn_at(310, 439, "998", COLOUR_YELLOW));
}

TEST_F(Dispatch, FramesGapsAndBothButtonsDoNothing) {
  const struct {
    uint16_t buttons;
    int x, y;
    const char* what;
  } polls[] = {
      {1, 120, 370, "frame between Hall and Lauter"},
      {1, 60, 390, "frame between Hall and Echo"},
      {1, 105, 368, "left frame of an arrow square"},
      {1, 110, 375, "frame between the two arrow squares"},
      {1, 600, 440, "frame between File Laden and ENDE"},
      {1, 420, 345, "the ??? cell"},
      {1, 300, 200, "wave area (markers only)"},
      {3, 170, 375, "both buttons on Lauter"},
      {3, 590, 398, "both buttons on the rate arrow"},
      {2, 170, 375, "right button on Lauter"},
      {0, 620, 450, "no button on ENDE"},
  };
  for (const auto& poll : polls) EXPECT_TRUE(controls_matching(poll.buttons, poll.x, poll.y).empty()) << poll.what;
}

TEST_F(Dispatch, ScreenEdgesBelongToTheirCells) {
  // The last pixel of a 640 by 480 screen. A count of exactly one shows both that the edge is
  // included and that no second control claims it.
  EXPECT_EQ(controls_matching(1, 639, 479).size(), 1u);  // ENDE
  EXPECT_EQ(controls_matching(1, 639, 331).size(), 1u);  // seconds arrow
  EXPECT_EQ(controls_matching(2, 599, 391).size(), 1u);  // rate up with the right button
}

TEST_F(Dispatch, EndeSetsTheQuitRequest) {
  offer_to_panel(1, 620, 450);
  EXPECT_TRUE(quit_requested);
}

}  // namespace
