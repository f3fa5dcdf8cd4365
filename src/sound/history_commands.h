// Undo and redo of the commands that change the sound.
#pragma once

void undo_command();  // Ctrl+Z
void redo_command();  // Ctrl+Y, Ctrl+Shift+Z
