// The screen after a command: what it reported as changed
// (editor.report.changes) drawn anew, always in the same order, and the
// report emptied. Commands change the record only; this is where the main
// screen follows them.
#pragma once

void screen_refresh();
