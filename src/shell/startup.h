// Start-up: device checks, title screen, card, clean-up, main screen, the
// first load, then the main loop. Does not return.
#pragma once

[[noreturn]] void program_run();
