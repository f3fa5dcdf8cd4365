// Buttons whose effects are not built yet: their clicks land here and do
// nothing. Replaced by the effect group's own file.
#include "effects/effect_commands.h"

void louder_command() {}
void softer_command() {}
void fade_in_command() {}
void fade_out_command() {}
