// Test access to the headless backend: the audio recorder and the script.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pulls up to `max_samples` from the running output into the recorder now
// (each mouse poll does the same with HEADLESS_SAMPLES_PER_POLL).
constexpr size_t HEADLESS_SAMPLES_PER_POLL = 16384;
size_t headless_audio_drain(size_t max_samples);
const std::vector<uint8_t>& headless_played();
void headless_clear_played();
// Replaces the script (lines as in a script file) for in-process tests.
void headless_load_script_text(const char* text);
// The microphone of the script's `microphone` line (`line`): none, or one
// that hears `file` ("": silence). Checked here, so that a file that cannot
// be read ends the run with exit code 3, as a bad line does.
void headless_microphone_use(bool present, const std::string& file, int line = 0);
// What the microphone hears in one poll reaches the device while it records.
void headless_capture_feed(size_t samples);
