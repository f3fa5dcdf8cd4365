// The program's entry: its arguments first (--help and the converter need
// no window), then the platform (the window or the headless script), then
// the editor, which ends through one of its exits. The language comes
// from the environment, then --lang, then what the backend asks for (the
// runner's `lang` line).
#include <string>

#include "core/language.h"
#include "platform/platform.h"
#include "shell/arguments.h"
#include "shell/convert.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = platform_program_arguments(argc, argv);
  if (convert_asked(arguments)) return convert_run(arguments);
  language_use(language_of_environment());
  const std::string start_file = arguments_read(arguments);
  if (!platform_init(argc, argv)) return 1;  // the backend has said why
  Language asked = LANGUAGE_GERMAN;
  if (language_named(platform_language(), &asked)) language_use(asked);
  program_run(start_file.c_str());
}
