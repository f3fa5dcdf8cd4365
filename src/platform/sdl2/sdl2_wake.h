// The event wait has no time-out while nothing moves, and SDL's own signal
// handling only sets a flag that a wait may never look at. So SIGTERM,
// SIGINT and SIGHUP are met here: the handler writes a byte into a pipe, and
// a thread of its own turns each byte into SDL_QUIT, which wakes the wait
// whichever thread the signal interrupted. The program then ends as when
// its window is closed (os.h chains its own handler in front later).
#pragma once

// Before SDL_Init; a signal the program was started ignoring stays ignored.
void wake_on_end_signals_prepare();
// After SDL_Init: starts the thread. False with SDL's reason.
bool wake_on_end_signals_start();
