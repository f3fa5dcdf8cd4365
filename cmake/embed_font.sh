#!/bin/sh
# Turns an 8x8 PSF1 console font (gzip-compressed, as console-data ships it)
# into a C++ source holding its first 256 glyphs, so that no program reads
# the font at run time.
# Usage: embed_font.sh FONT.psf.gz OUTPUT.cpp
set -eu
font=$1
output=$2
zcat -- "$font" | od -An -v -tu1 | awk -v font="$font" '
{ for (field = 1; field <= NF; ++field) bytes[count++] = $field }
END {
  # PSF1: magic 0x36 0x04, a mode byte, then the bytes per glyph.
  if (count < 4 || bytes[0] != 54 || bytes[1] != 4 || bytes[3] != 8) {
    print font ": not an 8x8 PSF1 font" > "/dev/stderr"
    exit 1
  }
  if (count < 4 + 256 * 8) {
    print font ": cut short" > "/dev/stderr"
    exit 1
  }
  print "// Generated from " font " by cmake/embed_font.sh; do not edit."
  print "#include \"platform/console_font.h\""
  print ""
  print "const uint8_t CONSOLE_FONT_GLYPHS[256][8] = {"
  for (glyph = 0; glyph < 256; ++glyph) {
    line = "    {"
    for (row = 0; row < 8; ++row)
      line = line sprintf("0x%02X%s", bytes[4 + glyph * 8 + row], row < 7 ? ", " : "},")
    print line
  }
  print "};"
}' > "$output.part"
mv -- "$output.part" "$output"
