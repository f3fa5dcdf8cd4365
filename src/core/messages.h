// The numbered messages of the editor and their texts, side by side: a
// MessageCode leaves an error box with WEITER for the end of the pass. And
// the red progress line a command shows while it works, whose text its
// control gives (shell/control_table.h). The screen only draws them
// (screen/messages.h).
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
  MSG_NO_AUDIO = 8,
  MSG_UNKNOWN_FORMAT = 9,
  MSG_FILE_EXISTS = 10,    // a save would replace a file that is not the loaded sound's
  MSG_NO_MICROPHONE = 11,  // no capture device, or it would not open
};

// The 28-character line of each code.
struct MessageRow {
  MessageCode code;
  const char* text;
};

inline constexpr MessageRow MESSAGES[] = {
    {MSG_NO_BUFFER, "  Puffer nicht Vorhanden !  "},      {MSG_DISK_FULL, " Plattenspeicher zu klein ! "},
    {MSG_PACKED, "Keine gepackten Files laden!"},         {MSG_NOT_VOC, "Achtung kein org. Voc File !"},
    {MSG_TOO_LONG, " Daten zu lang (max. 16 MB)!"},       {MSG_NO_PACKING, " Packen nicht mehr möglich !"},
    {MSG_FILE_ERROR, "  Fehler beim Dateizugriff! "},     {MSG_NO_AUDIO, " Keine Tonausgabe vorhanden!"},
    {MSG_UNKNOWN_FORMAT, "  Unbekanntes Tonformat !   "}, {MSG_FILE_EXISTS, " Datei gibt es schon !      "},
    {MSG_NO_MICROPHONE, " Kein Mikrofon vorhanden !  "},
};

// The 28-character line of an error code; nullptr for a code without one.
const char* error_text(uint8_t code);

// A question in a box of the error box's kind: its 28-character line and
// its two buttons, the first of which Return stands for, the second Esc.
struct Question {
  const char* text;
  const char* first;
  const char* second;
};

// ENDE or the window's close with the sound changed since it was last
// loaded or saved: ENDE ends without saving, ZURÜCK goes back.
inline constexpr Question UNSAVED_QUESTION{"Änderungen nicht gespeichert", "ENDE", "ZURÜCK"};
// Speichern over the loaded file when the file holds more than the save
// keeps (core/sound_facts.h): NEIN writes nothing.
inline constexpr Question OVERWRITE_QUESTION{" Original überschreiben ?   ", "JA", "NEIN"};

// Notes for the progress line when undo or redo has no step left.
inline constexpr const char* NOTHING_TO_UNDO = "Nichts mehr rückgängig zu machen.";
inline constexpr const char* NOTHING_TO_REDO = "Nichts mehr wiederherzustellen.";

// A progress line (up to 49 characters): a plain text, or a format that
// names the buffer of the command's control ("%03d") or the loaded file's
// name ("%s").
enum ProgressNames : uint8_t { PROGRESS_PLAIN, PROGRESS_BUFFER, PROGRESS_FILE };
struct Progress {
  const char* text = nullptr;  // none: the command shows no progress line
  ProgressNames names = PROGRESS_PLAIN;
};

// The progress line's text with the buffer number or file name it names,
// into `out`.
void progress_text(const Progress& progress, int16_t buffer_no, char* out, int capacity);
// Shows the line (through the screen's hook) and clears any message code:
// from here on, the command works.
void progress_line_show(const Progress& progress, int16_t buffer_no);

// The line while File Laden records from the microphone.
inline constexpr Progress RECORD_PROGRESS{"Aufnahme läuft. Stop: rechte Maustaste."};

// The line of the import of another program's sound file.
inline constexpr Progress IMPORT_PROGRESS{"Tondatei wird umgewandelt."};
