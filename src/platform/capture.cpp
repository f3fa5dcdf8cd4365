// Sound in goes straight to whichever backend is linked in.
#include "platform/capture.h"

#include "platform/backend.h"

bool capture_start(uint32_t rate) { return rate > 0 && backend_capture_start(rate); }

size_t capture_take(float* out, size_t capacity) { return capacity == 0 ? 0 : backend_capture_take(out, capacity); }

void capture_stop() { backend_capture_stop(); }
