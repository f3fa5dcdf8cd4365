// Drawing the messages (core/messages.h): the error box with WEITER for a
// MessageCode, the red progress line of a running command.
#pragma once

void error_box();
void progress_show(const char* text);
void progress_clear();
