// Parsing of the headless script, one line at a time. Numbers are strict:
// a token that is not wholly a number in range is an error.
#include "platform/headless/headless_script.h"

#include <charconv>
#include <cstring>
#include <sstream>

#include "platform/dos.h"
#include "platform/graphics.h"

namespace {

// More than any hand turns in one poll.
constexpr int64_t WHEEL_MOST_NOTCHES = 1000;

std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream stream(line);
  std::string word;
  while (stream >> word) {
    if (word[0] == '#') break;  // the rest of the line is a comment
    words.push_back(word);
  }
  return words;
}

bool parse_number(const std::string& word, int base, int64_t low, int64_t high, int64_t* value) {
  const char* first = word.data();
  const char* last = first + word.size();
  if (base == 16 && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) first += 2;
  auto result = std::from_chars(first, last, *value, base);
  return result.ec == std::errc() && result.ptr == last && first != last && *value >= low && *value <= high;
}

// What follows the first word, up to a comment, without the blanks around
// it: a path as it is, blanks inside included.
std::string after_first_word(const std::string& line) {
  const size_t word = line.find_first_not_of(" \t\r");
  size_t start = line.find_first_of(" \t\r", word);
  if (word == std::string::npos || start == std::string::npos) return "";
  start = line.find_first_not_of(" \t\r", start);
  if (start == std::string::npos) return "";
  size_t end = line.size();
  for (size_t index = start; index < line.size(); ++index)
    if (line[index] == '#' && (line[index - 1] == ' ' || line[index - 1] == '\t')) {
      end = index;
      break;
    }
  if (end == start) return "";
  return line.substr(start, line.find_last_not_of(" \t\r", end - 1) + 1 - start);
}

struct LineParser {
  std::vector<std::string> words;
  std::string rest;  // the line after its first word
  std::string problem;

  bool expect_arguments(size_t low, size_t high) {
    size_t count = words.size() - 1;
    if (count < low) problem = "'" + words[0] + "' needs more arguments";
    if (count > high) problem = "'" + words[0] + "' has too many arguments";
    return problem.empty();
  }
  bool number(size_t index, int base, int64_t low, int64_t high, int64_t* value) {
    if (parse_number(words[index], base, low, high, value)) return true;
    problem = "bad number '" + words[index] + "'";
    return false;
  }
  bool position(ScriptStep* step) {
    int64_t x = 0, y = 0;
    if (!number(1, 10, 0, SCREEN_WIDTH - 1, &x) || !number(2, 10, 0, SCREEN_HEIGHT - 1, &y)) return false;
    step->x = static_cast<int>(x);
    step->y = static_cast<int>(y);
    return true;
  }
  bool on_off(bool* value) {
    if (!expect_arguments(1, 1)) return false;
    if (words[1] == "on" || words[1] == "off") {
      *value = words[1] == "on";
      return true;
    }
    problem = "expected on or off, not '" + words[1] + "'";
    return false;
  }
};

bool parse_card(LineParser& parser, BackendSetup* setup) {
  if (!parser.expect_arguments(1, 2)) return false;
  if (parser.words[1] == "none") {
    if (!parser.expect_arguments(1, 1)) return false;
    setup->card_present = false;
    return true;
  }
  int64_t base = 0, line = 5;
  // `chosen`: a card without jumpers, as the desktop's and the browser's.
  const bool chosen = parser.words[1] == "chosen";
  if (!chosen && !parser.number(1, 16, 0, 0xFFFF, &base)) return false;
  if (parser.words.size() > 2 && !parser.number(2, 10, 0, 15, &line)) return false;
  setup->card_present = true;
  setup->card_has_jumpers = !chosen;
  setup->card_base = static_cast<uint16_t>(base);
  setup->card_irq = static_cast<int>(line);
  return true;
}

// Only the lack of audio out is worth a line: it is there by default.
bool parse_audio(LineParser& parser, BackendSetup* setup) {
  if (!parser.expect_arguments(1, 1)) return false;
  if (parser.words[1] != "none") {
    parser.problem = "expected none, not '" + parser.words[1] + "'";
    return false;
  }
  setup->audio_present = false;
  return true;
}

// The path as it stands, blanks inside included; `none` is no microphone.
bool parse_microphone(LineParser& parser, int line_number, Script* script) {
  if (!parser.expect_arguments(1, SIZE_MAX)) return false;
  script->microphone_line = line_number;
  script->microphone_present = parser.rest != "none";
  script->microphone_file = script->microphone_present ? parser.rest : "";
  return true;
}

// A run counts as started from a shell, whatever environment it inherits,
// so that no test depends on the desktop it runs under; `started desktop`
// has it started by the desktop, the environment then telling the folder.
bool parse_started(LineParser& parser, BackendSetup* setup) {
  if (!parser.expect_arguments(1, 1)) return false;
  if (parser.words[1] != "desktop" && parser.words[1] != "shell") {
    parser.problem = "expected desktop or shell, not '" + parser.words[1] + "'";
    return false;
  }
  setup->started_by_desktop = parser.words[1] == "desktop";
  return true;
}

// The runner follows LC_ALL, LC_MESSAGES and LANG as the program does;
// `lang de` or `lang en` speaks one language whatever they say.
bool parse_lang(LineParser& parser, BackendSetup* setup) {
  if (!parser.expect_arguments(1, 1)) return false;
  if (parser.words[1] != "de" && parser.words[1] != "en") {
    parser.problem = "expected de or en, not '" + parser.words[1] + "'";
    return false;
  }
  std::memcpy(setup->language, parser.words[1].c_str(), sizeof setup->language);
  return true;
}

