// Audio out goes straight to whichever backend is linked in.
#include "platform/audio.h"

#include "platform/backend.h"

bool audio_start(AudioPull pull) { return backend_audio_start(pull); }

void audio_stop() { backend_audio_stop(); }
