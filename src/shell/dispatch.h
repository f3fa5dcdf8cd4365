// The main loop's dispatch: one poll of the mouse offered to every control
// of the control table in its order, and the keys that stand for a click on
// a control. A control whose toggle, spinner, arrow or command acted has the
// screen follow it (shell/refresh.h) before the next one is offered the poll.
#pragma once
#include <cstdint>

#include "platform/input.h"
#include "shell/control_table.h"

// Whether a poll would act on the control (rectangle, button, the state of
// its toggle or spinner), and acting on it; answers whether it acted.
bool control_matches(Control control, uint16_t buttons, int x, int y);
bool control_offer(Control control, uint16_t buttons, int x, int y);
// The poll offered to every control in the table's order.
void dispatch_poll(uint16_t buttons, int x, int y);

// A left click on the control's own cell, as the pass would offer it: the
// command of the scope its toggle shows, with its refusals, boxes and
// progress lines. Nothing is held, so nothing waits for a release. A
// control without a cell runs its command or action, or clicks the arrow
// square it stands for.
void control_click(Control control);
// A toggle's or spinner's arrow square as a click on it acts: a step that
// way with its field redrawn, where it can step; answers whether it did.
bool control_step(Control control, ArrowSquare square);
// The control whose keys these are, or CONTROL_COUNT.
Control control_of_key(KeyStroke stroke);
