// The program's entry: its arguments first (--help and the converter need
// no window), then the platform (the window or the headless script), then
// the editor, which ends through one of its exits.
#include <string>

#include "platform/platform.h"
#include "shell/arguments.h"
#include "shell/convert.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = platform_program_arguments(argc, argv);
  if (convert_asked(arguments)) return convert_run(arguments);
  const std::string start_file = arguments_read(arguments);
  if (!platform_init(argc, argv)) return 1;  // the backend has said why
  program_run(start_file.c_str());
}
