// The queue of keys and drops between the backends and the program.
#include "platform/input.h"

#include <deque>

#include "platform/text_case.h"

namespace {

// Far more than anyone types ahead of a command; a key held down with
// repeats cannot fill memory while a long command runs.
constexpr size_t QUEUE_CAPACITY = 64;

// The oldest event is at the front. Nothing here locks the queue, so pushes and takes must not run
// at once on different threads.
std::deque<InputEvent> queue;

void push(InputEvent event) {
  if (queue.size() < QUEUE_CAPACITY) queue.push_back(std::move(event));
}

struct KeyName {
  const char* name;
  KeyCode key;
};

// Names stay in small letters, because input_key_named lowers its text before the lookup.
constexpr KeyName KEY_NAMES[] = {
    {"escape", KEY_ESCAPE},      {"esc", KEY_ESCAPE}, {"return", KEY_RETURN}, {"enter", KEY_RETURN},
    {"space", KEY_SPACE},        {"up", KEY_UP},      {"down", KEY_DOWN},     {"pageup", KEY_PAGE_UP},
    {"pagedown", KEY_PAGE_DOWN}, {"f1", KEY_F1},      {"left", KEY_LEFT},     {"right", KEY_RIGHT},
};

struct ModifierName {
  const char* prefix;
  KeyModifier modifier;
};

constexpr ModifierName MODIFIER_NAMES[] = {
    {"ctrl+", MODIFIER_CTRL}, {"shift+", MODIFIER_SHIFT}, {"alt+", MODIFIER_ALT}};

KeyCode key_of_name(const std::string& name) {
  // Relies on the letters being consecutive in KeyCode: "c" gives KEY_A + 2.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<KeyCode>(KEY_A + (name[0] - 'a'));
  for (const KeyName& known : KEY_NAMES)
    if (name == known.name) return known.key;
  return KEY_NONE;
}

}  // namespace

void input_push_key(KeyStroke stroke) { push({INPUT_KEY, stroke, ""}); }

void input_push_drop(const std::string& host_path) { push({INPUT_DROP, {KEY_NONE, MODIFIER_NONE}, host_path}); }

bool input_take(InputEvent* event) {
  if (queue.empty()) return false;
  *event = std::move(queue.front());
  queue.pop_front();
  return true;
}

KeyStroke input_take_key_of(const KeyStroke* strokes, int count) {
  for (auto event = queue.begin(); event != queue.end(); ++event) {
    if (event->kind != INPUT_KEY) continue;
    // A stroke matches only with equal modifiers, so Ctrl+Z is not taken for a plain Z.
    for (int index = 0; index < count; ++index)
      if (event->stroke == strokes[index]) {
        // Erasing invalidates the deque's iterators, so the walk has to end here.
        queue.erase(event);
        return strokes[index];
      }
  }
  return {KEY_NONE, MODIFIER_NONE};
}

void input_clear() { queue.clear(); }

bool input_key_named(const std::string& name, KeyStroke* stroke) {
  std::string rest = text_in_small_letters(name);
  uint8_t modifiers = MODIFIER_NONE;
  // Passes repeat until one strips nothing, so prefixes may come in any order: "shift+ctrl+z"
  // loses "shift+" in the first pass and "ctrl+" in the second. A repeated prefix is left in
  // place, so "ctrl+ctrl+z" fails the key lookup.
  for (bool found = true; found;) {
    found = false;
    for (const ModifierName& modifier : MODIFIER_NAMES)
      if (rest.rfind(modifier.prefix, 0) == 0 && (modifiers & modifier.modifier) == 0) {
        modifiers |= modifier.modifier;
        rest.erase(0, std::char_traits<char>::length(modifier.prefix));
        found = true;
      }
  }
  const KeyCode key = key_of_name(rest);
  // A bare "ctrl+" leaves an empty name and ends here too, with *stroke untouched.
  if (key == KEY_NONE) return false;
  *stroke = {key, modifiers};
  return true;
}
