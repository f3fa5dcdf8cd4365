// Drawing the numbered messages (core/messages.h): the error box with WEITER
// for codes below 100, the red progress line for the codes of a running
// command.
#pragma once

void error_box();
void progress_show();
void progress_clear();
