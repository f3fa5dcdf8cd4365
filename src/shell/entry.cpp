// The program's entry: its arguments first (--help needs no window), then
// the platform (the window or the headless script), then the editor, which
// ends through one of its exits.
#include <string>

#include "platform/platform.h"
#include "shell/arguments.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const std::string start_file = arguments_read(platform_program_arguments(argc, argv));
  if (!platform_init(argc, argv)) return 1;  // the backend has said why
  program_run(start_file.c_str());
}
