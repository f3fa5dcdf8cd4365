// Start-up: device checks, title screen, card, the work folder, main
// screen, the first load (the file named on the command line, an absolute
// host path, or "" for the dialog), then the main loop. Does not return.
#pragma once

[[noreturn]] void program_run(const char* start_file);
// Hands the model what it needs from above (core/hooks.h): the screen's
// progress line and the program's one end.
void editor_hooks_install();
