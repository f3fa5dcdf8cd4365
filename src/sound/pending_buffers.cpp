// Buttons whose commands are not built yet: their clicks land here and do
// nothing. Replaced by the group's own file.
#include "sound/sound_commands.h"

void store_buffer_command() {}
void insert_buffer_command() {}
void overwrite_buffer_command() {}
void append_buffer_command() {}
void mix_command() {}
