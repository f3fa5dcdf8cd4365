// Buttons whose effects are not built yet: their clicks land here and do
// nothing. Replaced by the effect group's own file.
#include "effects/effect_commands.h"

void hall_whole() {}
void hall_section() {}
void echo_whole() {}
void echo_section() {}
void raumklang_whole() {}
void raumklang_section() {}
