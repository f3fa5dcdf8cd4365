#include "bench_effect_rows.h"

#include "bench_scripts.h"
#include "bench_sox.h"
#include "core/editor_state.h"
#include "effects/delay.h"
#include "effects/volume.h"
#include "screen/wave_view.h"

namespace {

constexpr uint16_t LAST = SCREEN_WIDTH - 1;

std::string sox_text(const char* effect) { return effect; }

// Langsamer makes its section a quarter longer: ending it at column 120
// keeps the sound within what the length field can describe. Entfernen
// takes out the middle half, so that both sides of the cut are copied.
constexpr EffectRow EFFECTS[] = {
    {"Hall", CONTROL_HALL, ClickScope::WHOLE_SOUND, 0, LAST, BeforeEachClick::NOTHING, [] { return sox_echo(HALL_DELAY); }},
    {"Echo", CONTROL_ECHO, ClickScope::WHOLE_SOUND, 0, LAST, BeforeEachClick::NOTHING, [] { return sox_echo(ECHO_DELAY); }},
    {"Raumklang", CONTROL_RAUMKLANG, ClickScope::WHOLE_SOUND, 0, LAST, BeforeEachClick::NOTHING,
     [] { return sox_echo(RAUMKLANG_DELAY); }},
    {"Lauter", CONTROL_LOUDER, ClickScope::WHOLE_SOUND, 0, LAST, BeforeEachClick::NOTHING,
     [] { return sox_text("vol 1.25"); }},
    {"Leiser", CONTROL_SOFTER, ClickScope::WHOLE_SOUND, 0, LAST, BeforeEachClick::NOTHING,
     [] { return sox_text("vol 0.75"); }},
    {"Einblenden", CONTROL_FADE_IN, ClickScope::WHOLE_SOUND, 0, LAST, BeforeEachClick::NOTHING,
     [] { return sox_fade_in(fade_in_range({.scope = SCOPE_WHOLE})); }},
    {"Ausblenden", CONTROL_FADE_OUT, ClickScope::WHOLE_SOUND, 0, LAST, BeforeEachClick::NOTHING,
     [] { return sox_fade_out(fade_out_range({.scope = SCOPE_WHOLE}), editor.sound.data_length); }},
    {"Glätten", CONTROL_FLATTEN, ClickScope::SECTION, 0, LAST, BeforeEachClick::NOTHING, nullptr},
    {"Entfernen", CONTROL_CUT, ClickScope::SECTION, 160, 480, BeforeEachClick::LOAD_AGAIN,
     [] { return sox_cut(section_range()); }},
    // Every fourth sample twice: a quarter longer; every fifth left out: a fifth shorter.
    {"Langsamer", CONTROL_SLOWER, ClickScope::SECTION, 0, 120, BeforeEachClick::LOAD_AGAIN,
     [] { return sox_on_range(section_range(), "speed 0.8"); }},
    {"Schneller", CONTROL_FASTER, ClickScope::SECTION, 0, LAST, BeforeEachClick::LOAD_AGAIN,
     [] { return sox_on_range(section_range(), "speed 1.25"); }},
    {"Rückwärts", CONTROL_REVERSE, ClickScope::WHOLE_SOUND, 0, LAST, BeforeEachClick::NOTHING,
     [] { return sox_text("reverse"); }},
    {"Rauschfilter", CONTROL_NOISE_FILTER, ClickScope::WHOLE_SOUND, 0, LAST, BeforeEachClick::NOTHING, nullptr},
    {"File Packen", CONTROL_PACK, ClickScope::SECTION, 0, LAST, BeforeEachClick::LOAD_AGAIN, nullptr},
};

// A third of the sound keeps its bytes, not the whole file: its undo copies
// them back. The other two keep the whole file by a rename.
constexpr EffectRow STEPS[] = {
    {"Lauter on a third", CONTROL_LOUDER, ClickScope::SECTION, 0, 213, BeforeEachClick::NOTHING, nullptr},
    {"Lauter on the whole", CONTROL_LOUDER, ClickScope::WHOLE_SOUND, 0, LAST, BeforeEachClick::NOTHING, nullptr},
    {"Rückwärts on the whole", CONTROL_REVERSE, ClickScope::WHOLE_SOUND, 0, LAST, BeforeEachClick::NOTHING, nullptr},
};

// The editor as the runner has it when the click comes: the whole sound
// in view, the row's markers, its scope.
void describe(const EffectRow& row, uint32_t samples) {
  editor.sound.data_length = samples;
  editor.view.view_start = 0;
  editor.view.view_end = samples;
  editor.view.bytes_per_pixel = scale_of_view(0, samples);
  editor.view.mark1_x = row.mark1;
  editor.view.mark2_x = row.mark2;
}

}  // namespace

std::span<const EffectRow> effect_rows() { return EFFECTS; }
std::span<const EffectRow> step_rows() { return STEPS; }

EffectRange row_range(const EffectRow& row, uint32_t samples) {
  describe(row, samples);
  return row.scope == ClickScope::WHOLE_SOUND ? EffectRange{0, samples} : section_range();
}

std::string row_sox_effect(const EffectRow& row, uint32_t samples) {
  if (row.sox_effect == nullptr) return "";
  describe(row, samples);
  return row.sox_effect();
}

std::string row_setup(const EffectRow& row) {
  return script_start() + (row.scope == ClickScope::WHOLE_SOUND ? script_whole_sound(row.control) : "");
}

std::string row_before_click(const EffectRow& row, const std::string& voice_file) {
  std::string lines = row.before == BeforeEachClick::LOAD_AGAIN ? script_drop(voice_file) : "";
  if (row.scope == ClickScope::SECTION) lines += script_markers(row.mark1, row.mark2);
  return lines;
}
