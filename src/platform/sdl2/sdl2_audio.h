// The sdl2 backend's audio out (and in) beyond what every backend provides: the test
// at start and the close once a sound has been heard to its end.
#pragma once

// Whether an audio device can be opened at all; false with SDL's reason in
// SDL_GetError(). Called once at start.
bool sdl2_audio_probe();
// Closes the device once the pull has nothing more and the device has played
// the last samples out. Called from the polls: the audio thread cannot close
// its own device.
void sdl2_audio_close_when_done();
// Whether a device is open now.
bool sdl2_audio_device_open();
// Whether a capture device records now (sdl2_capture.cpp): the polls then
// wake as often as while a sound plays.
bool sdl2_capture_device_open();
