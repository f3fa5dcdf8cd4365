// The keys, dropped files and turns of the mouse wheel of the user, in the
// order they came: a backend only pushes them (the desktop window from its
// key presses, drops and wheel, the headless runner from its `key`, `drop`
// and `wheel` lines); the program takes them where it waits for the user.
// The mouse's position and buttons are not here: their poll (mouse.h)
// answers a state, not a queue.
#pragma once
#include <cstdint>
#include <string>

// The keys the program can tell apart; the letters run from KEY_A to KEY_Z.
// The browser page numbers them the same way (web/page.js).
enum KeyCode : uint8_t {
  KEY_NONE,
  KEY_ESCAPE,
  KEY_RETURN,
  KEY_SPACE,
  KEY_UP,
  KEY_DOWN,
  KEY_PAGE_UP,
  KEY_PAGE_DOWN,
  KEY_F1,
  KEY_LEFT,
  KEY_RIGHT,
  KEY_HOME,
  KEY_END,
  KEY_PLUS,
  KEY_MINUS,
  KEY_A,
  KEY_Z = KEY_A + 25
};

// The keys held with it, as bits.
enum KeyModifier : uint8_t {
  MODIFIER_NONE = 0, MODIFIER_CTRL = 1, MODIFIER_SHIFT = 2, MODIFIER_ALT = 4, MODIFIER_SUPER = 8
};

struct KeyStroke {
  KeyCode key;
  uint8_t modifiers;  // KeyModifier bits
  bool operator==(const KeyStroke&) const = default;
};

enum InputKind : uint8_t { INPUT_KEY, INPUT_DROP, INPUT_WHEEL };

// Notches of the wheel turned with the pointer at one place of the screen.
// A plain wheel counts away from the user (up) as positive; a sideways
// wheel (or tilt) counts to the right as positive.
struct WheelTurn {
  int x, y;  // the pointer, column 0..639, row 0..479
  int notches;
  bool sideways;
  uint8_t modifiers;  // KeyModifier bits held while it turned
};

struct InputEvent {
  InputKind kind;
  KeyStroke stroke;       // INPUT_KEY
  std::string host_path;  // INPUT_DROP: the file dropped, an absolute host path
  WheelTurn wheel;        // INPUT_WHEEL
};

// A backend's side. A queue that is full drops what comes on top: the user
// typed far ahead of a program that was busy.
// Plus and minus are told by what they type: the Shift that some layouts
// need for them is not part of their stroke.
void input_push_key(KeyStroke stroke);
void input_push_drop(const std::string& host_path);
// A turn of no notches is nothing. A turn the same way at the same place as
// the last event queued adds to it, so a quick spin is one step of the
// program, however many notches the backend saw.
void input_push_wheel(const WheelTurn& turn);

// The program's side. Takes the oldest event of all (the main loop).
bool input_take(InputEvent* event);
// Takes the oldest key that is one of `strokes` and leaves every other key
// and drop where it is (a modal window that answers only its own keys);
// answers which one it took, KEY_NONE when none was queued. Every turn of
// the wheel queued is forgotten: only the main screen has a use for the
// wheel, and a turn meant for the window would move the view once it
// closed.
KeyStroke input_take_key_of(const KeyStroke* strokes, int count);
template <int Count>
KeyStroke input_take_key_of(const KeyStroke (&strokes)[Count]) {
  return input_take_key_of(strokes, Count);
}
// Forgets everything queued (tests).
void input_clear();

// Key names as a script writes them: "space", "escape", "return", "up",
// "down", "pageup", "pagedown", "f1", "left", "right", "home", "end",
// "plus", "minus", a letter "a".."z", each after any of "ctrl+", "shift+",
// "alt+" ("ctrl+shift+z"); letter case does not matter. False for a name
// that is none of these.
bool input_key_named(const std::string& name, KeyStroke* stroke);
// Modifiers alone as a script writes them for a wheel: "shift", "ctrl",
// "alt" or several joined by "+" ("ctrl+shift"). False for anything else.
bool input_modifiers_named(const std::string& name, uint8_t* modifiers);
