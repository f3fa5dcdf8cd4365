// What the page (page.js, through library.js) offers the browser backend,
// and what the backend's files share. Only the web backend includes this.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" {
// The picture: SCREEN_WIDTH x SCREEN_HEIGHT RGBA pixels, rows top to bottom.
void tonquirl_page_draw(const uint8_t* rgba);
// The pointer's picture (RGBA, rows top to bottom), handed over once.
void tonquirl_page_pointer_shape(const uint8_t* rgba, int width, int height);
// The pointer layer over the picture, its tip at (x, y).
void tonquirl_page_pointer(int shown, int x, int y);
// The next mouse change the page has queued, packed (see web_backend.cpp),
// or -1 when there is none.
int tonquirl_page_take_mouse();
// 1 once for every key pressed since the last call that answered 1.
int tonquirl_page_take_key();
// The next key of the program's (a KeyCode, the KeyModifier bits shifted
// left by 8) the page has queued, or -1 when there is none.
int tonquirl_page_take_stroke();
// The next turn of the wheel over the picture the page has queued, packed
// (see web_backend.cpp), or -1 when there is none.
int tonquirl_page_take_wheel();
// The next file dropped on the picture, its path in the page's file system
// written into buffer (UTF-8, at most capacity bytes with the NUL): the
// path's length, or -1 when none is queued.
int tonquirl_page_take_drop(char* buffer, int capacity);
// 1 once after files came into the start folder from the page.
int tonquirl_page_take_folder_change();
// Milliseconds the program worked since it last waited, for the page's figures.
void tonquirl_page_polled(double busy_milliseconds);

// Sound files of other programs (page_sound.js): the rate a file's header
// gives, 0 for a file the browser does not decode; the decode at that rate
// (waits; fills facts with the rate, channels, frames, bits and 1 for a
// codec; 0 when it cannot); the decoded frames, channels side by side,
// `count` floats; one channel resampled into `made` samples.
int tonquirl_sound_rate(const char* path);
int tonquirl_sound_decode(const char* path, int32_t* facts);
void tonquirl_sound_take(float* target, int count);
int tonquirl_sound_resample(const float* input, int count, int from_rate, double to_rate, float* output, int made);

// Sound in (page_capture.js): the microphone at `rate`, asked for now
// (waits for the user's answer; 0 when refused or there is none); up to
// `capacity` of its samples that came; the microphone closed.
int tonquirl_capture_start(double rate);
int tonquirl_capture_take(float* target, int capacity);
void tonquirl_capture_stop();

// Audio out: whether the browser can play at all; seconds already queued
// ahead of what is heard; samples (unsigned 8-bit) to queue at their rate;
// drop everything queued.
int tonquirl_audio_available();
double tonquirl_audio_lead();
void tonquirl_audio_queue(const uint8_t* samples, int count, int rate);
void tonquirl_audio_drop();
}

// Keeps the page's audio queue filled from the voice driver; every poll calls it.
void web_audio_pump();
