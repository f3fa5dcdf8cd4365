#include "core/messages.h"

#include <cstdio>

#include "core/editor_state.h"

namespace {

constexpr uint8_t FIRST_PROGRESS_CODE = MSG_STORE_BUFFER;

struct MessageRow {
  MessageCode code;
  // A format when the text names a buffer or the file, the plain text otherwise.
  const char* text;
  int16_t EditorState::*buffer_number;  // the buffer the text names, or nullptr
  bool names_file;                      // the text names file_name
};

constexpr MessageRow MESSAGES[] = {
    {MSG_NO_BUFFER, "  Puffer nicht Vorhanden !  ", nullptr, false},
    {MSG_DISK_FULL, " Plattenspeicher zu klein ! ", nullptr, false},
    {MSG_PACKED, "Keine gepackten Files laden!", nullptr, false},
    {MSG_NOT_VOC, "Achtung kein org. Voc File !", nullptr, false},
    {MSG_TOO_LONG, " Daten zu lang (max. 16 MB)!", nullptr, false},
    {MSG_NO_PACKING, " Packen nicht mehr möglich !", nullptr, false},
    {MSG_FILE_ERROR, "  Fehler beim Dateizugriff! ", nullptr, false},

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
};

const MessageRow* message_row(uint8_t code) {
  for (const MessageRow& row : MESSAGES)
    if (row.code == code) return &row;
  return nullptr;
}

}  // namespace

const char* error_text(uint8_t code) {
  const MessageRow* row = message_row(code);
  return row != nullptr && code < FIRST_PROGRESS_CODE ? row->text : nullptr;
}

void progress_text(uint8_t code, char* out, int capacity) {
  const MessageRow* row = message_row(code);
  if (row == nullptr || code < FIRST_PROGRESS_CODE) {
    if (capacity > 0) out[0] = '\0';
    return;
  }
  if (row->buffer_number != nullptr)
    std::snprintf(out, capacity, row->text, editor.*row->buffer_number);
  else if (row->names_file)
    std::snprintf(out, capacity, row->text, editor.file_name);
  else
    std::snprintf(out, capacity, "%s", row->text);
}
