// Drawing the messages (core/messages.h): the error box with WEITER for a
// MessageCode, the box that asks a question with two buttons, the red
// progress line of a running command and the note that stays on it.
#pragma once
#include <cstdint>

struct Question;

void error_box();

// Which button of a question was chosen.
enum Answer : uint8_t { ANSWER_FIRST, ANSWER_SECOND };
// The question in the error box's place and style: its line and two
// buttons, the first one left. Returns after a click on a button (once it
// is let go), or Return for the first, Esc for the second, with the screen
// as it was. It may open over any other window (closing the window asks it
// wherever the program polls): the pointer shows while it is open, and the
// drawing settings are put back as they were.
Answer question_box(const Question& question);

void progress_show(const char* text);
void progress_clear();
// A note on the progress line that stays while the user goes on (the
// pointer stays shown), until progress_note_clear.
void progress_note_show(const char* text);
void progress_note_clear();
