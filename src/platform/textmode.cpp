// The 80x25 text screen: what start-up and the ends print, kept as code page
// 437 cells for the backends and copied to the console.
#include <cstring>
#include <vector>
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/textmode.h"

namespace {

char cells[TEXT_COLUMNS * TEXT_ROWS];
bool cells_ready = false;
int cursor_column = 0;
int cursor_row = 0;

void ensure_cells() {
  if (cells_ready) return;
  std::memset(cells, ' ', sizeof cells);
  cells_ready = true;
}

void scroll_up() {
  // The two ranges overlap, hence memmove: rows 1 to 24, 1920 bytes, move up one row over row 0.
  std::memmove(cells, cells + TEXT_COLUMNS, (TEXT_ROWS - 1) * TEXT_COLUMNS);
  std::memset(cells + (TEXT_ROWS - 1) * TEXT_COLUMNS, ' ', TEXT_COLUMNS);
}

void new_line() {
  cursor_column = 0;
  if (cursor_row + 1 < TEXT_ROWS) {
    ++cursor_row;
  } else {
    scroll_up();
  }
}

void put_cell(char code) {
  if (code == '\n') {
    new_line();
    return;
  }
  // The wrap waits for the next character: after 80 characters the column rests at 80, so a "\n"
  // coming then moves down one row, not two, and text ending at the bottom right corner does not
  // scroll yet.
  if (cursor_column >= TEXT_COLUMNS) new_line();
  cells[cursor_row * TEXT_COLUMNS + cursor_column] = code;
  ++cursor_column;
}

}  // namespace

void text_print(const char* utf8) {
  ensure_cells();
  // Code page 437 takes one byte a character and UTF-8 at least one, so the text's own length plus
  // the NUL is enough.
  std::vector<char> converted(std::strlen(utf8) + 1);
  gfx_to_cp437(utf8, converted.data(), converted.size());
  for (const char* code = converted.data(); *code != '\0'; ++code) put_cell(*code);
  backend_console_write(utf8);
  backend_screen_changed();
}

void text_clear() {
  // Makes ensure_cells fill the screen with spaces again.
  cells_ready = false;
  ensure_cells();
  cursor_column = 0;
  cursor_row = 0;
  backend_screen_changed();
}

void text_wait_key() { backend_wait_key(); }

const char* text_cells() {
  ensure_cells();
  return cells;
}
