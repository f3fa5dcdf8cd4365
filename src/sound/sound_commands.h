// The commands of the sound files: buffers, mixing, playback, saving, loading.
#pragma once

void store_buffer_command();      // Einlesen
void insert_buffer_command();     // Einfügen
void overwrite_buffer_command();  // Übersch. mit
void append_buffer_command();     // Anfügen
void mix_command();               // Ab Mark1 Mix
void play_whole_command();        // Hören, scope File
void play_section_command();      // Hören, scope Ausschnitt
void play_buffer_command();       // Hören Puffer
void save_file_command();         // Speichern
void save_buffer_command();       // Speichern Puffer
void load_command();              // File Laden
