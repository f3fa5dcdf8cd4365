// The text screen that start-up messages and the ends print on.
#include <gtest/gtest.h>
#include <string>
#include "platform/textmode.h"

namespace {

// The row is taken by count, as the cells need no closing null. For a blank row find_last_not_of
// gives npos, and npos + 1 is 0, hence "".
std::string row_text(int row) {
  std::string text(text_cells() + row * TEXT_COLUMNS, TEXT_COLUMNS);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

class TextScreen : public ::testing::Test {
 protected:
  void SetUp() override { text_clear(); }
};

TEST_F(TextScreen, PrintsLinesInCodePage437) {
  text_print("\nFür dieses Programm");
  text_print(" benötigen Sie\nEnde");
  // The leading newline leaves row 0 blank, and the second print goes on where the first stopped.
  EXPECT_EQ(row_text(0), "");
  EXPECT_EQ(row_text(1), "F\x81r dieses Programm ben\x94tigen Sie");
  EXPECT_EQ(row_text(2), "Ende");
  EXPECT_EQ(row_text(3), "");
}

TEST_F(TextScreen, ScrollsAtTheBottomAndWrapsLongLines) {
  for (int line = 0; line < TEXT_ROWS + 2; ++line)
    text_print(("Zeile " + std::to_string(line) + "\n").c_str());
  // The lines run from 0 to 26, each ending in a newline. The last newline leaves the bottom row
  // blank, so 24 lines stay in view, 3 to 26.
  EXPECT_EQ(row_text(0), "Zeile 3");
  EXPECT_EQ(row_text(TEXT_ROWS - 2), "Zeile 26");
  EXPECT_EQ(row_text(TEXT_ROWS - 1), "");

  text_clear();
  text_print(std::string(TEXT_COLUMNS + 3, 'x').c_str());
  EXPECT_EQ(row_text(0), std::string(TEXT_COLUMNS, 'x'));
  EXPECT_EQ(row_text(1), "xxx");
}

}  // namespace
