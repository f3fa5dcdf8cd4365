// The commands of the sound files, as rows of the command frame for the
// control table (shell/control_table.h): buffers, mixing, playback,
// saving, loading, undo and redo.
#pragma once
#include "core/command_frame.h"

extern const CommandFrame STORE_BUFFER;      // Einlesen
extern const CommandFrame INSERT_BUFFER;     // Einfügen
extern const CommandFrame OVERWRITE_BUFFER;  // Übersch. mit
extern const CommandFrame APPEND_BUFFER;     // Anfügen
extern const CommandFrame MIX;               // Ab Mark1 Mix
extern const CommandFrame PLAY_WHOLE;        // Hören, scope File
extern const CommandFrame PLAY_SECTION;      // Hören, scope Ausschnitt
extern const CommandFrame PLAY_BUFFER;       // Hören Puffer
extern const CommandFrame PLAY_LOOP;         // Shift+Space: up to the loop once, then the loop until stopped
extern const CommandFrame SAVE_FILE;         // Speichern
extern const CommandFrame SAVE_BUFFER;       // Speichern Puffer
extern const CommandFrame LOAD;              // File Laden
// A file dropped onto the window: the call's request is its absolute host path.
extern const CommandFrame LOAD_DROPPED;
extern const CommandFrame UNDO;
extern const CommandFrame REDO;
