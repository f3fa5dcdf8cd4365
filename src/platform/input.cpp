// The queue of keys, drops and wheel turns between the backends and the
// program.
#include "platform/input.h"

#include <deque>

#include "platform/text_case.h"

namespace {

// Far more than anyone types ahead of a command; a key held down with
// repeats cannot fill memory while a long command runs.
constexpr size_t QUEUE_CAPACITY = 64;

std::deque<InputEvent> queue;

void push(InputEvent event) {
  if (queue.size() < QUEUE_CAPACITY) queue.push_back(std::move(event));
}

struct KeyName {
  const char* name;
  KeyCode key;
};

constexpr KeyName KEY_NAMES[] = {
    {"escape", KEY_ESCAPE},      {"esc", KEY_ESCAPE}, {"return", KEY_RETURN}, {"enter", KEY_RETURN},
    {"space", KEY_SPACE},        {"up", KEY_UP},      {"down", KEY_DOWN},     {"pageup", KEY_PAGE_UP},
    {"pagedown", KEY_PAGE_DOWN}, {"f1", KEY_F1},      {"left", KEY_LEFT},     {"right", KEY_RIGHT},
    {"home", KEY_HOME},          {"end", KEY_END},    {"plus", KEY_PLUS},     {"minus", KEY_MINUS},
};

struct ModifierName {
  const char* prefix;
  KeyModifier modifier;
};

constexpr ModifierName MODIFIER_NAMES[] = {
    {"ctrl+", MODIFIER_CTRL}, {"shift+", MODIFIER_SHIFT}, {"alt+", MODIFIER_ALT}};

// Takes the modifiers' prefixes off the front of `rest`, each once.
uint8_t take_modifiers(std::string* rest) {
  uint8_t modifiers = MODIFIER_NONE;
  for (bool found = true; found;) {
    found = false;
    for (const ModifierName& modifier : MODIFIER_NAMES)
      if (rest->rfind(modifier.prefix, 0) == 0 && (modifiers & modifier.modifier) == 0) {
        modifiers |= modifier.modifier;
        rest->erase(0, std::char_traits<char>::length(modifier.prefix));
        found = true;
      }
  }
  return modifiers;
}

bool same_turn(const InputEvent& event, const WheelTurn& turn) {
  const WheelTurn& queued = event.wheel;
  return event.kind == INPUT_WHEEL && queued.x == turn.x && queued.y == turn.y && queued.sideways == turn.sideways &&
         queued.modifiers == turn.modifiers && (queued.notches > 0) == (turn.notches > 0);
}

KeyCode key_of_name(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<KeyCode>(KEY_A + (name[0] - 'a'));
  for (const KeyName& known : KEY_NAMES)
    if (name == known.name) return known.key;
  return KEY_NONE;
}

}  // namespace

void input_push_key(KeyStroke stroke) {
  if (stroke.key == KEY_PLUS || stroke.key == KEY_MINUS) stroke.modifiers &= static_cast<uint8_t>(~MODIFIER_SHIFT);
  push({INPUT_KEY, stroke, "", {}});
}

void input_push_drop(const std::string& host_path) { push({INPUT_DROP, {KEY_NONE, MODIFIER_NONE}, host_path, {}}); }

void input_push_wheel(const WheelTurn& turn) {
  if (turn.notches == 0) return;
  if (!queue.empty() && same_turn(queue.back(), turn)) {
    queue.back().wheel.notches += turn.notches;
    return;
  }
  push({INPUT_WHEEL, {KEY_NONE, MODIFIER_NONE}, "", turn});
}

bool input_take(InputEvent* event) {
  if (queue.empty()) return false;
  *event = std::move(queue.front());
  queue.pop_front();
  return true;
}

KeyStroke input_take_key_of(const KeyStroke* strokes, int count) {
  std::erase_if(queue, [](const InputEvent& event) { return event.kind == INPUT_WHEEL; });
  for (auto event = queue.begin(); event != queue.end(); ++event) {
    if (event->kind != INPUT_KEY) continue;
    for (int index = 0; index < count; ++index)
      if (event->stroke == strokes[index]) {
        queue.erase(event);
        return strokes[index];
      }
  }
  return {KEY_NONE, MODIFIER_NONE};
}

void input_clear() { queue.clear(); }

bool input_key_named(const std::string& name, KeyStroke* stroke) {
  std::string rest = text_in_small_letters(name);
  const uint8_t modifiers = take_modifiers(&rest);
  const KeyCode key = key_of_name(rest);
  if (key == KEY_NONE) return false;
  *stroke = {key, modifiers};
  return true;
}

bool input_modifiers_named(const std::string& name, uint8_t* modifiers) {
  std::string rest = text_in_small_letters(name) + "+";
  const uint8_t found = take_modifiers(&rest);
  if (found == MODIFIER_NONE || !rest.empty()) return false;
  *modifiers = found;
  return true;
}
