// Sound in in the browser: the page's microphone (page_capture.js,
// getUserMedia), asked for when a recording starts; a refusal is no device.
#include "platform/backend.h"
#include "platform/web/web_page.h"

bool backend_capture_start(uint32_t rate) { return tonquirl_capture_start(rate) != 0; }

size_t backend_capture_take(float* out, size_t capacity) {
  return static_cast<size_t>(tonquirl_capture_take(out, static_cast<int>(capacity)));
}

void backend_capture_stop() { tonquirl_capture_stop(); }
