/*
 * Turns the words after "convert" into a ConvertRequest and converts nothing itself.
 * convert_arguments_read goes through them once from left to right and hands an option together
 * with the word after it to read_option, which passes most values on to a small reader of their
 * own. These readers answer only true or false; the reason is printed by bad, and the first bad
 * word ends the reading. A later --to, --rate, --loop or -o replaces the earlier one, while each
 * --effect adds to the list.
 */
#include "shell/convert_arguments.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/time_constants.h"
#include "formats/format_table.h"
#include "platform/host_files.h"

// The extern declaration in the header gives this const its external linkage; without that include
// it would be private to this file.
const char* const CONVERT_USAGE =
    "usage: tonquirl convert [--to voc|sam|wav|raw|iff] [--rate HZ] [--effect NAME]...\n"
    "                        [--loop START:END] [--force] [-o FOLDER] FILE...\n";

namespace {

// Printed straight after CONVERT_USAGE. The effect names are written out by hand, so a new row in
// CONVERT_EFFECTS needs its name here too.
constexpr const char* CONVERT_HELP =
    "\n"
    "Converts each FILE without a window: loaded as File Laden loads a file\n"
    "(its format told by its content, else by its extension; a .RAW at\n"
    "--rate's rate, else at 10989 Hz), brought to the time constant nearest\n"
    "HZ (resampled with libsoxr; 8-bit samples within 1 % keep their bytes),\n"
    "each --effect applied in turn to the whole sound, and saved as Speichern\n"
    "saves: FOLDER/NAME.EXT, beside FILE without -o. A loop of FILE (a WAV's\n"
    "smpl chunk, an AIFF's sustain loop, a voice file's repeat blocks) goes\n"
    "along where the format keeps one (voc, wav). An existing target is\n"
    "refused unless --force. Each refused FILE is named on standard error\n"
    "with the reason.\n"
    "\n"
    "  --to FORMAT    voc (the default), sam, wav, raw or iff\n"
    "  --rate HZ      the time constant nearest HZ (4000 to 22727 Hz)\n"
    "  --effect NAME  hall, echo, raumklang, lauter, leiser, einblenden,\n"
    "                 ausblenden, rueckwaerts, rauschfilter, glaetten, packen\n"
    "  --loop START:END  the loop from sample START to END (both counted from\n"
    "                 0, END included), set after the effects\n"
    "  --force        replace existing targets\n"
    "  -o FOLDER      write into FOLDER\n"
    "\n"
    "Exit status: 0 every FILE converted, 1 some refused, 2 a bad command line.\n";

// Answers false in every case, so that a caller can write `read(...) || bad(...)` and report and
// fail in one expression.
bool bad(const std::string& reason) {
  std::fprintf(stderr, "tonquirl convert: %s\n%s", reason.c_str(), CONVERT_USAGE);
  return false;
}

bool read_rate(const std::string& value, uint8_t* time_constant) {
  char* end = nullptr;
  const long rate = std::strtol(value.c_str(), &end, 10);
  // `end` stands on the closing zero only if the number reached to the end of the value: "8000Hz"
  // stops at the H and is refused.
  if (value.empty() || *end != '\0' || rate < 1 || rate > static_cast<long>(TIME_CONSTANT_CLOCK)) return false;
  *time_constant = import_time_constant(rate);
  return true;
}

// START:END, two sample indices with START <= END.
bool read_loop(const std::string& value, ConvertRequest* request) {
  const size_t colon = value.find(':');
  // Only the first colon splits, so in "1:2:3" the rest "2:3" fails the digit test below.
  if (colon == std::string::npos || colon == 0 || colon + 1 == value.size()) return false;
  const std::string first = value.substr(0, colon), last = value.substr(colon + 1);
  // Nine digits are at most 999,999,999, which fits uint32_t, so the conversions below cannot
  // overflow. The digit test also keeps out the signs and spaces that strtoul would accept.
  if (first.find_first_not_of("0123456789") != std::string::npos ||
      last.find_first_not_of("0123456789") != std::string::npos || first.size() > 9 || last.size() > 9)
    return false;
  request->loop_first = static_cast<uint32_t>(std::strtoul(first.c_str(), nullptr, 10));
  request->loop_last = static_cast<uint32_t>(std::strtoul(last.c_str(), nullptr, 10));
  request->loop_given = true;
  // "9:3" has filled the request by now, but the false makes the caller give up the whole request.
  return request->loop_first <= request->loop_last;
}

bool read_effect(const std::string& name, std::vector<Control>* effects) {
  for (const ConvertEffect& effect : CONVERT_EFFECTS)
    if (name == effect.name) {
      // The order given is the order run, and a name given twice is run twice.
      effects->push_back(effect.control);
      return true;
    }
  return false;
}

// An option and its value; false with the reason given when the value is
// missing or wrong.
bool read_option(const std::string& option, const std::string& value, ConvertRequest* request) {
  if (option == "--to") {
    request->save_state = save_state_named(value.c_str());
    return request->save_state < SAVE_FORMAT_COUNT || bad("no format " + value + " to convert to");
  }
  if (option == "--rate") return read_rate(value, &request->time_constant) || bad("no rate: " + value);
  if (option == "--effect") return read_effect(value, &request->effects) || bad("no effect " + value);
  if (option == "--loop") return read_loop(value, request) || bad("no loop START:END: " + value);
  // Reached by -o alone, as the last option that takes_value lets through. A new option with a
  // value needs its branch above, or its value is taken for the folder. The folder must exist
  // already.
  request->folder = value;
  return host_is_folder(value) || bad("no folder " + value);
}

bool takes_value(const std::string& option) {
  return option == "--to" || option == "--rate" || option == "--effect" || option == "--loop" || option == "-o";
}

}  // namespace

bool convert_arguments_read(const std::vector<std::string>& arguments, ConvertRequest* request, bool* help) {
  *request = {};
  *help = false;
  bool options_over = false;
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (!options_over && argument == "--") {
      // From here on a leading dash means nothing: "-- -x.wav" names the file "-x.wav".
      options_over = true;
    } else if (!options_over && (argument == "--help" || argument == "-h")) {
      std::printf("%s%s", CONVERT_USAGE, CONVERT_HELP);
      *help = true;
      return false;
    } else if (!options_over && argument == "--force") {
      request->force = true;
    } else if (!options_over && takes_value(argument)) {
      if (index + 1 == arguments.size()) return bad(argument + " needs a value");
      // The next word is the value whatever it looks like: "-o --force" asks for a folder named
      // "--force".
      if (!read_option(argument, arguments[++index], request)) return false;
    } else if (!options_over && argument.size() > 1 && argument[0] == '-') {
      // A single "-" is too short to come here and counts as a FILE.
      return bad("unknown option " + argument);
    } else if (argument.empty()) {
      return bad("an empty FILE");
    } else {
      request->files.push_back(argument);
    }
  }
  return !request->files.empty() || bad("no FILE to convert");
}
