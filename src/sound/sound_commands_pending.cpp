// Buffer, playback and saving buttons whose commands are not built yet:
// their clicks are routed here and do nothing.
#include "sound/sound_commands.h"

void store_buffer_command() {}
void insert_buffer_command() {}
void overwrite_buffer_command() {}
void append_buffer_command() {}
void mix_command() {}
void play_whole_command() {}
void play_section_command() {}
void play_buffer_command() {}
void save_file_command() {}
void save_buffer_command() {}
