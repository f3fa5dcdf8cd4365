// The headless backend's script: the machine's setup and the steps that
// stand in for the user, parsed in one go so that a bad line stops the run
// before the program starts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/input.h"

enum ScriptAction {
  SCRIPT_PRESS,     // buttons held at (x, y)
  SCRIPT_MOVE,      // pointer to (x, y), buttons as they are
  SCRIPT_RELEASE,   // all buttons up
  SCRIPT_IDLE,      // `count` polls with nothing changed
  SCRIPT_SNAP,      // the screen to `path`
  SCRIPT_COPY,      // the program's file `source` to `path`
  SCRIPT_PLAYED,    // the recorded audio to `path`
  SCRIPT_DISKFREE,  // free space `count` bytes at `place`, negative: the real figure
  SCRIPT_KEY,       // `stroke` pressed
  SCRIPT_DROP,      // the file `path` dropped onto the window
  SCRIPT_WHEEL,     // pointer to (x, y), `count` notches of the wheel there (`sideways`, `stroke.modifiers`)
  SCRIPT_CLOSE      // the user closes the window, which the program may answer by staying
};

struct ScriptStep {
  ScriptAction action;
  int line;
  int x, y;
  uint16_t buttons;
  int64_t count;
  uint8_t place;  // diskfree: a DosFreeSpacePlace
  KeyStroke stroke;
  bool sideways;
  std::string source;
  std::string path;
};

struct Script {
  BackendSetup setup;
  // `microphone PATH` (a sound file it hears) or `microphone none`; without
  // the line the microphone hears silence.
  bool microphone_present = true;
  std::string microphone_file;
  int microphone_line = 0;
  std::vector<ScriptStep> steps;
};

// True for the steps that take a poll of their own: the mouse's, and the
// keys and drops, so that a script says in which poll they arrive.
bool script_step_takes_poll(const ScriptStep& step);
// False with "script line N: ..." in `error` at the first bad line. A
// byte-order mark before the first line is skipped.
bool script_parse(const std::string& text, Script* script, std::string* error);
