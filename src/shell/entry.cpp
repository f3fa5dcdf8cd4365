// The program's entry: the platform first (the window or the headless
// script), then the editor, which ends through one of its exits.
#include "platform/platform.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  if (!platform_init(argc, argv)) return 1;  // the backend has said why
  program_run();
}
