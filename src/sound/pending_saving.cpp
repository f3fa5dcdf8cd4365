// Buttons whose commands are not built yet: their clicks land here and do
// nothing. Replaced by the group's own file.
#include "sound/sound_commands.h"

void save_file_command() {}
void save_buffer_command() {}
