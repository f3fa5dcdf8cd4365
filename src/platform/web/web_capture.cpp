// Sound in in the browser: not yet. The page has no capture device to offer
// the program, so a recording finds none; the microphone of the page
// (getUserMedia) plugs in here.
#include "platform/backend.h"

bool backend_capture_start(uint32_t) { return false; }

size_t backend_capture_take(float*, size_t) { return 0; }

void backend_capture_stop() {}
