// What the program calls on its page: the functions of web_page_calls.js,
// linked in with --js-library, each handed to the page's objects of
// web_page.js and web_gamepads.js.
#pragma once

#include <cstdint>

extern "C" {

// Pixel rows first to last (exclusive) of the width x height picture changed.
void web_draw(const std::uint8_t* rgba, int first, int last, int border, int width, int height);
// The canvas's size in device pixels as laid out (0 when it is not shown).
int web_canvas_device_width();
int web_canvas_device_height();
void web_bell();
void web_finished();
void web_key_taken();
// Whether the pointer is read as the light pen (a swipe is then no arrow key).
void web_pen_tracked(int on);
// Sleeps until the time is up or, when woken by input, a key arrives.
void web_wait(double millis, int wakeOnKey);

// The program's clock in milliseconds, which stands still while the page is
// hidden; as milliseconds since 1970, with the fraction the browser gives;
// and the local time zone's offset from UTC in minutes at that moment.
double web_program_millis();
double web_epoch_millis();
int web_zone_offset_minutes(double millis);

// A run of tones begins; tones of the run are given in samples at 48 kHz from its start.
void web_audio_run_starts();
void web_audio_tone(int frequency, double startSample, double endSample);
// Tones scheduled to sound after now are taken back (the speaker was switched off).
void web_audio_cut();

// The pads as three ints a slot (WebGamepads::slots), as web_gamepads.js writes them.
void web_read_gamepads(int* readings);

// Whether the page was given a replay to play: 0 no, 1 yes, 2 one it could not fetch.
int web_replay_given();
void web_replay_refused(const char* why);
// A line about the replay played (how it does not fit, or that it is cut).
void web_replay_says(const char* text);
// A replay of the game just played is at path, to be offered for download.
void web_replay_recorded(const char* path, const char* program);
}
