/*
 * Checks the freshly drawn main screen against fixed coordinates, colours and texts. The fixture
 * resets the shared editor state and the mouse and then has the screen drawn, so the test bodies
 * only read the result. Single pixels stand for cells, frames and squares, texts for labels and
 * value fields, and the last test compares the panel state with what is shown. A change of the
 * layout has to be carried over into these tables.
 */
#include <gtest/gtest.h>

#include "control_support.h"
#include "core/editor_state.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "screen/main_screen.h"
#include "screen_test_support.h"

namespace {

class MainScreen : public ::testing::Test {
 protected:
  // Runs before each test, so none depends on what another left behind. Drawing comes last, once
  // state, adapter and pointer have their starting values.
  void SetUp() override {
    editor_state_reset();
    gfx_set_adapter_present(true);
    mouse_reset();
    draw_main_screen_as_started();
  }
};

TEST_F(MainScreen, CellFillsAndFrames) {
  const struct {
    int x, y, colour;
    const char* what;
  } probes[] = {
      {60, 302, COLOUR_BLUE, "Anzeige Alles inside"},
      {120, 340, COLOUR_YELLOW, "shared frame between columns 1 and 2"},
      {50, 330, COLOUR_YELLOW, "shared frame between rows"},
      {400, 340, COLOUR_BLUE, "??? cell inside"},
      {520, 305, COLOUR_BLUE, "Marke 1 cell"},
      {605, 380, COLOUR_BLUE, "HILFE cell"},
      {605, 470, COLOUR_BLUE, "ENDE cell"},
      {112, 362, COLOUR_RED, "Hall upper arrow square"},
      {112, 470, COLOUR_RED, "Hören lower arrow square"},
      {105, 368, COLOUR_YELLOW, "arrow square frame"},
      {590, 398, COLOUR_RED, "rate up square"},
      {483, 318, COLOUR_RED, "Marke 1 left square"},
      {630, 350, COLOUR_RED, "Datenlänge lower square"},
      {50, 256, COLOUR_BLUE, "lower edge of the wave area"},
      {100, 261, COLOUR_GREEN, "section line top row"},
      {100, 263, COLOUR_GREEN, "section line bottom row"},
      {100, 264, COLOUR_BLACK, "below the section line"},
      {3, 290, COLOUR_LIGHT_RED, "status line left part"},
      {400, 298, COLOUR_BROWN, "status line right part"},
      {90, 380, COLOUR_LIGHT_BLUE, "Hall scope field"},
      {307, 437, COLOUR_LIGHT_BLUE, "Einlesen number field"},
      {560, 418, COLOUR_LIGHT_BLUE, "rate field (empty)"},
      {600, 350, COLOUR_LIGHT_BLUE, "length field"},
      {100, 290, COLOUR_LIGHT_RED, "name field stays light red"},
  };
  for (const auto& probe : probes) EXPECT_TRUE(pixel_is(probe.x, probe.y, probe.colour)) << probe.what;
}

// The pattern repeats after four columns: 0 and 1 are yellow, 2 and 3 stay black, and 4 begins the
// next pair.
TEST_F(MainScreen, CentreLineIsDotted) {
  EXPECT_TRUE(pixel_is(0, 127, COLOUR_YELLOW));
  EXPECT_TRUE(pixel_is(1, 127, COLOUR_YELLOW));
  EXPECT_TRUE(pixel_is(2, 127, COLOUR_BLACK));
  EXPECT_TRUE(pixel_is(3, 127, COLOUR_BLACK));
  EXPECT_TRUE(pixel_is(4, 127, COLOUR_YELLOW));
}

// The control codes are arrows in the DOS character set: 18 up, 19 down, 1A right, 1B left. A hex
// escape swallows any hex digits after it, so a space or the closing quote has to follow.
TEST_F(MainScreen, LabelsAndValueFieldTexts) {
  const struct {
    int x, y;
    const char* text;
  } texts[] = {
      {13, 289, "File:"},
      {173, 289, "Tonquirl Demo"},
      {25, 305, "Anzeige"},
      {14, 349, "Ausschnitt"},
      {6, 365, "   Hall      \x18"},
      {6, 379, " Ausschnitt  \x19"},
      {137, 319, " Glätten"},
      {246, 365, " Rückwärts   \x18"},
      {366, 312, " File Packen"},
      {366, 349, "    ?????"},
      {366, 425, "Übersch. mit \x18"},
      {246, 439, " Puffer 001  \x19"},
      {486, 395, "Sample Rate  \x18"},
      {486, 439, "   PC.VOC    \x19"},
      {485, 305, " Marke 1   Marke 2"},
      {485, 319, "\x1B  000  \x1A \x1B  000  \x1A"},
      {486, 335, "    Datenlänge    \x18"},
      {500, 349, "00000000 Byte"},
      {616, 365, "H"},
      {617, 409, "E"},
      {617, 464, "E"},
  };
  for (const auto& text : texts) EXPECT_TRUE(text_drawn_at(text.x, text.y, text.text, COLOUR_YELLOW));
}

// The arrow of every two-line label lies wholly inside its red square.
TEST_F(MainScreen, ArrowGlyphsInsideTheirSquares) {
  for (int label_x : {6, 126, 246, 366, 486})
    for (int y : {365, 379, 395, 409, 425, 439, 455, 469}) {
      // The arrow is a label's 14th character, behind 13 characters of 8 pixels: 13 * 8 = 104. For
      // the label at column 6 its cell covers columns 110 to 117.
      const int square_x = label_x + 104;
      for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
          const int colour = gfx_pixel(square_x + column, y + row);
          // Red is the square and yellow the glyph; the blue of the surrounding cell would fail.
          EXPECT_TRUE(colour == COLOUR_RED || colour == COLOUR_YELLOW) << square_x << "," << y;
        }
    }
}

// Ties state to drawing: show_seconds 0, for instance, goes with a length that ends in "Byte".
TEST_F(MainScreen, PanelStateMatchesTheLabels) {
  EXPECT_EQ(editor.panel.scope[CONTROL_HALL], 0);
  EXPECT_EQ(editor.panel.format_save, 0);
  EXPECT_EQ(editor.panel.show_seconds, 0);
  EXPECT_EQ(editor.panel.buffer_no[CONTROL_STORE_BUFFER], 1);
  EXPECT_EQ(editor.panel.buffer_no[CONTROL_APPEND_BUFFER], 1);
  for (Control marker : {CONTROL_MARK1, CONTROL_MARK2})
    EXPECT_TRUE(text_drawn_at(panel_field(marker).text_x, panel_field(marker).text_y, "000", COLOUR_YELLOW));
  EXPECT_EQ(shown_length(), "00000000 Byte");
  EXPECT_TRUE(mouse_visible());
}

}  // namespace
