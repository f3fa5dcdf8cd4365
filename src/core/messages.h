// The numbered messages of the editor and their texts, side by side: codes
// below 100 leave an error box with WEITER for the end of the pass, the
// codes 100..121 stand on the red progress line while a command works.
// The screen only draws them (screen/messages.h).
#pragma once
#include <cstdint>

enum MessageCode : uint8_t {
  MSG_NONE = 0,
  MSG_NO_BUFFER = 1,
  MSG_DISK_FULL = 2,
  MSG_PACKED = 3,
  MSG_NOT_VOC = 4,
  MSG_TOO_LONG = 5,
  MSG_NO_PACKING = 6,
  MSG_FILE_ERROR = 7,

  MSG_STORE_BUFFER = 100,
  MSG_OVERWRITE_BUFFER = 101,
  MSG_SAVE_BUFFER = 102,
  MSG_HALL = 103,
  MSG_ECHO = 104,
  MSG_RAUMKLANG = 105,
  MSG_FLATTEN = 106,
  MSG_CUT = 107,
  MSG_LOUDER = 108,
  MSG_SOFTER = 109,
  MSG_FADE_IN = 110,
  MSG_FADE_OUT = 111,
  MSG_SLOWER = 112,
  MSG_FASTER = 113,
  MSG_REVERSE = 114,
  MSG_NOISE_FILTER = 115,
  MSG_PACKING = 116,
  MSG_INSERT_BUFFER = 117,
  MSG_APPEND_BUFFER = 118,
  MSG_MIX = 119,
  MSG_SAVE_FILE = 120,
  MSG_PLAY_PREPARE = 121,
};

// The 28-character line of an error code; nullptr for a code without one.
const char* error_text(uint8_t code);
// The progress text of a code (up to 49 characters) into `out`, with the
// buffer number or file name it names as they are now; "" for a code
// without one.
void progress_text(uint8_t code, char* out, int capacity);
