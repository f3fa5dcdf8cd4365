// Undo and redo as commands: a step of the history (core/history.h) taken
// back or again, then the view reset as after any effect and the rate and
// name fields drawn anew. With no step to take they do nothing.
#pragma once

void undo_command();
void redo_command();
