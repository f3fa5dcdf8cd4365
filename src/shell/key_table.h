// The keys of the main loop and the files dropped onto the window: each
// key stands for a click on a control of the panel, or for a command that
// has no control.
#pragma once
#include <cstddef>

#include "platform/input.h"
#include "screen/panel_table.h"

struct KeyRow {
  KeyStroke stroke;
  // The control whose command rows the key clicks with the left button,
  // under their conditions; PANEL_ROWS when `command` runs instead.
  PanelRow control;
  void (*command)();
};

extern const KeyRow MAIN_LOOP_KEYS[];
extern const size_t MAIN_LOOP_KEY_COUNT;

// One event taken from the queue at the start of a pass: a key of the table
// acts as the click it stands for, a key without a row does nothing, and a
// dropped file is loaded as File Laden loads one.
void main_loop_take(const InputEvent& event);
