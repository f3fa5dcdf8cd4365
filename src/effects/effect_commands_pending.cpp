// Effect buttons whose effects are not built yet: their clicks are routed
// here and do nothing, so the panel behaves the same until they arrive.
#include "effects/effect_commands.h"

void hall_whole() {}
void hall_section() {}
void echo_whole() {}
void echo_section() {}
void raumklang_whole() {}
void raumklang_section() {}
void louder_command() {}
void softer_command() {}
void fade_in_command() {}
void fade_out_command() {}
void flatten_command() {}
void cut_command() {}
void slower_command() {}
void faster_command() {}
void reverse_command() {}
void noise_filter_command() {}
void pack_command() {}
