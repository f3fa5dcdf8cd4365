// The keys and dropped files of the user, in the order they came: a
// backend only pushes them (the desktop window from its key presses and
// drops, the headless runner from its `key` and `drop` lines); the program
// takes them where it waits for the user. The mouse is not here: its poll
// (mouse.h) answers a state, not a queue.
#pragma once
#include <cstdint>
#include <string>

// The keys the program can tell apart; the letters run from KEY_A to KEY_Z.
enum KeyCode : uint8_t {
  KEY_NONE, KEY_ESCAPE, KEY_RETURN, KEY_SPACE, KEY_UP, KEY_DOWN, KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_F1,
  KEY_LEFT, KEY_RIGHT, KEY_A, KEY_Z = KEY_A + 25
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

enum InputKind : uint8_t { INPUT_KEY, INPUT_DROP };

struct InputEvent {
  InputKind kind;
  KeyStroke stroke;       // INPUT_KEY
  std::string host_path;  // INPUT_DROP: the file dropped, an absolute host path
};

// A backend's side. A queue that is full drops what comes on top: the user
// typed far ahead of a program that was busy.
void input_push_key(KeyStroke stroke);
void input_push_drop(const std::string& host_path);

// The program's side. Takes the oldest event of all (the main loop).
bool input_take(InputEvent* event);
// Takes the oldest key that is one of `strokes` and leaves every other
// event where it is (a modal window that answers only its own keys);
// answers which one it took, KEY_NONE when none was queued.
KeyStroke input_take_key_of(const KeyStroke* strokes, int count);
template <int Count>
KeyStroke input_take_key_of(const KeyStroke (&strokes)[Count]) {
  return input_take_key_of(strokes, Count);
}
// Forgets everything queued (tests).
void input_clear();

// Key names as a script writes them: "space", "escape", "return", "up",
// "down", "left", "right", "pageup", "pagedown", "f1", a letter "a".."z",
// each after any of "ctrl+", "shift+", "alt+" ("ctrl+shift+z"); letter
// case does not matter.
// False for a name that is none of these.
bool input_key_named(const std::string& name, KeyStroke* stroke);
