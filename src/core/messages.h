// The numbered messages of the editor and their texts, side by side: codes
// below 100 leave an error box with WEITER for the end of the pass, the
// codes 100..122 stand on the red progress line while a command works.
// The screen only draws them (screen/messages.h).
#pragma once
#include <cstdint>

#include "core/editor_state.h"

enum MessageCode : uint8_t {
  MSG_NONE = 0,
  MSG_NO_BUFFER = 1,
  MSG_DISK_FULL = 2,
  MSG_PACKED = 3,
  MSG_NOT_VOC = 4,
  MSG_TOO_LONG = 5,
  MSG_NO_PACKING = 6,
  MSG_FILE_ERROR = 7,
  MSG_NO_AUDIO = 8,
  MSG_UNKNOWN_FORMAT = 9,
  MSG_FILE_EXISTS = 10,  // a save would replace a file that is not the loaded sound's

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
  MSG_IMPORT = 122,
};

// The text of each code: 28 characters in an error box, up to 49 on the
// progress line.
struct MessageRow {
  MessageCode code;
  // A format when the text names a buffer or the file, the plain text otherwise.
  const char* text;
  int16_t EditorState::*buffer_number;  // the buffer the text names, or nullptr
  bool names_file;                      // the text names file_name
};

inline constexpr MessageRow MESSAGES[] = {
    {MSG_NO_BUFFER, "  Puffer nicht Vorhanden !  ", nullptr, false},
    {MSG_DISK_FULL, " Plattenspeicher zu klein ! ", nullptr, false},
    {MSG_PACKED, "Keine gepackten Files laden!", nullptr, false},
    {MSG_NOT_VOC, "Achtung kein org. Voc File !", nullptr, false},
    {MSG_TOO_LONG, " Daten zu lang (max. 16 MB)!", nullptr, false},
    {MSG_NO_PACKING, " Packen nicht mehr möglich !", nullptr, false},
    {MSG_FILE_ERROR, "  Fehler beim Dateizugriff! ", nullptr, false},
    {MSG_NO_AUDIO, " Keine Tonausgabe vorhanden!", nullptr, false},
    {MSG_UNKNOWN_FORMAT, "  Unbekanntes Tonformat !   ", nullptr, false},
    {MSG_FILE_EXISTS, " Datei gibt es schon !      ", nullptr, false},

    {MSG_STORE_BUFFER, "Daten werden in Puffer %03d eingelesen.", &EditorState::buffer_no_store, false},
    {MSG_OVERWRITE_BUFFER, "Daten werden mit Puffer %03d überschrieben.", &EditorState::buffer_no_overwrite, false},
    {MSG_SAVE_BUFFER, "Speichere Puffer mit Namen: PUFF_%03d.VOC", &EditorState::buffer_no_save, false},
    {MSG_HALL, "Bitte warten... ( Make Hall )", nullptr, false},
    {MSG_ECHO, "Bitte warten... ( Make Echo )", nullptr, false},
    {MSG_RAUMKLANG, "Bitte warten... ( Make Raumklang )", nullptr, false},
    {MSG_FLATTEN, "Ausschnitt wird geglättet.", nullptr, false},
    {MSG_CUT, "Ausschnitt wird entfernt.", nullptr, false},
    {MSG_LOUDER, "Daten werden lauter gemacht.", nullptr, false},
    {MSG_SOFTER, "Daten werden leiser gemacht.", nullptr, false},
    {MSG_FADE_IN, "Daten werden eingeblendet.", nullptr, false},
    {MSG_FADE_OUT, "Daten werden ausgeblendet.", nullptr, false},
    {MSG_SLOWER, "Daten werden langsamer gemacht.", nullptr, false},
    {MSG_FASTER, "Daten werden schneller gemacht.", nullptr, false},
    {MSG_REVERSE, "Bitte warten... drehe Daten ( Rückwärts )", nullptr, false},
    {MSG_NOISE_FILTER, "Daten werden gefiltert.", nullptr, false},
    {MSG_PACKING, "Daten werden gepackt.", nullptr, false},
    {MSG_INSERT_BUFFER, "Puffer %03d wird eingefügt.", &EditorState::buffer_no_insert, false},
    {MSG_APPEND_BUFFER, "Puffer %03d wird angefügt.", &EditorState::buffer_no_append, false},
    {MSG_MIX, "Daten werden mit Puffer %03d gemixt.", &EditorState::buffer_no_mix, false},
    {MSG_SAVE_FILE, "File: %s wird gespeichert.", nullptr, true},
    {MSG_PLAY_PREPARE, "Daten werden zum Hören vorbereitet.", nullptr, false},
    {MSG_IMPORT, "Tondatei wird umgewandelt.", nullptr, false},
};

// The 28-character line of an error code; nullptr for a code without one.
const char* error_text(uint8_t code);
// The progress text of a code (up to 49 characters) into `out`, with the
// buffer number or file name it names as they are now; "" for a code
// without one.
void progress_text(uint8_t code, char* out, int capacity);
