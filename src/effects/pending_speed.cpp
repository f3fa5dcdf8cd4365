// Buttons whose effects are not built yet: their clicks land here and do
// nothing. Replaced by the effect group's own file.
#include "effects/effect_commands.h"

void slower_command() {}
void faster_command() {}
void pack_command() {}
