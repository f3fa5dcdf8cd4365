// The one record of the editor: everything that outlives a single click,
// kept apart by concern. The sound itself lives in the work files; this
// only describes them. Texts shown on the screen are not kept here: the
// screen formats them from these fields when it draws.
#pragma once
#include <cstdint>

#include "core/sound_facts.h"
#include "core/sound_loop.h"

// A host path's longest form, its ending zero included (PATH_MAX).
constexpr int HOST_PATH_CAPACITY = 4096;

// The sound being edited. Its rate is the time constant's: the rate field
// shows it rounded to hundreds, or as chosen with the rate arrows, while the
// sound plays and is saved at the exact time constant, kept as the loaded
// file had it until the rate arrows or the packing change it, so that a
// sound is not sped up by the rounding. Both change only together, through
// sound_set_rate.
struct SoundState {
  uint32_t data_length;  // samples in "daten.tmp"
  int32_t sample_rate;   // as the rate field shows it; wider than 16 bits for the highest time constants
  uint8_t time_constant;
  // The loaded file: the 8.3 name shown, the DOS path the dialog built, and
  // the host path it chose, of any length. Loading reads the host path and
  // a save writes beside it, so no later change of aliases moves them.
  char file_name[14];
  char file_path[124];
  char host_path[HOST_PATH_CAPACITY];
  // What that file holds (or held when this sound was loaded or saved
  // there), for a save that would replace it with less.
  SoundFacts file_facts;
  SoundLoop loop;  // core/sound_loop.h
};

// Which stretch of the sound the waveform shows and where the two markers
// stand, in screen columns (core/view.h turns them into samples).
struct ViewState {
  uint32_t view_start;
  uint32_t view_end;
  float bytes_per_pixel;
  uint16_t mark1_x;
  uint16_t mark2_x;
  // The section's length as the length field shows it (core/view.h has
  // its rule, which can differ by one from the samples between the markers).
  int32_t section_length;
};

// What a scope toggle of the panel chooses: the marked section or the
// whole sound ("   File").
enum Scope : uint8_t { SCOPE_SECTION = 0, SCOPE_WHOLE = 1 };

// A slot for each control of the panel (shell/control_table.h numbers
// them); a control uses the slot of the toggle or spinner it has.
constexpr int PANEL_SLOTS = 48;

struct PanelState {
  Scope scope[PANEL_SLOTS];
  int16_t buffer_no[PANEL_SLOTS];  // 1..999
  // Rows of the format table (formats/format_table.h).
  uint8_t format_load;
  uint8_t format_save;
  bool show_seconds;  // the length field in seconds rather than bytes
};

struct DialogState {
  // The host folder the file dialog was left in, where the next one opens;
  // "" before the first.
  char folder[HOST_PATH_CAPACITY];
};

// What the start-up found of the machine and the user chose on the title screen.
struct MachineState {
  int16_t graph_driver;
  int16_t graph_mode;
  uint16_t port_base;
};

// What a command changed that the screen shows; the shell redraws it after
// every command, in this order.
enum Change : uint16_t {
  CHANGED_NOTHING = 0,
  CHANGED_SOUND = 1 << 0,   // the whole sound in view, markers at both ends
  CHANGED_ZOOM = 1 << 1,    // another stretch of the sound in view (Anzeige Ausschnitt, the wheel)
  CHANGED_MARK1 = 1 << 2,   // Marke 1 moved (the section line left of it, the fields)
  CHANGED_MARK2 = 1 << 3,   // Marke 2 moved (the section line right of it, the fields)
  CHANGED_LENGTH = 1 << 4,  // the length field, in its unit
  CHANGED_RATE = 1 << 5,    // the rate field, and the length field when it shows seconds
  CHANGED_NAME = 1 << 6,    // the name field of the status line
  CHANGED_LOOP = 1 << 7,    // the loop's line under the section line
};

// What the last command leaves for the end of the pass: a MessageCode for
// its box, what the screen must show anew, and a note for the progress line
// (core/messages.h), which stays until the next click or key.
struct Report {
  uint8_t message_code;
  uint16_t changes;
  const char* note;
};

struct EditorState {
  SoundState sound;
  ViewState view;
  PanelState panel;
  DialogState dialog;
  MachineState machine;
  Report report;
};

extern EditorState editor;

// Back to the values of program start (all zero).
void editor_state_reset();
// The panel as the main screen starts it: every scope on the section, both
// formats on the first row, the length in bytes, every buffer number 1.
void panel_state_reset();

// The one writer of the sound's rate: the rate field's figure and the time
// constant the sound plays and is saved at.
void sound_set_rate(int32_t sample_rate, uint8_t time_constant);
// A time constant as a file brings it: the rate field shows its rate.
void sound_take_time_constant(uint8_t time_constant);
// A rate chosen by hand (the rate arrows): shown as it is, played and saved
// at the time constant of it.
void set_sample_rate(int32_t rate);

// Adds to what the screen must show anew.
void report_change(uint16_t changes);
