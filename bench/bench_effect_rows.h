// The effects the bench clicks, one row each: the control, what it works
// on, what a click needs before it, and SoX's nearest effect; and the
// effects whose undo and redo it times.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/view.h"
#include "shell/control_table.h"

enum class ClickScope : uint8_t {
  WHOLE_SOUND,  // the control's scope switched to "   File"
  SECTION,      // the markers at the row's columns (0 and 639: the whole sound)
};

// An effect that changes the length would meet a longer or shorter sound
// at every click (or be refused for length): the sound is loaded again
// before each of its clicks, in the run without the clicks too.
enum class BeforeEachClick : uint8_t { NOTHING, LOAD_AGAIN };

struct EffectRow {
  const char* name;
  Control control;
  ClickScope scope;
  uint16_t mark1, mark2;
  BeforeEachClick before;
  // SoX's nearest effect, asked while the editor describes the sound and
  // the markers as the runner has them; nullptr where SoX has none.
  std::string (*sox_effect)();
};

std::span<const EffectRow> effect_rows();
// Effects followed by undo and redo.
std::span<const EffectRow> step_rows();

// The samples the row's effect works on, on a sound of `samples`.
EffectRange row_range(const EffectRow& row, uint32_t samples);
// "" where SoX has no such effect.
std::string row_sox_effect(const EffectRow& row, uint32_t samples);

// Script lines once after the start (the scope), and before every click.
std::string row_setup(const EffectRow& row);
std::string row_before_click(const EffectRow& row, const std::string& voice_file);
