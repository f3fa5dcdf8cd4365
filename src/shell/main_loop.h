// The main loop: one mouse poll per pass, offered to the handlers of the
// dispatch table in their order.
#pragma once

// Start-up's insistence on a first file: returns when one is loaded; the
// dialog's ABBRUCH ends the program.
void first_load();
[[noreturn]] void main_loop();