// One line into the script; false with parser.problem set on a fault.
bool parse_line(LineParser& parser, int line_number, Script* script) {
  const std::string& command = parser.words[0];
  ScriptStep step{};
  step.line = line_number;
  auto add = [&](ScriptAction action) {
    step.action = action;
    script->steps.push_back(step);
    return true;
  };
  if (command == "card") return parse_card(parser, &script->setup);
  if (command == "audio") return parse_audio(parser, &script->setup);
  if (command == "started") return parse_started(parser, &script->setup);
  if (command == "microphone") return parse_microphone(parser, line_number, script);
  if (command == "lang") return parse_lang(parser, &script->setup);
  if (command == "vga") return parser.on_off(&script->setup.vga_present);
  if (command == "mouse") return parser.on_off(&script->setup.mouse_present);
  if (command == "press") {
    int64_t buttons = 0;
    if (!parser.expect_arguments(3, 3) || !parser.position(&step) || !parser.number(3, 10, 1, 3, &buttons))
      return false;
    step.buttons = static_cast<uint16_t>(buttons);
    return add(SCRIPT_PRESS);
  }
  if (command == "move") {
    if (!parser.expect_arguments(2, 2) || !parser.position(&step)) return false;
    return add(SCRIPT_MOVE);
  }
  if (command == "release") return parser.expect_arguments(0, 0) && add(SCRIPT_RELEASE);
  if (command == "close") return parser.expect_arguments(0, 0) && add(SCRIPT_CLOSE);
  if (command == "click" || command == "rclick") {
    if (!parser.expect_arguments(2, 2) || !parser.position(&step)) return false;
    step.buttons = command == "click" ? 1 : 2;
    add(SCRIPT_PRESS);
    return add(SCRIPT_RELEASE);
  }
  if (command == "idle") {
    if (!parser.expect_arguments(1, 1) || !parser.number(1, 10, 0, INT64_MAX, &step.count)) return false;
    return step.count == 0 || add(SCRIPT_IDLE);
  }
  if (command == "snap" || command == "played") {
    if (!parser.expect_arguments(1, 1)) return false;
    step.path = parser.words[1];
    return add(command == "snap" ? SCRIPT_SNAP : SCRIPT_PLAYED);
  }
  if (command == "copy") {
    if (!parser.expect_arguments(2, 2)) return false;
    step.source = parser.words[1];
    step.path = parser.words[2];
    return add(SCRIPT_COPY);
  }
  if (command == "key") {
    if (!parser.expect_arguments(1, 1)) return false;
    if (!input_key_named(parser.words[1], &step.stroke)) {
      parser.problem = "unknown key '" + parser.words[1] + "'";
      return false;
    }
    return add(SCRIPT_KEY);
  }
  if (command == "wheel" || command == "hwheel") {
    if (!parser.expect_arguments(3, 4) || !parser.position(&step) ||
        !parser.number(3, 10, -WHEEL_MOST_NOTCHES, WHEEL_MOST_NOTCHES, &step.count))
      return false;
    if (step.count == 0) {
      parser.problem = "a wheel turns at least one notch";
      return false;
    }
    if (parser.words.size() == 5 && !input_modifiers_named(parser.words[4], &step.stroke.modifiers)) {
      parser.problem = "unknown modifiers '" + parser.words[4] + "'";
      return false;
    }
    step.sideways = command == "hwheel";
    return add(SCRIPT_WHEEL);
  }
  if (command == "drop") {
    if (!parser.expect_arguments(1, SIZE_MAX)) return false;
    step.path = parser.rest;
    return add(SCRIPT_DROP);
  }
  if (command == "diskfree") {
    if (!parser.expect_arguments(1, 2)) return false;
    size_t figure = 1;
    step.place = DOS_FREE_SPACE_EVERYWHERE;
    if (parser.words.size() == 3) {
      if (parser.words[1] != "work" && parser.words[1] != "target") {
        parser.problem = "expected work or target, not '" + parser.words[1] + "'";
        return false;
      }
      step.place = parser.words[1] == "work" ? DOS_FREE_SPACE_WORK_FOLDER : DOS_FREE_SPACE_ELSEWHERE;
      figure = 2;
    }
    step.count = -1;
    if (parser.words[figure] != "real" && !parser.number(figure, 10, 0, INT64_MAX, &step.count)) return false;
    return add(SCRIPT_DISKFREE);
  }
  parser.problem = "unknown command '" + command + "'";
  return false;
}

}  // namespace

bool script_step_takes_poll(const ScriptStep& step) {
  return step.action == SCRIPT_PRESS || step.action == SCRIPT_MOVE || step.action == SCRIPT_RELEASE ||
         step.action == SCRIPT_IDLE || step.action == SCRIPT_KEY || step.action == SCRIPT_DROP ||
         step.action == SCRIPT_WHEEL || step.action == SCRIPT_CLOSE;
}

bool script_parse(const std::string& text, Script* script, std::string* error) {
  *script = Script{};
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  constexpr const char* BYTE_ORDER_MARK = "\xEF\xBB\xBF";
  std::istringstream stream(text.rfind(BYTE_ORDER_MARK, 0) == 0 ? text.substr(3) : text);
  std::string line;
  for (int line_number = 1; std::getline(stream, line); ++line_number) {
    LineParser parser;
    parser.words = split_words(line);
    parser.rest = after_first_word(line);
    if (parser.words.empty()) continue;
    if (!parse_line(parser, line_number, script)) {
      *error = "script line " + std::to_string(line_number) + ": " + parser.problem;
      return false;
    }
  }
  return true;
}
