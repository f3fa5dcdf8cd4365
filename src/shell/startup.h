// Start-up: device checks, title screen, card, the work folder, main
// screen, the first load (the file named on the command line, an absolute
// host path, or "" for the dialog), then the main loop. Does not return.
#pragma once

[[noreturn]] void program_run(const char* start_file);
