// Buttons whose commands are not built yet: their clicks land here and do
// nothing. Replaced by the group's own file.
#include "sound/sound_commands.h"

void play_whole_command() {}
void play_section_command() {}
void play_buffer_command() {}
