// Audio out goes straight to whichever backend is linked in.
#include "platform/audio.h"

#include "platform/audio_setup.h"
#include "platform/backend.h"

namespace {
bool available = true;
}

void audio_set_available(bool machine_has_it) { available = machine_has_it; }

bool audio_available() { return available; }

bool audio_start(AudioPull pull) { return available && backend_audio_start(pull); }

void audio_stop() { backend_audio_stop(); }
