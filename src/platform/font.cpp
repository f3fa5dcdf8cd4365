// The 8x8 glyphs, UTF-8 to code page 437, and text drawing.
#include <cstring>
#include "platform/console_font.h"
#include "platform/graphics.h"
#include "platform/graphics_internal.h"

namespace {

// Converts a UTF-8 string to one byte per character, then draws each byte as a glyph built from
// square blocks of pixels. As every character or malformed sequence ends up as one byte, the
// converted length gives the width that alignment needs. Size, alignment and colour come from the
// shared graphics state, and graphics_plot applies the viewport offset and clipping.
constexpr int GLYPH_BYTES = 8;
constexpr int MAXIMUM_TEXT = 512;

// Decodes one UTF-8 character at text; returns its length in bytes and the
// code point (or -1 for a malformed sequence).
int decode_utf8(const unsigned char* text, long* code_point) {
  unsigned char lead = text[0];
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
             : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0) {
    *code_point = -1;
    return 1;
  }
  // The mask keeps the payload bits of the lead byte: for C3 A4 the length is 2, C3 & 1F gives 3,
  // and 3 << 6 | 24 gives E4, the ä below.
  long value = length == 1 ? lead : lead & (0x7F >> length);
  for (int index = 1; index < length; ++index) {
    // The terminating zero fails this test too, so a sequence cut short never runs past the
    // string. Returning index makes the offending byte the next lead.
    if ((text[index] & 0xC0) != 0x80) {
      *code_point = -1;
      return index;
    }
    value = (value << 6) | (text[index] & 0x3F);
  }
  *code_point = value;
  return length;
}

char cp437_of(long code_point) {
  if (code_point >= 0 && code_point < 0x80) return static_cast<char>(code_point);
  switch (code_point) {
    case 0xE4: return static_cast<char>(0x84);  // ä
    case 0xF6: return static_cast<char>(0x94);  // ö
    case 0xFC: return static_cast<char>(0x81);  // ü
    case 0xC4: return static_cast<char>(0x8E);  // Ä
    case 0xD6: return static_cast<char>(0x99);  // Ö
    case 0xDC: return static_cast<char>(0x9A);  // Ü
    case 0xDF: return static_cast<char>(0xE1);  // ß
    case 0xE9: return static_cast<char>(0x82);  // é
    default: return '?';
  }
}

void draw_glyph(int x, int y, uint8_t code, int size, int colour) {
  const uint8_t* rows = gfx_glyph(code);
  for (int row = 0; row < GLYPH_BYTES; ++row)
    for (int column = 0; column < 8; ++column) {
      // Clear bits are skipped, so the background shows through the text.
      if (!(rows[row] & (0x80 >> column))) continue;
      for (int block_y = 0; block_y < size; ++block_y)
        for (int block_x = 0; block_x < size; ++block_x)
          graphics_plot(x + column * size + block_x, y + row * size + block_y, colour);
    }
}

}  // namespace

const uint8_t* gfx_glyph(uint8_t code) { return CONSOLE_FONT_GLYPHS[code]; }

void gfx_to_cp437(const char* utf8, char* out, size_t capacity) {
  if (capacity == 0) return;
  const unsigned char* text = reinterpret_cast<const unsigned char*>(utf8);
  size_t written = 0;
  // One byte stays reserved for the terminator: a capacity of 4 holds three characters.
  while (*text != 0 && written + 1 < capacity) {
    long code_point;
    text += decode_utf8(text, &code_point);
    out[written++] = cp437_of(code_point);
  }
  out[written] = '\0';
}

void gfx_set_text_align(TextAlign horizontal) { graphics_state().text_align = horizontal; }

void gfx_set_text_size(int size) { graphics_state().text_size = size < 1 ? 1 : size; }

void gfx_text(int x, int y, const char* utf8) {
  char text[MAXIMUM_TEXT];
  gfx_to_cp437(utf8, text, sizeof text);
  const GraphicsState& state = graphics_state();
  int size = state.text_size;
  int advance = 8 * size;
  int width = advance * static_cast<int>(std::strlen(text));
  // Five characters at size 2 are 80 pixels wide, so centred text starts at x - 40.
  int start = state.text_align == ALIGN_CENTRE ? x - width / 2
            : state.text_align == ALIGN_RIGHT ? x - width : x;
  for (int index = 0; text[index] != '\0'; ++index)
    draw_glyph(start + index * advance, y, static_cast<uint8_t>(text[index]), size, state.colour);
  graphics_touch();
}
