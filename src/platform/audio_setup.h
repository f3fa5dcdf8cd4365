// Start-up side of audio out: whether the machine has any at all.
#pragma once

// Set once by the platform start-up from the backend's setup; until then
// audio out counts as present.
void audio_set_available(bool available);
