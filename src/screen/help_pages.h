// The text of the help window: its pages, each a list of lines as the
// window draws them. A new control or key needs a line here, or a new page,
// and nothing else: the window shows however many pages there are.
#pragma once
#include <cstdint>
#include <span>

// Every line is exactly this many characters wide as drawn (an umlaut is
// one character), so that a page reads as a block and nothing runs past the
// window's text area.
constexpr int HELP_LINE_LENGTH = 49;
constexpr int HELP_LINES_PER_PAGE = 15;

// A heading is drawn in yellow, any other line in light grey.
enum HelpLineKind : uint8_t { HELP_TEXT, HELP_HEADING };

struct HelpLine {
  HelpLineKind kind;
  const char* text;  // UTF-8
};

using HelpPage = std::span<const HelpLine>;

// The pages in the order WEITER shows them; each holds at most
// HELP_LINES_PER_PAGE lines, drawn from the top.
std::span<const HelpPage> help_pages();
