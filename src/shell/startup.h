// Start-up: device checks, title screen, card, the work folder, main
// screen, the first load, then the main loop. Does not return.
#pragma once

[[noreturn]] void program_run();
