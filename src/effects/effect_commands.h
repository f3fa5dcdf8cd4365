// The effect commands as rows of the command frame, for the control table
// (shell/control_table.h): one per button, and per scope where the two
// scopes differ in more than their range. A row whose work reads the
// call's scope serves both.
#pragma once
#include "core/command_frame.h"

extern const CommandFrame HALL_WHOLE;
extern const CommandFrame HALL_SECTION;
extern const CommandFrame ECHO_WHOLE;
extern const CommandFrame ECHO_SECTION;
extern const CommandFrame RAUMKLANG_WHOLE;
extern const CommandFrame RAUMKLANG_SECTION;
extern const CommandFrame LOUDER;
extern const CommandFrame SOFTER;
extern const CommandFrame FADE_IN;
extern const CommandFrame FADE_OUT;
extern const CommandFrame FLATTEN;
extern const CommandFrame CUT;
extern const CommandFrame SLOWER;
extern const CommandFrame FASTER;
extern const CommandFrame REVERSE;
extern const CommandFrame NOISE_FILTER;
extern const CommandFrame PACK;
