// The screen after a command: what it reported as changed
// (editor.report.changes) drawn anew, always in the same order, and the
// report emptied. Commands change the record only; this is where the main
// screen follows them. A note the command left (editor.report.note) goes
// on the progress line and stays there until screen_note_clear.
#pragma once

void screen_refresh();
// The note gone from the progress line, if one stands there: the main loop
// clears it at the next click or key.
void screen_note_clear();
