// Buttons whose effects are not built yet: their clicks land here and do
// nothing. Replaced by the effect group's own file.
#include "effects/effect_commands.h"

void flatten_command() {}
void cut_command() {}
void reverse_command() {}
void noise_filter_command() {}
