// What the controls do that is no command of the sound: the view (Anzeige
// Alles, Anzeige Ausschnitt, the markers), the length field's unit, the
// rate arrows, the help window and ENDE. Each changes the editor's record
// and reports what changed (core/editor_state.h); the shell redraws it.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "screen/file_dialog.h"

void view_all_action(const CommandCall& call);
void view_section_action(const CommandCall& call);
void help_action(const CommandCall& call);
// ENDE: the main loop ends the program at the end of the pass, once
// end_confirmed allows it.
void end_action(const CommandCall& call);
// Whether the program may end: without unsaved changes at once; with them,
// when the user answers ENDE to "Änderungen nicht gespeichert" (ZURÜCK goes
// back). Asked again while that box is open (the window closed a second
// time), it answers yes.
bool end_confirmed();
// The running editor's close handler (platform/mouse.h): the user's close
// of the window ends as ENDE does, once end_confirmed allows it; a signal
// or a script's end ends at once.
void close_as_ende(CloseKind kind);

// File Laden's format arrows while its dialog is open (the first one too).
extern const FileDialogHooks LOAD_DIALOG_HOOKS;

// The markers' own hit tests: a click in the wave area (Marke 1 with the
// left button, Marke 2 with the right; held, they drag) or on their arrow
// squares. The markers stay ordered: Marke 1 always left of Marke 2.
// Answer whether the poll moved the marker.
bool marke1_pointer(uint16_t buttons, int x, int y);
bool marke2_pointer(uint16_t buttons, int x, int y);

// Home and End: Marke 1 to the first column, Marke 2 to the view's last
// (view_last_column), which it reaches only right of Marke 1.
void mark1_to_first_column(const CommandCall& call);
void mark2_to_last_column(const CommandCall& call);
// Plus and minus: one notch of the wheel in or out with the pointer halfway
// between the markers.
void zoom_in_at_section(const CommandCall& call);
void zoom_out_at_section(const CommandCall& call);
// The wheel over the waveform (the wave area and the section line under
// it, where clicks set the markers): turned plainly it zooms around the
// sample under the pointer, with Shift or sideways it moves the view by
// quarters of its width, away from the user with Shift toward the sound's
// start, to the right sideways toward its end. Over the panel it does
// nothing.
void wheel_turned(const WheelTurn& turn);

// The two arrows beside the length field; each acts only when the field
// shows the other unit.
void show_length_in_seconds(const CommandCall& call);
void show_length_in_bytes(const CommandCall& call);

// The rate arrows: steps of 100 Hz, of 1000 Hz with the right button away
// from the ends, kept within 4000..23000 Hz. Both buttons together do
// nothing.
void rate_up(const CommandCall& call);
void rate_down(const CommandCall& call);

// Set by ENDE, read at the end of the pass.
extern bool quit_requested;
